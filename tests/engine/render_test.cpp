// Render model and transforms: Euler conventions, world transforms, camera projection
// against ray casts, navigation on a floor polygon, audio state.
#include "engine/render.h"

#include <array>
#include <cstring>

#include "engine/time.h"
#include "engine_test_support.h"

namespace vz::test {
namespace {

// These tests compare the engine's geometry and component state with values worked out by hand,
// mostly through this per-axis check with a tolerance. The rotation tests need no runtime; the
// others build their objects in code, and the navigation tests also run frames to move an agent.
// Camera and ray cast are checked against each other: a point is projected to the screen, and the
// ray back through that pixel must hit the object.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(Rotation, EulerAppliesZThenXThenY) {
  // Z first: (1,0,0) turns to (0,1,0) by Z 90, then X 90 takes it to (0,0,1), then Y 90 to (1,0,0).
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0}, 1e-5f);
  // With X applied first, (1,0,0) would not move and Z would then give (0,1,0), so this result
  // fixes the order of the two.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1}, 1e-5f);
  ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3{1, 0, 0}, {1, 0, 0}, 1e-5f);
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0},
             1e-5f);  // left-handed, Y up
}

TEST(Rotation, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 5, 180},
                    Vector3{45, 0, 300}, Vector3{0, 0, 0}}) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    // Compares what the rotations do to a vector, since different angle triples can stand for the
    // same rotation. Its three unequal parts make a swapped axis show up.
    ExpectNear(a * Vector3{1, 2, 3}, b * Vector3{1, 2, 3}, 1e-4f, "same rotation");
    // With x between 90 and 270 another triple gives the same rotation, for example (100,0,0) and
    // (80,180,180), so the angles need not come back as given. The cases listed all lie outside
    // that range.
    if (e.x < 90 || e.x > 270) ExpectNear(back, e, 1e-3f, "same angles");
  }
}

// The conversions run every frame are kept and reused; a reused or quicker answer must be the
// very same bits as the three turns composed, signed zeros included, so nothing that depends
// on a rotation plays differently.
TEST_F(EngineTest, EulerAndItsReuseGiveTheSameBitsAsTheThreeTurns) {
  auto bits = [](Quaternion q) {
    std::array<uint32_t, 4> b{};
    std::memcpy(b.data(), &q, sizeof b);
    return b;
  };
  const std::vector<Vector3> cases = {
      {0, 0, 0},        {-0.0f, 0, 0},   {0, -0.0f, 0},  {12.5f, 0, 0},   {-12.5f, 0, 0},
      {0, 200, 0},      {0, 0, -33},     {17, 0, -0.0f}, {350, 5, 180},   {720.25f, -90, 45},
      {1e-30f, 0, 0},   {0, 0, 359.99f}, {-179, 181, 3}, {-0.0f, -0.0f, -0.0f}};
  Transform& t = GameObject::Create("Joint").transform();
  for (int round = 0; round < 3; ++round)  // again and again: now from the kept answers
    for (Vector3 d : cases) {
      const Quaternion composed = Quaternion::AngleAxis(d.y, {0, 1, 0}) *
                                  Quaternion::AngleAxis(d.x, {1, 0, 0}) *
                                  Quaternion::AngleAxis(d.z, {0, 0, 1});
      EXPECT_EQ(bits(Quaternion::Euler(d)), bits(composed)) << d.x << " " << d.y << " " << d.z;
      t.SetLocalEulerAngles(d);
      EXPECT_EQ(bits(t.localRotation()), bits(composed)) << d.x << " " << d.y << " " << d.z;
      const Vector3 e = composed.eulerAngles();
      Quaternion same = composed;
      const Vector3 again = same.eulerAngles();
      EXPECT_EQ(std::memcmp(&e, &again, sizeof e), 0);
    }
}

