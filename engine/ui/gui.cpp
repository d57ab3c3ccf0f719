/*
 * Immediate-mode GUI: each frame BeginFrame turns the touches into pointers and empties the draw
 * list, then the control calls test those pointers and append draw commands in call order. Window
 * makes its rectangle current while its contents are drawn, so controls inside use window-relative
 * coordinates. Only touch starts and window drags carry over between frames. A pointer's claimed
 * flag lets the earlier call win a press.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace sevens {
namespace {

bool IsDown(TouchPhase phase) {
  return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

}  // namespace

Gui& Gui::Of(Engine& engine) {
  UiSystem* ui = engine.Module<UiSystem>();
  assert(ui && "Gui::Of needs the UiSystem module");
  return ui->gui();
}

void Gui::BeginFrame(const Input& input) {
  drawList_.clear();
  color_ = Color{};
  window_.reset();

  const float height = static_cast<float>(input.screenHeight());
  pointers_.clear();
  for (const Touch& t : input.touches()) {
    const Vec2 at = FlipY(t.position, height);
    if (t.phase == TouchPhase::Began) starts_.emplace_back(t.fingerId, at);
    auto start = std::find_if(starts_.begin(), starts_.end(),
                              [&](const auto& s) { return s.first == t.fingerId; });
    // The start is copied into the pointer, so a button can still test it in the frame the touch
    // ends, although the entry in starts_ is erased below. A touch whose beginning was not seen
    // has no start, and buttons ignore it.
    pointers_.push_back({t.fingerId,
                         start == starts_.end() ? std::nullopt : std::optional<Vec2>(start->second),
                         at,
                         {t.deltaPosition.x, -t.deltaPosition.y},
                         t.phase});
  }
  std::erase_if(starts_, [&](const auto& s) {
    const Pointer* p = FindPointer(s.first);
    return !p || !IsDown(p->phase);
  });
  // Window dereferences the pointer of its drag unchecked, so drags whose finger is gone must be
  // removed here.
  std::erase_if(drags_, [&](const auto& d) { return !FindPointer(d.second); });
}

const Gui::Pointer* Gui::FindPointer(int fingerId) const {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [&](const Pointer& p) { return p.fingerId == fingerId; });
  return it == pointers_.end() ? nullptr : &*it;
}

GuiRect Gui::OnScreen(GuiRect rect) const {
  if (!window_) return rect;
  // In a window at (100, 50), a rect at (10, 20) lands at (110, 70).
  return {rect.x + window_->rect.x, rect.y + window_->rect.y, rect.width, rect.height};
}

GuiDrawCommand Gui::Command(GuiDrawCommand::Kind kind, GuiRect rect) const {
  GuiDrawCommand c;
  c.kind = kind;
  c.rect = OnScreen(rect);
  if (window_) c.clip = window_->rect;
  return c;
}

void Gui::DrawTexture(GuiRect rect, std::string_view texture) {
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Texture, rect);
  c.texture = texture;
  c.color = color_;
  drawList_.push_back(std::move(c));
}

void Gui::Label(GuiRect rect, std::string_view text, const GuiStyle& style) {
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Label, rect);
  c.text = text;
  c.color = style.color;
  c.alignment = style.alignment;
  c.fontSize = style.fontSize;
  drawList_.push_back(std::move(c));
}

bool Gui::Button(GuiRect rect, std::string_view text) {
  const GuiRect area = OnScreen(rect);
  bool pressed = false;
  bool clicked = false;
  for (Pointer& p : pointers_) {
    // A press counts only if it began on the button. Sliding off shows it released and lifting
    // there does not click; sliding back presses it again.
    if (!p.start || !area.Contains(*p.start)) continue;
    const bool inside = area.Contains(p.position);
    if (IsDown(p.phase)) pressed = pressed || inside;
    // Claiming the press keeps a drag handle under the button from taking it.
    if (!p.claimed && (p.phase == TouchPhase::Began || (p.phase == TouchPhase::Ended && inside))) {
      p.claimed = true;
      clicked = clicked || p.phase == TouchPhase::Ended;
    }
  }
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Button, rect);
  c.text = text;
  c.color = color_;
  c.alignment = TextAnchor::MiddleCenter;
  c.pressed = pressed;
  drawList_.push_back(std::move(c));
  return clicked;
}

// The caller must pass the returned rect back next frame to keep a drag's movement: given x = 100
// and a delta of 5 it returns 105, and passing 100 again would lose the step.
GuiRect Gui::Window(int id, GuiRect rect, const std::function<void(int id)>& draw,
                    std::string_view title) {
  auto drag =
      std::find_if(drags_.begin(), drags_.end(), [&](const auto& d) { return d.first == id; });
  if (drag != drags_.end()) {
    const Pointer* p = FindPointer(drag->second);
    rect.x += p->delta.x;
    rect.y += p->delta.y;
    // Ended only after the last delta has been applied.
    if (!IsDown(p->phase)) drags_.erase(drag);
  }
  // Built without Command(), so a window's rect is in screen coordinates and unclipped even inside
  // another window.
  GuiDrawCommand c;
  c.kind = GuiDrawCommand::Kind::Window;
  c.rect = rect;
  c.text = title;
  c.color = color_;
  c.alignment = TextAnchor::UpperCenter;
  c.windowId = id;
  drawList_.push_back(std::move(c));

  // The enclosing window is put back after drawing, which lets windows nest.
  const auto outer = std::exchange(window_, OpenWindow{id, rect});
  if (draw) draw(id);
  window_ = outer;
  return rect;
}

void Gui::DragWindow(GuiRect handle) {
  if (!window_) {
    Log::Error("Gui::DragWindow called outside a window's contents: ignored");
    return;
  }
  const int id = window_->id;
  if (std::any_of(drags_.begin(), drags_.end(), [&](const auto& d) { return d.first == id; })) {
    return;
  }
  const GuiRect area = OnScreen(handle);
  for (Pointer& p : pointers_) {
    // Only a touch beginning on the handle starts a drag, so a finger sliding onto it does not.
    // The movement is applied by Window from the next frame on.
    if (p.phase == TouchPhase::Began && !p.claimed && area.Contains(p.position)) {
      p.claimed = true;
      drags_.emplace_back(id, p.fingerId);
      return;
    }
  }
}

void Gui::DragWindow() {
  // Outside a window the empty rect merely reaches the overload, which logs the error.
  DragWindow(window_ ? GuiRect{0, 0, window_->rect.width, window_->rect.height} : GuiRect{});
}

}  // namespace sevens
