/*
 * Drives the on-screen ad logger through real frames and reads the result back from the
 * immediate-mode draw list. The tests set up the screen size and the ad manager's fields, start a
 * logger, then compare its labels, window rectangle and class-wide state. Screen size and
 * configured fields have to be in place before the start where a test checks the starting window.
 * Touches take the same route as a real finger, through the input module.
 */
#include "game/diag/sa_logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/ads/facade/ads_manager.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

// Two tiny scenes are registered so a test can switch between them; each holds one named object
// that proves which scene is loaded.
class SALoggerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine->RegisterScene("First", [](Engine& e) { e.CreateObject("FirstThing"); });
    engine->RegisterScene("Second", [](Engine& e) { e.CreateObject("SecondThing"); });
    engine->LoadSceneImmediately("First");
  }

  void Screen(int width, int height) { engine->Module<Input>()->SetScreenSize(width, height); }

  // Starts a logger made by CreateLogger and draws one frame.
  SALogger* Started() {
    SALogger* logger = SALogger::CreateLogger(*engine);
    Frames(1);
    return logger;
  }

  const GuiDrawList& Drawn() { return Gui::Of(*engine).drawList(); }
  // Labels keep their drawing order, which the tests index by: 0 is the title, 1 to 8 are the
  // networks and 9 is the last report.
  std::vector<GuiDrawCommand> Labels() {
    std::vector<GuiDrawCommand> labels;
    for (const GuiDrawCommand& c : Drawn()) {
      if (c.kind == GuiDrawCommand::Kind::Label) labels.push_back(c);
    }
    return labels;
  }
  int Windows() {
    int n = 0;
    for (const GuiDrawCommand& c : Drawn()) n += c.kind == GuiDrawCommand::Kind::Window;
    return n;
  }
  // Needs a frame in which the logger was drawn, since back() on an empty list is undefined.
  std::string LastLine() { return Labels().back().text; }

  // A finger in immediate-mode pixels (origin top left), put through the touch input.
  void Finger(TouchPhase phase, float x, float y) {
    Input& input = *engine->Module<Input>();
    // The touch input counts y from the other edge, so the height must be the current one. One
    // frame per phase lets the logger see began, moved and ended separately.
    input.InjectTouch(0, phase, FlipY({x, y}, static_cast<float>(input.screenHeight())));
    Frames(1);
  }
};

TEST_F(SALoggerTest, TheLastLineCountsTheReportsOfTheFacade) {
  Started();
  EXPECT_EQ(LastLine(), "RL:None");
  AdsManager* ads = AdsManager::SharedObject();
  ads->TestAdFetched("Heyzap");
  ads->TestAdShown("Heyzap");
  Frames(1);
  // Both reports arrived within one frame: the line shows only the latest one, but the count
  // includes the fetch as well.
  EXPECT_EQ(LastLine(), "RL:Heyzap Shown. 2");
  ads->TestAdDidHide("Admob");
  Frames(1);
  EXPECT_EQ(LastLine(), "RL:Admob Hide. 3");
  EXPECT_EQ(SALogger::Requests, 3);
}

TEST_F(SALoggerTest, TheLayoutUnitFollowsTheShortSideAtEverySize) {
  struct Case {
    int width, height;
    float unit27;
  };
  // A short side of 340 pixels is the layout's own size; 1080 wide is 85.76 pixels a line.
  for (const Case& c : {Case{1080, 1920, 85.7647f}, Case{1280, 720, 57.1765f},
                        Case{1920, 1080, 85.7647f}, Case{340, 600, 27}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Rebuilds the fixture by hand so that no logger or screen size carries over from the previous
    // case.
    TearDown();
    SetUp();
    Screen(c.width, c.height);
    SALogger* logger = Started();
    // GUIV scales by the short side over 340, so 27 units on 1080x1920 are 27 * 1080 / 340 = 85.76
    // pixels.
    EXPECT_NEAR(logger->GUIV(27), c.unit27, 1e-3);
    const float u = logger->GUIV(27), y0 = logger->GUIV(34);
    const std::vector<GuiDrawCommand> labels = Labels();
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0].text, "AdsManager");
    EXPECT_EQ(labels[0].fontSize, static_cast<int>(logger->GUIV(22)));
    EXPECT_EQ(labels[0].alignment, TextAnchor::MiddleCenter);
    // The network lines start at 34 units and are 27 high, so the eighth ends at 34 + 8 * 27 =
    // 250, just where the last report begins.
    for (int k = 0; k < 8; ++k) {
      const GuiDrawCommand& line = labels[1 + k];
      EXPECT_NEAR(line.rect.y, y0 + static_cast<float>(k) * u, 1e-3) << line.text;
      EXPECT_NEAR(line.rect.height, u, 1e-3);
      EXPECT_NEAR(line.rect.width, logger->GUIV(200), 1e-3);
      // Font sizes are whole pixels, cut rather than rounded: 20 units at a short side of 1080 are
      // 63.53, giving 63.
      EXPECT_EQ(line.fontSize, static_cast<int>(logger->GUIV(20)));
    }
    const GuiDrawCommand& last = labels[9];
    EXPECT_NEAR(last.rect.x, logger->GUIV(10), 1e-3);
    EXPECT_NEAR(last.rect.y, logger->GUIV(250), 1e-3);
    EXPECT_NEAR(last.rect.height, logger->GUIV(50), 1e-3);
    EXPECT_EQ(last.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(last.fontSize, static_cast<int>(logger->GUIV(16)));
  }
}

