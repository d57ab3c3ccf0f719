// The UI module: lays out the retained UI against the screen, routes each frame's touches to its
// buttons, and owns the immediate-mode UI. Add it after Input, so the touches it reads are the
// frame's own:
//
//   Input* input = engine.AddModule<Input>();
//   UiSystem* ui = engine.AddModule<UiSystem>(engine, *input);
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_types.h"

namespace sevens {

class UiSystem : public EngineModule {
 public:
  UiSystem(Engine& engine, Input& input) : engine_(engine), input_(input) {}

  // Button presses, releases and clicks of this frame's touches; then a new immediate-mode frame.
  void BeginFrame(Engine& engine) override;

  // Where the rect is on the screen: pixels, origin at the bottom left.
  Rect ScreenRect(const UiRect* rect) const;
  // Pixels per reference unit at the rect (the canvas scale times the local scales), for text.
  float PixelScale(const UiRect* rect) const;
  // The active rects in the order they are drawn, the last on top: canvases by sort order (then
  // creation order), each tree parents before children, siblings in order.
  std::vector<UiRect*> DrawOrder() const;
  // The object of the topmost active image, text or button under a screen point, or null.
  GameObject* TargetAt(Vec2 screenPoint) const;
  // The root of the topmost active modal canvas, or null.
  GameObject* ModalRoot() const;
  // Whether a modal canvas is up and the object is not part of it.
  bool CoveredByModal(const GameObject& object) const;

  // A strip of the screen that an active UiScreenInset rect takes from the canvases under it.
  struct Inset {
    Rect rect;
    int sortOrder = 0;
  };
  std::vector<Inset> Insets() const;
  // The sort order of the canvas the rect is drawn with (0 without one).
  static int SortOrderOf(const GameObject& object);

  Gui& gui() { return gui_; }

 private:
  // A rect in its parent's layout units and the map from those units to screen pixels
  // (pixels = offset + scale * units, per axis).
  struct Layout {
    Rect area;
    Vec2 scale{1, 1};
    Vec2 offset = {};
  };
  struct Capture {
    Handle<UiButton> button;
    int fingerId;
  };

  // A root object that holds UI, and its canvas if it has one.
  struct UiRoot {
    GameObject* object;
    const Canvas* canvas;
  };

  // The roots that hold UI, in creation order; found again only when the scene's shape changed.
  const std::vector<UiRoot>& UiRoots() const;
  Layout LayoutOf(const GameObject& object) const;
  GameObject* TargetIn(const std::vector<UiRect*>& order, Vec2 screenPoint) const;
  UiButton* ButtonAt(const std::vector<UiRect*>& order, Vec2 screenPoint) const;
  void FollowHeldButtons(const std::vector<UiRect*>& order);

  Engine& engine_;
  Input& input_;
  std::vector<Capture> captures_;
  mutable std::vector<UiRoot> roots_;
  mutable uint64_t rootsVersion_ = 0;
  // The last draw order and what it was made from: the scene's shape and activity, and the sort
  // order of each root.
  mutable std::vector<UiRect*> order_;
  mutable uint64_t orderStructure_ = 0, orderActivity_ = 0;
  mutable std::vector<int> orderSorts_;
  // How many times the draw order was made, and the inset rects of the one they were found in.
  mutable uint64_t orderBuilds_ = 0;
  mutable std::vector<const UiRect*> insets_;
  mutable uint64_t insetsBuild_ = 0;
  Gui gui_;
};

}  // namespace sevens
