#include "platform/gl/menu_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace sevens::platform {
namespace {

constexpr ControlAction kPlayActions[] = {ControlAction::Pass, ControlAction::Shoot,
                                          ControlAction::Sprint, ControlAction::Tackle};

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool OnScreen(const Rect& r, float width, float height) {
  return r.width > 0 && r.height > 0 && r.x < width && r.y < height && r.x + r.width > 0 &&
         r.y + r.height > 0;
}

// How far apart two spans on one axis are; 0 when they overlap.
float SpanGap(float a, float aLength, float b, float bLength) {
  return std::max({0.0f, b - (a + aLength), a - (b + bLength)});
}

bool SelfOrBelow(const GameObject* target, const GameObject& button) {
  for (const Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == &button) return true;
  }
  return false;
}

}  // namespace

MenuKeys MenuKeysFromKeys(const KeyLatch& keys) {
  MenuKeys m;
  m.move = {(keys.WentDown(KeyCode::RightArrow) ? 1.0f : 0.0f) -
                (keys.WentDown(KeyCode::LeftArrow) ? 1.0f : 0.0f),
            (keys.WentDown(KeyCode::UpArrow) ? 1.0f : 0.0f) -
                (keys.WentDown(KeyCode::DownArrow) ? 1.0f : 0.0f)};
  if (keys.WentDown(KeyCode::Tab)) {
    m.step = keys.Held(KeyCode::LeftShift) || keys.Held(KeyCode::RightShift) ? -1 : 1;
  }
  m.press = keys.WentDown(KeyCode::Return);
  m.pressOffPitch = keys.WentDown(KeyCode::Space);
  return m;
}

MenuKeys Merge(const MenuKeys& a, const MenuKeys& b) {
  MenuKeys m;
  m.move = a.move.SqrLength() > 0 ? a.move : b.move;
  m.step = a.step != 0 ? a.step : b.step;
  m.press = a.press || b.press;
  m.pressOffPitch = a.pressOffPitch || b.pressOffPitch;
  return m;
}

bool MenuFocus::Playing(Engine& engine) {
  if (engine.time().timeScale <= 0) return false;
  GameObject* joystick = engine.Find(KeyboardControls::kJoystickName);
  const ScreenTexture* knob =
      joystick ? joystick->GetComponentInChildren<ScreenTexture>() : nullptr;
  return knob && knob->isActiveAndEnabled();
}

