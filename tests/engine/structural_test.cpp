// Hostile tree changes from inside hooks, sequences and scene loads: each case is one a
// component could plausibly do, and each must leave the lifecycle consistent (the
// sanitizer build catches the ones that would touch freed memory).
#include <limits>

#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// Changes the object tree, the scene or running sequences from inside hooks and callbacks, then
// checks which hooks ran and in what order. Rec components write their hook calls to a journal as
// "name.Hook" and offer callbacks such as onDisable, where a test plants its change. NoFrameHooks
// drops the per-frame entries so that a comparison sees just the lifecycle. Tests that loop over
// cases open a nested Runtime with its own journal, which keeps one case's objects out of the
// next. The later tests cover scene load requests, pausing, quitting, screen size, and what
// physics steps see of input.
Journal NoFrameHooks(Journal j) {
  std::erase_if(j, [](const std::string& l) {
    return l.ends_with(".FixedUpdate") || l.ends_with(".Update") || l.ends_with(".LateUpdate");
  });
  return j;
}

struct Family : EngineTest {
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  Rec* p = nullptr;
  Rec* c = nullptr;
  void SetUp() override {
    parent = &GameObject::Create("Parent");
    p = &parent->AddComponent<Rec>(j, "p");
    child = &GameObject::Create("Child", &parent->transform());
    c = &child->AddComponent<Rec>(j, "c");
    // One frame lets Awake, OnEnable and Start happen, and Take throws their entries away, so a
    // test begins with a settled pair and an empty journal.
    rt.Frame(0.02f);
    Take();
  }
};

TEST_F(Family, ChildDestroyingItsParentFromOnDisable) {
  struct Case {
    const char* what;
    bool destroyChild;  // else the parent is the one destroyed first
    Journal expected;
  };
  // In the first case the child is already going down when its callback toggles the parent, so the
  // parent alone answers with OnDisable and OnEnable. The child then finishes with OnDestroy, and
  // the parent gets its own closing pair. In the second case the parent is already dying, so the
  // callback's three calls add no entry.
  for (Case k : {Case{"child destroyed, its OnDisable destroys the parent and toggles it",
                      true,
                      {"c.OnDisable", "p.OnDisable", "p.OnEnable", "c.OnDestroy", "p.OnDisable",
                       "p.OnDestroy"}},
                 Case{"parent destroyed, the child's OnDisable asks again",
                      false,
                      {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}}}) {
    Runtime local;
    Journal jj;
    auto& par = GameObject::Create("Parent");
    par.AddComponent<Rec>(jj, "p");
    auto& kid = GameObject::Create("Child", &par.transform());
    auto& kr = kid.AddComponent<Rec>(jj, "c");
    local.Frame(0.02f);
    jj.clear();
    kr.onDisable = [&par] {
      Destroy(par);
      par.SetActive(false);
      par.SetActive(true);  // a dying object stays inactive; a live one comes back
    };
    Destroy(k.destroyChild ? kid : par);
    local.Frame(0.02f);
    EXPECT_EQ(NoFrameHooks(jj), k.expected) << k.what;
    // Both objects are gone within this one frame, even the parent whose destruction was asked for
    // while the frame was already destroying the child.
    EXPECT_TRUE(SceneManager::RootObjects().empty()) << k.what;
    local.Frame(0.02f);
    EXPECT_EQ(NoFrameHooks(jj), k.expected) << k.what << ": nothing more after the frame";
  }
}

TEST_F(Family, DyingChildCannotBeMovedOutOfItsDyingParent) {
  auto& shelter = GameObject::Create("Shelter");
  // Runs while the parent's destruction is taking the child down. If the move went through,
  // Shelter would be left holding a child that is about to be freed.
  c->onDisable = [&] { child->transform().SetParent(&shelter.transform()); };
  Destroy(*parent);
  rt.Frame(0.02f);
  EXPECT_TRUE(log.Has("cannot re-parent 'Parent/Child': it is being destroyed"));
  EXPECT_EQ(shelter.transform().childCount(), 0u);
  rt.Frame(0.02f);  // the sanitizer build sees any use of the freed child here
  EXPECT_EQ(SceneManager::RootObjects(), (std::vector<GameObject*>{&shelter}));
}

