// Timed sequences: first step synchronous, waits in game time, NextFrame, WaitUntil,
// nesting, and stopping for good on deactivation or destruction.
#include "engine/sequence.h"

#include <memory>

#include "engine/time.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// Steps coroutines frame by frame and checks exactly when their bodies run. Seq's sequences append
// a line to a journal around their co_await points, so the order of entries shows where each
// resume fell. The fixture makes an owner object with one Seq and points it at the fixture's
// journal, which must happen before a sequence starts because the first step already writes to it.
// A test then starts a sequence, runs frames of a chosen length and compares what Take returns;
// Take also empties the journal, so each check sees just the entries since the last one.
class Seq : public Component {
 public:
  VZ_COMPONENT(Seq)
  Journal* j = nullptr;
  Sequence Waits(float s) {
    j->push_back("begin");
    co_await Wait{s};
    j->push_back("after " + std::to_string(Time::frameCount()));
  }
  Sequence Frames() {
    j->push_back("f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    j->push_back("f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    j->push_back("f" + std::to_string(Time::frameCount()));
  }
  Sequence Until(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    j->push_back("until");
  }
  // The predicate owns a shared flag: its captures must be freed exactly once.
  Sequence UntilShared(std::shared_ptr<bool> flag) {
    // The named closure lives in the coroutine frame across the wait while WaitUntil holds a copy
    // of it, so two closures own the flag at once.
    auto raised = [flag] { return *flag; };
    co_await WaitUntil{raised};
    j->push_back("until shared");
  }
  Sequence Inner() {
    j->push_back("inner1");
    co_await Wait{0.1f};
    j->push_back("inner2");
  }
  Sequence Outer() {
    j->push_back("outer1");
    co_await Inner();
    j->push_back("outer2");
  }
  Sequence Forever() {
    for (;;) {
      j->push_back("tick");
      co_await NextFrame{};
    }
  }
  Sequence DeactivateSelf() {
    j->push_back("before");
    // SetActive does not unwind the body that called it: the lines up to the next co_await still
    // run.
    gameObject().SetActive(false);
    j->push_back("still runs to its next wait");
    co_await NextFrame{};
    j->push_back("never");
  }
  Sequence Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

struct Sequences : EngineTest {
  GameObject* g = nullptr;
  Seq* s = nullptr;
  void SetUp() override {
    g = &GameObject::Create("Owner");
    s = &g->AddComponent<Seq>();
    s->j = &j;
  }
};

TEST_F(Sequences, FirstStepRunsInsideStartCoroutine) {
  s->StartCoroutine(s->Waits(0.1f));
  EXPECT_EQ(Take(), (Journal{"begin"}));
}

TEST_F(Sequences, WaitEndsAtFirstStepSixWithEnoughGameTime) {
  struct Case {
    float wait;
    float dt;
    int frame;  // frame whose step 6 resumes it
  };
  // A 0.25 s wait at 0.1 s a frame has 0.2 s after frame 2 and 0.3 s after frame 3, so it ends in
  // frame 3. Zero, negative and NaN waits still suspend, and end in frame 1 rather than inside the
  // start call.
  for (Case c :
       {Case{0.1f, 0.1f, 1}, Case{0.3f, 0.1f, 3}, Case{0.25f, 0.1f, 3}, Case{0.0f, 0.1f, 1},
        Case{1.0f, 0.4f, 3}, Case{-1.0f, 0.1f, 1}, Case{std::nanf(""), 0.1f, 1}}) {
    // A runtime per case restarts game time and the frame count, so the expected frame numbers
    // count from 1.
    Runtime local;
    Journal jj;
    auto& o = GameObject::Create("o");
    auto& q = o.AddComponent<Seq>();
    q.j = &jj;
    q.StartCoroutine(q.Waits(c.wait));
    for (int i = 0; i < 5; ++i) local.Frame(c.dt);
    EXPECT_EQ(jj, (Journal{"begin", "after " + std::to_string(c.frame)}))
        << "wait " << c.wait << " dt " << c.dt;
  }
}

TEST_F(Sequences, PauseStopsGameTime) {
  s->StartCoroutine(s->Waits(0.1f));
  rt.SetPaused(true);
  for (int i = 0; i < 10; ++i) rt.Frame(0.05f);  // nothing runs while paused
  EXPECT_EQ(Time::time(), 0.0f);
  rt.SetPaused(false);
  // The ten paused frames would have covered 0.5 s. Since they count for nothing, the wait stands
  // at 0.05 s here and ends in the next frame, which is numbered 2.
  Frames(1, 0.05f);
  EXPECT_EQ(Take(), (Journal{"begin"}));
  Frames(1, 0.05f);
  EXPECT_EQ(Take(), (Journal{"after 2"}));
}

TEST_F(Sequences, NextFrameResumesOncePerFrame) {
  // Moves the frame count to 1, so the synchronous first step is told apart as "f1".
  Frames(1);
  s->StartCoroutine(s->Frames());
  Frames(3);
  EXPECT_EQ(Take(), (Journal{"f1", "f2", "f3"}));
}

TEST_F(Sequences, WaitUntilIsCheckedEveryFrame) {
  bool flag = false;
  s->StartCoroutine(s->Until(&flag));
  Frames(3);
  EXPECT_TRUE(Take().empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"until"}));
}

