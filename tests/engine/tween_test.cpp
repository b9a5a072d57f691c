// Tweens: endpoints, delay, eases, completion, game time, dying with the target.
#include "engine/tween.h"

#include <cmath>

#include "engine/ui.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// Checks the ease curves alone, then tweens running on a game object. A tween begins with a static
// Tween call, is adjusted through chained setters and moves on with the frames, so a test runs
// some 0.1 s frames and compares the property with a value worked out by hand. The fixture's
// object stands at (1, 2, 3), which is where the move tests' start values come from. Callbacks,
// cancelling and the death of the target are checked with counters, flags and activeCount.
TEST(Ease, CurvesHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. InExpo at 0.5 is 2^-5 = 0.03125, and InOutExpo at
  // 0.25 is half of that.
  for (Case c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::OutQuad, 0.25f, 0.4375f}, Case{Ease::InExpo, 0.5f, 0.03125f},
                 Case{Ease::OutExpo, 0.5f, 0.96875f}, Case{Ease::InOutExpo, 0.25f, 0.015625f},
                 Case{Ease::InOutExpo, 0.5f, 0.5f}, Case{Ease::InOutExpo, 0.75f, 0.984375f}}) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f)
        << static_cast<int>(c.ease) << " at " << c.t;
  }
  // The plain exponential gives 2^-10 at 0, not 0, so the ends have to be exact by special
  // handling.
  for (Ease e : {Ease::Linear, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::OutQuad}) {
    EXPECT_EQ(Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Evaluate(e, 1), 1.0f);
  }
}

struct Tweens : EngineTest {
  GameObject* g = nullptr;
  void SetUp() override {
    g = &GameObject::Create("T");
    g->transform().localPosition = {1, 2, 3};
  }
};

TEST_F(Tweens, MoveReachesTheTargetExactlyAndCallsBackOnce) {
  int done = 0;
  // From 1 to 11 in 1 s is one unit per 0.1 s frame: 2 after one frame, 6 after five, 11 after
  // ten.
  Tween::MoveLocalX(*g, 11, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++done; });
  Frames(1, 0.1f);  // made between frames: its clock starts at this frame's game time
  EXPECT_NEAR(g->transform().localPosition.x, 2, 1e-4);
  Frames(4, 0.1f);
  EXPECT_NEAR(g->transform().localPosition.x, 6, 1e-4);
  EXPECT_EQ(done, 0);
  Frames(5, 0.1f);
  // Compared exactly: the last step must land on the target itself, not on a rounded value near
  // it.
  EXPECT_EQ(g->transform().localPosition.x, 11.0f);
  EXPECT_EQ(g->transform().localPosition.y, 2.0f);
  EXPECT_EQ(done, 1);
  Frames(3, 0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
  Tween::MoveLocalY(*g, 4, 1.0f);
  Frames(5, 0.1f);
  // Half the time gives 0.75 of the way under OutQuad, so y goes from 2 to 3.5.
  EXPECT_NEAR(g->transform().localPosition.y, 2 + 2 * 0.75f, 1e-4);
}

TEST_F(Tweens, DelayHoldsAndTheStartValueIsTakenWhenItEnds) {
  Tween::MoveLocalZ(*g, 13, 0.5f).setDelay(0.3f).setEase(Ease::Linear);
  Frames(2, 0.1f);
  g->transform().localPosition.z = 5;  // moved during the delay: the tween starts from here
  Frames(1, 0.1f);
  EXPECT_NEAR(g->transform().localPosition.z, 5, 1e-4);
  Frames(2, 0.1f);
  // The delay used up three frames, so 0.2 s of 0.5 s has run, a share of 0.4 of the 8 units from
  // 5 to 13.
  EXPECT_NEAR(g->transform().localPosition.z, 5 + 8 * 0.4f, 1e-4);
  Frames(3, 0.1f);
  EXPECT_EQ(g->transform().localPosition.z, 13.0f);
}

