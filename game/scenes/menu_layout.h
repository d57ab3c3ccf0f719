// Building blocks of the menu screens' layouts, over the canvas blocks of game/layout. A canvas
// laid out for 1280x720 follows the screen's height, so phones wider than 16:9 get more room at
// the sides and a 4:3 tablet loses some: everything a screen needs sits in the middle 960x720.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_components.h"
#include "game/frontend/team_textures.h"
#include "game/layout/canvas_layout.h"

namespace sevens::menu_layout {

// The canvas blocks every screen is made of.
using namespace layout;

inline constexpr int kTeams = 32;
// Half the width every screen keeps clear of the canvas's edges.
inline constexpr float kSafeHalfWidth = 480;

inline constexpr Color kBackdrop{0, 0, 0, 0.6f};
inline constexpr Color kPanel{1, 1, 1, 0.92f};
inline constexpr Color kDim{1, 1, 1, 0.75f};

// A picture over the whole screen, under everything else.
void AddBackground(Engine& engine, GameObject& canvas, std::string sprite);
// The screen's title, centred at the top, below the ad banner while one shows.
void AddTitle(Engine& engine, GameObject& canvas, std::string text, float width = 500);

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
