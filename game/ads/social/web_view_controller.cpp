/*
 * Sends toast requests to static methods of the phone plug-in through the engine's bridge, and
 * turns app ids into store addresses for the page opener. Awake publishes the instance that
 * AdManager uses to reach ShowToastMsg, and Start then makes the plug-in's SetToastObj call.
 */
#include "game/ads/social/web_view_controller.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/services/application.h"
#include "engine/services/url_opener.h"
#include "engine/store/preferences.h"
#include "game/ads/social/store_pages.h"

namespace sevens {
namespace {

constexpr const char* kStoreDetails = "market://details?id=";

// A newline or an escape in an app id is never an app id: it would only be there to break
// something further along.
bool HasControlCharacter(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test for less
    // than 0x20; the cast keeps it at 195.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

void OpenStorePage(const std::string& appId) {
  const std::string url = kStoreDetails + QueryValue(appId);
  OpenOutsidePage(url);
}

}  // namespace

WebViewController* WebViewController::instance = nullptr;

void WebViewController::Awake() { instance = this; }

void WebViewController::Start() { SetToastObj(); }

void WebViewController::OnDestroy() {
  // Only the current holder clears the pointer: if a later Awake has replaced it, destroying the
  // older component must leave the newer one reachable.
  if (instance == this) instance = nullptr;
}

PluginCallResult WebViewController::CallPlugin(const char* method,
                                               const std::vector<PluginArgument>& arguments) {
  PluginHost* host = engine().Module<PluginHost>();
  // A missing host becomes a Failure result. SetToastObj and ShowToastMsg do not look at the
  // result, so they have no effect in such a run.
  if (!host) return PluginCallResult::Failure("no plug-in bridge in this run");
  return CallPluginStatic(host->bridge(), kPluginClass, method, arguments);
}

void WebViewController::SetToastObj() { CallPlugin("SetToastObj", {}); }

void WebViewController::ShowToastMsg(const std::string& msg) {
  Log::Info("----------- callToShowToastMsg");
  CallPlugin("ShowToastMessage", {msg});
}

void WebViewController::ShowMoreGames() { OpenStorePage(Application::identifier()); }

void WebViewController::OpenLink(const std::string& str) {
  Log::Info("---------- OpenLink=" + OutsideText(str));
  if (HasControlCharacter(str)) {
    Log::Warning("not opening the store page of \"" + OutsideText(str) +
                 "\": an app id holds no control characters");
    return;
  }
  OpenStorePage(str);
}

void WebViewController::ExitApp(const std::string& /*str*/) {
  Log::Info("----------ExitApp---");
  // Must come before Quit, so that preference changes are saved before the shutdown is requested.
  Preferences::Current().Save();
  Application::Quit();
}

void WebViewController::brisahideWebView(const std::string& /*str*/) {
  Log::Info("----------brisahidewebview---");
  showWebView = false;
  showExitView = false;
}

void WebViewController::BackPressedAction() {}

void WebViewController::LoadDummyUrls() {}

}  // namespace sevens
