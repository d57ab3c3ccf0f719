// Building blocks of the game's canvases, for the scenes' screens and for the overlays the game
// builds while it runs (the goal replay, the match report). Every canvas is laid out for 1280x720
// and follows the screen's height.
#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui_components.h"

namespace sevens::layout {

inline constexpr Vec2 kReference{1280, 720};

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottomRight{1, 0};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};

// Where a rect sits in its parent: by default centred on the parent's centre, with the pivot at
// the anchor, so a corner-anchored rect is placed by its own corner; a rect placed by another
// point of its own (its centre, say) names that pivot.
struct Place {
  Vec2 position;
  Vec2 size;
  Vec2 anchor = kCentre;
  std::optional<Vec2> pivot = std::nullopt;
};

GameObject* AddCanvas(Engine& engine, std::string name, int sortOrder = 0);
GameObject* AddRect(Engine& engine, std::string name, GameObject& parent, const Place& place);
// Covers the whole of its parent.
GameObject* AddFullRect(Engine& engine, std::string name, GameObject& parent);
UiImage* AddImage(GameObject& o, std::string sprite, Color color = {}, bool catchesTouches = false);
UiText* AddLabel(GameObject& o, std::string text, int fontSize, Color color = {},
                 TextAnchor alignment = TextAnchor::MiddleCenter);
GameObject* AddText(Engine& engine, std::string name, GameObject& parent, const Place& place,
                    std::string text, int fontSize, Color color = {});
UiButton* AddButton(Engine& engine, const std::string& name, GameObject& parent, const Place& place,
                    std::string sprite, std::string caption, int fontSize);

template <class Target>
void Bind(UiButton& button, Target& target, void (Target::*handler)()) {
  button.onClick.AddListener([target = Handle<Target>(&target), handler] {
    if (target) (target.get()->*handler)();
  });
}

}  // namespace sevens::layout
