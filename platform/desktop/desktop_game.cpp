#include "platform/desktop/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/services/application.h"
#include "engine/services/network_reachability.h"
#include "engine/services/notification_presenter.h"
#include "engine/store/preferences.h"
#include "engine/ui/toast.h"
#include "platform/desktop/dbus_notifications.h"
#include "platform/desktop/notification_delivery.h"
#include "platform/desktop/render_bench.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_clipboard.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/window.h"
#include "platform/desktop/xdg_url_opener.h"
#include "platform/gl/frame_rate.h"
#include "platform/gl/game_screen.h"
#include "platform/native/curl_http_transport.h"
#include "platform/native/data_directory.h"
#include "platform/native/dejavu_fonts.h"
#include "platform/native/machine_network_probe.h"
#include "platform/native/sqlite/data_directory_storage.h"

namespace sevens::platform {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The scenes as the game registers them, in build order. None is loaded: a boot that ran would
// start its work and load scenes of its own.
int ListScenes(const GameHooks& hooks) {
  Engine engine;
  InstallEngineModules(engine, RuntimeOptions{});
  if (hooks.install) hooks.install(engine);
  for (int i = 0; i < engine.sceneCount(); ++i) std::printf("%s\n", engine.sceneName(i).c_str());
  return 0;
}

// The desktop's set of the engine's outside services.
RuntimeOptions DesktopRuntime(const DesktopOptions& options, const std::filesystem::path& dataDir,
                              std::shared_ptr<const Fonts> fonts, Engine& engine) {
  RuntimeOptions runtime;
  UseDataDirectory(runtime, dataDir);
  runtime.audioDevice = OpenAudioDevice();
  // The player in front of the window closes the ads.
  runtime.simulatedAdViewer = false;
  runtime.adProfile = options.adProfile;
  runtime.httpTransport = std::make_unique<CurlHttpTransport>();
  runtime.fonts = std::move(fonts);
  // The store buttons and links open in the desktop's browser, and what a phone would hand to
  // its share sheet goes on the system clipboard.
  runtime.urlOpener = std::make_unique<XdgUrlOpener>();
  runtime.clipboard = std::make_unique<SdlClipboard>();
  // Reminders go to the desktop's notification service; with none, a toast in the window.
  runtime.notificationPresenter = std::make_unique<FallbackNotificationPresenter>(
      std::make_unique<DbusNotificationPresenter>("Sevens"),
      std::make_unique<TextNotificationPresenter>([&engine](const std::string& text) {
        if (Toasts* toasts = engine.Module<Toasts>()) toasts->Show(text);
      }));
  return runtime;
}

// The first scene: the one asked for, or the first of the build. False, with the reason logged,
// when there is none.
bool LoadFirstScene(Engine& engine, const std::optional<std::string>& scene) {
  if (scene) {
    if (engine.LoadSceneImmediately(*scene)) return true;
    Log::Error("no scene named '" + *scene + "'");
    return false;
  }
  if (engine.LoadScene(0)) return true;
  Log::Error("the game has no scenes");
  return false;
}

// The game in its window, a frame at a time: every device's events into the engine's input, the
// engine's frame, the picture, and the desktop's own keys (help, frame rate, full screen,
// screenshots) and runs (--screenshot, --pause-after, --bench-render).
class DesktopSession {
 public:
  DesktopSession(const DesktopOptions& options, const GameHooks& hooks, Window& window,
                 GameScreen& screen, Engine& engine, std::filesystem::path dataDir,
                 RenderBench* bench)
      : options_(options),
        hooks_(hooks),
        window_(window),
        screen_(screen),
        engine_(engine),
        input_(*engine.Module<Input>()),
        dataDir_(std::move(dataDir)),
        bench_(bench),
        controls_(hooks.buttons),
        focus_(hooks.buttons, hooks.pressable),
        fullscreenAsked_(options.fullscreen),
        autoplay_(options.autoplay || bench != nullptr) {
    input_.SetScreenSize(window.drawableWidth(), window.drawableHeight());
    input_.setDpi(window.dpi());
    input_.setFullScreen(options.fullscreen);
  }

  // One frame. False once the game should end; exitCode() then says how it went.
  bool Frame();
  int exitCode() const { return exitCode_; }
  // A line at the bottom of the screen for four seconds.
  void Notify(std::string text, double now) {
    overlay_.notice = std::move(text);
    noticeUntil_ = now + 4;
  }