TEST_F(SALoggerTest, TheWindowIsAsTallAsTheNetworksConfiguredAtItsStart) {
  struct Case {
    const char* what;
    std::vector<std::string AdsManager::*> configured;
    float height;  // in layout units
  };
  // The height is 270 units plus 27 for each configured network: two give 324 and eight give 486.
  const std::vector<Case> cases = {
      {"none", {}, 270},
      {"the two AdMob units", {&AdsManager::admobBannerID, &AdsManager::admobIntertitialID}, 324},
      {"all eight",
       {&AdsManager::HeyzapPublisherID, &AdsManager::admobBannerID, &AdsManager::admobIntertitialID,
        &AdsManager::ChartboostAppID, &AdsManager::LeadboltApiKey,
        &AdsManager::AdBuddizPublisherKey, &AdsManager::StartAppID, &AdsManager::BrisaAdsId},
       486},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Screen(1080, 1920);
    // The fields are filled before the logger starts because the height is settled then.
    for (auto field : c.configured) AdsManager::SharedObject()->*field = "configured";
    SALogger* logger = Started();
    const GuiRect window = logger->windowRect;
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.y, 0);
    EXPECT_NEAR(window.width, logger->GUIV(200), 1e-3);
    EXPECT_NEAR(window.height, logger->GUIV(c.height), 1e-3);
    // The last line ends at 300 units: cut off by the window's edge when nothing is configured.
    const GuiDrawCommand last = Labels().back();
    ASSERT_TRUE(last.clip.has_value());
    EXPECT_EQ(*last.clip, logger->windowRect);
    // The label's bottom can be compared with the clip's height alone because the window sits at y
    // 0. With no networks, 300 units pass the 270 of the window; with two, 324 leave room.
    EXPECT_EQ(last.rect.y + last.rect.height > last.clip->height, c.height < 300);
  }
}

TEST_F(SALoggerTest, EachNetworkLineIsGreenWhenItsFieldIsLongerThanFiveCharacters) {
  AdsManager* ads = AdsManager::SharedObject();
  // Six characters against five mark the limit from both sides, and the third value shows that
  // spaces count towards the length.
  ads->HeyzapPublisherID = "123456";
  ads->LeadboltApiKey = "12345";
  ads->StartAppID = "a b c d";
  Started();
  const Color green{0, 1, 0}, red{1, 0, 0};
  const struct {
    const char* text;
    Color color;
  } expected[] = {
      {"Heyzap Interstitial", green},   {"Admob Banner OFF", red},   {"Admob Ints. OFF", red},
      {"Chartboost Ints. OFF", red},    {"Leadbolt Ints. OFF", red}, {"AdBuddiz Ints. OFF", red},
      {"StartApp Interstitial", green}, {"brisaADS Ints. OFF", red},
  };
  const std::vector<GuiDrawCommand> labels = Labels();
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[0].color, (Color{1, 1, 1}));
  EXPECT_EQ(labels[9].color, (Color{1, 1, 1}));
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(labels[1 + k].text, expected[k].text);
    EXPECT_EQ(labels[1 + k].color, expected[k].color) << expected[k].text;
  }
  // A change shows on the next pass; the window's height stays as it started.
  const GuiRect before = SALogger::salogger->windowRect;
  ads->admobBannerID = kAdmobTestBanner;
  Frames(1);
  // Index 2 is the second network line; its text loses the OFF ending once the field is long
  // enough.
  EXPECT_EQ(Labels()[2].text, "Admob Banner");
  EXPECT_EQ(SALogger::salogger->windowRect, before);
}

