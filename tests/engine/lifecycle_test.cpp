// The lifecycle order table: when each hook runs for objects active at load and for
// objects activated later, and the order inside one phase.
#include "engine/object.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// Each test boots a small scene, drives the runtime by hand and compares the hook lines that its
// Rec components write to the journal j. Take() hands over the lines written since the last call,
// so a test calls it once to drop the setup lines and again after the step under test. The
// fixture's scene has Root with Child below it and an inactive Late; its pointers are filled by
// the scene builder, so a test needs a first frame before it uses them. Later tests build their
// own objects to check spawning, persistence, parenting and pending starts.
struct Lifecycle : EngineTest {
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  GameObject* late = nullptr;
  void SetUp() override {
    SceneManager::RegisterScene("lifecycle", [this] {
      root = &GameObject::Create("Root");
      root->AddComponent<Rec>(j, "root");
      child = &GameObject::Create("Child", &root->transform());
      child->AddComponent<Rec>(j, "a");
      child->AddComponent<Rec>(j, "b");
      late = &GameObject::Create("Late");
      late->AddComponent<Rec>(j, "late");
      // Late already has its Rec when it is switched off, yet no "late." line is expected at load:
      // hooks wait until the builder has returned.
      late->SetActive(false);
    });
    rt.Boot("lifecycle");
  }
};