 private:
  void Handle(const SDL_Event& e);
  // F1 help, F3 frame rate, F11 full screen, F12 a screenshot.
  void DesktopKey(KeyCode key);
  // The game may ask for full screen too, unless the player chose the window.
  void FollowFullScreen();
  // The keys and the gamepad through the screen's controls and the menu focus, and the
  // autopilot, for the coming engine frame.
  void ApplyControls();
  void SaveAskedScreenshot(int width, int height, double now);
  // --screenshot: due `--after` seconds from the start, or from when the --when object showed.
  bool FinalScreenshotDue(double now);
  bool SaveFinalScreenshot(int width, int height);

  const DesktopOptions& options_;
  const GameHooks& hooks_;
  Window& window_;
  GameScreen& screen_;
  Engine& engine_;
  Input& input_;
  const std::filesystem::path dataDir_;
  RenderBench* bench_;
  KeyLatch keys_;
  KeyboardControls controls_;
  MenuFocus focus_;
  Gamepads gamepads_;
  Pointers pointers_;
  Overlay overlay_;
  double noticeUntil_ = 0;
  bool fullscreenAsked_;
  const bool autoplay_;
  bool screenshotAsked_ = false;
  bool pausePressed_ = false;
  // When the object the final screenshot waits for first showed, in unscaled seconds.
  std::optional<double> whenSeen_;
  Clock::time_point previous_ = Clock::now();
  int frames_ = 0;
  FrameRate frameRate_;
  int exitCode_ = 0;
};

bool DesktopSession::Frame() {
  const Clock::time_point frameStart = Clock::now();
  // The benchmark plays in fixed steps, so every run of it draws the same match.
  const float dt = frames_ == 0 || bench_
                       ? 1.0f / 60
                       : std::min(0.1f, static_cast<float>(Seconds(frameStart - previous_)));
  previous_ = frameStart;
  bool running = window_.PumpEvents([this](const SDL_Event& e) { Handle(e); });
  FollowFullScreen();
  const int width = window_.drawableWidth(), height = window_.drawableHeight();
  if (width != input_.screenWidth() || height != input_.screenHeight()) {
    input_.SetScreenSize(width, height);
  }
  ApplyControls();

  const Clock::time_point logicStart = Clock::now();
  engine_.Frame(dt);
  const double logic = Seconds(Clock::now() - logicStart);

  const double now = engine_.time().unscaledTime;
  overlay_.focus = focus_.focusRect();
  overlay_.noticeAlpha = static_cast<float>(std::min(1.0, noticeUntil_ - now));
  screen_.Draw(engine_, width, height, overlay_);
  SaveAskedScreenshot(width, height, now);
  if (FinalScreenshotDue(now)) {
    if (!SaveFinalScreenshot(width, height)) {
      exitCode_ = 1;
      return false;
    }
    running = false;
  }
  window_.Present();
  // The game's own quit (its quit dialog, the plug-in's exit): the store is saved first.
  if (Application::QuitRequested()) {
    if (auto* preferences = engine_.Module<Preferences>()) preferences->store().Save();
    running = false;
  }
  const Clock::time_point frameEnd = Clock::now();
  ++frames_;
  frameRate_.Count(Seconds(frameEnd - frameStart), overlay_);
  if (bench_) {
    bench_->Frame(frameStart, frameEnd, logic);
    if (now >= *options_.benchSeconds) running = false;
  }
  return running;
}

void DesktopSession::Handle(const SDL_Event& e) {
  gamepads_.Handle(e);
  pointers_.Handle(e, input_, window_);
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) focus_.Hide();
  if ((e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) || e.key.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  const std::optional<KeyCode> key = KeyFromSdl(e.key.keysym.sym);
  if (!key) return;
  input_.InjectKey(*key, down);
  if (!down) {
    keys_.Release(*key);
    return;
  }
  keys_.Press(*key);
  DesktopKey(*key);
}

void DesktopSession::DesktopKey(KeyCode key) {
  controls_.OverlayKey(engine_, key, overlay_);
  if (key == KeyCode::F12) screenshotAsked_ = true;
  if (key == KeyCode::F11) {
    fullscreenAsked_ = !window_.fullscreen();
    window_.SetFullscreen(fullscreenAsked_);
    input_.setFullScreen(fullscreenAsked_);
  }
}

void DesktopSession::FollowFullScreen() {
  if (input_.fullScreen() == fullscreenAsked_) return;
  if (options_.windowChosen) {
    input_.setFullScreen(fullscreenAsked_);
  } else {
    fullscreenAsked_ = input_.fullScreen();
    window_.SetFullscreen(fullscreenAsked_);
  }
}

void DesktopSession::ApplyControls() {
  MenuKeys padMenu;
  ControlState control = Merge(ControlsFromKeys(keys_), gamepads_.Read(input_, padMenu));
  if (options_.pauseAfter && engine_.time().unscaledTime >= *options_.pauseAfter) {
    control.pauseToggle = !pausePressed_;
    pausePressed_ = true;
  }
  controls_.Apply(engine_, control);
  focus_.Apply(engine_, Merge(MenuKeysFromKeys(keys_), padMenu));
  if (autoplay_ && hooks_.autopilot) hooks_.autopilot(engine_);
  keys_.EndFrame();
}

void DesktopSession::SaveAskedScreenshot(int width, int height, double now) {
  if (!screenshotAsked_) return;
  screenshotAsked_ = false;
  const auto path = dataDir_ / ScreenshotName();
  if (SaveScreenshot(path, width, height)) {
    Log::Info("screenshot saved: " + path.string());
    Notify("Screenshot saved: " + path.string(), now);
  } else {
    Log::Error("cannot write the screenshot " + path.string());
  }
}

bool DesktopSession::FinalScreenshotDue(double now) {
  if (options_.screenshotWhen && !whenSeen_ && engine_.Find(*options_.screenshotWhen)) {
    whenSeen_ = now;
  }
  return options_.screenshot && (!options_.screenshotWhen || whenSeen_) &&
         now >= options_.screenshotAfter + whenSeen_.value_or(0);
}

bool DesktopSession::SaveFinalScreenshot(int width, int height) {
  if (!SaveScreenshot(*options_.screenshot, width, height)) {
    Log::Error("cannot write the screenshot " + options_.screenshot->string());
    return false;
  }
  const RenderStats& stats = screen_.stats();
  std::string drawn;
  for (const auto& [mesh, count] : stats.drawn) drawn += " " + mesh + " " + std::to_string(count);
  Log::Info("screenshot saved: " + options_.screenshot->string() + " (" +
            std::to_string(stats.drawCalls) + " draw calls, " + std::to_string(stats.triangles) +
            " triangles; drawn:" + drawn + ")");
  return true;
}

}  // namespace

