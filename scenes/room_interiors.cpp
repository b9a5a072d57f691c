// The eight rooms' shells and furniture, and the camera framing each.
#include "scenes/room_interiors.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/runtime.h"
#include "engine/ui.h"

namespace vz::scenes {

namespace {

// clang-format off
constexpr std::array<RoomLook, 8> kRoomLooks = {{
  // room 1: the first bedroom, warm wood and cream
  {4.6f, 5.2f, {0.74f, 0.53f, 0.35f, 1}, {0.96f, 0.89f, 0.78f, 1}, {0.98f, 0.45f, 0.55f, 1}, {0.55f, 0.65f, 0.95f, 1}, {0.62f, 0.80f, 0.98f, 1}},
  // room 2: grey tiles, pale blue
  {4.9f, 5.4f, {0.62f, 0.62f, 0.66f, 1}, {0.76f, 0.88f, 0.96f, 1}, {0.22f, 0.46f, 0.82f, 1}, {0.98f, 0.80f, 0.30f, 1}, {0.98f, 0.82f, 0.62f, 1}},
  // room 3: dark wood, mint
  {6.4f, 6.7f, {0.52f, 0.36f, 0.24f, 1}, {0.84f, 0.95f, 0.80f, 1}, {0.30f, 0.70f, 0.45f, 1}, {0.95f, 0.60f, 0.40f, 1}, {0.60f, 0.85f, 1.00f, 1}},
  // room 4: light oak, pink
  {6.5f, 6.8f, {0.86f, 0.80f, 0.70f, 1}, {0.99f, 0.80f, 0.86f, 1}, {0.76f, 0.30f, 0.60f, 1}, {0.40f, 0.80f, 0.80f, 1}, {0.98f, 0.70f, 0.75f, 1}},
  // room 5: the gamer den, slate and purple with neon
  {6.6f, 6.9f, {0.34f, 0.34f, 0.42f, 1}, {0.36f, 0.30f, 0.56f, 1}, {0.20f, 0.95f, 0.85f, 1}, {0.95f, 0.30f, 0.60f, 1}, {0.16f, 0.18f, 0.40f, 1}},
  // room 6: parquet, sunny yellow
  {6.7f, 7.0f, {0.80f, 0.66f, 0.48f, 1}, {1.00f, 0.92f, 0.68f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.30f, 0.55f, 0.35f, 1}, {0.55f, 0.82f, 1.00f, 1}},
  // room 7: white marble, sage
  {6.8f, 7.1f, {0.90f, 0.90f, 0.92f, 1}, {0.70f, 0.84f, 0.77f, 1}, {0.15f, 0.50f, 0.50f, 1}, {0.90f, 0.40f, 0.30f, 1}, {0.70f, 0.88f, 1.00f, 1}},
  // room 8: the penthouse, ebony, white and gold
  {7.0f, 7.3f, {0.25f, 0.20f, 0.18f, 1}, {0.93f, 0.93f, 0.96f, 1}, {0.86f, 0.70f, 0.30f, 1}, {0.20f, 0.25f, 0.45f, 1}, {0.30f, 0.40f, 0.75f, 1}},
}};
// clang-format on

std::shared_ptr<Material> Paint(std::string name, Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = std::move(name);
  return m;
}

void Block(Transform& parent, std::string name, PrimitiveType mesh, Vector3 pos, Vector3 size,
           const std::shared_ptr<Material>& material, Vector3 euler = {}) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  go.transform().localPosition = pos;
  go.transform().localScale = size;
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) go.transform().SetLocalEulerAngles(euler);
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.sharedMaterial = material;
}

// The part of the canvas the room may fill: below the room badge, above the wardrobe
// button, with a margin at the sides (anchored canvas units from the centre).
constexpr float kViewTop = 640, kViewBottom = -760, kViewHalfWidth = 515;

}  // namespace

const RoomLook& RoomLookFor(int level) {
  return kRoomLooks[static_cast<size_t>(std::clamp(level, 1, 8) - 1)];
}

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