TEST_F(Tweens, ScaleRotateAndAlpha) {
  auto& cg = g->AddComponent<CanvasGroup>();
  cg.alpha = 0;
  Tween::Scale(*g, {2, 3, 4}, 0.2f);
  Tween::RotateLocalZ(*g, 90, 0.2f);
  Tween::Alpha(cg, 1, 0.2f).setEase(Ease::Linear);
  Frames(1, 0.1f);
  EXPECT_NEAR(cg.alpha, 0.5f, 1e-4);
  Frames(1, 0.1f);
  EXPECT_EQ(g->transform().localScale, (Vector3{2, 3, 4}));
  EXPECT_NEAR(g->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(cg.alpha, 1.0f);
}

TEST_F(Tweens, RotationTakesTheShortWay) {
  g->transform().SetLocalEulerAngles({0, 0, -25});  // reads back as 335
  Tween::RotateLocalZ(*g, 0, 1.0f).setEase(Ease::Linear);
  Frames(5, 0.1f);
  float z = g->transform().localEulerAngles().z;
  // The turn is 25 degrees up through 360, so halfway is 347.5. The long way down from 335 would
  // be at 167.5.
  EXPECT_NEAR(z, 360 - 12.5f, 1e-2) << "halfway between -25 and 0";
  Frames(5, 0.1f);
  EXPECT_NEAR(g->transform().localEulerAngles().z, 0, 1e-3);
}

TEST_F(Tweens, RotationToAFarOrBadAngleEnds) {
  struct Case {
    float to;
    bool checkEnd;
    float endZ;  // read back in 0..360
  };
  // The far and the infinite targets never came within 180 degrees: the loop that turns
  // the short way ran for ever.
  for (Case c : {Case{540, true, 180}, Case{-450, true, 270}, Case{1e30f, false, 0},
                 Case{INFINITY, false, 0}}) {
    g->transform().SetLocalEulerAngles({0, 0, 0});
    Tween::RotateLocalZ(*g, c.to, 0.2f).setEase(Ease::Linear);
    Frames(3, 0.1f);
    if (c.checkEnd) {
      EXPECT_NEAR(g->transform().localEulerAngles().z, c.endZ, 1e-2) << c.to;
    }
    EXPECT_EQ(Tween::activeCount(), 0) << c.to;
  }
}

TEST_F(Tweens, AdvanceOnInactiveObjectsButStandStillWhilePaused) {
  g->SetActive(false);
  Tween::MoveLocalX(*g, 3, 0.2f);
  rt.SetPaused(true);
  // 0.5 s of paused frames would outlast the 0.2 s tween, yet x stays at its start.
  Frames(5, 0.1f);
  EXPECT_EQ(g->transform().localPosition.x, 1.0f);
  rt.SetPaused(false);
  Frames(2, 0.1f);
  EXPECT_EQ(g->transform().localPosition.x, 3.0f);
}

TEST_F(Tweens, DieWithTheirTargetWithoutCallback) {
  bool called = false;
  Tween::MoveLocalX(*g, 3, 1.0f).setOnComplete([&] { called = true; });
  Destroy(*g);
  // Two seconds, twice the tween's length, so a completion would have shown.
  Frames(20, 0.1f);
  EXPECT_FALSE(called);
  EXPECT_EQ(Tween::activeCount(), 0);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(Tweens, ANewTweenOfTheSamePropertyDoesNotStopTheRunningOne) {
  int done = 0;
  Tween::MoveLocalX(*g, 10, 0.5f).setOnComplete([&] { ++done; });
  Frames(2, 0.1f);
  Tween::MoveLocalX(*g, -10, 0.5f).setOnComplete([&] { ++done; });
  // The first tween ends in frame 5 and the second, begun two frames later, in frame 7. Both write
  // x until then, and the last two frames belong to the second alone.
  Frames(10, 0.1f);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(g->transform().localPosition.x, -10.0f);  // the later one ends last
}

TEST_F(Tweens, CompletionMayChainAndThrowSafely) {
  Tween::MoveLocalX(*g, 5, 0.1f).setOnComplete([&] {
    // Started from inside another tween's callback. It must neither move in this frame, where x is
    // still exactly 5, nor be lost when the callback throws.
    Tween::MoveLocalX(*g, 0, 0.1f).setEase(Ease::Linear);
    throw std::runtime_error("callback failed");
  });
  Frames(1, 0.1f);
  EXPECT_EQ(g->transform().localPosition.x, 5.0f);
  EXPECT_TRUE(log.Has("callback failed"));
  Frames(1, 0.1f);
  EXPECT_EQ(g->transform().localPosition.x, 0.0f);
}

TEST_F(Tweens, ValueTweenReportsNumbers) {
  std::vector<float> seen;
  Tween::Value(*g, 0, 100, 0.2f).setEase(Ease::Linear).setOnUpdate([&](float v) {
    seen.push_back(v);
  });
  Frames(3, 0.1f);
  // 50 and then 100. The third frame reports nothing, and the size is asserted first because the
  // elements are read below.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 50, 1e-3);
  EXPECT_EQ(seen[1], 100.0f);
}

TEST_F(Tweens, CancelDropsWithoutCallback) {
  bool called = false;
  Tween::Scale(*g, {0, 0, 0}, 0.5f).setOnComplete([&] { called = true; });
  EXPECT_TRUE(Tween::IsTweening(*g));
  Tween::Cancel(*g);
  EXPECT_FALSE(Tween::IsTweening(*g));
  Frames(10, 0.1f);
  EXPECT_FALSE(called);
  // Cancelled before any frame ran, so the scale was never touched.
  EXPECT_EQ(g->transform().localScale, (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace vz::test
