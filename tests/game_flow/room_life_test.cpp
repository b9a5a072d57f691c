// The room alive, in the real room scenes: the avatar wandering between its room's spots on a
// floor that keeps it out of the furniture, its timing, turning and walking clip; the camera
// rig's turn within its arc at the three sensitivities, its held tilt, the blocking panels,
// the pinch zoom within its limits, and drags that start on a control left to the control.
#include "scenes/room_life.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/render.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/economy/category_objects.h"
#include "game/room/avatar_wandering.h"
#include "game/room/room_camera.h"
#include "game/room/walkable_floor.h"
#include "game/services/connectivity.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scenes/room_interiors.h"

namespace vz {
namespace {

using test::FlowTest;

constexpr float kClearance = 0.42f;  // the avatar's half width, hands included

class RoomLifeTest : public FlowTest {
 protected:
  void Enter(int room) {
    PlayerDataClass r;
    r.roomLevel = room;
    WriteSave(r);
    BootScene("Room" + std::to_string(room));
  }
  static GameObject& Player() { return *GameObject::Find("Player"); }
  static PlayerWalk& Walker() { return *Player().GetComponent<PlayerWalk>(); }
  static NavMeshAgent& Agent() { return *Player().GetComponent<NavMeshAgent>(); }
  static bool Walking() { return Player().GetComponent<Animator>()->GetBool("isWalking"); }
  static Vector2 At() {
    const Vector3 p = Player().transform().position();
    return {p.x, p.z};
  }
  static CameraRotation& Turn() {
    return *GameObject::Find("CameraPivot")->GetComponent<CameraRotation>();
  }
  static Camera& Cam() { return *Camera::main(); }
  void Touch(std::vector<TouchPoint> touches, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      runtime_->SetTouches(touches);
      Frames(1);
    }
  }
  // A one-finger drag: pressed at `from`, then `steps` moves of `delta` pixels.
  void Drag(Vector2 from, Vector2 delta, int steps) {
    Touch({{1, from, {}, kFrame, TouchPhase::Began}});
    Vector2 p = from;
    for (int i = 0; i < steps; ++i) {
      p += delta;
      Touch({{1, p, delta, kFrame, TouchPhase::Moved}});
    }
    Touch({{1, p, {}, kFrame, TouchPhase::Ended}});
  }
  // Two fingers around the middle whose distance changes by `change` pixels each frame.
  void Pinch(float change, int frames, float startDistance = 400) {
    const Vector2 c{540, 1000};
    float d = startDistance;
    Touch({{1, {c.x - d / 2, c.y}, {}, kFrame, TouchPhase::Began},
           {2, {c.x + d / 2, c.y}, {}, kFrame, TouchPhase::Began}});
    for (int i = 0; i < frames; ++i) {
      d += change;
      Touch({{1, {c.x - d / 2, c.y}, {-change / 2, 0}, kFrame, TouchPhase::Moved},
             {2, {c.x + d / 2, c.y}, {change / 2, 0}, kFrame, TouchPhase::Moved}});
    }
    Touch({{1, {c.x - d / 2, c.y}, {}, kFrame, TouchPhase::Ended},
           {2, {c.x + d / 2, c.y}, {}, kFrame, TouchPhase::Ended}});
  }
  // Runs frames until the walk in progress ends (at most `limit` seconds).
  bool UntilStill(float limit = 30) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      Frames(1);
      if (!Walker().inSequence) return true;
    }
    return false;
  }
};

TEST(WanderSpots, EachRoomHasItsFiveAndTheFirstTwoRoomsShareThem) {
  ASSERT_NE(WanderSpots(1), nullptr);
  EXPECT_EQ(*WanderSpots(1), *WanderSpots(2));
  EXPECT_EQ(WanderSpots(0), nullptr);
  EXPECT_EQ(WanderSpots(9), nullptr);
  EXPECT_EQ((*WanderSpots(3))[2], (Vector2{0.66f, 8.33f}));
  EXPECT_EQ((*WanderSpots(8))[4], (Vector2{-1.38f, 3.96f}));
  EXPECT_EQ((*WanderSpots(5))[0], (Vector2{0.82f, 7.37f}));
  for (int a = 2; a <= 8; ++a)
    for (int b = a + 1; b <= 8; ++b) EXPECT_NE(*WanderSpots(a), *WanderSpots(b)) << a << " " << b;
}

