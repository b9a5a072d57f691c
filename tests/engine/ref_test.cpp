// Weak references and structural changes from inside hooks and sequences.
#include "engine/ref.h"

#include "engine/sequence.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// Checks what weak references answer once their target is gone, and that objects can be made,
// moved, switched or destroyed from inside hooks and coroutines. Small components do the changing
// or the counting, and the tests drive them with rt.Frame. Destroy takes effect at the end of a
// frame, so a test calls it, runs a frame, and only then expects empty references and failed
// lookups. Results are read from counters, the journal and the captured log, whose exact text is
// part of what is checked.
class UsesRef : public Component {
 public:
  VZ_COMPONENT(UsesRef)
  Ref<Ticker> other;
  // Counts the Updates that got past the dereference, so it stands still once other is dead.
  int reached = 0;
  void Update() override {
    other->ticks += 100;  // dead: logs, throws, the rest of Update is skipped
    ++reached;
  }
};

TEST_F(EngineTest, RefAfterDestructionIsFalseLogsAndTheRuntimeCarriesOn) {
  auto& target = GameObject::Create("Target");
  auto& t = target.AddComponent<Ticker>();
  auto& user = GameObject::Create("User").AddComponent<UsesRef>();
  auto& bystander = GameObject::Create("Bystander").AddComponent<Ticker>();
  user.other = t;
  Ref<GameObject> objRef = target;
  rt.Frame(0.02f);
  EXPECT_EQ(user.reached, 1);
  Destroy(target);
  EXPECT_TRUE(user.other) << "still there until the end of the frame";
  rt.Frame(0.02f);
  EXPECT_FALSE(user.other);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(objRef.Get(), nullptr);
  // Testing a dead reference with bool or Get() is silent; only dereferencing it logs.
  EXPECT_EQ(log.errors(), 0);
  rt.Frame(0.02f);
  // Still 2 after three frames: the third Update threw before reaching the increment.
  EXPECT_EQ(user.reached, 2);
  EXPECT_TRUE(log.Has("missing reference: Ticker (destroyed: Ticker on 'Target')"));
  // Bystander comes after User in the walk, so a third tick shows that the exception ended only
  // User's Update.
  EXPECT_EQ(bystander.ticks, 3);
  EXPECT_THROW(objRef->name(), MissingReference);
  // A reference that was never set throws the same type as a dead one, but its message says "not
  // set" instead of naming a target.
  Ref<Ticker> empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(*empty, MissingReference);
  EXPECT_TRUE(log.Has("missing reference: Ticker (not set)"));
}

// Makes structural changes from two places: act runs once inside Update, and Run makes its changes
// when a coroutine resumes.
class Mutator : public Component {
 public:
  VZ_COMPONENT(Mutator)
  std::function<void()> act;
  void Update() override {
    if (act) {
      // Moved out and cleared before the call, so the action runs once and its captures stay alive
      // in the local even if it destroys this component's object.
      auto a = std::move(act);
      act = nullptr;
      a();
    }
  }
  // The first wait puts the changes inside a running frame instead of in the StartCoroutine call.
  // Both pointers must still be valid at that point.
  Sequence Run(GameObject* victim, GameObject* sleeper) {
    co_await NextFrame{};
    sleeper->SetActive(true);
    Destroy(*victim);
    GameObject::Create("MadeBySequence").AddComponent<Ticker>();
    co_await NextFrame{};
  }
};

// Several components may share one counter: two of them on ticks[5] add two a frame.
class Counted : public Component {
 public:
  VZ_COMPONENT(Counted)
  explicit Counted(int* n) : n_(n) {}
  void Update() override { ++*n_; }

 private:
  int* n_;  // outlives the component, so destroyed objects can still be checked
};

