#include "platform/web/web_game.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/services/application.h"
#include "engine/services/network_reachability.h"
#include "engine/services/notification_presenter.h"
#include "engine/store/preferences.h"
#include "engine/ui/toast.h"
#include "platform/gl/frame_rate.h"
#include "platform/gl/game_screen.h"
#include "platform/gl/keyboard_controls.h"
#include "platform/gl/menu_focus.h"
#include "platform/web/browser_preference_storage.h"
#include "platform/web/browser_reminder_storage.h"
#include "platform/web/fetch_http_transport.h"
#include "platform/web/page_fonts.h"
#include "platform/web/page_input.h"
#include "platform/web/page_screen.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_notifications.h"
#include "platform/web/web_share.h"
#include "platform/web/web_url_opener.h"

// The page's script (page.js).
extern "C" {
void sevens_page_watch_back();
int sevens_page_take_back_presses();
int sevens_page_online();
void sevens_page_first_frame();
void sevens_page_close();
char* sevens_page_query(const char* name);
}

namespace sevens::web {
namespace {

using platform::GameHooks;

// What the player reads once when the browser stops keeping the game's data.
constexpr char kCannotSave[] = "This browser is not keeping your progress at the moment";

// Where the page's ad profile is put for the engine to read.
constexpr char kAdProfileFile[] = "/ad_profile.json";

// What a phone's own services would do, through the browser's: reminders as its notifications
// (a toast inside the game without the player's yes), its share sheet or clipboard, new tabs.
void AddPhoneServices(RuntimeOptions& runtime, Engine& engine) {
  runtime.notificationPresenter = std::make_unique<FallbackNotificationPresenter>(
      std::make_unique<WebNotificationPresenter>(),
      std::make_unique<TextNotificationPresenter>([&engine](const std::string& text) {
        if (Toasts* toasts = engine.Module<Toasts>()) toasts->Show(text);
      }));
  runtime.shareSheet = std::make_unique<WebShareSheet>();
  runtime.clipboard = std::make_unique<WebClipboard>();
  runtime.urlOpener = std::make_unique<WebUrlOpener>();
}

// The browser's set of the engine's outside services.
RuntimeOptions PageRuntime(const WebOptions& options, std::shared_ptr<const Fonts> fonts,
                           Engine& engine) {
  RuntimeOptions runtime;
  if (options.adProfile) {
    std::ofstream(kAdProfileFile, std::ios::binary) << *options.adProfile;
    runtime.adProfile = kAdProfileFile;
  }
  runtime.preferenceStorage = std::make_unique<BrowserPreferenceStorage>();
  runtime.reminderStorage = std::make_unique<BrowserReminderStorage>();
  runtime.audioDevice = std::make_unique<WebAudioDevice>();
  // The player in front of the page closes the ads.
  runtime.simulatedAdViewer = false;
  runtime.httpTransport = std::make_unique<FetchHttpTransport>();
  runtime.fonts = std::move(fonts);
  AddPhoneServices(runtime, engine);
  return runtime;
}

// The game on the page, a frame at a time: the browser's events into the engine's input, the
// engine's frame, the picture, and the page's own keys (F1 help, F3 frame rate).
class WebSession {
 public:
  WebSession(const WebOptions& options, GameHooks hooks);

  // Loads the first scene of the build; false, with the reason logged, when there is none.
  bool Start();
  // The browser's frame; the session ends itself when the game quits.
  static void Frame(void* self);

 private:
  // One frame; false once the game has quit.
  bool Step();
  void PageKeys();
  void ApplyControls();
  // One toast each time the browser stops keeping the game's data.
  void WatchStore();
  // The page out of sight, or turned away behind its card: a running match pauses at once.
  PageScreen::Events ScreenEvents();