TEST(WalkableOutline, CutsFurnitureAgainstTheWallsAndJoinsFreeStandingPiecesToTheirWall) {
  const FloorRect room{0, 0, 10, 10};
  // A table in the middle of the left half joins the left wall; a bed fills a corner.
  const std::vector<Vector2> outline = WalkableOutline(room, {{2, 4, 3, 6}, {8, 8, 10, 10}}, 0.5f);
  NavMeshAgent probe;
  probe.floor = outline;
  EXPECT_TRUE(probe.OnFloor({5, 5}));
  EXPECT_FALSE(probe.OnFloor({2.5f, 5}));  // the table
  EXPECT_FALSE(probe.OnFloor({1, 5}));     // between the table and its wall
  EXPECT_FALSE(probe.OnFloor({9, 9}));     // the bed
  EXPECT_FALSE(probe.OnFloor({7.7f, 9}));  // too close to the bed
  EXPECT_FALSE(probe.OnFloor({0.3f, 1}));  // too close to the wall
  EXPECT_TRUE(probe.OnFloor({0.6f, 1}));
  EXPECT_TRUE(probe.OnFloor({9, 7.2f}));
  EXPECT_TRUE(WalkableOutline({0, 0, 1, 1}, {}, 0.6f).empty());  // no room left
}

TEST(WalkableOutline, APieceBesideItsWallJoinsTheNextWallSoASpotBetweenStaysFree) {
  const FloorRect room{0, 0, 10, 10};
  // A table near the right wall, a spot between them: the table goes to the bottom wall instead.
  NavMeshAgent probe;
  probe.floor = WalkableOutline(room, {{7, 2, 8, 3}}, 0.5f, {}, {{9, 2.5f}});
  EXPECT_TRUE(probe.OnFloor({9, 2.5f}));
  EXPECT_FALSE(probe.OnFloor({7.5f, 1}));  // its way to the bottom wall
  EXPECT_FALSE(probe.OnFloor({7.5f, 2.5f}));
  // Without the spot it goes to the right wall, over the spot's place.
  probe.floor = WalkableOutline(room, {{7, 2, 8, 3}}, 0.5f);
  EXPECT_FALSE(probe.OnFloor({9, 2.5f}));
  EXPECT_TRUE(probe.OnFloor({7.5f, 1}));
  // Two overlapping pieces stand as one and take one way to the wall: the left one's, nearer.
  probe.floor = WalkableOutline(room, {{2, 4, 3, 6}, {2.8f, 4.5f, 5, 5.5f}}, 0.5f);
  EXPECT_FALSE(probe.OnFloor({1, 5}));  // the left one's way
  EXPECT_TRUE(probe.OnFloor({4, 2}));   // nothing from the right one down to the bottom
  EXPECT_TRUE(probe.OnFloor({4, 8}));   // nor up to the top
  EXPECT_FALSE(probe.OnFloor({4, 5}));
}

TEST(ConvexHull, KeepsTheOuterCornersCounterClockwise) {
  const FloorOutline hull = ConvexHull({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0}, {0, 2}});
  ASSERT_EQ(hull.size(), 4u);
  EXPECT_EQ(hull[0], (Vector2{0, 0}));
  EXPECT_EQ(hull[1], (Vector2{2, 0}));
  EXPECT_EQ(hull[2], (Vector2{2, 2}));
  EXPECT_EQ(hull[3], (Vector2{0, 2}));
  EXPECT_EQ(ConvexHull({{1, 1}}).size(), 1u);
}

class RoomSpotsTest : public RoomLifeTest, public testing::WithParamInterface<int> {};

