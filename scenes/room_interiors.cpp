// The eight rooms' shells and furniture, and the camera framing each. The rooms grow from a small
// bedroom to a large studio; each room's furniture stands where neither the avatar's five spots
// nor the equipment's places are, and the equipment that stands on furniture (the connection,
// the gaming set) gets a table of its height at its place.
#include "scenes/room_interiors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"
#include "game/economy/category_objects.h"
#include "scenes/equipment_models.h"

namespace vz::scenes {

namespace {

// Sizes follow from what each room holds: its five spots and its equipment with room to walk
// round them, open towards the camera's corner.
// clang-format off
constexpr auto kRoomLooks = std::to_array<RoomLook>({
  // room 1: the first bedroom, warm wood and cream
  {5.2f, 4.8f, {0.74f, 0.53f, 0.35f, 1}, {0.96f, 0.89f, 0.78f, 1}, {0.98f, 0.45f, 0.55f, 1}, {0.55f, 0.65f, 0.95f, 1}, {0.62f, 0.80f, 0.98f, 1}},
  // room 2: a student's room, grey tiles and pale blue
  {5.0f, 5.6f, {0.62f, 0.62f, 0.66f, 1}, {0.76f, 0.88f, 0.96f, 1}, {0.22f, 0.46f, 0.82f, 1}, {0.98f, 0.80f, 0.30f, 1}, {0.98f, 0.82f, 0.62f, 1}},
  // room 3: the flat's bedroom with a sofa, dark wood and mint
  {5.6f, 6.9f, {0.52f, 0.36f, 0.24f, 1}, {0.84f, 0.95f, 0.80f, 1}, {0.30f, 0.70f, 0.45f, 1}, {0.95f, 0.60f, 0.40f, 1}, {0.60f, 0.85f, 1.00f, 1}},
  // room 4: the loft with a dance corner, light oak and pink
  {6.2f, 6.4f, {0.86f, 0.80f, 0.70f, 1}, {0.99f, 0.80f, 0.86f, 1}, {0.76f, 0.30f, 0.60f, 1}, {0.40f, 0.80f, 0.80f, 1}, {0.98f, 0.70f, 0.75f, 1}},
  // room 5: the gamer den, slate and purple with neon
  {6.3f, 6.8f, {0.34f, 0.34f, 0.42f, 1}, {0.36f, 0.30f, 0.56f, 1}, {0.20f, 0.95f, 0.85f, 1}, {0.95f, 0.30f, 0.60f, 1}, {0.16f, 0.18f, 0.40f, 1}},
  // room 6: the sunny apartment, parquet and yellow
  {7.3f, 7.1f, {0.80f, 0.66f, 0.48f, 1}, {1.00f, 0.92f, 0.68f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.30f, 0.55f, 0.35f, 1}, {0.55f, 0.82f, 1.00f, 1}},
  // room 7: the designer flat, white marble and sage
  {7.6f, 6.9f, {0.90f, 0.90f, 0.92f, 1}, {0.70f, 0.84f, 0.77f, 1}, {0.15f, 0.50f, 0.50f, 1}, {0.90f, 0.40f, 0.30f, 1}, {0.70f, 0.88f, 1.00f, 1}},
  // room 8: the penthouse studio, ebony, white and gold
  {9.8f, 8.6f, {0.25f, 0.20f, 0.18f, 1}, {0.93f, 0.93f, 0.96f, 1}, {0.86f, 0.70f, 0.30f, 1}, {0.20f, 0.25f, 0.45f, 1}, {0.30f, 0.40f, 0.75f, 1}},
});
static_assert(kRoomLooks.size() == kRoomCount, "every room needs its look");
// clang-format on

std::shared_ptr<Material> Paint(std::string name, Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = std::move(name);
  return m;
}

using Mat = std::shared_ptr<Material>;

// The room's palette, made once per shell.
struct Palette {
  Mat floor, wall, wallSide, trim, accent, rug, white, dark, sky, leaf, wood, gold, cushion, metal,
      lamp, screen, sheet, neon, sun, panel;
};

// Every part is a direct child of the room, placed in room coordinates: a piece of furniture
// is its parts turned by the piece's yaw about the piece's centre.
class Builder {
 public:
  Builder(Transform& room, Vector3 centre, const Palette& pal)
      : room_(room), centre_(centre), p(pal) {}

