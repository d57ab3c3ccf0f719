/*
 * Runs the frame's passes over component and module lists, and keeps the objects, name and tag
 * indexes, scenes and timed calls those passes work on. Destruction has two stages: DestroyNow and
 * DestroyComponentNow run the callbacks and set flags, then FlushDestroyed purges the lists and
 * indexes and frees the memory. Between the two, flagged objects are still listed, so lookups and
 * passes test the flags. Callbacks may add entries while a list is walked, so the pass loops go by
 * index up to a count taken at the start.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace sevens {
namespace {

// Slack for rounding in summed frame times: an accumulator at 0.0199999 still counts as a full
// step of 0.02, instead of putting the step off to the next frame.
constexpr double kTimeEpsilon = 1e-6;

Transform& RootOf(GameObject* object) {
  Transform* t = &object->transform();
  while (t->parent()) t = t->parent();
  return *t;
}

}  // namespace

Engine::Engine(uint64_t seed) : random_(seed) {}

Engine::~Engine() {
  // Objects go first, while the modules they talk to in OnDestroy still exist.
  std::vector<GameObject*> all = AllObjects();
  // DestroyNow recurses into children, so only roots are passed in. The pointers in the copy stay
  // valid through the loop because the objects are freed only by FlushDestroyed below.
  for (GameObject* o : all) {
    if (!o->transform().parent()) DestroyNow(o);
  }
  FlushDestroyed();
  objects_.clear();
  modules_.clear();
}

template <void (Component::*Method)()>
void Engine::RunPass(std::vector<Component*>& list, FramePass pass) {
  if (profile_) {
    RunPassMeasured(list, Method, pass, *profile_);
    return;
  }
  // A component attached by a callback lands past this count and waits for the next pass. Indexing
  // also survives the reallocation such a push can cause, which an iterator would not.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // isActiveAndEnabled, spelled out so the check of thousands of components a frame inlines.
    if (c->started_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy()) {
      (c->*Method)();
    }
  }
}

void Engine::Frame(float unscaledDt) {
  // Read once, so that BeginFrame and EndFrame reach the same profile even if setProfile is called
  // during the frame.
  FrameProfile* const profile = profile_;
  FrameProfile::Mark frameStart{};
  if (profile) {
    profile->BeginFrame();
    frameStart = profile->Read();
  }
  time_.unscaledDeltaTime = unscaledDt;
  time_.unscaledTime += unscaledDt;
  time_.deltaTime = unscaledDt * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunModules(beginFrameModules_, &EngineModule::BeginFrame, FramePass::kBeginFrame);

  // Fed with scaled time, so a time scale of 0 adds nothing. With steps of 0.02, an empty
  // accumulator and a frame of 0.05, two steps run and 0.01 carries over to the next frame.
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= step && steps < time_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    time_.fixedTime += step;
    // Code in a fixed step that reads deltaTime must see the step's length, not the frame's. The
    // frame's value is put back after each step, ready for Update.
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    RunPass<&Component::FixedUpdate>(fixedList_, FramePass::kFixedUpdate);
    RunModules(fixedStepModules_, &EngineModule::FixedStep, FramePass::kFixedStep);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // Reached only when the step cap ended the loop. The whole steps still owed are dropped and the
  // fraction kept: 0.05 left over with steps of 0.02 becomes 0.01.
  if (fixedAccumulator_ + kTimeEpsilon >= step) {
    fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
  }

  // RunPass skips components that have not started, so running this before Update gives a newly
  // enabled component its Start and first Update in the same frame.
  Measured(FramePass::kStart, [this] { RunStarts(); });
  RunPass<&Component::Update>(updateList_, FramePass::kUpdate);
  RunModules(updateModules_, &EngineModule::Update, FramePass::kModuleUpdate);

  Measured(FramePass::kRoutines, [this] { routines_.Tick(); });
  Measured(FramePass::kTimedCalls, [this] { RunTimedCalls(); });

  RunPass<&Component::LateUpdate>(lateList_, FramePass::kLateUpdate);
  RunModules(lateFrameModules_, &EngineModule::LateFrame, FramePass::kLateFrame);

  Measured(FramePass::kDestroy, [this] { FlushDestroyed(); });
  if (pendingScene_) {
    // The request is cleared before the load runs, so a LoadScene call made by the new scene's
    // Awake or by a loaded handler stays pending for the next frame.
    Measured(FramePass::kSceneLoad,
             [this] { PerformSceneLoad(*std::exchange(pendingScene_, std::nullopt)); });
  }

  // Components of a scene loaded just above have not had Start yet, so this pass skips them until
  // the next frame.
  RunPass<&Component::OnGUI>(guiList_, FramePass::kGui);
  RunModules(endFrameModules_, &EngineModule::EndFrame, FramePass::kEndFrame);
  if (profile) profile->EndFrame(frameStart, profile->Read());
}

void Engine::RunPassMeasured(std::vector<Component*>& list, void (Component::*method)(),
                             FramePass pass, FrameProfile& profile) {
  // The clock is read when the class changes, not after every call: a run of many small calls
  // of one class (a crowd of figures) is one interval, and measuring it costs little.
  const FrameProfile::Mark start = profile.Read();
  FrameProfile::Mark last = start;
  const Component* run = nullptr;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy()) {
      // For components of classes A, A, B the clock is read at the start, before B and at the end.
      // Time spent skipping inactive components falls into the interval that is open.
      if (run && run->classIndex() != c->classIndex()) {
        const FrameProfile::Mark now = profile.Read();
        profile.AddComponent(run->classIndex(), run->TypeName(), last, now);
        last = now;
      }
      run = c;
      (c->*method)();
    }
  }
  const FrameProfile::Mark end = profile.Read();
  if (run) profile.AddComponent(run->classIndex(), run->TypeName(), last, end);
  profile.AddPass(pass, start, end);
}

void Engine::RunModules(const ModuleList& list, void (EngineModule::*hook)(Engine&),
                        FramePass pass) {
  // A module added during the pass waits for the next one.
  const size_t count = list.size();
  FrameProfile* const profile = profile_;
  if (!profile) {
    for (size_t i = 0; i < count; ++i) (list[i].second->*hook)(*this);
    return;
  }
  const FrameProfile::Mark start = profile->Read();
  FrameProfile::Mark last = start;
  for (size_t i = 0; i < count; ++i) {
    (list[i].second->*hook)(*this);
    // One reading ends this module's interval and begins the next one's, so the intervals add up
    // to the whole pass.
    const FrameProfile::Mark now = profile->Read();
    profile->AddModule(list[i].first, last, now);
    last = now;
  }
  profile->AddPass(pass, start, last);
}

// The two flags keep a component that is disabled and enabled again before its Start from being
// queued twice, and one that has started from being queued at all.
void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Engine::RunStarts() {
  std::vector<Component*> queue;
  // Components enabled by a Start go into the emptied member queue and get their own Start next
  // frame.
  queue.swap(startQueue_);
  for (Component* c : queue) {
    // Cleared even when the component is skipped below, so that enabling it later can queue it
    // again.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::EndBuild() {
  // Scopes nest, and only the closing of the outermost one activates what was built.
  if (--buildDepth_ > 0) return;
  // Taken out first, because an Awake may open a build of its own, which fills and drains
  // pendingAwake_ again.
  auto pending = std::exchange(pendingAwake_, {});
  for (auto& h : pending) {
    Component* c = h.get();
    if (!c || c->destroying_ || !c->gameObject().activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Checked again because Awake may have disabled or destroyed the component. Each component
    // gets OnEnable right after its own Awake, before the next one's Awake; live_ stops a second
    // OnEnable if it was listed twice.
    if (c->enabled_ && !c->live_ && !c->destroying_ && c->gameObject().activeInHierarchy()) {
      c->live_ = true;
      c->OnEnable();
      QueueStart(c);
    }
  }
}

void Engine::DeferActivation(Component* c) { pendingAwake_.emplace_back(c); }

void Engine::ComponentAttached(Component* c) {
  StructureChanged();
  if (buildDepth_ > 0) pendingAwake_.emplace_back(c);
  c->order_ = nextOrder_++;
  // Appending keeps each list in order of attachment, which is thus the call order within a pass.
  // A component is listed only for the passes in its mask.
  if (c->passes_ & passes::kFixedUpdate) fixedList_.push_back(c);
  if (c->passes_ & passes::kUpdate) updateList_.push_back(c);
  if (c->passes_ & passes::kLateUpdate) lateList_.push_back(c);
  if (c->passes_ & passes::kGui) guiList_.push_back(c);
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  // Orders only grow, so a new object belongs at the end of its index lists, and lookups there
  // follow creation order.
  o->order_ = nextOrder_++;
  objects_.push_back(std::move(owned));
  IndexAdd(byName_, o->name(), o);
  IndexAdd(byTag_, o->tag(), o);
  StructureChanged();
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

void Engine::Destroy(GameObject* object) {
  // Queued as a handle, so an object gone before the flush resolves to null. Queuing it twice does
  // no harm: DestroyNow returns at once for a destroyed object.
  if (object) destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (component) componentDestroyQueue_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  // PerformSceneLoad tests the flag on roots alone, so the mark must go there. It keeps the root's
  // whole tree, including siblings of the given object.
  if (object) RootOf(object).gameObject().persistent_ = true;
}

void Engine::DestroyNow(GameObject* object) {
  if (object->destroyed_) return;
  // Set before any callback, so a nested call for the same object returns at once.
  object->destroyed_ = true;
  listsDirty_ = true;
  StructureChanged();
  // Iterates over a copy, since callbacks of the children may change the parent's child list.
  // Children finish their callbacks before this object's own components begin theirs.
  for (Transform* child : std::vector<Transform*>(object->transform().children())) {
    DestroyNow(&child->gameObject());
  }
  for (auto& c : object->components_) DestroyComponentNow(c.get());
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  // The callbacks mirror what the component has received: OnDisable only if it is live, OnDestroy
  // only if it had its Awake.
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->destroying_ = true;
  // Done after the callbacks, so routines and timed calls that OnDisable or OnDestroy started are
  // stopped too.
  routines_.StopAll(c);
  CancelSteps(c, {});
  listsDirty_ = true;
  StructureChanged();
}

void Engine::FlushDestroyed() {
  // Destruction may queue more (OnDestroy destroying others); drain until quiet.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto objects = std::exchange(destroyQueue_, {});
    auto components = std::exchange(componentDestroyQueue_, {});
    for (auto& h : objects) {
      if (GameObject* o = h.get()) DestroyNow(o);
    }
    for (auto& h : components) {
      if (Component* c = h.get()) DestroyComponentNow(c);
    }
  }
  if (!listsDirty_) return;
  // Must come before the components are freed below, because it reads destroying_ through the raw
  // pointers in the lists.
  CompactLists();
  for (auto& o : objects_) {
    auto& comps = o->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const std::unique_ptr<Component>& c) { return c->destroying_; }),
                comps.end());
  }
  std::vector<std::unique_ptr<GameObject>> dead;
  // Moving the owners out leaves nulls in objects_, which the next statement removes. The objects
  // themselves live on in dead until the indexes and transforms have let go of them.
  for (auto& o : objects_) {
    if (o->destroyed_) dead.push_back(std::move(o));
  }
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  if (!dead.empty()) {
    IndexDropDestroyed(byName_);
    IndexDropDestroyed(byTag_);
  }
  // Detach first, so no transform points at a freed parent or child.
  for (auto& o : dead) o->transform().SetParent(nullptr, false);
  dead.clear();
  listsDirty_ = false;
}

void Engine::CompactLists() {
  auto dead = [](Component* c) { return c->destroying_; };
  // The start queue is included, so a component destroyed while waiting for its Start leaves no
  // dangling pointer there.
  for (auto* list : {&fixedList_, &updateList_, &lateList_, &guiList_, &startQueue_}) {
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  }
}

// Keeps each list sorted by creation order. If a list holds orders 3 and 9, an object of order 5
// renamed to that key goes between them, so Find does not depend on when it was renamed.
void Engine::IndexAdd(ObjectIndex& index, std::string_view key, GameObject* o) {
  auto it = index.find(key);
  if (it == index.end()) it = index.emplace(std::string(key), std::vector<GameObject*>{}).first;
  auto& list = it->second;
  // Mostly the newest object, so at the end; a renamed older one goes to its place.
  auto at = std::upper_bound(
      list.begin(), list.end(), o,
      [](const GameObject* a, const GameObject* b) { return a->order() < b->order(); });
  list.insert(at, o);
}

void Engine::IndexRemove(ObjectIndex& index, std::string_view key, const GameObject* o) {
  auto it = index.find(key);
  if (it == index.end()) return;
  std::erase(it->second, o);
  // Empty lists are dropped so that names no longer in use do not pile up as keys.
  if (it->second.empty()) index.erase(it);
}

const std::vector<GameObject*>* Engine::IndexFind(const ObjectIndex& index, std::string_view key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : &it->second;
}

// Reads destroyed_ through the pointers, so it must run before the dead objects are freed.
void Engine::IndexDropDestroyed(ObjectIndex& index) {
  for (auto it = index.begin(); it != index.end();) {
    std::erase_if(it->second, [](const GameObject* o) { return o->destroyed_; });
    it = it->second.empty() ? index.erase(it) : std::next(it);
  }
}

// The old string must be the key the object is filed under; otherwise its old entry would stay
// behind.
void Engine::Renamed(GameObject* o, std::string_view from, std::string_view to) {
  IndexRemove(byName_, from, o);
  IndexAdd(byName_, to, o);
}

void Engine::Retagged(GameObject* o, std::string_view from, std::string_view to) {
  IndexRemove(byTag_, from, o);
  IndexAdd(byTag_, to, o);
}

// An inactive or destroyed object does not end the search: a later one of the same name is
// returned if it is active.
GameObject* Engine::Find(std::string_view name) const {
  if (const auto* list = IndexFind(byName_, name)) {
    for (GameObject* o : *list) {
      if (!o->destroyed_ && o->activeInHierarchy()) return o;
    }
  }
  return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
  if (const auto* list = IndexFind(byName_, name)) {
    for (GameObject* o : *list) {
      if (!o->destroyed_) return o;
    }
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  if (const auto* list = IndexFind(byTag_, tag)) {
    for (GameObject* o : *list) {
      if (!o->destroyed_ && o->activeInHierarchy()) return o;
    }
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (const auto* list = IndexFind(byTag_, tag)) {
    out.reserve(list->size());
    for (GameObject* o : *list) {
      if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    }
  }
  return out;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    if (!o->destroyed_) out.push_back(o.get());
  }
  return out;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  sceneList_.push_back({std::move(name), std::move(builder)});
}

// The build index is the position in order of registration. If a name was registered twice, the
// first one is found.
std::optional<int> Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < sceneList_.size(); ++i) {
    if (sceneList_[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool Engine::LoadScene(std::string_view name) {
  auto index = BuildIndexOf(name);
  if (!index) {
    Log::Error("no scene named '" + std::string(name) + "'");
    return false;
  }
  // Only one request is held: a later one in the same frame replaces it, while a failed call
  // leaves it as it was.
  pendingScene_ = *index;
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

bool Engine::LoadSceneImmediately(std::string_view name) {
  auto index = BuildIndexOf(name);
  if (!index) {
    Log::Error("no scene named '" + std::string(name) + "'");
    return false;
  }
  PerformSceneLoad(*index);
  return true;
}

void Engine::PerformSceneLoad(int buildIndex) {
  // Modules hear of the unload first, while they can still reach the old scene's objects.
  for (auto& [type, m] : modules_) m->SceneUnloading(*this);
  for (auto& o : objects_) {
    if (!o->destroyed_ && !o->transform().parent() && !o->persistent_) DestroyNow(o.get());
  }
  FlushDestroyed();
  // Set before the builder runs, so the builder and the Awake calls that follow already see the
  // new scene as active.
  activeScene_ = {sceneList_[buildIndex].name, buildIndex};
  {
    // The inner block closes the build, and with it runs Awake and OnEnable, before the loaded
    // handlers are called.
    BuildScope build(*this);
    sceneList_[buildIndex].builder(*this);
  }
  // Handlers may subscribe or cancel while they run, which changes the member list, so the loop
  // uses a copy.
  auto handlers = sceneLoadedHandlers_;
  for (auto& [id, handler] : handlers) handler(activeScene_);
}

Subscription Engine::OnSceneLoaded(std::function<void(const SceneInfo&)> handler) {
  uint64_t id = nextSubscription_++;
  sceneLoadedHandlers_.emplace_back(id, std::move(handler));
  // Cancels by id because positions shift as other handlers are erased. The closure holds this
  // engine's pointer, so the subscription must end before the engine does.
  return Subscription([this, id] {
    std::erase_if(sceneLoadedHandlers_, [id](const auto& e) { return e.first == id; });
  });
}

void Engine::ApplicationPause(bool isPaused) {
  for (GameObject* o : AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    // Handles are collected first, since a callback may add components and so reallocate the
    // object's own list.
    std::vector<Handle<Component>> components;
    for (const auto& c : o->components()) components.emplace_back(c.get());
    for (const Handle<Component>& h : components) {
      Component* c = h.get();
      if (c && c->live_ && !c->destroying_) c->OnApplicationPause(isPaused);
    }
  }
}

// Due times are in game time, so the time scale slows or stops them. At time 10, a delay of 2 and
// a rate of 0.5 give runs due at 12, 12.5 and 13; a rate of 0 gives one run.
void Engine::ScheduleStep(Component* owner, std::string step, double delay, double rate) {
  timedCalls_.push_back(
      {Handle<Component>(owner), owner, std::move(step), time_.time + delay, rate});
}

void Engine::CancelSteps(const Component* owner, std::string_view step) {
  for (TimedCall& t : timedCalls_) {
    if (t.ownerKey == owner && (step.empty() || t.step == step)) t.cancelled = true;
  }
  // While RunTimedCalls is walking the list by index, entries are only marked, as erasing would
  // shift those it has yet to visit; it erases them when done.
  if (!runningTimedCalls_)
    std::erase_if(timedCalls_, [](const TimedCall& t) { return t.cancelled; });
}

bool Engine::HasScheduledStep(const Component* owner, std::string_view step) const {
  return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& t) {
    return !t.cancelled && t.ownerKey == owner && (step.empty() || t.step == step);
  });
}

void Engine::RunTimedCalls() {
  runningTimedCalls_ = true;
  // A call scheduled by a step waits for the next frame, even with no delay.
  const size_t count = timedCalls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (timedCalls_[i].cancelled) continue;
    Component* owner = timedCalls_[i].owner.get();
    if (!owner || owner->destroying_) {
      timedCalls_[i].cancelled = true;
      continue;
    }
    if (time_.time + kTimeEpsilon < timedCalls_[i].due) continue;
    // Copied because RunStep may schedule more calls and reallocate timedCalls_. For the same
    // reason the entry is updated before the step runs and not touched afterwards.
    std::string step = timedCalls_[i].step;
    if (timedCalls_[i].rate > 0) {
      // Counted from the old due time, so lateness does not add up: due at 1.0 with a rate of 0.5
      // and run at 1.03, it is next due at 1.5. A call runs at most once a frame, even when
      // several periods have passed.
      timedCalls_[i].due += timedCalls_[i].rate;
    } else {
      // Marked before the step runs, so within it HasScheduledStep no longer counts this call, and
      // the step may schedule itself anew.
      timedCalls_[i].cancelled = true;
    }
    if (!owner->RunStep(step)) {
      Log::Error(std::string(owner->TypeName()) + " has no step named '" + step + "'");
    }
  }
  runningTimedCalls_ = false;
  std::erase_if(timedCalls_, [](const TimedCall& t) { return t.cancelled; });
}

}  // namespace sevens
