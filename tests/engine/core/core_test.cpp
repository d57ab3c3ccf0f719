/*
 * Steps the engine frame by frame and checks what it calls, in which order and at what time.
 * Recorder writes its lifecycle calls to a log held by the test, and Timers counts routine steps
 * and timed calls, so order and timing become plain values to compare. Adding components and
 * switching them on or off acts at once, while destruction and scene loads wait for the end of a
 * frame; the tests therefore call Frame between such a request and its result. Lookup by name and
 * tag and the random numbers are checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sevens {
namespace {

// Records every lifecycle call it receives, with its own label.
class Recorder : public Component {
  SEVENS_COMPONENT(Recorder)
  explicit Recorder(std::vector<std::string>* log, std::string label = "R")
      : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Public so that tests and routines can put entries of their own between the engine's calls and
  // check the order of both in one log.
  void Note(const std::string& what) { log_->push_back(label_ + "." + what); }

 private:
  // Borrowed from the test. OnDestroy still writes to it, so it has to outlive the component.
  std::vector<std::string>* log_;
  std::string label_;
};

// Overrides nothing; it gives the lookup by type something to find.
class Plain : public Component {
  SEVENS_COMPONENT(Plain)
};

TEST(Lifecycle, FrameOrderAndCreationCalls) {
  // The log outlives the engine, whose objects still report when it shuts down.
  std::vector<std::string> log;
  Engine e;
  auto* o = e.CreateObject("A");
  auto* r = o->AddComponent<Recorder>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  log.clear();
  // The component comes in as a parameter and nothing is captured. A coroutine keeps copies of its
  // parameters, but captures live in the lambda object, which is gone at the end of this
  // statement, before the routine resumes.
  r->StartRoutine([](Recorder* self) -> Routine {
    for (;;) {
      co_await NextFrame();
      self->Note("Routine");
    }
  }(r));
  // The first frame runs Start and no physics step, and the second frame of the same length runs a
  // step first. In both, the routine resumes between Update and LateUpdate.
  e.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"R.Start", "R.Update", "R.Routine", "R.LateUpdate",
                                           "R.OnGUI"}));
  log.clear();
  e.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"R.FixedUpdate", "R.Update", "R.Routine", "R.LateUpdate",
                                           "R.OnGUI"}));
}

TEST(Lifecycle, FirstFrameAndPhysicsStepsPerFrame) {
  std::vector<std::string> log;
  Engine e;
  e.CreateObject("A")->AddComponent<Recorder>(&log);
  // A frame of no length gets Start out of the way without adding time for physics, so the counts
  // below begin from zero.
  e.Frame(0.0f);
  // Start is called once, before the first frame the component takes part in; the accumulator
  // gives 50 physics steps for a second of frames whatever the frame rate.
  for (int fps : {24, 60, 144}) {
    log.clear();
    for (int i = 0; i < fps; ++i) e.Frame(1.0f / fps);
    // 50 steps a second are 0.02 s each. A frame at 24 fps lasts 0.042 s and needs two or three
    // steps, while at 144 fps many frames have none, so the time left over must carry from frame
    // to frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "R.FixedUpdate"), 50) << fps;
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "R.Start"), 0);
}

TEST(Lifecycle, InactiveObjectsDeferAwakeAndDisabledComponentsSkipPasses) {
  std::vector<std::string> log;
  Engine e;
  auto* o = e.CreateObject("A");
  // Has to come before AddComponent, which would otherwise call Awake and OnEnable right away.
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&log);
  e.Frame(0.02f);
  EXPECT_TRUE(log.empty());
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  // Disabled before any frame has run Start, so Start is still owed. It comes in the first frame
  // after the component is enabled again, behind the OnEnable that setEnabled calls directly.
  r->setEnabled(false);
  log.clear();
  e.Frame(0.02f);
  EXPECT_EQ(log, std::vector<std::string>{});
  r->setEnabled(true);
  e.Frame(0.02f);
  EXPECT_EQ(log[0], "R.OnEnable");
  EXPECT_EQ(log[1], "R.Start");
}

// Activity in the hierarchy combines an object's own flag with its parents'. The child goes
// inactive and gets OnDisable at once but keeps its own flag, and Find passes over it while
// FindIncludingInactive does not.
TEST(Lifecycle, ParentDeactivationReachesChildren) {
  std::vector<std::string> log;
  Engine e;
  auto* parent = e.CreateObject("P");
  auto* child = e.CreateObject("C", &parent->transform());
  child->AddComponent<Recorder>(&log);
  log.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(log, std::vector<std::string>{"R.OnDisable"});
  EXPECT_EQ(e.Find("C"), nullptr);
  EXPECT_EQ(e.FindIncludingInactive("C"), child);
}

TEST(Handles, ReadNullAfterDeferredDestruction) {
  std::vector<std::string> log;
  Engine e;
  auto* o = e.CreateObject("A");
  auto* child = e.CreateObject("B", &o->transform());
  Handle<GameObject> ho(o), hc(child);
  Handle<Recorder> hr(child->AddComponent<Recorder>(&log));
  e.Frame(0.02f);
  log.clear();
  // Destroying the parent takes the child and its component along, which is why all three handles
  // read null after the next frame.
  e.Destroy(o);
  // Still there for the rest of the frame it was destroyed in.
  EXPECT_TRUE(ho);
  e.Frame(0.02f);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(log.back(), "R.OnDestroy");
  EXPECT_EQ(e.Find("A"), nullptr);
  // A reused slot does not revive an old handle.
  auto* fresh = e.CreateObject("C");
  EXPECT_FALSE(ho);
  EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(Lookup, ByNameAndTagInCreationOrder) {
  Engine e;
  for (int i = 0; i < 5; ++i) {
    auto* o = e.CreateObject("P" + std::to_string(i));
    o->setTag(i % 2 ? "Odd" : "Even");
  }
  // Inactive objects drop out of the tag search as well: P0, P2 and P4 are even, and P0 and P4 are
  // returned.
  e.Find("P2")->SetActive(false);
  auto evens = e.FindGameObjectsWithTag("Even");
  ASSERT_EQ(evens.size(), 2u);
  EXPECT_EQ(evens[0]->name(), "P0");
  EXPECT_EQ(evens[1]->name(), "P4");
  EXPECT_EQ(e.FindWithTag("Odd")->name(), "P1");
  e.Find("P0")->AddComponent<Plain>();
  EXPECT_EQ(e.FindObjectOfType<Plain>()->gameObject().name(), "P0");
}

// Results come in creation order, whatever order names and tags were given in. Each case changes
// three fresh objects and then compares both lookups by creation index.
TEST(Lookup, FollowsRenamesRetagsAndDestruction) {
  struct Case {
    const char* name;
    // Changes objects A, B, C (created in that order, named so, tagged "T").
    std::function<void(Engine&, std::vector<GameObject*>&)> change;
    // The objects that Find("X") and FindGameObjectsWithTag("T") then return, by creation index.
    int foundAsX;
    std::vector<int> taggedT;
  };
  const std::vector<Case> cases = {
      {"an older object renamed comes first",
       [](Engine&, auto& o) {
         // The younger object takes the name first, so a lookup that kept the order of renaming
         // would return 2 here instead of 0.
         o[2]->setName("X");
         o[0]->setName("X");
       },
       0,
       {0, 1, 2}},
      {"a renamed object is no longer found by its old name",
       [](Engine& e, auto& o) {
         o[1]->setName("X");
         o[1]->setName("B2");
         // The new object joins the list as index 3, which lets the case name it as the expected
         // result.
         o.push_back(e.CreateObject("X"));
       },
       3,
       {0, 1, 2}},
      {"a retagged object leaves and joins tags in creation order",
       [](Engine&, auto& o) {
         // Leaves the tag and comes back to it, and still has to be listed ahead of C.
         o[0]->setTag("U");
         o[0]->setTag("T");
         o[1]->setTag("U");
       },
       -1,
       {0, 2}},
      {"a destroyed object is gone before and after it is freed",
       [](Engine& e, auto& o) {
         o[0]->setName("X");
         o[1]->setName("X");
         // Two objects share the name X here, so once the older is gone the lookup has to move on
         // to B.
         e.Destroy(o[0]);
         e.Frame(0.02f);
       },
       1,
       {1, 2}},
  };
  for (const Case& c : cases) {
    Engine e;
    std::vector<GameObject*> objects;
    for (const char* name : {"A", "B", "C"}) {
      objects.push_back(e.CreateObject(name));
      objects.back()->setTag("T");
    }
    c.change(e, objects);
    // Compares addresses and never reads through them, because the list may still hold a pointer
    // to an object already freed.
    auto index = [&](const GameObject* o) {
      return int(std::find(objects.begin(), objects.end(), o) - objects.begin());
    };
    GameObject* x = e.Find("X");
    EXPECT_EQ(x ? index(x) : -1, c.foundAsX) << c.name;
    std::vector<int> tagged;
    for (GameObject* o : e.FindGameObjectsWithTag("T")) tagged.push_back(index(o));
    EXPECT_EQ(tagged, c.taggedT) << c.name;
    // The single lookup must agree with the first entry of the full list, or return null when that
    // is empty.
    EXPECT_EQ(e.FindWithTag("T"), tagged.empty() ? nullptr : objects[tagged[0]]) << c.name;
  }
}

// Counts game time with a routine, a timed call and a repeating timed call.
class Timers : public Component {
  SEVENS_COMPONENT(Timers)
  Timers() {
    // Ties a name to the code it runs; Invoke and InvokeRepeating refer to a step by that name.
    DefineStep("Once", [this] { ++once; });
    DefineStep("Tick", [this] { ++ticks; });
  }
  // Has no end of its own: it adds one step after each wait until it is stopped or its object is
  // destroyed.
  Routine Count(double every) {
    for (;;) {
      co_await Wait(every);
      ++routineSteps;
    }
  }
  int once = 0, ticks = 0, routineSteps = 0;
};

TEST(Time, TimeScaleZeroFreezesGameTimeRoutinesAndTimedCalls) {
  Engine e;
  auto* t = e.CreateObject("T")->AddComponent<Timers>();
  t->StartRoutine(t->Count(0.5));
  t->Invoke("Once", 1.0);
  t->InvokeRepeating("Tick", 0.25, 0.25);
  e.time().timeScale = 0;
  // 120 frames make 2 s of unscaled time while game time stays at 0, so neither the routine nor
  // the timed calls come due.
  for (int i = 0; i < 120; ++i) e.Frame(1 / 60.0f);
  EXPECT_EQ(e.time().time, 0.0);
  EXPECT_NEAR(e.time().unscaledTime, 2.0, 1e-4);
  EXPECT_EQ(t->routineSteps + t->once + t->ticks, 0);
  EXPECT_TRUE(t->IsInvoking("Once"));
  e.time().timeScale = 1;
  for (int i = 0; i < 60; ++i) e.Frame(1 / 60.0f);
  // One second of game time has now passed: waits of 0.5 s end at 0.5 and 1.0, Once is due at 1.0,
  // and Tick at 0.25, 0.5, 0.75 and 1.0.
  EXPECT_EQ(t->routineSteps, 2);
  EXPECT_EQ(t->once, 1);
  EXPECT_EQ(t->ticks, 4);
  EXPECT_FALSE(t->IsInvoking("Once"));
  t->CancelInvoke("Tick");
  for (int i = 0; i < 60; ++i) e.Frame(1 / 60.0f);
  EXPECT_EQ(t->ticks, 4);
}

TEST(Time, WaitEndsOnTheFrameItsTimeIsReached) {
  // 0.3 s at 60 frames per second is 18 frames, at 24 it is 7.2 so the 8th.
  for (auto [fps, frames] : {std::pair{60, 18}, {24, 8}, {5, 2}}) {
    Engine e;
    auto* t = e.CreateObject("T")->AddComponent<Timers>();
    t->StartRoutine(t->Count(0.3));
    int n = 0;
    // Counts frames up to and including the one in which the wait ends. At 5 fps, 0.3 s is 1.5
    // frames, so it is the second.
    while (t->routineSteps == 0) {
      e.Frame(1.0f / fps);
      ++n;
    }
    EXPECT_EQ(n, frames) << fps;
  }
}

TEST(Routines, SurviveDisableAndEndWithTheirObject) {
  Engine e;
  auto* o = e.CreateObject("T");
  auto* t = o->AddComponent<Timers>();
  t->StartRoutine(t->Count(0.1));
  t->setEnabled(false);
  for (int i = 0; i < 30; ++i) e.Frame(1 / 60.0f);
  // Half a second holds five waits of 0.1 s; asking for four leaves room for waits that end a
  // frame late.
  EXPECT_GE(t->routineSteps, 4);
  EXPECT_EQ(e.routines().RunningCount(t), 1u);
  e.Destroy(o);
  e.Frame(1 / 60.0f);
  for (int i = 0; i < 30; ++i) e.Frame(1 / 60.0f);
  // The component has been freed by now, so the count is asked for with null rather than with its
  // old pointer.
  EXPECT_EQ(e.routines().RunningCount(nullptr), 0u);
}

TEST(Routines, CanStopThemselves) {
  Engine e;
  auto* t = e.CreateObject("T")->AddComponent<Timers>();
  t->StartRoutine([](Timers* self) -> Routine {
    co_await NextFrame();
    ++self->once;
    // Called from inside the routine it stops. The routine must not be torn down while it runs:
    // the line after still executes, which makes the count 2, and nothing is left running
    // afterwards.
    self->StopAllRoutines();
    ++self->once;
  }(t));
  for (int i = 0; i < 3; ++i) e.Frame(1 / 60.0f);
  EXPECT_EQ(t->once, 2);
  EXPECT_EQ(e.routines().RunningCount(t), 0u);
}

TEST(Routines, UnknownTimedStepIsLoggedNotCrashed) {
  ScopedLogCapture capture;
  Engine e;
  auto* t = e.CreateObject("T")->AddComponent<Timers>();
  // Names are matched as text while the game runs, so a wrong one has to show up as a log line
  // with the component type and the name.
  t->Invoke("Missing", 0);
  e.Frame(1 / 60.0f);
  EXPECT_TRUE(capture.Contains("Timers has no step named 'Missing'"));
}

TEST(Scenes, DeferredLoadsKeepSurvivingObjects) {
  Engine e;
  std::vector<std::string> loaded;
  int builds = 0;
  // The builder runs on each load, not on registration. Registration order gives the build index,
  // so Boot is 0 and Menu is 1.
  e.RegisterScene("Boot", [&](Engine& en) {
    ++builds;
    auto* keeper = en.CreateObject("Keeper");
    en.DontDestroyOnLoad(keeper);
    en.CreateObject("BootOnly");
  });
  e.RegisterScene("Menu", [&](Engine& en) { en.CreateObject("MenuOnly"); });
  auto sub = e.OnSceneLoaded([&](const SceneInfo& s) { loaded.push_back(s.name); });
  ASSERT_TRUE(e.LoadSceneImmediately("Boot"));
  EXPECT_EQ(e.activeScene().buildIndex, 0);
  Handle<GameObject> keeper(e.Find("Keeper"));
  EXPECT_TRUE(e.LoadScene(1));
  // An unknown name is refused and leaves the load of Menu that is already waiting in place.
  EXPECT_FALSE(e.LoadScene("Nowhere"));
  // Nothing changes until the end of the frame.
  EXPECT_NE(e.Find("BootOnly"), nullptr);
  e.Frame(1 / 60.0f);
  EXPECT_EQ(e.activeScene().name, "Menu");
  EXPECT_EQ(e.Find("BootOnly"), nullptr);
  EXPECT_NE(e.Find("MenuOnly"), nullptr);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Boot", "Menu"}));
  EXPECT_EQ(builds, 1);
  // Ends the subscription, so loading Boot once more adds no third entry.
  sub.Reset();
  e.LoadScene("Boot");
  e.Frame(1 / 60.0f);
  EXPECT_EQ(loaded.size(), 2u);
}

TEST(RandomNumbers, SeededAndInclusive) {
  // Two generators with the same seed have to agree on every draw, which also makes the counts
  // below the same on each run.
  Random a(7), b(7);
  int seen[4] = {};
  for (int i = 0; i < 4000; ++i) {
    int v = a.Int(0, 3);
    ASSERT_EQ(v, b.Int(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    ++seen[v];
  }
  // Both ends of the range can come up, so four values share 4000 draws, about 1000 each. A range
  // that left out 3 would leave its count at 0.
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(a.Int(5, 5), 5);
  float f = a.Float(2, 3);
  EXPECT_GE(f, 2);
  EXPECT_LE(f, 3);
}

}  // namespace
}  // namespace sevens

namespace sevens {
namespace {

// An open BuildScope holds back Awake and OnEnable, so a builder can set fields that Awake will
// read. They run when the scope closes, but an inactive object keeps waiting until it is
// activated.
TEST(Lifecycle, BuildScopeLetsTheBuilderFillFieldsBeforeAwake) {
  std::vector<std::string> log;
  Engine e;
  Recorder* early;
  Recorder* hidden;
  {
    Engine::BuildScope build(e);
    early = e.CreateObject("A")->AddComponent<Recorder>(&log, "A");
    auto* off = e.CreateObject("B");
    off->SetActive(false);
    hidden = off->AddComponent<Recorder>(&log, "B");
    early->Note("filled");
    EXPECT_EQ(log, std::vector<std::string>{"A.filled"});
  }
  EXPECT_EQ(log, (std::vector<std::string>{"A.filled", "A.Awake", "A.OnEnable"}));
  hidden->gameObject().SetActive(true);
  EXPECT_EQ(log.back(), "B.OnEnable");
}

}  // namespace
}  // namespace sevens

namespace sevens {
namespace {

// Freeing must not depend on there being a component to tell about it.
TEST(Handles, AnObjectWithNoComponentsIsFreedToo) {
  Engine e;
  Handle<GameObject> h(e.CreateObject("Empty"));
  e.Destroy(h.get());
  e.Frame(0.02f);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace sevens