  // Starts a piece whose centre stands at world (x, z), turned `yaw` degrees: its front (-z)
  // faces the room, its back (+z) the wall behind it.
  void Piece(std::string name, float x, float z, float yaw) {
    name_ = std::move(name);
    at_ = {x - centre_.x, 0, z - centre_.z};
    yaw_ = yaw;
    n_ = 0;
  }
  void Part(PrimitiveType mesh, Vector3 local, Vector3 size, const Mat& m, Vector3 euler = {}) {
    GameObject& go = GameObject::Create(name_ + std::to_string(n_++), &room_);
    go.transform().localPosition = at_ + Quaternion::Euler(0, yaw_, 0) * local;
    go.transform().localScale = size;
    const Vector3 e{euler.x, euler.y + yaw_, euler.z};
    if (e.x != 0 || e.y != 0 || e.z != 0) go.transform().SetLocalEulerAngles(e);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = m;
  }
  void Box(Vector3 c, Vector3 s, const Mat& m, Vector3 e = {}) {
    Part(PrimitiveType::Box, c, s, m, e);
  }
  void Cyl(Vector3 c, float d, float h, const Mat& m) {
    Part(PrimitiveType::Cylinder, c, {d, h / 2, d}, m);
  }
  void Ball(Vector3 c, Vector3 s, const Mat& m) { Part(PrimitiveType::Sphere, c, s, m); }

  Transform& room_;
  Vector3 centre_;
  const Palette& p;