// Rotations are normalised as they are set; asked again for the very same bits (a striped
// stick sets one rotation on every stripe) the kept answer must be the computed one, and a
// rotation that differs in one component only, or in its sign of zero, is computed afresh.
TEST_F(EngineTest, SetRotationsAreNormalisedTheSameWhetherAskedOnceOrAgain) {
  auto bits = [](Quaternion q) {
    std::array<uint32_t, 4> b{};
    std::memcpy(b.data(), &q, sizeof b);
    return b;
  };
  auto normalised = [](Quaternion q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(n > 1e-12f)) return Quaternion{};
    return Quaternion{q.x / n, q.y / n, q.z / n, q.w / n};
  };
  const std::vector<Quaternion> cases = {
      // each one apart from the one before in one component
      {0, 0, 0.3f, 0.9f},      {0, 0, 0.3f, 0.9f},    {0, 0, 0.3f, 0.8f},
      {0, 0, 0.2f, 0.8f},      {0, 0.1f, 0.2f, 0.8f}, {0.1f, 0.1f, 0.2f, 0.8f},
      {0, 0.1f, 0.2f, 0.8f},   {-0.0f, 0.1f, 0.2f, 0.8f}, {0, 0, 0, 0},
      {0, 0, 0, 2},            {0, 0, 0, 0},          {1, 2, 3, 4}, {1, 2, 3, 4}};
  Transform& a = GameObject::Create("A").transform();
  Transform& b = GameObject::Create("B").transform();
  for (const Quaternion& q : cases) {
    a.SetLocalRotation(q);
    EXPECT_EQ(bits(a.localRotation()), bits(normalised(q))) << q.x << " " << q.y << " " << q.z;
    b.SetRotation(q);  // a root: the world rotation is the local one
    EXPECT_EQ(bits(b.localRotation()), bits(normalised(q))) << q.x << " " << q.y << " " << q.z;
  }
}

TEST_F(EngineTest, WorldTransformsThroughParents) {
  auto& p = GameObject::Create("P");
  p.transform().localPosition = {10, 0, 0};
  p.transform().SetLocalEulerAngles({0, 90, 0});
  p.transform().localScale = {2, 2, 2};
  auto& c = GameObject::Create("C", &p.transform());
  c.transform().localPosition = {0, 0, 1};
  // The parent's scale makes (0,0,1) into (0,0,2), its yaw of 90 turns that to (2,0,0), and its
  // position adds 10 to x.
  ExpectNear(c.transform().position(), {12, 0, 0}, 1e-5f);
  c.transform().SetPosition({10, 4, 0});
  // The way back: (10,4,0) less the parent's position is (0,4,0), the yaw leaves Y alone, and
  // dividing by the scale of 2 gives (0,2,0).
  ExpectNear(c.transform().localPosition, {0, 2, 0}, 1e-5f);
  ExpectNear(c.transform().forward(), {1, 0, 0}, 1e-5f);
  // Passing true keeps the world placement, so the scale of 2 that came from the parent moves into
  // the object's own localScale.
  c.transform().SetParent(nullptr, true);
  ExpectNear(c.transform().position(), {10, 4, 0}, 1e-5f);
  ExpectNear(c.transform().localScale, {2, 2, 2}, 1e-5f);
  auto& look = GameObject::Create("Look");
  look.transform().LookAt({0, 0, -5});
  ExpectNear(look.transform().forward(), {0, 0, -1}, 1e-5f);
}

struct CameraCase {
  const char* what;
  bool orthographic;
  Vector3 cameraPos, cameraEuler;
  Vector3 boxPos, boxScale;
};

TEST_F(EngineTest, RayThroughProjectedPointHitsTheBox) {
  std::vector<CameraCase> cases = {
      {"ortho straight", true, {0, 0, -10}, {0, 0, 0}, {2, 1, 0}, {1, 1, 1}},
      {"ortho tilted down", true, {0, 8, -8}, {45, 0, 0}, {1, 0, 2}, {1, 2, 1}},
      {"ortho turned", true, {5, 3, 0}, {20, -90, 0}, {-3, 1, 0.5f}, {0.5f, 0.5f, 0.5f}},
      {"perspective", false, {0, 2, -6}, {10, 0, 0}, {1, 1, 3}, {1, 1, 1}},
  };
  for (auto& c : cases) {
    // A new runtime for each case keeps the camera and boxes of the previous case out of the
    // search and the ray cast.
    Runtime local;
    local.SetScreenSize({720, 1280});
    auto& cam = GameObject::Create("Cam");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = c.cameraPos;
    cam.transform().SetLocalEulerAngles(c.cameraEuler);
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 6;
    auto& box = GameObject::Create("Box");
    box.SetTag("Smartphone");
    box.transform().localPosition = c.boxPos;
    box.transform().localScale = c.boxScale;
    box.AddComponent<Collider>();
    auto& behind = GameObject::Create("Behind");  // further along the same ray: not the nearest
    box.transform().SetParent(nullptr);
    behind.transform().localPosition = c.boxPos + Normalized(c.boxPos - c.cameraPos) * 3.0f;
    behind.AddComponent<Collider>();

    ASSERT_EQ(Camera::main(), &camera);
    Vector3 sp = camera.WorldToScreenPoint(c.boxPos);
    RaycastHit hit;
    // Only x and y of the projected point go back in, so this holds only if projection and ray
    // building are inverses of each other.
    ASSERT_TRUE(Physics::Raycast(camera.ScreenPointToRay({sp.x, sp.y}), hit)) << c.what;
    EXPECT_EQ(hit.collider->gameObject().tag(), "Smartphone") << c.what;
    EXPECT_GT(hit.distance, 0) << c.what;
    // A point beside the box on screen misses it.
    Vector3 off = camera.WorldToScreenPoint(c.boxPos + cam.transform().right() * 4.0f);
    RaycastHit miss;
    bool any = Physics::Raycast(camera.ScreenPointToRay({off.x, off.y}), miss);
    // Four units sideways clears the box, whose half width is at most 0.5. The ray may still meet
    // Behind, so the check is that Box was not hit rather than that nothing was.
    EXPECT_TRUE(!any || miss.collider->gameObject().name() != "Box") << c.what;
  }
}

