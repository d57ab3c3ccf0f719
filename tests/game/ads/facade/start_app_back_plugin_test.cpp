/*
 * Checks how the back-key component turns a released Escape into a quit. A scripted handler plays
 * the ad network: it notes the object name it was asked about and gives a fixed answer, and the
 * component quits when that answer is false. Keys go in through the input module with a frame
 * after each, and the outcome is read from the application's quit request. The last test loads the
 * scenes in turn and counts the facade's components in them.
 */
#include "game/ads/facade/start_app_back_plugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "game/ads/facade/game_selection_ads.h"
#include "game/ads/facade/kickof_scene_ads.h"
#include "game/ads/facade/plugin_test.h"
#include "tests/game/game_fixture.h"

namespace sevens {
namespace {

class ScriptedBackHandler : public BackPressedHandler {
 public:
  explicit ScriptedBackHandler(bool answer) : answer_(answer) {}
  bool onBackPressed(std::string_view objectName) override {
    asked.emplace_back(objectName);
    return answer_;
  }
  std::vector<std::string> asked;

 private:
  bool answer_;
};

class StartAppBackPluginTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine->RegisterScene("Empty", [](Engine&) {});
    engine->LoadSceneImmediately("Empty");
  }
  void TearDown() override {
    // The quit request is read from the class and not from the engine, so it is cleared here
    // rather than left for the next test.
    Application::ResetForTesting();
    GameFixture::TearDown();
  }
  void Key(bool down) {
    engine->Module<Input>()->InjectKey(KeyCode::Escape, down);
    Frames(1);
  }
};

TEST_F(StartAppBackPluginTest, TheReleasedBackKeyQuitsUnlessTheNetworkTakesIt) {
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "the network takes the key" : "the network leaves it");
    // The first round ends in a quit request, which would fail the second round's check that there
    // is none. Rebuilding the fixture clears it.
    TearDown();
    SetUp();
    // Shared, so the test can still read the list of names while the plug-in holds the handler.
    auto handler = std::make_shared<ScriptedBackHandler>(taken);
    auto* plugin = engine->CreateObject("StartAppBack")->AddComponent<StartAppBackPlugin>();
    plugin->backPressed = handler;
    Frames(1);
    Key(true);
    Frames(3);
    EXPECT_TRUE(handler->asked.empty()) << "a held key is not a press yet";
    EXPECT_FALSE(Application::QuitRequested());
    Key(false);
    EXPECT_EQ(handler->asked, std::vector<std::string>{"StartAppBack"});
    EXPECT_EQ(Application::QuitRequested(), !taken);
    Frames(3);
    EXPECT_EQ(handler->asked.size(), 1u);
  }
}

TEST_F(StartAppBackPluginTest, TheDesktopsStandInNeverTakesTheKey) {
  NoBackPressedHandler desktop;
  EXPECT_FALSE(desktop.onBackPressed("StartAppBack"));
  // No handler is given here, so the plug-in's own default has to let the quit through.
  engine->CreateObject("StartAppBack")->AddComponent<StartAppBackPlugin>();
  Frames(1);
  Key(true);
  Key(false);
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(StartAppBackPluginTest, ExitQuits) {
  engine->CreateObject("StartAppBack")->AddComponent<StartAppBackPlugin>()->exit();
  EXPECT_TRUE(Application::QuitRequested());
}

// Where the facade's components are placed: the back-key plug-in in no scene (it would quit past
// the menus' exit pop-up), the test screen only in its own scene, registered after the game's.
TEST_F(StartAppBackPluginTest, TheFacadesComponentsSitInTheirScenesOnly) {
  EXPECT_GT(engine->BuildIndexOf("PluginTest"), engine->BuildIndexOf("FinalCeleberation"));
  for (int i = 0; i < engine->sceneCount(); ++i) {
    engine->LoadScene(i);
    Frames(1);
    const std::string name = engine->activeScene().name;
    SCOPED_TRACE(name);
    EXPECT_TRUE(engine->FindObjectsOfType<StartAppBackPlugin>(true).empty());
    EXPECT_EQ(engine->FindObjectsOfType<PluginTest>(true).size(), name == "PluginTest" ? 1u : 0u);
    EXPECT_EQ(engine->FindObjectsOfType<GameSelectionAds>(true).size(),
              name == "GameSelectionScene" ? 1u : 0u);
    EXPECT_EQ(engine->FindObjectsOfType<KickofSceneAds>(true).size(),
              name == "KickOffScene" ? 1u : 0u);
    // The test screen stops the clock when it loads, so the scale is put back before the next
    // scene.
    engine->time().timeScale = 1;
  }
}

}  // namespace
}  // namespace sevens