 private:
  std::string name_;
  Vector3 at_;
  float yaw_ = 0;
  int n_ = 0;
};

// Furniture, each at world (x, z) with its back to the wall it stands against.
void Bed(Builder& b, float x, float z, float yaw, float width, bool grand) {
  b.Piece("Bed", x, z, yaw);
  const float len = 2.05f;
  // The blanket down to the floor over the foot end, the sheet at the head, side by side, and
  // wood only at the two ends: the renderer sorts a triangle by its farthest corner, so a flat
  // face under another (a frame under the mattress, a sheet under the blanket) shows through
  // it as a sliver.
  const float foot = -len / 2 + 0.06f, fold = foot + len * 0.6f, head = len / 2 - 0.01f;
  b.Box({0, 0.275f, (foot + fold) / 2}, {width, 0.55f, fold - foot}, b.p.accent);
  b.Box({0, 0.235f, (fold + head) / 2}, {width - 0.04f, 0.47f, head - fold}, b.p.sheet);
  b.Box({0, 0.2f, foot - 0.03f}, {width + 0.08f, 0.4f, 0.06f}, b.p.wood);
  const int pillows = width > 1.3f ? 2 : 1;
  for (int i = 0; i < pillows; ++i)
    b.Box({pillows == 1 ? 0 : (i ? 0.38f : -0.38f) * width / 1.6f, 0.53f, head - 0.3f},
          {pillows == 1 ? width * 0.6f : width * 0.4f, 0.12f, 0.36f}, b.p.white);
  b.Box({0, 0.62f, len / 2 + 0.05f}, {width + 0.08f, grand ? 1.2f : 0.9f, 0.08f},
        grand ? b.p.dark : b.p.wood);
  if (grand) b.Box({0, 1.22f, len / 2 + 0.05f}, {width + 0.12f, 0.04f, 0.1f}, b.p.gold);
}

void Nightstand(Builder& b, float x, float z, float yaw, bool lamp) {
  b.Piece("Nightstand", x, z, yaw);
  b.Box({0, 0.25f, 0}, {0.45f, 0.5f, 0.4f}, b.p.wood);
  b.Box({0, 0.3f, -0.205f}, {0.36f, 0.14f, 0.01f}, b.p.trim);
  if (lamp) {
    b.Cyl({0, 0.58f, 0}, 0.1f, 0.16f, b.p.dark);
    b.Cyl({0, 0.74f, 0}, 0.24f, 0.18f, b.p.lamp);
  }
}

// A chest of drawers with a lamp and a framed photo on it.
void Dresser(Builder& b, float x, float z, float yaw, float width) {
  b.Piece("Dresser", x, z, yaw);
  b.Box({0, 0.45f, 0}, {width, 0.9f, 0.45f}, b.p.wood);
  for (int i = 0; i < 3; ++i) {
    b.Box({0, 0.18f + i * 0.27f, -0.23f}, {width - 0.08f, 0.22f, 0.01f}, b.p.trim);
    b.Box({0, 0.22f + i * 0.27f, -0.24f}, {0.2f, 0.03f, 0.02f}, b.p.metal);
  }
  b.Cyl({-width / 2 + 0.2f, 0.98f, 0}, 0.1f, 0.16f, b.p.dark);
  b.Cyl({-width / 2 + 0.2f, 1.15f, 0}, 0.26f, 0.2f, b.p.lamp);
  b.Box({width / 2 - 0.25f, 1.02f, 0.05f}, {0.24f, 0.2f, 0.03f}, b.p.dark, {-10, 0, 0});
  b.Box({width / 2 - 0.25f, 1.02f, 0.033f}, {0.19f, 0.15f, 0.005f}, b.p.accent, {-10, 0, 0});
}

void Wardrobe(Builder& b, float x, float z, float yaw, float width) {
  b.Piece("Wardrobe", x, z, yaw);
  b.Box({0, 1.05f, 0}, {width, 2.1f, 0.58f}, b.p.wood);
  const int doors = width > 1.1f ? 3 : 2;
  for (int i = 0; i < doors; ++i) {
    const float dx = -width / 2 + (i + 0.5f) * width / doors;
    b.Box({dx, 1.08f, -0.295f}, {width / doors - 0.05f, 1.95f, 0.01f}, b.p.trim);
    b.Box({dx + (i % 2 ? -0.1f : 0.1f), 1.1f, -0.305f}, {0.03f, 0.25f, 0.02f}, b.p.metal);
  }
}

void Bookcase(Builder& b, float x, float z, float yaw, float width, float height) {
  b.Piece("Bookcase", x, z, yaw);
  b.Box({0, height / 2, 0.02f}, {width, height, 0.36f}, b.p.wood);
  const int shelves = static_cast<int>(height / 0.42f);
  const Mat* colours[4] = {&b.p.accent, &b.p.rug, &b.p.dark, &b.p.white};
  for (int s = 0; s < shelves; ++s) {
    const float y = 0.22f + s * 0.42f;
    b.Box({0, y - 0.02f, -0.165f}, {width - 0.06f, 0.03f, 0.01f}, b.p.trim);
    for (int i = 0; i < 4; ++i)
      b.Box({-width / 2 + 0.14f + i * 0.1f + s * 0.05f, y + 0.13f, -0.17f},
            {0.07f, 0.24f - 0.02f * ((i + s) % 3), 0.01f}, *colours[(i + s) % 4]);
    if (s % 2 == 0) b.Ball({width / 2 - 0.18f, y + 0.09f, -0.17f}, {0.14f, 0.16f, 0.02f}, b.p.gold);
  }
}

void Desk(Builder& b, float x, float z, float yaw, float width, bool laptop) {
  b.Piece("Desk", x, z, yaw);
  b.Box({0, 0.74f, 0}, {width, 0.05f, 0.6f}, b.p.wood);
  b.Box({-width / 2 + 0.05f, 0.36f, 0}, {0.05f, 0.72f, 0.56f}, b.p.trim);
  b.Box({width / 2 - 0.05f, 0.36f, 0}, {0.05f, 0.72f, 0.56f}, b.p.trim);
  if (laptop) {
    b.Box({0, 0.775f, -0.05f}, {0.4f, 0.02f, 0.28f}, b.p.metal);
    b.Box({0, 0.9f, 0.09f}, {0.4f, 0.26f, 0.02f}, b.p.metal, {-15, 0, 0});
    b.Box({0, 0.9f, 0.078f}, {0.36f, 0.22f, 0.005f}, b.p.screen, {-15, 0, 0});
    b.Cyl({width / 2 - 0.15f, 0.82f, 0.1f}, 0.12f, 0.1f, b.p.accent);
  }
  // The chair, pulled out towards the room.
  b.Box({0, 0.45f, -0.6f}, {0.46f, 0.07f, 0.44f}, b.p.accent);
  b.Box({0, 0.78f, -0.84f}, {0.46f, 0.56f, 0.07f}, b.p.accent);
  b.Cyl({0, 0.22f, -0.6f}, 0.07f, 0.4f, b.p.dark);
}

// The table the connection or the gaming set stands on, its top at `height`.
void Stand(Builder& b, const std::string& name, float x, float z, float yaw, float height,
           float width, float depth, bool drawers) {
  b.Piece(name, x, z, yaw);
  b.Box({0, height - 0.025f, 0}, {width, 0.05f, depth}, b.p.wood);
  if (drawers) {
    b.Box({0, (height - 0.05f) / 2, 0.01f}, {width - 0.04f, height - 0.05f, depth - 0.04f},
          b.p.trim);
    b.Box({0, height * 0.6f, -depth / 2 + 0.005f}, {width * 0.3f, 0.03f, 0.01f}, b.p.metal);
  } else {
    for (float sx : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f})
        b.Box({sx * (width / 2 - 0.05f), (height - 0.05f) / 2, sz * (depth / 2 - 0.05f)},
              {0.05f, height - 0.05f, 0.05f}, b.p.trim);
  }
}

void Sofa(Builder& b, float x, float z, float yaw, float length) {
  b.Piece("Sofa", x, z, yaw);
  b.Box({0, 0.22f, -0.05f}, {length, 0.3f, 0.7f}, b.p.accent);
  b.Box({0, 0.62f, 0.36f}, {length, 0.6f, 0.2f}, b.p.accent);
  for (float s : {-1.f, 1.f})
    b.Box({s * (length / 2 + 0.09f), 0.36f, 0.05f}, {0.18f, 0.5f, 0.9f}, b.p.accent);
  const int seats = length > 1.6f ? 3 : 2;
  for (int i = 0; i < seats; ++i)
    b.Box({-length / 2 + (i + 0.5f) * length / seats, 0.42f, -0.08f},
          {length / seats - 0.04f, 0.1f, 0.6f}, b.p.cushion);
  b.Box({-length / 2 + 0.3f, 0.6f, 0.2f}, {0.3f, 0.3f, 0.1f}, b.p.rug, {0, 0, 10});
}

void Armchair(Builder& b, float x, float z, float yaw) {
  b.Piece("Armchair", x, z, yaw);
  b.Box({0, 0.22f, -0.05f}, {0.7f, 0.3f, 0.7f}, b.p.cushion);
  b.Box({0, 0.62f, 0.33f}, {0.7f, 0.55f, 0.16f}, b.p.cushion);
  for (float s : {-1.f, 1.f}) b.Box({s * 0.41f, 0.34f, 0.05f}, {0.12f, 0.44f, 0.8f}, b.p.cushion);
}

void CoffeeTable(Builder& b, float x, float z, float yaw) {
  b.Piece("CoffeeTable", x, z, yaw);
  b.Box({0, 0.38f, 0}, {1.0f, 0.05f, 0.55f}, b.p.dark);
  for (float s : {-1.f, 1.f}) b.Box({s * 0.42f, 0.18f, 0}, {0.05f, 0.36f, 0.45f}, b.p.metal);
  b.Box({0.2f, 0.43f, 0}, {0.28f, 0.04f, 0.2f}, b.p.accent);
  b.Cyl({-0.25f, 0.47f, 0.05f}, 0.14f, 0.12f, b.p.white);
}

void Plant(Builder& b, float x, float z, float size) {
  b.Piece("Plant", x, z, 0);
  b.Cyl({0, 0.2f * size, 0}, 0.38f * size, 0.4f * size, b.p.trim);
  b.Ball({0, 0.75f * size, 0}, {0.7f * size, 0.9f * size, 0.7f * size}, b.p.leaf);
  b.Ball({0.12f * size, 1.2f * size, 0.05f}, {0.42f * size, 0.5f * size, 0.42f * size}, b.p.leaf);
}

void FloorLamp(Builder& b, float x, float z) {
  b.Piece("FloorLamp", x, z, 0);
  b.Cyl({0, 0.02f, 0}, 0.3f, 0.04f, b.p.dark);
  b.Cyl({0, 0.8f, 0}, 0.04f, 1.5f, b.p.metal);
  b.Cyl({0, 1.62f, 0}, 0.36f, 0.3f, b.p.lamp);
}

void Rug(Builder& b, float x, float z, float w, float d, const Mat& m) {
  b.Piece("Rug", x, z, 0);
  b.Box({0, 0.015f, 0}, {w, 0.03f, d}, m);
  b.Box({0, 0.032f, 0}, {w * 0.7f, 0.005f, d * 0.7f}, b.p.white);
  b.Box({0, 0.036f, 0}, {w * 0.6f, 0.005f, d * 0.6f}, m);
}

// On the back wall (its inner face at world z), centred at world x.
void WindowOnBackWall(Builder& b, float x, float wallZ, float width) {
  // Nothing stands out more than 0.1 from the wall: the avatar's spots may lie close to it.
  b.Piece("Window", x, wallZ - 0.03f, 0);
  b.Box({0, 1.75f, 0.01f}, {width, 0.95f, 0.02f}, b.p.sky);
  b.Box({0, 2.27f, -0.01f}, {width + 0.2f, 0.1f, 0.04f}, b.p.white);
  b.Box({0, 1.23f, -0.02f}, {width + 0.3f, 0.08f, 0.08f}, b.p.white);
  for (float s : {-1.f, 1.f})
    b.Box({s * (width / 2 + 0.05f), 1.75f, -0.01f}, {0.1f, 0.95f, 0.04f}, b.p.white);
  b.Box({0, 1.75f, -0.01f}, {0.05f, 0.95f, 0.03f}, b.p.white);
  // Curtains.
  for (float s : {-1.f, 1.f})
    b.Box({s * (width / 2 + 0.28f), 1.5f, -0.04f}, {0.3f, 1.7f, 0.03f}, b.p.rug);
}

// A squashed ball to sink into, with a dent where one sits.
void BeanBag(Builder& b, float x, float z) {
  b.Piece("BeanBag", x, z, 0);
  b.Ball({0, 0.26f, 0}, {0.85f, 0.52f, 0.85f}, b.p.rug);
  b.Ball({0.05f, 0.5f, 0.1f}, {0.5f, 0.12f, 0.45f}, b.p.cushion);
}

// A lit strip along the top of both walls.
void NeonStrips(Builder& b, float x0, float z0, float x1, float z1) {
  // A hand's breadth off the wall: the strip must sort in front of the wall's own face.
  b.Piece("NeonStrip", (x0 + x1) / 2, z1 - 0.1f, 0);
  b.Box({0, 2.75f, 0}, {x1 - x0 - 0.3f, 0.05f, 0.04f}, b.p.neon);
  b.Piece("NeonStrip", x1 - 0.1f, (z0 + z1) / 2, 90);
  b.Box({0, 2.75f, 0}, {z1 - z0 - 0.3f, 0.05f, 0.04f}, b.p.neon);
}

// A picture on the right wall (inner face at world x), centred at world z.
void PictureOnRightWall(Builder& b, float wallX, float z, float size, const Mat& art) {
  b.Piece("Picture", wallX - 0.02f, z, 90);
  b.Box({0, 1.8f, 0}, {size + 0.08f, size * 0.75f + 0.08f, 0.03f}, b.p.dark);
  b.Box({0, 1.8f, -0.02f}, {size, size * 0.75f, 0.01f}, art);
}

void PictureOnBackWall(Builder& b, float x, float wallZ, float size, const Mat& art) {
  b.Piece("Poster", x, wallZ - 0.02f, 0);
  b.Box({0, 1.8f, 0}, {size * 0.75f + 0.08f, size + 0.08f, 0.03f}, b.p.dark);
  b.Box({0, 1.8f, -0.02f}, {size * 0.75f, size, 0.01f}, art);
}

void Television(Builder& b, float wallX, float z, float width) {
  b.Piece("Television", wallX - 0.03f, z, 90);
  b.Box({0, 1.45f, 0}, {width, width * 0.58f, 0.05f}, b.p.dark);
  b.Box({0, 1.45f, -0.028f}, {width * 0.94f, width * 0.52f, 0.005f}, b.p.screen);
  b.Box({0, 0.3f, -0.2f}, {width * 1.1f, 0.4f, 0.4f}, b.p.dark);
}

// Wainscot panels along the lower part of both walls, with a rail on top.
void WallPanels(Builder& b, float x0, float z0, float x1, float z1, const Mat& panel) {
  b.Piece("Wainscot", (x0 + x1) / 2, z1 - 0.02f, 0);
  b.Box({0, 0.55f, 0}, {x1 - x0 - 0.05f, 0.9f, 0.02f}, panel);
  b.Box({0, 1.02f, -0.01f}, {x1 - x0 - 0.05f, 0.05f, 0.03f}, b.p.gold);
  b.Piece("Wainscot", x1 - 0.02f, (z0 + z1) / 2, 90);
  b.Box({0, 0.55f, 0}, {z1 - z0 - 0.05f, 0.9f, 0.02f}, panel);
  b.Box({0, 1.02f, -0.01f}, {z1 - z0 - 0.05f, 0.05f, 0.03f}, b.p.gold);
}

// Warm light hidden along the top of both walls.
void CoveLights(Builder& b, float x0, float z0, float x1, float z1) {
  b.Piece("CoveLight", (x0 + x1) / 2, z1 - 0.1f, 0);
  b.Box({0, 2.85f, 0}, {x1 - x0 - 0.3f, 0.06f, 0.05f}, b.p.lamp);
  b.Piece("CoveLight", x1 - 0.1f, (z0 + z1) / 2, 90);
  b.Box({0, 2.85f, 0}, {z1 - z0 - 0.3f, 0.06f, 0.05f}, b.p.lamp);
}

// A lit wall lamp on the back wall (its inner face at world z), centred at world x.
void SconceOnBackWall(Builder& b, float x, float wallZ) {
  b.Piece("Sconce", x, wallZ - 0.03f, 0);
  b.Box({0, 1.9f, 0.01f}, {0.14f, 0.3f, 0.02f}, b.p.gold);
  b.Box({0, 1.95f, -0.04f}, {0.22f, 0.18f, 0.08f}, b.p.lamp);
}

void SconceOnRightWall(Builder& b, float wallX, float z) {
  b.Piece("Sconce", wallX - 0.03f, z, 90);
  b.Box({0, 1.9f, 0.01f}, {0.14f, 0.3f, 0.02f}, b.p.gold);
  b.Box({0, 1.95f, -0.04f}, {0.22f, 0.18f, 0.08f}, b.p.lamp);
}

// The sunlight the window lays on the floor.
void SunPatch(Builder& b, float x, float z, float w, float d) {
  b.Piece("SunPatch", x, z, 0);
  b.Box({0, 0.004f, 0}, {w, 0.008f, d}, b.p.sun);
}

// A table for four: top on a pedestal, a chair on each side, a lit pendant over it.
void DiningTable(Builder& b, float x, float z, float yaw) {
  b.Piece("DiningTable", x, z, yaw);
  b.Box({0, 0.74f, 0}, {1.3f, 0.05f, 0.8f}, b.p.wood);
  b.Cyl({0, 0.37f, 0}, 0.12f, 0.7f, b.p.dark);
  b.Cyl({0, 0.02f, 0}, 0.5f, 0.04f, b.p.dark);
  for (float sx : {-0.35f, 0.35f})
    for (float sz : {-1.f, 1.f}) {
      b.Box({sx, 0.45f, sz * 0.62f}, {0.42f, 0.06f, 0.4f}, b.p.cushion);
      b.Box({sx, 0.75f, sz * 0.84f}, {0.42f, 0.55f, 0.05f}, b.p.dark);
      b.Box({sx, 0.21f, sz * 0.62f}, {0.05f, 0.42f, 0.05f}, b.p.metal);
    }
  b.Box({0, 0.8f, 0}, {0.5f, 0.06f, 0.18f}, b.p.gold);  // a tray
  b.Ball({0.1f, 0.9f, 0}, {0.14f, 0.14f, 0.14f}, b.p.leaf);
}

// What each room holds beside its equipment.
void Furnish(Builder& b, int level, float x0, float z0, float x1, float z1) {
  switch (level) {
    case 1:  // a small bedroom: single bed and its nightstand, a study desk, a plant
      Bed(b, -1.2f, z1 - 1.1f, 0, 1.0f, false);
      Dresser(b, 2.0f, z1 - 0.25f, 0, 1.3f);
      Plant(b, -2.15f, 2.8f, 0.8f);
      Rug(b, -0.4f, 4.0f, 1.6f, 1.1f, b.p.rug);
      WindowOnBackWall(b, 0.4f, z1, 1.1f);
      PictureOnRightWall(b, x1, 4.3f, 0.7f, b.p.accent);
      break;
    case 2:  // a student's room: a wider bed on the right wall, a bookcase, an armchair
      Bed(b, x0 + 1.05f, 5.8f, -90, 1.2f, false);
      Bookcase(b, 0.35f, z1 - 0.2f, 0, 0.9f, 1.9f);
      Armchair(b, 2.0f, z1 - 0.45f, 0);
      Plant(b, -2.05f, 2.8f, 0.9f);
      Rug(b, 0.3f, 4.6f, 1.8f, 1.3f, b.p.rug);
      WindowOnBackWall(b, -1.4f, z1, 1.0f);
      PictureOnRightWall(b, x1, 3.4f, 0.6f, b.p.accent);
      break;
    case 3:  // a flat's bedroom: bed, sofa, desk in the corner, a bookcase on the right wall
      Bed(b, -1.1f, z1 - 1.1f, 0, 1.4f, false);
      Sofa(b, -1.35f, 5.2f, -90, 1.4f);
      Desk(b, 2.9f, z1 - 0.32f, 0, 1.3f, true);
      Bookcase(b, x1 - 0.2f, 6.8f, 90, 1.1f, 2.1f);
      Plant(b, 3.45f, 2.35f, 1.0f);
      Rug(b, 0.9f, 4.4f, 2.0f, 1.4f, b.p.rug);
      WindowOnBackWall(b, 0.9f, z1, 1.3f);
      PictureOnRightWall(b, x1, 3.6f, 0.8f, b.p.accent);
      break;
    case 4:  // the loft: a double bed with two nightstands, a wardrobe, a sofa
      Bed(b, -0.2f, z1 - 1.1f, 0, 1.6f, false);
      Wardrobe(b, -2.1f, z1 - 0.3f, 0, 1.1f);
      Sofa(b, -2.25f, 3.4f, -90, 1.4f);
      Plant(b, 3.15f, 2.85f, 1.0f);
      FloorLamp(b, 1.15f, 8.3f);
      Rug(b, 0.1f, 5.0f, 2.2f, 1.4f, b.p.rug);
      WindowOnBackWall(b, 1.3f, z1, 1.2f);
      PictureOnRightWall(b, x1, 6.2f, 0.9f, b.p.accent);
      break;
    case 5:  // the gamer den: a sofa, a bookcase of games, neon posters
      Sofa(b, -2.15f, 3.5f, -90, 1.8f);
      Bookcase(b, -2.05f, z1 - 0.2f, 0, 1.0f, 2.1f);
      Bookcase(b, x1 - 0.2f, 3.1f, 90, 1.0f, 1.7f);
      Plant(b, 1.4f, z1 - 0.35f, 0.9f);
      BeanBag(b, 0.0f, 2.85f);
      NeonStrips(b, x0, z0, x1, z1);
      Rug(b, 0.6f, 5.4f, 2.2f, 1.6f, b.p.rug);
      WindowOnBackWall(b, 0.9f, z1, 1.0f);
      PictureOnBackWall(b, 2.2f, z1, 0.8f, b.p.accent);
      PictureOnRightWall(b, x1, 5.6f, 0.8f, b.p.rug);
      break;
    case 6:  // the sunny apartment, more space: bed on the right, a lounge on the left, light
      Bed(b, 3.05f, 3.75f, 0, 1.2f, false);
      Nightstand(b, x1 - 0.3f, 5.15f, -90, true);
      Sofa(b, x0 + 0.45f, 3.9f, -90, 1.8f);
      CoffeeTable(b, x0 + 1.5f, 3.7f, 90);
      FloorLamp(b, x0 + 0.4f, 5.3f);
      Bookcase(b, 3.05f, z1 - 0.2f, 0, 1.1f, 2.1f);
      Plant(b, x0 + 0.45f, z1 - 0.4f, 1.1f);
      Plant(b, x0 + 0.4f, z0 + 0.4f, 0.8f);
      Rug(b, 0.7f, 6.2f, 2.4f, 1.6f, b.p.rug);
      Rug(b, x0 + 1.45f, 3.8f, 1.5f, 2.2f, b.p.accent);
      WindowOnBackWall(b, 0.5f, z1, 1.5f);
      WindowOnBackWall(b, -2.2f, z1, 1.0f);
      SunPatch(b, 0.5f, z1 - 1.3f, 1.5f, 1.6f);
      SconceOnRightWall(b, x1, 7.3f);
      PictureOnRightWall(b, x1, 6.3f, 1.0f, b.p.accent);
      break;
    case 7:  // the designer flat: bed on the right, a long sofa, wardrobe, lamps and art
      Bed(b, 3.6f, 3.9f, 0, 1.6f, true);
      Sofa(b, -2.75f, 3.8f, -90, 1.8f);
      Wardrobe(b, -2.45f, z1 - 0.3f, 0, 1.4f);
      FloorLamp(b, -0.6f, z1 - 0.35f);
      Plant(b, 3.95f, z1 - 0.4f, 1.2f);
      Rug(b, 0.5f, 6.1f, 2.6f, 1.8f, b.p.rug);
      WindowOnBackWall(b, 0.0f, z1, 1.6f);
      WindowOnBackWall(b, 2.9f, z1, 1.2f);
      PictureOnRightWall(b, x1, 6.0f, 1.0f, b.p.accent);
      break;
    default:  // the penthouse studio: grand bed, lounge with a television, a dining corner,
              // panelled walls with cove and wall lights
      WallPanels(b, x0, z0, x1, z1, b.p.panel);
      CoveLights(b, x0, z0, x1, z1);
      Bed(b, -2.45f, 8.3f, 0, 1.8f, true);
      Nightstand(b, -1.2f, 9.1f, 0, true);
      Nightstand(b, -3.7f, 9.1f, 0, true);
      Sofa(b, x1 - 1.7f, 4.1f, -90, 2.0f);
      CoffeeTable(b, x1 - 0.85f, 4.1f, 90);
      Television(b, x1, 4.1f, 1.5f);
      DiningTable(b, x0 + 1.1f, 2.5f, 90);
      Plant(b, x0 + 2.6f, z0 + 0.45f, 1.2f);
      Plant(b, x0 + 0.45f, 6.0f, 1.0f);
      Plant(b, 4.85f, z1 - 0.4f, 1.2f);
      FloorLamp(b, 2.3f, 2.0f);
      FloorLamp(b, x1 - 0.4f, 2.6f);
      Rug(b, 0.0f, 5.6f, 3.0f, 2.2f, b.p.rug);
      Rug(b, x1 - 1.0f, 4.1f, 1.8f, 2.6f, b.p.accent);
      WindowOnBackWall(b, -0.2f, z1, 1.8f);
      WindowOnBackWall(b, 3.0f, z1, 1.4f);
      SconceOnBackWall(b, 1.35f, z1);
      SconceOnBackWall(b, -3.9f, z1);
      SconceOnRightWall(b, x1, 6.0f);
      PictureOnRightWall(b, x1, 8.2f, 1.0f, b.p.accent);
      break;
  }
}

// The tables under the equipment that does not stand on the floor: the connection on a side
// table (a sideboard when it stands high), the gaming set on its desk.
void EquipmentStands(Builder& b, int level) {
  if (RoomHasEquipment(level, EquipmentPiece::Internet)) {
    const EquipmentPlacement at = EquipmentPlacementIn(level, EquipmentPiece::Internet);
    const float height = at.position.y + kEquipmentPivotBelowFloor;
    Stand(b, "RouterTable", at.position.x, at.position.z, at.turn, height,
          height > 0.9f ? 0.9f : 0.6f, 0.45f, true);
  }
  if (RoomHasEquipment(level, EquipmentPiece::Videogiochi)) {
    const EquipmentPlacement at = EquipmentPlacementIn(level, EquipmentPiece::Videogiochi);
    const float height = at.position.y + kEquipmentPivotBelowFloor;
    Stand(b, "GamingDesk", at.position.x, at.position.z, at.turn, height, 1.4f, 0.7f, false);
  }
}

// The part of the canvas the room may fill: below the room badge, above the wardrobe
// button, with a margin at the sides (anchored canvas units from the centre).
constexpr float kReferenceViewTop = 640, kReferenceViewBottom = -760, kViewHalfWidth = 515;

}  // namespace

