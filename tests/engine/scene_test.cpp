// Scenes: synchronous load at the end of the frame, asynchronous load with progress over
// frames and replacement at step 1, the persistent set, find by tag.
#include "engine/scene.h"

#include <algorithm>

#include "engine/time.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// The journal without physics steps, which these tests do not look at.
Journal NoFixed(Journal j) {
  std::erase_if(j, [](const std::string& l) { return l.ends_with(".FixedUpdate"); });
  return j;
}

struct Scenes : EngineTest {
  void SetUp() override {
    SceneManager::RegisterScene("scene.a", [this] {
      auto& a = GameObject::Create("A");
      a.SetTag("Player");
      a.AddComponent<Rec>(j, "a");
    });
    SceneManager::RegisterScene("scene.b",
                                [this] { GameObject::Create("B").AddComponent<Rec>(j, "b"); });
    rt.Boot("scene.a");
    rt.Frame(0.02f);
    Take();
  }
};

class Loader : public Component {
 public:
  VZ_COMPONENT(Loader)
  std::string target;
  bool async = false;
  AsyncOperation* op = nullptr;
  std::vector<float> progress;
  void Update() override {
    if (!target.empty()) {
      if (async)
        op = &SceneManager::LoadSceneAsync(target);
      else
        SceneManager::LoadScene(target);
      target.clear();
    }
  }
};

TEST_F(Scenes, BootLoadsAtStepOne) {
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "scene.a");
  ASSERT_EQ(SceneManager::RootObjects().size(), 1u);
  EXPECT_EQ(SceneManager::RootObjects()[0]->name(), "A");
}

TEST_F(Scenes, LoadCountMovesWithEveryBuiltSceneOnly) {
  const uint64_t before = SceneManager::LoadCount();
  auto& l = GameObject::Create("L").AddComponent<Loader>();
  rt.Frame(0.02f);
  EXPECT_EQ(SceneManager::LoadCount(), before);  // asked, not built yet
  l.target = "scene.b";
  rt.Frame(0.02f);
  EXPECT_EQ(SceneManager::LoadCount(), before + 1);
  rt.Frame(0.02f);
  EXPECT_EQ(SceneManager::LoadCount(), before + 1);
  // The same scene again is a new scene: pointers into the old one went with it.
  auto& again = GameObject::Create("L2").AddComponent<Loader>();
  again.target = "scene.b";
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_EQ(SceneManager::LoadCount(), before + 2);
}