TEST_F(Family, DestroyThenSetActiveInTheSameFrame) {
  struct Case {
    const char* what;
    std::vector<bool> toggles;  // SetActive calls on the parent after Destroy
    Journal now, atEnd;
  };
  std::vector<Case> cases = {
      {"switched off: OnDisable now, only OnDestroy at the end",
       {false},
       {"p.OnDisable", "c.OnDisable"},
       {"p.OnDestroy", "c.OnDestroy"}},
      {"off and on again: enabled again, then the end-of-frame pair",
       {false, true},
       {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"},
       {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
  };
  for (auto& k : cases) {
    Runtime local;
    Journal jj;
    auto& par = GameObject::Create("Parent");
    par.AddComponent<Rec>(jj, "p");
    GameObject::Create("Child", &par.transform()).AddComponent<Rec>(jj, "c");
    local.Frame(0.02f);
    jj.clear();
    Destroy(par);
    // Destroy takes effect at the end of the frame, so until then SetActive works as usual and
    // runs its hooks inside the call. Parent entries come before child entries, when switching off
    // as well as on.
    for (bool on : k.toggles) par.SetActive(on);
    EXPECT_EQ(jj, k.now) << k.what;
    EXPECT_TRUE(par.destroyPending());
    jj.clear();
    local.Frame(0.02f);
    // An object that is already off gets no second OnDisable. One that was switched on again gets
    // the full pair.
    EXPECT_EQ(NoFrameHooks(jj), k.atEnd) << k.what;
  }
}

TEST_F(Family, ParentReactivatedFromItsOwnOnDisableKeepsItsNewSequences) {
  struct Looper : Component {
    VZ_COMPONENT(Looper)
    int ticks = 0;
    // One-shot guard: without it each later deactivation would switch the object straight back on.
    bool reenter = true;
    Sequence Loop() {
      for (;;) {
        ++ticks;
        co_await NextFrame{};
      }
    }
    void OnEnable() override { StartCoroutine(Loop()); }
    void OnDisable() override {
      if (!reenter) return;
      reenter = false;
      gameObject().SetActive(true);  // changes its mind
    }
  };
  auto& g = GameObject::Create("Moody");
  auto& l = g.AddComponent<Looper>();
  rt.Frame(0.02f);
  // OnDisable switches the object on again inside this call, and the nested OnEnable starts a
  // second Loop before the deactivation has returned. The deactivation must end the old loop and
  // leave the new one.
  g.SetActive(false);
  EXPECT_TRUE(g.activeInHierarchy());
  EXPECT_EQ(l.runningSequenceCount(), 1u) << "the sequence started by the nested OnEnable";
  int before = l.ticks;
  Frames(2);
  // One tick a frame means one live loop. Two loops would add 4 here, and none would add 0.
  EXPECT_EQ(l.ticks, before + 2);
}

TEST_F(EngineTest, ActivationsFromOnEnableDuringASceneLoad) {
  // Both pointers live outside the scene function because the onEnable callback uses them after
  // that function has returned.
  GameObject* sleeper = nullptr;
  GameObject* doomed = nullptr;
  SceneManager::RegisterScene("structural.wake", [&] {
    auto& first = GameObject::Create("First");
    auto& r = first.AddComponent<Rec>(j, "first");
    sleeper = &GameObject::Create("Sleeper");
    sleeper->AddComponent<Rec>(j, "sleeper");
    // Switched off before its hooks have run, so even Awake waits until something activates it.
    sleeper->SetActive(false);
    doomed = &GameObject::Create("Doomed");
    doomed->AddComponent<Rec>(j, "doomed");
    GameObject::Create("Last").AddComponent<Rec>(j, "last");
    // Can be set after AddComponent because a scene's objects get their hooks only once the scene
    // function has built them all.
    r.onEnable = [&] {
      sleeper->SetActive(true);
      doomed->SetActive(false);  // its hooks have not run yet: it never wakes
      GameObject::Create("Spawned").AddComponent<Rec>(j, "spawned");
    };
  });
  rt.Boot("structural.wake");
  rt.Frame(0.02f);
  // Sleeper and Spawned wake inside First's OnEnable, and so ahead of Last. Start goes by creation
  // instead: Last was created before Spawned and starts before it, though it woke later.
  EXPECT_EQ(NoFrameHooks(Take()),
            (Journal{"first.Awake", "first.OnEnable", "sleeper.Awake", "sleeper.OnEnable",
                     "spawned.Awake", "spawned.OnEnable", "last.Awake", "last.OnEnable",
                     // Enabled at step 1 of this frame, so all start at its step 2.
                     "first.Start", "sleeper.Start", "last.Start", "spawned.Start"}));
  EXPECT_FALSE(doomed->activeInHierarchy());
  // The first activation brings the Awake that was held back, and both hooks run inside this call.
  doomed->SetActive(true);
  EXPECT_EQ(Take(), (Journal{"doomed.Awake", "doomed.OnEnable"}));
}

TEST_F(EngineTest, LiveObjectMovedUnderAnObjectBeingBuiltWakesWithIt) {
  auto& wanderer = GameObject::Create("Wanderer");
  wanderer.AddComponent<Rec>(j, "w");
  Take();
  GameObject* box = nullptr;
  {
    // Holds back the hooks of objects created inside the braces until the scope closes, so Box is
    // not awake yet when it takes in the live Wanderer.
    SpawnScope scope;
    box = &GameObject::Create("Box");
    box->AddComponent<Rec>(j, "box");
    wanderer.transform().SetParent(&box->transform());
  }
  EXPECT_TRUE(wanderer.activeInHierarchy());
  // Wanderer is disabled on moving under a parent that is not awake, then enabled after it. It has
  // no second Awake, since it had one when it was first made.
  EXPECT_EQ(Take(), (Journal{"w.OnDisable", "box.Awake", "box.OnEnable", "w.OnEnable"}));
}

class SelfDestroyer : public Component {
 public:
  VZ_COMPONENT(SelfDestroyer)
  Journal* j = nullptr;
  Sequence Run() {
    j->push_back("step1");
    Destroy(gameObject());
    co_await NextFrame{};
    // The object is marked for destruction but still usable here, and the flag is written as 1.
    j->push_back("step2 " + std::to_string(gameObject().destroyPending()));
    co_await Wait{0.01f};
    j->push_back("never");
  }
  Sequence Nested() {
    j->push_back("outer");
    co_await Run();
    j->push_back("never outer");
  }
  // Records how many sequences are left when the hook runs. The expected 0 means they are ended
  // before OnDisable is called.
  void OnDisable() override { j->push_back("OnDisable " + std::to_string(runningSequenceCount())); }
};

TEST_F(EngineTest, SequenceThatDestroysItsOwnObject) {
  for (bool nested : {false, true}) {
    Runtime local;
    Journal jj;
    auto& g = GameObject::Create("Self");
    auto& s = g.AddComponent<SelfDestroyer>();
    s.j = &jj;
    // The component is freed inside the next frame, so the test asks this reference afterwards
    // instead of touching s.
    Ref<SelfDestroyer> ref = s;
    local.Frame(0.02f);  // started: it destroys itself in a later frame
    // "step1" and the Destroy call happen inside this start. The next frame resumes the body once
    // for "step2", and the object goes at the end of that same frame, before the 0.01 s wait can
    // finish.
    s.StartCoroutine(nested ? s.Nested() : s.Run());
    local.Frame(0.02f);
    Journal expected = {"step1", "step2 1", "OnDisable 0"};
    // The nested run differs by its first line alone: the outer body is dropped along with the
    // inner one it awaits, so "never outer" is not written.
    if (nested) expected.insert(expected.begin(), "outer");
    EXPECT_EQ(jj, expected) << (nested ? "nested" : "plain");
    EXPECT_FALSE(ref);
    for (int i = 0; i < 3; ++i) local.Frame(0.02f);
    EXPECT_EQ(jj, expected);
  }
}

class LateStarter : public Component {
 public:
  VZ_COMPONENT(LateStarter)
  explicit LateStarter(int* steps) : steps_(steps) {}
  Sequence Tick() {
    for (;;) {
      ++*steps_;
      co_await NextFrame{};
    }
  }
  int* steps_;  // outlives the component
  // Both hooks run when the object can no longer carry a sequence, so the start must be refused
  // before the first step, which would already raise the counter.
  void OnDisable() override { StartCoroutine(Tick()); }
  void OnDestroy() override { StartCoroutine(Tick()); }
};

TEST_F(EngineTest, SequenceStartedFromOnDisableOrOnDestroyNeverRuns) {
  int steps = 0;
  auto& g = GameObject::Create("Late");
  auto& s = g.AddComponent<LateStarter>(&steps);
  rt.Frame(0.02f);
  g.SetActive(false);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(s.runningSequenceCount(), 0u);
  EXPECT_TRUE(log.Has("sequence not started: object 'Late' is inactive (LateStarter)"));
  // Active once more, so that the destruction goes through OnDisable as well as OnDestroy and
  // tries both starts.
  g.SetActive(true);
  Destroy(g);
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_EQ(steps, 0);
}

struct LoadRequests : EngineTest {
  void SetUp() override {
    for (const char* name : {"req.a", "req.b", "req.c"})
      SceneManager::RegisterScene(name, [this, name] {
        // Skips the four characters of "req.", so scene "req.b" journals as "b" and its entries
        // begin with "b.".
        GameObject::Create(name).AddComponent<Rec>(j, std::string(name).substr(4));
      });
    rt.Boot("req.a");
    rt.Frame(0.02f);
    Take();
  }
  // Frames until the active scene is `name` (at most 10), or -1.
  int FramesUntil(const char* name) {
    for (int i = 1; i <= 10; ++i) {
      rt.Frame(0.02f);
      if (SceneManager::GetActiveSceneName() == name) return i;
    }
    return -1;
  }
};

TEST_F(LoadRequests, TwoSyncLoadsInOneFrameTheLastOneWins) {
  SceneManager::LoadScene("req.b");
  // Both requests wait for the next frame, where the second has already replaced the first. Scene
  // b is therefore never built and leaves no entry.
  SceneManager::LoadScene("req.c");
  EXPECT_EQ(FramesUntil("req.c"), 1);
  for (auto& l : Take()) EXPECT_FALSE(l.starts_with("b.")) << l;
}

TEST_F(LoadRequests, AsyncAskedAfterASyncLoadIsNotLost) {
  SceneManager::LoadScene("req.b");
  AsyncOperation& op = SceneManager::LoadSceneAsync("req.c");
  // The async load takes five frames where a plain load takes one. The earlier request for b is
  // given up, not carried out on the way.
  EXPECT_EQ(FramesUntil("req.c"), 5);
  EXPECT_TRUE(op.isDone());
  for (auto& l : Take()) EXPECT_FALSE(l.starts_with("b.")) << l;
}

TEST_F(LoadRequests, SyncAskedAfterAnAsyncLoadReplacesIt) {
  AsyncOperation& op = SceneManager::LoadSceneAsync("req.c");
  rt.Frame(0.02f);
  SceneManager::LoadScene("req.b");
  EXPECT_EQ(FramesUntil("req.b"), 1);
  // Eight frames are more than the five an async load needs, so a request that had survived would
  // have switched to c by now.
  for (int i = 0; i < 8; ++i) rt.Frame(0.02f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "req.b");
  // A replaced operation does not report done, so code that waits for isDone alone would wait for
  // good.
  EXPECT_FALSE(op.isDone());
}

TEST_F(LoadRequests, AsyncAskedDuringALoadStartsAtZero) {
  AsyncOperation* op = nullptr;
  SceneManager::RegisterScene("req.redirect", [&] {
    // The callback is attached after AddComponent, which works because Awake is held until the
    // scene function returns.
    GameObject::Create("Redirect").AddComponent<Rec>(j, "redirect").onAwake = [&] {
      op = &SceneManager::LoadSceneAsync("req.c");
    };
  });
  SceneManager::LoadScene("req.redirect");
  rt.Frame(0.02f);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->progress(), 0.0f) << "asked at step 1 of this frame (a load asked between frames)";
  rt.Frame(0.02f);
  EXPECT_EQ(op->progress(), 0.25f);

  // Cleared so that the check below cannot pass on the pointer left by the first load.
  op = nullptr;
  AsyncOperation& first = SceneManager::LoadSceneAsync("req.redirect");
  while (!first.isDone()) rt.Frame(0.02f);  // replaced at step 1; its Awake asks again
  ASSERT_NE(op, nullptr);
  // The frame that finishes one async load must not also advance the one its new scene has just
  // asked for.
  EXPECT_EQ(op->progress(), 0.0f) << "asked at step 1 by the scene an async load brought in";
}

TEST_F(EngineTest, PhysicsAccumulationCarriesAcrossAPause) {
  struct Steps : Component {
    VZ_COMPONENT(Steps)
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto& s = GameObject::Create("Phys").AddComponent<Steps>();
  rt.Frame(0.015f);
  EXPECT_EQ(s.n, 0);
  rt.SetPaused(true);
  // Five seconds of frames: had they counted, physics would have had steps to catch up on after
  // the pause.
  for (int i = 0; i < 50; ++i) rt.Frame(0.1f);  // no frame, no game time, no steps
  EXPECT_EQ(s.n, 0);
  EXPECT_FLOAT_EQ(Time::time(), 0.015f);
  rt.SetPaused(false);
  rt.Frame(0.01f);  // 0.015 carried + 0.01: one step, 0.005 left
  EXPECT_EQ(s.n, 1);
  // 0.005 left over plus 0.01 makes 0.015, short of the 0.02 step. The last 0.005 completes it.
  rt.Frame(0.01f);
  EXPECT_EQ(s.n, 1);
  rt.Frame(0.005f);
  EXPECT_EQ(s.n, 2);
  EXPECT_FLOAT_EQ(Time::time(), 0.04f);
}

TEST_F(EngineTest, QuitFromInsideAnApplicationEventIsRefused) {
  struct Quitter : Component {
    VZ_COMPONENT(Quitter)
    void OnApplicationPause(bool) override { Runtime::Current().Quit(); }
  };
  // The quitting component is made before the recording one, whose entry shows that the pause
  // event still reached it after the refused call.
  GameObject::Create("Q").AddComponent<Quitter>();
  GameObject::Create("After").AddComponent<Rec>(j, "after");
  Take();
  rt.SetPaused(true);
  EXPECT_EQ(Take(), (Journal{"after.Pause(true)"}));
  EXPECT_TRUE(log.Has("Runtime::Quit called from inside"));
}

TEST_F(EngineTest, ObjectsMadeWhileTheOldSceneIsTornDownDoNotLeakIntoTheNewOne) {
  SceneManager::RegisterScene("teardown.old", [this] {
    // Runs while the old scene is being torn down, so Orphan is created between the two scenes and
    // belongs to neither.
    GameObject::Create("Old").AddComponent<Rec>(j, "old").onDestroy = [this] {
      GameObject::Create("Orphan").AddComponent<Rec>(j, "orphan");
    };
  });
  SceneManager::RegisterScene("teardown.new",
                              [this] { GameObject::Create("New").AddComponent<Rec>(j, "new"); });
  rt.Boot("teardown.old");
  rt.Frame(0.02f);
  SceneManager::LoadScene("teardown.new");
  rt.Frame(0.02f);
  std::vector<std::string> names;
  for (GameObject* g : SceneManager::RootObjects()) names.push_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"New"}));
  // Orphan is dropped without a single hook, Awake included.
  for (auto& l : Take()) EXPECT_FALSE(l.starts_with("orphan.")) << l;
}