// Every spot is walked to, and at no frame does any part of the avatar cut into the furniture.
TEST_P(RoomSpotsTest, EverySpotIsReachedWithoutTouchingTheFurniture) {
  const int room = GetParam();
  Enter(room);
  const std::vector<FloorRect> furniture = FootprintsUnder(*GameObject::Find("Room"), 0.1f, 2.0f);
  ASSERT_GT(furniture.size(), 8u);
  auto clear = [&](Vector2 p, std::string* what) {
    for (const FloorRect& f : furniture) {
      const float dx = std::max({f.x0 - p.x, 0.0f, p.x - f.x1});
      const float dz = std::max({f.z0 - p.y, 0.0f, p.y - f.z1});
      if (std::sqrt(dx * dx + dz * dz) < kClearance - 1e-3f) {
        *what = std::to_string(f.x0) + "," + std::to_string(f.z0) + " .. " + std::to_string(f.x1) +
                "," + std::to_string(f.z1);
        return false;
      }
    }
    return true;
  };
  std::string what;
  EXPECT_TRUE(clear(At(), &what)) << "start against " << what;
  ASSERT_TRUE(UntilStill());
  for (int spot = 0; spot < kWanderSpotCount; ++spot) {
    const Vector2 target = (*WanderSpots(room))[static_cast<size_t>(spot)];
    EXPECT_TRUE(Agent().OnFloor(target)) << "spot " << spot;
    Random::QueueAmbientInt(1);  // walk
    Random::QueueAmbientInt(spot);
    Frames(1);
    ASSERT_TRUE(Walker().inSequence);
    bool touched = false;
    for (int i = 0; i < 3000 && Walker().inSequence; ++i) {
      Frames(1);
      if (!touched && !clear(At(), &what)) {
        touched = true;
        ADD_FAILURE() << "room " << room << " spot " << spot << " at " << At().x << "," << At().y
                      << " against " << what;
      }
    }
    EXPECT_FALSE(Walker().inSequence);
    EXPECT_NEAR(Distance(At(), target), 0, 1e-3f) << "room " << room << " spot " << spot;
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The ground a model's parts cover, seen from above: the outline of each shown part that
// stands between the heights the avatar runs into.
std::vector<std::vector<Vector2>> GroundOf(const GameObject& root) {
  std::vector<std::vector<Vector2>> out;
  auto visit = [&](auto& self, const Transform& t) -> void {
    const MeshRenderer* r = t.gameObject().GetComponent<MeshRenderer>();
    if (r && r->mesh != PrimitiveType::Plane && r->mesh != PrimitiveType::Quad) {
      const bool tall = r->mesh == PrimitiveType::Cylinder || r->mesh == PrimitiveType::Capsule;
      std::vector<Vector2> corners;
      float low = 1e9f, high = -1e9f;
      for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f})
          for (float sz : {-0.5f, 0.5f}) {
            const Vector3 c = t.TransformPoint({sx, tall ? sy * 2 : sy, sz});
            low = std::min(low, c.y), high = std::max(high, c.y);
            corners.push_back({c.x, c.z});
          }
      if (low < 2.0f && high > 0.1f) out.push_back(ConvexHull(corners));
    }
    for (size_t i = 0; i < t.childCount(); ++i) self(self, t.GetChild(i));
  };
  visit(visit, root.transform());
  return out;
}

