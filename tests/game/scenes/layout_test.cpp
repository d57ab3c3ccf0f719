#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/network_reachability.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/button_action.h"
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

// Whether a rect shows anything: a text, a picture, a button.
bool Shows(const GameObject& o) {
  for (const UiText* t : o.GetComponents<UiText>()) {
    if (t->isActiveAndEnabled() && !t->text.empty()) return true;
  }
  for (const UiImage* image : o.GetComponents<UiImage>()) {
    if (image->isActiveAndEnabled() && (!image->sprite.empty() || image->color.a > 0)) return true;
  }
  return o.GetComponent<UiButton>() != nullptr;
}

class LayoutTest : public FrontendFixture {
 protected:
  // Every button and text of the screen is on it, no two buttons overlap, no text lies over a
  // button; with a banner up, nothing of the screen under the banner but what fills the screen.
  void CheckScreen(int width, int height, const Rect* banner) {
    const UiSystem& ui = *engine->Module<UiSystem>();
    std::vector<std::pair<std::string, Rect>> buttons;
    for (UiButton* b : engine->FindObjectsOfType<UiButton>()) {
      if (UiSystem::SortOrderOf(b->gameObject()) >= kBannerSortOrder) continue;
      const Rect r = ui.ScreenRect(b->gameObject().GetComponent<UiRect>());
      EXPECT_TRUE(Inside(r, width, height)) << b->gameObject().name();
      for (const auto& [name, other] : buttons) {
        EXPECT_FALSE(Overlap(r, other)) << b->gameObject().name() << " and " << name;
      }
      buttons.emplace_back(b->gameObject().name(), r);
    }
    for (UiText* t : engine->FindObjectsOfType<UiText>()) {
      const GameObject& o = t->gameObject();
      if (UiSystem::SortOrderOf(o) >= kBannerSortOrder) continue;
      const Rect r = ui.ScreenRect(o.GetComponent<UiRect>());
      EXPECT_TRUE(Inside(r, width, height)) << o.name();
      if (UnderButton(o)) continue;
      for (const auto& [name, button] : buttons) {
        EXPECT_FALSE(Overlap(r, button)) << o.name() << " over " << name;
      }
    }
    if (!banner) return;
    for (const auto& [o, r] : Shown(width, height)) {
      EXPECT_FALSE(Overlap(r, *banner)) << o->name() << " under the banner";
    }
  }

  // What the screens under the banner show, but for what fills the whole screen (backgrounds,
  // a dialog's dimming) and the read-outs for developers.
  std::vector<std::pair<const GameObject*, Rect>> Shown(int width, int height) {
    const UiSystem& ui = *engine->Module<UiSystem>();
    std::vector<std::pair<const GameObject*, Rect>> shown;
    for (UiRect* rect : ui.DrawOrder()) {
      const GameObject& o = rect->gameObject();
      const Rect r = ui.ScreenRect(rect);
      const bool fillsScreen = r.width >= width - 1 && r.height >= height - 1;
      if (UiSystem::SortOrderOf(o) < kBannerSortOrder && !fillsScreen && Shows(o) &&
          !o.GetComponent<UiDiagnostic>()) {
        shown.emplace_back(&o, r);
      }
    }
    return shown;
  }

  // The AdMob banner at the top, as the menus show it; it stays up across scene loads.
  Rect ShowBanner() {
    if (!banner_) {
      NetworkReachability::SetOverride(true);
      auto* ads = SimulatedAdNetworks::Of(*engine);
      ads->profile().simulatedViewer = false;
      banner_ = ads->Find("AdMob")->CreateUnit(AdFormat::Banner, "banner");
      banner_->SetListener(
          [this](const AdEvent& e) { bannerClicks += e.type == AdEventType::Clicked; });
      banner_->Load();
    }
    banner_->Show();
    for (int i = 0; i < 120 && !engine->Find("AdBannerStrip"); ++i) Frames(1);
    // One more for the screen to make room.
    Frames(1);
    GameObject* strip = engine->Find("AdBannerStrip");
    EXPECT_NE(strip, nullptr);
    return strip ? engine->Module<UiSystem>()->ScreenRect(strip->GetComponent<UiRect>()) : Rect{};
  }
  void HideBanner() {
    if (banner_) banner_->Hide();
    Frames(2);
  }
  void TearDown() override {
    banner_.reset();
    NetworkReachability::SetOverride(std::nullopt);
    FrontendFixture::TearDown();
  }

  int bannerClicks = 0;

 private:
  std::unique_ptr<AdUnit> banner_;
};

const struct {
  int width, height;
} kScreens[] = {{2340, 1080}, {1280, 720}, {1920, 1200}, {1024, 768}};
const char* const kMenuScenes[] = {"MainMenu",         "GameSelectionScene", "1stTeamSelection",
                                   "2ndTeamSelection", "GroupsScene",        "MatchesScene",
                                   "KickOffScene",     "FinalCeleberation"};

// On a wide phone, a 16:9 and a 16:10 desktop window and a 4:3 tablet, every button and text of
// every menu screen is on the screen, no two buttons overlap, and no text lies over a button.
TEST_F(LayoutTest, MenuScreensFitPhoneAndDesktopShapes) {
  for (const auto& screen : kScreens) {
    engine->Module<Input>()->SetScreenSize(screen.width, screen.height);
    for (const char* scene : kMenuScenes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      Store().DeleteAll();
      Open(scene);
      Frames(1);
      CheckScreen(screen.width, screen.height, nullptr);
    }
  }
}

