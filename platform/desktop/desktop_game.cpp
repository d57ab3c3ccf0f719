#include "platform/desktop/desktop_game.h"

#include <SDL.h>
#include <stb_image_write.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/services/application.h"
#include "engine/services/network_reachability.h"
#include "engine/services/notification_presenter.h"
#include "engine/store/data_directory.h"
#include "engine/store/preferences.h"
#include "engine/ui/sprite_store.h"
#include "engine/ui/toast.h"
#include "platform/desktop/dbus_notifications.h"
#include "platform/desktop/notification_delivery.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_clipboard.h"
#include "platform/desktop/window.h"
#include "platform/desktop/xdg_url_opener.h"
#include "platform/gl/gl.h"
#include "platform/gl/renderer.h"
#include "platform/gl/ui_renderer.h"
#include "platform/native/curl_http_transport.h"
#include "platform/native/dejavu_fonts.h"

namespace sevens::platform {

const char* const kDesktopUsage =
    "usage: sevens [--fullscreen | --windowed] [--no-vsync] [--size WIDTHxHEIGHT]\n"
    "              [--data-dir DIR]\n"
    "              [--scene NAME] [--autoplay] [--pause-after SECONDS]\n"
    "              [--screenshot OUT.png [--after SECONDS] [--when OBJECT]]\n"
    "              [--bench-render SECONDS] [--list-scenes] [--deliver-notifications]\n"
    "              [--ad-profile FILE] [--network online|offline] [--help]\n";

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
  DesktopOptions o;
  auto number = [&](size_t& i, double& out) {
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    char* end = nullptr;
    out = std::strtod(args[++i].c_str(), &end);
    if (end == args[i].c_str() || *end != '\0' || !(out >= 0)) {
      error = "bad number '" + args[i] + "' for " + args[i - 1];
      return false;
    }
    return true;
  };
  auto text = [&](size_t& i, std::string& out) {
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    double seconds = 0;
    if (a == "--fullscreen") {
      o.fullscreen = true;
      o.windowChosen = true;
    } else if (a == "--windowed") {
      o.windowChosen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--deliver-notifications") {
      o.deliverNotifications = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--size") {
      if (!text(i, value)) return std::nullopt;
      int w = 0, h = 0;
      if (std::sscanf(value.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
        error = "bad size '" + value + "' (WIDTHxHEIGHT)";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
      o.windowChosen = true;
    } else if (a == "--data-dir" || a == "--ad-profile") {
      if (!text(i, value)) return std::nullopt;
      // An empty name is the current folder to the file system: never what was meant.
      if (value.empty()) {
        error = a + (a == "--data-dir" ? " needs a directory" : " needs a file");
        return std::nullopt;
      }
      (a == "--data-dir" ? o.dataDir : o.adProfile) = value;
    } else if (a == "--network") {
      if (!text(i, value)) return std::nullopt;
      if (value != "online" && value != "offline") {
        error = "--network is online or offline, got '" + value + "'";
        return std::nullopt;
      }
      o.online = value == "online";
    } else if (a == "--scene") {
      if (!text(i, value)) return std::nullopt;
      o.scene = value;
    } else if (a == "--pause-after") {
      if (!number(i, seconds)) return std::nullopt;
      o.pauseAfter = seconds;
    } else if (a == "--screenshot") {
      if (!text(i, value)) return std::nullopt;
      o.screenshot = value;
    } else if (a == "--after") {
      if (!number(i, seconds)) return std::nullopt;
      o.screenshotAfter = seconds;
    } else if (a == "--when") {
      if (!text(i, value)) return std::nullopt;
      o.screenshotWhen = value;
    } else if (a == "--bench-render") {
      if (!number(i, seconds)) return std::nullopt;
      o.benchSeconds = seconds;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of every thread of the process so far (the rasteriser's too).
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::optional<KeyCode> KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  }
  switch (k) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return std::nullopt;
  }
}

bool SavePng(const std::filesystem::path& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.string().c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", std::localtime(&now));
  return buffer;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[i];
}

// The gamepad's sticks and buttons, read every frame.
class Gamepads {
 public:
  ~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  }
  void Handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
    }
  }
  // Also reports the Back button as the back key, and in `menu` the d-pad's and A's presses.
  ControlState Read(Input& input, MenuKeys& menu) {
    ControlState s;
    bool back = false;
    bool start = false;
    Vec2 dpad;
    bool a = false;
    for (auto& [id, pad] : pads_) {
      auto axis = [&](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
      };
      auto button = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
      };
      Vec2 stick{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
      const float length = stick.Length();
      stick = length < 0.2f ? Vec2{} : stick * (std::min(1.0f, (length - 0.2f) / 0.75f) / length);
      Vec2 pad2{(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
                    (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f),
                (button(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) -
                    (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f)};
      if (pad2.SqrLength() > 0) stick = pad2.Normalized();
      if (dpad.SqrLength() == 0) dpad = pad2;
      a = a || button(SDL_CONTROLLER_BUTTON_A);
      if (stick.SqrLength() > s.stick.SqrLength()) s.stick = stick;
      s.shoot = s.shoot || button(SDL_CONTROLLER_BUTTON_A);
      s.pass = s.pass || button(SDL_CONTROLLER_BUTTON_X);
      s.tackle = s.tackle || button(SDL_CONTROLLER_BUTTON_B);
      s.sprint = s.sprint || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
                 axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
      start = start || button(SDL_CONTROLLER_BUTTON_START);
      back = back || button(SDL_CONTROLLER_BUTTON_BACK);
    }
    s.pauseToggle = start && !start_;
    start_ = start;
    menu = {};
    if (dpad != dpad_) menu.move = {dpad.x != dpad_.x ? dpad.x : 0, dpad.y != dpad_.y ? dpad.y : 0};
    dpad_ = dpad;
    menu.pressOffPitch = a && !a_;
    a_ = a;
    if (back != back_) input.InjectKey(KeyCode::Escape, back);
    back_ = back;
    return s;
  }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool start_ = false;
  bool back_ = false;
  Vec2 dpad_;
  bool a_ = false;
};

// Mouse and touch screen to the engine's fingers: the mouse is finger 0, each finger on a touch
// screen gets the next free id from 1.
class Pointers {
 public:
  void Handle(const SDL_Event& e, Input& input, const Window& window) {
    const float sx = static_cast<float>(window.drawableWidth()) / std::max(1, window.width());
    const float sy = static_cast<float>(window.drawableHeight()) / std::max(1, window.height());
    const auto h = static_cast<float>(window.drawableHeight());
    const auto w = static_cast<float>(window.drawableWidth());
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          input.InjectTouch(0, TouchPhase::Began, {e.button.x * sx, h - e.button.y * sy},
                            std::max<int>(1, e.button.clicks));
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
          input.InjectTouch(0, TouchPhase::Moved, {e.motion.x * sx, h - e.motion.y * sy});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          input.InjectTouch(0, TouchPhase::Ended, {e.button.x * sx, h - e.button.y * sy});
        }
        break;
      case SDL_FINGERDOWN: {
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second == id; })) {
          ++id;
        }
        fingers_[e.tfinger.fingerId] = id;
        input.InjectTouch(id, TouchPhase::Began, {e.tfinger.x * w, h - e.tfinger.y * h});
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end()) {
          input.InjectTouch(it->second, TouchPhase::Moved, {e.tfinger.x * w, h - e.tfinger.y * h});
        }
        break;
      }
      case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end()) {
          input.InjectTouch(it->second, TouchPhase::Ended, {e.tfinger.x * w, h - e.tfinger.y * h});
          fingers_.erase(it);
        }
        break;
      }
      default: break;
    }
  }

 private:
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

