// The immediate-mode UI, for the calls components make in OnGUI: each call draws one element now
// and a button reports its click in the same call. Nothing is drawn here: every call adds to a
// draw list that the desktop renders and tests read, rebuilt every frame (headless too).
//
//   void OnGUI() override {
//     Gui& gui = Gui::Of(engine());
//     gui.Label({20, 20, 300, 40}, "Paused", {.fontSize = 32});
//     if (gui.Button({20, 80, 200, 60}, "Resume")) Resume();
//   }
//
// Rects are pixels with the origin at the TOP left, as immediate-mode GUIs have always measured,
// unlike touches and the retained UI, which measure from the bottom left.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui_types.h"

namespace sevens {

class Engine;

struct GuiStyle {
  Color color = {};
  TextAnchor alignment = TextAnchor::UpperLeft;
  // 0 is the renderer's default size.
  int fontSize = 0;
};

struct GuiDrawCommand {
  enum class Kind { Texture, Label, Button, Window };

  Kind kind = Kind::Label;
  // On the screen, window contents already offset by their window.
  GuiRect rect;
  std::string texture;
  // A label's or button's text, a window's title.
  std::string text;
  Color color;
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;
  // A button held down with the finger over it.
  bool pressed = false;
  int windowId = -1;
  // Inside a window's contents: the window's rect, which cuts off whatever runs past its edges.
  std::optional<GuiRect> clip;
};

using GuiDrawList = std::vector<GuiDrawCommand>;

class Gui {
 public:
  // The engine's immediate-mode UI, owned by its UiSystem module (which must have been added).
  static Gui& Of(Engine& engine);

  Gui() = default;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  void DrawTexture(GuiRect rect, std::string_view texture);
  void Label(GuiRect rect, std::string_view text, const GuiStyle& style = {});
  // True on the frame a finger that went down inside the rect lifts inside it. Where buttons
  // overlap, the one called first takes the click.
  bool Button(GuiRect rect, std::string_view text);
  // Draws a window and, through `draw`, its contents in coordinates relative to its top left.
  // Returns the rect moved by any drag this frame: store it and pass it back the next frame.
  GuiRect Window(int id, GuiRect rect, const std::function<void(int id)>& draw,
                 std::string_view title);
  // Inside a window's contents: a finger that goes down on `handle` (window coordinates) drags
  // the window while it stays down. Call it after the window's buttons so they keep their presses.
  void DragWindow(GuiRect handle);
  // The whole window is the handle.
  void DragWindow();

  // Tints the textures and buttons drawn after it; back to white every frame.
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }

  // Everything drawn this frame, in call order.
  const GuiDrawList& drawList() const { return drawList_; }

 private:
  friend class UiSystem;

  // A touch of this frame in this UI's coordinates.
  struct Pointer {
    int fingerId;
    // Where the finger went down; empty when it went down before this UI saw it.
    std::optional<Vec2> start;
    Vec2 position;
    Vec2 delta;
    TouchPhase phase;
    // Taken by a button or a drag handle this frame.
    bool claimed = false;
  };
  struct OpenWindow {
    int id;
    GuiRect rect;
  };

  void BeginFrame(const Input& input);
  GuiRect OnScreen(GuiRect rect) const;
  // A command at `rect` (window coordinates inside a window), clipped by the open window.
  GuiDrawCommand Command(GuiDrawCommand::Kind kind, GuiRect rect) const;
  const Pointer* FindPointer(int fingerId) const;

  GuiDrawList drawList_;
  std::vector<Pointer> pointers_;
  // Where each finger that is down went down.
  std::vector<std::pair<int, Vec2>> starts_;
  // Window id and the finger dragging it.
  std::vector<std::pair<int, int>> drags_;
  std::optional<OpenWindow> window_;
  Color color_;
};

}  // namespace sevens