GameObject& BuildRoomShell(int level, Vector3 centre) {
  const RoomLook& look = RoomLookFor(level);
  GameObject& room = GameObject::Create("Room");
  room.transform().localPosition = centre;
  Transform& t = room.transform();
  const float w = look.width, d = look.depth, h = 3.0f;
  const std::string tag = "room" + std::to_string(level) + "_";
  auto floor = Paint(tag + "floor", look.floor);
  auto wall = Paint(tag + "wall", look.wall);
  auto wallSide = Paint(tag + "wall_side", Shade(look.wall, 0.88f));
  auto trim = Paint(tag + "trim", Shade(look.floor, 0.8f));
  auto accent = Paint(tag + "accent", look.accent);
  auto rug = Paint(tag + "rug", look.rug);
  auto white = Paint(tag + "white", {0.97f, 0.97f, 0.98f, 1});
  auto dark = Paint(tag + "dark", {0.16f, 0.16f, 0.2f, 1});
  auto sky = Paint(tag + "window", look.sky);
  auto leaf = Paint(tag + "leaf", {0.25f, 0.62f, 0.32f, 1});
  auto wood = Paint(tag + "wood", Shade(look.floor, 1.1f));

  // The floor is a plane: the renderer draws planes first, so nothing standing on it sinks in.
  Block(t, "Floor", PrimitiveType::Plane, {0, 0, 0}, {w / 10, 1, d / 10}, floor);
  Block(t, "FloorEdgeFront", PrimitiveType::Box, {0, -0.1f, -d / 2 - 0.05f}, {w + 0.1f, 0.2f, 0.1f},
        trim);
  Block(t, "FloorEdgeLeft", PrimitiveType::Box, {-w / 2 - 0.05f, -0.1f, 0}, {0.1f, 0.2f, d}, trim);
  Block(t, "WallBack", PrimitiveType::Box, {0.1f, h / 2, d / 2 + 0.1f}, {w + 0.2f, h, 0.2f}, wall);
  Block(t, "WallRight", PrimitiveType::Box, {w / 2 + 0.1f, h / 2, 0}, {0.2f, h, d}, wallSide);
  // Window on the back wall: glass framed by bars (no frame panel behind it, whose big faces
  // would sort through the glass).
  const Vector3 win{-w / 4 + 0.4f, 1.75f, d / 2 - 0.04f};
  Block(t, "WindowGlass", PrimitiveType::Box, win, {1.3f, 0.95f, 0.04f}, sky);
  Block(t, "WindowTop", PrimitiveType::Box, {win.x, win.y + 0.52f, win.z - 0.02f},
        {1.5f, 0.1f, 0.08f}, white);
  Block(t, "WindowBottom", PrimitiveType::Box, {win.x, win.y - 0.52f, win.z - 0.02f},
        {1.5f, 0.1f, 0.08f}, white);
  Block(t, "WindowLeft", PrimitiveType::Box, {win.x - 0.7f, win.y, win.z - 0.02f},
        {0.1f, 0.95f, 0.08f}, white);
  Block(t, "WindowRight", PrimitiveType::Box, {win.x + 0.7f, win.y, win.z - 0.02f},
        {0.1f, 0.95f, 0.08f}, white);
  Block(t, "WindowBar", PrimitiveType::Box, {win.x, win.y, win.z - 0.03f}, {0.05f, 0.95f, 0.05f},
        white);

  // Bed in the back-left corner.
  const Vector3 bed{-w / 2 + 0.85f, 0, d / 2 - 1.15f};
  Block(t, "BedFrame", PrimitiveType::Box, {bed.x, 0.2f, bed.z}, {1.4f, 0.4f, 2.1f}, wood);
  Block(t, "Blanket", PrimitiveType::Box, {bed.x, 0.5f, bed.z - 0.3f}, {1.36f, 0.2f, 1.5f}, accent);
  Block(t, "Pillow", PrimitiveType::Box, {bed.x, 0.5f, bed.z + 0.7f}, {1.0f, 0.2f, 0.5f}, white);
  Block(t, "Headboard", PrimitiveType::Box, {bed.x, 0.6f, bed.z + 1.02f}, {1.4f, 1.0f, 0.08f},
        wood);

  // The creator's corner on the right wall: desk, screen, ring light.
  const Vector3 desk{w / 2 - 0.45f, 0, -0.2f};
  Block(t, "DeskTop", PrimitiveType::Box, {desk.x, 0.76f, desk.z}, {0.75f, 0.06f, 1.5f}, wood);
  Block(t, "DeskLegA", PrimitiveType::Box, {desk.x, 0.37f, desk.z - 0.68f}, {0.65f, 0.74f, 0.06f},
        trim);
  Block(t, "DeskLegB", PrimitiveType::Box, {desk.x, 0.37f, desk.z + 0.68f}, {0.65f, 0.74f, 0.06f},
        trim);
  Block(t, "Screen", PrimitiveType::Box, {desk.x + 0.2f, 1.1f, desk.z}, {0.05f, 0.5f, 0.85f}, dark);
  Block(t, "ScreenGlow", PrimitiveType::Box, {desk.x + 0.17f, 1.1f, desk.z}, {0.02f, 0.42f, 0.77f},
        accent);
  Block(t, "Chair", PrimitiveType::Box, {desk.x - 0.7f, 0.45f, desk.z}, {0.5f, 0.1f, 0.5f}, accent);
  Block(t, "ChairBack", PrimitiveType::Box, {desk.x - 0.95f, 0.8f, desk.z}, {0.08f, 0.65f, 0.5f},
        accent);
  Block(t, "ChairLeg", PrimitiveType::Cylinder, {desk.x - 0.7f, 0.2f, desk.z}, {0.08f, 0.2f, 0.08f},
        dark);
  Block(t, "LightStand", PrimitiveType::Cylinder, {desk.x - 0.3f, 0.8f, desk.z - 1.1f},
        {0.04f, 0.8f, 0.04f}, dark);
  Block(t, "RingLight", PrimitiveType::Cylinder, {desk.x - 0.3f, 1.75f, desk.z - 1.1f},
        {0.55f, 0.03f, 0.55f}, white, {90, 45, 0});  // the disc faces the room

  // Rug, plant, shelf.
  Block(t, "Rug", PrimitiveType::Box, {-0.2f, 0.03f, -0.4f}, {w * 0.42f, 0.06f, d * 0.36f}, rug);
  const Vector3 plant{w / 2 - 0.45f, 0, d / 2 - 0.45f};
  Block(t, "Pot", PrimitiveType::Cylinder, {plant.x, 0.22f, plant.z}, {0.4f, 0.22f, 0.4f}, trim);
  Block(t, "Leaves", PrimitiveType::Sphere, {plant.x, 0.8f, plant.z}, {0.75f, 0.9f, 0.75f}, leaf);
  Block(t, "Shelf", PrimitiveType::Box, {w / 2 - 0.12f, 2.05f, d / 4}, {0.25f, 0.05f, 1.2f}, wood);
  Block(t, "BookA", PrimitiveType::Box, {w / 2 - 0.14f, 2.2f, d / 4 - 0.35f}, {0.2f, 0.26f, 0.08f},
        accent);
  Block(t, "BookB", PrimitiveType::Box, {w / 2 - 0.14f, 2.19f, d / 4 - 0.25f}, {0.2f, 0.24f, 0.08f},
        rug);
  Block(t, "Trophy", PrimitiveType::Sphere, {w / 2 - 0.14f, 2.16f, d / 4 + 0.3f},
        {0.14f, 0.18f, 0.14f}, Paint(tag + "gold", {1.0f, 0.80f, 0.25f, 1}));
  // Bigger rooms gain a sofa.
  if (level >= 3) {
    const Vector3 sofa{-w / 2 + 0.55f, 0, -d / 2 + 1.4f};
    // The seat stops where the back begins: boxes that cut into each other sort badly.
    Block(t, "SofaSeat", PrimitiveType::Box, {sofa.x + 0.1f, 0.3f, sofa.z}, {0.7f, 0.35f, 1.8f},
          accent);
    Block(t, "SofaBack", PrimitiveType::Box, {sofa.x - 0.35f, 0.65f, sofa.z}, {0.2f, 0.6f, 1.8f},
          accent);
  }
  return room;
}

