/*
 * Binds the front end's classes to a type registry under string names, in three groups: menus,
 * team selection and cup. Instances and static values are given as functions or addresses, so a
 * reader gets their state at the time it asks, not at registration. The reset at the end touches
 * the same class-wide state directly, without going through the registry. A class that gains a
 * static instance or index needs a line in both places to be reachable by name and to start fresh
 * in tests.
 */
#include "game/frontend/frontend_types.h"

#include "game/frontend/button_action.h"
#include "game/frontend/cup_screens.h"
#include "game/frontend/kickoff_controller.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/frontend/menus.h"
#include "game/frontend/screen_scaling.h"
#include "game/frontend/team_selection.h"
#include "game/frontend/team_textures.h"

namespace sevens {
namespace {

// A material field reads as the texture the material holds.
template <class T>
auto MaterialTexture(Material* T::*field) {
  // The lambda keeps only the member pointer and follows it on each call, so a material assigned
  // after registration is seen. A null material reads as an empty texture instead of being
  // dereferenced.
  return [field](T& owner) { return owner.*field ? (owner.*field)->mainTexture : TextureRef(); };
}

// The strings are the names that scripts use, odd spellings such as "MusicCick" included. Renaming
// a member in C++ leaves its string as it is, and changing a string breaks its callers without a
// compile error.
void RegisterMenus(TypeRegistry& types) {
  // The unary plus turns the lambda into a plain function pointer. It is called when the instance
  // is wanted, so it follows the menu as scenes come and go and gives null while there is none.
  types.Register<MenuPageHandler>()
      .Singleton(+[] { return MenuPageHandler::Instance; })
      .Field("MusicOn", &MenuPageHandler::MusicOn)
      .Field("MusicOff", &MenuPageHandler::MusicOff)
      .Field("SFXOn", &MenuPageHandler::SFXOn)
      .Field("SFXOff", &MenuPageHandler::SFXOff)
      .Method("PlayBtnClick", &MenuPageHandler::PlayBtnClick)
      .Method("MoreGamesBtnClick", &MenuPageHandler::MoreGamesBtnClick)
      .Method("RateClick", &MenuPageHandler::RateClick)
      .Method("MusicCick", &MenuPageHandler::MusicCick)
      .Method("SFXClick", &MenuPageHandler::SFXClick);
  // Only the clicks are exposed. What they choose lands in the shared match record, so that is
  // where a script finds the effect of a call.
  types.Register<GameSelectionHandler>()
      .Singleton(+[] { return GameSelectionHandler::Instance; })
      .Method("QuickMatchBtnClick", &GameSelectionHandler::QuickMatchBtnClick)
      .Method("SingleMatchBtnClick", &GameSelectionHandler::SingleMatchBtnClick)
      .Method("InternationCupBtnClick", &GameSelectionHandler::InternationCupBtnClick)
      .Method("BackClick", &GameSelectionHandler::BackClick);
  types.Register<GUI_MainMenu>().Field("quitDialog", &GUI_MainMenu::quitDialog);
  // The flag isNativeExtiOpened and the active state of ExitInNoNet are separate values. A script
  // that writes the flag alone does not show or hide the panel; the next back key then acts on the
  // flag. YesClick quits the application, so a script that calls it ends its own run.
  types.Register<ExitPopUp>()
      .Singleton(+[] { return ExitPopUp::instance; })
      .Field("ExitInNoNet", &ExitPopUp::ExitInNoNet)
      .Field("PopUp", &ExitPopUp::PopUp)
      .Field("YesBtn", &ExitPopUp::YesBtn)
      .Field("NoBtn", &ExitPopUp::NoBtn)
      .Field("isNativeExtiOpened", &ExitPopUp::isNativeExtiOpened)
      .Method("YesClick", &ExitPopUp::YesClick)
      .Method("NoClick", &ExitPopUp::NoClick);
  // The press, the release and the action are separate entries, so a script can play a whole press
  // or call Perform alone.
  types.Register<ButtonAction>()
      .Field("buttonType", &ButtonAction::buttonType)
      .Field("oda", &ButtonAction::oda)
      .Method("ButtonDown", &ButtonAction::ButtonDown)
      .Method("ButtonUp", &ButtonAction::ButtonUp)
      .Method("Perform", &ButtonAction::Perform);
  types.Register<ButtonController>()
      .Field("hoverTexture", &ButtonController::hoverTexture)
      .Field("normalTexture", &ButtonController::normalTexture);
  // Registered with no members: the type can be found by name, but nothing on it can be read or
  // called through this registration.
  types.Register<ScreenSizeManager>();
  types.Register<TextScaling>().Field("fontSize", &TextScaling::fontSize);
  types.Register<FullScreenController>();
  types.Register<ScreenTextureOnRect>();
}

void RegisterTeamSelection(TypeRegistry& types) {
  // These materials are static objects, so the address of each texture is fixed and no instance is
  // needed to read it. That differs from the screens below, which hold pointers to materials that
  // may be null.
  types.Register<KitMaterials>("KitMaterials")
      .Static("Team1Material", &KitMaterials::Team1Material.mainTexture)
      .Static("Team1HDMaterial", &KitMaterials::Team1HDMaterial.mainTexture)
      .Static("Team2Material", &KitMaterials::Team2Material.mainTexture)
      .Static("Team2HDMaterial", &KitMaterials::Team2HDMaterial.mainTexture);
  // The team lists are scene content, set by the scenes' builders.
  types.Register<TeamSelectionController>()
      .Singleton(+[] { return TeamSelectionController::Instance; })
      .Static("teamIndex", &TeamSelectionController::teamIndex)
      .Method("SetPlayerFlagNTeam", &TeamSelectionController::SetPlayerFlagNTeam);
  // Team 2's selection keeps its own index, apart from team 1's. On the fixture screen it holds
  // the next opponent, while TeamSelectionController holds the user's team, so a script must take
  // care which of the two it reads.
  types.Register<TeamSelectionController2>()
      .Singleton(+[] { return TeamSelectionController2::Instance; })
      .Static("teamIndex", &TeamSelectionController2::teamIndex)
      .Method("SetPlayerFlagNTeam", &TeamSelectionController2::SetPlayerFlagNTeam);
  types.Register<TeamNameController>();
  // Materials go through MaterialTexture because the fields are pointers: a script compares the
  // texture worn, not the address of the material.
  types.Register<FirstTeamSelectionHandler>()
      .Singleton(+[] { return FirstTeamSelectionHandler::Instance; })
      .Property("Team1Material", MaterialTexture(&FirstTeamSelectionHandler::Team1Material))
      .Property("Team1HDMaterial", MaterialTexture(&FirstTeamSelectionHandler::Team1HDMaterial))
      .Property("Team2Material", MaterialTexture(&FirstTeamSelectionHandler::Team2Material))
      .Property("Team2HDMaterial", MaterialTexture(&FirstTeamSelectionHandler::Team2HDMaterial))
      .Method("NextTeamClick", &FirstTeamSelectionHandler::NextTeamClick)
      .Method("PrevTeamClick", &FirstTeamSelectionHandler::PrevTeamClick)
      .Method("NextClick", &FirstTeamSelectionHandler::NextClick)
      .Method("BackClick", &FirstTeamSelectionHandler::BackClick);
  // This screen exposes team 2's materials only; those of team 1 are reached through the first
  // screen or KitMaterials.
  types.Register<SecondTeamSelectionHandler>()
      .Singleton(+[] { return SecondTeamSelectionHandler::Instance; })
      .Property("Team2Material", MaterialTexture(&SecondTeamSelectionHandler::Team2Material))
      .Property("Team2HDMaterial", MaterialTexture(&SecondTeamSelectionHandler::Team2HDMaterial))
      .Method("NextTeamClick", &SecondTeamSelectionHandler::NextTeamClick)
      .Method("PrevTeamClick", &SecondTeamSelectionHandler::PrevTeamClick)
      .Method("NextClick", &SecondTeamSelectionHandler::NextClick)
      .Method("BackClick", &SecondTeamSelectionHandler::BackClick)
      .Method("SetPlayerTexture", &SecondTeamSelectionHandler::SetPlayerTexture);
}

void RegisterCup(TypeRegistry& types) {
  using M = MatchesSceneController;
  // HasPendingCup is static and reads the store, so it can be asked in a scene that has no fixture
  // screen. The fields are the screen's own copies, filled by Start: a result stored later does
  // not show in them. Writing matchNumber does affect CurrentMatchIndex, so 5 makes it return
  // match5TeamIndex, but leaves the stored cup as it is.
  types.Register<M>()
      .StaticMethod("HasPendingCup", &M::HasPendingCup)
      .Field("flag1", &M::flag1)
      .Field("flag2", &M::flag2)
      .Field("flag3", &M::flag3)
      .Field("flag4", &M::flag4)
      .Field("flag5", &M::flag5)
      .Field("flag6", &M::flag6)
      .Field("flag7", &M::flag7)
      .Field("match1TeamIndex", &M::match1TeamIndex)
      .Field("match2TeamIndex", &M::match2TeamIndex)
      .Field("match3TeamIndex", &M::match3TeamIndex)
      .Field("match4TeamIndex", &M::match4TeamIndex)
      .Field("match5TeamIndex", &M::match5TeamIndex)
      .Field("match6TeamIndex", &M::match6TeamIndex)
      .Field("match7TeamIndex", &M::match7TeamIndex)
      .Field("teamGroup", &M::teamGroup)
      .Field("match1score1", &M::match1score1)
      .Field("match2score1", &M::match2score1)
      .Field("match3score1", &M::match3score1)
      .Field("match4score1", &M::match4score1)
      .Field("match5score1", &M::match5score1)
      .Field("match6score1", &M::match6score1)
      .Field("match7score1", &M::match7score1)
      .Field("match1score2", &M::match1score2)
      .Field("match2score2", &M::match2score2)
      .Field("match3score2", &M::match3score2)
      .Field("match4score2", &M::match4score2)
      .Field("match5score2", &M::match5score2)
      .Field("match6score2", &M::match6score2)
      .Field("match7score2", &M::match7score2)
      .Field("matchNumber", &M::matchNumber)
      .Method("CurrentMatchIndex", &M::CurrentMatchIndex)
      .Method("NextBtnClick", &M::NextBtnClick)
      .Method("BackBtnClick", &M::BackBtnClick);
  // Spelled with a small n, unlike the cup's matchNumber. It picks the fixture whose score the
  // label shows and is read on each frame, so a change takes effect at the next update.
  types.Register<MatchGoals>().Field("matchnumber", &MatchGoals::matchnumber);
  types.Register<GroupsSceneHandler>()
      .Singleton(+[] { return GroupsSceneHandler::Instance; })
      .Method("NextBtnClick", &GroupsSceneHandler::NextBtnClick)
      .Method("BackBtnClick", &GroupsSceneHandler::BackBtnClick);
  types.Register<FinalMessageScript>();
  // There is no Singleton entry, so a script has to reach this screen through its object. The
  // flags and names come in two sets, one for each UI system, and a scene may leave handles of
  // either set empty.
  types.Register<KickOffController>()
      .Field("Team1Flag", &KickOffController::Team1Flag)
      .Field("Team2Flag", &KickOffController::Team2Flag)
      .Field("Team1Name", &KickOffController::Team1Name)
      .Field("Team2Name", &KickOffController::Team2Name)
      .Field("Team1FlagImg", &KickOffController::Team1FlagImg)
      .Field("Team2FlagImg", &KickOffController::Team2FlagImg)
      .Field("Team1NameTxt", &KickOffController::Team1NameTxt)
      .Field("Team2NameTxt", &KickOffController::Team2NameTxt)
      .Property("Team1Material", MaterialTexture(&KickOffController::Team1Material))
      .Property("Team2Material", MaterialTexture(&KickOffController::Team2Material))
      .Property("Team1HDMaterial", MaterialTexture(&KickOffController::Team1HDMaterial))
      .Property("Team2HDMaterial", MaterialTexture(&KickOffController::Team2HDMaterial))
      .Method("KickOffClick", &KickOffController::KickOffClick)
      .Method("BackClick", &KickOffController::BackClick);
}

}  // namespace

// Each type is registered in exactly one of the three groups; a new one goes into the group of its
// screen.
void RegisterFrontendTypes(TypeRegistry& types) {
  RegisterMenus(types);
  RegisterTeamSelection(types);
  RegisterCup(types);
}

// The pointers are cleared, not deleted, since the components belong to their scenes. The menu
// handlers compare the instance with themselves when destroyed, so one that outlives this reset
// cannot clear the pointer of a newer one. The fixture screen has no line here because it keeps no
// static state.
void ResetFrontendStateForTesting() {
  MenuPageHandler::Instance = nullptr;
  GameSelectionHandler::Instance = nullptr;
  ExitPopUp::instance = nullptr;
  // Zero is a valid choice, the first team of the list, and not a mark for "none selected": a cup
  // drawn right after the reset is played by team 0 of group A.
  TeamSelectionController::teamIndex = 0;
  TeamSelectionController::Instance = nullptr;
  TeamSelectionController2::teamIndex = 0;
  TeamSelectionController2::Instance = nullptr;
  FirstTeamSelectionHandler::Instance = nullptr;
  SecondTeamSelectionHandler::Instance = nullptr;
  GroupsSceneHandler::Instance = nullptr;
  KitMaterials::ResetForTesting();
}

}  // namespace sevens