// Distance from p to a convex outline (counter-clockwise); 0 inside.
float DistanceTo(const std::vector<Vector2>& hull, Vector2 p) {
  bool inside = true;
  float best = 1e9f;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
    const Vector2 ab = b - a, ap = p - a;
    if (ab.x * ap.y - ab.y * ap.x < 0) inside = false;
    const float along = std::clamp(Dot(ap, ab) / std::max(Dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    best = std::min(best, Distance(p, a + ab * along));
  }
  return inside ? 0 : best;
}

TEST(WalkableOutline, ATurnedPieceIsKeptClearAllRoundWithRoundedCornersAndFewCorners) {
  const FloorRect room{0, 0, 10, 10};
  // A square turned by 45 degrees in the middle of the room, its corners 1 from its centre.
  const FloorOutline diamond = ConvexHull({{5, 4}, {6, 5}, {5, 6}, {4, 5}, {5, 5}});
  ASSERT_EQ(diamond.size(), 4u);
  NavMeshAgent probe;
  probe.floor = WalkableOutline(room, {}, 0.5f, {diamond}, {});
  // Clear of it by the clearance all round; a little farther the floor goes on, beside its
  // corners too, where the square round the whole piece would take it.
  int near = 0, beside = 0;
  for (float x = 0.6f; x < 9.4f; x += 0.05f)
    for (float z = 0.6f; z < 9.4f; z += 0.05f) {
      const float d = DistanceTo(diamond, {x, z});
      if (d < 0.5f - 1e-3f) {
        EXPECT_FALSE(probe.OnFloor({x, z})) << x << "," << z;
        ++near;
      }
      const bool wayToWall = x < 5 && std::fabs(z - 5) < 1;  // to the left, all being as near
      if (d > 0.5f + 0.08f && !wayToWall) {
        EXPECT_TRUE(probe.OnFloor({x, z})) << x << "," << z;
        if (std::fabs(x - 5) > 0.6f && std::fabs(z - 5) > 0.6f && d < 1) ++beside;
      }
    }
  EXPECT_GT(near, 500);
  EXPECT_GT(beside, 100);
  EXPECT_LT(probe.floor.size(), 60u);  // the steps of its cover are cut off
}

// The floor is worked out once, before the equipment stands, and the models come and go with
// upgrades and rebuilds: whatever tier of whatever piece the room holds, and whether a locked
// category's model is there yet or not, the walk keeps the avatar clear of it.
TEST_P(RoomSpotsTest, NoTierOfAnyPieceStandsOnTheWalk) {
  const int room = GetParam();
  Enter(room);  // every level 0: the locked categories have no model at the start
  GameObject* controller = GameObject::Find("EquipmentController");
  ASSERT_NE(controller, nullptr);
  auto* models = controller->GetComponent<CategoryObjectSceneController>();
  TempVar_FromJsonClass& state =
      *GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  const scenes::RoomLook& look = scenes::RoomLookFor(room);
  const Vector3 centre = scenes::RoomCentre(room);
  for (int tier = 0; tier < 8; ++tier) {
    const int level = std::max(1, tier * 10);
    for (int32_t* l : {&state.smartphoneLevelTemp, &state.internetLevelTemp, &state.danceLevelTemp,
                       &state.gamingLevelTemp, &state.fitnessLevelTemp, &state.kitchenLevelTemp})
      *l = level;
    controller->SetActive(false);  // the rebuild around an upgrade
    controller->SetActive(true);
    std::vector<std::vector<Vector2>> equipment;
    for (int piece = 0; piece < kEquipmentPieces; ++piece)
      if (GameObject* model = models->Instance(static_cast<EquipmentPiece>(piece))) {
        const auto ground = GroundOf(*model);
        equipment.insert(equipment.end(), ground.begin(), ground.end());
      }
    ASSERT_FALSE(equipment.empty());
    int onFloor = 0;
    for (float x = centre.x - look.width / 2; x <= centre.x + look.width / 2; x += 0.05f)
      for (float z = centre.z - look.depth / 2; z <= centre.z + look.depth / 2; z += 0.05f) {
        if (!Agent().OnFloor({x, z})) continue;
        ++onFloor;
        for (const std::vector<Vector2>& part : equipment)
          ASSERT_GE(DistanceTo(part, {x, z}), kClearance - 1e-3f)
              << "room " << room << " tier " << tier << ": the walk at " << x << "," << z
              << " runs into a part round " << part[0].x << "," << part[0].y;
      }
    EXPECT_GT(onFloor, 1000);
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSpotsTest, testing::Range(1, 9));

TEST_F(RoomLifeTest, IdleForTwoSecondsOrStandThreeThenWalk) {
  Enter(4);
  ASSERT_TRUE(UntilStill());
  // Idle: two seconds, then a new choice.
  Random::QueueAmbientInt(0);
  Frames(1);
  EXPECT_TRUE(Walker().inSequence);
  EXPECT_FALSE(Walking());
  Seconds(1.9f);
  EXPECT_TRUE(Walker().inSequence);
  // The next choice: walk, to the spot farthest from here.
  int far = 0;
  for (int i = 1; i < kWanderSpotCount; ++i)
    if (Distance(At(), (*WanderSpots(4))[static_cast<size_t>(i)]) >
        Distance(At(), (*WanderSpots(4))[static_cast<size_t>(far)]))
      far = i;
  const Vector2 spot = (*WanderSpots(4))[static_cast<size_t>(far)];
  Random::QueueAmbientInt(1);
  Random::QueueAmbientInt(far);
  Seconds(0.2f);
  EXPECT_TRUE(Walker().inSequence);
  EXPECT_EQ(Walker().randomValue, 1);
  // Three seconds standing, then walking at 0.7 units a second.
  const Vector2 from = At();
  Seconds(2.9f);
  EXPECT_FALSE(Walking());
  EXPECT_EQ(At(), from);
  Seconds(0.2f);
  EXPECT_TRUE(Walking());
  EXPECT_EQ(Walker().radomValueOfDestination, far);
  EXPECT_FLOAT_EQ(Walker().randomX, spot.x);
  EXPECT_FLOAT_EQ(Walker().randomZ, spot.y);
  EXPECT_FLOAT_EQ(Agent().speed, 0.7f);
  float travelled = 0;
  for (int i = 0; i < 30; ++i) {
    const Vector2 before = At();
    Frames(1);
    travelled += Distance(At(), before);
  }
  EXPECT_NEAR(travelled, 0.35f, 0.01f);
  ASSERT_TRUE(UntilStill());
  EXPECT_FALSE(Walking());
  EXPECT_NEAR(Distance(At(), spot), 0, 1e-3f);
}

TEST_F(RoomLifeTest, TheAvatarTurnsSmoothlyToFaceWhereItGoes) {
  Enter(1);
  ASSERT_TRUE(UntilStill());
  // From wherever it stands to spot 3, far behind it.
  Random::QueueAmbientInt(1);
  Random::QueueAmbientInt(3);
  Seconds(3.05f);
  ASSERT_TRUE(Walking());
  float yaw = Player().transform().eulerAngles().y;
  float largest = 0;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const float now = Player().transform().eulerAngles().y;
    largest = std::max(largest, std::fabs(std::remainder(now - yaw, 360.0f)));
    yaw = now;
  }
  EXPECT_LE(largest, 540 * kFrame + 0.01f);  // no snap
  // It faces its way: its forward is along its velocity.
  const Vector3 v = Agent().velocity();
  ASSERT_GT(Length(v), 0.1f);
  const Vector3 f = Player().transform().forward();
  EXPECT_GT(Dot(Normalized(v), Normalized(Vector3{f.x, 0, f.z})), 0.99f);
}

TEST_F(RoomLifeTest, TheLegsSwingWhileWalkingAndSettleWhenStill) {
  Enter(2);
  auto hip = [](const char* side) {
    return std::remainder(
        GameObject::Find(std::string("Pants0/") + side)->transform().localEulerAngles().x, 360.0f);
  };
  ASSERT_TRUE(UntilStill());
  Random::QueueAmbientInt(0);  // idle
  Frames(30);
  EXPECT_NEAR(hip("HipL"), 0, 1e-3f);
  ASSERT_TRUE(UntilStill());
  Random::QueueAmbientInt(1);
  Random::QueueAmbientInt(3);
  Seconds(3.3f);
  ASSERT_TRUE(Walking());
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    widest = std::max(widest, std::fabs(hip("HipL")));
    EXPECT_NEAR(hip("HipL"), -hip("HipR"), 1e-3f);  // one forward, one back
    // Shoe and trouser leg swing together.
    EXPECT_NEAR(
        hip("HipL"),
        std::remainder(GameObject::Find("Shoes/FootL")->transform().localEulerAngles().x, 360.0f),
        1e-3f);
  }
  EXPECT_GT(widest, 10);
  ASSERT_TRUE(UntilStill());
  // A walk to the spot it already stands on keeps "isWalking" a while but takes no steps.
  Random::QueueAmbientInt(1);
  Random::QueueAmbientInt(3);
  Seconds(3.1f);
  ASSERT_TRUE(Walking());
  Seconds(0.5f);
  EXPECT_NEAR(hip("HipL"), 0, 1e-3f);
  ASSERT_TRUE(UntilStill());
  Random::QueueAmbientInt(0);
  Frames(30);
  EXPECT_NEAR(hip("HipL"), 0, 1e-3f);
}