int RunDesktop(const DesktopOptions& options, const GameHooks& hooks, Clock::time_point start) {
  if (options.listScenes) return ListScenes(hooks);
  if (options.deliverNotifications &&
      !DeliverDueNotifications(DataDirectory::Resolve(options.dataDir), kClickWait)) {
    return 0;
  }
  std::optional<RenderBench> bench;
  if (options.benchSeconds) bench.emplace(start);
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.vsync = options.vsync && !bench && !options.screenshot;
  // One reading of the fonts letters the world's pictures, the screen and the match report.
  const auto fonts = std::make_shared<const Fonts>(std::make_unique<DejaVuFontSource>());
  // Painting the world's pictures takes longer than opening the window: it starts first.
  TextureLibrary textures(hooks.textures, fonts);
  textures.Prefetch(Renderer::WorldTextures());
  auto window = Window::Open(windowOptions);
  if (!window) return 1;
  GameScreen screen(textures, *fonts);

  Engine engine;
  engine.setDrawn(true);
  const std::filesystem::path dataDir = DataDirectory::Resolve(options.dataDir);
  RuntimeOptions runtime = DesktopRuntime(options, dataDir, fonts, engine);
  // Online features show while the machine has a network, unless --network says otherwise.
  NetworkReachability::SetProbe(std::make_shared<MachineNetworkProbe>());
  if (options.online) NetworkReachability::SetOverride(*options.online);
  const bool silent = dynamic_cast<NullAudioDevice*>(runtime.audioDevice.get()) != nullptr;
  InstallEngineModules(engine, std::move(runtime));
  if (hooks.install) hooks.install(engine);
  const Subscription sceneLog = engine.OnSceneLoaded(
      [](const SceneInfo& info) { Log::Info("scene \"" + info.name + "\" loaded"); });
  // The session tells the engine the screen's size before the first scene lays itself out.
  DesktopSession session(options, hooks, *window, screen, engine, dataDir,
                         bench ? &*bench : nullptr);
  const std::optional<std::string> scene =
      bench ? std::optional(options.scene.value_or(hooks.benchScene)) : options.scene;
  if (!LoadFirstScene(engine, scene)) return 2;
  if (silent) session.Notify("No sound device found: the game plays silent", 0);
  while (session.Frame()) {
  }
  if (session.exitCode() != 0) return session.exitCode();
  if (bench) bench->Print(*scene, window->drawableWidth(), window->drawableHeight());
  return 0;
}

}  // namespace sevens::platform
