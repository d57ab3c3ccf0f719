#include "engine/services/plugin_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/services/application.h"
#include "engine/services/url_opener.h"
#include "engine/services/web_view_activity.h"
#include "engine/ui/toast.h"
#include "engine/ui/ui_system.h"

namespace sevens {
namespace {

constexpr std::string_view kClass = WebViewActivityPlugin::kClassName;

// An engine with toasts and the plug-in stand-in over a recording clipboard.
struct PluginWorld {
  // The order of these members matters: they are initialised from top to bottom, and each module
  // is built from the ones above it.
  Engine engine;
  Input* input = engine.AddModule<Input>();
  UiSystem* ui = engine.AddModule<UiSystem>(engine, *input);
  Toasts* toasts = engine.AddModule<Toasts>(engine);
  PluginHost* host = engine.AddModule<PluginHost>(
      engine,
      std::make_unique<WebViewActivityPlugin>(*toasts, std::make_unique<RecordingClipboard>()));
  // Dereferenced at once, so the host that owns the plug-in has to be added before this line.
  WebViewActivityPlugin& plugin = *WebViewActivityOf(engine);
  const RecordingClipboard& clipboard() {
    // A cast to a reference throws std::bad_cast if a test has put in another kind of clipboard.
    return dynamic_cast<const RecordingClipboard&>(plugin.clipboard());
  }
};

TEST(PluginBridgeTest, EveryCallReleasesItsHandleAndAFailureComesBackNamed) {
  struct Case {
    std::string className;
    std::string method;
    std::vector<PluginArgument> arguments;
    std::string error;  // empty for a call that works
  };
  // The failing calls cover a wrong number of arguments, a wrong type, an unknown method and an
  // unknown class. `shareit` is among them because method names are matched by case.
  const std::vector<Case> cases = {
      {std::string(kClass), "SetToastObj", {}, ""},
      {std::string(kClass), "ShowToastMessage", {std::string("Hi")}, ""},
      {std::string(kClass), "shareIt", {2}, ""},
      {std::string(kClass), "SetToastObj", {1}, "SetToastObj takes no arguments"},
      {std::string(kClass), "ShowToastMessage", {}, "ShowToastMessage takes one text"},
      {std::string(kClass), "ShowToastMessage", {7}, "ShowToastMessage takes one text"},
      {std::string(kClass), "shareIt", {std::string("2")}, "shareIt takes one integer"},
      {std::string(kClass), "shareIt", {2, 3}, "shareIt takes one integer"},
      {std::string(kClass), "openCamera", {}, "no static method openCamera"},
      {std::string(kClass), "shareit", {2}, "no static method shareit"},
      {"com.example.Other", "shareIt", {2}, "no plug-in class com.example.Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className + "." + c.method);
    // A new world for each case, so that handles or toasts left by one call cannot affect the
    // next.
    PluginWorld w;
    ScopedLogCapture log;
    const PluginCallResult result =
        CallPluginStatic(w.host->bridge(), c.className, c.method, c.arguments);
    // Checked before the outcome is looked at, because a failed call must give its handle back as
    // well.
    EXPECT_EQ(w.plugin.openHandles(), 0);
    if (c.error.empty()) {
      EXPECT_TRUE(result.ok) << result.error;
      EXPECT_FALSE(log.Contains("plug-in call failed"));
    } else {
      EXPECT_FALSE(result.ok);
      // The caller and the log get the same text, such as "<class>.shareIt: shareIt takes one
      // integer" for a call with two numbers.
      EXPECT_EQ(result.error, c.className + "." + c.method + ": " + c.error);
      EXPECT_TRUE(log.Contains("plug-in call failed: " + result.error));
    }
  }
}

TEST(PluginBridgeTest, TheStandInShowsToastsAndPutsTheShareTextOnTheClipboard) {
  PluginWorld w;
  Application::ResetForTesting();
  EXPECT_FALSE(w.plugin.toastObjectSet());
  ASSERT_TRUE(CallPluginStatic(w.host->bridge(), kClass, "SetToastObj"));
  EXPECT_TRUE(w.plugin.toastObjectSet());
  // Showing a toast leaves the clipboard alone, so the write count is still 0 before the share.
  ASSERT_TRUE(CallPluginStatic(w.host->bridge(), kClass, "ShowToastMessage", {"No video yet"}));
  EXPECT_EQ(w.toasts->showing(), "No video yet");
  EXPECT_EQ(w.clipboard().writes(), 0);
  ASSERT_TRUE(CallPluginStatic(w.host->bridge(), kClass, "shareIt", {2}));
  EXPECT_EQ(w.clipboard().text(),
            "Play Sevens, 7-a-side football, with me: "
            "https://example.org/store/apps/details?id=com.sevens.football");
  // No frame has run since the first toast, so that one is still showing and the second is queued
  // behind it.
  EXPECT_EQ(w.toasts->queuedCount(), 1u) << "the share's toast waits for the one on screen";
}

TEST(PluginBridgeTest, AClipboardThatRefusesTheTextFailsTheShare) {
  struct Refusing : Clipboard {
    bool SetText(std::string_view) override { return false; }
  };
  PluginWorld w;
  // Replaces the recording clipboard, so w.clipboard() would throw from here on and is not used in
  // this test.
  w.plugin.setClipboard(std::make_unique<Refusing>());
  const PluginCallResult result = CallPluginStatic(w.host->bridge(), kClass, "shareIt", {2});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(w.plugin.openHandles(), 0);
  EXPECT_TRUE(w.toasts->showing().empty()) << "no toast says it was copied";
}

TEST(PluginBridgeTest, ThePlatformsClipboardTakesTheShareText) {
  struct Kept : Clipboard {
    explicit Kept(std::string& text) : text(text) {}
    bool SetText(std::string_view shared) override {
      text = shared;
      return true;
    }
    // A reference to the test's own string, because the clipboard object itself is moved into the
    // options and out of the test's reach. The string is declared before the engine and so
    // outlives it.
    std::string& text;
  };
  std::string shared;
  Engine engine;
  RuntimeOptions options;
  options.clipboard = std::make_unique<Kept>(shared);
  InstallEngineModules(engine, std::move(options));
  Application::ResetForTesting();
  WebViewActivityPlugin* plugin = WebViewActivityOf(engine);
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(CallPluginStatic(engine.Module<PluginHost>()->bridge(), kClass, "shareIt", {2}));
  EXPECT_EQ(shared, plugin->ShareText());
  EXPECT_NE(shared.find("https://example.org/store/apps/details?id="), std::string::npos);
}

TEST(PluginBridgeTest, AShareSheetTakesTheShareTextBeforeTheClipboardUnlessItHasNone) {
  struct Sheet : ShareSheet {
    bool Share(std::string_view title, std::string_view text) override {
      // Noted even when the sheet then declines, which is how the test sees that it was asked
      // first in both rounds.
      shared.emplace_back(std::string(title) + "|" + std::string(text));
      return available;
    }
    bool available = true;
    std::vector<std::string> shared;
  };
  for (const bool available : {true, false}) {
    SCOPED_TRACE(available ? "a share sheet" : "none at the moment");
    Engine engine;
    RuntimeOptions options;
    auto sheet = std::make_unique<Sheet>();
    sheet->available = available;
    // Taken before the move, since `sheet` is null afterwards. It stays usable while the installed
    // plug-in keeps the object.
    Sheet& offered = *sheet;
    options.shareSheet = std::move(sheet);
    InstallEngineModules(engine, std::move(options));
    Application::ResetForTesting();
    WebViewActivityPlugin* plugin = WebViewActivityOf(engine);
    ASSERT_NE(plugin, nullptr);
    // No clipboard is set in the options, and this cast relies on the default being a recording
    // one.
    auto& clipboard = dynamic_cast<RecordingClipboard&>(plugin->clipboard());
    ASSERT_TRUE(CallPluginStatic(engine.Module<PluginHost>()->bridge(), kClass, "shareIt", {2}));
    ASSERT_EQ(offered.shared.size(), 1u);
    EXPECT_EQ(offered.shared[0], "Sevens|" + plugin->ShareText());
    // The share sheet is the platform's own screen: no toast about a clipboard goes over it.
    EXPECT_EQ(clipboard.writes(), available ? 0 : 1);
    // With a sheet nothing is showing; without one the text goes to the clipboard and a toast
    // appears.
    EXPECT_EQ(engine.Module<Toasts>()->showing().empty(), available);
  }
}

class Receiver : public Component {
  SEVENS_COMPONENT(Receiver)
  std::vector<std::string> got;
  void Take(const std::string& text) { got.push_back(text); }
  void Ping() { got.push_back("ping"); }
  // Takes two parameters, which a message with its single text cannot fill. Registering it anyway
  // shows that such a method is passed over with a warning.
  void Twice(const std::string&, int) {}
};

TEST(PluginHostTest, MessagesReachTheNamedObjectAtTheStartOfTheNextFrame) {
  PluginWorld w;
  // Messages carry only names, so the methods have to be registered under those names before a
  // frame can deliver anything.
  w.engine.types()
      .Register<Receiver>()
      .Method("Take", &Receiver::Take)
      .Method("Ping", &Receiver::Ping)
      .Method("Twice", &Receiver::Twice);
  auto* receiver = w.engine.CreateObject("Target")->AddComponent<Receiver>();
  w.host->SendMessage({"Target", "Take", "a&b\nc"});
  // Ping has no parameter, so the text is dropped and the call still goes through.
  w.host->SendMessage({"Target", "Ping", "ignored"});
  EXPECT_TRUE(receiver->got.empty()) << "never inside the call that sent it";
  EXPECT_EQ(PluginHost::Current(), w.host);
  w.engine.Frame(1.0f / 60);
  // Both arrive within one frame in the order they were sent, and the `&` and the line break come
  // through unchanged.
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"a&b\nc", "ping"}));
  EXPECT_EQ(w.host->pendingCount(), 0u);

