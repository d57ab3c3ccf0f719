#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace sevens {
namespace {

void CollectRects(Transform& t, std::vector<UiRect*>& out) {
  GameObject& o = t.gameObject();
  if (!o.activeSelf()) return;
  if (UiRect* r = o.GetComponent<UiRect>()) out.push_back(r);
  for (Transform* child : t.children()) CollectRects(*child, out);
}

bool CatchesTouches(const GameObject& o) {
  auto catches = [](const auto& graphic) {
    return graphic.raycastTarget && graphic.isActiveAndEnabled();
  };
  if (o.AnyComponent<UiImage>(catches) || o.AnyComponent<UiText>(catches)) return true;
  const UiButton* button = o.GetComponent<UiButton>();
  return button && button->isActiveAndEnabled();
}

}  // namespace

UiSystem::Layout UiSystem::LayoutOf(const GameObject& object) const {
  const auto width = static_cast<float>(input_.screenWidth());
  const auto height = static_cast<float>(input_.screenHeight());
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    const float s = canvas->ScaleFor(input_.screenWidth(), input_.screenHeight());
    return {{0, 0, width / s, height / s}, {s, s}, {}};
  }
  const Transform* parent = object.transform().parent();
  const Layout base = parent ? LayoutOf(parent->gameObject()) : Layout{{0, 0, width, height}};
  const UiRect* r = object.GetComponent<UiRect>();
  // Objects without a rect group their children without placing them.
  if (!r) return base;

  const Rect& p = base.area;
  const Vec2 anchorLow{p.x + r->anchorMin.x * p.width, p.y + r->anchorMin.y * p.height};
  const Vec2 span{(r->anchorMax.x - r->anchorMin.x) * p.width,
                  (r->anchorMax.y - r->anchorMin.y) * p.height};
  const Vec2 size = span + r->size;
  const Vec2 pivotAt{anchorLow.x + span.x * r->pivot.x + r->anchoredPosition.x,
                     anchorLow.y + span.y * r->pivot.y + r->anchoredPosition.y};
  const Vec3 k = object.transform().localScale();

  Layout out;
  out.area = {pivotAt.x - size.x * r->pivot.x, pivotAt.y - size.y * r->pivot.y, size.x, size.y};
  // Scaling about the pivot, u -> pivotAt + k (u - pivotAt), then the parent's map.
  out.scale = {base.scale.x * k.x, base.scale.y * k.y};
  out.offset = {base.offset.x + base.scale.x * pivotAt.x * (1 - k.x),
                base.offset.y + base.scale.y * pivotAt.y * (1 - k.y)};
  return out;
}

