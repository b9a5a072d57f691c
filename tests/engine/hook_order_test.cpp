// The order of the per-frame hooks when a hook switches components on or off while its phase
// runs: whatever is still ahead in hierarchy order is called or not as it stands when the phase
// reaches it; whatever is behind waits for the next frame. Each row acts once, from one hook of
// one of five objects A..E (roots, in that order), and reads the calls of that frame and the next.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

enum class Phase { Fixed, Update, Late };

struct Calls {
  std::string starts, fixed, update, late;
  std::string Take() {
    std::string s = "S=" + starts + " F=" + fixed + " U=" + update + " L=" + late;
    starts.clear();
    fixed.clear();
    update.clear();
    late.clear();
    return s;
  }
};

class Step : public Component {
 public:
  VZ_COMPONENT(Step)
  Step(Calls& calls, char name) : calls_(calls), name_(name) {}
  void Start() override { calls_.starts += name_; }
  void FixedUpdate() override { Note(calls_.fixed, Phase::Fixed); }
  void Update() override { Note(calls_.update, Phase::Update); }
  void LateUpdate() override { Note(calls_.late, Phase::Late); }
  std::function<void()> act;  // run once, in phase `when`
  Phase when = Phase::Update;

 private:
  void Note(std::string& into, Phase p) {
    into += name_;
    if (act && p == when) {
      auto a = std::move(act);
      act = nullptr;
      a();
    }
  }
  Calls& calls_;
  char name_;
};

struct HookOrder : EngineTest {
  Calls calls;
  GameObject* objects[5] = {};
  GameObject* made = nullptr;  // N, made by a row
  Step& At(char name) {
    GameObject* g = name == 'N' ? made : objects[name - 'A'];
    return *g->GetComponent<Step>();
  }
  GameObject& Make() {
    made = &GameObject::Create("N");
    made->AddComponent<Step>(calls, 'N');
    return *made;
  }
  void SetUp() override {
    SceneManager::RegisterScene("hook.order", [this] {
      for (int i = 0; i < 5; ++i) {
        objects[i] = &GameObject::Create(std::string(1, static_cast<char>('A' + i)));
        objects[i]->AddComponent<Step>(calls, static_cast<char>('A' + i));
      }
    });
    rt.Boot("hook.order");
  }
};

