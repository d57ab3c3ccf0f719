/*
 * Carries out plug-in calls in native code: Open gives out a Handle, whose CallStatic forwards to
 * Call. Call matches the method name, checks the number and type of the arguments before it acts,
 * and then works through the toasts, the share sheet or the clipboard. The state lives in the
 * plug-in, so all its handles share it.
 */
#include "engine/services/web_view_activity.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/services/application.h"

namespace sevens {

// Its destructor writes to the plug-in's counter through a plain reference, so a handle must be
// gone before the plug-in is.
class WebViewActivityPlugin::Handle : public PluginClass {
 public:
  explicit Handle(WebViewActivityPlugin& plugin) : plugin_(plugin) { ++plugin_.openHandles_; }
  ~Handle() override { --plugin_.openHandles_; }
  PluginCallResult CallStatic(std::string_view method,
                              const std::vector<PluginArgument>& arguments) override {
    return plugin_.Call(method, arguments);
  }

 private:
  WebViewActivityPlugin& plugin_;
};

// `toasts` is kept by reference and must outlive the plug-in; `clipboard` must not be null, since
// "shareIt" uses it unchecked.
WebViewActivityPlugin::WebViewActivityPlugin(Toasts& toasts, std::unique_ptr<Clipboard> clipboard,
                                             WebViewActivitySettings settings)
    : toasts_(toasts), clipboard_(std::move(clipboard)), settings_(std::move(settings)) {}

std::unique_ptr<PluginClass> WebViewActivityPlugin::Open(std::string_view className,
                                                         std::string& error) {
  if (className != kClassName) {
    error = "no plug-in class " + OutsideText(className);
    return nullptr;
  }
  return std::make_unique<Handle>(*this);
}

void WebViewActivityPlugin::setClipboard(std::unique_ptr<Clipboard> clipboard) {
  if (clipboard) clipboard_ = std::move(clipboard);
}

std::string WebViewActivityPlugin::ShareText() const {
  const std::string store = "market://details?id=" + QueryValue(Application::identifier());
  // The fallback is not reached by an address built this way: its prefix matches, "id=" keeps the
  // query from being empty even without an identifier, and QueryValue leaves no forbidden
  // character.
  const std::string address = WebAddressFor(store, settings_.store).value_or(store);
  return "Play " + settings_.appName + ", 7-a-side football, with me: " + address;
}

PluginCallResult WebViewActivityPlugin::Call(std::string_view method,
                                             const std::vector<PluginArgument>& arguments) {
  auto takes = [&](std::string_view what) {
    return PluginCallResult::Failure(std::string(method) + " takes " + std::string(what));
  };
  if (method == "SetToastObj") {
    if (!arguments.empty()) return takes("no arguments");
    toastObjectSet_ = true;
    return {};
  }
  if (method == "ShowToastMessage") {
    if (arguments.size() != 1 || !std::holds_alternative<std::string>(arguments[0])) {
      return takes("one text");
    }
    toasts_.Show(std::get<std::string>(arguments[0]));
    return {};
  }
  if (method == "shareIt") {
    if (arguments.size() != 1 || !std::holds_alternative<int32_t>(arguments[0])) {
      return takes("one integer");
    }
    // A missing sheet and one that returns false both fall through to the clipboard; a successful
    // share shows no toast.
    if (shareSheet_ && shareSheet_->Share(settings_.appName, ShareText())) {
      Log::Info("share text handed to the share sheet");
      return {};
    }
    // Checked before the toast, which would otherwise announce a copy that was not made.
    if (!clipboard_->SetText(ShareText())) {
      return PluginCallResult::Failure("the clipboard did not take the share text");
    }
    Log::Info("share text put on the clipboard");
    toasts_.Show(settings_.sharedToast);
    return {};
  }
  return PluginCallResult::Failure("no static method " + OutsideText(method));
}

// Null when the engine has no PluginHost as well as when its bridge is of another type, so callers
// must check.
WebViewActivityPlugin* WebViewActivityOf(Engine& engine) {
  PluginHost* host = engine.Module<PluginHost>();
  return host ? dynamic_cast<WebViewActivityPlugin*>(&host->bridge()) : nullptr;
}

}  // namespace sevens
