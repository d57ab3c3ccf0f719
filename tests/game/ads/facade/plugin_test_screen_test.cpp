/*
 * Loads the ad test screen at a chosen size, then reads back the facade's settings and the buttons
 * drawn. The fixture sets the size before the load, runs a frame so there is a drawing list to
 * read, and feeds fingers in through the input module. The tests compare that list with worked
 * positions, press points on and between the buttons, and follow the banner flag and its button's
 * text from frame to frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/ads/facade/ads_manager.h"
#include "game/ads/facade/plugin_test.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

class PluginTestScreen : public GameFixture {
 protected:
  // The size goes in before the scene loads, so the first frame already lays the buttons out for
  // it. Callers read the drawing list straight after, which is why that frame runs here.
  PluginTest* Open(int width, int height) {
    engine->Module<Input>()->SetScreenSize(width, height);
    engine->LoadSceneImmediately("PluginTest");
    Frames(1);
    return engine->FindObjectOfType<PluginTest>();
  }
  // Copies the commands, so a layout taken before a touch can still be read after later frames
  // have drawn again. Drawing order is kept, which lets the tests use index 6 for the last button.
  std::vector<GuiDrawCommand> Buttons() {
    std::vector<GuiDrawCommand> buttons;
    for (const GuiDrawCommand& c : Gui::Of(*engine).drawList()) {
      if (c.kind == GuiDrawCommand::Kind::Button) buttons.push_back(c);
    }
    return buttons;
  }
  // A finger at a point measured from the top left, as the buttons are, put in as touches are:
  // from the bottom left.
  void Finger(TouchPhase phase, float x, float y) {
    Input& input = *engine->Module<Input>();
    // The same finger number serves both phases, so an Ended closes the touch that Began opened.
    // On a 720 high screen y = 578.4 from the top goes in as 141.6 from the bottom.
    input.InjectTouch(3, phase, {x, static_cast<float>(input.screenHeight()) - y});
    Frames(1);
  }
  void Tap(float x, float y) {
    Finger(TouchPhase::Began, x, y);
    Finger(TouchPhase::Ended, x, y);
  }
};

TEST_F(PluginTestScreen, ClearsTheFacadesConfigurationAndStopsTheClock) {
  AdsManager& ads = *AdsManager::SharedObject();
  // These settings start away from their cleared values; otherwise the checks below would pass
  // even if the screen did nothing.
  ads.testMode = true;
  ads.showBannerAtTop = true;
  ads.admobAccountID = kAdmobAccountId;
  ads.admobBannerID = kAdmobTestBanner;
  ads.admobIntertitialID = kAdmobTestInterstitial;
  for (std::string* field : {&ads.ChartboostAppID, &ads.ChartboostAppSignature,
                             &ads.HeyzapPublisherID, &ads.LeadboltApiKey, &ads.AdBuddizPublisherKey,
                             &ads.StartAppID, &ads.StartAppDeveloperID, &ads.BrisaAdsId}) {
    *field = "configured";
  }
  Open(1280, 720);
  EXPECT_EQ(ads.delay, 2);
  EXPECT_FALSE(ads.testMode);
  EXPECT_FALSE(ads.loggerEnabled);
  EXPECT_FALSE(ads.showBannerAtTop);
  for (const std::string* field :
       {&ads.admobBannerID, &ads.admobIntertitialID, &ads.ChartboostAppID,
        &ads.ChartboostAppSignature, &ads.HeyzapPublisherID, &ads.LeadboltApiKey,
        &ads.AdBuddizPublisherKey, &ads.StartAppID, &ads.StartAppDeveloperID}) {
    EXPECT_EQ(*field, "");
  }
  // The screen leaves these two as they were.
  EXPECT_EQ(ads.admobAccountID, kAdmobAccountId);
  EXPECT_EQ(ads.BrisaAdsId, "configured");

  EXPECT_EQ(engine->time().timeScale, 0);
  const double gameTime = engine->time().time;
  // With the scale at 0, thirty more frames add nothing to game time, so the two readings must be
  // exactly equal.
  Frames(30);
  EXPECT_EQ(engine->time().time, gameTime);
}

TEST_F(PluginTestScreen, SevenFullWidthButtonsStackedDownTheScreen) {
  const std::vector<std::string> texts = {
      "Show Admob Interstitial",    "Show Chartboost Interstitial", "Show Heyzap Interstitial",
      "Show Leadbolt Interstitial", "Show StartApp Interstitial",   "Show AdBuddiz Interstitial",
      "Show Admob Banner"};
  // Tops follow 60 + 0.01 h + i * 0.11 h and heights 0.1 h, h being the screen height. At 720 the
  // first top is 60 + 7.2 = 67.2 and the next is 79.2 lower, at 146.4; at 1920 the step is 211.2.
  struct Case {
    int width, height;
    float tops[7];
    float buttonHeight;
  };
  for (const Case& c : {
           Case{1280, 720, {67.2f, 146.4f, 225.6f, 304.8f, 384, 463.2f, 542.4f}, 72},
           Case{1080, 1920, {79.2f, 290.4f, 501.6f, 712.8f, 924, 1135.2f, 1346.4f}, 192},
       }) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Open(c.width, c.height);
    const std::vector<GuiDrawCommand> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(buttons[i].text, texts[i]);
      EXPECT_EQ(buttons[i].rect.x, 0);
      EXPECT_EQ(buttons[i].rect.width, static_cast<float>(c.width));
      EXPECT_NEAR(buttons[i].rect.y, c.tops[i], 1e-3) << texts[i];
      EXPECT_NEAR(buttons[i].rect.height, c.buttonHeight, 1e-3) << texts[i];
    }
  }
}

TEST_F(PluginTestScreen, AFingerPressesTheButtonItIsOnAndNoneInTheGaps) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Open(width, height);
    const std::vector<GuiDrawCommand> layout = Buttons();
    for (int i = 0; i < 7; ++i) {
      const GuiRect r = layout[i].rect;
      // Just inside the top edge, the middle and just inside the bottom edge.
      for (const float y : {r.y + 1, r.y + r.height / 2, r.y + r.height - 1}) {
        Finger(TouchPhase::Began, r.width * 0.3f, y);
        const std::vector<GuiDrawCommand> now = Buttons();
        for (int j = 0; j < 7; ++j) EXPECT_EQ(now[j].pressed, i == j) << "finger on " << i;
        Finger(TouchPhase::Ended, r.width * 0.3f, y);
      }
      // The gap above each button, and the margin above the first.
      Finger(TouchPhase::Began, r.width / 2, r.y - height * 0.005f);
      // The finger is half a gap above the edge, 3.6 at a height of 720. For the second button
      // that is 142.8, between 139.2 where the first ends and 146.4.
      for (const GuiDrawCommand& b : Buttons()) EXPECT_FALSE(b.pressed) << "above " << i;
      Finger(TouchPhase::Ended, r.width / 2, r.y - height * 0.005f);
    }
  }
}

TEST_F(PluginTestScreen, TheLastButtonShowsAndHidesTheBanner) {
  PluginTest* screen = Open(1280, 720);
  // The middle of the last button: its top plus half of its height of 72.
  const float y = 542.4f + 36;
  EXPECT_FALSE(screen->showingBanner);
  Tap(640, y);
  EXPECT_TRUE(screen->showingBanner);
  // The press is handled while the button draws: its new text shows from the next pass.
  Frames(1);
  EXPECT_EQ(Buttons()[6].text, "Hide Admob Banner");
  Tap(640, y);
  EXPECT_FALSE(screen->showingBanner);
  Frames(1);
  EXPECT_EQ(Buttons()[6].text, "Show Admob Banner");
  // The interstitial buttons leave it alone.
  Tap(640, 67.2f + 36);
  Tap(640, 463.2f + 36);
  Frames(1);
  EXPECT_FALSE(screen->showingBanner);
  EXPECT_EQ(Buttons()[6].text, "Show Admob Banner");
}

}  // namespace
}  // namespace sevens
