/*
 * Builds a screen from the top down: a canvas first, then rects parented to it or to each other,
 * then images and labels put on those objects. The larger helpers are made of the smaller ones, so
 * a text is a rect with a label. Nothing is kept between calls; each helper returns the object or
 * component it added, for the caller to adjust or bind.
 */
#include "game/layout/canvas_layout.h"

namespace sevens::layout {

GameObject* AddCanvas(Engine& engine, std::string name, int sortOrder) {
  GameObject* o = engine.CreateObject(std::move(name));
  auto* canvas = o->AddComponent<Canvas>();
  canvas->referenceResolution = kReference;
  canvas->matchWidthOrHeight = 1;
  canvas->sortOrder = sortOrder;
  return o;
}

GameObject* AddRect(Engine& engine, std::string name, GameObject& parent, const Place& place) {
  GameObject* o = engine.CreateObject(std::move(name), &parent.transform());
  auto* rect = o->AddComponent<UiRect>();
  // Both anchors on one point keep the rect at place.size whatever its parent's size. Anchored at
  // kTopRight with position {-20, -20}, its top right corner lies 20 units in from the parent's.
  rect->anchorMin = rect->anchorMax = place.anchor;
  rect->pivot = place.pivot.value_or(place.anchor);
  rect->anchoredPosition = place.position;
  rect->size = place.size;
  return o;
}

GameObject* AddFullRect(Engine& engine, std::string name, GameObject& parent) {
  GameObject* o = engine.CreateObject(std::move(name), &parent.transform());
  auto* rect = o->AddComponent<UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  // With the anchors on opposite corners the size is only what is added to the parent's own, so
  // zero means an exact fit.
  rect->size = {0, 0};
  return o;
}

UiImage* AddImage(GameObject& o, std::string sprite, Color color, bool catchesTouches) {
  auto* image = o.AddComponent<UiImage>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = catchesTouches;
  return image;
}

UiText* AddLabel(GameObject& o, std::string text, int fontSize, Color color, TextAnchor alignment) {
  auto* label = o.AddComponent<UiText>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // Labels never hide a button from the finger.
  label->raycastTarget = false;
  return label;
}

GameObject* AddText(Engine& engine, std::string name, GameObject& parent, const Place& place,
                    std::string text, int fontSize, Color color) {
  GameObject* o = AddRect(engine, std::move(name), parent, place);
  AddLabel(*o, std::move(text), fontSize, color);
  return o;
}

UiButton* AddButton(Engine& engine, const std::string& name, GameObject& parent, const Place& place,
                    std::string sprite, std::string caption, int fontSize) {
  GameObject* o = AddRect(engine, name, parent, place);
  AddImage(*o, std::move(sprite), {}, /*catchesTouches=*/true);
  auto* button = o->AddComponent<UiButton>();
  // The caption sits on a child named after the button ("Play" gives "PlayLabel"), and the image
  // above takes the touches.
  AddLabel(*AddFullRect(engine, name + "Label", *o), std::move(caption), fontSize);
  return button;
}

}  // namespace sevens::layout