TEST_F(RoomLifeTest, RoomThreeLogsEachDestinationAndDrawsEverySpotAlike) {
  Enter(3);
  PlayerWalk& walk = Walker();
  std::map<int, int> counts;
  for (int i = 0; i < 1000; ++i) {
    walk.GetNewDestination();
    const Vector2 spot{walk.randomX, walk.randomZ};
    EXPECT_EQ(spot, (*WanderSpots(3))[static_cast<size_t>(walk.radomValueOfDestination)]);
    ++counts[walk.radomValueOfDestination];
  }
  ASSERT_EQ(counts.size(), 5u);
  for (auto [spot, n] : counts) EXPECT_NEAR(n, 200, 60) << "spot " << spot;
  EXPECT_TRUE(Logged("Stanza 3 destinations"));
}

TEST_F(RoomLifeTest, ARoomLevelOutOfRangeKeepsThePreviousDestination) {
  Enter(5);
  PlayerWalk& walk = Walker();
  Random::QueueAmbientInt(2);
  walk.GetNewDestination();
  EXPECT_FLOAT_EQ(walk.randomX, 1.79f);
  GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>()->roomLevelTemp = 12;
  Random::QueueAmbientInt(4);
  walk.GetNewDestination();
  EXPECT_FLOAT_EQ(walk.randomX, 1.79f);
  EXPECT_FLOAT_EQ(walk.randomZ, 6.17f);
  EXPECT_TRUE(Walking());
  EXPECT_FALSE(Logged("Stanza 3 destinations"));
}

TEST_F(RoomLifeTest, AForcedDrawOutsideTheSpotsKeepsThePreviousDestination) {
  Enter(5);
  PlayerWalk& walk = Walker();
  Random::QueueAmbientInt(2);
  walk.GetNewDestination();
  for (int forced : {5, 500, -1}) {
    Random::QueueAmbientInt(forced);
    walk.GetNewDestination();
    EXPECT_FLOAT_EQ(walk.randomX, 1.79f) << forced;
    EXPECT_FLOAT_EQ(walk.randomZ, 6.17f) << forced;
  }
  EXPECT_TRUE(Logged("fuori tabella: 500"));
}

TEST_F(RoomLifeTest, AButtonAnimationPlaysThePressClip) {
  Boot([] {
    GameObject& b = GameObject::Create("Button");
    b.AddComponent<Animation>();
    b.AddComponent<AnimationController>();
  });
  Frames(1);
  auto& anim = *GameObject::Find("Button")->GetComponent<Animation>();
  GameObject::Find("Button")->GetComponent<AnimationController>()->ButtonAnimation();
  EXPECT_TRUE(anim.IsPlaying("Button_Animation_PRESS"));
}