  struct Bad {
    PluginMessage message;
    std::string warning;
  };
  // The last case has a line break in the object's name. The warning must show it as \x0a, so that
  // a name cannot split a log line in two.
  const std::vector<Bad> bad = {
      {{"Nobody", "Take", "x"}, "plug-in message Nobody.Take: no active object of that name"},
      {{"Target", "Drop", "x"}, "plug-in message Target.Drop: nothing on the object takes it"},
      {{"Target", "Twice", "x"}, "plug-in message Target.Twice: nothing on the object takes it"},
      {{"Tar\nget", "Take", "x"}, "plug-in message Tar\\x0aget.Take: no active object"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.warning);
    ScopedLogCapture log;
    w.host->SendMessage(b.message);
    w.engine.Frame(1.0f / 60);
    EXPECT_TRUE(log.Contains(b.warning));
  }
  // Still the two from before: none of the refused messages reached the receiver.
  EXPECT_EQ(receiver->got.size(), 2u);
}

TEST(QueryValueTest, TextBecomesOneQueryValue) {
  // Letters, digits and `-._~` stay as they are, and other characters are escaped byte by byte in
  // UTF-8: Ü is the bytes C3 9C and becomes %C3%9C. The percent sign is escaped too, so "100%"
  // gives "100%25".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"com.sevens.football", "com.sevens.football"},
      {"a&b", "a%26b"},
      {"a b", "a%20b"},
      {"a=b#c?d/e", "a%3Db%23c%3Fd%2Fe"},
      {"100%", "100%25"},
      {"Ünï", "%C3%9Cn%C3%AF"},
      {"-._~", "-._~"},
      {"", ""},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(QueryValue(text), value) << text;
}

}  // namespace
}  // namespace sevens
