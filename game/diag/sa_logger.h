// The ad log window: a small window over the game that says, for each network of the older ad
// facade (AdsManager), whether it is configured (green) or not (red), and below that the last
// test report with a running count. A developer aid: one window at most, dragged by its top
// strip; the one CreateLogger makes survives scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace sevens {

class SALogger : public Component {
  SEVENS_COMPONENT(SALogger)

  // Reports seen so far, and the last one with its number.
  static int32_t Requests;
  static std::string str;
  // The live logger; none before the first starts and after it is destroyed.
  static SALogger* salogger;

  // Where the window is, in immediate-mode pixels (origin at the top left).
  GuiRect windowRect;

  // A new object named "SALogger" that carries a logger and survives scene loads.
  static SALogger* CreateLogger(Engine& engine);
  static void Log(const std::string& lstr);

  // The layout unit: a window designed for a short screen side of 340 pixels, scaled.
  float GUIV(float x) const;

  void Start() override;
  void OnGUI() override;
  void OnDestroy() override;

  // The window's contents: its title, one line per network and the last report.
  void DoMyWindow(int windowID);

 private:
  // The short screen side the window was laid out for; a new one scales the window with it.
  float laidOutFor_ = 0;
};

}  // namespace sevens
