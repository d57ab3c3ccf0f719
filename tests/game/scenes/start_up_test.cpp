#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace sevens {
namespace {

class StartUpTest : public FrontendFixture {};

// The start-up scene after the loading screen shows the game's name as the loading screen did,
// where it did: as one gives way to the other, only the bar goes.
TEST_F(StartUpTest, TheStartUpSceneShowsTheNameWhereTheLoadingScreenDid) {
  const UiSystem& ui = *engine->Module<UiSystem>();
  Open("Boot");
  Open("Splash");
  for (const char* name : {"Title", "Subtitle"}) {
    const GameObject* loading = nullptr;
    const GameObject* splash = nullptr;
    for (GameObject* o : engine->AllObjects()) {
      const Transform* parent = o->transform().parent();
      if (o->name() != name || !parent) continue;
      if (parent->gameObject().name() == "Loading") loading = o;
      if (parent->gameObject().name() == "SplashCanvas") splash = o;
    }
    ASSERT_TRUE(loading && splash) << name;
    const Rect a = ui.ScreenRect(loading->GetComponent<UiRect>());
    const Rect b = ui.ScreenRect(splash->GetComponent<UiRect>());
    EXPECT_EQ(a.x, b.x) << name;
    EXPECT_EQ(a.y, b.y) << name;
    EXPECT_EQ(a.width, b.width) << name;
    const UiText& shown = *splash->GetComponent<UiText>();
    EXPECT_EQ(shown.text, loading->GetComponent<UiText>()->text) << name;
    EXPECT_EQ(shown.alignment, TextAnchor::MiddleCenter) << name;
    EXPECT_EQ(shown.fontSize, loading->GetComponent<UiText>()->fontSize) << name;
  }
}

}  // namespace
}  // namespace sevens