std::vector<MenuFocus::Target> MenuFocus::Targets(Engine& engine) const {
  std::vector<Target> targets;
  Input* input = engine.Module<Input>();
  UiSystem* ui = engine.Module<UiSystem>();
  if (!input || !ui) return targets;
  const auto width = static_cast<float>(input->screenWidth());
  const auto height = static_cast<float>(input->screenHeight());
  std::vector<const UiButton*> playButtons;
  for (ControlAction action : kPlayActions) {
    if (const UiButton* b = buttons_ ? buttons_(engine, action) : nullptr) playButtons.push_back(b);
  }
  // Retained buttons, where a finger at their middle would reach them.
  for (UiRect* rect : ui->DrawOrder()) {
    const UiButton* button = rect->gameObject().GetComponent<UiButton>();
    if (!button || !button->CanPress() || rect->gameObject().GetComponent<UiAdvert>()) continue;
    if (std::find(playButtons.begin(), playButtons.end(), button) != playButtons.end()) continue;
    const Rect r = ui->ScreenRect(rect);
    if (!OnScreen(r, width, height)) continue;
    const Vec2 point = Centre(r);
    if (!SelfOrBelow(ui->TargetAt(point), rect->gameObject())) continue;
    targets.push_back({r, point, Handle<GameObject>(&rect->gameObject()), {}, -1});
  }
  // Under a full-screen overlay nothing else can be reached.
  const bool covered = ui->ModalRoot() != nullptr;
  // The older pictures act where their rectangle is, which is where they show unless their
  // object moves them.
  if (pressable_ && !covered) {
    for (const ScreenTexture* picture : engine.FindObjectsOfType<ScreenTexture>()) {
      if (!picture->isActiveAndEnabled() || !pressable_(*picture)) continue;
      const Rect shown = picture->ScreenRect(width, height);
      const Rect& hit = picture->pixelInset;
      const float x0 = std::max(shown.x, hit.x), y0 = std::max(shown.y, hit.y);
      const float x1 = std::min(shown.x + shown.width, hit.x + hit.width);
      const float y1 = std::min(shown.y + shown.height, hit.y + hit.height);
      if (x1 <= x0 || y1 <= y0 || !OnScreen(shown, width, height)) continue;
      targets.push_back({shown,
                         {(x0 + x1) / 2, (y0 + y1) / 2},
                         Handle<GameObject>(&picture->gameObject()),
                         {},
                         -1});
    }
  }
  // Immediate-mode buttons as the last frame drew them, measured from the top.
  int index = 0;
  for (const GuiDrawCommand& c : ui->gui().drawList()) {
    if (covered || c.kind != GuiDrawCommand::Kind::Button) continue;
    const Rect r{c.rect.x, height - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
    if (OnScreen(r, width, height)) targets.push_back({r, Centre(r), {}, c.text, index});
    ++index;
  }
  // Reading order: rows from the top, each from the left.
  std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
    const float rowGap = std::min(a.rect.height, b.rect.height) / 2;
    const Vec2 ca = Centre(a.rect), cb = Centre(b.rect);
    if (std::fabs(ca.y - cb.y) > rowGap) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return targets;
}

bool MenuFocus::Same(const Target& a, const Target& b) const {
  if (a.object || b.object) return a.object && a.object == b.object;
  return a.guiIndex == b.guiIndex && a.caption == b.caption;
}

void MenuFocus::Apply(Engine& engine, const MenuKeys& keys) {
  Input* input = engine.Module<Input>();
  if (!input) return;
  if (tapAt_) {
    input->InjectTouch(kMenuFinger, TouchPhase::Ended, *tapAt_);
    tapAt_.reset();
  }
  const bool playing = Playing(engine);
  const Vec2 move = playing ? Vec2{} : keys.move;
  const bool press = keys.press || (!playing && keys.pressOffPitch);
  const bool asked = move.SqrLength() > 0 || keys.step != 0 || press;
  if (!asked && !focus_ && !shown_) return;

  const std::vector<Target> targets = Targets(engine);
  if (move.SqrLength() > 0) {
    // An arrow that a button of the screen answers to presses that button, wherever the focus is.
    const Vec2 way = move.Normalized();
    const auto arrow = std::find_if(targets.begin(), targets.end(), [&](const Target& t) {
      const UiArrowKey* key = t.object ? t.object->GetComponent<UiArrowKey>() : nullptr;
      return key && key->direction.x * way.x + key->direction.y * way.y > 0.7f;
    });
    if (arrow != targets.end()) {
      input->InjectTouch(kMenuFinger, TouchPhase::Began, arrow->point);
      tapAt_ = arrow->point;
      return;
    }
  }
  auto current = targets.end();
  if (focus_) {
    current = std::find_if(targets.begin(), targets.end(),
                           [&](const Target& t) { return Same(t, *focus_); });
  }
  if (current == targets.end()) {
    focus_.reset();
    if (targets.empty()) return;
    // The focused button went: off the pitch the keys go on leading the menus on the new screen,
    // from its main button; otherwise a key asks for the focus first.
    if (!asked && !(shown_ && !playing)) {
      shown_ = false;
      return;
    }
    // The screen's main button first: the one it marks as carrying on, else the largest, the
    // first in reading order of those. Over a full-screen ad, its first in reading order: the
    // close button, not the ad itself.
    const UiSystem* ui = engine.Module<UiSystem>();
    const auto marked = std::find_if(targets.begin(), targets.end(), [](const Target& t) {
      return t.object && t.object->GetComponent<UiDefaultFocus>();
    });
    focus_ = ui && ui->ModalRoot() ? targets.front()
             : marked != targets.end()
                 ? *marked
                 : *std::max_element(
                       targets.begin(), targets.end(), [](const Target& a, const Target& b) {
                         return a.rect.width * a.rect.height < b.rect.width * b.rect.height * 0.99f;
                       });
    shown_ = true;
    return;
  }
  if (!shown_) {
    // The first key only shows where the focus is.
    if (asked) shown_ = true;
    focus_ = *current;
    return;
  }
  if (keys.step != 0) {
    const auto n = static_cast<long>(targets.size());
    const long i = ((current - targets.begin()) + keys.step + n) % n;
    current = targets.begin() + i;
  } else if (move.SqrLength() > 0) {
    // The nearest button that lies that way. A button counts as "that way" when its middle is
    // past this one's and it is not far more aside than ahead; sideways, what counts is the gap
    // between the two buttons' edges, not between their middles, so a wide button above two
    // narrow ones is above both of them.
    const Vec2 from = Centre(current->rect), way = move.Normalized();
    const bool vertical = std::fabs(way.y) > std::fabs(way.x);
    auto best = targets.end();
    float bestScore = 0;
    for (auto it = targets.begin(); it != targets.end(); ++it) {
      if (it == current) continue;
      const Vec2 d = Centre(it->rect) - from;
      const float along = d.x * way.x + d.y * way.y;
      if (along <= 1) continue;
      const float aside =
          vertical ? SpanGap(current->rect.x, current->rect.width, it->rect.x, it->rect.width)
                   : SpanGap(current->rect.y, current->rect.height, it->rect.y, it->rect.height);
      if (aside > 2 * along) continue;
      // A button in the same row (or column) beats any that is not: a person reads the screen
      // in rows and columns.
      const float score = (aside > 0 ? 1e6f : 0.0f) + along + 2 * aside;
      if (best == targets.end() || score < bestScore) {
        best = it;
        bestScore = score;
      }
    }
    if (best != targets.end()) current = best;
  }
  focus_ = *current;
  if (press) {
    input->InjectTouch(kMenuFinger, TouchPhase::Began, current->point);
    tapAt_ = current->point;
  }
}

std::optional<Rect> MenuFocus::focusRect() const {
  if (!shown_ || !focus_) return std::nullopt;
  return focus_->rect;
}

GameObject* MenuFocus::focusedObject() const { return focus_ ? focus_->object.get() : nullptr; }

}  // namespace sevens::platform
