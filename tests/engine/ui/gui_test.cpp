#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_world.h"

namespace sevens {
namespace {

using testing::UiWorld;
using Kind = GuiDrawCommand::Kind;

// Runs `draw` in its OnGUI, as game components do.
class GuiScript : public Component {
  SEVENS_COMPONENT(GuiScript)
  std::function<void(Gui&)> draw;
  void OnGUI() override { draw(Gui::Of(engine())); }
};

TEST(Gui, ButtonClicksWhenAFingerLiftsWhereItWentDown) {
  using P = TouchPhase;
  // On the 720-pixel screen the button's rows 50..130 from the top are 590..670 from the bottom.
  const GuiRect button{100, 50, 200, 80};
  const Vec2 inside{200, 630};
  const Vec2 insideToo{250, 600};
  // Rows 50..130 counted from the bottom: where the button would be without the flip.
  const Vec2 mirrored{200, 90};
  struct Case {
    const char* name;
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    // Per frame: 'c' clicked, 'p' drawn pressed, '-' neither.
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"press and release inside", {{P::Began, inside}, {P::Ended, insideToo}}, "pc"},
      {"released outside", {{P::Began, inside}, {P::Moved, mirrored}, {P::Ended, mirrored}}, "p--"},
      {"went down outside and slid in",
       {{P::Began, mirrored}, {P::Moved, inside}, {P::Ended, inside}},
       "---"},
      {"rects are measured from the top of the screen",
       {{P::Began, mirrored}, {P::Ended, mirrored}},
       "--"},
  };
  for (const Case& c : cases) {
    UiWorld w;
    bool clicked = false;
    w.engine.CreateObject("Menu")->AddComponent<GuiScript>()->draw = [&](Gui& gui) {
      clicked = gui.Button(button, "Play");
    };
    std::string got;
    for (const auto& [phase, at] : c.touches) {
      w.Touch(phase, at);
      const GuiDrawList& list = w.ui->gui().drawList();
      ASSERT_EQ(list.size(), 1u);
      EXPECT_EQ(list[0].rect, button);
      EXPECT_EQ(list[0].text, "Play");
      got += clicked ? 'c' : (list[0].pressed ? 'p' : '-');
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(Gui, DrawListAndDraggedWindow) {
  UiWorld w;
  GuiRect window{100, 100, 300, 200};
  int okClicks = 0;
  w.engine.CreateObject("Options")->AddComponent<GuiScript>()->draw = [&](Gui& gui) {
    gui.setColor({1, 0, 0, 0.5f});
    gui.DrawTexture({0, 0, 64, 64}, "ball");
    gui.Label({10, 10, 100, 20}, "Score",
              {.color = {0, 1, 0}, .alignment = TextAnchor::MiddleRight, .fontSize = 24});
    window = gui.Window(
        7, window,
        [&](int) {
          gui.Label({10, 30, 100, 20}, "Sound");
          if (gui.Button({10, 60, 100, 40}, "OK")) ++okClicks;
          gui.DragWindow();
        },
        "Options");
  };
  w.engine.Frame(testing::kFrame);
  const GuiDrawList& list = w.ui->gui().drawList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].kind, Kind::Texture);
  EXPECT_EQ(list[0].texture, "ball");
  EXPECT_EQ(list[0].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(list[1].kind, Kind::Label);
  EXPECT_EQ(list[1].color, (Color{0, 1, 0}));
  EXPECT_EQ(list[1].alignment, TextAnchor::MiddleRight);
  EXPECT_EQ(list[1].fontSize, 24);
  EXPECT_EQ(list[2].kind, Kind::Window);
  EXPECT_EQ(list[2].text, "Options");
  EXPECT_EQ(list[2].windowId, 7);
  EXPECT_EQ(list[3].rect, (GuiRect{110, 130, 100, 20}));
  EXPECT_EQ(list[4].kind, Kind::Button);
  // What a window holds is cut off at its edges; what lies outside any window is not.
  EXPECT_FALSE(list[1].clip.has_value());
  EXPECT_FALSE(list[2].clip.has_value());
  EXPECT_EQ(list[3].clip, window);
  EXPECT_EQ(list[4].clip, window);

  // Dragging by the title area: 100 right and 50 down on the screen.
  w.Touch(TouchPhase::Began, {150, 720 - 110});
  w.Touch(TouchPhase::Moved, {250, 720 - 160});
  w.Touch(TouchPhase::Ended, {250, 720 - 160});
  EXPECT_EQ(window, (GuiRect{200, 150, 300, 200}));
  EXPECT_EQ(w.ui->gui().drawList()[3].rect, (GuiRect{210, 180, 100, 20}));

  // A press on the window's button is the button's, not a drag.
  w.Touch(TouchPhase::Began, {260, 720 - 230});
  w.Touch(TouchPhase::Moved, {270, 720 - 240});
  w.Touch(TouchPhase::Ended, {270, 720 - 240});
  EXPECT_EQ(window, (GuiRect{200, 150, 300, 200}));
  EXPECT_EQ(okClicks, 1);
}

}  // namespace
}  // namespace sevens
