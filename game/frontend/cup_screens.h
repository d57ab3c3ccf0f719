// The cup's other two screens: the groups ("GroupsScene", shown by the scene's content alone,
// with back and next) and the closing message ("FinalCeleberation"), which ends the cup.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_types.h"

namespace sevens {

class GroupsSceneHandler : public Component {
  SEVENS_COMPONENT(GroupsSceneHandler)

  static GroupsSceneHandler* Instance;

  void Awake() override;
  void OnDestroy() override;

  // Both do nothing in a quick match.
  void NextBtnClick();
  void BackBtnClick();
};

// On the message text of "FinalCeleberation": the cup is over, won or lost.
class FinalMessageScript : public Component {
  SEVENS_COMPONENT(FinalMessageScript)

  static constexpr Color kLost{1, 0, 0, 1};
  static constexpr Color kWon{0, 1, 0, 1};

  void Start() override;
};

// On "FinalCeleberation": shows the look of a won cup or of a lost one, by the stored message.
class FinalLookSwitch : public Component {
  SEVENS_COMPONENT(FinalLookSwitch)

  Handle<GameObject> wonLook;
  Handle<GameObject> lostLook;

  void Start() override;
};

// Whether the stored closing message is that of a lost cup.
bool CupMessageIsLost(const std::string& message);

}  // namespace sevens