TEST_F(Scenes, SyncLoadReplacesAtEndOfFrame) {
  auto& l = GameObject::Create("L").AddComponent<Loader>();
  rt.Frame(0.02f);
  Take();
  l.target = "scene.b";
  rt.Frame(0.02f);
  EXPECT_EQ(NoFixed(Take()), (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy",
                                      "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "scene.b");
  rt.Frame(0.02f);
  EXPECT_EQ(NoFixed(Take()), (Journal{"b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(Scenes, AsyncProgressRisesOverFramesThenReplacesAtStepOne) {
  auto& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  auto& l = keeper.AddComponent<Loader>();
  l.async = true;
  l.target = "scene.b";
  rt.Frame(0.02f);
  ASSERT_NE(l.op, nullptr);
  AsyncOperation& op = *l.op;
  std::vector<float> seen{op.progress()};
  int frames = 1;
  Take();
  while (!op.isDone() && frames < 20) {
    rt.Frame(0.02f);
    ++frames;
    seen.push_back(op.progress());
    if (!op.isDone()) {
      EXPECT_EQ(SceneManager::GetActiveSceneName(), "scene.a");
    }
  }
  EXPECT_EQ(seen, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 0.9f, 1}));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "scene.b");
  Journal last = NoFixed(Take());
  // The replacement frame: at step 1 the old scene goes and the new one wakes; Start at step 2.
  Journal tail(last.end() - 8, last.end());
  EXPECT_EQ(tail, (Journal{"a.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable",
                           "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(Scenes, PersistentSetSurvivesAndIsFoundFirst) {
  auto& keeper = GameObject::Create("Keeper");
  keeper.SetTag("Player");
  keeper.AddComponent<Rec>(j, "keeper");
  auto& kid = GameObject::Create("Kid", &keeper.transform());
  DontDestroyOnLoad(keeper);
  DontDestroyOnLoad(kid);  // not a root: refused with a warning
  EXPECT_TRUE(log.Has("only works for root objects"));
  EXPECT_EQ(GameObject::FindWithTag("Player"), &keeper);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
  SceneManager::LoadScene("scene.b");
  rt.Frame(0.02f);
  EXPECT_EQ(SceneManager::PersistentObjects(), (std::vector<GameObject*>{&keeper}));
  EXPECT_TRUE(kid.persistent());
  EXPECT_EQ(GameObject::Find("Keeper/Kid"), &kid);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&keeper}));
  for (auto& line : Take()) EXPECT_NE(line, "keeper.OnDisable");
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndNothingChanges) {
  SceneManager::LoadScene("no.such.scene");
  AsyncOperation& op = SceneManager::LoadSceneAsync("no.such.either");
  rt.Frame(0.02f);
  EXPECT_TRUE(log.Has("scene not registered: \"no.such.scene\""));
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "scene.a");
}

TEST_F(Scenes, FindSkipsInactiveAndMatchesPathEnds) {
  auto& canvas = GameObject::Create("Canvas");
  auto& panel = GameObject::Create("Panel", &canvas.transform());
  auto& text = GameObject::Create("Text", &panel.transform());
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Text"), &text);
  EXPECT_EQ(GameObject::Find("Panel/Text"), &text);
  EXPECT_EQ(GameObject::Find("/Panel/Text"), nullptr);
  EXPECT_EQ(GameObject::Find("/Canvas/Panel"), &panel);
  EXPECT_EQ(GameObject::Find("Text"), &text);
  EXPECT_EQ(canvas.transform().Find("Panel/Text"), &text.transform());
  panel.SetActive(false);
  EXPECT_EQ(GameObject::Find("Text"), nullptr);
  EXPECT_EQ(canvas.transform().Find("Panel/Text"),
            &text.transform());  // relative find sees inactive
}

// A Destroy asked for by a hook of the load itself is done in the same end-of-frame step, after
// the load: the object never gets Start or Update in the next frame.
TEST_F(Scenes, DestroyAskedDuringTheEndOfFrameLoadIsDoneInThatStep) {
  struct Case {
    const char* name;
    bool fromOldOnDestroy;  // else from a new object's Awake
  };
  for (Case c : {Case{"old OnDestroy", true}, Case{"new Awake", false}}) {
    SCOPED_TRACE(c.name);
    SceneManager::RegisterScene("scene.c", [this, c] {
      GameObject& doomed = GameObject::Create("Doomed");
      doomed.AddComponent<Rec>(j, "doomed");
      GameObject::Create("C").AddComponent<Rec>(j, "c").onAwake = [this, c] {
        if (!c.fromOldOnDestroy) Destroy(*GameObject::Find("Doomed"));
      };
    });
    // A persistent target for the old scene's hook: it outlives the old scene.
    GameObject& target = GameObject::Create("Target");
    DontDestroyOnLoad(target);
    target.AddComponent<Rec>(j, "target");
    GameObject& old = GameObject::Create("Old");
    old.AddComponent<Rec>(j, "old").onDestroy = [c] {
      if (c.fromOldOnDestroy) Destroy(*GameObject::Find("Target"));
    };
    auto& loader = GameObject::Create("L").AddComponent<Loader>();
    rt.Frame(0.02f);
    Take();
    loader.target = "scene.c";  // asked in Update: loaded at the end of this frame
    rt.Frame(0.02f);
    Journal frame = NoFixed(Take());
    const std::string gone = c.fromOldOnDestroy ? "target" : "doomed";
    EXPECT_NE(std::find(frame.begin(), frame.end(), gone + ".OnDestroy"), frame.end());
    EXPECT_EQ(GameObject::Find(c.fromOldOnDestroy ? "Target" : "Doomed"), nullptr);
    rt.Frame(0.02f);
    for (const std::string& line : NoFixed(Take())) EXPECT_FALSE(line.starts_with(gone + "."));
    // Back to a clean persistent set for the next case.
    for (GameObject* g : SceneManager::PersistentObjects()) Destroy(*g);
    SceneManager::LoadScene("scene.a");
    rt.Frame(0.02f);
    Take();
  }
}

TEST_F(Scenes, QuitSendsQuitThenDestroysEverythingAndCanBootAgain) {
  auto& keeper = GameObject::Create("Keeper");
  keeper.AddComponent<Rec>(j, "keeper");
  DontDestroyOnLoad(keeper);
  Take();
  rt.Quit();
  EXPECT_EQ(Take(), (Journal{"keeper.Quit", "a.Quit", "keeper.OnDisable", "a.OnDisable",
                             "keeper.OnDestroy", "a.OnDestroy"}));
  EXPECT_TRUE(SceneManager::PersistentObjects().empty());
  rt.Boot("scene.a");
  rt.Frame(0.02f);
  EXPECT_EQ(Take().front(), "a.Awake");
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

TEST_F(EngineTest, ConfigurationErrorsAreLoggedAndNameTheObject) {
  auto& parent = GameObject::Create("Shelf");
  GameObject::Create("Only", &parent.transform());
  Transform& got = parent.transform().GetChild(3);
  EXPECT_EQ(&got, &parent.transform());
  EXPECT_TRUE(log.Has("child index 3 out of range on 'Shelf' (1 children)"));
  rt.SetScreenSize({0, 100});
  EXPECT_TRUE(log.Has("screen size must be positive"));
  EXPECT_EQ(Input::screenSize(), (Vector2{1080, 1920}));
  rt.SetScreenSize({540.0f, 960.0f});
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
}

}  // namespace
}  // namespace vz::test
