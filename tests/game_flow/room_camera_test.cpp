// Every room's camera shows the whole room (floor, floor edges, walls and what stands in it)
// between the top bar and the wardrobe button, on the canvas's screen and on narrower and
// wider ones.
#include <array>
#include <ostream>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "flow_fixture.h"

namespace vz {
namespace {

using test::FlowTest;

struct RoomView {
  int level;
  Vector2 screen;
};

void PrintTo(const RoomView& v, std::ostream* os) {
  *os << "Room" << v.level << "_" << v.screen.x << "x" << v.screen.y;
}

class RoomCameraTest : public FlowTest, public testing::WithParamInterface<RoomView> {};

// The corners of a renderer's primitive, in world space.
std::array<Vector3, 8> Corners(const MeshRenderer& r) {
  Vector3 half{0.5f, 0.5f, 0.5f};
  if (r.mesh == PrimitiveType::Plane) half = {5, 0, 5};
  if (r.mesh == PrimitiveType::Cylinder || r.mesh == PrimitiveType::Capsule) half.y = 1;
  std::array<Vector3, 8> out;
  int i = 0;
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f})
        out[static_cast<size_t>(i++)] =
            r.transform().TransformPoint({sx * half.x, sy * half.y, sz * half.z});
  return out;
}

// A canvas rect's screen span in pixels (y down).
Rect ScreenRectOf(const char* path) {
  GameObject* go = GameObject::Find(path);
  EXPECT_NE(go, nullptr) << path;
  return go ? UI::ScreenRect(*go->GetComponent<RectTransform>()) : Rect{};
}

TEST_P(RoomCameraTest, WholeRoomShowsBetweenTheBars) {
  const RoomView& v = GetParam();
  PlayerDataClass r;
  r.roomLevel = v.level;
  WriteSave(r);
  runtime_ = std::make_unique<Runtime>();
  runtime_->SetScreenSize(v.screen);
  runtime_->Boot("Room" + std::to_string(v.level));
  Frames(1);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const Rect top = ScreenRectOf("TopBar");
  const Rect bottom = ScreenRectOf("WardrobeButton");
  GameObject* room = GameObject::Find("Room");
  ASSERT_NE(room, nullptr);
  int checked = 0;
  for (size_t i = 0; i < room->transform().childCount(); ++i) {
    const MeshRenderer* mr = room->transform().GetChild(i).gameObject().GetComponent<MeshRenderer>();
    if (!mr) continue;
    for (const Vector3& corner : Corners(*mr)) {
      const Vector3 p = camera->WorldToScreenPoint(corner);
      EXPECT_GE(p.x, 0) << mr->gameObject().name();
      EXPECT_LE(p.x, v.screen.x) << mr->gameObject().name();
      EXPECT_GE(p.y, top.y + top.h) << mr->gameObject().name() << " under the top bar";
      EXPECT_LE(p.y, bottom.y) << mr->gameObject().name() << " under the wardrobe button";
      ++checked;
    }
  }
  EXPECT_GT(checked, 8 * 20);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomCameraTest,
    testing::Values(RoomView{1, {1080, 1920}}, RoomView{2, {1080, 1920}},
                    RoomView{3, {1080, 1920}}, RoomView{4, {1080, 1920}},
                    RoomView{5, {1080, 1920}}, RoomView{6, {1080, 1920}},
                    RoomView{7, {1080, 1920}}, RoomView{8, {1080, 1920}},
                    RoomView{8, {1080, 2400}},  // a tall phone
                    RoomView{1, {1080, 2400}}, RoomView{8, {1200, 1920}}));

}  // namespace
}  // namespace vz