const RoomLook& RoomLookFor(int level) {
  return kRoomLooks[static_cast<size_t>(std::clamp(level, 1, kRoomCount) - 1)];
}

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

GameObject& BuildRoomShell(int level, Vector3 centre) {
  level = std::clamp(level, 1, 8);
  const RoomLook& look = RoomLookFor(level);
  GameObject& room = GameObject::Create("Room");
  room.transform().localPosition = centre;
  Transform& t = room.transform();
  const float w = look.width, d = look.depth, h = 3.0f;
  const std::string tag = "room" + std::to_string(level) + "_";
  Palette pal;
  pal.floor = Paint(tag + "floor", look.floor);
  pal.wall = Paint(tag + "wall", look.wall);
  pal.wallSide = Paint(tag + "wall_side", Shade(look.wall, 0.88f));
  pal.trim = Paint(tag + "trim", Shade(look.floor, 0.8f));
  pal.accent = Paint(tag + "accent", look.accent);
  pal.rug = Paint(tag + "rug", look.rug);
  pal.white = Paint(tag + "white", {0.97f, 0.97f, 0.98f, 1});
  pal.dark = Paint(tag + "dark", {0.16f, 0.16f, 0.2f, 1});
  pal.sky = Paint(tag + "window", look.sky);
  pal.leaf = Paint(tag + "leaf", {0.25f, 0.62f, 0.32f, 1});
  pal.wood = Paint(tag + "wood", Shade(look.floor, level == 8 ? 1.6f : 1.1f));
  pal.gold = Paint(tag + "gold", {1.0f, 0.80f, 0.25f, 1});
  pal.cushion = Paint(tag + "cushion", Shade(look.accent, 1.15f));
  pal.metal = Paint(tag + "metal", {0.72f, 0.74f, 0.78f, 1});
  pal.lamp = Paint(tag + "lamp", {2.0f, 1.85f, 1.5f, 1});
  pal.screen = Paint(tag + "screen", {0.5f, 0.8f, 1.6f, 1});
  pal.sheet = Paint(tag + "sheet", {0.98f, 0.97f, 0.94f, 1});
  pal.neon = Paint(tag + "neon", Shade(look.accent, 2.2f));
  pal.sun = Paint(tag + "sun", Shade(look.floor, 1.22f));
  pal.panel = Paint(tag + "panel", Shade(look.wall, 0.8f));
  Builder b(t, centre, pal);

  // The floor is a plane: the renderer draws planes first, so nothing standing on it sinks in.
  GameObject& floor = GameObject::Create("Floor", &t);
  floor.transform().localScale = {w / 10, 1, d / 10};
  auto& fr = floor.AddComponent<MeshRenderer>();
  fr.mesh = PrimitiveType::Plane;
  fr.sharedMaterial = pal.floor;
  b.Piece("Shell", centre.x, centre.z, 0);
  b.Box({0, -0.1f, -d / 2 - 0.05f}, {w + 0.1f, 0.2f, 0.1f}, pal.trim);
  b.Box({-w / 2 - 0.05f, -0.1f, 0}, {0.1f, 0.2f, d}, pal.trim);
  b.Box({0.1f, h / 2, d / 2 + 0.1f}, {w + 0.2f, h, 0.2f}, pal.wall);
  b.Box({w / 2 + 0.1f, h / 2, 0}, {0.2f, h, d}, pal.wallSide);
  // Skirting along both walls.
  b.Box({0, 0.06f, d / 2 - 0.015f}, {w, 0.12f, 0.03f}, pal.white);
  b.Box({w / 2 - 0.015f, 0.06f, 0}, {0.03f, 0.12f, d}, pal.white);

  const float x0 = centre.x - w / 2, x1 = centre.x + w / 2;
  const float z0 = centre.z - d / 2, z1 = centre.z + d / 2;
  Furnish(b, level, x0, z0, x1, z1);
  EquipmentStands(b, level);
  return room;
}