TEST_F(EngineTest, OrthographicSizeIsHalfTheViewHeight) {
  rt.SetScreenSize({1000, 2000});
  auto& cam = GameObject::Create("Cam");
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 5;
  // A size of 5 means 10 units over 2000 pixels, or 200 pixels a unit. Screen y grows downwards,
  // so world y 5 lands on row 0, and z carries the depth.
  ExpectNear(camera.WorldToScreenPoint({0, 5, 10}), {500, 0, 10}, 1e-3f);
  ExpectNear(camera.WorldToScreenPoint({1.25f, -5, 3}), {750, 2000, 3}, 1e-3f);
  // Pixel (0,0) is the top left: 500 pixels left of centre is -2.5 units, and the top edge is y 5.
  Ray r = camera.ScreenPointToRay({0, 0});
  ExpectNear(r.direction, {0, 0, 1}, 1e-6f);
  EXPECT_NEAR(r.origin.x, -2.5f, 1e-4);
  EXPECT_NEAR(r.origin.y, 5, 1e-4);
}

TEST_F(EngineTest, DisabledOrInactiveCollidersAreNotHit) {
  auto& box = GameObject::Create("Box");
  auto& col = box.AddComponent<Collider>();
  Ray ray{{0, 0, -5}, {0, 0, 1}};
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(ray, hit));
  // The default box reaches 0.5 from its centre, so a ray from z -5 meets it at z -0.5, after 4.5
  // units. The limit of 4 below ends short of that.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
  EXPECT_FALSE(Physics::Raycast(ray, hit, 4.0f));
  col.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  col.SetEnabled(true);
  box.SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
}

struct Nav : EngineTest {
  NavMeshAgent* agent = nullptr;
  void SetUp() override {
    auto& g = GameObject::Create("Avatar");
    g.transform().localPosition = {1, 0.5f, 1};
    agent = &g.AddComponent<NavMeshAgent>();
    agent->speed = 2;
    // An L-shaped room: the corner (4..8, 4..8) is missing.
    agent->floor = {{0, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 8}, {0, 8}};
  }
  Vector3 pos() const { return agent->transform().position(); }
};

TEST_F(Nav, StopsAtTheNearestReachablePoint) {
  struct Case {
    Vector3 target, stop;
  };
  // Targets off the floor move to the nearest point on its edge. For (7, 5) in the missing corner,
  // the edge z = 4 is 1 unit away and x = 4 is 3 away, so the agent stops at (7, 4).
  for (Case c : {Case{{3, 0, 3}, {3, 0.5f, 3}}, Case{{12, 0, 2}, {8, 0.5f, 2}},
                 Case{{2, 0, -5}, {2, 0.5f, 0}}, Case{{7, 0, 5}, {7, 0.5f, 4}}}) {
    agent->Warp({1, 0.5f, 1});
    ASSERT_TRUE(agent->SetDestination(c.target));
    ExpectNear(agent->destination(), c.stop, 1e-4f, "destination");
    // The cap keeps a stuck agent from looping for ever: 400 frames of 0.02 s at speed 2 allow 16
    // units, more than any of these paths needs.
    for (int i = 0; i < 400 && agent->hasPath(); ++i) rt.Frame(0.02f);
    ExpectNear(pos(), c.stop, 1e-3f, "stopped at");
    EXPECT_NEAR(agent->remainingDistance(), 0, 1e-3);
  }
}

