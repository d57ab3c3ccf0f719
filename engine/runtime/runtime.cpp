/*
 * Sets up an engine so that a game and its scripts can run on it. InstallEngineModules fills the
 * type registry, seeds the random generator and then adds the modules one after another, moving
 * each service out of the options or falling back to a default. The order of those calls matters
 * twice over: it is the order of the frame hooks, and some modules take a reference to one added
 * earlier. The script accessors hold no module themselves but ask for the current one when they
 * run, so they can be registered before any module exists. The ad profile functions layer settings
 * files over defaults for the simulated networks.
 */
#include "engine/runtime/runtime.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/dont_destroy_on_load.h"
#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/input/input.h"
#include "engine/net/http_module.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/smooth_follow.h"
#include "engine/services/ad_network_module.h"
#include "engine/services/application.h"
#include "engine/services/network_reachability.h"
#include "engine/services/push_module.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/services/url_opener_module.h"
#include "engine/services/web_view_activity.h"
#include "engine/store/preferences.h"
#include "engine/tween/tweener.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/sprite_store.h"
#include "engine/ui/toast.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace sevens {

namespace {

// What the plug-in stand-in did, and messages sent as the phone's plug-in would send them.
void RegisterPluginTypes(TypeRegistry& types) {
  // Before the first toast the shown list is empty and back() on it would be undefined, so
  // lastShown answers with an empty string then.
  types.Register<Toasts>("Toast")
      .Singleton(&Toasts::Current)
      .Property("showing", [](Toasts& t) { return t.showing(); })
      .Property("queuedCount", [](Toasts& t) { return t.queuedCount(); })
      .Property("shownCount", [](Toasts& t) { return t.shown().size(); })
      .Property("lastShown",
                [](Toasts& t) { return t.shown().empty() ? std::string() : t.shown().back(); })
      .Method("Show", &Toasts::Show);
  types.Register<RecordingClipboard>("Clipboard")
      .Singleton(+[]() -> RecordingClipboard* {
        PluginHost* host = PluginHost::Current();
        auto* plugin = host ? dynamic_cast<WebViewActivityPlugin*>(&host->bridge()) : nullptr;
        return plugin ? dynamic_cast<RecordingClipboard*>(&plugin->clipboard()) : nullptr;
      })
      .Property("text", [](RecordingClipboard& c) { return c.text(); })
      .Property("writes", [](RecordingClipboard& c) { return c.writes(); });
  types.Register<WebViewActivityPlugin>("Plugin")
      .Singleton(+[]() -> WebViewActivityPlugin* {
        PluginHost* host = PluginHost::Current();
        return host ? dynamic_cast<WebViewActivityPlugin*>(&host->bridge()) : nullptr;
      })
      .Property("toastObjectSet", [](WebViewActivityPlugin& p) { return p.toastObjectSet(); })
      .Property("openHandles", [](WebViewActivityPlugin& p) { return p.openHandles(); })
      .StaticMethod(
          "SendMessage", +[](std::string objectName, std::string methodName, std::string text) {
            // Without a current host the message is dropped silently.
            if (PluginHost* host = PluginHost::Current()) {
              host->SendMessage({std::move(objectName), std::move(methodName), std::move(text)});
            }
          });
}

// The recording presenter of the running headless engine, if any.
RecordingNotificationPresenter* RecordedReminders() {
  // The result can be null, so each accessor below tests it before use and answers zero, false or
  // an empty string instead.
  PushModule* push = PushModule::Current();
  return push ? push->recording() : nullptr;
}

void RegisterEngineTypes(TypeRegistry& types) {
  types.Register<Animation>()
      .Method("Play", &Animation::Play)
      .Method("PlayQueued", &Animation::PlayQueued)
      .Method("IsPlaying", &Animation::IsPlaying);
  types.Register<Animator>()
      .Method("SetFloat", &Animator::SetFloat)
      .Method("GetFloat", &Animator::GetFloat);
  types.Register<AudioSource>()
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Property("isPlaying", [](AudioSource& s) { return s.isPlaying(); });
  // Velocities go through the setters, as the Bullet body has to learn of the change. Mass and
  // drag are registered with a getter alone.
  types.Register<Rigidbody>()
      .Property("mass", [](Rigidbody& b) { return b.mass(); })
      .Property("drag", [](Rigidbody& b) { return b.drag(); })
      .Property(
          "velocity", [](Rigidbody& b) { return b.velocity(); },
          [](Rigidbody& b, Vec3 v) { b.setVelocity(v); })
      .Property(
          "angularVelocity", [](Rigidbody& b) { return b.angularVelocity(); },
          [](Rigidbody& b, Vec3 v) { b.setAngularVelocity(v); })
      .Property("isSleeping", [](Rigidbody& b) { return b.IsSleeping(); });
  types.Register<DontDestroyOnLoad>();
  types.Register<SphereCollider>();
  types.Register<BoxCollider>();
  types.Register<CapsuleCollider>();
  types.Register<Camera>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("depth", &Camera::depth);
  // The optional area is not registered here; a scene sets it from C++.
  types.Register<SmoothFollow>()
      .Field("target", &SmoothFollow::target)
      .Field("distance", &SmoothFollow::distance)
      .Field("height", &SmoothFollow::height)
      .Field("heightDamping", &SmoothFollow::heightDamping)
      .Field("rotationDamping", &SmoothFollow::rotationDamping);
  types.Register<UiButton>()
      .Field("interactable", &UiButton::interactable)
      .Method("Press", &UiButton::Press)
      .Method("Release", &UiButton::Release)
      .Method("Click", &UiButton::Click);
  types.Register<UiText>().Field("text", &UiText::text).Field("fontSize", &UiText::fontSize);
  types.Register<UiImage>().Field("sprite", &UiImage::sprite);
  types.Register<ScreenTexture>().Field("texture", &ScreenTexture::texture);
  types.Register<ScreenText>().Field("text", &ScreenText::text);
  // Scripts take the network away (or give it back) the way a phone in a tunnel would.
  types.Register<NetworkReachability>("NetworkReachability")
      .StaticMethod("IsReachable", &NetworkReachability::IsReachable)
      .StaticMethod(
          "SetReachable", +[](bool reachable) { NetworkReachability::SetOverride(reachable); })
      .StaticMethod(
          "ClearOverride", +[] { NetworkReachability::SetOverride(std::nullopt); });
  // Scripts read and tap the reminders a headless run delivered.
  types.Register<PushModule>("Push")
      .StaticMethod(
          "Shown",
          +[] {
            const auto* shown = RecordedReminders();
            // The cast gives both branches the type int; without it the size would make the result
            // unsigned.
            return shown ? static_cast<int>(shown->shown().size()) : 0;
          })
      .StaticMethod(
          "OnScreen",
          +[] {
            const auto* shown = RecordedReminders();
            return shown ? shown->openCount() : 0;
          })
      .StaticMethod(
          "LastBody",
          +[] {
            const auto* shown = RecordedReminders();
            // The order of the tests matters: the pointer first, then the list, and back() once it
            // is known to hold something.
            return shown && !shown->shown().empty() ? shown->shown().back().body : std::string();
          })
      .StaticMethod(
          "TapLast",
          +[] {
            auto* shown = RecordedReminders();
            // Taps the newest reminder by its id. False when nothing was recorded, otherwise what
            // Click reports.
            return shown && !shown->shown().empty() &&
                   shown->Click(shown->shown().back().notificationId);
          })
      .StaticMethod(
          "Pending", +[] {
            PushModule* push = PushModule::Current();
            // The local service is tested separately because the module can run on another push
            // service, and then the count is 0.
            return push && push->local() ? push->local()->pendingCount() : 0;
          });
  types.Register<Application>("Application")
      .StaticMethod("QuitRequested", &Application::QuitRequested);
  RegisterPluginTypes(types);
}

}  // namespace

