// The older image-based buttons: a picture on the screen (ScreenTexture) that acts when a finger
// lifts over it, with one switch over every decision the menus and the match make. The same
// component hears the phone's back key on every screen that holds one, so each screen carries at
// least one; a ButtonAction with no picture does nothing but that.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/screen_press.h"
#include "game/match/other_dialogues_active.h"

namespace sevens {

class ButtonAction : public Component {
  SEVENS_COMPONENT(ButtonAction)

  enum class Buttons {
    Play = 0,
    MoreGames = 1,
    RateUs = 2,
    QuickMatch = 3,
    InternationalCup = 4,
    Back = 5,
    Next = 6,
    PrevTeam = 7,
    NextTeam = 8,
    KickOff = 9,
    MainMenu = 10,
    PlaySecondHalf = 11,
    Replay = 12,
    YES_QUIT = 13,
    NO_QUIT = 14,
    Resume = 15,
    Pause = 16,
    None = 17
  };

  Buttons buttonType = Buttons::None;
  Handle<OtherDialoguesActive> oda;

  void Start() override;
  void Update() override;

  // A finger went down on the picture: the pressed picture.
  void ButtonDown();
  // The finger lifted over the picture: the normal picture again, then the action.
  void ButtonUp();
  // The action of `buttonType`; also what a retained button that carries this action runs.
  void Perform();

 private:
  ScreenPress press_;
};

// Swaps an image-based button's picture while it is held.
class ButtonController : public Component {
  SEVENS_COMPONENT(ButtonController)

  std::string hoverTexture;
  std::string normalTexture;

  void Start() override;
  void Update() override;

 private:
  void Show(const std::string& texture);

  ScreenPress press_;
};

// Where the back key leads from `scene` in the mode the match record holds; empty for nowhere.
std::string_view BackKeyRoute(std::string_view scene);
// Where the image-based next button leads from `scene`; empty for nowhere.
std::string_view NextButtonRoute(std::string_view scene);

}  // namespace sevens