  const WebOptions options_;
  const GameHooks hooks_;
  const std::shared_ptr<const Fonts> fonts_;
  platform::TextureLibrary textures_;
  platform::GameScreen screen_;
  Engine engine_;
  std::unique_ptr<PageInput> input_;
  platform::KeyboardControls controls_;
  platform::MenuFocus focus_;
  platform::Overlay overlay_;
  platform::FrameRate frameRate_;
  Subscription sceneLog_;
  double previous_ = 0;
  long frames_ = 0;
  std::optional<bool> online_;
  bool cannotSaveShown_ = false;
  std::unique_ptr<PageScreen> pageScreen_;
};

WebSession::WebSession(const WebOptions& options, GameHooks hooks)
    : options_(options),
      hooks_(std::move(hooks)),
      fonts_(std::make_shared<const Fonts>(std::make_unique<PageFontSource>())),
      textures_(hooks_.textures, fonts_),
      screen_(textures_, *fonts_),
      controls_(hooks_.buttons),
      focus_(hooks_.buttons, hooks_.pressable) {
  engine_.setDrawn(true);
  InstallEngineModules(engine_, PageRuntime(options_, fonts_, engine_));
  if (hooks_.install) hooks_.install(engine_);
  input_ = std::make_unique<PageInput>(options_.canvas, *engine_.Module<Input>());
  sceneLog_ = engine_.OnSceneLoaded(
      [](const SceneInfo& info) { Log::Info("scene \"" + info.name + "\" loaded"); });
  sevens_page_watch_back();
  // After the history entry's watch: full screen takes the touch's activation, which the entry
  // needs to be one that Back stops at.
  pageScreen_ = std::make_unique<PageScreen>(ScreenEvents());
}

bool WebSession::Start() {
  if (engine_.LoadScene(0)) return true;
  Log::Error("the game has no scenes");
  return false;
}

void WebSession::Frame(void* self) {
  auto* session = static_cast<WebSession*>(self);
  if (session->Step()) return;
  emscripten_cancel_main_loop();
  delete session;
  sevens_page_close();
}

bool WebSession::Step() {
  const double now = emscripten_get_now() / 1000;
  const float dt = frames_ == 0 ? 1.0f / 60 : static_cast<float>(std::min(0.1, now - previous_));
  const double started = now;
  previous_ = now;
  if (frames_ == 1 && options_.afterFirstFrame) options_.afterFirstFrame();
  // Between the first frames and the first match, the world's pictures are painted one a frame.
  if (frames_ >= 1) textures_.PaintOnePrefetched();

  Input& input = *engine_.Module<Input>();
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(options_.canvas, &width, &height);
  if (width > 0 && height > 0 && (width != input.screenWidth() || height != input.screenHeight())) {
    input.SetScreenSize(width, height);
    // The browser's CSS pixel is a 96th of an inch, as the page lays it out.
    input.setDpi(static_cast<float>(96 * emscripten_get_device_pixel_ratio()));
  }
  if (const bool online = sevens_page_online() != 0; online_ != online) {
    online_ = online;
    NetworkReachability::SetOverride(online);
  }
  for (int presses = sevens_page_take_back_presses(); presses > 0; --presses) {
    input_->Tap(KeyCode::Escape);
  }
  if (input_->TakePointerDown()) focus_.Hide();
  PageKeys();
  ApplyControls();

  engine_.Frame(dt);

  overlay_.focus = focus_.focusRect();
  screen_.Draw(engine_, input.screenWidth(), input.screenHeight(), overlay_);
  if (frames_ == 0) sevens_page_first_frame();
  WatchStore();
  ++frames_;
  frameRate_.Count(emscripten_get_now() / 1000 - started, overlay_);
  if (!Application::QuitRequested()) return true;
  // The game's own quit (the exit pop-up's YES): what it holds is saved, and the page says
  // goodbye, since a page cannot close its tab.
  if (auto* preferences = engine_.Module<Preferences>()) preferences->store().Save();
  Log::Info("the game has quit");
  return false;
}

void WebSession::PageKeys() {
  for (const KeyCode key : input_->TakePressed()) controls_.OverlayKey(engine_, key, overlay_);
}

void WebSession::ApplyControls() {
  platform::KeyLatch& keys = input_->keys();
  controls_.Apply(engine_, platform::ControlsFromKeys(keys));
  focus_.Apply(engine_, platform::MenuKeysFromKeys(keys));
  if (options_.autoplay && hooks_.autopilot) hooks_.autopilot(engine_);
  keys.EndFrame();
}

PageScreen::Events WebSession::ScreenEvents() {
  // A hidden page gets no frames, so the match stops in the browser's event itself; the frame
  // that comes after carries no more than the clamped step.
  auto pause = [this] {
    if (hooks_.pauseMatch) hooks_.pauseMatch();
  };
  return {.hidden =
              [this, pause](bool hidden) {
                engine_.ApplicationPause(hidden);
                if (hidden) pause();
              },
          .turnedAway = pause};
}

void WebSession::WatchStore() {
  auto* preferences = engine_.Module<Preferences>();
  const bool failing = preferences && preferences->store().problem().has_value();
  if (failing && !cannotSaveShown_) {
    if (Toasts* toasts = engine_.Module<Toasts>()) toasts->Show(kCannotSave);
  }
  cannotSaveShown_ = failing;
}

}  // namespace

bool RunWeb(const WebOptions& options, GameHooks hooks) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(options.canvas, &attributes);
  if (context <= 0) {
    Log::Error("this browser gives the page no WebGL 2");
    return false;
  }
  emscripten_webgl_make_context_current(context);
  auto session = std::make_unique<WebSession>(options, std::move(hooks));
  if (!session->Start()) return false;
  // From here on the browser's frames own the session: its last frame ends it.
  emscripten_set_main_loop_arg(&WebSession::Frame, session.release(), 0, false);
  return true;
}

std::optional<std::string> QueryParameter(const char* name) {
  char* value = sevens_page_query(name);
  if (!value) return std::nullopt;
  std::string copy(value);
  std::free(value);
  return copy;
}

}  // namespace sevens::web