TEST_F(Nav, MovesAtSpeedPerGameSecondAndGoesRoundCorners) {
  agent->Warp({6, 0.5f, 2});
  agent->SetDestination({2, 0, 6});  // the straight line crosses the missing corner
  // Each leg covers 2 units in x and 2 in z, so it is sqrt(8) long and the whole path about 5.66.
  EXPECT_NEAR(agent->remainingDistance(), 2 * std::sqrt(8.0f), 1e-3);  // via (4, 4)
  rt.Frame(0.5f);                                                      // clamped to 1/3 s
  // The clamped frame moves the agent 2 * 1/3 = 0.667 units.
  EXPECT_NEAR(agent->remainingDistance(), 2 * std::sqrt(8.0f) - 2.0f / 3.0f, 1e-3);
  for (int i = 0; i < 200; ++i) {
    rt.Frame(0.05f);
    Vector3 p = pos();
    // The small margin allows for rounding as the path passes exactly through the inner corner at
    // (4, 4).
    EXPECT_FALSE(p.x > 4.001f && p.z > 4.001f) << "left the floor at " << p.x << "," << p.z;
  }
  ExpectNear(pos(), {2, 0.5f, 6}, 1e-3f);
}

TEST_F(Nav, StoppingDistanceAndIsStopped) {
  agent->stoppingDistance = 1;
  agent->SetDestination({1, 0, 7});
  for (int i = 0; i < 300; ++i) rt.Frame(0.02f);
  // A stopping distance of 1 ends the walk at z 6, one unit short of the target at z 7.
  EXPECT_NEAR(pos().z, 6, 1e-3);
  agent->stoppingDistance = 0;
  // Pauses the agent but keeps its destination: once cleared, it moves on without a new
  // SetDestination, 0.1 s * 2 = 0.2 units.
  agent->isStopped = true;
  rt.Frame(0.1f);
  EXPECT_NEAR(pos().z, 6, 1e-3);
  agent->isStopped = false;
  rt.Frame(0.1f);
  EXPECT_NEAR(pos().z, 6.2f, 1e-3);
}

TEST_F(Nav, FacesItsWayAtOnceOrTurnsAtItsAngularSpeed) {
  // Brings the angle into -180..180, so 342 reads as -18. The checks on the half turn use fabs
  // because it may go either way round.
  const auto yaw = [&] { return std::remainder(agent->transform().eulerAngles().y, 360.0f); };
  agent->Warp({1, 0.5f, 1});
  agent->SetDestination({1, 0, 5});  // along +Z: yaw 0, at once
  rt.Frame(0.02f);
  EXPECT_NEAR(yaw(), 0, 1e-3);
  for (int i = 0; i < 150; ++i) rt.Frame(0.02f);
  ASSERT_NEAR(pos().z, 5, 1e-3);
  // Back the other way at 180 degrees a second: the half turn takes a second, the walk goes on.
  agent->angularSpeed = 180;
  agent->SetDestination({1, 0, 1});
  rt.Frame(0.1f);
  EXPECT_NEAR(std::fabs(yaw()), 18, 1e-2);
  EXPECT_NEAR(pos().z, 4.8f, 1e-3);  // full speed while turning
  // With the frame above this makes 1.3 s, enough for the half turn of 1 s but not for the 2 s
  // walk, so the agent is still under way when the yaw is checked.
  for (int i = 0; i < 12; ++i) rt.Frame(0.1f);
  EXPECT_NEAR(std::fabs(yaw()), 180, 1e-2);
}