// The same with the ad banner up at the top: the titles go below it, the blocks under them shrink
// to make room, and nothing else of a screen hides under it. So does the match's score line,
// which the banner of a pause would hide for the rest of the half.
TEST_F(LayoutTest, WhileTheBannerShowsTheScreensKeepClearOfIt) {
  // The final screen of a won cup (no message stored) and of a lost one, which looks otherwise.
  std::vector<std::pair<const char*, const char*>> scenes;
  for (const char* scene : kMenuScenes) scenes.emplace_back(scene, "");
  scenes.emplace_back("FinalCeleberation", "Sorry!\nYou loose the International Cup.");
  scenes.emplace_back("MatchScene", "");
  for (const auto& screen : kScreens) {
    engine->Module<Input>()->SetScreenSize(screen.width, screen.height);
    for (const auto& [scene, message] : scenes) {
      SCOPED_TRACE(std::string(scene) + " " + message + " at " + std::to_string(screen.width) +
                   "x" + std::to_string(screen.height));
      Store().DeleteAll();
      // A cup that has reached its final shows every fixture and the line under the next match.
      Store().SetInt("HasPendingCup", 1);
      Store().SetInt("matchNumber", 7);
      Store().SetString("message", message);
      // Up before the screen opens, as the menus leave it: the first frame has to make room.
      const Rect banner = ShowBanner();
      Open(scene);
      CheckScreen(screen.width, screen.height, &banner);
      if (const GameObject* titleObject = engine->Find("Title")) {
        const UiSystem& ui = *engine->Module<UiSystem>();
        const Rect title = ui.ScreenRect(titleObject->GetComponent<UiRect>());
        EXPECT_LT(title.y + title.height, banner.y) << "the title below the banner";
        // And clear of what went down with it or made room under it.
        for (const auto& [o, r] : Shown(screen.width, screen.height)) {
          if (o != titleObject) {
            EXPECT_FALSE(Overlap(r, title)) << o->name() << " under the title";
          }
        }
      }
    }
  }
  // Once the banner goes, everything goes back where the scene put it.
  engine->Module<Input>()->SetScreenSize(1280, 720);
  HideBanner();
  Open("1stTeamSelection");
  const float placed = Get<UiRect>("Title").anchoredPosition.y;
  ShowBanner();
  EXPECT_LT(Get<UiRect>("Title").anchoredPosition.y, placed);
  HideBanner();
  EXPECT_EQ(Get<UiRect>("Title").anchoredPosition.y, placed);
}

// The dialogs and the house ad come up over the banner: their dimming covers it and a tap there
// is theirs, never the ad's.
TEST_F(LayoutTest, DialogsAndTheHouseAdGoOverTheBanner) {
  const struct {
    const char* scene;
    const char* dialog;
  } cases[] = {
      {"MainMenu", "QuitDialog"},
      {"MatchScene", "HalfTimeDialog"},
      {"MatchScene", "MatchEndDialog"},
      {"Boot", "MenuAdPage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    Open(c.scene);
    // The house ad opens once the loading screen has gone.
    if (GameObject* loading = engine->Find("Loading")) loading->SetActive(false);
    const Rect banner = ShowBanner();
    GameObject& dialog = Object(c.dialog);
    dialog.SetActive(true);
    Frames(1);
    const Vec2 middle{banner.x + banner.width / 2, banner.y + banner.height / 2};
    const GameObject* top = engine->Module<UiSystem>()->TargetAt(middle);
    ASSERT_NE(top, nullptr);
    bool inDialog = false;
    for (const Transform* t = &top->transform(); t; t = t->parent()) {
      inDialog = inDialog || &t->gameObject() == &dialog;
    }
    EXPECT_TRUE(inDialog) << top->name() << " is on top";
    Input& input = *engine->Module<Input>();
    input.InjectTouch(0, TouchPhase::Began, middle);
    Frames(1);
    input.InjectTouch(0, TouchPhase::Ended, middle);
    Frames(2);
    EXPECT_EQ(bannerClicks, 0);
    dialog.SetActive(false);
  }
}

// What a button shows under itself: a caption, or a picture that means something (not only the
// plain body every button has).
bool ShowsLabelOrIcon(const GameObject& o) {
  for (const UiText* t : o.GetComponents<UiText>()) {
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
    if (screen.dialog) Object(screen.dialog).SetActive(true);
    // Through the kick-off, so the match's action buttons show too.
    Seconds(screen.dialog ? 1.5 : 6);
    int seen = 0;
    for (UiButton* b : engine->FindObjectsOfType<UiButton>()) {
      if (!b->isActiveAndEnabled()) continue;
      ++seen;
      EXPECT_TRUE(ShowsLabelOrIcon(b->gameObject())) << b->gameObject().name();
    }
    for (ButtonAction* action : engine->FindObjectsOfType<ButtonAction>()) {
      const auto* picture = action->gameObject().GetComponent<ScreenTexture>();
      if (action->buttonType == ButtonAction::Buttons::None || !picture ||
          !picture->isActiveAndEnabled()) {
        continue;
      }
      ++seen;
      EXPECT_TRUE(!picture->texture.empty() || ShowsLabelOrIcon(action->gameObject()))
          << action->gameObject().name();
    }
    EXPECT_GT(seen, 0);
  }
}

}  // namespace
}  // namespace sevens