// The scenes as the game registers them, in build order. None is loaded: a boot that ran would
// start its work and load scenes of its own.
int ListScenes(const GameHooks& hooks) {
  Engine engine;
  InstallEngineModules(engine, RuntimeOptions{});
  if (hooks.install) hooks.install(engine);
  for (int i = 0; i < engine.sceneCount(); ++i) std::printf("%s\n", engine.sceneName(i).c_str());
  return 0;
}

int RunDesktop(const DesktopOptions& options, const GameHooks& hooks, Clock::time_point start) {
  if (options.listScenes) return ListScenes(hooks);
  if (options.deliverNotifications &&
      !DeliverDueNotifications(DataDirectory::Resolve(options.dataDir), kClickWait)) {
    return 0;
  }
  const bool bench = options.benchSeconds.has_value();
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

  Renderer renderer(textures);
  UiRenderer ui(textures, *fonts);

  Engine engine;
  engine.setDrawn(true);
  RuntimeOptions runtime;
  const std::filesystem::path dataDir = DataDirectory::Resolve(options.dataDir);
  runtime.dataDir = dataDir;
  runtime.audioDevice = OpenAudioDevice();
  // The player in front of the window closes the ads.
  runtime.simulatedAdViewer = false;
  runtime.adProfile = options.adProfile;
  runtime.httpTransport = std::make_unique<CurlHttpTransport>();
  runtime.fonts = fonts;
  // The store buttons and links open in the desktop's browser, and what a phone would hand to
  // its share sheet goes on the system clipboard.
  runtime.urlOpener = std::make_unique<XdgUrlOpener>();
  runtime.clipboard = std::make_unique<SdlClipboard>();
  if (options.online) NetworkReachability::SetOverride(*options.online);
  // Reminders go to the desktop's notification service; with none, a toast in the window.
  runtime.notificationPresenter = std::make_unique<FallbackNotificationPresenter>(
      std::make_unique<DbusNotificationPresenter>("Sevens"),
      std::make_unique<TextNotificationPresenter>([&engine](const std::string& text) {
        if (Toasts* toasts = engine.Module<Toasts>()) toasts->Show(text);
      }));
  const bool silent = dynamic_cast<NullAudioDevice*>(runtime.audioDevice.get()) != nullptr;
  InstallEngineModules(engine, std::move(runtime));
  if (hooks.install) hooks.install(engine);
  const Subscription sceneLog = engine.OnSceneLoaded(
      [](const SceneInfo& info) { Log::Info("scene \"" + info.name + "\" loaded"); });
  Input& input = *engine.Module<Input>();
  input.SetScreenSize(window->drawableWidth(), window->drawableHeight());
  input.setDpi(window->dpi());
  input.setFullScreen(options.fullscreen);
  bool fullscreenAsked = options.fullscreen;

  const std::optional<std::string> scene =
      bench ? std::optional(options.scene.value_or(hooks.benchScene)) : options.scene;
  if (scene) {
    if (!engine.LoadSceneImmediately(*scene)) {
      Log::Error("no scene named '" + *scene + "'");
      return 2;
    }
  } else if (!engine.LoadScene(0)) {
    Log::Error("the game has no scenes");
    return 2;
  }

  KeyLatch keys;
  KeyboardControls controls(hooks.buttons);
  MenuFocus focus(hooks.buttons, hooks.pressable);
  Gamepads gamepads;
  Pointers pointers;
  Overlay overlay;
  double noticeUntil = 0;
  auto notify = [&](std::string text, double now) {
    overlay.notice = std::move(text);
    noticeUntil = now + 4;
  };
  if (silent) notify("No sound device found: the game plays silent", 0);
  bool screenshotAsked = false;
  bool pausePressed = false;
  // When the object the final screenshot waits for first showed, in unscaled seconds.
  std::optional<double> whenSeen;
  const bool autoplay = options.autoplay || bench;

  std::vector<double> frameTimes;
  double logicSeconds = 0, frameSeconds = 0;
  // Processor time when the measured frames begin.
  double processorStart = 0;
  std::optional<double> firstFrame;
  double fpsWindow = 0;
  int fpsFrames = 0;
  Clock::time_point previous = Clock::now();
  bool running = true;
  int frames = 0;
  while (running) {
    const Clock::time_point frameStart = Clock::now();
    // The benchmark plays in fixed steps, so every run of it draws the same match.
    const float dt = frames == 0 || bench
                         ? 1.0f / 60
                         : std::min(0.1f, static_cast<float>(Seconds(frameStart - previous)));
    previous = frameStart;
    running = window->PumpEvents([&](const SDL_Event& e) {
      gamepads.Handle(e);
      pointers.Handle(e, input, *window);
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) focus.Hide();
      if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat) {
        const bool down = e.type == SDL_KEYDOWN;
        const std::optional<KeyCode> key = KeyFromSdl(e.key.keysym.sym);
        if (!key) return;
        input.InjectKey(*key, down);
        if (down) {
          keys.Press(*key);
        } else {
          keys.Release(*key);
        }
        if (!down) return;
        if (*key == KeyCode::F1) {
          overlay.help = !overlay.help;
          controls.HelpShown(engine, overlay.help);
        }
        if (*key == KeyCode::F3) overlay.frameRate = !overlay.frameRate;
        if (*key == KeyCode::F12) screenshotAsked = true;
        if (*key == KeyCode::F11) {
          fullscreenAsked = !window->fullscreen();
          window->SetFullscreen(fullscreenAsked);
          input.setFullScreen(fullscreenAsked);
        }
      }
    });
    // The game may ask for full screen too, unless the player chose the window.
    if (input.fullScreen() != fullscreenAsked) {
      if (options.windowChosen) {
        input.setFullScreen(fullscreenAsked);
      } else {
        fullscreenAsked = input.fullScreen();
        window->SetFullscreen(fullscreenAsked);
      }
    }
    const int width = window->drawableWidth(), height = window->drawableHeight();
    if (width != input.screenWidth() || height != input.screenHeight()) {
      input.SetScreenSize(width, height);
    }
    MenuKeys padMenu;
    ControlState control = Merge(ControlsFromKeys(keys), gamepads.Read(input, padMenu));
    if (options.pauseAfter && engine.time().unscaledTime >= *options.pauseAfter) {
      control.pauseToggle = !pausePressed;
      pausePressed = true;
    }
    controls.Apply(engine, control);
    focus.Apply(engine, Merge(MenuKeysFromKeys(keys), padMenu));
    if (autoplay && hooks.autopilot) hooks.autopilot(engine);
    keys.EndFrame();

    const Clock::time_point logicStart = Clock::now();
    engine.Frame(dt);
    const double logic = Seconds(Clock::now() - logicStart);

    const double now = engine.time().unscaledTime;
    if (const auto* sprites = engine.Module<SpriteStore>()) {
      for (const auto& [name, image] : sprites->sprites()) {
        if (textures.HasRuntime(name)) continue;
        Pixels pixels;
        pixels.width = image.width;
        pixels.height = image.height;
        pixels.rgba = image.rgba;
        textures.AddRuntime(name, pixels);
      }
    }
    renderer.DrawScene(engine, width, height);
    overlay.focus = focus.focusRect();
    overlay.noticeAlpha = static_cast<float>(std::min(1.0, noticeUntil - now));
    ui.Draw(engine, width, height, overlay, renderer.stats().camera);

    if (screenshotAsked) {
      screenshotAsked = false;
      const auto path = dataDir / ("screenshot-" + Stamp() + ".png");
      if (SavePng(path, width, height)) {
        Log::Info("screenshot saved: " + path.string());
        notify("Screenshot saved: " + path.string(), now);
      } else {
        Log::Error("cannot write the screenshot " + path.string());
      }
    }
    if (options.screenshotWhen && !whenSeen && engine.Find(*options.screenshotWhen)) {
      whenSeen = now;
    }
    const bool finalShot = options.screenshot && (!options.screenshotWhen || whenSeen) &&
                           now >= options.screenshotAfter + whenSeen.value_or(0);
    if (finalShot) {
      if (!SavePng(*options.screenshot, width, height)) {
        Log::Error("cannot write the screenshot " + options.screenshot->string());
        return 1;
      }
      std::string drawn;
      for (const auto& [mesh, count] : renderer.stats().drawn) {
        drawn += " " + mesh + " " + std::to_string(count);
      }
      const RenderStats& stats = renderer.stats();
      Log::Info("screenshot saved: " + options.screenshot->string() + " (" +
                std::to_string(stats.drawCalls) + " draw calls, " +
                std::to_string(stats.triangles) + " triangles; drawn:" + drawn + ")");
      running = false;
    }
    window->Present();
    // The game's own quit (its quit dialog, the plug-in's exit): the store is saved first.
    if (Application::QuitRequested()) {
      if (auto* preferences = engine.Module<Preferences>()) preferences->store().Save();
      running = false;
    }
    const Clock::time_point frameEnd = Clock::now();
    if (!firstFrame) firstFrame = Seconds(frameEnd - start);
    ++frames;
    const double frame = Seconds(frameEnd - frameStart);
    fpsWindow += frame;
    ++fpsFrames;
    if (fpsWindow >= 0.5) {
      overlay.framesPerSecond = static_cast<float>(fpsFrames / fpsWindow);
      overlay.frameMilliseconds = static_cast<float>(fpsWindow / fpsFrames * 1000);
      fpsWindow = 0;
      fpsFrames = 0;
    }
    if (bench) {
      // The first frames upload the scene's models and pictures: not what a match costs.
      if (frames == 10) processorStart = ProcessorSeconds();
      if (frames > 10) {
        frameTimes.push_back(frame * 1000);
        logicSeconds += logic;
        frameSeconds += frame;
      }
      if (now >= *options.benchSeconds) running = false;
    }
  }

  if (bench) {
    const double processor = ProcessorSeconds() - processorStart;
    std::printf("bench-render: %s at %dx%d, %zu frames in %.1f s\n", scene->c_str(),
                window->drawableWidth(), window->drawableHeight(), frameTimes.size(), frameSeconds);
    std::printf("frame time: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms\n",
                Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.95),
                Percentile(frameTimes, 0.99));
    std::printf("game logic: %.1f %% of frame time\n",
                frameSeconds > 0 ? 100 * logicSeconds / frameSeconds : 0.0);
    // Steadier than wall time on a shared machine, where other work stretches the frames; the
    // start-up's painting and uploads are left out.
    std::printf(
        "processor time: %.2f ms a frame, all threads, over the measured frames\n",
        frameTimes.empty() ? 0.0 : processor * 1000 / static_cast<double>(frameTimes.size()));
    std::printf("first frame: %.3f s after start\n", firstFrame.value_or(0));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
  }
  return 0;
}

}  // namespace sevens::platform