std::optional<AdProfile> ReadAdProfile(const std::filesystem::path& file, const AdProfile& base) {
  std::string error;
  // The limit of 1 << 20 is 1,048,576 bytes. On failure the reader leaves its reason in `error`
  // for the warning below.
  const std::optional<std::string> text = ReadFileText(file, kAdProfileLimit, error);
  if (!text) {
    Log::Warning("cannot read the ad profile " + OutsideText(file.string()) + " (" + error +
                 "): defaults kept");
    return std::nullopt;
  }
  // The content is judged by WithJson, which gets the file name too; the warning above covers
  // failed reads alone.
  return base.WithJson(*text, file.string());
}

// Each file is read over the result so far, so the later one wins. If the data directory's file
// changes two settings and `adProfile` changes one of them again, the other keeps its value from
// the first file. The viewer option is set before both, which lets either file override it.
AdProfile LoadAdProfile(const RuntimeOptions& options) {
  AdProfile profile;
  profile.simulatedViewer = options.simulatedAdViewer;
  auto apply = [&](const std::filesystem::path& file) {
    // A failed read leaves the profile as the previous layer made it.
    if (auto read = ReadAdProfile(file, profile)) profile = *read;
  };
  std::error_code ec;
  // With an error code, exists() does not throw but returns false. The player's file is optional,
  // so its absence passes without a warning.
  if (options.dataDir && std::filesystem::exists(*options.dataDir / "ad_profile.json", ec)) {
    apply(*options.dataDir / "ad_profile.json");
  }
  // Not checked for existence first: this file was asked for by name, so a missing one is warned
  // about in ReadAdProfile.
  if (options.adProfile) apply(*options.adProfile);
  return profile;
}