// Floor edges and wall tops included, whatever the room's size and the screen's shape.
CameraSetup RoomCamera(int level, Vector3 centre) {
  const RoomLook& look = RoomLookFor(level);
  CameraSetup cam;
  cam.euler = {30, 45, 0};
  const Quaternion rotation = Quaternion::Euler(cam.euler);
  const Vector3 right = rotation * Vector3{1, 0, 0};
  const Vector3 up = rotation * Vector3{0, 1, 0};
  const Vector3 forward = rotation * Vector3{0, 0, 1};
  // The corners of the room's box: floor edge below the floor, the walls' outer faces, and the
  // walls' tops.
  const float x0 = -look.width / 2 - 0.1f, x1 = look.width / 2 + 0.2f;
  const float z0 = -look.depth / 2 - 0.1f, z1 = look.depth / 2 + 0.2f;
  const float y0 = -0.2f, y1 = 3.0f;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (float x : {x0, x1})
    for (float y : {y0, y1})
      for (float z : {z0, z1}) {
        const Vector3 p{x, y, z};
        minX = std::min(minX, Dot(p, right));
        maxX = std::max(maxX, Dot(p, right));
        minY = std::min(minY, Dot(p, up));
        maxY = std::max(maxY, Dot(p, up));
      }
  // Canvas units per world unit that fit both extents; a screen narrower than the canvas
  // shows less of the width, so the width is fitted to the narrower of the two.
  const Vector2 screen = Input::screenSize();
  const float canvasAspect = kCanvasWidth / kCanvasHeight;
  const float screenAspect = screen.y > 0 ? screen.x / screen.y : canvasAspect;
  const float widthShare = std::min(1.0f, screenAspect / canvasAspect);
  const float k = std::min(2 * kViewHalfWidth * widthShare / (maxX - minX),
                           (kViewTop - kViewBottom) / (maxY - minY));
  cam.size = (kCanvasHeight / 2) / k;
  // The room's centre lands on the middle of the free part of the canvas.
  const float centreX = (minX + maxX) / 2;
  const float centreY = (minY + maxY) / 2 - ((kViewTop + kViewBottom) / 2) / k;
  cam.position = centre + right * centreX + up * centreY - forward * 30.0f;
  return cam;
}

}  // namespace vz::scenes
