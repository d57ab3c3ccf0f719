// The game's side of the maker's phone plug-in class: it asks the plug-in for toasts at start,
// shows toast messages through it, opens the store, and receives the plug-in's messages by name
// (OpenLink, ExitApp, brisahideWebView; no code of the game calls those). It lives in the boot
// scene and survives every scene change, on an object named as the plug-in addresses it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/plugin_bridge.h"

namespace sevens {

class WebViewController : public Component {
  SEVENS_COMPONENT(WebViewController)

  static constexpr const char* kPluginClass = "com.morvane.webviewhandler.WebViewActivity";
  // The object the plug-in sends its messages to.
  static constexpr const char* kObjectName = "WebViewController";

  static WebViewController* instance;

  bool showWebView = false;
  bool showExitView = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetToastObj();
  void ShowToastMsg(const std::string& msg);
  // This game's own store page.
  void ShowMoreGames();

  // From the plug-in: the store page of the app `str` names.
  void OpenLink(const std::string& str);
  // From the plug-in: the store is saved and the application quits the way its quit button does.
  void ExitApp(const std::string& str);
  void brisahideWebView(const std::string& str);
  void BackPressedAction();
  void LoadDummyUrls();

 private:
  PluginCallResult CallPlugin(const char* method, const std::vector<PluginArgument>& arguments);
};

}  // namespace sevens
