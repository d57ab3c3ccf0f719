// The engine: owns the objects of the running scene, the clock, the random numbers, the
// routines and the timed calls, and the modules (physics, input, audio, UI, ...) that plug in.
//
// One frame, Frame(dt):
//   in:  the frame's unscaled duration; input injected since the last frame
//   1. time advances (game time by dt × time scale)
//   2. modules' BeginFrame (input, UI hit tests, audio catching up with real time, network
//      results)
//   3. fixed physics steps of 0.02 s of game time from an accumulator, at most
//      Time::maxFixedStepsPerFrame (the surplus is dropped): FixedUpdate calls, then the modules'
//      FixedStep (the physics world steps and reports trigger and collision enters)
//   4. Start of components enabled since the last frame
//   5. Update calls, then the modules' Update (tweens)
//   6. routines and timed calls that are due
//   7. LateUpdate calls (cameras follow here), then the modules' LateFrame
//   8. deferred destruction
//   9. scene loads requested this frame, then the scene-loaded event
//  10. OnGUI calls (immediate-mode UI), then the modules' EndFrame (the desktop renders here)
//   out: the new state of every object; anything added during a pass waits for the next pass
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace sevens {

class Engine;

// A pluggable part of the engine with hooks at fixed points of the frame.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void BeginFrame(Engine&) {}
  virtual void FixedStep(Engine&) {}
  virtual void Update(Engine&) {}
  virtual void LateFrame(Engine&) {}
  virtual void EndFrame(Engine&) {}
  // Before the objects of the old scene are destroyed.
  virtual void SceneUnloading(Engine&) {}
};

// Which of the frame hooks a module class overrides: the engine calls only those.
namespace module_hooks {
inline constexpr uint32_t kBeginFrame = 1u << 0;
inline constexpr uint32_t kFixedStep = 1u << 1;
inline constexpr uint32_t kUpdate = 1u << 2;
inline constexpr uint32_t kLateFrame = 1u << 3;
inline constexpr uint32_t kEndFrame = 1u << 4;
}  // namespace module_hooks

template <class T>
constexpr uint32_t HooksOf() {
  using Hook = void (EngineModule::*)(Engine&);
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::BeginFrame), Hook>) m |= module_hooks::kBeginFrame;
  if constexpr (!std::is_same_v<decltype(&T::FixedStep), Hook>) m |= module_hooks::kFixedStep;
  if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) m |= module_hooks::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateFrame), Hook>) m |= module_hooks::kLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::EndFrame), Hook>) m |= module_hooks::kEndFrame;
  return m;
}

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

using SceneBuilder = std::function<void(Engine&)>;