Rect UiSystem::ScreenRect(const UiRect* rect) const {
  const Layout l = LayoutOf(rect->gameObject());
  const float x0 = l.offset.x + l.scale.x * l.area.x;
  const float x1 = l.offset.x + l.scale.x * (l.area.x + l.area.width);
  const float y0 = l.offset.y + l.scale.y * l.area.y;
  const float y1 = l.offset.y + l.scale.y * (l.area.y + l.area.height);
  // A negative scale mirrors the rect; it still covers the same pixels.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

float UiSystem::PixelScale(const UiRect* rect) const {
  return std::abs(LayoutOf(rect->gameObject()).scale.y);
}

const std::vector<UiSystem::UiRoot>& UiSystem::UiRoots() const {
  if (rootsVersion_ == engine_.structureVersion()) return roots_;
  roots_.clear();
  for (GameObject* o : engine_.AllObjects()) {
    if (o->transform().parent()) continue;
    const Canvas* c = o->GetComponent<Canvas>();
    if (c || o->GetComponent<UiRect>()) roots_.push_back({o, c});
  }
  rootsVersion_ = engine_.structureVersion();
  return roots_;
}

std::vector<UiRect*> UiSystem::DrawOrder() const {
  // Only roots that hold UI matter; each root's sort order is looked up once, not per comparison,
  // and anew each time, as a script may change it.
  const std::vector<UiRoot>& found = UiRoots();
  std::vector<int> sorts;
  sorts.reserve(found.size());
  // A canvas whose component is switched off draws nothing and takes no touch.
  constexpr int kOff = std::numeric_limits<int>::min();
  for (const UiRoot& r : found) {
    sorts.push_back(!r.canvas ? 0 : r.canvas->enabled() ? r.canvas->sortOrder : kOff);
  }
  if (orderStructure_ == engine_.structureVersion() &&
      orderActivity_ == engine_.activityVersion() && sorts == orderSorts_) {
    return order_;
  }
  std::vector<std::pair<int, GameObject*>> roots;
  for (size_t i = 0; i < found.size(); ++i) {
    if (sorts[i] != kOff) roots.emplace_back(sorts[i], found[i].object);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  order_.clear();
  for (auto& [order, root] : roots) CollectRects(root->transform(), order_);
  orderStructure_ = engine_.structureVersion();
  orderActivity_ = engine_.activityVersion();
  orderSorts_ = std::move(sorts);
  ++orderBuilds_;
  return order_;
}

GameObject* UiSystem::TargetAt(Vec2 screenPoint) const {
  return TargetIn(DrawOrder(), screenPoint);
}

GameObject* UiSystem::TargetIn(const std::vector<UiRect*>& order, Vec2 screenPoint) const {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject& o = (*it)->gameObject();
    if (CatchesTouches(o) && ScreenRect(*it).Contains(screenPoint)) return &o;
  }
  return nullptr;
}

GameObject* UiSystem::ModalRoot() const {
  GameObject* top = nullptr;
  int topOrder = 0;
  for (const UiRoot& r : UiRoots()) {
    if (!r.canvas || !r.canvas->modal || !r.canvas->isActiveAndEnabled()) continue;
    if (!top || r.canvas->sortOrder >= topOrder) {
      top = r.object;
      topOrder = r.canvas->sortOrder;
    }
  }
  return top;
}

bool UiSystem::CoveredByModal(const GameObject& object) const {
  const GameObject* modal = ModalRoot();
  if (!modal) return false;
  const Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return &t->gameObject() != modal;
}

int UiSystem::SortOrderOf(const GameObject& object) {
  const Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  const Canvas* canvas = t->gameObject().GetComponent<Canvas>();
  return canvas ? canvas->sortOrder : 0;
}

std::vector<UiSystem::Inset> UiSystem::Insets() const {
  const std::vector<UiRect*>& order = DrawOrder();
  // Looked for again only when the draw order was made anew; placed anew every time.
  if (insetsBuild_ != orderBuilds_) {
    insets_.clear();
    for (const UiRect* rect : order) {
      if (rect->gameObject().GetComponent<UiScreenInset>()) insets_.push_back(rect);
    }
    insetsBuild_ = orderBuilds_;
  }
  std::vector<Inset> out;
  for (const UiRect* rect : insets_) {
    out.push_back({ScreenRect(rect), SortOrderOf(rect->gameObject())});
  }
  return out;
}

UiButton* UiSystem::ButtonAt(const std::vector<UiRect*>& order, Vec2 screenPoint) const {
  GameObject* target = TargetIn(order, screenPoint);
  if (!target) return nullptr;
  // A touch on a button's label or icon is a touch on the button.
  for (Transform* t = &target->transform(); t; t = t->parent()) {
    if (UiButton* b = t->gameObject().GetComponent<UiButton>()) return b;
  }
  return nullptr;
}

void UiSystem::BeginFrame(Engine&) {
  // Nothing changes the UI between here and the end of the hit tests: one draw order serves them
  // all, however many fingers are down.
  // A modal canvas that came up since the last frame covers the screen from this frame on.
  input_.setHeldByOverlay(ModalRoot() != nullptr);
  const std::vector<Touch>& touches = input_.allTouches();
  const bool began = std::any_of(touches.begin(), touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Began; });
  std::vector<UiRect*> order;
  if (began || !captures_.empty()) order = DrawOrder();
  FollowHeldButtons(order);
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began) continue;
    UiButton* b = ButtonAt(order, t.position);
    if (!b || b->held_ || !b->CanPress()) continue;
    captures_.push_back({b, t.fingerId});
    b->BeginHold(t.fingerId);
  }
  gui_.BeginFrame(input_);
}

void UiSystem::FollowHeldButtons(const std::vector<UiRect*>& order) {
  for (Capture& c : std::exchange(captures_, {})) {
    UiButton* b = c.button.get();
    // Gone, or let go by a script: nothing left to end.
    if (!b || !b->held_ || b->finger_ != c.fingerId) continue;
    const std::vector<Touch>& touches = input_.allTouches();
    auto touch = std::find_if(touches.begin(), touches.end(),
                              [&](const Touch& t) { return t.fingerId == c.fingerId; });
    if (touch == touches.end() || touch->phase == TouchPhase::Canceled || !b->CanPress()) {
      b->EndHold(false);
      continue;
    }
    const bool over = ButtonAt(order, touch->position) == b;
    if (touch->phase == TouchPhase::Ended) {
      b->EndHold(over);
      continue;
    }
    b->over_ = over;
    captures_.push_back(c);
  }
}

}  // namespace sevens
