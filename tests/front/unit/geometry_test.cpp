// The primitive meshes, the engine's projection as the window uses it, and the scene
// drawn on an offscreen software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/render.h"
#include "engine/runtime.h"
#include "front/meshes.h"
#include "front/scene_renderer.h"

namespace vz::front {
namespace {

// Checks the unit meshes by themselves, then puts small scenes into a Runtime and compares
// projected points with the camera's own answers and drawn pixels with expected colours.
// SceneFixture supplies the runtime, the camera and the objects; DrawFixture adds a surface and
// one SceneRenderer that lasts the whole test. Each Draw therefore builds on what that renderer
// kept from the frame before. The reuse test sets its vertices against those of a renderer that
// starts with nothing.
struct Bounds {
  float lo[3], hi[3];
};

TEST(UnitMeshes, HaveTheEngineSizesAndOutwardFaces) {
  struct Case {
    MeshKind kind;
    Bounds bounds;
    // Picks the facing rule: closed solids face away from the origin, open sheets face one fixed
    // way.
    bool closed;
  };
  const Case cases[] = {
      {MeshKind::Box, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
      {MeshKind::Sphere, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
      {MeshKind::Cylinder, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, true},
      {MeshKind::Capsule, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, true},
      {MeshKind::Plane, {{-5, 0, -5}, {5, 0, 5}}, false},
      {MeshKind::Quad, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Mesh& m = UnitMesh(c.kind);
    ASSERT_GT(m.triangleCount(), 0u);
    // One normal per triangle, not per vertex, while positions hold three entries per triangle.
    ASSERT_EQ(m.normals.size(), m.triangleCount());
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.positions) {
      const float p[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.bounds.lo[k], 0.02f);
      EXPECT_NEAR(hi[k], c.bounds.hi[k], 0.02f);
    }
    for (size_t i = 0; i < m.triangleCount(); ++i) {
      const MeshVertex& n = m.normals[i];
      // Normals need not have unit length: this asks for a nonzero one, and the checks below look
      // only at signs.
      ASSERT_GT(n.x * n.x + n.y * n.y + n.z * n.z, 0) << "degenerate triangle " << i;
      const MeshVertex& a = m.positions[i * 3];
      const MeshVertex& b = m.positions[i * 3 + 1];
      const MeshVertex& d = m.positions[i * 3 + 2];
      // The centroid gives the direction away from the origin. On a box's +x face its x is 0.5 and
      // the normal points along +x, so the dot product is positive; an inward face would make it
      // negative.
      const float cx = (a.x + b.x + d.x) / 3, cy = (a.y + b.y + d.y) / 3,
                  cz = (a.z + b.z + d.z) / 3;
      if (c.closed) {
        ASSERT_GT(n.x * cx + n.y * cy + n.z * cz, 0)
            << "inward face " << i;  // convex around the origin
      } else if (c.kind == MeshKind::Plane) {
        ASSERT_GT(n.y, 0);
      } else {
        ASSERT_LT(n.z, 0) << "the quad faces -z";
      }
    }
  }
}

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = std::make_unique<Runtime>();
    runtime_->SetScreenSize(screen_);
    runtime_->Frame(1.0f / 60);  // input (the screen size) becomes visible
    GameObject& cam = GameObject::Create("Camera");
    cam.SetTag("MainCamera");
    camera_ = &cam.AddComponent<Camera>();
  }
  // Each object gets a material of its own, so recolouring one through sharedMaterial leaves the
  // others alone.
  MeshRenderer& Add(const char* name, PrimitiveType t, Vector3 pos, Color c,
                    Vector3 scale = {1, 1, 1}) {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = pos;
    go.transform().localScale = scale;
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = t;
    r.sharedMaterial = std::make_shared<Material>();
    r.sharedMaterial->color = c;
    return r;
  }
  // Must match the 300 x 400 surface of DrawFixture, where screen points serve directly as pixel
  // positions. Being taller than wide, it also shows up a swap of width and height.
  Vector2 screen_{300, 400};
  std::unique_ptr<Runtime> runtime_;
  Camera* camera_ = nullptr;
};

TEST_F(SceneFixture, ProjectionIsTheCamerasOwn) {
  struct Pose {
    Vector3 position, euler;
    bool ortho;
    float size;
  };
  const Pose poses[] = {
      {{0, 0, -10}, {0, 0, 0}, true, 5},     {{3, 8, -6}, {40, -25, 0}, true, 3.5f},
      {{-2, 1, 4}, {10, 160, 15}, true, 9},  {{0, 2, -8}, {12, 5, 0}, false, 5},
      {{1, 6, -3}, {60, 30, -10}, false, 5},
  };
  const Vector3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 2}, {-3, 2, 1}, {0.25f, 4, -1}};
  for (const Pose& p : poses) {
    camera_->transform().SetPosition(p.position);
    camera_->transform().SetEulerAngles(p.euler);
    camera_->orthographic = p.ortho;
    camera_->orthographicSize = p.size;
    // Made anew for each pose, after the camera has been set, because every pose changes the same
    // camera.
    const Projection proj = Projection::Of(*camera_, screen_);
    for (const Vector3& w : points) {
      const Vector3 mine = proj.ToScreen(w), engine = camera_->WorldToScreenPoint(w);
      EXPECT_NEAR(mine.x, engine.x, 1e-3f);
      EXPECT_NEAR(mine.y, engine.y, 1e-3f);
      EXPECT_NEAR(mine.z, engine.z, 1e-3f);
      // The ray through that pixel passes through the point.
      const Ray ray = camera_->ScreenPointToRay({mine.x, mine.y});
      // Taking away the part of d that runs along the ray leaves the distance between point and
      // ray, given a direction of unit length. With d = (3, 4, 0) and direction (1, 0, 0), what
      // remains is (0, 4, 0), a distance of 4.
      const Vector3 d = w - ray.origin;
      EXPECT_LT(Length(d - ray.direction * Dot(d, ray.direction)), 2e-3f);
    }
  }
}

class DrawFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    camera_->transform().SetPosition({0, 0, -10});
    camera_->backgroundColor = {0, 0, 0, 1};
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which Draw relies on
    // when it reads px[0] to px[3].
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 300, 400, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // Builds and draws a frame, then reads the pixel under a world point. The point must project
  // inside the surface, since the position is used as an index; the middle of the view is (150,
  // 200), read at 200 rows plus 600 bytes.
  SDL_Color Draw(Vector3 world) {
    scene_.Build(*camera_, screen_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    scene_.Draw(renderer_);
    const Vector3 s = camera_->WorldToScreenPoint(world);
    const auto* px = static_cast<uint8_t*>(surface_->pixels) +
                     static_cast<int>(s.y) * surface_->pitch + static_cast<int>(s.x) * 4;
    return {px[0], px[1], px[2], px[3]};
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SceneRenderer scene_;
};

TEST_F(DrawFixture, NearerSurfacesCoverFartherOnesWhateverTheOrder) {
  // The red box is added first but stands nearer: it must cover the green one.
  Add("Near", PrimitiveType::Box, {0, 0, 0}, {1, 0, 0, 1});
  // Spans x from 0.4 - 1.5 = -1.1 to 1.9, so it lies behind the whole near box (-0.5 to 0.5) and
  // sticks out to the right, where the probe at 1.2 meets it alone.
  Add("Far", PrimitiveType::Box, {0.4f, 0, 3}, {0, 1, 0, 1}, {3, 3, 1});
  const SDL_Color c = Draw({0, 0, 0});
  EXPECT_GT(c.r, 80);
  EXPECT_EQ(c.g, 0);
  const SDL_Color side = Draw({1.2f, 0, 3});
  EXPECT_GT(side.g, 80) << "the far box shows beside the near one";
  // Seen straight on, a box shows one face: the others face away or edge-on.
  EXPECT_EQ(scene_.triangleCount(), 4u);
}

TEST_F(DrawFixture, BigFacesDoNotCoverWhatLiesOnThem) {
  // Seen from above at an angle, as a room is: a wide floor slab with a small box at its
  // back, and a thin blanket lying on the front half of a mattress.
  camera_->transform().SetPosition({0, 8, -8});
  camera_->transform().SetEulerAngles({45, 0, 0});
  camera_->orthographicSize = 4;
  // Its top is at -0.25 + 0.25 = 0, exactly where the crate and the mattress begin, so the boxes
  // touch without overlapping.
  Add("Floor", PrimitiveType::Box, {0, -0.25f, 0}, {0.5f, 0.4f, 0.3f, 1}, {8, 0.5f, 8});
  Add("Crate", PrimitiveType::Box, {-2, 0.5f, 3}, {0, 0, 1, 1});
  Add("Mattress", PrimitiveType::Box, {2, 0.25f, 0}, {1, 1, 1, 1}, {2, 0.5f, 3});
  // Its underside, 0.55 - 0.05 = 0.5, rests on the mattress top. It covers z from -1.5 to 0.3 of a
  // mattress reaching 1.5, so the probe at z = -1.2 hits the blanket and the one at 1.2 the bare
  // mattress.
  Add("Blanket", PrimitiveType::Box, {2, 0.55f, -0.6f}, {1, 0, 0, 1}, {2.05f, 0.1f, 1.8f});
  const SDL_Color crate = Draw({-2, 1, 3});
  EXPECT_GT(crate.b, 80);
  EXPECT_LT(crate.r, 40) << "the crate at the back shows over the floor";
  const SDL_Color blanket = Draw({2, 0.6f, -1.2f});
  EXPECT_GT(blanket.r, 80);
  EXPECT_LT(blanket.g, 40) << "the blanket shows over the mattress";
  const SDL_Color pillowEnd = Draw({2, 0.5f, 1.2f});
  EXPECT_GT(pillowEnd.g, 80) << "the bare mattress shows behind it";
}

TEST_F(DrawFixture, FacesAreLitByTheDirectionalLight) {
  scene_.lightDirection = {0, 0, 1};  // straight along the view
  Add("Lit", PrimitiveType::Box, {0, 0, 0}, {0.5f, 0.5f, 1, 1});
  const SDL_Color full = Draw({0, 0, 0});
  EXPECT_NEAR(full.b, 255, 1);
  // Half of 255 is 127.5, so either way of rounding passes.
  EXPECT_NEAR(full.r, 128, 1);
  scene_.lightDirection = {0, 0, -1};  // from behind: ambient only
  const SDL_Color dim = Draw({0, 0, 0});
  // The expected value follows scene_.ambient, so a new default there does not break the test.
  EXPECT_NEAR(dim.b, std::lround(255 * scene_.ambient), 1);
}

TEST_F(DrawFixture, MirroredAndDisabledRenderers) {
  // Mirroring one axis reverses the winding of the triangles. If facing came from winding alone,
  // the face toward the camera would be dropped and the pixel would stay black.
  MeshRenderer& r = Add("Mirrored", PrimitiveType::Box, {0, 0, 0}, {1, 1, 1, 1}, {-1, 1, 1});
  scene_.lightDirection = {0, 0, 1};
  EXPECT_NEAR(Draw({0, 0, 0}).r, 255, 1) << "a negative scale keeps its faces outward";
  r.SetEnabled(false);
  EXPECT_EQ(Draw({0, 0, 0}).r, 0);
  // Enabled again first, so that the last zero can come only from the inactive object.
  r.SetEnabled(true);
  r.gameObject().SetActive(false);
  EXPECT_EQ(Draw({0, 0, 0}).r, 0);
}

// The triangles of what did not move are kept between frames; each frame must still be
// exactly what drawing it from nothing gives.
TEST_F(DrawFixture, WhatMovesIsDrawnAgainAndTheRestIsKept) {
  camera_->transform().SetPosition({0, 8, -8});
  camera_->transform().SetEulerAngles({45, 0, 0});
  camera_->orthographicSize = 4;
  Add("Floor", PrimitiveType::Box, {0, -0.25f, 0}, {0.5f, 0.4f, 0.3f, 1}, {8, 0.5f, 8});
  Add("Rug", PrimitiveType::Plane, {0, 0.01f, 0}, {0.3f, 0.3f, 0.8f, 1}, {0.3f, 1, 0.3f});
  Add("Crate", PrimitiveType::Box, {-2, 0.5f, 3}, {0, 0, 1, 1});
  Add("Lamp", PrimitiveType::Cylinder, {2, 1, 2}, {0.9f, 0.9f, 0.2f, 1}, {0.5f, 2, 0.5f});
  MeshRenderer& avatar = Add("Avatar", PrimitiveType::Capsule, {0, 1, 0}, {1, 0, 0, 1});
  // Builds scene_ once per call, so each call is a frame and the reuse count read afterwards
  // belongs to it. Light and ambient are copied because they shape the colours. A failed ASSERT
  // leaves only this lambda, and the test goes on.
  const auto matchesAFreshDrawing = [&](const char* what) {
    scene_.Build(*camera_, screen_);
    SceneRenderer fresh;
    fresh.lightDirection = scene_.lightDirection;
    fresh.ambient = scene_.ambient;
    fresh.Build(*camera_, screen_);
    ASSERT_EQ(scene_.vertices().size(), fresh.vertices().size()) << what;
    for (size_t i = 0; i < fresh.vertices().size(); ++i) {
      const SDL_Vertex &a = scene_.vertices()[i], &b = fresh.vertices()[i];
      // Exact equality, vertex by vertex: the order of the triangles counts too, as it decides
      // what covers what.
      ASSERT_TRUE(a.position.x == b.position.x && a.position.y == b.position.y &&
                  a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                  a.color.a == b.color.a)
          << what << ": vertex " << i;
    }
  };
  matchesAFreshDrawing("the first frame");
  const size_t all = scene_.triangleCount();
  matchesAFreshDrawing("a still frame");
  EXPECT_EQ(scene_.reusedTriangles(), all) << "nothing moved: everything kept";

  struct Step {
    const char* what;
    std::function<void()> change;
    bool keepsSome;  // the view stood still: the still objects' triangles were kept
  };
  GameObject& lamp = *GameObject::Find("Lamp");
  const Step steps[] = {
      {"the avatar walks",
       [&] {
         avatar.transform().SetPosition({0.5f, 1, -1});
       },
       true},
      {"the avatar turns",
       [&] {
         avatar.transform().SetEulerAngles({0, 30, 10});
       },
       true},
      {"its colour changes",
       [&] {
         // Nothing moves here: triangles kept on the strength of position alone would show the old
         // red.
         avatar.sharedMaterial->color = {0, 1, 0, 1};
       },
       true},
      {"a lamp is switched off", [&] { lamp.SetActive(false); }, false},
      {"a crate appears",
       [&] {
         Add("Crate2", PrimitiveType::Box, {1, 0.5f, 1}, {1, 1, 1, 1});
       },
       false},
      {"the camera pans",
       [&] {
         camera_->transform().SetPosition({0.5f, 8, -8});
       },
       false},
      {"the camera zooms", [&] { camera_->orthographicSize = 3; }, false},
      {"the light turns",
       [&] {
         scene_.lightDirection = {0, -1, 0};
       },
       false},
  };
  // The steps add up, each starting from the scene the last one left, so their order matters. Each
  // is checked on the frame of the change and again on a still one, where every triangle must be
  // reused.
  for (const Step& step : steps) {
    step.change();
    matchesAFreshDrawing(step.what);
    if (step.keepsSome) {
      EXPECT_GT(scene_.reusedTriangles(), 0u) << step.what;
      // Fewer than all, since the changed avatar's triangles must have been made again.
      EXPECT_LT(scene_.reusedTriangles(), scene_.triangleCount()) << step.what;
    }
    matchesAFreshDrawing((std::string(step.what) + ", then a still frame").c_str());
    EXPECT_EQ(scene_.reusedTriangles(), scene_.triangleCount()) << step.what;
  }
}

// While the view turns, each frame's order starts from the last one's and is put right by
// insertion; every frame must still be exactly what sorting from nothing gives, in both
// projections, with things moving and coming into and out of view as it turns.
TEST_F(DrawFixture, ATurningViewDrawsWhatAFreshDrawingDraws) {
  Add("Floor", PrimitiveType::Box, {0, -0.25f, 0}, {0.5f, 0.4f, 0.3f, 1}, {8, 0.5f, 8});
  Add("Rug", PrimitiveType::Plane, {0, 0.01f, 0}, {0.3f, 0.3f, 0.8f, 1}, {0.3f, 1, 0.3f});
  Add("Crate", PrimitiveType::Box, {-2, 0.5f, 3}, {0, 0, 1, 1});
  Add("Ball", PrimitiveType::Sphere, {2.5f, 0.5f, -2}, {0.2f, 0.9f, 0.2f, 1});
  Add("Lamp", PrimitiveType::Cylinder, {2, 1, 2}, {0.9f, 0.9f, 0.2f, 1}, {0.5f, 2, 0.5f});
  Add("Wall", PrimitiveType::Box, {-4, 1.5f, 0}, {0.8f, 0.8f, 0.8f, 1}, {0.2f, 3, 8});
  MeshRenderer& avatar = Add("Avatar", PrimitiveType::Capsule, {0, 1, 0}, {1, 0, 0, 1});
  struct Case {
    const char* what;
    bool ortho;
  };
  for (const Case& c : {Case{"orthographic", true}, Case{"perspective", false}}) {
    SCOPED_TRACE(c.what);
    camera_->orthographic = c.ortho;
    camera_->orthographicSize = 4;
    camera_->fieldOfView = 60;
    SceneRenderer turning;
    const size_t before = turning.insertionOrders();
    float yaw = 0;
    int small = 0;
    for (int frame = 0; frame < 48; ++frame) {
      // A finger drags left and right: a degree a frame, turning back at +-12; once a big
      // swing, which the insertion pass must give up on.
      yaw += (frame / 12) % 2 ? -1.0f : 1.0f;
      const bool swing = frame == 30;
      const float y = swing ? yaw + 150 : yaw;
      const float r = y * Mathf::Deg2Rad;
      camera_->transform().SetPosition({-10 * std::sin(r), 7, -10 * std::cos(r)});
      camera_->transform().SetEulerAngles({30, y, 0});
      if (frame % 3 == 0) avatar.transform().SetPosition({0.1f * frame - 2, 1, 0.05f * frame});
      if (frame != 0 && frame != 30 && frame != 31) ++small;  // the first has nothing before
      turning.Build(*camera_, screen_);
      SceneRenderer fresh;
      fresh.Build(*camera_, screen_);
      ASSERT_EQ(turning.vertices().size(), fresh.vertices().size()) << "frame " << frame;
      ASSERT_GT(fresh.triangleCount(), 20u) << "frame " << frame;
      for (size_t i = 0; i < fresh.vertices().size(); ++i) {
        const SDL_Vertex &a = turning.vertices()[i], &b = fresh.vertices()[i];
        ASSERT_TRUE(a.position.x == b.position.x && a.position.y == b.position.y &&
                    a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                    a.color.a == b.color.a)
            << "frame " << frame << ", vertex " << i;
      }
    }
    // The swing and the frame after it may sort from nothing; every other frame started
    // from the last one's order.
    EXPECT_GE(turning.insertionOrders() - before, static_cast<size_t>(small));
  }
}

// An orthographic view draws every face of an object that turns towards the camera unless all
// three of its corners lie beyond one side of the view (left, right, top, bottom or past the far
// plane); a whole object beyond one side draws nothing. Counted against a plain reference
// (each face's corners by the engine's own TransformPoint and projection) for objects inside,
// across each edge and corner, and wholly outside.
TEST_F(DrawFixture, AnOrthographicViewDrawsWhatLiesInsideIt) {
  camera_->orthographic = true;
  camera_->orthographicSize = 4;  // 50 px a unit: the view is 6 x 8 units
  camera_->farClipPlane = 20;
  camera_->transform().SetPosition({0, 0, -10});
  camera_->transform().SetEulerAngles({0, 0, 0});
  struct Case {
    const char* what;
    PrimitiveType mesh;
    Vector3 position, scale;
    enum { kAll, kSome, kNone } expect;  // of its faces turned to the camera
  };
  const Case cases[] = {
      {"inside", PrimitiveType::Box, {0.3f, -0.2f, 0}, {1, 1, 1}, Case::kAll},
      {"a sphere inside", PrimitiveType::Sphere, {-1, 1, 2}, {1.3f, 1.3f, 1.3f}, Case::kAll},
      {"across the left edge", PrimitiveType::Box, {-3.75f, 0.4f, 0}, {1.6f, 1, 1}, Case::kSome},
      {"across the right edge", PrimitiveType::Cylinder, {3.1f, 0, 1}, {1, 1, 1}, Case::kSome},
      {"across the top edge", PrimitiveType::Box, {0.5f, 4.75f, 0}, {1.2f, 1.4f, 1}, Case::kSome},
      {"across the bottom edge", PrimitiveType::Sphere, {0, -4, 0}, {1.5f, 1.5f, 1.5f},
       Case::kSome},
      {"across a corner", PrimitiveType::Box, {3, -4, 0}, {1.3f, 1.1f, 1}, Case::kSome},
      {"across the far plane", PrimitiveType::Box, {0, 0, 11.4f}, {2, 2, 2.5f}, Case::kSome},
      {"wholly left", PrimitiveType::Box, {-4.5f, 0, 0}, {1, 1, 1}, Case::kNone},
      {"wholly right", PrimitiveType::Sphere, {4.2f, 1, 0}, {1, 1, 1}, Case::kNone},
      {"wholly above", PrimitiveType::Box, {0, 5.5f, 0}, {1, 1, 1}, Case::kNone},
      {"wholly below", PrimitiveType::Capsule, {1, -6, 0}, {1, 1, 1}, Case::kNone},
      {"wholly past the far plane", PrimitiveType::Box, {0, 0, 14}, {1, 1, 1}, Case::kNone},
      // Beyond the left edge with its top and beyond the top with its left: the object as a
      // whole lies beyond no single side, each of its faces does.
      {"outside round a corner", PrimitiveType::Box, {-3.3f, 4.3f, 0}, {0.3f, 0.3f, 0.3f},
       Case::kNone},
  };
  const float w = screen_.x, h = screen_.y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRenderer& r = Add(c.what, c.mesh, c.position, {0.8f, 0.6f, 0.4f, 1}, c.scale);
    const Transform& t = r.gameObject().transform();
    r.gameObject().transform().SetEulerAngles({23, 31, 7});  // three faces of a box in view
    const Projection proj = Projection::Of(*camera_, screen_);
    const Vector3 forward = camera_->transform().forward();
    const Mesh& mesh = UnitMesh(MeshKindOf(c.mesh));
    size_t facing = 0, expected = 0;
    for (size_t i = 0; i < mesh.triangleCount(); ++i) {
      Vector3 wc[3], sc[3];
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& v = mesh.positions[3 * i + k];
        wc[k] = t.TransformPoint({v.x, v.y, v.z});
        sc[k] = proj.ToScreen(wc[k]);
        // The reference rounds differently; no corner may lie where that could matter.
        for (float d : {sc[k].x, sc[k].x - w, sc[k].y, sc[k].y - h, sc[k].z - 20})
          ASSERT_GT(std::fabs(d), 1e-2f) << "a corner on an edge: move the case";
      }
      const Vector3 n = Cross(wc[1] - wc[0], wc[2] - wc[0]);
      const float turn = Dot(n, forward) / Length(n);
      ASSERT_GT(std::fabs(turn), 1e-3f) << "a face seen edge-on: turn the case";
      if (turn > 0) continue;
      ++facing;
      auto all = [&](auto beyond) { return beyond(sc[0]) && beyond(sc[1]) && beyond(sc[2]); };
      const bool outside = all([](Vector3 p) { return p.x < 0; }) ||
                           all([&](Vector3 p) { return p.x > w; }) ||
                           all([](Vector3 p) { return p.y < 0; }) ||
                           all([&](Vector3 p) { return p.y > h; }) ||
                           all([](Vector3 p) { return p.z > 20; });
      if (!outside) ++expected;
    }
    // The table means what it says: each case is inside, across or outside as named.
    ASSERT_GT(facing, 0u);
    if (c.expect == Case::kAll) {
      ASSERT_EQ(expected, facing);
    } else if (c.expect == Case::kSome) {
      ASSERT_TRUE(expected > 0 && expected < facing) << expected << " of " << facing;
    } else {
      ASSERT_EQ(expected, 0u);
    }
    scene_.Build(*camera_, screen_);
    EXPECT_EQ(scene_.triangleCount(), expected);
    // Each drawn corner is where the reference puts one of the object's corners.
    for (const SDL_Vertex& v : scene_.vertices()) {
      float best = 1e9f;
      for (const MeshVertex& m : mesh.corners) {
        const Vector3 s = proj.ToScreen(t.TransformPoint({m.x, m.y, m.z}));
        best = std::min(best, std::hypot(s.x - v.position.x, s.y - v.position.y));
      }
      EXPECT_LT(best, 1e-2f);
    }
    r.SetEnabled(false);
  }
}

