/*
 * Turns the argument list into a DesktopOptions in one pass from left to right, starting from the
 * struct's defaults. Plain flags set their fields directly; options with a value go through two
 * helpers that share the loop's index. The first bad argument ends the pass with a message in
 * `error` and no options, and a repeated option keeps its last value.
 */
#include "platform/desktop/desktop_options.h"

#include <cstdio>
#include <cstdlib>

namespace sevens::platform {

const char* const kDesktopUsage =
    "usage: sevens [--fullscreen | --windowed] [--no-vsync] [--size WIDTHxHEIGHT]\n"
    "              [--data-dir DIR]\n"
    "              [--scene NAME] [--autoplay] [--pause-after SECONDS]\n"
    "              [--screenshot OUT.png [--after SECONDS] [--when OBJECT]]\n"
    "              [--bench-render SECONDS] [--list-scenes] [--deliver-notifications]\n"
    "              [--ad-profile FILE] [--network online|offline] [--help]\n";

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
  DesktopOptions o;
  // Takes `i` by reference: stepping it onto the value here makes the loop's own ++i go on to the
  // next option.
  auto number = [&](size_t& i, double& out) {
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    char* end = nullptr;
    out = std::strtod(args[++i].c_str(), &end);
    // The whole argument must be a number: "5s" stops at the 's', and an empty one converts
    // nothing. Written as !(out >= 0), the test refuses NaN along with negatives; out < 0 would
    // let NaN through.
    if (end == args[i].c_str() || *end != '\0' || !(out >= 0)) {
      error = "bad number '" + args[i] + "' for " + args[i - 1];
      return false;
    }
    return true;
  };
  auto text = [&](size_t& i, std::string& out) {
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    // Taken as it stands, even when it looks like an option: `--scene --autoplay` asks for a scene
    // named "--autoplay".
    out = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    double seconds = 0;
    if (a == "--fullscreen") {
      o.fullscreen = true;
      o.windowChosen = true;
    } else if (a == "--windowed") {
      // `fullscreen` is false by default, so recording the choice is enough to turn down the
      // game's later request for full screen.
      o.windowChosen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--deliver-notifications") {
      o.deliverNotifications = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--size") {
      if (!text(i, value)) return std::nullopt;
      int w = 0, h = 0;
      // "1280x720" passes; "1280" yields one number instead of two, and "63x720" is under the
      // minimum of 64.
      if (std::sscanf(value.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
        error = "bad size '" + value + "' (WIDTHxHEIGHT)";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
      o.windowChosen = true;
    } else if (a == "--data-dir" || a == "--ad-profile") {
      if (!text(i, value)) return std::nullopt;
      // An empty name is the current folder to the file system: never what was meant.
      if (value.empty()) {
        error = a + (a == "--data-dir" ? " needs a directory" : " needs a file");
        return std::nullopt;
      }
      (a == "--data-dir" ? o.dataDir : o.adProfile) = value;
    } else if (a == "--network") {
      if (!text(i, value)) return std::nullopt;
      if (value != "online" && value != "offline") {
        error = "--network is online or offline, got '" + value + "'";
        return std::nullopt;
      }
      // False means offline here, while an unset `online` leaves the answer to the machine's
      // network.
      o.online = value == "online";
    } else if (a == "--scene") {
      if (!text(i, value)) return std::nullopt;
      o.scene = value;
    } else if (a == "--pause-after") {
      if (!number(i, seconds)) return std::nullopt;
      o.pauseAfter = seconds;
    } else if (a == "--screenshot") {
      if (!text(i, value)) return std::nullopt;
      o.screenshot = value;
    } else if (a == "--after") {
      if (!number(i, seconds)) return std::nullopt;
      o.screenshotAfter = seconds;
    } else if (a == "--when") {
      if (!text(i, value)) return std::nullopt;
      o.screenshotWhen = value;
    } else if (a == "--bench-render") {
      if (!number(i, seconds)) return std::nullopt;
      o.benchSeconds = seconds;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace sevens::platform