// ------------------------------------------------------------ the camera

TEST(RoomTurnSensitivity, ThreeStepsAndAnythingElseKeepsTheSceneValue) {
  EXPECT_FLOAT_EQ(RoomTurnSensitivity(0, 1), 0.05f);
  EXPECT_FLOAT_EQ(RoomTurnSensitivity(1, 1), 0.02f);
  EXPECT_FLOAT_EQ(RoomTurnSensitivity(2, 1), 0.08f);
  EXPECT_FLOAT_EQ(RoomTurnSensitivity(3, 0.123f), 0.123f);
  EXPECT_FLOAT_EQ(RoomTurnSensitivity(-1, 0.123f), 0.123f);
}

class RoomTurnTest : public RoomLifeTest,
                     public testing::WithParamInterface<std::pair<int, float>> {};

// 200 pixels to the left, at each sensitivity (-1: the preference is missing).
TEST_P(RoomTurnTest, ADragTurnsByItsSensitivity) {
  const auto [setting, degrees] = GetParam();
  if (setting >= 0) PlayerPrefs::SetInt(pref::SensibilitaRotazione, setting);
  Enter(1);
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, degrees, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sensitivities, RoomTurnTest,
                         testing::Values(std::pair{-1, 10.0f}, std::pair{0, 10.0f},
                                         std::pair{1, 4.0f}, std::pair{2, 16.0f},
                                         std::pair{5, 10.0f}));

TEST_F(RoomLifeTest, TheTurnStopsAtItsLimitsAndTheTiltHolds) {
  Enter(6);
  Transform& pivot = GameObject::Find("CameraPivot")->transform();
  const float startYaw = pivot.localEulerAngles().y;
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, 10, 1e-4f);
  Drag({540, 1100}, {-30, 0}, 20);  // 600 more
  EXPECT_NEAR(Turn().rotationY, 28, 1e-4f);
  Drag({200, 1100}, {40, 0}, 30);  // far to the right
  EXPECT_NEAR(Turn().rotationY, -30, 1e-4f);
  EXPECT_NEAR(pivot.localEulerAngles().x, 14.479f, 1e-3f);
  EXPECT_NEAR(pivot.localEulerAngles().z, 0, 1e-3f);
  // About 30 degrees aside (the turn is about the tilted axis, so not exactly).
  EXPECT_NEAR(std::remainder(pivot.localEulerAngles().y - startYaw, 360.0f), -30, 1.5f);
  // Zoomed in, the camera orbits but keeps the avatar's chest in the middle of the screen.
  Pinch(+30, 12);
  Drag({540, 1100}, {30, 0}, 10);
  const Vector3 chest = GameObject::Find("CameraTarget")->transform().position();
  const Vector3 p = Cam().WorldToScreenPoint(chest);
  EXPECT_NEAR(p.x, 540, 0.5f);
  EXPECT_NEAR(p.y, 960, 0.5f);
}

TEST_F(RoomLifeTest, ADragThatStartsOnAControlIsTheControls) {
  Enter(1);
  const Rect button =
      UI::ScreenRect(*GameObject::Find("WardrobeButton")->GetComponent<RectTransform>());
  Drag({button.x + 20, button.y + button.h / 2}, {-20, 0}, 10);
  EXPECT_FLOAT_EQ(Turn().rotationY, 0);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Room1");  // a drag is no tap either
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, 10, 1e-4f);
}

TEST_F(RoomLifeTest, AnOpenBlockingPanelFreezesTheTurn) {
  Enter(2);
  GameObject* panel = &GameObject::Create("SomePanel");
  panel->SetActive(false);
  panel->AddComponent<BlockCamersRotation>().cameraRotation = &Turn();
  panel->SetActive(true);
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_FLOAT_EQ(Turn().rotationY, 0);
  EXPECT_NEAR(GameObject::Find("CameraPivot")->transform().localEulerAngles().x, 14.479f, 1e-3f);
  panel->SetActive(false);
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, 10, 1e-4f);

  // The room's own network-loss panel is one of them.
  GameObject& lost = *GameObject::Find("PersistentCheckConnection")
                          ->GetComponent<PersistentCheckConnection>()
                          ->NoInternetPanel;
  lost.SetActive(true);
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, 10, 1e-4f);
  lost.SetActive(false);
  Drag({540, 1100}, {-20, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, 20, 1e-4f);
}

