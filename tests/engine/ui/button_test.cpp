/*
 * Drives UI buttons with injected touches and script calls, then checks the draw order and screen
 * rectangles that the layout gives to rects. The touch tests go through UiWorld::Touch, which runs
 * one frame per touch, and read back w.events, which the button handlers append to. The layout
 * tests build objects and ask w.ui directly. Each table row gets a UiWorld of its own, so no held
 * press, object or sort order carries over to the next row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_world.h"

namespace sevens {
namespace {

using testing::UiWorld;
using Events = std::vector<std::string>;

// AddButton's default size of 200x100 centred here covers x 540..740 and y 310..410. That takes in
// kInside and kInsideToo and leaves kOutside well clear, so a change of the default size or centre
// has to keep all three on their sides.
constexpr Vec2 kInside{640, 360};
constexpr Vec2 kInsideToo{700, 400};
constexpr Vec2 kOutside{100, 100};

// The rows separate two things a button tracks: whether it looks pressed, and which events it has
// sent. In the slide out and back, pressed() goes 1, 0, 1, 0 while the events hold a single press
// and a single release, so leaving the button with the finger down sends nothing by itself.
TEST(UiButton, GesturesFromTouches) {
  using P = TouchPhase;
  struct Case {
    const char* name;
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    Events expected;
    // pressed() after each frame, '1' or '0'.
    std::string pressed;
  };
  const std::vector<Case> cases = {
      {"press and release inside is a click",
       {{P::Began, kInside}, {P::Ended, kInside}},
       {"Play.press", "Play.release", "Play.click"},
       "10"},
      {"a release outside releases without a click",
       {{P::Began, kInside}, {P::Moved, kOutside}, {P::Ended, kOutside}},
       {"Play.press", "Play.release"},
       "100"},
      {"sliding out and back before lifting still clicks",
       {{P::Began, kInside}, {P::Moved, kOutside}, {P::Moved, kInsideToo}, {P::Ended, kInsideToo}},
       {"Play.press", "Play.release", "Play.click"},
       "1010"},
      {"a press that began outside never takes the button",
       {{P::Began, kOutside}, {P::Moved, kInside}, {P::Ended, kInside}},
       {},
       "000"},
      {"a canceled touch releases without a click",
       {{P::Began, kInside}, {P::Canceled, kInside}},
       {"Play.press", "Play.release"},
       "10"},
  };
  for (const Case& c : cases) {
    UiWorld w;
    UiButton* play = w.AddButton("Play", w.AddCanvas(), kInside);
    std::string pressed;
    for (const auto& [phase, at] : c.touches) {
      w.Touch(phase, at);
      // Touch() has already run the frame that handles this touch, so the character is the state
      // after it. The string ends up with one character per touch, which is why its length must
      // match the row's touch list.
      pressed += play->pressed() ? '1' : '0';
    }
    // One more frame without a new touch, so that an event sent late or twice would still land in
    // w.events before the comparison.
    w.engine.Frame(testing::kFrame);
    EXPECT_EQ(w.events, c.expected) << c.name;
    EXPECT_EQ(pressed, c.pressed) << c.name;
  }
}

// Every row touches the same point, kInside, and differs in what lies there. The hit goes to what
// is drawn last among the active objects, and a hit object without a button of its own either
// passes the touch up to a parent button or swallows it.
TEST(UiButton, TheTopmostTargetTakesTheTouch) {
  struct Case {
    const char* name;
    std::function<void(UiWorld&)> build;
    Events clicks;
  };
  const std::vector<Case> cases = {
      {"the later sibling is on top",
       [](UiWorld& w) {
         GameObject* canvas = w.AddCanvas();
         w.AddButton("A", canvas, kInside);
         w.AddButton("B", canvas, kInside);
       },
       {"B.click"}},
      {"a canvas of higher sort order is on top, whatever the creation order",
       [](UiWorld& w) {
         // The canvas with the higher sort order is made first, so a hit test that went by
         // creation order would wrongly give the click to B.
         w.AddButton("A", w.AddCanvas(1), kInside);
         w.AddButton("B", w.AddCanvas(0), kInside);
       },
       {"A.click"}},
      {"inactive objects are not hit",
       [](UiWorld& w) {
         GameObject* canvas = w.AddCanvas();
         w.AddButton("A", canvas, kInside);
         // B is the later sibling and would win the touch if it were active, as in the first row.
         w.AddButton("B", canvas, kInside)->gameObject().SetActive(false);
       },
       {"A.click"}},
      {"a touch on a button's label is a touch on the button",
       [](UiWorld& w) {
         GameObject* canvas = w.AddCanvas();
         UiButton* a = w.AddButton("A", canvas, kInside);
         GameObject* label = w.engine.CreateObject("Label", &a->transform());
         auto* r = label->AddComponent<UiRect>();
         // Anchors at opposite corners with a size of zero stretch the label over the whole
         // button, so the touch at the centre lands on the label first and has to find its way to
         // the parent.
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 1};
         r->size = {0, 0};
         label->AddComponent<UiText>()->text = "Play";
       },
       {"A.click"}},
      {"a panel over a button keeps the touch from it",
       [](UiWorld& w) {
         GameObject* canvas = w.AddCanvas();
         w.AddButton("A", canvas, kInside);
         GameObject* panel = w.engine.CreateObject("Panel", &canvas->transform());
         // Centred on the canvas, the panel covers x 340..940 and y 160..560, which hides the
         // whole button. It has an image but no button, so the touch ends there and no click is
         // expected from anything.
         panel->AddComponent<UiRect>()->size = {600, 400};
         panel->AddComponent<UiImage>();
       },
       {}},
  };
  for (const Case& c : cases) {
    UiWorld w;
    c.build(w);
    w.Touch(TouchPhase::Began, kInside);
    w.Touch(TouchPhase::Ended, kInside);
    Events clicks;
    for (const std::string& ev : w.events) {
      // Press and release events are dropped here, so the rows speak only about who got the click.
      if (ev.ends_with(".click")) clicks.push_back(ev);
    }
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

// Code that starts something on press and stops it on release relies on the pair staying complete.
// Hiding the button mid-press must send the release within a frame, without a click.
TEST(UiButton, EveryPressEndsInOneReleaseEvenWhenTheButtonIsHidden) {
  UiWorld w;
  UiButton* pass = w.AddButton("Pass", w.AddCanvas(), kInside);
  w.Touch(TouchPhase::Began, kInside);
  pass->gameObject().SetActive(false);
  w.engine.Frame(testing::kFrame);
  EXPECT_EQ(w.events, (Events{"Pass.press", "Pass.release"}));
  // The button is shown again before the finger lifts, so the lift happens over an active button.
  // The press is already closed by then, and the old finger must add neither a second release nor
  // a click.
  pass->gameObject().SetActive(true);
  w.Touch(TouchPhase::Ended, kInside);
  w.engine.Frame(testing::kFrame);
  EXPECT_EQ(w.events, (Events{"Pass.press", "Pass.release"}));
  EXPECT_FALSE(pass->pressed());
}

// Press(), Release() and Click() send the same events as a finger. The first press and release are
// shared by Press(), the finger and Release() together, and the finger adds no click of its own.
// The last three events all come from Click().
TEST(UiButton, ScriptsPressAndClickTheWayAFingerWould) {
  UiWorld w;
  UiButton* shoot = w.AddButton("Shoot", w.AddCanvas(), kInside);
  shoot->Press();
  EXPECT_TRUE(shoot->pressed());
  // A finger landing on a held button does not press it twice.
  w.Touch(TouchPhase::Began, kInside);
  w.Touch(TouchPhase::Ended, kInside);
  shoot->Release();
  shoot->Click();
  EXPECT_EQ(w.events, (Events{"Shoot.press", "Shoot.release", "Shoot.press", "Shoot.release",
                              "Shoot.click"}));

  w.events.clear();
  shoot->interactable = false;
  // Has to exist before Click() is called, since the refusal is logged during that call.
  ScopedLogCapture log;
  shoot->Click();
  EXPECT_TRUE(w.events.empty());
  EXPECT_TRUE(log.Contains("'Shoot' is not interactable"));
}

// Canvases come in rising sort order, and within one canvas a parent comes before its children and
// siblings keep their creation order. The hud is made first but has sort order 1, so Score ends up
// last, on top. The canvas objects have no UiRect and do not appear.
TEST(UiLayout, DrawOrderFollowsSortOrderAndLeavesOutHiddenTrees) {
  UiWorld w;
  auto add = [&](const char* name, GameObject* parent) {
    GameObject* o = w.engine.CreateObject(name, &parent->transform());
    o->AddComponent<UiRect>();
    return o;
  };
  GameObject* hud = w.AddCanvas(1);
  add("Score", hud);
  GameObject* menu = w.AddCanvas(0);
  GameObject* panel = add("Panel", menu);
  add("Title", panel);
  add("Hidden", menu)->SetActive(false);
  add("Back", menu);
  std::vector<std::string> names;
  for (const UiRect* r : w.ui->DrawOrder()) names.push_back(r->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Title", "Back", "Score"}));
}

TEST(UiLayout, DrawOrderFollowsChangesToTheSceneAfterALook) {
  // The pointers have no initial values. The loop sets all three before it calls change, so a row
  // may use any of them.
  struct Scene {
    GameObject* hud;
    GameObject* menu;
    GameObject* score;
  };
  struct Case {
    const char* name;
    std::function<void(UiWorld&, Scene&)> change;
    std::vector<std::string> expected;
  };
  // Two rows depend on position rather than on sort order. Score moved under the menu becomes its
  // last child and follows Back. Score with no parent has no canvas above it and comes before
  // Back, whose canvas has sort order 0.
  const std::vector<Case> cases = {
      {"nothing changed", [](UiWorld&, Scene&) {}, {"Back", "Score"}},
      {"a new canvas on top",
       [](UiWorld& w, Scene&) {
         w.engine.CreateObject("Top", &w.AddCanvas(2)->transform())->AddComponent<UiRect>();
       },
       {"Back", "Score", "Top"}},
      {"a rect moved to another canvas",
       [](UiWorld&, Scene& s) { s.score->transform().SetParent(&s.menu->transform()); },
       {"Back", "Score"}},
      {"a rect that became a root of its own",
       [](UiWorld&, Scene& s) { s.score->transform().SetParent(nullptr); },
       {"Score", "Back"}},
      {"a canvas destroyed",
       [](UiWorld& w, Scene& s) {
         w.engine.Destroy(s.menu);
         // A frame runs before the second look, so the row does not depend on whether Destroy()
         // acts at once or later in the frame.
         w.engine.Frame(testing::kFrame);
       },
       {"Score"}},
      {"a rect taken off",
       [](UiWorld& w, Scene& s) {
         // Takes away the component alone. The Score object stays in the scene, and without a rect
         // it must drop out of the order.
         w.engine.Destroy(s.score->GetComponent<UiRect>());
         w.engine.Frame(testing::kFrame);
       },
       {"Back"}},
      {"sort orders swapped",
       [](UiWorld&, Scene& s) { s.hud->GetComponent<Canvas>()->sortOrder = -1; },
       {"Score", "Back"}},
      {"a tree hidden", [](UiWorld&, Scene& s) { s.hud->SetActive(false); }, {"Back"}},
      {"a rect hidden", [](UiWorld&, Scene& s) { s.score->SetActive(false); }, {"Back"}},
      {"a canvas switched off",
       [](UiWorld&, Scene& s) { s.hud->GetComponent<Canvas>()->setEnabled(false); },
       {"Back"}},
  };
  for (const Case& c : cases) {
    UiWorld w;
    Scene s;
    s.hud = w.AddCanvas(1);
    s.score = w.engine.CreateObject("Score", &s.hud->transform());
    s.score->AddComponent<UiRect>();
    s.menu = w.AddCanvas(0);
    w.engine.CreateObject("Back", &s.menu->transform())->AddComponent<UiRect>();
    // The result is ignored on purpose. If an order is kept between calls, this look fills it, and
    // the second look then shows whether the change was noticed. Without this call the rows would
    // pass even with a stale order.
    w.ui->DrawOrder();
    c.change(w, s);
    std::vector<std::string> names;
    for (const UiRect* r : w.ui->DrawOrder()) names.push_back(r->gameObject().name());
    EXPECT_EQ(names, c.expected) << c.name;
  }
}

// Rects are in screen pixels with y counted up from the bottom, and x and y name the lower left
// corner. The canvas is laid out for 1280x720, so a 1920x1080 screen gives a scale of 1.5.
TEST(UiLayout, ScreenRectsFollowTheCanvasScale) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
    // 0 takes the scale from the width and 1 from the height. On 2560x1080 those are 2 and 1.5, so
    // the corner anchor row, with 1, expects 1.5. On 2560x360 they are 2 and 0.5, and halfway on a
    // log scale is 1, where a plain average would give 1.25.
    float match;
    // Builds the rect under the canvas and returns it.
    std::function<UiRect*(Engine&, GameObject& canvas)> build;
    Rect expected;
    // Screen pixels per unit of the rect: the canvas scale times the local scales above it. The
    // child of the half-size panel has 0.5 on a canvas scale of 1.
    float pixelScale;
  };
  auto centred = [](Engine& e, GameObject& canvas) {
    auto* r = e.CreateObject("R", &canvas.transform())->AddComponent<UiRect>();
    // At scale 1.5 the offset becomes 150, 75 from the screen centre 960, 540, which puts the
    // rect's centre at 1110, 615. Taking off half of 300x150 gives the corner 960, 540.
    r->anchoredPosition = {100, 50};
    r->size = {200, 100};
    return r;
  };
  const std::vector<Case> cases = {
      {"a bigger screen of the same shape scales everything",
       1920,
       1080,
       0,
       centred,
       {960, 540, 300, 150},
       1.5f},
      {"matching halfway blends the two scales on a log scale",
       2560,
       360,
       0.5f,
       [](Engine& e, GameObject& canvas) {
         return e.CreateObject("R", &canvas.transform())->AddComponent<UiRect>();
       },
       {1230, 130, 100, 100},
       1},
      {"a corner anchor keeps its margin on a wider screen",
       2560,
       1080,
       1,
       [](Engine& e, GameObject& canvas) {
         auto* r = e.CreateObject("R", &canvas.transform())->AddComponent<UiRect>();
         // Anchor and pivot both sit in the bottom right corner, so the margin is measured from
         // the rect's own corner: 2560 - 20 * 1.5 = 2530 for the right edge, less a width of 150
         // gives x = 2380.
         r->anchorMin = r->anchorMax = r->pivot = {1, 0};
         r->anchoredPosition = {-20, 20};
         r->size = {100, 50};
         return r;
       },
       {2380, 30, 150, 75},
       1.5f},
      {"stretched anchors follow the parent, less the margins",
       1280,
       720,
       0,
       [](Engine& e, GameObject& canvas) {
         auto* r = e.CreateObject("R", &canvas.transform())->AddComponent<UiRect>();
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 1};
         // With stretched anchors the size is added to the parent's, so -40 leaves 1240x680, and
         // the centred pivot splits the loss into 20 on each side.
         r->size = {-40, -40};
         return r;
       },
       {20, 20, 1240, 680},
       1},
      {"a scaled parent scales its child about the parent's pivot",
       1280,
       720,
       0,
       [](Engine& e, GameObject& canvas) {
         GameObject* panel = e.CreateObject("Panel", &canvas.transform());
         panel->AddComponent<UiRect>()->size = {400, 200};
         // The panel shrinks about its centre 640, 360 to 200x100, so its top left corner is at
         // 540, 410. The child hangs from that corner at 50x25, which puts its lower edge at 385.
         panel->transform().setLocalScale({0.5f, 0.5f, 1});
         auto* r = e.CreateObject("R", &panel->transform())->AddComponent<UiRect>();
         r->anchorMin = r->anchorMax = r->pivot = {0, 1};
         r->size = {100, 50};
         return r;
       },
       {540, 385, 50, 25},
       0.5f},
  };
  for (const Case& c : cases) {
    UiWorld w;
    w.input->SetScreenSize(c.screenWidth, c.screenHeight);
    GameObject* canvas = w.AddCanvas();
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
    UiRect* r = c.build(w.engine, *canvas);
    const Rect got = w.ui->ScreenRect(r);
    EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.name;
    EXPECT_NEAR(got.width, c.expected.width, 0.01f) << c.name;
    EXPECT_NEAR(got.height, c.expected.height, 0.01f) << c.name;
    EXPECT_NEAR(w.ui->PixelScale(r), c.pixelScale, 1e-4f) << c.name;
  }
}

}  // namespace
}  // namespace sevens