// Floor edges and wall tops included, whatever the room's size and the screen's shape.
CameraSetup RoomCamera(int level, Vector3 centre) {
  const RoomLook& look = RoomLookFor(level);
  CameraSetup cam;
  cam.euler = {40, 45, 0};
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
  // The view lies between the bars, which keep to the canvas's edges: a taller canvas gives
  // the room the extra height.
  const float canvasHeight = UI::CanvasHeight();
  const float grow = (canvasHeight - kCanvasHeight) / 2;
  const float viewTop = kReferenceViewTop + grow, viewBottom = kReferenceViewBottom - grow;
  const Vector2 screen = Input::screenSize();
  const float canvasAspect = kCanvasWidth / canvasHeight;
  const float screenAspect = screen.y > 0 ? screen.x / screen.y : canvasAspect;
  const float widthShare = std::min(1.0f, screenAspect / canvasAspect);
  const float k = std::min(2 * kViewHalfWidth * widthShare / (maxX - minX),
                           (viewTop - viewBottom) / (maxY - minY));
  cam.size = (canvasHeight / 2) / k;
  // The room's centre lands on the middle of the free part of the canvas.
  const float centreX = (minX + maxX) / 2;
  const float centreY = (minY + maxY) / 2 - ((viewTop + viewBottom) / 2) / k;
  cam.position = centre + right * centreX + up * centreY - forward * 30.0f;
  cam.roomLow = centre + Vector3{x0, y0, z0};
  cam.roomHigh = centre + Vector3{x1, y1, z1};
  cam.window = {kCanvasWidth / 2 - kViewHalfWidth, canvasHeight / 2 - viewTop,
                2 * kViewHalfWidth, viewTop - viewBottom};
  return cam;
}

}  // namespace vz::scenes
