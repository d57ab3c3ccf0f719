/*
 * Connects the game to the engine: it fills the type registry with classes and the names of their
 * members, registers a builder for each scene, and installs the step that records a cup result.
 * InstallGame is the way in and registers the types before the scenes. Much of the state described
 * here sits in static members and instance pointers, which outlive a single engine.
 * ResetClassWideStateForTesting therefore puts them back to fixed values, so that one test does
 * not start with what another left behind.
 */
#include "game/game.h"

#include "engine/audio/audio_source.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_types.h"
#include "game/ads/boot/menu_ad_page.h"
#include "game/ads/boot/xml_reader.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/facade/ads_manager.h"
#include "game/ads/facade/ads_show.h"
#include "game/ads/facade/game_selection_ads.h"
#include "game/ads/facade/kickof_scene_ads.h"
#include "game/ads/facade/plugin_test.h"
#include "game/ads/facade/start_app_back_plugin.h"
#include "game/ads/social/follow_buttons.h"
#include "game/ads/social/social_btns_controller.h"
#include "game/ads/social/store_pages.h"
#include "game/ads/social/web_view_controller.h"
#include "game/ai/ai_defender_script.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/ai/ai_striker.h"
#include "game/ai/ai_types.h"
#include "game/control/control_types.h"
#include "game/control/joystick.h"
#include "game/control/player.h"
#include "game/control/player_position.h"
#include "game/diag/sa_logger.h"
#include "game/frontend/frontend_types.h"
#include "game/frontend/matches_scene_controller.h"
#include "game/match/audio_manager.h"
#include "game/match/ball_script.h"
#include "game/match/game_manager.h"
#include "game/match/game_ui_handler.h"
#include "game/match/goal_celebration.h"
#include "game/match/init_game.h"
#include "game/match/match_screen_types.h"
#include "game/match/match_settings.h"
#include "game/match/pause_controller.h"
#include "game/match/player_body.h"
#include "game/match/sound_switches.h"
#include "game/notify/notification_controller.h"
#include "game/scenes/boot_scenes.h"
#include "game/scenes/frontend_scenes.h"
#include "game/scenes/match_scene.h"
#include "game/scenes/test_scenes.h"
#include "game/setpieces/set_piece_types.h"

