// The desktop's and the headless runs' stand-in for the phone plug-in class
// "com.morvane.webviewhandler.WebViewActivity": its static "SetToastObj" (no arguments) notes
// that the game is ready for toasts, "ShowToastMessage" (one text) shows a toast, and "shareIt"
// (one integer) hands a share text with the game's name and web address to the platform's share
// sheet where it has one, or else puts it on the clipboard and says so in a toast. Any other class
// or method, or other arguments, is a failed call.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/clipboard.h"
#include "engine/services/plugin_bridge.h"
#include "engine/services/share_sheet.h"
#include "engine/services/url_opener.h"
#include "engine/ui/toast.h"

namespace sevens {

struct WebViewActivitySettings {
  std::string appName = "Sevens";
  // Turns the game's store address into the web address the share text carries.
  UrlOpenerSettings store;
  std::string sharedToast = "Share text copied to the clipboard";
};

class WebViewActivityPlugin : public PluginBridge {
 public:
  static constexpr std::string_view kClassName = "com.morvane.webviewhandler.WebViewActivity";

  WebViewActivityPlugin(Toasts& toasts, std::unique_ptr<Clipboard> clipboard,
                        WebViewActivitySettings settings = {});

  std::unique_ptr<PluginClass> Open(std::string_view className, std::string& error) override;

  Clipboard& clipboard() { return *clipboard_; }
  void setClipboard(std::unique_ptr<Clipboard> clipboard);
  // Null: the platform has none, and shares go to the clipboard.
  void setShareSheet(std::unique_ptr<ShareSheet> shareSheet) {
    shareSheet_ = std::move(shareSheet);
  }
  // What "shareIt" puts on the clipboard: the name and the store page of the running game.
  std::string ShareText() const;

  bool toastObjectSet() const { return toastObjectSet_; }
  // Handles opened and not yet released.
  int openHandles() const { return openHandles_; }

 private:
  class Handle;
  PluginCallResult Call(std::string_view method, const std::vector<PluginArgument>& arguments);

  Toasts& toasts_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<ShareSheet> shareSheet_;
  WebViewActivitySettings settings_;
  bool toastObjectSet_ = false;
  int openHandles_ = 0;
};

// The plug-in of this engine's host when it is the stand-in, else null.
WebViewActivityPlugin* WebViewActivityOf(Engine& engine);

}  // namespace sevens
