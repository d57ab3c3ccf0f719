/*
 * Draws a small immediate-mode status window from a table that pairs each ad network's identifier
 * field with its on and off captions. Start admits one live logger through a static pointer and
 * sizes the window; OnGUI rescales it when the screen changes and stores the rectangle the window
 * call returns. Log writes only static state, so reports can arrive before a logger exists.
 */
#include "game/diag/sa_logger.h"

#include <algorithm>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/ads/facade/ads_manager.h"

namespace sevens {

int32_t SALogger::Requests = 0;
std::string SALogger::str = "None";
SALogger* SALogger::salogger = nullptr;

namespace {

// The member pointer lets the table be constant while the identifier itself is read afresh at each
// check.
struct NetworkLine {
  std::string AdsManager::*field;
  std::string_view on;
  std::string_view off;
};

constexpr NetworkLine kLines[] = {
    {&AdsManager::HeyzapPublisherID, "Heyzap Interstitial", "Heyzap Ints. OFF"},
    {&AdsManager::admobBannerID, "Admob Banner", "Admob Banner OFF"},
    {&AdsManager::admobIntertitialID, "Admob Interstitial", "Admob Ints. OFF"},
    {&AdsManager::ChartboostAppID, "Chartboost Interstitial", "Chartboost Ints. OFF"},
    {&AdsManager::LeadboltApiKey, "Leadbolt Interstitial", "Leadbolt Ints. OFF"},
    {&AdsManager::AdBuddizPublisherKey, "AdBuddiz Interstitial", "AdBuddiz Ints. OFF"},
    {&AdsManager::StartAppID, "StartApp Interstitial", "StartApp Ints. OFF"},
    {&AdsManager::BrisaAdsId, "brisaADS Interstitial", "brisaADS Ints. OFF"},
};

bool Configured(const NetworkLine& line) {
  // An identifier of five characters or fewer counts as unset: "abcde" shows the off caption,
  // "abcdef" the on caption.
  return (AdsManager::SharedObject()->*line.field).size() > 5;
}

constexpr Color kWhite{1, 1, 1};
constexpr Color kGreen{0, 1, 0};
constexpr Color kRed{1, 0, 0};

// Without an input module the fallback of 340 makes GUIV(x) return x unchanged.
float ShortSide(const Engine& engine) {
  const Input* input = engine.Module<Input>();
  return input ? static_cast<float>(std::min(input->screenWidth(), input->screenHeight())) : 340;
}

}  // namespace

SALogger* SALogger::CreateLogger(Engine& engine) {
  GameObject* o = engine.CreateObject("SALogger");
  auto* logger = o->AddComponent<SALogger>();
  engine.DontDestroyOnLoad(o);
  return logger;
}

void SALogger::Log(const std::string& lstr) {
  // The count rises before the text is built, so the first report "ok" is stored as "ok 1".
  Requests += 1;
  str = lstr + " " + std::to_string(Requests);
}

float SALogger::GUIV(float x) const { return ShortSide(engine()) * x / 340; }

void SALogger::Start() {
  // A duplicate removes its whole object and returns before any layout, leaving the first logger
  // in charge.
  if (salogger) {
    engine().Destroy(&gameObject());
    return;
  }
  salogger = this;
  float height = GUIV(180) + GUIV(90);
  for (const NetworkLine& line : kLines) {
    if (Configured(line)) height += GUIV(27);
  }
  windowRect = {0, 0, GUIV(200), height};
  laidOutFor_ = ShortSide(engine());
}

void SALogger::OnGUI() {
  // A second logger draws nothing while it waits to be destroyed.
  if (salogger != this) return;
  // A new screen size (a resized window, full screen) scales the window with its contents.
  const float side = ShortSide(engine());
  // The test for a positive old side keeps the division below from running before Start has laid
  // the window out. Going from 340 to 680 gives k = 2, so a window dragged to (10, 20) moves to
  // (20, 40) at twice the size.
  if (side != laidOutFor_ && laidOutFor_ > 0) {
    const float k = side / laidOutFor_;
    windowRect = {windowRect.x * k, windowRect.y * k, windowRect.width * k, windowRect.height * k};
    laidOutFor_ = side;
  }
  windowRect = Gui::Of(engine()).Window(
      0, windowRect, [this](int id) { DoMyWindow(id); }, "");
}

void SALogger::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the live logger.
  if (salogger == this) salogger = nullptr;
}

void SALogger::DoMyWindow(int /*windowID*/) {
  Gui& gui = Gui::Of(engine());
  const float y0 = GUIV(34), u = GUIV(27);
  gui.DragWindow({0, 0, GUIV(200), GUIV(50)});
  gui.Label({0, 0, GUIV(200), GUIV(35)}, "AdsManager",
            {kWhite, TextAnchor::MiddleCenter, static_cast<int>(GUIV(22))});
  const int lineFont = static_cast<int>(GUIV(20));
  for (int k = 0; k < static_cast<int>(std::size(kLines)); ++k) {
    const bool on = Configured(kLines[k]);
    gui.Label({0, y0 + static_cast<float>(k) * u, GUIV(200), u}, on ? kLines[k].on : kLines[k].off,
              {on ? kGreen : kRed, TextAnchor::MiddleCenter, lineFont});
  }
  // The factor 8 is the number of rows in kLines, so the report begins at 34 + 8 × 27 = 250 units;
  // a row added to the table needs this factor raised too.
  gui.Label({GUIV(10), y0 + 8 * u, GUIV(180), GUIV(50)}, "RL:" + str,
            {kWhite, TextAnchor::UpperLeft, static_cast<int>(GUIV(16))});
}

}  // namespace sevens
