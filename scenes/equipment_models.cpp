// The 46 equipment models and the three track pictures. Each tier keeps what made the one before
// good and adds to it: more pieces, better materials, lights and screens. Colours above 1 glow:
// the renderer's shading cannot darken them, so screens and lamps read as lit from any side.
// Parts are laid out side by side rather than cut into each other: the renderer sorts triangles
// far to near, and boxes that intersect sort badly.
#include "scenes/equipment_models.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render.h"
#include "scenes/avatar_rig.h"

namespace vz::scenes {
namespace {

constexpr float kPi = 3.14159265f;

// Materials by tier: cheap plastic first, then metal, then gold.
constexpr Color kBlack{0.10f, 0.10f, 0.12f, 1};
constexpr Color kCharcoal{0.22f, 0.23f, 0.27f, 1};
constexpr Color kGrey{0.45f, 0.46f, 0.50f, 1};
constexpr Color kSilver{0.74f, 0.76f, 0.80f, 1};
constexpr Color kChrome{0.88f, 0.90f, 0.95f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.97f, 1};
constexpr Color kCream{0.93f, 0.90f, 0.82f, 1};
constexpr Color kGold{1.00f, 0.78f, 0.28f, 1};
constexpr Color kRoseGold{0.93f, 0.66f, 0.60f, 1};
constexpr Color kWood{0.62f, 0.43f, 0.27f, 1};
constexpr Color kDarkWood{0.40f, 0.27f, 0.17f, 1};
constexpr Color kRed{0.85f, 0.18f, 0.20f, 1};
constexpr Color kBlue{0.20f, 0.40f, 0.85f, 1};
constexpr Color kTeal{0.10f, 0.60f, 0.62f, 1};
constexpr Color kPurple{0.50f, 0.25f, 0.75f, 1};
constexpr Color kOrange{0.98f, 0.55f, 0.15f, 1};
constexpr Color kGreen{0.25f, 0.65f, 0.35f, 1};
constexpr Color kPink{0.95f, 0.45f, 0.65f, 1};
constexpr Color kSteel{0.66f, 0.69f, 0.72f, 1};
// Lit.
constexpr Color kScreen{0.50f, 0.80f, 1.70f, 1};
constexpr Color kScreenDim{0.35f, 0.50f, 0.75f, 1};
constexpr Color kScreenWarm{1.60f, 1.10f, 1.50f, 1};
constexpr Color kLamp{2.20f, 2.10f, 1.90f, 1};
constexpr Color kLedGreen{0.30f, 2.00f, 0.60f, 1};
constexpr Color kLedBlue{0.40f, 0.90f, 2.20f, 1};
constexpr Color kLedRed{2.20f, 0.30f, 0.30f, 1};
constexpr Color kNeonPink{2.20f, 0.50f, 1.50f, 1};
constexpr Color kNeonCyan{0.30f, 1.90f, 2.10f, 1};
constexpr Color kNeonYellow{2.20f, 1.90f, 0.40f, 1};
constexpr Color kFlame{2.20f, 0.90f, 0.30f, 1};

constexpr Color Dim(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// A model under construction.
class Kit {
 public:
  std::vector<ModelPart> parts;
  Vector3 origin;  // added to every part's centre

  void Box(Vector3 c, Vector3 s, Color k, Vector3 e = {}) { Add(PrimitiveType::Box, c, s, k, e); }
  // A cylinder standing on its axis: `d` across, `h` high, centred on c.
  void Cyl(Vector3 c, float d, float h, Color k, Vector3 e = {}) {
    Add(PrimitiveType::Cylinder, c, {d, h / 2, d}, k, e);
  }
  // A disc facing -z (its axis along z).
  void Disc(Vector3 c, float d, float t, Color k) {
    Add(PrimitiveType::Cylinder, c, {d, t / 2, d}, k, {90, 0, 0});
  }
  void Ball(Vector3 c, Vector3 s, Color k) { Add(PrimitiveType::Sphere, c, s, k, {}); }
  void Pill(Vector3 c, Vector3 s, Color k, Vector3 e = {}) {
    Add(PrimitiveType::Capsule, c, s, k, e);
  }
  // A straight rod from a to b, `t` thick.
  void Rod(Vector3 a, Vector3 b, float t, Color k) {
    const Vector3 d = b - a;
    const float len = Length(d);
    if (len <= 0) return;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    const float tilt = std::atan2(horizontal, d.y) * 180 / kPi;
    const float yaw = horizontal > 0 ? std::atan2(d.x, d.z) * 180 / kPi : 0;
    Add(PrimitiveType::Box, (a + b) * 0.5f, {t, len, t}, k, {tilt, yaw, 0});
  }
  // Three legs from the floor to a head at height h.
  void Tripod(Vector3 at, float h, float spread, Color k, float t = 0.035f) {
    for (int i = 0; i < 3; ++i) {
      const float a = kPi / 2 + i * 2 * kPi / 3;
      Rod({at.x + spread * std::cos(a), 0, at.z + spread * std::sin(a)}, {at.x, h, at.z}, t, k);
    }
  }
  // A lamp stand: tripod, pole, and what it carries at the top.
  void Stand(Vector3 at, float h, Color k) {
    Tripod(at, 0.35f, 0.28f, k, 0.03f);
    Rod({at.x, 0.35f, at.z}, {at.x, h, at.z}, 0.035f, k);
  }
  void RingLight(Vector3 c, float d, Color frame) {
    Disc(c, d, 0.04f, frame);
    Disc({c.x, c.y, c.z - 0.025f}, d * 0.86f, 0.02f, kLamp);
    Disc({c.x, c.y, c.z - 0.04f}, d * 0.56f, 0.02f, kCharcoal);
  }
  // A softbox on a stand, its lit face towards -z.
  void Softbox(Vector3 at, float h, float w, Color frame) {
    Stand(at, h - w * 0.35f, frame);
    Box({at.x, h, at.z + 0.06f}, {w, w * 0.7f, 0.2f}, kCharcoal);
    Box({at.x, h, at.z - 0.05f}, {w * 0.9f, w * 0.62f, 0.02f}, kLamp);
  }
  // A phone upright, screen towards +z, lens towards -z.
  void Phone(Vector3 c, float w, float h, Color body, Color screen, int lenses) {
    Box(c, {w, h, 0.03f}, body);
    Box({c.x, c.y, c.z + 0.017f}, {w * 0.88f, h * 0.9f, 0.005f}, screen);
    for (int i = 0; i < lenses; ++i)
      Disc({c.x - w * 0.28f + (i % 2) * w * 0.2f, c.y + h * 0.38f - (i / 2) * w * 0.2f,
            c.z - 0.018f},
           w * 0.16f, 0.01f, kBlack);
  }
  // A flat screen facing -z: frame and lit panel, with a foot.
  void Monitor(Vector3 c, float w, float h, Color frame, Color panel, float yaw = 0) {
    Box(c, {w, h, 0.04f}, frame, {0, yaw, 0});
    const float s = std::sin(yaw * kPi / 180), k = std::cos(yaw * kPi / 180);
    Box({c.x - 0.022f * s, c.y, c.z - 0.022f * k}, {w * 0.93f, h * 0.88f, 0.005f}, panel,
        {0, yaw, 0});
  }
  void Speaker(Vector3 c, float w, float h, Color body, Color cone) {
    Box(c, {w, h, w * 0.9f}, body);
    Disc({c.x, c.y - h * 0.18f, c.z - w * 0.46f}, w * 0.7f, 0.02f, cone);
    Disc({c.x, c.y + h * 0.3f, c.z - w * 0.46f}, w * 0.32f, 0.02f, cone);
  }

 private:
  void Add(PrimitiveType m, Vector3 c, Vector3 s, Color k, Vector3 e) {
    parts.push_back({m, c + origin, s, e, k});
  }
};

// The filming rig: from an old phone on a stool to a cinema camera with its lights.
void Smartphone(Kit& k, int t) {
  if (t == 0) {  // an old phone leaning on books on a stool
    k.Box({0, 0.42f, 0}, {0.46f, 0.05f, 0.46f}, kWood);
    for (float x : {-0.19f, 0.19f})
      for (float z : {-0.19f, 0.19f}) k.Box({x, 0.2f, z}, {0.05f, 0.4f, 0.05f}, kDarkWood);
    k.Box({0, 0.48f, 0.08f}, {0.3f, 0.06f, 0.22f}, kRed);
    k.Box({0, 0.53f, 0.08f}, {0.27f, 0.04f, 0.2f}, kBlue);
    k.Box({0, 0.66f, 0}, {0.16f, 0.26f, 0.05f}, kGrey, {-12, 0, 0});
    k.Box({0, 0.67f, 0.03f}, {0.12f, 0.15f, 0.01f}, kScreenDim, {-12, 0, 0});
    return;
  }
  const Color legs = t < 3 ? kBlack : t < 5 ? kSilver : t < 7 ? kCharcoal : kGold;
  const float head = t < 3 ? 1.05f : 1.25f;
  if (t < 5) {
    k.Tripod({0, 0, 0}, head, t < 3 ? 0.3f : 0.36f, legs);
    k.Box({0, head + 0.03f, 0}, {0.1f, 0.06f, 0.1f}, kCharcoal);
    const float w = t < 3 ? 0.17f : 0.2f, h = t < 3 ? 0.32f : 0.38f;
    if (t == 4) {  // gimbal: motors between the head and the phone
      k.Cyl({0, head + 0.12f, 0}, 0.08f, 0.12f, kCharcoal);
      k.Box({0, head + 0.2f, 0.05f}, {0.06f, 0.06f, 0.1f}, kCharcoal);
    }
    const float y = head + (t == 4 ? 0.42f : 0.26f);
    k.Box({0, y, 0}, {w + 0.04f, 0.05f, 0.05f}, kCharcoal);  // the clamp
    k.Phone({0, y, 0}, w, h,
            t == 1   ? kGrey
            : t == 2 ? kWhite
                     : kCharcoal,
            t == 1 ? kScreenDim : kScreen, t >= 3 ? 3 : 1);
    if (t >= 2) k.RingLight({0, y + 0.02f, 0.12f}, t == 2 ? 0.42f : 0.56f, kWhite);
    if (t >= 3) k.Rod({0.02f, head, 0}, {0.3f, 0.02f, 0.2f}, 0.012f, kBlack);  // the cable
    if (t == 4) {  // a small light on its own stand
      k.Stand({0.55f, 0, 0.1f}, 1.3f, kBlack);
      k.Box({0.55f, 1.38f, 0.1f}, {0.26f, 0.18f, 0.05f}, kCharcoal);
      k.Box({0.55f, 1.38f, 0.07f}, {0.22f, 0.14f, 0.01f}, kLamp);
    }
    return;
  }
  // Camera bodies from tier 5: mirrorless, then a cinema camera, then the studio rig.
  k.Tripod({0, 0, 0}, head, 0.4f, legs, 0.045f);
  k.Box({0, head + 0.05f, 0}, {0.14f, 0.1f, 0.14f}, kCharcoal);
  const float y = head + 0.22f;
  if (t == 5) {
    k.Box({0, y, 0}, {0.3f, 0.2f, 0.12f}, kBlack);
    k.Box({0.09f, y + 0.13f, 0.01f}, {0.1f, 0.06f, 0.08f}, kCharcoal);
    k.Cyl({0, y, -0.14f}, 0.14f, 0.16f, kCharcoal, {90, 0, 0});
    k.Disc({0, y, -0.225f}, 0.1f, 0.01f, kScreenDim);
    k.Box({0, y, 0.065f}, {0.2f, 0.13f, 0.01f}, kScreen);
    k.RingLight({0, y + 0.05f, 0.2f}, 0.6f, kWhite);
    k.Softbox({0.52f, 0, 0.15f}, 1.5f, 0.46f, kBlack);
  } else {
    const Color body = t == 6 ? kCharcoal : kBlack;
    const Color trim = t == 6 ? kRed : kGold;
    k.Box({0, y, 0.02f}, {0.22f, 0.26f, 0.4f}, body);
    k.Box({0, y + 0.16f, 0.02f}, {0.05f, 0.05f, 0.3f}, trim);  // top handle
    k.Cyl({0, y, -0.27f}, 0.18f, 0.16f, kCharcoal, {90, 0, 0});
    k.Disc({0, y, -0.355f}, 0.13f, 0.01f, kScreenDim);
    k.Box({0.17f, y + 0.05f, 0.05f}, {0.04f, 0.16f, 0.22f}, kBlack);  // side monitor
    k.Box({0.195f, y + 0.05f, 0.05f}, {0.01f, 0.13f, 0.19f}, kScreen);
    k.Box({-0.12f, y - 0.02f, 0.05f}, {0.02f, 0.08f, 0.3f}, trim);  // trim line
    k.RingLight({0, y + 0.45f, 0.25f}, 0.55f, kWhite);
    k.Rod({0, head + 0.1f, 0.2f}, {0, y + 0.2f, 0.25f}, 0.03f, kCharcoal);
    k.Softbox({0.52f, 0, 0.1f}, 1.6f, 0.46f, t == 7 ? kGold : kBlack);
    k.Softbox({-0.52f, 0, 0.1f}, 1.6f, 0.46f, t == 7 ? kGold : kBlack);
    if (t == 7) {
      // Matte box, a teleprompter's glass and the dolly the tripod stands on.
      k.Box({0, y, -0.4f}, {0.28f, 0.22f, 0.06f}, kBlack);
      k.Box({0, y + 0.02f, -0.5f}, {0.3f, 0.3f, 0.01f}, Color{0.7f, 0.9f, 1.2f, 1}, {40, 0, 0});
      k.Box({0, 0.04f, 0}, {0.95f, 0.05f, 0.95f}, kCharcoal);
      for (float x : {-0.4f, 0.4f})
        for (float z : {-0.4f, 0.4f}) k.Disc({x, 0.05f, z}, 0.1f, 0.04f, kGold);
    }
  }
}

// The connection: modem, routers with more antennas and lights, a mesh system, fibre and a rack.
void Internet(Kit& k, int t) {
  if (t == 0) {  // an old beige modem with a row of lights
    k.Box({0, 0.05f, 0}, {0.4f, 0.09f, 0.28f}, kCream);
    for (int i = 0; i < 4; ++i)
      k.Box({-0.12f + i * 0.08f, 0.06f, -0.142f}, {0.03f, 0.02f, 0.01f},
            i == 3 ? kLedRed : kLedGreen);
    k.Rod({0.16f, 0.09f, 0.1f}, {0.18f, 0.24f, 0.1f}, 0.02f, kGrey);
    return;
  }
  if (t <= 3) {
    const Color body = t == 1 ? kCharcoal : t == 2 ? kWhite : kBlack;
    const float w = 0.4f + 0.05f * t;
    k.Box({0, 0.06f, 0}, {w, 0.1f, 0.3f}, body);
    if (t >= 2) k.Box({0, 0.125f, 0}, {w * 0.7f, 0.03f, 0.2f}, t == 3 ? kRed : kSilver);
    const int antennas = t == 1 ? 2 : t == 2 ? 4 : 6;
    for (int i = 0; i < antennas; ++i) {
      const float u = antennas == 1 ? 0 : static_cast<float>(i) / (antennas - 1) - 0.5f;
      const float x = u * w * 0.9f;
      const float z = t == 3 ? (i % 2 ? 0.14f : -0.14f) : 0.13f;
      k.Rod({x, 0.1f, z}, {x * 1.25f, t == 3 ? 0.36f : 0.42f, z * 1.3f}, 0.03f,
            t == 3           ? kRed
            : body == kWhite ? kWhite
                             : kBlack);
    }
    const Color led = t == 1 ? kLedBlue : t == 2 ? kLedGreen : kNeonPink;
    k.Box({0, 0.06f, -0.152f}, {w * 0.6f, 0.015f, 0.01f}, led);
    if (t == 3) k.Box({0, 0.012f, -0.14f}, {w + 0.02f, 0.015f, 0.02f}, kNeonPink);  // underglow
    return;
  }
  if (t == 4) {  // mesh: a main tower and two satellites, lit rings on top
    const Vector3 towers[3] = {{0, 0, 0}, {-0.32f, 0, 0.05f}, {0.32f, 0, 0.05f}};
    for (int i = 0; i < 3; ++i) {
      const float h = i == 0 ? 0.42f : 0.3f, d = i == 0 ? 0.22f : 0.17f;
      k.Cyl({towers[i].x, h / 2, towers[i].z}, d, h, kWhite);
      k.Cyl({towers[i].x, h + 0.01f, towers[i].z}, d * 0.8f, 0.02f, kLedBlue);
    }
    return;
  }
  // Fibre: the optical box, a small rack of lit servers, and the orange cable.
  k.Box({-0.28f, 0.06f, 0}, {0.3f, 0.1f, 0.24f}, kWhite);
  k.Box({-0.28f, 0.06f, -0.122f}, {0.18f, 0.015f, 0.01f}, kLedGreen);
  k.Box({0.15f, 0.3f, 0.02f}, {0.4f, 0.6f, 0.36f}, kBlack);
  for (int i = 0; i < 5; ++i) {
    k.Box({0.15f, 0.08f + i * 0.1f, -0.165f}, {0.34f, 0.06f, 0.02f}, kCharcoal);
    k.Box({0.03f + (i % 3) * 0.04f, 0.08f + i * 0.1f, -0.178f}, {0.03f, 0.02f, 0.01f},
          i % 2 ? kLedBlue : kLedGreen);
  }
  k.Box({0.15f, 0.62f, 0.02f}, {0.42f, 0.04f, 0.38f}, kGold);
  k.Rod({-0.15f, 0.06f, 0}, {-0.05f, 0.2f, 0}, 0.025f, kOrange);
  k.Rod({-0.28f, 0.11f, 0.05f}, {-0.3f, 0.35f, 0.12f}, 0.02f, kWhite);  // its antenna
}

// The dance corner: from a mat and a speaker to a lit stage.
void Ballo(Kit& k, int t) {
  const bool stage = t >= 6;
  const float base = stage ? 0.18f : 0;
  if (stage) k.Box({0, 0.09f, 0}, {1.15f, 0.18f, 1.1f}, t == 7 ? kBlack : kCharcoal);
  if (t == 7) k.Box({0, 0.09f, -0.555f}, {1.15f, 0.04f, 0.01f}, kGold);
  // The floor: a mat, a pad with arrows, then a lit floor.
  if (t <= 1) {
    k.Box({0, 0.01f, 0}, {0.85f, 0.02f, 0.85f}, t == 0 ? kBlue : kPurple);
  } else if (t <= 4) {
    k.Box({0, 0.03f, 0}, {0.85f, 0.06f, 0.85f}, kCharcoal);
  }
  if (t <= 4) {
    const Color pads[4] = {kPink, kTeal, kNeonYellow, kOrange};
    const Vector3 at[4] = {{0, 0, -0.3f}, {0.3f, 0, 0}, {0, 0, 0.3f}, {-0.3f, 0, 0}};
    const float y = t <= 1 ? 0.025f : 0.065f;
    for (int i = 0; i < 4; ++i) {
      Color c = pads[i];
      if (t < 2) c = {std::min(c.r, 1.f), std::min(c.g, 1.f), std::min(c.b, 1.f), 1};
      k.Box({at[i].x, y, at[i].z}, {0.24f, 0.01f, 0.24f}, c);
    }
  } else {
    const Color tiles[4] = {kNeonPink, kNeonCyan, kNeonYellow, kLedBlue};
    const float step = 0.3f, y = base + 0.03f;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        k.Box({(i - 1) * step, y, (j - 1) * step}, {step - 0.03f, 0.05f, step - 0.03f},
              tiles[(i + 2 * j) % 4]);
  }
  // Sound.
  const Color cab = t < 3 ? kCharcoal : t < 7 ? kBlack : kBlack;
  if (t == 0) {
    k.Cyl({0.55f, 0.1f, 0.3f}, 0.14f, 0.2f, kTeal);
    k.Disc({0.55f, 0.1f, 0.229f}, 0.1f, 0.01f, kCharcoal);
  } else if (t < 5) {
    k.Speaker({0.55f, 0.25f, 0.3f}, 0.26f, 0.5f, cab, kGrey);
  } else {
    for (float x : {-0.42f, 0.42f})
      k.Speaker({x, base + 0.4f, 0.38f}, 0.28f, 0.8f, cab, t == 7 ? kGold : kGrey);
  }
  // The mirror, the disco ball and the lights.
  if (t >= 3 && t <= 5) {
    k.Box({-0.22f, 0.8f, 0.5f}, {0.55f, 1.6f, 0.06f}, t >= 5 ? kSilver : kWood);
    k.Box({-0.22f, 0.8f, 0.465f}, {0.47f, 1.48f, 0.01f}, Color{0.75f, 0.9f, 1.1f, 1});
  }
  if (t >= 4) {
    const float top = stage ? 2.1f : 1.9f;
    if (t >= 6) {  // a truss over the stage, lamps hanging from it
      for (float x : {-0.53f, 0.53f})
        k.Box({x, (top + base) / 2, 0.5f}, {0.07f, top - base, 0.07f}, kSilver);
      k.Box({0, top, 0.5f}, {1.13f, 0.07f, 0.07f}, kSilver);
      const Color spots[3] = {kNeonPink, kNeonCyan, kNeonYellow};
      for (int i = 0; i < 3; ++i) {
        k.Cyl({-0.35f + i * 0.35f, top - 0.12f, 0.45f}, 0.12f, 0.16f, kBlack);
        k.Disc({-0.35f + i * 0.35f, top - 0.2f, 0.45f}, 0.09f, 0.01f, spots[i]);
      }
    } else {
      k.Rod({0.2f, 0, 0.55f}, {0.2f, top, 0.55f}, 0.035f, kSilver);
      k.Rod({0.2f, top, 0.55f}, {0.2f, top, 0.2f}, 0.03f, kSilver);
    }
    k.Ball({0.2f, top - 0.25f, 0.15f}, {0.26f, 0.26f, 0.26f}, kChrome);
    k.Ball({0.2f, top - 0.25f, 0.14f}, {0.12f, 0.12f, 0.27f}, kLamp);
  }
}

// The gaming desk top: from a handheld to a streamer's battle station.
void Videogiochi(Kit& k, int t) {
  if (t == 0) {
    // A handheld propped on its little stand, screen and buttons to the player.
    k.Box({0, 0.03f, 0.1f}, {0.2f, 0.06f, 0.05f}, kCharcoal);
    k.Box({0, 0.1f, 0}, {0.42f, 0.18f, 0.04f}, kRed, {-20, 0, 0});
    k.Box({0, 0.1f, -0.022f}, {0.2f, 0.13f, 0.005f}, kScreen, {-20, 0, 0});
    for (float x : {-0.15f, 0.15f}) k.Disc({x, 0.1f, -0.024f}, 0.05f, 0.01f, kCharcoal);
    return;
  }
  if (t <= 2) {  // a console and a television
    const float w = t == 1 ? 0.45f : 0.85f;
    if (t == 1) {
      k.Box({0, 0.22f, 0.08f}, {0.5f, 0.42f, 0.42f}, kCream);  // the tube set
      k.Box({0, 0.24f, -0.135f}, {0.4f, 0.3f, 0.01f}, kScreenDim);
    } else {
      k.Box({0, 0.06f, 0.12f}, {0.3f, 0.04f, 0.14f}, kCharcoal);  // its foot
      k.Monitor({0, 0.34f, 0.12f}, w, w * 0.58f, kBlack, kScreen);
    }
    k.Box({-0.05f, 0.04f, -0.2f}, {0.32f, 0.07f, 0.2f}, t == 1 ? kGrey : kWhite);
    k.Pill({0.28f, 0.07f, -0.25f}, {0.14f, 0.03f, 0.06f}, t == 1 ? kGrey : kBlack, {0, 0, 90});
    if (t == 2) k.Box({-0.05f, 0.077f, -0.302f}, {0.2f, 0.01f, 0.01f}, kLedBlue);
    return;
  }
  // A PC from tier 3 on: tower with a lit side, screens, keyboard and mouse.
  const Color frame = t < 6 ? kBlack : t < 7 ? kCharcoal : kWhite;
  const Color glow = t == 3 ? kLedBlue : t < 6 ? kNeonPink : kNeonCyan;
  // The tower stands on the floor under the desk, between its legs, its lit side towards the
  // room: beside the desk it would stand in the way of what the room keeps next to it.
  const float floor = -0.74f, tx = 0.45f;
  k.Box({tx, floor + 0.25f, 0.05f}, {0.22f, 0.5f, 0.46f}, frame);
  k.Box({tx - 0.115f, floor + 0.25f, 0.05f}, {0.01f, 0.42f, 0.38f}, glow);
  k.Box({tx, floor + 0.3f, -0.182f}, {0.16f, 0.02f, 0.01f}, glow);
  if (t >= 7) k.Box({tx, floor + 0.51f, 0.05f}, {0.24f, 0.02f, 0.48f}, kGold);
  const int screens = t < 5 ? 1 : t < 6 ? 2 : 3;
  const float mw = screens == 3 ? 0.48f : 0.55f, mh = mw * 0.6f, my = 0.42f;
  k.Box({0, 0.02f, 0.15f}, {0.25f, 0.02f, 0.15f}, kCharcoal);
  k.Rod({0, 0.02f, 0.17f}, {0, my - 0.1f, 0.17f}, 0.04f, kCharcoal);
  if (screens == 1) {
    k.Monitor({0, my, 0.15f}, mw, mh, frame, kScreen);
  } else if (screens == 2) {
    k.Monitor({-0.29f, my, 0.13f}, mw, mh, frame, kScreen, 12);
    k.Monitor({0.29f, my, 0.13f}, mw, mh, frame, kScreenWarm, -12);
  } else {
    k.Monitor({0, my, 0.16f}, mw, mh, frame, kScreen);
    k.Monitor({-0.47f, my, 0.06f}, mw, mh, frame, kScreenWarm, 25);
    k.Monitor({0.47f, my, 0.06f}, mw, mh, frame, kScreenWarm, -25);
    if (t == 7) k.Monitor({0, my + 0.32f, 0.16f}, mw, mh, frame, kScreen);
  }
  k.Box({0, 0.02f, -0.18f}, {0.48f, 0.025f, 0.16f}, frame);
  k.Box({0, 0.036f, -0.18f}, {0.44f, 0.006f, 0.13f}, t >= 4 ? glow : kGrey);
  k.Pill({0.34f, 0.045f, -0.18f}, {0.06f, 0.03f, 0.09f}, frame, {90, 0, 0});
  if (t >= 4) k.Box({0, 0.004f, 0.32f}, {1.1f, 0.008f, 0.02f}, glow);  // LED strip behind
  if (t >= 4) {                                                        // headset on its stand
    k.Rod({-0.5f, 0, -0.1f}, {-0.5f, 0.26f, -0.1f}, 0.025f, kCharcoal);
    k.Pill({-0.5f, 0.29f, -0.1f}, {0.16f, 0.06f, 0.06f}, frame, {0, 0, 90});
    k.Box({-0.5f, 0.2f, -0.18f}, {0.06f, 0.1f, 0.02f}, glow);
  }
  if (t >= 5) {  // microphone on an arm
    k.Rod({-0.35f, 0.0f, 0.25f}, {-0.3f, 0.45f, 0.05f}, 0.02f, kCharcoal);
    k.Rod({-0.3f, 0.45f, 0.05f}, {-0.2f, 0.35f, -0.15f}, 0.02f, kCharcoal);
    k.Pill({-0.2f, 0.3f, -0.15f}, {0.07f, 0.07f, 0.07f}, t == 7 ? kGold : kSilver);
  }
  if (t >= 6) {  // a neon sign on two posts behind the screens
    const float y = t == 7 ? 1.1f : 0.85f;
    for (float x : {-0.3f, 0.3f}) k.Rod({x, 0, 0.3f}, {x, y - 0.1f, 0.3f}, 0.025f, kCharcoal);
    k.Box({0, y, 0.305f}, {0.7f, 0.2f, 0.02f}, kCharcoal);
    k.Box({0, y, 0.29f}, {0.6f, 0.1f, 0.01f}, kNeonPink);
  }
}

// The home gym: from a yoga mat to a smart gym.
void Fitness(Kit& k, int t) {
  const Color mat = t < 2 ? kTeal : t < 5 ? kPurple : kCharcoal;
  k.Box({-0.2f, 0.01f, 0}, {0.6f, 0.02f, 1.4f}, mat);
  if (t == 0) {  // the mat, a rolled spare, a towel and a bottle of water
    k.Cyl({-0.2f, 0.08f, 0.58f}, 0.16f, 0.6f, kPink, {0, 0, 90});
    k.Box({0.25f, 0.02f, -0.3f}, {0.3f, 0.04f, 0.2f}, kWhite);
    k.Cyl({0.25f, 0.12f, 0.1f}, 0.08f, 0.24f, kBlue);
    k.Cyl({0.25f, 0.26f, 0.1f}, 0.05f, 0.04f, kWhite);
    return;
  }
  auto dumbbell = [&k](Vector3 c, Color plate) {
    k.Rod({c.x - 0.12f, c.y, c.z}, {c.x + 0.12f, c.y, c.z}, 0.03f, kSteel);
    for (float s : {-1.f, 1.f}) k.Cyl({c.x + s * 0.1f, c.y, c.z}, 0.11f, 0.05f, plate, {0, 0, 90});
  };
  if (t <= 2 || t >= 7) {
    dumbbell({-0.2f, 0.06f, -0.5f}, t < 7 ? kBlack : kGold);
    dumbbell({-0.2f, 0.06f, -0.3f}, t < 7 ? kBlack : kGold);
  }
  if (t == 2) {  // kettlebell
    k.Ball({0.2f, 0.12f, -0.45f}, {0.22f, 0.22f, 0.22f}, kCharcoal);
    k.Box({0.2f, 0.26f, -0.45f}, {0.14f, 0.04f, 0.03f}, kCharcoal);
    k.Box({0.2f, 0.02f, 0.3f}, {0.3f, 0.02f, 0.3f}, kOrange);  // jump rope coiled
  }
  if (t == 3) {  // exercise bike
    k.Box({0.35f, 0.04f, 0}, {0.4f, 0.06f, 0.9f}, kCharcoal);
    k.Disc({0.35f, 0.3f, -0.3f}, 0.36f, 0.06f, kSilver);
    k.Rod({0.35f, 0.05f, 0.15f}, {0.35f, 0.75f, 0.1f}, 0.05f, kRed);
    k.Box({0.35f, 0.78f, 0.1f}, {0.16f, 0.05f, 0.26f}, kBlack);
    k.Rod({0.35f, 0.05f, -0.3f}, {0.35f, 1.0f, -0.35f}, 0.05f, kRed);
    k.Box({0.35f, 1.0f, -0.38f}, {0.4f, 0.04f, 0.05f}, kBlack);
    k.Box({0.35f, 1.06f, -0.33f}, {0.14f, 0.1f, 0.02f}, kScreen, {-30, 0, 0});
  }
  if (t == 4 || t == 7) {  // treadmill with a lit console
    const float x = t == 4 ? 0.3f : 0.35f;
    k.Box({x, 0.08f, 0.05f}, {0.6f, 0.14f, 1.3f}, kCharcoal);
    k.Box({x, 0.156f, 0.05f}, {0.5f, 0.01f, 1.2f}, kBlack);
    for (float s : {-1.f, 1.f})
      k.Rod({x + s * 0.27f, 0.15f, -0.55f}, {x + s * 0.27f, 1.1f, -0.5f}, 0.04f, kSilver);
    k.Box({x, 1.12f, -0.5f}, {0.6f, 0.2f, 0.08f}, kBlack, {-25, 0, 0});
    k.Box({x, 1.13f, -0.54f}, {0.4f, 0.13f, 0.01f}, kScreen, {-25, 0, 0});
  }
  if (t == 5 || t == 6) {  // bench, rack and barbell
    k.Box({0.25f, 0.3f, 0.1f}, {0.3f, 0.08f, 1.0f}, kRed);
    k.Box({0.25f, 0.13f, 0.1f}, {0.08f, 0.26f, 0.8f}, kCharcoal);
    for (float s : {-1.f, 1.f})
      k.Box({0.25f + s * 0.45f, 0.6f, -0.3f}, {0.06f, 1.2f, 0.06f}, kSilver);
    k.Rod({-0.35f, 1.0f, -0.3f}, {0.85f, 1.0f, -0.3f}, 0.03f, kChrome);
    for (float x : {-0.25f, 0.75f}) k.Cyl({x, 1.0f, -0.3f}, 0.36f, 0.06f, kBlack, {0, 0, 90});
  }
  if (t == 6) {  // cable tower
    k.Box({-0.2f, 1.0f, 0.6f}, {0.5f, 2.0f, 0.1f}, kCharcoal);
    k.Box({-0.2f, 0.5f, 0.54f}, {0.3f, 0.7f, 0.04f}, kSilver);
    k.Rod({-0.2f, 1.95f, 0.5f}, {-0.2f, 1.2f, 0.2f}, 0.01f, kBlack);
  }
  if (t == 7) {  // the smart mirror and a dumbbell rack
    k.Box({-0.3f, 1.0f, 0.65f}, {0.7f, 1.7f, 0.05f}, kWhite);
    k.Box({-0.3f, 1.0f, 0.62f}, {0.62f, 1.55f, 0.01f}, Color{0.6f, 0.85f, 1.4f, 1});
    k.Box({-0.3f, 1.5f, 0.61f}, {0.3f, 0.08f, 0.005f}, kNeonCyan);
    k.Box({-0.2f, 0.3f, -0.45f}, {0.5f, 0.05f, 0.25f}, kCharcoal);
    for (float z : {-0.52f, -0.38f}) k.Rod({-0.42f, 0.36f, z}, {0.02f, 0.36f, z}, 0.03f, kGold);
  }
}

// The cooking corner: from a camping stove to a television kitchen.
void Cucina(Kit& k, int t) {
  if (t == 0) {  // folding table, camping stove, pot
    k.Box({0, 0.6f, 0}, {0.7f, 0.04f, 0.5f}, kSilver);
    for (float x : {-0.3f, 0.3f}) k.Rod({x, 0, -0.2f}, {x, 0.58f, 0.2f}, 0.03f, kGrey);
    for (float x : {-0.3f, 0.3f}) k.Rod({x, 0, 0.2f}, {x, 0.58f, -0.2f}, 0.03f, kGrey);
    k.Cyl({0, 0.66f, 0}, 0.22f, 0.08f, kBlue);
    k.Disc({0, 0.705f, 0}, 0.12f, 0.01f, kFlame);
    k.Cyl({0, 0.78f, 0}, 0.24f, 0.14f, kGrey);
    return;
  }
  const Color cab = t < 3 ? kWood : t < 6 ? kWhite : kSteel;
  const Color top = t < 3 ? kCream : t < 6 ? kCharcoal : kChrome;
  const float w = t < 2 ? 0.7f : t < 5 ? 1.0f : 1.1f;
  if (t >= 4) k.origin = {-0.34f, 0, 0};  // the fridge beside keeps the set centred
  k.Box({0, 0.43f, 0.05f}, {w, 0.86f, 0.6f}, cab);
  k.Box({0, 0.885f, 0.05f}, {w + 0.04f, 0.05f, 0.64f}, top);
  // Doors and handles.
  const int doors = static_cast<int>(w / 0.35f);
  for (int i = 0; i < doors; ++i) {
    const float x = -w / 2 + (i + 0.5f) * w / doors;
    k.Box({x, 0.45f, -0.252f}, {w / doors - 0.04f, 0.72f, 0.01f}, Dim(cab, 0.9f));
    k.Box({x, 0.72f, -0.262f}, {0.12f, 0.02f, 0.02f}, t >= 7 ? kGold : kSilver);
  }
  // The hob: a plate, then burners.
  const int burners = t < 2 ? 1 : t < 6 ? 4 : 6;
  for (int i = 0; i < burners; ++i) {
    const float x = (burners == 1 ? 0 : -0.22f + (i % (burners / 2 + (burners == 1))) * 0.22f);
    const float z = burners == 1 ? 0 : (i < burners / 2 ? -0.05f : 0.17f);
    k.Disc({x + (t >= 6 ? -0.1f : 0), 0.915f, z}, 0.16f, 0.01f, t < 3 ? kCharcoal : kBlack);
    if (t >= 3 && i == 0) k.Disc({x + (t >= 6 ? -0.1f : 0), 0.925f, z}, 0.1f, 0.01f, kFlame);
  }
  k.Cyl({0.0f, 0.97f, -0.05f}, 0.26f, 0.09f, t >= 7 ? kRoseGold : kGrey);  // the pan
  if (t >= 2) {                                                            // the sink
    k.Box({w / 2 - 0.22f, 0.9f, 0.05f}, {0.3f, 0.02f, 0.36f}, kSilver);
    k.Rod({w / 2 - 0.22f, 0.91f, 0.25f}, {w / 2 - 0.22f, 1.15f, 0.15f}, 0.025f, kChrome);
  }
  if (t >= 2) {  // the tiled back that carries the shelf and, later, the hood
    const float top = t >= 5 ? 2.35f : 1.6f;
    k.Box({0, (0.91f + top) / 2, 0.33f}, {w, top - 0.91f, 0.04f}, t >= 6 ? kSilver : kWhite);
  }
  if (t == 2) k.Box({0, 1.45f, 0.2f}, {w, 0.04f, 0.22f}, kWood);  // a shelf
  if (t == 2) k.Box({-0.3f, 1.52f, 0.2f}, {0.12f, 0.1f, 0.12f}, kRed);
  if (t >= 3) {  // the oven door with its lit window
    k.Box({-w / 2 + 0.3f, 0.42f, -0.262f}, {0.5f, 0.5f, 0.01f}, kBlack);
    k.Box({-w / 2 + 0.3f, 0.42f, -0.27f}, {0.38f, 0.26f, 0.005f}, kFlame);
  }
  if (t >= 4) {  // the fridge beside
    const Color f = t >= 6 ? kSteel : kWhite;
    k.Box({w / 2 + 0.36f, 0.95f, 0.05f}, {0.66f, 1.9f, 0.62f}, f);
    k.Box({w / 2 + 0.36f, 1.3f, -0.262f}, {0.6f, 0.02f, 0.01f}, Dim(f, 0.8f));
    k.Box({w / 2 + 0.14f, 1.0f, -0.275f}, {0.03f, 0.5f, 0.03f}, t >= 7 ? kGold : kSilver);
    if (t >= 6) k.Box({w / 2 + 0.5f, 1.55f, -0.262f}, {0.14f, 0.1f, 0.005f}, kScreen);
  }
  if (t >= 5) {  // the hood over the hob
    k.Box({-0.1f, 1.6f, 0.1f}, {0.7f, 0.16f, 0.4f}, t >= 6 ? kChrome : kSilver);
    k.Box({-0.1f, 2.0f, 0.2f}, {0.26f, 0.64f, 0.2f}, t >= 6 ? kChrome : kSilver);
    k.Box({-0.1f, 1.515f, 0.1f}, {0.5f, 0.01f, 0.3f}, kLamp);
  }
  if (t == 7) {  // a ring light on the tiled back, pointed at the cook, and fresh produce
    k.Rod({0.4f, 1.75f, 0.31f}, {0.4f, 1.75f, 0.2f}, 0.03f, kGold);
    k.RingLight({0.4f, 1.75f, 0.18f}, 0.28f, kGold);
    k.Box({-0.3f, 1.02f, 0.25f}, {0.16f, 0.16f, 0.16f}, kRed);  // tomatoes in a bowl
    k.Ball({0.3f, 0.95f, 0.25f}, {0.12f, 0.12f, 0.12f}, kGreen);
  }
}

}  // namespace

std::vector<ModelPart> EquipmentModelParts(EquipmentPiece piece, int tier) {
  const int t = std::clamp(tier, 0, EquipmentTierCount(piece) - 1);
  Kit k;
  switch (piece) {
    case EquipmentPiece::Smartphone:
      Smartphone(k, t);
      break;
    case EquipmentPiece::Internet:
      Internet(k, t);
      break;
    case EquipmentPiece::Ballo:
      Ballo(k, t);
      break;
    case EquipmentPiece::Videogiochi:
      Videogiochi(k, t);
      break;
    case EquipmentPiece::Fitness:
      Fitness(k, t);
      break;
    case EquipmentPiece::Cucina:
      Cucina(k, t);
      break;
  }
  return std::move(k.parts);
}

std::vector<ModelPart> TrackModelParts(std::string_view track) {
  Kit k;
  if (track == "intrattenimento") {  // a clapperboard and popcorn
    k.Box({0, 0.3f, 0}, {0.7f, 0.5f, 0.06f}, kCharcoal);
    k.Box({0, 0.64f, 0}, {0.72f, 0.12f, 0.06f}, kWhite, {0, 0, 8});
    for (int i = 0; i < 4; ++i)
      k.Box({-0.26f + i * 0.17f, 0.645f, -0.035f}, {0.07f, 0.1f, 0.01f}, kCharcoal, {0, 0, 8});
    k.Box({0, 0.3f, -0.035f}, {0.5f, 0.04f, 0.01f}, kWhite);
    k.Cyl({0.45f, 0.2f, -0.15f}, 0.3f, 0.4f, kRed);
    for (int i = 0; i < 5; ++i)
      k.Ball({0.36f + (i % 3) * 0.09f, 0.44f + (i / 3) * 0.06f, -0.15f - (i % 2) * 0.05f},
             {0.12f, 0.12f, 0.12f}, kCream);
  } else if (track == "voiceover") {  // a studio microphone with its pop filter
    k.Rod({0, 0, 0}, {0, 0.45f, 0}, 0.05f, kCharcoal);
    k.Cyl({0, 0.02f, 0}, 0.4f, 0.04f, kCharcoal);
    k.Pill({0, 0.75f, 0}, {0.22f, 0.25f, 0.22f}, kSilver);
    k.Box({0, 0.7f, -0.115f}, {0.16f, 0.03f, 0.01f}, kLedRed);
    k.Disc({0, 0.78f, -0.3f}, 0.36f, 0.02f, kCharcoal);
    k.Disc({0, 0.78f, -0.31f}, 0.3f, 0.01f, kGrey);
  } else if (track == "sfida") {  // a trophy
    k.Box({0, 0.08f, 0}, {0.4f, 0.16f, 0.4f}, kDarkWood);
    k.Rod({0, 0.16f, 0}, {0, 0.42f, 0}, 0.07f, kGold);
    k.Cyl({0, 0.62f, 0}, 0.42f, 0.4f, kGold);
    k.Cyl({0, 0.83f, 0}, 0.46f, 0.04f, kGold);
    for (float s : {-1.f, 1.f})
      k.Pill({s * 0.26f, 0.62f, 0}, {0.08f, 0.14f, 0.08f}, kGold, {0, 0, s * 25});
    k.Box({0, 0.08f, -0.205f}, {0.2f, 0.06f, 0.01f}, kLamp);
  }
  return std::move(k.parts);
}

std::vector<ModelPart> IconModelParts(std::string_view id) {
  constexpr std::string_view kTrack = "track_", kEquip = "equip_", kLook = "look_";
  if (id.substr(0, kTrack.size()) == kTrack) return TrackModelParts(id.substr(kTrack.size()));
  if (id.substr(0, kLook.size()) == kLook) {
    std::vector<ModelPart> parts;
    for (const LookPart& p : LookPictureParts(id))
      parts.push_back({p.mesh, p.position, p.size, p.euler, p.color});
    return parts;
  }
  if (id.substr(0, kEquip.size()) != kEquip) return {};
  id.remove_prefix(kEquip.size());
  constexpr std::string_view kNames[kEquipmentPieces] = {"smartphone",  "internet", "ballo",
                                                         "videogiochi", "fitness",  "cucina"};
  for (int i = 0; i < kEquipmentPieces; ++i) {
    const std::string_view name = kNames[i];
    if (id.size() != name.size() + 2 || id.substr(0, name.size()) != name || id[name.size()] != '_')
      continue;
    const char digit = id.back();
    const auto piece = static_cast<EquipmentPiece>(i);
    if (digit < '0' || digit - '0' >= EquipmentTierCount(piece)) return {};
    std::vector<ModelPart> parts = EquipmentModelParts(piece, digit - '0');
    if (piece == EquipmentPiece::Videogiochi) {  // the picture shows the desk it stands on
      Kit desk;
      desk.Box({0, -0.025f, 0}, {1.4f, 0.05f, 0.7f}, kWood);
      for (float x : {-0.65f, 0.65f})
        for (float z : {-0.3f, 0.3f}) desk.Box({x, -0.4f, z}, {0.05f, 0.7f, 0.05f}, kDarkWood);
      parts.insert(parts.begin(), desk.parts.begin(), desk.parts.end());
    }
    return parts;
  }
  return {};
}

GameObject& BuildEquipmentModel(EquipmentPiece piece, int tier) {
  const int t = std::clamp(tier, 0, EquipmentTierCount(piece) - 1);
  const std::string tag(EquipmentTag(piece));
  GameObject& root = GameObject::Create(tag + "Model" + std::to_string(t));
  root.SetTag(tag);
  GameObject& body = GameObject::Create("Body", &root.transform());
  body.transform().localPosition = {0, kEquipmentPivotBelowFloor, 0};
  // Shared materials by colour, so a rebuild makes no new ones.
  static std::vector<std::shared_ptr<Material>> materials;
  auto material = [](Color c) {
    for (const auto& m : materials)
      if (m->color.r == c.r && m->color.g == c.g && m->color.b == c.b && m->color.a == c.a)
        return m;
    auto m = std::make_shared<Material>();
    m->color = c;
    m->name = "equipment_" + std::to_string(materials.size());
    materials.push_back(m);
    return m;
  };
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  int n = 0;
  for (const ModelPart& p : EquipmentModelParts(piece, t)) {
    GameObject& go = GameObject::Create("Part" + std::to_string(n++), &body.transform());
    go.transform().localPosition = p.position;
    go.transform().localScale = p.size;
    if (p.euler.x != 0 || p.euler.y != 0 || p.euler.z != 0)
      go.transform().SetLocalEulerAngles(p.euler);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = p.mesh;
    r.sharedMaterial = material(p.color);
    // The collider's box: the part's corners as placed (a box bound for every primitive).
    const Vector3 half = p.mesh == PrimitiveType::Cylinder || p.mesh == PrimitiveType::Capsule
                             ? Vector3{0.5f, 1, 0.5f}
                             : Vector3{0.5f, 0.5f, 0.5f};
    const Quaternion q = Quaternion::Euler(p.euler);
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
          const Vector3 c = p.position + q * Vector3{sx * half.x * p.size.x, sy * half.y * p.size.y,
                                                     sz * half.z * p.size.z};
          lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
          hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
  }
  Collider& collider = root.AddComponent<Collider>();
  if (n > 0) {
    collider.center = (lo + hi) * 0.5f + Vector3{0, kEquipmentPivotBelowFloor, 0};
    collider.size = hi - lo;
  }
  return root;
}

std::vector<FloorOutline> EquipmentFootprints(int roomLevel, float above, float below) {
  std::vector<FloorOutline> out;
  for (int i = 0; i < kEquipmentPieces; ++i) {
    const auto piece = static_cast<EquipmentPiece>(i);
    if (!RoomHasEquipment(roomLevel, piece)) continue;
    const EquipmentPlacement at = EquipmentPlacementIn(roomLevel, piece);
    // As BuildEquipmentModel stands it: the parts lifted by the pivot's depth, the whole turned.
    const Quaternion turn = Quaternion::Euler({0, at.turn, 0});
    const Vector3 base = at.position + Vector3{0, kEquipmentPivotBelowFloor, 0};
    std::vector<Vector2> ground;  // where any tier's standing parts reach, seen from above
    for (int t = 0; t < EquipmentTierCount(piece); ++t)
      for (const ModelPart& p : EquipmentModelParts(piece, t)) {
        if (p.mesh == PrimitiveType::Plane || p.mesh == PrimitiveType::Quad) continue;
        const Vector3 half = p.mesh == PrimitiveType::Cylinder || p.mesh == PrimitiveType::Capsule
                                 ? Vector3{0.5f, 1, 0.5f}
                                 : Vector3{0.5f, 0.5f, 0.5f};
        const Quaternion q = Quaternion::Euler(p.euler);
        Vector3 corners[8];
        float low = 1e30f, high = -1e30f;
        int n = 0;
        for (float sx : {-1.f, 1.f})
          for (float sy : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
              const Vector3 c = base + turn * (p.position + q * Vector3{sx * half.x * p.size.x,
                                                                        sy * half.y * p.size.y,
                                                                        sz * half.z * p.size.z});
              low = std::min(low, c.y), high = std::max(high, c.y);
              corners[n++] = c;
            }
        if (!(low < below && high > above)) continue;
        for (const Vector3& c : corners) ground.push_back({c.x, c.z});
      }
    if (!ground.empty()) out.push_back(ConvexHull(std::move(ground)));
  }
  return out;
}

}  // namespace vz::scenes
