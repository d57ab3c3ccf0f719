// The desktop game's command line: the window, screenshots, the render benchmark, where the
// game keeps its data, and the ways to look at parts of it from outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sevens::platform {

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // The player chose the window (--size, --windowed or --fullscreen): the game's own first-start
  // full screen does not override it.
  bool windowChosen = false;
  // Prints the usage and quits.
  bool help = false;
  bool vsync = true;
  // Saves one picture once `screenshotAfter` seconds have passed, then quits.
  std::optional<std::filesystem::path> screenshot;
  double screenshotAfter = 3;
  // With a screenshot: `screenshotAfter` counts from the first frame that shows an active object
  // of this name, instead of from the start.
  std::optional<std::string> screenshotWhen;
  // Starts in this scene rather than the first of the build.
  std::optional<std::string> scene;
  // The autopilot plays the user's side.
  bool autoplay = false;
  // Presses the pause control once this many seconds have passed, as the pause key does.
  std::optional<double> pauseAfter;
  // Plays the match scene this long and prints frame-time figures.
  std::optional<double> benchSeconds;
  std::optional<std::filesystem::path> dataDir;
  // Prints the names of the game's scenes in build order, one a line, and quits.
  bool listScenes = false;
  // The simulated ad networks' behaviour, over the defaults and the data directory's.
  std::optional<std::filesystem::path> adProfile;
  // Plays as if the device were online (true) or offline (false) whatever the machine has; none
  // asks the machine. Nothing of the game reaches the internet either way.
  std::optional<bool> online;
  // Shows the reminders that are due as desktop notifications and waits a while for a click,
  // which starts the game with that reminder opened; without one it quits.
  bool deliverNotifications = false;
};

// Reads the command line; on a bad one, fills `error` (and returns none).
std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error);
extern const char* const kDesktopUsage;

}  // namespace sevens::platform