// A subscription that ends when it goes out of scope.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame of `unscaledDt` seconds (the order is at the top of this file).
  void Frame(float unscaledDt);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  ObjectRegistry& registry() { return registry_; }
  RoutineScheduler& routines() { return routines_; }
  // The classes whose members scenario scripts and tools may reach by name.
  TypeRegistry& types() { return types_; }

  // Objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Destroys the object and its children at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // Lookups visit active objects in creation order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindIncludingInactive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Every live object, in creation order.
  std::vector<GameObject*> AllObjects() const;
  // Calls `visit(object)` for every live object in creation order, without making a list, until
  // it returns false. `visit` creates and destroys nothing.
  template <class Visit>
  void ForEachObject(Visit visit) const {
    for (const auto& o : objects_) {
      if (!o->destroyed_ && !visit(*o)) return;
    }
  }

  // Scenes
  void RegisterScene(std::string name, SceneBuilder builder);
  // Loads at the end of the frame; false if no such scene is registered.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Loads now, outside a frame (tests, the runner's start).
  bool LoadSceneImmediately(std::string_view name);
  const SceneInfo& activeScene() const { return activeScene_; }
  bool sceneLoadPending() const { return pendingScene_.has_value(); }
  std::optional<int> BuildIndexOf(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(sceneList_.size()); }
  // The name registered at a build index from 0 to sceneCount() - 1.
  const std::string& sceneName(int buildIndex) const { return sceneList_.at(buildIndex).name; }
  Subscription OnSceneLoaded(std::function<void(const SceneInfo&)> handler);

  // Whether something draws the scenes (a window) rather than only running them (headless):
  // work that serves only the picture is left out where nothing draws. Set before any scene loads.
  bool drawn() const { return drawn_; }
  void setDrawn(bool drawn) { drawn_ = drawn; }

  // Measures every frame into `profile` (null stops it); the profile outlives its use here.
  void setProfile(FrameProfile* profile) {
    if (profile_) profile_->DropFrame();
    profile_ = profile;
  }

  // Tells every live component that the application went to the background or came back.
  void ApplicationPause(bool isPaused);

  // Modules, one per type, called in the order they were added.
  template <class T, class... Args>
  T* AddModule(Args&&... args);
  template <class T>
  T* Module() const;

  // Timed calls (Component::Invoke goes through these).
  void ScheduleStep(Component* owner, std::string step, double delay, double rate);
  void CancelSteps(const Component* owner, std::string_view step);
  bool HasScheduledStep(const Component* owner, std::string_view step) const;

  // While a build is open, components get their Awake and OnEnable only when it closes, so the
  // builder can fill in their fields first, as a scene file would. Scene builders run inside one.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };
  bool building() const { return buildDepth_ > 0; }

  // A count that moves whenever an object is created or destroyed, is re-parented, or gains or
  // loses a component: what is cached from the shape of the scene is good while it stands still.
  uint64_t structureVersion() const { return structureVersion_; }
  // A count that moves whenever an object's own active flag changes.
  uint64_t activityVersion() const { return activityVersion_; }
  // A count that moves whenever any object's own place, rotation, scale or parent changes: what is
  // worked out from where objects are is good while it and structureVersion stand still.
  uint64_t poseVersion() const { return poseVersion_; }

  // Called by components and objects; not for game code.
  void StructureChanged() { ++structureVersion_; }
  uint64_t& poseVersionOfTransforms() { return poseVersion_; }
  void ActivityChanged() { ++activityVersion_; }
  void Renamed(GameObject* o, std::string_view from, std::string_view to);
  void Retagged(GameObject* o, std::string_view from, std::string_view to);
  void ComponentAttached(Component* c);
  void DeferActivation(Component* c);
  void QueueStart(Component* c);

 private:
  struct TimedCall {
    Handle<Component> owner;
    const Component* ownerKey;
    std::string step;
    double due;
    double rate;
    bool cancelled = false;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Objects by one of their strings, each list in creation order, destroyed ones included until
  // they are freed: a lookup by name or tag reads one short list instead of every object.
  using ObjectIndex =
      std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;

  static void IndexAdd(ObjectIndex& index, std::string_view key, GameObject* o);
  static void IndexRemove(ObjectIndex& index, std::string_view key, const GameObject* o);
  static const std::vector<GameObject*>* IndexFind(const ObjectIndex& index, std::string_view key);
  static void IndexDropDestroyed(ObjectIndex& index);

  void EndBuild();
  // The pass's call is a template argument, so each pass calls its method directly.
  template <void (Component::*Method)()>
  void RunPass(std::vector<Component*>& list, FramePass pass);
  void RunPassMeasured(std::vector<Component*>& list, void (Component::*method)(), FramePass pass,
                       FrameProfile& profile);
  // The modules that override one frame hook, in the order they were added.
  using ModuleList = std::vector<std::pair<std::type_index, EngineModule*>>;
  void RunModules(const ModuleList& list, void (EngineModule::*hook)(Engine&), FramePass pass);
  template <class Work>
  void Measured(FramePass pass, Work work) {
    FrameProfile* const profile = profile_;
    if (!profile) {
      work();
      return;
    }
    const FrameProfile::Mark from = profile->Read();
    work();
    profile->AddPass(pass, from, profile->Read());
  }
  void RunStarts();
  void RunTimedCalls();
  void FlushDestroyed();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void PerformSceneLoad(int buildIndex);
  void CompactLists();

  Time time_;
  Random random_;
  ObjectRegistry registry_;
  RoutineScheduler routines_{time_};
  TypeRegistry types_;
  double fixedAccumulator_ = 0;
  uint64_t nextOrder_ = 1;

  std::vector<std::unique_ptr<GameObject>> objects_;
  ObjectIndex byName_, byTag_;
  std::vector<Component*> fixedList_, updateList_, lateList_, guiList_, startQueue_;
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  bool listsDirty_ = false;
  uint64_t structureVersion_ = 1;
  uint64_t activityVersion_ = 1;
  uint64_t poseVersion_ = 1;
  int buildDepth_ = 0;
  std::vector<Handle<Component>> pendingAwake_;

  std::vector<TimedCall> timedCalls_;
  bool runningTimedCalls_ = false;

  std::vector<SceneEntry> sceneList_;
  SceneInfo activeScene_;
  std::optional<int> pendingScene_;
  std::vector<std::pair<uint64_t, std::function<void(const SceneInfo&)>>> sceneLoadedHandlers_;
  uint64_t nextSubscription_ = 1;

  std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;
  ModuleList beginFrameModules_, fixedStepModules_, updateModules_, lateFrameModules_,
      endFrameModules_;
  FrameProfile* profile_ = nullptr;
  bool drawn_ = false;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T, class... Args>
T* Engine::AddModule(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  const std::type_index type(typeid(T));
  modules_.emplace_back(type, std::move(owned));
  constexpr uint32_t hooks = HooksOf<T>();
  if (hooks & module_hooks::kBeginFrame) beginFrameModules_.emplace_back(type, raw);
  if (hooks & module_hooks::kFixedStep) fixedStepModules_.emplace_back(type, raw);
  if (hooks & module_hooks::kUpdate) updateModules_.emplace_back(type, raw);
  if (hooks & module_hooks::kLateFrame) lateFrameModules_.emplace_back(type, raw);
  if (hooks & module_hooks::kEndFrame) endFrameModules_.emplace_back(type, raw);
  return raw;
}

template <class T>
T* Engine::Module() const {
  for (const auto& [type, module] : modules_) {
    if (type == std::type_index(typeid(T))) return static_cast<T*>(module.get());
  }
  return nullptr;
}

}  // namespace sevens