TEST_F(Sequences, WaitUntilWithOwningCapturesFreesThemOnce) {
  auto flag = std::make_shared<bool>(false);
  s->StartCoroutine(s->UntilShared(flag));
  Frames(2);
  EXPECT_EQ(flag.use_count(), 4);  // ours, the parameter, the named predicate, the awaited copy
  *flag = true;
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"until shared"}));
  // The finished coroutine has let go of its three copies, and only the local pointer is left.
  EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(Sequences, NestedSequenceRunsToItsEndFirst) {
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(Take(), (Journal{"outer1", "inner1"}));
  Frames(4, 0.05f);
  EXPECT_EQ(Take(), (Journal{"inner2", "outer2"}));
  EXPECT_EQ(s->runningSequenceCount(), 0u);
}

TEST_F(Sequences, DeactivationStopsForGoodAndReactivationDoesNotResume) {
  s->StartCoroutine(s->Forever());
  Frames(2);
  // One tick from the start call and one from each of the two frames.
  EXPECT_EQ(Take(), (Journal{"tick", "tick", "tick"}));
  g->SetActive(false);
  Frames(2);
  g->SetActive(true);
  Frames(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(s->runningSequenceCount(), 0u);
}

TEST_F(Sequences, ParentDeactivationStopsChildrenSequences) {
  auto& parent = GameObject::Create("P");
  g->transform().SetParent(&parent.transform());
  s->StartCoroutine(s->Forever());
  Take();
  // Off and on again with no frame between: the stop happens in the SetActive call itself, not
  // when a frame finds the object inactive.
  parent.SetActive(false);
  parent.SetActive(true);
  Frames(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Sequences, SequenceDeactivatingItsOwnObjectEndsAtItsNextWait) {
  s->StartCoroutine(s->DeactivateSelf());
  // The object is active again before any frame runs, so "never" stays out because the sequence
  // was ended, not because its owner is inactive.
  g->SetActive(true);
  Frames(3);
  EXPECT_EQ(Take(), (Journal{"before", "still runs to its next wait"}));
  EXPECT_EQ(s->runningSequenceCount(), 0u);
}

TEST_F(Sequences, DestroyStopsAtEndOfFrame) {
  s->StartCoroutine(s->Forever());
  Destroy(*g);
  Frames(3);
  EXPECT_EQ(Take(), (Journal{"tick", "tick"}));  // first step, then the frame it was destroyed in
}

TEST_F(Sequences, StartOnInactiveObjectIsRefusedWithAnError) {
  g->SetActive(false);
  // Calling Waits only creates the coroutine; its first step belongs to StartCoroutine, so a
  // refusal leaves no "begin".
  s->StartCoroutine(s->Waits(0.1f));
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(log.Has("sequence not started: object 'Owner' is inactive"));
}

TEST_F(Sequences, ExceptionEndsOnlyThatSequence) {
  s->StartCoroutine(s->Throws());
  s->StartCoroutine(s->Forever());
  // Drops the tick Forever wrote when it started, leaving one tick for each frame below.
  Take();
  Frames(2);
  EXPECT_TRUE(log.Has("boom"));
  EXPECT_EQ(Take(), (Journal{"tick", "tick"}));
  EXPECT_EQ(s->runningSequenceCount(), 1u);
}

TEST_F(Sequences, StopAllCoroutinesFromInsideIsSafe) {
  struct SelfStop : Component {
    VZ_COMPONENT(SelfStop)
    int steps = 0;
    Sequence Run() {
      ++steps;
      co_await NextFrame{};
      ++steps;
      // Stops the very sequence that is running. It goes on to its next co_await and is not
      // resumed from there, so steps ends at 2.
      StopAllCoroutines();
      co_await NextFrame{};
      ++steps;
    }
  };
  auto& c = g->AddComponent<SelfStop>();
  c.StartCoroutine(c.Run());
  Frames(3);
  EXPECT_EQ(c.steps, 2);
  EXPECT_EQ(c.runningSequenceCount(), 0u);
}

}  // namespace
}  // namespace vz::test
