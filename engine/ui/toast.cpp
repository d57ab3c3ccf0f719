/*
 * Shows queued messages one by one on a single reused label. Show presents at once or queues, and
 * LateFrame takes down an expired message and presents the next. A non-empty showing_ marks the
 * label as busy, so Present and Hide must keep it in step with the canvas.
 */
#include "engine/ui/toast.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {
namespace {

Toasts*& Active() {
  static Toasts* active = nullptr;
  return active;
}

constexpr int kFontSize = 28;
// Reference units of a 1280x720 screen, following its height.
constexpr float kBottomGap = 60;
constexpr float kPaddingX = 36;
constexpr float kPaddingY = 16;
constexpr float kMaxWidth = 1000;
// The bold face's mean advance, as a fraction of the font size: the label is sized headless,
// with no font at hand, and the desktop shrinks a line that would still not fit.
constexpr float kAdvance = 0.54f;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" adds one to
// the width estimate, not two.
size_t Characters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

Toasts::Toasts(Engine& engine) : engine_(engine), previous_(Active()) { Active() = this; }

Toasts::~Toasts() {
  if (Active() == this) Active() = previous_;
}

Toasts* Toasts::Current() { return Active(); }

void Toasts::Show(std::string message) {
  // An empty message would put up a label while showing_ still read as idle, and LateFrame would
  // never take it down.
  if (message.empty()) return;
  Log::Info("toast: " + OutsideText(message));
  if (showing_.empty()) {
    Present(std::move(message));
  } else {
    queue_.push_back(std::move(message));
  }
}

void Toasts::LateFrame(Engine&) {
  if (showing_.empty() || engine_.time().unscaledTime < shownAt_ + kShowSeconds) return;
  Hide();
  if (!queue_.empty()) {
    std::string next = std::move(queue_.front());
    queue_.pop_front();
    Present(std::move(next));
  }
}

// Sizes the label from an estimated text width. 50 characters give 50 * 28 * 0.54 = 756 units: one
// line, 828 wide with padding. 100 give 1512, over the 928 a line holds: two lines, width capped
// at 1000, height 94.72.
void Toasts::Present(std::string message) {
  EnsureCanvas();
  const float textWidth = static_cast<float>(Characters(message)) * kFontSize * kAdvance;
  const float lineWidth = kMaxWidth - 2 * kPaddingX;
  const float lines = std::max(1.0f, std::ceil(textWidth / lineWidth));
  label_->size = {std::min(kMaxWidth, textWidth + 2 * kPaddingX),
                  lines * kFontSize * 1.12f + 2 * kPaddingY};
  text_->text = message;
  canvas_->SetActive(true);
  showing_ = std::move(message);
  shown_.push_back(showing_);
  // Timed from the moment it appears, so waiting in the queue or a late frame takes nothing off a
  // message's two seconds.
  shownAt_ = engine_.time().unscaledTime;
}

void Toasts::Hide() {
  // Cleared even if the canvas has been destroyed, so the queue keeps moving.
  showing_.clear();
  if (canvas_) canvas_->SetActive(false);
}

void Toasts::EnsureCanvas() {
  if (canvas_ && label_ && text_) return;
  GameObject* root = engine_.CreateObject(kCanvasName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;
  canvas->sortOrder = kSortOrder;
  auto* full = root->AddComponent<UiRect>();
  full->anchorMin = {0, 0};
  full->anchorMax = {1, 1};
  full->size = {0, 0};

  GameObject* label = engine_.CreateObject("Toast", &root->transform());
  auto* rect = label->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0};
  // With the pivot on the bottom edge, a taller label grows upward and the gap below it stays at
  // 60 units.
  rect->pivot = {0.5f, 0};
  rect->anchoredPosition = {0, kBottomGap};
  auto* image = label->AddComponent<UiImage>();
  image->sprite = "ui/toast";
  image->color = {0.08f, 0.09f, 0.12f, 0.88f};
  image->raycastTarget = false;

  GameObject* textObject = engine_.CreateObject("ToastText", &label->transform());
  auto* textRect = textObject->AddComponent<UiRect>();
  textRect->anchorMin = {0, 0};
  textRect->anchorMax = {1, 1};
  // The anchors span the whole label, so a negative size insets the text by the padding, 36 units
  // at each side and 16 above and below.
  textRect->size = {-2 * kPaddingX, -2 * kPaddingY};
  auto* text = textObject->AddComponent<UiText>();
  text->fontSize = kFontSize;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;

  engine_.DontDestroyOnLoad(root);
  // Stays hidden until Present has set the text and size.
  root->SetActive(false);
  canvas_ = root;
  label_ = rect;
  text_ = text;
}

}  // namespace sevens