TEST_F(HookOrder, SwitchesDuringAPhaseFollowTheWalk) {
  using Fixture = HookOrder;
  struct Row {
    const char* what;
    std::function<void(Fixture&)> before;  // before the settling frame
    char actor;
    Phase when;
    std::function<void(Fixture&)> act;
    const char* frame1;
    const char* frame2;
  };
  auto off = [](char n) { return [n](Fixture& f) { f.At(n).SetEnabled(false); }; };
  auto on = [](char n) { return [n](Fixture& f) { f.At(n).SetEnabled(true); }; };
  const Row rows[] = {
      {"a later one switched off", nullptr, 'B', Phase::Update, off('D'),
       "S= F=ABCDE U=ABCE L=ABCE", "S= F=ABCE U=ABCE L=ABCE"},
      {"an earlier one switched off", nullptr, 'D', Phase::Update, off('B'),
       "S= F=ABCDE U=ABCDE L=ACDE", "S= F=ACDE U=ACDE L=ACDE"},
      {"itself switched off", nullptr, 'C', Phase::Update, off('C'), "S= F=ABCDE U=ABCDE L=ABDE",
       "S= F=ABDE U=ABDE L=ABDE"},
      {"the first switched off by itself", nullptr, 'A', Phase::Update, off('A'),
       "S= F=ABCDE U=ABCDE L=BCDE", "S= F=BCDE U=BCDE L=BCDE"},
      {"the last switched off by itself", nullptr, 'E', Phase::Update, off('E'),
       "S= F=ABCDE U=ABCDE L=ABCD", "S= F=ABCD U=ABCD L=ABCD"},
      {"itself switched off and on again", nullptr, 'C', Phase::Update,
       [](Fixture& f) {
         f.At('C').SetEnabled(false);
         f.At('C').SetEnabled(true);
       },
       "S= F=ABCDE U=ABCDE L=ABCDE", "S= F=ABCDE U=ABCDE L=ABCDE"},
      {"a later one switched off and on again", nullptr, 'B', Phase::Update,
       [](Fixture& f) {
         f.At('D').SetEnabled(false);
         f.At('D').SetEnabled(true);
       },
       "S= F=ABCDE U=ABCDE L=ABCDE", "S= F=ABCDE U=ABCDE L=ABCDE"},
      {"a later one switched on", off('D'), 'B', Phase::Update, on('D'),
       "S= F=ABCE U=ABCDE L=ABCDE", "S= F=ABCDE U=ABCDE L=ABCDE"},
      {"an earlier one switched on", off('B'), 'D', Phase::Update, on('B'),
       "S= F=ACDE U=ACDE L=ABCDE", "S= F=ABCDE U=ABCDE L=ABCDE"},
      {"the actor's neighbours both ways", off('E'), 'C', Phase::Update,
       [](Fixture& f) {
         f.At('B').SetEnabled(false);
         f.At('E').SetEnabled(true);
         f.At('D').SetEnabled(false);
       },
       "S= F=ABCD U=ABCE L=ACE", "S= F=ACE U=ACE L=ACE"},
      {"a later object switched off", nullptr, 'B', Phase::Update,
       [](Fixture& f) { f.objects[3]->SetActive(false); }, "S= F=ABCDE U=ABCE L=ABCE",
       "S= F=ABCE U=ABCE L=ABCE"},
      {"a later object destroyed: it runs to the end of the frame", nullptr, 'B', Phase::Update,
       [](Fixture& f) { Destroy(*f.objects[3]); }, "S= F=ABCDE U=ABCDE L=ABCDE",
       "S= F=ABCE U=ABCE L=ABCE"},
      {"an earlier object destroyed", nullptr, 'D', Phase::Update,
       [](Fixture& f) { Destroy(*f.objects[1]); }, "S= F=ABCDE U=ABCDE L=ABCDE",
       "S= F=ACDE U=ACDE L=ACDE"},
      {"one never started switched on: Start first, next frame", [](Fixture& f) {
         f.Make();
         f.At('N').SetEnabled(false);
       },
       'B', Phase::Update, on('N'), "S= F=ABCDE U=ABCDE L=ABCDE",
       "S=N F=ABCDEN U=ABCDEN L=ABCDEN"},
      {"an object made, then a later one switched off", nullptr, 'B', Phase::Update,
       [](Fixture& f) {
         f.Make();
         f.At('D').SetEnabled(false);
       },
       "S= F=ABCDE U=ABCE L=ABCE", "S=N F=ABCEN U=ABCEN L=ABCEN"},
      {"an object made, then a later one switched on", off('D'), 'B', Phase::Update,
       [](Fixture& f) {
         f.Make();
         f.At('D').SetEnabled(true);
       },
       "S= F=ABCE U=ABCDE L=ABCDE", "S=N F=ABCDEN U=ABCDEN L=ABCDEN"},
      {"a later one switched on in LateUpdate", off('D'), 'B', Phase::Late, on('D'),
       "S= F=ABCE U=ABCE L=ABCDE", "S= F=ABCDE U=ABCDE L=ABCDE"},
      {"a later one switched off in FixedUpdate", nullptr, 'B', Phase::Fixed, off('D'),
       "S= F=ABCE U=ABCE L=ABCE", "S= F=ABCE U=ABCE L=ABCE"},
      {"an earlier one switched on in FixedUpdate", off('A'), 'C', Phase::Fixed, on('A'),
       "S= F=BCDE U=ABCDE L=ABCDE", "S= F=ABCDE U=ABCDE L=ABCDE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    made = nullptr;
    rt.Frame(0.02f);  // a fresh scene (booted, or loaded by the last row) starts
    if (row.before) row.before(*this);
    rt.Frame(0.02f);
    calls.Take();
    Step& actor = At(row.actor);
    actor.when = row.when;
    actor.act = [this, &row] { row.act(*this); };
    rt.Frame(0.02f);  // one fixed step a frame
    EXPECT_EQ(calls.Take(), row.frame1);
    rt.Frame(0.02f);
    EXPECT_EQ(calls.Take(), row.frame2);
    SceneManager::LoadScene("hook.order");  // replaced at the end of the next frame
    rt.Frame(0.02f);
    calls.Take();
  }
}

// A steady frame walks the same calls as the lists are made exact on every switch: a long run
// of random switches from inside Update, checked against a plain walk of what is on.
TEST_F(HookOrder, RandomSwitchesMatchAPlainWalk) {
  rt.Frame(0.02f);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  bool enabled[5] = {true, true, true, true, true};
  for (int frame = 0; frame < 300; ++frame) {
    // Each frame one actor flips up to three components as its Update runs.
    const int actor = static_cast<int>(next() % 5);
    int flips[3];
    const int count = 1 + static_cast<int>(next() % 3);
    for (int k = 0; k < count; ++k) flips[k] = static_cast<int>(next() % 5);
    // What a plain walk calls: those on when the walk reaches them.
    std::string expect;
    bool state[5];
    std::copy(std::begin(enabled), std::end(enabled), state);
    const bool actorRuns = state[actor];
    for (int i = 0; i < 5; ++i) {
      if (state[i]) expect += static_cast<char>('A' + i);
      if (i == actor && actorRuns)
        for (int k = 0; k < count; ++k) state[flips[k]] = !state[flips[k]];
    }
    if (actorRuns) std::copy(std::begin(state), std::end(state), enabled);
    calls.Take();
    At(static_cast<char>('A' + actor)).act = [this, flips, count] {
      for (int k = 0; k < count; ++k) {
        Step& s = At(static_cast<char>('A' + flips[k]));
        s.SetEnabled(!s.enabled());
      }
    };
    rt.Frame(0.02f);
    At(static_cast<char>('A' + actor)).act = nullptr;
    ASSERT_EQ(calls.update, expect) << "frame " << frame;
  }
}

}  // namespace
}  // namespace vz::test