TEST_F(DrawFixture, AMovedObjectOrCameraChangesThePixels) {
  MeshRenderer& box = Add("Box", PrimitiveType::Box, {0, 0, 0}, {1, 0, 0, 1});
  EXPECT_GT(Draw({0, 0, 0}).r, 80);
  EXPECT_GT(Draw({0, 0, 0}).r, 80) << "a still frame draws the same";
  // The box now spans x from 2.5 to 3.5, which leaves the middle to the black background. A zero
  // there also needs the previous frame's pixels to be painted over.
  box.transform().SetPosition({3, 0, 0});
  EXPECT_EQ(Draw({0, 0, 0}).r, 0) << "the box left the middle";
  EXPECT_GT(Draw({3, 0, 0}).r, 80) << "and shows where it went";
  camera_->transform().SetPosition({3, 0, -10});
  EXPECT_GT(Draw({3, 0, 0}).r, 80);
  const Vector3 centre = camera_->WorldToScreenPoint({3, 0, 0});
  EXPECT_NEAR(centre.x, screen_.x / 2, 1) << "the camera follows it: the box is in the middle";
  // The probe moves along with the camera and stays in the middle of the surface, while the box is
  // left 6 units to the side.
  camera_->transform().SetPosition({9, 0, -10});
  EXPECT_EQ(Draw({9, 0, 0}).r, 0) << "the camera looks away from it";
}

TEST_F(DrawFixture, NoCameraDrawsNothing) {
  Add("Any", PrimitiveType::Sphere, {0, 0, 0}, {1, 1, 1, 1});
  // Build takes a camera, so a frame without one goes through here; the sphere in the scene must
  // leave no triangles.
  scene_.BuildEmpty();
  EXPECT_EQ(scene_.triangleCount(), 0u);
}

}  // namespace
}  // namespace vz::front