TEST_F(RoomLifeTest, APinchZoomsBySixTenthsAFrameWithinItsLimits) {
  Enter(1);
  // The room starts at the size that shows all of it: closing goes up to that, or to 6.
  const float top = std::max(6.0f, Cam().orthographicSize);
  // Spreading shrinks the size down to 3.5.
  Pinch(+30, 12);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, 3.5f);
  // Closing quickly grows it by 0.6 a frame up to 6.
  std::vector<float> sizes;
  const Vector2 c{540, 1000};
  float d = 900;
  Touch({{1, {c.x - d / 2, c.y}, {}, kFrame, TouchPhase::Began},
         {2, {c.x + d / 2, c.y}, {}, kFrame, TouchPhase::Began}});
  for (int i = 0; i < 6; ++i) {
    d -= 30;
    Touch({{1, {c.x - d / 2, c.y}, {15, 0}, kFrame, TouchPhase::Moved},
           {2, {c.x + d / 2, c.y}, {-15, 0}, kFrame, TouchPhase::Moved}});
    sizes.push_back(Cam().orthographicSize);
  }
  ASSERT_EQ(sizes.size(), 6u);
  for (size_t i = 0; i < sizes.size(); ++i)
    EXPECT_NEAR(sizes[i], std::min(top, 3.5f + 0.6f * static_cast<float>(i + 1)), 1e-4f) << i;
}

TEST_F(RoomLifeTest, FingersThatRestOrCrawlDoNotZoom) {
  Enter(1);
  Pinch(+30, 1);  // one real step in, to a size inside the limits
  const float size = Cam().orthographicSize;
  const Vector2 a{300, 1000}, b{780, 1000};
  // Both resting.
  Touch({{1, a, {}, kFrame, TouchPhase::Stationary}, {2, b, {}, kFrame, TouchPhase::Stationary}},
        5);
  // One moving, one resting.
  Touch({{1, a, {-20, 0}, kFrame, TouchPhase::Moved}, {2, b, {}, kFrame, TouchPhase::Stationary}},
        5);
  // Both moving, slower than 5 pixels a second.
  Touch({{1, a, {-0.05f, 0}, kFrame, TouchPhase::Moved},
         {2, b, {0.05f, 0}, kFrame, TouchPhase::Moved}},
        5);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, size);
  // Fast fingers that keep their distance zoom in (the dead zone is not symmetric).
  Touch({{1, a, {20, 0}, kFrame, TouchPhase::Moved}, {2, b, {20, 0}, kFrame, TouchPhase::Moved}});
  EXPECT_NEAR(Cam().orthographicSize, std::max(3.5f, size - 0.6f), 1e-4f);
}

TEST_F(RoomLifeTest, ZoomedInTheCameraFollowsTheWalkingAvatar) {
  Enter(7);
  Pinch(+30, 12);
  ASSERT_TRUE(UntilStill());
  Random::QueueAmbientInt(1);
  Random::QueueAmbientInt(0);
  Seconds(5);
  const Vector3 chest = GameObject::Find("CameraTarget")->transform().position();
  const Vector3 p = Cam().WorldToScreenPoint(chest);
  EXPECT_NEAR(p.x, 540, 0.5f);
  EXPECT_NEAR(p.y, 960, 0.5f);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(QualitySettings::pixelLightCount(), 1);
  EXPECT_TRUE(Logged("Pixel light count set to 1"));
}

TEST_F(RoomLifeTest, TheNicknamePlateStaysOverTheHeadWhateverTheCameraDoes) {
  PlayerPrefs::SetString("PlayerNickname", "Ada");
  Enter(5);
  auto plateOverHead = [&](const char* when) {
    const Rect plate =
        UI::ScreenRect(*GameObject::Find("NicknamePlate")->GetComponent<RectTransform>());
    // The top of the hair, on the avatar's vertical axis.
    const Vector3 head = Cam().WorldToScreenPoint(
        GameObject::Find("CameraTarget")->transform().position() + Vector3{0, 0.85f, 0});
    EXPECT_NEAR(plate.center().x, head.x, 1) << when;
    EXPECT_LT(plate.y + plate.h, head.y) << when << ": the plate is above the hair";
    EXPECT_GT(plate.y + plate.h, head.y - 120) << when << ": and close to it";
  };
  Frames(2);
  plateOverHead("at the start");
  Drag({540, 1100}, {-30, 0}, 10);
  Pinch(+30, 4);
  plateOverHead("turned and zoomed in");
  ASSERT_TRUE(UntilStill());
  Random::QueueAmbientInt(1);
  Random::QueueAmbientInt(2);
  Seconds(4.5f);
  ASSERT_TRUE(Walking());
  plateOverHead("walking");
}


