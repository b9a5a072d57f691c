// Frame time: physics step counts for uneven frames, deltaTime clamping, pause.
#include "engine/time.h"

#include <thread>

#include "engine_test_support.h"

namespace vz::test {
namespace {

// Feeds the runtime frames of chosen lengths and checks what game code sees of time: the physics
// steps in each frame, the clamped deltaTime, and the game and unscaled clocks. Physics counts its
// FixedUpdate calls and keeps the delta it saw there. Other tests post closures from a second
// thread; these run inside a later Frame, after Update, and are dropped if their runtime goes
// first.
class Physics : public Component {
 public:
  VZ_COMPONENT(Physics)
  int steps = 0;
  float lastDelta = -1;
  void FixedUpdate() override {
    ++steps;
    lastDelta = Time::deltaTime();
  }
};

TEST_F(EngineTest, PhysicsStepCountsForUnevenFrames) {
  struct Case {
    std::vector<float> frames;
    std::vector<int> stepsPerFrame;
  };
  // Time short of a 0.02 s step is carried over. At 1/60 s a frame the total is 0.0167 (no step),
  // then 0.0333 (one step, 0.0133 left), then 0.03 (one step).
  std::vector<Case> cases = {
      {{0.02f, 0.02f, 0.02f}, {1, 1, 1}},
      {{0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
      {{0.05f, 0.05f}, {2, 3}},  // 0.1 s: 5 steps, the half step carried
      {{1.0f / 60, 1.0f / 60, 1.0f / 60}, {0, 1, 1}},
      {{0.3f}, {8}},            // capped at 8; the rest is dropped
      {{1.0f, 0.02f}, {8, 1}},  // clamped to 1/3 s, still capped
      {{0.005f, 0.0f, 0.015f}, {0, 0, 1}},
  };
  for (auto& c : cases) {
    // A new runtime starts with nothing carried over from the case before.
    Runtime local;
    auto& p = GameObject::Create("p").AddComponent<Physics>();
    std::vector<int> got;
    for (float dt : c.frames) {
      int before = p.steps;
      local.Frame(dt);
      got.push_back(p.steps - before);
    }
    EXPECT_EQ(got, c.stepsPerFrame) << "first frame " << c.frames[0];
    if (p.steps > 0) {
      EXPECT_FLOAT_EQ(p.lastDelta, Time::fixedDeltaTime);
    }
  }
}

TEST_F(EngineTest, DeltaTimeIsClampedAndGameTimeSumsIt) {
  float seen = -1;
  struct Probe : Component {
    VZ_COMPONENT(Probe)
    float* out = nullptr;
    void Update() override { *out = Time::deltaTime(); }
  };
  GameObject::Create("probe").AddComponent<Probe>().out = &seen;
  rt.Frame(2.0f);
  EXPECT_FLOAT_EQ(seen, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
  // The unscaled clock takes the whole 2 s, while game time gets just the clamped third.
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 2.0f);
  rt.Frame(0.1f);
  EXPECT_FLOAT_EQ(seen, 0.1f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f + 0.1f);
  rt.Frame(-5.0f);  // a bad clock never runs time backwards
  EXPECT_FLOAT_EQ(seen, 0.0f);
  // The negative frame still counts as a frame; only its delta is held at 0.
  EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(EngineTest, PausedFramesDoNothing) {
  auto& t = GameObject::Create("t").AddComponent<Ticker>();
  rt.Frame(0.02f);
  rt.SetPaused(true);
  EXPECT_TRUE(Application::isPaused());
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  for (int i = 0; i < 5; ++i) rt.Frame(0.02f);
  EXPECT_EQ(t.ticks, 1);
  EXPECT_EQ(Time::frameCount(), 1);
  rt.SetPaused(false);
  rt.Frame(0.02f);
  EXPECT_EQ(t.ticks, 2);
  EXPECT_FLOAT_EQ(Time::time(), 0.04f);
}

TEST_F(EngineTest, PostedEventsRunAtStepNineOnTheMainThread) {
  auto& t = GameObject::Create("t").AddComponent<Ticker>();
  int ran = 0;
  int ticksSeen = -1;
  std::thread other([&] {
    Runtime::PostToMainThread([&] {
      ++ran;
      ticksSeen = t.ticks;
    });
  });
  // Joining first makes sure the closure is queued before the frame below and that its thread is
  // done with the captured locals.
  other.join();
  EXPECT_EQ(ran, 0);
  rt.Frame(0.02f);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ticksSeen, 1);  // after Update
  Runtime::PostToMainThread([] { throw std::runtime_error("posted failure"); });
  // The exception is caught and logged inside the frame, so Frame returns normally.
  rt.Frame(0.02f);
  EXPECT_TRUE(log.Has("posted failure"));
}

TEST_F(EngineTest, EventsHandedToAGameThatQuitNeverReachTheNextOne) {
  int ran = 0;
  std::thread other([&] { Runtime::PostToMainThread([&] { ++ran; }); });
  other.join();
  rt.Quit();
  {
    Runtime next;
    next.Frame(0.02f);
  }
  Runtime::PostToMainThread([&] { ++ran; });  // pending when its runtime goes
  {
    Runtime last;  // nested: destroyed first, taking the post with it
    Runtime::PostToMainThread([&] { ++ran; });
  }
  // rt has already quit, so a frame on it runs none of the three posts.
  rt.Frame(0.02f);
  EXPECT_EQ(ran, 0);
}

TEST_F(EngineTest, ApplicationQuitIsARequestFlag) {
  EXPECT_FALSE(rt.quitRequested());
  // Returns normally and just raises the flag; acting on it is left to whoever drives the runtime.
  Application::Quit();
  EXPECT_TRUE(rt.quitRequested());
}

}  // namespace
}  // namespace vz::test