namespace sevens {
namespace {

// The older ad facade, its test screen and small components, and the ad log window.
void RegisterOlderAdTypes(TypeRegistry& types) {
  // The name strings are separate from the C++ identifiers. Renaming a member does not change its
  // string, and code that looks a member up by name depends on the exact spelling, odd ones such
  // as "admobIntertitialID" included.
  types.Register<AdsManager>("AdsManager")
      .Singleton(&AdsManager::SharedObject)
      .Field("testMode", &AdsManager::testMode)
      .Field("loggerEnabled", &AdsManager::loggerEnabled)
      .Field("delay", &AdsManager::delay)
      .Field("showBannerAtTop", &AdsManager::showBannerAtTop)
      .Field("admobAccountID", &AdsManager::admobAccountID)
      .Field("admobBannerID", &AdsManager::admobBannerID)
      .Field("admobIntertitialID", &AdsManager::admobIntertitialID)
      .Field("ChartboostAppID", &AdsManager::ChartboostAppID)
      .Field("ChartboostAppSignature", &AdsManager::ChartboostAppSignature)
      .Field("HeyzapPublisherID", &AdsManager::HeyzapPublisherID)
      .Field("LeadboltApiKey", &AdsManager::LeadboltApiKey)
      .Field("AdBuddizPublisherKey", &AdsManager::AdBuddizPublisherKey)
      .Field("StartAppID", &AdsManager::StartAppID)
      .Field("StartAppDeveloperID", &AdsManager::StartAppDeveloperID)
      .Field("BrisaAdsId", &AdsManager::BrisaAdsId)
      .Method("DisableTestMode", &AdsManager::DisableTestMode)
      .Method("DisableLogger", &AdsManager::DisableLogger)
      .Method("SetTestAdDelay", &AdsManager::SetTestAdDelay)
      .Method("TestAdFetched", &AdsManager::TestAdFetched)
      .Method("TestAdShown", &AdsManager::TestAdShown)
      .Method("TestAdDidHide", &AdsManager::TestAdDidHide)
      .Method("Initialize", &AdsManager::Initialize)
      .Method("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial)
      .Method("ShowAutoAd", &AdsManager::ShowAutoAd)
      .Method("ShowBanner", &AdsManager::ShowBanner)
      .Method("HideBanner", &AdsManager::HideBanner)
      .Method("ShowBrisaADS", &AdsManager::ShowBrisaADS);
  // Registered with one field and no singleton accessor, unlike AdsManager above, so the
  // registration itself offers no shared object to start from.
  types.Register<PluginTest>().Field("showingBanner", &PluginTest::showingBanner);
  types.Register<adsShow>()
      .Method("callBrisaAds", &adsShow::callBrisaAds)
      .Method("AdmobInterstital", &adsShow::AdmobInterstital);
  types.Register<GameSelectionAds>();
  types.Register<KickofSceneAds>();
  types.Register<StartAppBackPlugin>().Method("exit", &StartAppBackPlugin::exit);
  // The unary plus turns the captureless lambda into a plain function pointer. The lambda reads
  // the static pointer when it is called, not now, so it follows later changes of the pointer and
  // gives null while there is no logger.
  types.Register<SALogger>()
      .Singleton(+[] { return SALogger::salogger; })
      .Static("Requests", &SALogger::Requests)
      .Static("str", &SALogger::str)
      .StaticMethod("Log", &SALogger::Log)
      .Property("windowPosition",
                [](const SALogger& l) {
                  // The window rectangle is offered as two vectors, its corner here and its size
                  // below. A rectangle at (10, 20) measuring 300 by 200 reads as (10, 20) and
                  // (300, 200).
                  return Vec2{l.windowRect.x, l.windowRect.y};
                })
      .Property("windowSize",
                [](const SALogger& l) {
                  // Built anew on each read and registered without a setter, so changing the
                  // returned vector does not resize the window.
                  return Vec2{l.windowRect.width, l.windowRect.height};
                })
      .Method("GUIV", &SALogger::GUIV);
}

// Registers one reward button class. Handler must have a RewardCoins member that converts to and
// from int32_t and a BuyClicked method; a class without them fails to compile at its call in
// RegisterSocialTypes, not at run time.
template <class Handler>
void RegisterButtonHandler(TypeRegistry& types) {
  // RewardCoins goes through a getter and a setter instead of a member pointer. That works whether
  // the class declares the member itself or inherits it, where &Handler::RewardCoins would have
  // the base class's member-pointer type.
  types.Register<Handler>()
      .Property(
          "RewardCoins", [](Handler& h) { return h.RewardCoins; },
          [](Handler& h, int32_t coins) { h.RewardCoins = coins; })
      .Method("BuyClicked", &Handler::BuyClicked);
}

// The follow actions, their panel and buttons, the game's side of the phone's plug-in, and the
// store pages.
void RegisterSocialTypes(TypeRegistry& types) {
  // The instance is looked up on each access, so the accessor stays valid when the controller is
  // replaced. It gives null before one exists and after the reset below, which clears the pointer.
  types.Register<WebViewController>()
      .Singleton(+[] { return WebViewController::instance; })
      .Field("showWebView", &WebViewController::showWebView)
      .Field("showExitView", &WebViewController::showExitView)
      .Method("SetToastObj", &WebViewController::SetToastObj)
      .Method("ShowToastMsg", &WebViewController::ShowToastMsg)
      .Method("ShowMoreGames", &WebViewController::ShowMoreGames)
      .Method("OpenLink", &WebViewController::OpenLink)
      .Method("ExitApp", &WebViewController::ExitApp)
      .Method("brisahideWebView", &WebViewController::brisahideWebView)
      .Method("BackPressedAction", &WebViewController::BackPressedAction)
      .Method("LoadDummyUrls", &WebViewController::LoadDummyUrls);
  // The four networks each have a button, a reward and a click method here. A further network
  // needs all three entries, and a RegisterButtonHandler call below if it also has a handler class
  // of its own.
  types.Register<SocialBtnsController>()
      .Singleton(+[] { return SocialBtnsController::instance; })
      .Field("FacebookBtn", &SocialBtnsController::FacebookBtn)
      .Field("YoutubeBtn", &SocialBtnsController::YoutubeBtn)
      .Field("TwitterBtn", &SocialBtnsController::TwitterBtn)
      .Field("InstagramBtn", &SocialBtnsController::InstagramBtn)
      .Field("FBRewardCoins", &SocialBtnsController::FBRewardCoins)
      .Field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins)
      .Field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins)
      .Field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins)
      .Field("BtnType", &SocialBtnsController::BtnType)
      .Field("IsFoundPossibility", &SocialBtnsController::IsFoundPossibility)
      .Method("Open", &SocialBtnsController::Open)
      .Method("Close", &SocialBtnsController::Close)
      .Method("hideAllBtns", &SocialBtnsController::hideAllBtns)
      .Method("GetBtnDisplay", &SocialBtnsController::GetBtnDisplay)
      .Method("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick)
      .Method("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick)
      .Method("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick)
      .Method("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
  // Each call registers a separate type with the same two members, so a change to
  // RegisterButtonHandler reaches all six classes.
  RegisterButtonHandler<FBLikeHandler>(types);
  RegisterButtonHandler<TwitterFollowHandler>(types);
  RegisterButtonHandler<YoutubeSubscribeHandler>(types);
  RegisterButtonHandler<InstagramFollowHandler>(types);
  RegisterButtonHandler<ShowAchHandler>(types);
  RegisterButtonHandler<ShowLBHandler>(types);
  // Both addresses are static strings, so they can be read or changed by name without an object.
  // The pages use the value held at the moment of the click, and the reset restores the defaults.
  types.Register<StoreSettings>("StoreSettings")
      .Static("moreGamesUrl", &StoreSettings::moreGamesUrl)
      .Static("rateUrl", &StoreSettings::rateUrl);
  // What the store and follow buttons asked to open, in headless runs.
  types.Register<RecordingUrlOpener>("UrlOpener")
      .Singleton(+[] { return dynamic_cast<RecordingUrlOpener*>(StorePageOpener()); })
      .Property("openedCount", [](RecordingUrlOpener& o) { return o.opened().size(); })
      .Property("lastOpened", [](RecordingUrlOpener& o) {
        // Calling back() on an empty container is undefined, so before the first page is opened
        // this gives an empty string.
        return o.opened().empty() ? std::string() : o.opened().back();
      });
}

// Registers the types in one pass, partly here and partly through the helpers of the other areas.
// The order matters for AdManager, whose registration is made in RegisterAdTypes and extended
// afterwards.
void RegisterTypes(TypeRegistry& types) {
  // The match record is reached through SharedObject instead of a lambda over an instance pointer.
  // Its members are registered as fields of that object, not as statics, so access by name needs
  // the object.
  types.Register<GameManager>("GameManager")
      .Singleton(&GameManager::SharedObject)
      .Field("ShowHalfTimeDialog", &GameManager::ShowHalfTimeDialog)
      .Field("ShowMatchEndDialog", &GameManager::ShowMatchEndDialog)
      .Field("GameTime", &GameManager::GameTime)
      .Field("playerTeamName", &GameManager::playerTeamName)
      .Field("playerTeamShortName", &GameManager::playerTeamShortName)
      .Field("opponentTeamName", &GameManager::opponentTeamName)
      .Field("opponentTeamShortName", &GameManager::opponentTeamShortName)
      .Field("playerTeamFlag", &GameManager::playerTeamFlag)
      .Field("opponentTeamFlag", &GameManager::opponentTeamFlag)
      .Field("PlayerTeamFlagSprite", &GameManager::PlayerTeamFlagSprite)
      .Field("OpponentTeamFlagSprite", &GameManager::OpponentTeamFlagSprite)
      .Field("playerTeamTexture", &GameManager::playerTeamTexture)
      .Field("opponentTeamTexture", &GameManager::opponentTeamTexture)
      .Field("playerTeamHDTexture", &GameManager::playerTeamHDTexture)
      .Field("opponentTeamHDTexture", &GameManager::opponentTeamHDTexture)
      .Field("playerTeamGoals", &GameManager::playerTeamGoals)
      .Field("opponentTeamGoals", &GameManager::opponentTeamGoals)
      .Field("IsGameReady", &GameManager::IsGameReady)
      .Field("IsFirstHalf", &GameManager::IsFirstHalf)
      .Field("OpponentMadeFoul", &GameManager::OpponentMadeFoul)
      .Field("PlayerMadeFoul", &GameManager::PlayerMadeFoul)
      .Field("OpponentGotCornerKick", &GameManager::OpponentGotCornerKick)
      .Field("PlayerGotCornerKick", &GameManager::PlayerGotCornerKick)
      .Field("PlayerMissedGoal", &GameManager::PlayerMissedGoal)
      .Field("OpponentMissedGoal", &GameManager::OpponentMissedGoal)
      .Field("foulPosition", &GameManager::foulPosition)
      .Field("isQuickMatch", &GameManager::isQuickMatch)
      .Field("OneGoalMatch", &GameManager::OneGoalMatch)
      .Field("CurrentMatch", &GameManager::CurrentMatch);

  // halfComplete and matchcomplete are static, so they can be read with no InitGame alive and keep
  // their values when one goes away. The fields after them belong to the current instance and are
  // lost with it.
  types.Register<InitGame>()
      .Singleton(+[] { return InitGame::Instance; })
      .Static("halfComplete", &InitGame::halfComplete)
      .Static("matchcomplete", &InitGame::matchcomplete)
      .Field("halfTimeDialog", &InitGame::halfTimeDialog)
      .Field("matchEndDialog", &InitGame::matchEndDialog)
      .Field("startTime", &InitGame::startTime)
      .Field("matchTimeStep", &InitGame::matchTimeStep)
      .Field("quickHalf", &InitGame::quickHalf)
      .Field("lasTime", &InitGame::lasTime)
      .Field("MatchTime", &InitGame::MatchTime)
      .Method("QuickMatchFinish", &InitGame::QuickMatchFinish)
      .Method("brisaAds", &InitGame::brisaAds);
  // No singleton accessor is given, so a caller has to find the ball's component first and then
  // use these members on it.
  types.Register<BallScript>()
      .Field("isKicked", &BallScript::isKicked)
      .Field("initialPosition", &BallScript::initialPosition)
      .Field("lastPosition", &BallScript::lastPosition)
      .Field("ownerPlayer", &BallScript::ownerPlayer)
      .Field("lastTime", &BallScript::lastTime)
      .Field("lastOwnerTag", &BallScript::lastOwnerTag)
      .Method("SetOwnerIfPossible", &BallScript::SetOwnerIfPossible)
      .Method("SetOwner", &BallScript::SetOwner)
      .Method("SetFree", &BallScript::SetFree)
      .Method("PlaceOnInitialPositon", &BallScript::PlaceOnInitialPositon);
  // The bscript field is registered as a member like any other, so the link it holds can be
  // inspected or set by name.
  types.Register<BallvelocityScript>()
      .Field("camDistance", &BallvelocityScript::camDistance)
      .Field("bscript", &BallvelocityScript::bscript);
  // Registered without members: the type is known to the registry, but nothing inside it can be
  // reached by name.
  types.Register<ColliderStopTheBall>();
  types.Register<PlayerBody>();
  // The switches and the sound methods are static and need no object to be named, while
  // backgroundMusic and onGoal are read from the object that au points to at that moment.
  types.Register<AudioManager>()
      .Singleton(+[] { return AudioManager::au; })
      .Static("isMusicOn", &AudioManager::isMusicOn)
      .Static("isSFXOn", &AudioManager::isSFXOn)
      .StaticMethod("PlayKickSound", &AudioManager::PlayKickSound)
      .StaticMethod("PlayResumeWhistle", &AudioManager::PlayResumeWhistle)
      .StaticMethod("PlayPauseWhistle", &AudioManager::PlayPauseWhistle)
      .StaticMethod("PlayOnGoalRoar", &AudioManager::PlayOnGoalRoar)
      .StaticMethod("PlayAudienceSound", &AudioManager::PlayAudienceSound)
      .StaticMethod("StopAudienceSound", &AudioManager::StopAudienceSound)
      .StaticMethod("PlayRestartWhistle", &AudioManager::PlayRestartWhistle)
      .StaticMethod("PlayOnMissRoar", &AudioManager::PlayOnMissRoar)
      .StaticMethod("PlayBackgroundMusic", &AudioManager::PlayBackgroundMusic)
      .StaticMethod("StopBackgroundMusic", &AudioManager::StopBackgroundMusic)
      .StaticMethod("Save", &AudioManager::Save)
      .Field("backgroundMusic", &AudioManager::backgroundMusic)
      .Field("onGoal", &AudioManager::onGoal);
  // Holds only static settings, so there is no instance to look up. Values written here by name
  // stay for the rest of the process unless the reset below puts back 15 and false.
  types.Register<MatchSettings>("MatchSettings")
      .Static("MatchTime", &MatchSettings::MatchTime)
      .Static("quickHalf", &MatchSettings::quickHalf);
  // These helpers register the types of their own areas. A new component of such an area belongs
  // in its helper, so that this function does not have to know each class.
  RegisterAiTypes(types);
  RegisterMatchScreenTypes(types);
  RegisterControlTypes(types);
  RegisterFrontendTypes(types);
  RegisterSetPieceTypes(types);
  // The two switch buttons have the same shape, a picture for each state and a Press method, but
  // they are separate types, so a member added to one must be registered for the other too.
  types.Register<MusicButton>()
      .Field("onTexture", &MusicButton::onTexture)
      .Field("offTexture", &MusicButton::offTexture)
      .Method("Press", &MusicButton::Press);
  types.Register<SFXButton>()
      .Field("onTexture", &SFXButton::onTexture)
      .Field("offTexture", &SFXButton::offTexture)
      .Method("Press", &SFXButton::Press);
  // Reading takes the member directly, but writing goes through SetCurrentAnimation. A plain field
  // would let a write change the stored name without running that method.
  types.Register<AudienceScript>().Property(
      "currentAnimation", [](AudienceScript& s) { return s.currentAnimation; },
      [](AudienceScript& s, const std::string& name) { s.SetCurrentAnimation(name); });
  // Has to come before the AdManager block that follows, since that block adds its members to the
  // registration made in here.
  RegisterAdTypes(types);
  // The boot sequence and the social actions, over the placement flow's registration.
  types.Register<AdManager>()
      .Field("IsMenuLoaded", &AdManager::IsMenuLoaded)
      .Field("IsMenuAdOpened", &AdManager::IsMenuAdOpened)
      .Field("menuAdDelay", &AdManager::menuAdDelay)
      .Field("menuAdImg", &AdManager::menuAdImg)
      .Field("MenuAdImgLink", &AdManager::MenuAdImgLink)
      .Field("MenuAdLinkTo", &AdManager::MenuAdLinkTo)
      .Field("SessionCount", &AdManager::SessionCount)
      .Field("AllCommonUrl", &AdManager::AllCommonUrl)
      .Method("FBLike", &AdManager::FBLike)
      .Method("TwitterFollow", &AdManager::TwitterFollow)
      .Method("YoutubeSubscribe", &AdManager::YoutubeSubscribe)
      .Method("InstagramFollow", &AdManager::InstagramFollow)
      .Method("ShareIT", &AdManager::ShareIT)
      .Method("ShowSocialBtns", &AdManager::ShowSocialBtns)
      .Method("HideSocialBtns", &AdManager::HideSocialBtns)
      .Method("ShowToast", &AdManager::ShowToast)
      .Method("ShowAchievements", &AdManager::ShowAchievements)
      .Method("ShowLeaderBoards", &AdManager::ShowLeaderBoards);
  // Only methods are registered, so the page's own data cannot be read by name; the accessor gives
  // null while no page exists.
  types.Register<MenuAdPage>()
      .Singleton(+[] { return MenuAdPage::instance; })
      .Method("MenuAdClick", &MenuAdPage::MenuAdClick)
      .Method("Close", &MenuAdPage::Close)
      .Method("SetMenuAdTexture", &MenuAdPage::SetMenuAdTexture);
  // The status is static, so the progress of the reading can be checked even when no reader object
  // is at hand.
  types.Register<XMLReader>().Static("status", &XMLReader::status);
  // Mixes settings of the instance with the static keyy, lasttime and currentTime. The statics
  // survive the controller, which is why the reset sets the two times to 0 besides clearing the
  // instance pointer.
  types.Register<NotificationController>()
      .Singleton(+[] { return NotificationController::instance; })
      .Field("duration", &NotificationController::duration)
      .Field("TotalNotivationsCount", &NotificationController::TotalNotivationsCount)
      .Field("OneSignalAppID", &NotificationController::OneSignalAppID)
      .Field("NotificationIndex", &NotificationController::NotificationIndex)
      .Field("NoOfNotificationsToSet", &NotificationController::NoOfNotificationsToSet)
      .Static("keyy", &NotificationController::keyy)
      .Static("lasttime", &NotificationController::lasttime)
      .Static("currentTime", &NotificationController::currentTime)
      .Method("sendTestNotification", &NotificationController::sendTestNotification)
      .Method("checkNotificationTime", &NotificationController::checkNotificationTime)
      .Method("GetTimeNSetNotification", &NotificationController::GetTimeNSetNotification);
  // The ad facade and the social types come last and are independent of the AdManager block: they
  // register other classes.
  RegisterOlderAdTypes(types);
  RegisterSocialTypes(types);
}

}  // namespace

// Call once for an engine before opening a scene by name. The settings are needed only during the
// call, because the one value used later is copied.
void InstallGame(Engine& engine, const GameSettings& settings) {
  // Comes first so that the types are already in the registry when a scene builder runs and
  // creates objects of them.
  RegisterTypes(engine.types());
  LabelSimulatedAdNetworks(engine);
  // The address is copied into the lambda. Capturing the settings by reference would leave it
  // dangling if the caller's object were gone by the time the scene is built.
  engine.RegisterScene(
      "Boot", [adConfigUrl = settings.adConfigUrl](Engine& e) { BuildBootScene(e, adConfigUrl); });
  // From here on the builders are passed as they are, since they need nothing but the engine. Boot
  // is wrapped in a lambda because its builder takes the address as a second argument.
  engine.RegisterScene("Splash", BuildSplashScene);
  engine.RegisterScene("MainMenu", BuildMainMenuScene);
  engine.RegisterScene("GameSelectionScene", BuildGameSelectionScene);
  engine.RegisterScene("1stTeamSelection", BuildFirstTeamSelectionScene);
  engine.RegisterScene("2ndTeamSelection", BuildSecondTeamSelectionScene);
  engine.RegisterScene("GroupsScene", BuildGroupsScene);
  engine.RegisterScene("MatchesScene", BuildMatchesScene);
  engine.RegisterScene("KickOffScene", BuildKickOffScene);
  engine.RegisterScene("MatchScene", BuildMatchScene);
  // The scene's name is spelled unlike its builder. The string is what a scene is opened by, so
  // correcting it here alone would break each place that uses this spelling.
  engine.RegisterScene("FinalCeleberation", BuildFinalCelebrationScene);
  // After the game's own scenes: opened by name only, never by the scene chain.
  engine.RegisterScene("PluginTest", BuildPluginTestScene);
  // Full time of a cup match records the result and moves the cup on.
  InitGame::cupResultStep = +[] {
    // The step captures nothing and finds the engine through the current InitGame, so it does not
    // hold on to the engine passed to this function. Without a match object there is no engine to
    // use and nothing is recorded.
    if (InitGame::Instance) MatchesSceneController::RecordMatchResult(InitGame::Instance->engine());
  };
}

// Looks up an audio source by its field name on the current AudioManager. The result is null when
// there is no manager, for instance before a scene creates one or after the reset, so callers must
// check it.
AudioSource* GameAudioSource(std::string_view field) {
  return AudioManager::au ? AudioManager::au->SourceNamed(field) : nullptr;
}

// Gives the static state the same values before each test. It covers class-wide data only: apart
// from AdsManager, the instance pointers below are cleared without deleting the objects, so call
// it when no live object still relies on them. A new static that a test can change needs a line
// here as well.
void ResetClassWideStateForTesting() {
  // The match record and the front end have resets of their own, so their fields and statics are
  // kept up to date there and not repeated here.
  GameManager::ResetForTesting();
  ResetFrontendStateForTesting();
  // Left true by an earlier match, either flag would make the next one look as if its half or the
  // whole match were already over.
  InitGame::halfComplete = false;
  InitGame::matchcomplete = false;
  InitGame::Instance = nullptr;
  // These are the starting values of the player controls. A test that changes the distance or
  // blocks the controls would otherwise alter the next test too.
  Player::ballGetableDistance = 0.5f;
  Player::waitForPass = false;
  Player::noControls = false;
  AudioManager::au = nullptr;
  // Both switches go to off, so a test that needs music or effects must turn them on after the
  // reset.
  AudioManager::isMusicOn = false;
  AudioManager::isSFXOn = false;
  // The two flags have opposite starting values: the turn is the player's, and no first pass has
  // been clicked.
  PlayerPosition::PlayerTurn = true;
  PlayerPosition::FirstPassClick = false;
  // True means the position is free. A position still marked as taken by a player of an earlier
  // match would stay closed to the players of the next. Strikers and midfielders have four flags
  // each, defenders three.
  AI_Striker::Position1Available = true;
  AI_Striker::Position2Available = true;
  AI_Striker::Position3Available = true;
  AI_Striker::Position4Available = true;
  AI_MidfielderScript::Position1Available = true;
  AI_MidfielderScript::Position2Available = true;
  AI_MidfielderScript::Position3Available = true;
  AI_MidfielderScript::Position4Available = true;
  AI_DefenderScript::Position1Available = true;
  AI_DefenderScript::Position2Available = true;
  AI_DefenderScript::Position3Available = true;
  // The list and the flag go together. With the list emptied and the flag left true, the joysticks
  // would count as already enumerated although none are listed.
  Joystick::joysticks.clear();
  Joystick::enumeratedJoysticks = false;
  joyStickTextControler::joyStickPosition = 0;
  GoalCeleberationManager::manager = nullptr;
  // A pause left from an earlier test would otherwise carry over, because the flag is static and
  // does not go away with the controller.
  PauseController::isPaused = false;
  PauseController::Instance = nullptr;
  GameUIHandler::Instance = nullptr;
  // Match length and half setting return to 15 and false, so a test that wants other values must
  // set them after this call.
  MatchSettings::MatchTime = 15;
  MatchSettings::quickHalf = false;
  AdManager::instance = nullptr;
  AdController::instance = nullptr;
  CallbacksController::instance = nullptr;
  WebViewController::instance = nullptr;
  SocialBtnsController::instance = nullptr;
  // Restores both addresses and installs a new recording opener, which also drops the pages
  // recorded so far.
  StoreSettings::ResetForTesting();
  NotificationController::instance = nullptr;
  MenuAdPage::instance = nullptr;
  // The status goes back to Waiting, so a result from an earlier read is not taken for that of the
  // next.
  XMLReader::status = XMLReader::Status::Waiting;
  NotificationController::lasttime = 0;
  NotificationController::currentTime = 0;
  // The one object deleted here and not just forgotten. The delete comes before the pointer is
  // cleared, since the other order would lose the object; when there is none, deleting null does
  // nothing.
  delete AdsManager::instance;
  AdsManager::instance = nullptr;
  // Set after the deletion above, so whatever may be logged while AdsManager is destroyed does not
  // remain in the count or the text.
  SALogger::Requests = 0;
  SALogger::str = "None";
  SALogger::salogger = nullptr;
}

}  // namespace sevens