// The pinch range of a room: the fixed limits, widened to the room's whole-room size.
TEST(RoomZoomRange, WidensToTheOverviewAndOnlyThen) {
  struct Case {
    float overview, min, max;
  };
  const Case cases[] = {{0, 3.5f, 6}, {5, 3.5f, 6}, {6, 3.5f, 6},
                        {7.25f, 3.5f, 7.25f}, {3, 3, 6}, {-1, 3.5f, 6}};
  for (const Case& c : cases) {
    const ZoomRange r = RoomZoomRange(c.overview);
    EXPECT_FLOAT_EQ(r.min, c.min) << c.overview;
    EXPECT_FLOAT_EQ(r.max, c.max) << c.overview;
  }
}

class RoomViewTest : public RoomLifeTest, public testing::WithParamInterface<int> {
 protected:
  // The room's box and the window it is framed in, in screen pixels.
  struct Spans {
    Rect room, window;
  };
  static Spans Now() {
    const auto& keep = *GameObject::Find("ViewAnchor")->GetComponent<KeepRoomInView>();
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (float x : {keep.roomLow.x, keep.roomHigh.x})
      for (float y : {keep.roomLow.y, keep.roomHigh.y})
        for (float z : {keep.roomLow.z, keep.roomHigh.z}) {
          const Vector3 p = Cam().WorldToScreenPoint({x, y, z});
          x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
          y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    return {{x0, y0, x1 - x0, y1 - y0}, UI::CanvasToScreen(keep.window)};
  }
  static Vector3 ChestOnScreen() {
    return Cam().WorldToScreenPoint(GameObject::Find("CameraTarget")->transform().position());
  }
  // Stands the avatar at `spot` and lets the view settle.
  void StandAt(Vector2 spot) {
    Agent().Warp({spot.x, 0, spot.y});
    Frames(3);
  }
};

// The room starts at its whole-room size, inside the pinch range; a closing pinch from there
// stays at it (no jump in), and after zooming in, closing comes back to it exactly.
TEST_P(RoomViewTest, TheStartZoomIsInThePinchRangeAndClosingReturnsToIt) {
  Enter(GetParam());
  const float overview = Cam().orthographicSize;
  const ZoomRange range = RoomZoomRange(overview);
  EXPECT_GE(overview, range.min);
  EXPECT_LE(overview, range.max);
  Pinch(-30, 1);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, overview) << "a closing pinch at the start";
  Pinch(+30, 20);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, range.min);
  Pinch(-30, 20, 900);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, overview);
  Frames(2);
  const Spans s = Now();
  EXPECT_GE(s.room.x, s.window.x - 1);
  EXPECT_LE(s.room.x + s.room.w, s.window.x + s.window.w + 1);
  EXPECT_GE(s.room.y, s.window.y - 1);
  EXPECT_LE(s.room.y + s.room.h, s.window.y + s.window.h + 1);
}

// Wherever the avatar walks, the whole room stays in its window at the start size; zoomed in,
// the view follows the avatar but never past the room's edge, and the avatar stays in view.
TEST_P(RoomViewTest, TheRoomStaysFramedWhereverTheAvatarWalks) {
  const int level = GetParam();
  Enter(level);
  const auto* spots = WanderSpots(level);
  ASSERT_NE(spots, nullptr);
  for (Vector2 spot : *spots) {
    StandAt(spot);
    const Spans s = Now();
    SCOPED_TRACE("spot " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
    EXPECT_GE(s.room.x, s.window.x - 1);
    EXPECT_LE(s.room.x + s.room.w, s.window.x + s.window.w + 1);
    EXPECT_GE(s.room.y, s.window.y - 1);
    EXPECT_LE(s.room.y + s.room.h, s.window.y + s.window.h + 1);
  }
  Pinch(+30, 20);
  ASSERT_LT(Cam().orthographicSize, RoomZoomRange(0).min + 1e-4f);
  for (Vector2 spot : *spots) {
    StandAt(spot);
    const Spans s = Now();
    SCOPED_TRACE("zoomed in, spot " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
    // The room covers the window across (no background beside the room)...
    if (s.room.w >= s.window.w) {
      EXPECT_LE(s.room.x, s.window.x + 1);
      EXPECT_GE(s.room.x + s.room.w, s.window.x + s.window.w - 1);
    }
    // ...and the avatar is in it.
    const Vector3 chest = ChestOnScreen();
    EXPECT_GT(chest.x, s.window.x);
    EXPECT_LT(chest.x, s.window.x + s.window.w);
    EXPECT_GT(chest.y, s.window.y);
    EXPECT_LT(chest.y, s.window.y + s.window.h);
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomViewTest, testing::Range(1, 9));

}  // namespace
}  // namespace vz
