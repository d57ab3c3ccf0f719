// Toasts: a short message in a rounded label near the bottom of the screen, for about two seconds
// of real time (a paused game still shows and clears them), one at a time and in the order they
// were asked for. The label is a canvas of the retained UI above every other canvas, kept across
// scene loads, so it exists headless and the desktop draws it like any canvas. It never takes a
// touch: what lies under it stays pressable.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_components.h"

namespace sevens {

class Toasts : public EngineModule {
 public:
  // Seconds of unscaled time each message stays up.
  static constexpr double kShowSeconds = 2;
  // Above the game's canvases and the ad overlays.
  static constexpr int kSortOrder = 1200;
  static constexpr const char* kCanvasName = "ToastCanvas";

  explicit Toasts(Engine& engine);
  ~Toasts() override;
  Toasts(const Toasts&) = delete;
  Toasts& operator=(const Toasts&) = delete;

  // Shows the message now if no other is up, else after those before it. An empty one is ignored.
  void Show(std::string message);

  // The message on the screen now; empty when none is.
  const std::string& showing() const { return showing_; }
  size_t queuedCount() const { return queue_.size(); }
  // Every message put on the screen so far, in order.
  const std::vector<std::string>& shown() const { return shown_; }

  // Takes down a message whose time is over and puts up the next.
  void LateFrame(Engine& engine) override;

  // The toasts of the most recently made engine that has them, or null.
  static Toasts* Current();

 private:
  void Present(std::string message);
  void Hide();
  // The canvas, built on first use and again if something destroyed it.
  void EnsureCanvas();

  Engine& engine_;
  std::deque<std::string> queue_;
  std::string showing_;
  double shownAt_ = 0;
  std::vector<std::string> shown_;
  Handle<GameObject> canvas_;
  Handle<UiRect> label_;
  Handle<UiText> text_;
  Toasts* previous_;
};

}  // namespace sevens
