/*
 * Opens the game's screens on a headless engine and checks that their buttons and texts can be
 * seen, do not collide and explain themselves. The first test measures screen rectangles at
 * several window shapes. The second looks below each visible button for a caption or picture, also
 * in dialogs and during a match. Both clear the store before opening a scene, so a cup left by one
 * screen does not change what the next one shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "game/frontend/button_action.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace sevens {
namespace {

// The comparisons are strict, so rectangles that just touch do not overlap: one from 0 to 10 and
// one from 10 to 20 pass.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& r, int width, int height) {
  // Half a pixel is allowed on each side for rounding in the scaled layout, so an edge at -0.5
  // still counts as inside.
  constexpr float kSlack = 0.5f;
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack &&
         r.y + r.height <= height + kSlack;
}

// The walk starts at the object itself, so a text on the same object as the button counts as well
// as one further down.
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
    // The size is set before the scenes open, so each one is laid out for this shape.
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
        // Each button is compared with those already collected, which covers every pair once: four
        // buttons make 0 + 1 + 2 + 3 = 6 comparisons. The full list is then ready for the texts
        // below.
        for (const auto& [name, other] : buttons) {
          EXPECT_FALSE(Overlap(r, other)) << b->gameObject().name() << " and " << name;
        }
        buttons.emplace_back(b->gameObject().name(), r);
      }
      for (UiText* t : engine->FindObjectsOfType<UiText>()) {
        const GameObject& o = t->gameObject();
        const Rect r = ui.ScreenRect(o.GetComponent<UiRect>());
        EXPECT_TRUE(Inside(r, screen.width, screen.height)) << o.name();
        // A button's own caption lies over it by design, so it has to fit the screen but is not
        // tested for overlap.
        if (UnderButton(o)) continue;
        for (const auto& [name, button] : buttons) {
          EXPECT_FALSE(Overlap(r, button)) << o.name() << " over " << name;
        }
      }
    }
  }
}

// What a button shows under itself: a caption, or a picture that means something (not only the
// plain body every button has).
bool ShowsLabelOrIcon(const GameObject& o) {
  for (const UiText* t : o.GetComponents<UiText>()) {
    // A text of nothing but spaces and line breaks tells the player nothing and does not count.
    if (t->isActiveAndEnabled() && t->text.find_first_not_of(" \n") != std::string::npos) {
      return true;
    }
  }
  for (const UiImage* image : o.GetComponents<UiImage>()) {
    const std::string& sprite = image->sprite;
    if (image->isActiveAndEnabled() && !sprite.empty() && sprite != "ui/button" &&
        sprite != "ui/round_button") {
      return true;
    }
  }
  // Children are searched in depth, and the first caption or picture found ends the search.
  for (const Transform* child : o.transform().children()) {
    if (ShowsLabelOrIcon(child->gameObject())) return true;
  }
  return false;
}

// Every button a player can see, on every screen and in every dialog, tells what it does.
TEST_F(LayoutTest, EveryVisibleButtonShowsALabelOrAnIcon) {
  const struct {
    const char* scene;
    const char* dialog;
  } screens[] = {
      {"MainMenu", nullptr},
      {"MainMenu", "QuitDialog"},
      {"GameSelectionScene", nullptr},
      {"1stTeamSelection", nullptr},
      {"2ndTeamSelection", nullptr},
      {"GroupsScene", nullptr},
      {"MatchesScene", nullptr},
      {"KickOffScene", nullptr},
      {"MatchScene", nullptr},
      {"MatchScene", "PausePanel"},
      {"MatchScene", "HalfTimeDialog"},
      {"MatchScene", "MatchEndDialog"},
      {"FinalCeleberation", nullptr},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::string(screen.scene) +
                 (screen.dialog ? std::string(" ") + screen.dialog : ""));
    Store().DeleteAll();
    Open(screen.scene);
    // Switched on directly, so the test need not play up to the moment that would open the dialog.
    if (screen.dialog) Object(screen.dialog).SetActive(true);
    // Through the kick-off, so the match's action buttons show too.
    Seconds(screen.dialog ? 1.5 : 6);
    // Counts the buttons checked, so a screen where none were found fails at the end instead of
    // passing unnoticed.
    int seen = 0;
    for (UiButton* b : engine->FindObjectsOfType<UiButton>()) {
      if (!b->isActiveAndEnabled()) continue;
      ++seen;
      EXPECT_TRUE(ShowsLabelOrIcon(b->gameObject())) << b->gameObject().name();
    }
    for (ButtonAction* action : engine->FindObjectsOfType<ButtonAction>()) {
      const auto* picture = action->gameObject().GetComponent<ScreenTexture>();
      // Image-based buttons are a separate kind without UiButton. Those with no action, or with no
      // visible picture, are nothing a player could press.
      if (action->buttonType == ButtonAction::Buttons::None || !picture ||
          !picture->isActiveAndEnabled()) {
        continue;
      }
      ++seen;
      // The button's own texture is enough here. When it is empty, something on the object or
      // below it has to give the label.
      EXPECT_TRUE(!picture->texture.empty() || ShowsLabelOrIcon(action->gameObject()))
          << action->gameObject().name();
    }
    EXPECT_GT(seen, 0);
  }
}

}  // namespace
}  // namespace sevens
