// Building blocks of the menu screens' layouts. Every menu canvas is laid out for 1280x720 and
// follows the screen's height, so phones wider than 16:9 get more room at the sides and a 4:3
// tablet loses some: everything a screen needs sits in the middle 960x720.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/team_textures.h"

namespace sevens::menu_layout {

inline constexpr Vec2 kReference{1280, 720};
inline constexpr int kTeams = 32;
// Half the width every screen keeps clear of the canvas's edges.
inline constexpr float kSafeHalfWidth = 480;

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottomRight{1, 0};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};

inline constexpr Color kBackdrop{0, 0, 0, 0.6f};
inline constexpr Color kPanel{1, 1, 1, 0.92f};
inline constexpr Color kDim{1, 1, 1, 0.75f};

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
// A picture over the whole screen, under everything else.
void AddBackground(Engine& engine, GameObject& canvas, std::string sprite);
// The screen's title, centred at the top, below the ad banner while one shows.
void AddTitle(Engine& engine, GameObject& canvas, std::string text, float width = 500);
UiButton* AddButton(Engine& engine, const std::string& name, GameObject& parent, const Place& place,
                    std::string sprite, std::string caption, int fontSize);

// Back at the top-left corner and next at the bottom-right, where every screen has them.
constexpr Place kBackPlace{{24, -24}, {200, 76}, kTopLeft};
constexpr Place kNextPlace{{-24, 24}, {240, 84}, kBottomRight};

// How a rect near the top keeps clear of the ad banner while one shows over it. The banner takes
// the top of the screen's middle, so titles and the match's score line go down below it, and so
// do the back buttons on screens narrower than 16:9, where it reaches the corner; a picture or
// a block of content with things under it shrinks towards its bottom edge instead, below the
// banner or below the title that went down under it.
enum class BannerFit { MoveDown, ShrinkDown, ShrinkUnderTitle };
void KeepClearOfBanner(GameObject& o, BannerFit fit = BannerFit::MoveDown);
// The back button at kBackPlace.
UiButton* AddBackButton(Engine& engine, GameObject& canvas);

template <class Target>
void Bind(UiButton& button, Target& target, void (Target::*handler)()) {
  button.onClick.AddListener([target = Handle<Target>(&target), handler] {
    if (target) (target.get()->*handler)();
  });
}

// The phone's back key, heard by an image-based button that has no picture.
void AddBackKey(Engine& engine);

// The 32 teams' flags and kits, in team order, as the selection controllers hold them.
template <class Controller>
void FillTeamLists(Controller& controller) {
  for (int i = 0; i < kTeams; ++i) {
    controller.teams.push_back(team_textures::Flag(i));
    controller.textures.push_back(team_textures::Kit(i));
    controller.HDTextures.push_back(team_textures::KitHD(i));
    controller.teamImgs.push_back(team_textures::Flag(i));
  }
}
// The 32 teams' names, in team order.
std::vector<std::string> TeamNames();

// A camera looking at the row of kit figures the screen shows (AddKitFigure).
void AddKitCamera(Engine& engine);
// A player figure wearing the kit material `material`, at `x` in reference units from the
// screen's centre, standing in the lower middle of the screen.
void AddKitFigure(Engine& engine, const std::string& name, float x, const std::string& material);

}  // namespace sevens::menu_layout
