#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace sevens {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& r, int width, int height) {
  constexpr float kSlack = 0.5f;
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack &&
         r.y + r.height <= height + kSlack;
}

bool UnderButton(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<UiButton>()) return true;
  }
  return false;
}

class LayoutTest : public FrontendFixture {};

// On a wide phone, a 16:9 and a 16:10 desktop window and a 4:3 tablet, every button and text of
// every menu screen is on the screen, no two buttons overlap, and no text lies over a button.
TEST_F(LayoutTest, MenuScreensFitPhoneAndDesktopShapes) {
  const struct {
    int width, height;
  } screens[] = {{2340, 1080}, {1280, 720}, {1920, 1200}, {1024, 768}};
  const char* scenes[] = {"MainMenu",         "GameSelectionScene", "1stTeamSelection",
                          "2ndTeamSelection", "GroupsScene",        "MatchesScene",
                          "KickOffScene",     "FinalCeleberation"};
  const UiSystem& ui = *engine->Module<UiSystem>();
  for (const auto& screen : screens) {
    engine->Module<Input>()->SetScreenSize(screen.width, screen.height);
    for (const char* scene : scenes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      Store().DeleteAll();
      Open(scene);
      Frames(1);
      std::vector<std::pair<std::string, Rect>> buttons;
      for (UiButton* b : engine->FindObjectsOfType<UiButton>()) {
        const Rect r = ui.ScreenRect(b->gameObject().GetComponent<UiRect>());
        EXPECT_TRUE(Inside(r, screen.width, screen.height)) << b->gameObject().name();
        for (const auto& [name, other] : buttons) {
          EXPECT_FALSE(Overlap(r, other)) << b->gameObject().name() << " and " << name;
        }
        buttons.emplace_back(b->gameObject().name(), r);
      }
      for (UiText* t : engine->FindObjectsOfType<UiText>()) {
        const GameObject& o = t->gameObject();
        const Rect r = ui.ScreenRect(o.GetComponent<UiRect>());
        EXPECT_TRUE(Inside(r, screen.width, screen.height)) << o.name();
        if (UnderButton(o)) continue;
        for (const auto& [name, button] : buttons) {
          EXPECT_FALSE(Overlap(r, button)) << o.name() << " over " << name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sevens