// Each floor's corners see each other as that floor has them, however many floors of the same
// corner count came before: a way round two notches is never cut short through a wall.
TEST_F(EngineTest, EachFloorKeepsItsOwnCornerSight) {
  // Two notches, one from each side: the way from (1, 7) to (11, 1) passes under the first and
  // over the second, by four corners.
  const std::vector<Vector2> notched = {{0, 0}, {7, 0},  {7, 5},  {9, 5}, {9, 0}, {12, 0},
                                        {12, 8}, {5, 8}, {5, 3}, {3, 3}, {3, 8}, {0, 8}};
  const float around = 2 * std::sqrt(20.0f) + 4 + std::sqrt(8.0f);
  // Twelve corners too, all seeing each other.
  std::vector<Vector2> round;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 2 * 3.14159265f / 12;
    round.push_back({6 + 7 * std::cos(a), 4 + 7 * std::sin(a)});
  }
  // A U: from one arm to the other, down and round the middle (the arms' tops see each other
  // only across the gap).
  const std::vector<Vector2> u = {{0, 0}, {9, 0}, {9, 8}, {6, 8}, {6, 3}, {3, 3}, {3, 8}, {0, 8}};
  std::vector<Vector2> octagon;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 2 * 3.14159265f / 8;
    octagon.push_back({4.5f + 6 * std::cos(a), 4 + 6 * std::sin(a)});
  }
  struct Case {
    const std::vector<Vector2>* floor;
    Vector3 from, to;
    float length;
  };
  const Case cases[] = {{&octagon, {4, 0, 4}, {6, 0, 4}, 2},
                        {&u, {1, 0, 7}, {8, 0, 7}, 2 * std::sqrt(20.0f) + 3},
                        {&round, {6, 0, 4}, {9, 0, 4}, 3},
                        {&notched, {1, 0, 7}, {11, 0, 1}, around},
                        {&round, {6, 0, 4}, {6, 0, 8}, 4},
                        {&notched, {1, 0, 7}, {11, 0, 1}, around},
                        {&notched, {11, 0, 1}, {1, 0, 7}, around}};
  int n = 0;
  for (const Case& c : cases) {
    auto& agent = GameObject::Create("Walker" + std::to_string(n++)).AddComponent<NavMeshAgent>();
    agent.floor = *c.floor;
    rt.Frame(0.02f);  // started: the floor's corners are looked at once
    agent.Warp(c.from);
    ASSERT_TRUE(agent.SetDestination(c.to));
    EXPECT_NEAR(agent.remainingDistance(), c.length, 1e-3f) << "case " << n;
  }
  // The same agent given the other floor and back.
  auto& agent = GameObject::Create("Turner").AddComponent<NavMeshAgent>();
  const std::vector<Vector2>* floors[] = {&notched, &round, &notched};
  for (const std::vector<Vector2>* floor : floors) {
    agent.floor = *floor;
    agent.Warp({1, 0, 7});
    ASSERT_TRUE(agent.SetDestination({11, 0, 1}));
    EXPECT_NEAR(agent.remainingDistance(),
                floor == &notched ? around : std::sqrt(100.0f + 36.0f), 1e-3f);
  }
}

TEST_F(EngineTest, AnimatorAudioAndMaterials) {
  auto& g = GameObject::Create("G");
  auto& anim = g.AddComponent<Animator>();
  EXPECT_FALSE(anim.GetBool("Walk"));
  anim.SetBool("Walk", true);
  EXPECT_TRUE(anim.GetBool("Walk"));
  anim.SetFloat("Huge", 1e20f);
  // A float too large for an int is clamped when read as one; a plain cast of 1e20 would be
  // undefined behaviour.
  EXPECT_EQ(anim.GetInteger("Huge"), INT32_MAX);
  anim.SetInteger("Level", -7);
  EXPECT_EQ(anim.GetInteger("Level"), -7);
  auto& clip = g.AddComponent<Animation>();
  clip.Play("Dance");
  EXPECT_TRUE(clip.IsPlaying("Dance"));

  std::vector<std::string> events;
  AudioSource::SetBackend([&](AudioSource&, AudioSource::Event e, std::string_view c) {
    events.push_back(std::to_string(static_cast<int>(e)) + ":" + std::string(c));
  });
  GameObject* host = nullptr;
  {
    // The clip and playOnAwake must be set before the source wakes, so the scope holds its hooks
    // back until both are in place.
    SpawnScope scope;
    host = &GameObject::Create("Music");
    auto& src = host->AddComponent<AudioSource>();
    src.clip = "music";
    src.playOnAwake = true;
    src.loop = true;
  }
  EXPECT_TRUE(host->GetComponent<AudioSource>()->isPlaying());
  host->SetActive(false);
  EXPECT_FALSE(host->GetComponent<AudioSource>()->isPlaying());
  // One event for the start on waking and one for the stop when the object is switched off, with
  // nothing sent twice.
  EXPECT_EQ(events, (std::vector<std::string>{"0:music", "1:music"}));
  // The backend writes to the local events vector by reference, so it is removed before the test
  // ends.
  AudioSource::SetBackend(nullptr);

  auto shared = std::make_shared<Material>(Material{{1, 0, 0, 1}, "red"});
  auto& a = GameObject::Create("A").AddComponent<MeshRenderer>();
  auto& b = GameObject::Create("B").AddComponent<MeshRenderer>();
  a.sharedMaterial = b.sharedMaterial = shared;
  shared->color = {0, 1, 0, 1};
  EXPECT_EQ(b.sharedMaterial->color, (Color{0, 1, 0, 1}));
  a.material().color = {0, 0, 1, 1};  // its own copy from now on
  EXPECT_EQ(b.sharedMaterial->color, (Color{0, 1, 0, 1}));
  // material() also puts the copy in a's sharedMaterial, so a reads blue there while b keeps the
  // green original.
  EXPECT_EQ(a.sharedMaterial->color, (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace vz::test