TEST_F(EngineTest, ScreenSizeMustBeFiniteAndFitsAnInt) {
  rt.SetScreenSize({std::numeric_limits<float>::infinity(), 100});
  // Infinity is refused and the earlier size stays in force.
  EXPECT_TRUE(log.Has("screen size must be positive"));
  EXPECT_EQ(Screen::width(), 1080);
  // Finite but far beyond int. Converting such a float directly is undefined in C++, so the width
  // has to be held at the largest int.
  rt.SetScreenSize({1e20f, 1e20f});
  EXPECT_EQ(Screen::width(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

TEST_F(EngineTest, InputBecomesVisibleAtStepFour) {
  struct Probe : Component {
    VZ_COMPONENT(Probe)
    std::vector<std::string> seen;
    void Note(const char* when) {
      seen.push_back(std::string(when) + " held=" + std::to_string(Input::backHeld()) +
                     " pressed=" + std::to_string(Input::backPressed()) +
                     " touches=" + std::to_string(Input::touchCount()));
    }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
  };
  auto& p = GameObject::Create("Probe").AddComponent<Probe>();
  rt.Frame(0.02f);
  // Drops the settling frame. The next 0.02 s frame has one physics step and one update, hence
  // exactly two lines.
  p.seen.clear();
  rt.SetBackHeld(true);
  rt.PressBack();
  rt.TouchDown(0, {5, 5});
  rt.Frame(0.02f);
  // FixedUpdate comes before step 4 of the frame and sees none of the new input; Update comes
  // after it and sees everything.
  EXPECT_EQ(p.seen, (std::vector<std::string>{"fixed held=0 pressed=0 touches=0",
                                              "update held=1 pressed=1 touches=1"}));
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

// "Pressed in this frame" is false in the next frame's physics steps: the back key and lifted
// fingers of frame N are gone before frame N+1 reaches step 4; a finger still down stays, still.
TEST_F(EngineTest, PressesAndLiftsDoNotLeakIntoTheNextFramesPhysics) {
  struct Probe : Component {
    VZ_COMPONENT(Probe)
    std::vector<std::string> seen;
    void Note(const char* when) {
      std::string line = std::string(when) + " pressed=" + std::to_string(Input::backPressed());
      for (int i = 0; i < Input::touchCount(); ++i) {
        const TouchPoint& t = Input::GetTouch(i);
        // Writes each finger as id:phase with the phase as a number, which is why the expected
        // strings below are built from the enum values.
        line += " " + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase));
      }
      seen.push_back(line);
    }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
  };
  auto& p = GameObject::Create("Probe").AddComponent<Probe>();
  rt.Frame(0.02f);
  // Finger 1 goes down a frame early, so it is already held when recording begins and its lift
  // falls in a later frame than its press.
  rt.TouchDown(1, {5, 5});
  rt.Frame(0.02f);
  p.seen.clear();
  rt.PressBack();
  rt.TouchUp(1, {5, 5});
  rt.TouchDown(2, {9, 9});
  rt.Frame(0.02f);  // the key, finger 1 lifted, finger 2 down
  rt.Frame(0.02f);  // nothing new: finger 2 held
  const auto began = std::to_string(static_cast<int>(TouchPhase::Began));
  const auto still = std::to_string(static_cast<int>(TouchPhase::Stationary));
  const auto ended = std::to_string(static_cast<int>(TouchPhase::Ended));
  // Two frames of one physics step and one update each. The first physics step still has finger 1
  // held, the update after it has the lift and the new finger, and by the next physics step finger
  // 1 is gone and finger 2 is no longer Began.
  EXPECT_EQ(p.seen, (std::vector<std::string>{
                        "fixed pressed=0 1:" + still, "update pressed=1 1:" + ended + " 2:" + began,
                        "fixed pressed=0 2:" + still, "update pressed=0 2:" + still}));
}

}  // namespace
}  // namespace vz::test