// The rows build on each other: each starts from the state the previous row left, so their order
// matters. In the first row Awake and OnEnable run as a pair per component, while Start comes in a
// separate pass after all of them.
TEST_F(Lifecycle, ActiveAtLoadFollowsTheTable) {
  struct Row {
    const char* what;
    std::function<void()> act;
    Journal expected;
  };
  std::vector<Row> table = {
      {"creation and activation at load, first run, physics, frame, after frame",
       [&] { rt.Frame(0.02f); },
       {"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
        "root.Start", "a.Start", "b.Start", "root.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate",
        "root.Update", "a.Update", "b.Update", "root.LateUpdate", "a.LateUpdate", "b.LateUpdate"}},
      {"a short frame runs no physics step",
       [&] { rt.Frame(0.01f); },
       {"root.Update", "a.Update", "b.Update", "root.LateUpdate", "a.LateUpdate", "b.LateUpdate"}},
      {"deactivating a parent disables its children, pre-order",
       [&] { root->SetActive(false); },
       {"root.OnDisable", "a.OnDisable", "b.OnDisable"}},
      {"an inactive object gets no frame", [&] { rt.Frame(0.01f); }, {}},
      {"reactivation: OnEnable only, no Awake or Start again",
       [&] { root->SetActive(true); },
       {"root.OnEnable", "a.OnEnable", "b.OnEnable"}},
      {"destruction waits for the end of the frame",
       [&] {
         // Destroy only marks the child. Find still returns it until the frame ends; then both
         // components get OnDisable before either gets OnDestroy.
         Destroy(*child);
         EXPECT_EQ(GameObject::Find("Root/Child"), child);
         rt.Frame(0.01f);
         EXPECT_EQ(GameObject::Find("Root/Child"), nullptr);
       },
       {"root.Update", "a.Update", "b.Update", "root.LateUpdate", "a.LateUpdate", "b.LateUpdate",
        "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
  };
  for (auto& row : table) {
    row.act();
    EXPECT_EQ(Take(), row.expected) << row.what;
  }
}

TEST_F(Lifecycle, ActivatedLaterAwakesAtActivationAndStartsNextFrame) {
  rt.Frame(0.02f);
  Take();
  late->SetActive(true);
  // Awake and OnEnable run inside SetActive itself, with no frame in between.
  EXPECT_EQ(Take(), (Journal{"late.Awake", "late.OnEnable"}));
  rt.Frame(0.01f);
  EXPECT_EQ(Take(),
            (Journal{"late.Start", "root.Update", "a.Update", "b.Update", "late.Update",
                     "root.LateUpdate", "a.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, ActivatedInsideUpdateStartsOnlyNextFrame) {
  rt.Frame(0.02f);
  // Rec writes its own line before it calls onUpdate, so "root.Update" comes ahead of the lines
  // from late.
  root->GetComponent<Rec>()->onUpdate = [&] { late->SetActive(true); };
  Take();
  rt.Frame(0.01f);
  // Late follows root in the order, but without a Start it gets neither Update nor LateUpdate in
  // this frame.
  EXPECT_EQ(Take(), (Journal{"root.Update", "late.Awake", "late.OnEnable", "a.Update", "b.Update",
                             "root.LateUpdate", "a.LateUpdate", "b.LateUpdate"}));
  root->GetComponent<Rec>()->onUpdate = nullptr;
  rt.Frame(0.01f);
  EXPECT_EQ(Take().front(), "late.Start");
}

// Without an Awake there is nothing to balance, so OnDisable and OnDestroy are left out too.
TEST_F(Lifecycle, NeverActiveObjectGetsNoHooksEvenWhenDestroyed) {
  rt.Frame(0.02f);
  Take();
  Destroy(*late);
  rt.Frame(0.01f);
  for (auto& line : Take()) EXPECT_EQ(line.find("late."), std::string::npos) << line;
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotEnableOrRun) {
  rt.Frame(0.02f);
  Take();
  GameObject* made = nullptr;
  {
    // The scope holds the hooks back until it closes. Without it AddComponent would run Awake and
    // OnEnable at once, and SetEnabled(false) would come too late.
    SpawnScope scope;
    made = &GameObject::Create("Fresh");
    auto& r = made->AddComponent<Rec>(j, "fresh");
    r.SetEnabled(false);
  }
  EXPECT_EQ(Take(), (Journal{"fresh.Awake"}));
  rt.Frame(0.01f);
  for (auto& line : Take()) EXPECT_EQ(line.find("fresh."), std::string::npos) << line;
  // Enabling runs OnEnable at once; the Start still owed comes at the head of the next frame.
  made->GetComponent<Rec>()->SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"fresh.OnEnable"}));
  rt.Frame(0.01f);
  EXPECT_EQ(Take().front(), "fresh.Start");
}

TEST_F(EngineTest, PersistentSetRunsFirstInEveryPhase) {
  SceneManager::RegisterScene("persist.order", [this] {
    GameObject::Create("First").AddComponent<Rec>(j, "scene");
    auto& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Rec>(j, "keeper");
    // Keeper is created second but becomes persistent, which puts it ahead of First in both
    // passes.
    DontDestroyOnLoad(keeper);
  });
  rt.Boot("persist.order");
  rt.Frame(0.02f);
  Journal got = Take();
  Journal updates;
  // The leading dot matters: ".Update" does not match "keeper.FixedUpdate" or "keeper.LateUpdate".
  for (auto& l : got)
    if (l.ends_with(".Update") || l.ends_with(".Start")) updates.push_back(l);
  EXPECT_EQ(updates, (Journal{"keeper.Start", "scene.Start", "keeper.Update", "scene.Update"}));
}

TEST_F(EngineTest, ObjectsCreatedAtRunTimeAreLiveAtOnce) {
  rt.Frame(0.02f);
  auto& g = GameObject::Create("Runtime");
  g.AddComponent<Rec>(j, "r");
  EXPECT_EQ(Take(), (Journal{"r.Awake", "r.OnEnable"}));
  // Switching the parent off changes the child's activeInHierarchy but leaves its own activeSelf
  // flag set.
  auto& child = GameObject::Create("Kid", &g.transform());
  EXPECT_TRUE(child.activeInHierarchy());
  g.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(EngineTest, SpawnScopeDefersHooksUntilWired) {
  int seenValue = -1;
  struct Wired : Component {
    VZ_COMPONENT(Wired)
    int value = 0;
    int* seen = nullptr;
    // Reads through seen without a null check, so seen must be set before the scope closes and
    // Awake runs.
    void Awake() override { *seen = value; }
  };
  {
    SpawnScope scope;
    auto& g = GameObject::Create("W");
    auto& w = g.AddComponent<Wired>();
    w.seen = &seenValue;
    w.value = 7;
    // Still -1 shows that Awake has not run inside the scope; after it closes, Awake copies the 7.
    EXPECT_EQ(seenValue, -1);
  }
  EXPECT_EQ(seenValue, 7);
}

TEST_F(EngineTest, ReparentingUnderInactiveParentDeactivates) {
  auto& off = GameObject::Create("Off");
  off.SetActive(false);
  auto& g = GameObject::Create("G");
  g.AddComponent<Rec>(j, "g");
  Take();
  g.transform().SetParent(&off.transform());
  EXPECT_EQ(Take(), (Journal{"g.OnDisable"}));
  EXPECT_EQ(g.Path(), "Off/G");
  off.transform().SetParent(&g.transform());  // a cycle is refused
  // The refusal is logged and Off stays a root, so the hierarchy keeps its shape.
  EXPECT_TRUE(log.Has("own descendant"));
  EXPECT_EQ(off.transform().parent(), nullptr);
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

TEST_F(EngineTest, AwakeAtLoadFindsObjectsLaterInTheScene) {
  struct Finder : Component {
    VZ_COMPONENT(Finder)
    GameObject* found = nullptr;
    // Finds an object that the builder creates after this one, which works only if Awake waits for
    // the whole scene to be built.
    void Awake() override { found = GameObject::FindWithTag("Target"); }
  };
  Finder* finder = nullptr;
  SceneManager::RegisterScene("lifecycle.find", [&] {
    finder = &GameObject::Create("Finder").AddComponent<Finder>();
    GameObject::Create("Later").SetTag("Target");
  });
  rt.Boot("lifecycle.find");
  rt.Frame(0.02f);
  ASSERT_NE(finder, nullptr);
  ASSERT_NE(finder->found, nullptr);
  EXPECT_EQ(finder->found->name(), "Later");
}

TEST_F(EngineTest, SinkThatLogsDoesNotDeadlock) {
  int calls = 0;
  Debug::SetSink([&](LogLevel, std::string_view) {
    ++calls;
    Debug::LogError("from inside the sink");  // goes to stderr
  });
  Debug::Log("hello");
  // The message logged inside the sink must not come back to it, or calls would go past 1.
  EXPECT_EQ(calls, 1);
  // The sink holds a reference to the local calls, so it is removed before that variable goes
  // away.
  Debug::SetSink(nullptr);
}

}  // namespace
}  // namespace vz::test

#include "engine/world.h"

namespace vz::test {
namespace {

TEST_F(EngineTest, StartWaitsForAComponentSwitchedOffBeforeItsFirstFrame) {
  auto& g = GameObject::Create("G");
  g.AddComponent<Rec>(j, "g");
  g.SetActive(false);  // before any frame: no Start yet
  Frames(3);
  // Switching G off takes it out of the count; switching it on again puts it back, and the next
  // frame's Start brings the count to 0.
  EXPECT_EQ(rt.world().pendingStarts, 0) << "nothing enabled is waiting";
  Take();
  g.SetActive(true);
  EXPECT_EQ(rt.world().pendingStarts, 1);
  Frames(1);
  EXPECT_EQ(Take(),
            (Journal{"g.OnEnable", "g.Start", "g.FixedUpdate", "g.Update", "g.LateUpdate"}));
  EXPECT_EQ(rt.world().pendingStarts, 0);
}

}  // namespace
}  // namespace vz::test