TEST_F(EngineTest, StructuralChangesInsideUpdateAreSafe) {
  int ticks[6] = {};
  std::vector<GameObject*> objs;
  for (int i = 0; i < 6; ++i) {
    objs.push_back(&GameObject::Create(std::string(1, 'o').append(std::to_string(i))));
    objs.back()->AddComponent<Counted>(&ticks[i]);
  }
  // Sits on the first object, so when act runs, objs[1] to objs[5] are still ahead in the same
  // Update walk.
  auto& m = objs[0]->AddComponent<Mutator>();
  rt.Frame(0.02f);
  int spawned = 0;
  m.act = [&] {
    objs[1]->SetActive(false);  // later in order: no Update this frame
    Destroy(*objs[2]);          // still updates this frame
    objs[3]->transform().SetParent(&objs[4]->transform());
    for (int i = 0; i < 50; ++i) GameObject::Create("spawn").AddComponent<Counted>(&spawned);
    objs[5]->AddComponent<Counted>(&ticks[5]);
    Destroy(*objs[0]);  // itself
  };
  rt.Frame(0.02f);
  EXPECT_EQ(ticks[1], 1);
  EXPECT_EQ(ticks[2], 2);
  // Moving under o4 in mid-walk neither skips nor repeats o3: one Update in each of two frames.
  EXPECT_EQ(ticks[3], 2);
  EXPECT_EQ(ticks[5], 2);  // the component added this frame has not started yet
  EXPECT_EQ(spawned, 0);
  rt.Frame(0.02f);
  EXPECT_EQ(GameObject::Find("o0"), nullptr);
  EXPECT_EQ(GameObject::Find("o2"), nullptr);
  EXPECT_EQ(GameObject::Find("o4/o3"), objs[3]);
  EXPECT_EQ(ticks[2], 2);
  EXPECT_EQ(ticks[3], 3);
  // 2 so far, plus one from the old component and one from the new, which runs from this frame on.
  EXPECT_EQ(ticks[5], 4);
  EXPECT_EQ(spawned, 50);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(EngineTest, StructuralChangesInsideSequencesAreSafe) {
  int victimTicks = 0;
  auto& victim = GameObject::Create("Victim");
  victim.AddComponent<Counted>(&victimTicks);
  auto& sleeper = GameObject::Create("Sleeper");
  sleeper.SetActive(false);
  auto& st = sleeper.AddComponent<Ticker>();
  auto& m = GameObject::Create("M").AddComponent<Mutator>();
  m.StartCoroutine(m.Run(&victim, &sleeper));
  rt.Frame(0.02f);
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
  EXPECT_EQ(victimTicks, 1);
  // Switched on during this frame, the sleeper gets its first Update in the next one.
  EXPECT_EQ(st.ticks, 0);
  EXPECT_NE(GameObject::Find("MadeBySequence"), nullptr);
  rt.Frame(0.02f);
  EXPECT_EQ(st.ticks, 1);
}

// Switches another object off from inside its own OnEnable, and counts both hooks to show whether
// they stay paired.
class DisableChain : public Component {
 public:
  VZ_COMPONENT(DisableChain)
  GameObject* other = nullptr;
  int enables = 0, disables = 0;
  void OnEnable() override {
    // Counted before the switch, because SetActive(false) can call this component's OnDisable
    // before it returns.
    ++enables;
    if (other) other->SetActive(false);
  }
  void OnDisable() override { ++disables; }
};

TEST_F(EngineTest, ActivationFromOnEnableKeepsHooksBalanced) {
  auto& parent = GameObject::Create("Parent");
  parent.SetActive(false);
  auto& first = GameObject::Create("First", &parent.transform());
  auto& second = GameObject::Create("Second", &parent.transform());
  auto& a = first.AddComponent<DisableChain>();
  auto& b = second.AddComponent<DisableChain>();
  a.other = &parent;  // enabling the first child switches the whole parent off again
  parent.SetActive(true);
  EXPECT_EQ(a.enables, 1);
  EXPECT_EQ(a.disables, 1);
  // The parent went off again before the walk got to Second, so it gets no OnEnable and therefore
  // no OnDisable either.
  EXPECT_EQ(b.enables, 0);
  EXPECT_EQ(b.disables, 0);
  EXPECT_FALSE(second.activeInHierarchy());
  EXPECT_FALSE(parent.activeSelf());
}

TEST_F(EngineTest, DestroyFromOnDisableOfADyingObject) {
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  auto& rec = a.AddComponent<Rec>(j, "a");
  b.AddComponent<Rec>(j, "b");
  // Runs while a is already being destroyed: b has to join the same end of frame, and the second
  // Destroy of a must not repeat its hooks.
  rec.onDisable = [&] {
    Destroy(b);
    Destroy(a);
  };
  Take();
  Destroy(a);
  rt.Frame(0.02f);
  Journal got = Take();
  // The frame's ordinary hooks are journalled first; only the last four entries belong to the
  // teardown.
  Journal tail(got.end() - 4, got.end());
  EXPECT_EQ(tail, (Journal{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_TRUE(SceneManager::RootObjects().empty());
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

TEST_F(EngineTest, ChildrenMadeByOnDestroyOfTheParentDoNotDangle) {
  struct Spawner : Component {
    VZ_COMPONENT(Spawner)
    void OnDestroy() override { GameObject::Create("Orphan", &transform()); }
  };
  auto& g = GameObject::Create("Dying");
  g.AddComponent<Spawner>();
  Destroy(g);
  rt.Frame(0.02f);
  EXPECT_TRUE(log.Has("created under a destroyed parent"));
  GameObject* orphan = GameObject::Find("Orphan");
  ASSERT_NE(orphan, nullptr);
  // The orphan survives as a root instead of keeping a pointer to the dying parent.
  EXPECT_EQ(orphan->transform().parent(), nullptr);
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

// A dead Ref's log names what it pointed at by its full path, as the tree stood once the
// batch's hooks had run: branches side by side, a batch starting below the top, a rename made
// by a hook, and several roots going in one batch (a scene load).
TEST_F(EngineTest, DeadRefsNameTheirTargetsByPathInEveryShapeOfBatch) {
  // Renames its object while it is being destroyed, so E must be reported as E2.
  struct Renamer : Component {
    VZ_COMPONENT(Renamer)
    std::string to;
    void OnDisable() override { gameObject().SetName(to); }
  };
  SceneManager::RegisterScene("refs.empty", [] {});
  struct Case {
    const char* what;
    const char* destroy;  // a path; "scene": every root, by a scene load
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"the whole tree", "Root",
       {"GameObject (destroyed: GameObject 'Root')", "GameObject (destroyed: GameObject 'Root/A/B')",
        "Ticker (destroyed: Ticker on 'Root/A/B/C')", "Ticker (destroyed: Ticker on 'Root/A')",
        "GameObject (destroyed: GameObject 'Root/D')",
        "Ticker (destroyed: Ticker on 'Root/D/E2')"}},
      {"a branch under a live parent", "Root/A",
       {"GameObject (destroyed: GameObject 'Root/A/B')", "Ticker (destroyed: Ticker on 'Root/A/B/C')",
        "Ticker (destroyed: Ticker on 'Root/A')"}},
      {"a leaf renamed by its own hook", "Root/D/E",
       {"Ticker (destroyed: Ticker on 'Root/D/E2')"}},
      {"two roots in one batch", "scene",
       {"GameObject (destroyed: GameObject 'Root')", "GameObject (destroyed: GameObject 'Root/A/B')",
        "Ticker (destroyed: Ticker on 'Root/A/B/C')", "Ticker (destroyed: Ticker on 'Root/A')",
        "GameObject (destroyed: GameObject 'Root/D')", "Ticker (destroyed: Ticker on 'Root/D/E2')",
        "GameObject (destroyed: GameObject 'Other/X')"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto& root = GameObject::Create("Root");
    auto& a = GameObject::Create("A", &root.transform());
    auto& b = GameObject::Create("B", &a.transform());
    auto& c = GameObject::Create("C", &b.transform());
    auto& d = GameObject::Create("D", &root.transform());
    auto& e = GameObject::Create("E", &d.transform());
    auto& other = GameObject::Create("Other");
    auto& x = GameObject::Create("X", &other.transform());
    e.AddComponent<Renamer>().to = "E2";
    Ref<GameObject> refs[] = {root, b, d, x};
    Ref<Ticker> tickers[] = {c.AddComponent<Ticker>(), a.AddComponent<Ticker>(),
                             e.AddComponent<Ticker>()};
    // Compared as a string_view, since == on two char pointers would compare addresses.
    if (std::string_view(k.destroy) == "scene") {
      SceneManager::LoadScene("refs.empty");
    } else {
      GameObject* target = GameObject::Find(k.destroy);
      ASSERT_NE(target, nullptr);
      Destroy(*target);
    }
    rt.Frame(0.02f);
    // Drops whatever the setup and teardown logged, so the error count below comes from the
    // dereferences alone.
    log.lines.clear();
    for (auto& r : refs)
      if (!r) {
        EXPECT_THROW(r->name(), MissingReference);
      }
    for (auto& t : tickers)
      if (!t) {
        EXPECT_THROW(t->ticks++, MissingReference);
      }
    for (const std::string& m : k.messages) EXPECT_TRUE(log.Has(m)) << m;
    // One error for each dead reference and none for live ones: destroying Root/A kills b, c's
    // ticker and a's ticker, so 3.
    EXPECT_EQ(log.errors(), static_cast<int>(k.messages.size()));
    // The next row builds a tree with the same names, and Find must not meet this one.
    for (GameObject* g : SceneManager::RootObjects()) Destroy(*g);
    rt.Frame(0.02f);
  }
}

}  // namespace
}  // namespace vz::test