// Takes the options by value because the services in them are moved into the modules; the caller
// has to hand them over with std::move.
void InstallEngineModules(Engine& engine, RuntimeOptions options) {
  RegisterEngineTypes(engine.types());
  engine.random().Seed(options.seed);
  engine.AddModule<Input>();
  auto* input = engine.Module<Input>();
  // Ad events are delivered right after input, so an ad that opens covers the screen before the
  // UI routes this frame's touches.
  std::unique_ptr<AdNetworkSet> ads = std::move(options.adNetworks);
  // The profile files are read only on this path; a set supplied by the platform ignores them. The
  // simulation shares the engine's seed, so one number fixes both.
  if (!ads)
    ads = std::make_unique<SimulatedAdNetworks>(engine, LoadAdProfile(options), options.seed);
  engine.AddModule<AdNetworkModule>(std::move(ads));
  engine.AddModule<UiSystem>(engine, *input);
  engine.AddModule<PhysicsWorld>();
  engine.AddModule<Tweener>();
  engine.AddModule<SpriteStore>();
  if (options.audioDevice) {
    engine.AddModule<AudioSystem>(engine, std::move(options.audioDevice));
  } else {
    engine.AddModule<AudioSystem>(engine);
  }
  engine.AddModule<HttpModule>(std::move(options.httpTransport));
  engine.AddModule<WallClockModule>(std::move(options.wallClock));
  // The pointer is tested before the chosen branch moves it.
  engine.AddModule<Preferences>(options.preferenceStorage
                                    ? PreferenceStore::Open(std::move(options.preferenceStorage))
                                    : PreferenceStore::InMemory());
  engine.AddModule<PushModule>(engine, LocalPushSettings{}, std::move(options.reminderStorage),
                               std::move(options.notificationPresenter),
                               std::move(options.pushService));
  engine.AddModule<UrlOpenerModule>(std::move(options.urlOpener));
  // The phone's plug-in classes: the stand-in, sharing through the platform's share sheet or
  // its clipboard, or to one that only records.
  auto* toasts = engine.AddModule<Toasts>(engine);
  std::unique_ptr<Clipboard> clipboard = std::move(options.clipboard);
  // This fallback is the type the "Clipboard" registration looks for, which is how scripts can
  // read what was shared.
  if (!clipboard) clipboard = std::make_unique<RecordingClipboard>();
  auto plugin = std::make_unique<WebViewActivityPlugin>(*toasts, std::move(clipboard));
  // Must come before the plug-in is moved into its host, as `plugin` is null from then on.
  plugin->setShareSheet(std::move(options.shareSheet));
  engine.AddModule<PluginHost>(engine, std::move(plugin));
  engine.AddModule<FontModule>(std::move(options.fonts));
}

}  // namespace sevens
