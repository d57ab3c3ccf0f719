// The retained-mode UI: rectangles laid out against a canvas's reference resolution, with images,
// texts and buttons on them. The components only hold state; UiSystem lays them out and routes
// touches to the buttons, and the platform draws them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_types.h"

namespace sevens {

// The root of a UI tree. It covers the whole screen, in units of its reference resolution scaled
// to the screen the way phone games do, so a layout made for one screen fits the others.
// A canvas whose component is switched off draws nothing and takes no touch; its objects keep
// their state.
class Canvas : public Component {
  SEVENS_COMPONENT(Canvas)

  Vec2 referenceResolution{1280, 720};
  // 0 follows the screen's width, 1 its height; between, a blend of the two on a log scale.
  float matchWidthOrHeight = 0;
  // A canvas of a higher order draws over the others and gets touches before them.
  int sortOrder = 0;
  // While a modal canvas is up it takes every touch and key: buttons under it cannot be
  // pressed, and the game reads no finger and no key (a full-screen ad).
  bool modal = false;

  // Pixels per reference unit on a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;
};

// Canvases of this sort order and above are overlays: the desktop draws them over everything
// else on the screen, the older screen pictures and the immediate-mode UI included.
inline constexpr int kOverlaySortOrder = 1000;
// The ad banner goes over the game's screens (sort order 0 and up) and under its dialogs, so a
// dialog's dimming covers it and its buttons come first.
inline constexpr int kBannerSortOrder = 5;
inline constexpr int kDialogSortOrder = 10;

// A rectangle placed inside its parent's: anchors are fractions of the parent, the pivot a
// fraction of this rect, positions and sizes in reference units. The transform's local scale
// scales the rect (and its children) about the pivot.
class UiRect : public Component {
  SEVENS_COMPONENT(UiRect)

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // From the anchors' point (between the anchors, at the pivot's fraction) to the pivot.
  Vec2 anchoredPosition;
  // The size when the anchors meet; when they are apart, what is added to the span between them.
  Vec2 size{100, 100};
};

class UiImage : public Component {
  SEVENS_COMPONENT(UiImage)

  std::string sprite;
  Color color;
  // Whether it catches touches (and so hides what lies under it from them).
  bool raycastTarget = true;
};

class UiText : public Component {
  SEVENS_COMPONENT(UiText)

  std::string text;
  Color color;
  // In reference units, scaled with the canvas.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool raycastTarget = true;
};

// A list of handlers run in the order they were added.
class UiEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Runs on a copy, so a handler may add or remove listeners.
  void Invoke() const;
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

// Gets the touches that land on its object or the graphics below it. A finger that goes down on
// the button holds it until that finger lifts: onPress then, onRelease when it lifts (or when the
// button stops being pressable), and onClick too when it lifts over the button.
class UiButton : public Component {
  SEVENS_COMPONENT(UiButton)

  bool interactable = true;
  UiEvent onPress;
  UiEvent onRelease;
  UiEvent onClick;

  // Held down with the finger over it: how a pushed button looks.
  bool pressed() const { return held_ && over_; }

  // For scripts, the way a finger would: Press holds the button until Release; Click is a whole
  // tap. A button that is not interactable and active refuses with a warning.
  void Press();
  void Release();
  void Click();

  // Interactable, active and not covered by a modal canvas.
  bool CanPress() const;

 private:
  friend class UiSystem;
  // `finger` is empty for a press by script.
  void BeginHold(std::optional<int> finger);
  void EndHold(bool click);

  bool held_ = false;
  bool over_ = false;
  std::optional<int> finger_;
};

// Marks the button that a focus moved by keys starts on when its screen or dialog comes up: the
// choice that carries on (the second half, resume, staying in the game), never one that leaves.
// Works on the older screen pictures' objects too.
class UiDefaultFocus : public Component {
  SEVENS_COMPONENT(UiDefaultFocus)
};

// Marks an advertisement that a tap opens (a banner, the picture of a full-screen ad): the keys'
// focus never lands on it, so only a deliberate tap ever opens it.
class UiAdvert : public Component {
  SEVENS_COMPONENT(UiAdvert)
};

// Marks a rect that takes a strip of the screen from the canvases under it while it shows (a
// banner at the top): UiSystem lists it among the screen's insets for layouts to keep clear of.
class UiScreenInset : public Component {
  SEVENS_COMPONENT(UiScreenInset)
};

// Marks a button that an arrow key presses wherever the keys' focus is, for a screen that steps
// through a list with arrows of its own (the previous and the next team).
class UiArrowKey : public Component {
  SEVENS_COMPONENT(UiArrowKey)

  // The key's direction: x to the right, y up.
  Vec2 direction;
};

// Marks a rect of read-outs for developers (and everything under it): the desktop draws it only
// while its diagnostics overlay is up.
class UiDiagnostic : public Component {
  SEVENS_COMPONENT(UiDiagnostic)
};

}  // namespace sevens