TEST_F(SALoggerTest, ASecondLoggerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  SALogger* first = Started();
  GameObject* second = engine->CreateObject("AnotherLogger");
  second->AddComponent<SALogger>();
  Frames(2);
  EXPECT_EQ(SALogger::salogger, first);
  EXPECT_EQ(engine->FindObjectsOfType<SALogger>().size(), 1u);
  // The whole object goes, not just the extra component.
  EXPECT_EQ(engine->Find("AnotherLogger"), nullptr);
  EXPECT_EQ(Windows(), 1);

  engine->LoadScene("Second");
  Frames(2);
  // Shows that the scene change really took place; without it the logger's survival would prove
  // nothing.
  ASSERT_NE(engine->Find("SecondThing"), nullptr);
  EXPECT_EQ(SALogger::salogger, first);
  EXPECT_EQ(Windows(), 1);
  // A logger placed in a scene (not made by CreateLogger) goes with the scene, and frees the
  // place for another.
  engine->Destroy(&first->gameObject());
  Frames(1);
  // The class-wide pointer has to be cleared on destruction, otherwise the next logger would find
  // the place taken.
  EXPECT_EQ(SALogger::salogger, nullptr);
  EXPECT_EQ(Windows(), 0);
  SALogger* next = Started();
  EXPECT_EQ(SALogger::salogger, next);
}

TEST_F(SALoggerTest, AFingerOnTheTopStripDragsTheWindowAndElsewhereDoesNot) {
  Screen(1280, 720);
  SALogger* logger = Started();
  const GuiRect start = logger->windowRect;
  const float strip = logger->GUIV(50);

  // The finger goes down 5 pixels above the strip's lower edge and travels 200 right and 100 down
  // in two moves, which is how far the window must follow. Both moves end below the strip's
  // starting place, so a drag continues once begun.
  Finger(TouchPhase::Began, 150, strip - 5);
  Finger(TouchPhase::Moved, 250, strip + 55);
  Finger(TouchPhase::Moved, 350, strip + 95);
  Finger(TouchPhase::Ended, 350, strip + 95);
  EXPECT_EQ(logger->windowRect, (GuiRect{200, 100, start.width, start.height}));
  Frames(2);
  EXPECT_EQ(Drawn().front().rect, logger->windowRect);

  // Below the strip, inside the window: no drag; nor outside the window.
  for (const float y : {100 + strip + 10, 100 + strip + 200}) {
    // The window now starts at y 100, so its strip ends at 100 + strip; both touches begin below
    // that, at an x within the window.
    Finger(TouchPhase::Began, 300, y);
    Finger(TouchPhase::Moved, 500, y + 50);
    Finger(TouchPhase::Ended, 500, y + 50);
    EXPECT_EQ(logger->windowRect, (GuiRect{200, 100, start.width, start.height}));
  }
  // The window spans x from 200 to about 624, so this touch starts to the right of it and also
  // above it.
  Finger(TouchPhase::Began, 1000, 20);
  Finger(TouchPhase::Moved, 1100, 70);
  Finger(TouchPhase::Ended, 1100, 70);
  EXPECT_EQ(logger->windowRect, (GuiRect{200, 100, start.width, start.height}));
}

TEST_F(SALoggerTest, ANewScreenSizeScalesTheWindowWithItsContents) {
  Screen(1280, 720);
  SALogger* logger = Started();
  logger->windowRect.x = 100;
  logger->windowRect.y = 40;
  const GuiRect before = logger->windowRect;
  Screen(1920, 1080);
  Frames(1);
  // The short side grows from 720 to 1080, a factor of 1.5, and the position scales along with the
  // size: 100 becomes 150 and 40 becomes 60.
  EXPECT_EQ(logger->windowRect, (GuiRect{150, 60, before.width * 1.5f, before.height * 1.5f}));
  EXPECT_NEAR(Labels()[1].rect.height, logger->GUIV(27), 1e-3);
}

}  // namespace
}  // namespace sevens
