// The avatar's primitives and colour lists. Each part has one main renderer the appliers paint;
// its other pieces follow it (FollowMaterial).
#include "scenes/avatar_rig.h"

#include <memory>
#include <string>
#include <vector>

namespace vz::scenes {
namespace {

// Builds the avatar as a tree of primitive meshes, records its models, main renderers and joints
// in an AvatarRig, and hands these on to the appearance components. BuildAvatar makes the colour
// lists first, then the body, hair, shirts, trousers and shoes, because later pieces start from
// those materials and follow renderers made earlier. KeepLookPictures walks a freshly built rig
// and stores a flat list of parts for each model, which LookPictureParts returns by id. That store
// is shared by the whole program and replaced on each call.
struct Swatch {
  const char* name;
  Color color;
};

// Makes new materials on each call, so two avatars do not share them. The number in a name is the
// entry's place in the list: the first skin colour is "skin_0_fair". Inserting or moving an entry
// shifts the value of those behind it, and with it the colour a saved value stands for.
MaterialList MakeList(const char* family, std::initializer_list<Swatch> swatches) {
  MaterialList list;
  int i = 0;
  for (const Swatch& s : swatches) {
    auto m = std::make_shared<Material>();
    m->color = s.color;
    m->name = std::string(family) + "_" + std::to_string(i++) + "_" + s.name;
    list.push_back(std::move(m));
  }
  return list;
}

// For colours the player cannot choose. These materials belong to no colour list, and one of them
// can serve several pieces, as both eyes do.
std::shared_ptr<Material> Solid(const char* name, Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = name;
  return m;
}

// One primitive piece. Pieces are never parented under a scaled piece, so each one's
// numbers read as world-size metres relative to its model.
MeshRenderer& Piece(Transform& parent, std::string name, PrimitiveType mesh, Vector3 pos,
                    Vector3 size, std::shared_ptr<Material> material, Vector3 euler = {}) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  go.transform().localPosition = pos;
  go.transform().localScale = size;
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) go.transform().SetLocalEulerAngles(euler);
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.sharedMaterial = std::move(material);
  return r;
}

// A piece that wears its part's colour.
MeshRenderer& Follower(Transform& parent, std::string name, PrimitiveType mesh, Vector3 pos,
                       Vector3 size, MeshRenderer& source, Vector3 euler = {}) {
  // The piece starts with the material its source has now, so it matches from the start; the
  // component keeps the link for later repaints. The source therefore has to exist, with its
  // material set, before its followers are made.
  MeshRenderer& r = Piece(parent, std::move(name), mesh, pos, size, source.sharedMaterial, euler);
  r.gameObject().AddComponent<FollowMaterial>().source = &source;
  return r;
}

// A node without a mesh, placed at its parent's origin and not scaled, so the pieces in it can be
// given in the avatar's own frame.
GameObject& Group(Transform& parent, std::string name) {
  return GameObject::Create(std::move(name), &parent);
}

// A joint the walking clip turns: pieces put in it keep the positions they are given in the
// model's frame (`Joint::At` takes them relative to the joint).
struct Joint {
  // `at` is the pivot in the model's frame, kept so that Local can subtract it: a hand at height
  // 0.725 under a pivot at 1.25 gets the local height -0.525. This holds only while the joint's
  // parent sits unscaled and unturned at the model's origin.
  GameObject* go;
  Vector3 at;
  Transform& t() const { return go->transform(); }
  Vector3 Local(Vector3 modelPos) const { return modelPos - at; }
};
// Also enters the joint in the list for its limb. A limb has one joint in each model that covers
// it: the left arm's list ends up with the wrist and the arms of both shirts, three in all, and
// these must turn together for hand and sleeve to stay in line.
Joint MakeJoint(Transform& parent, std::string name, Vector3 at,
                std::vector<Ref<GameObject>>& side) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  go.transform().localPosition = at;
  side.push_back(&go);
  return {&go, at};
}
// The figure is stacked without overlaps (a painter's sort shows two pieces that cut into
// each other as a ragged seam): shoes 0-0.11, legs to 0.60, hips to 0.70, belt to 0.735, then
// the shirt.
constexpr float kHipY = 0.60f, kShoulderY = 1.25f;

constexpr PrimitiveType kBox = PrimitiveType::Box;
constexpr PrimitiveType kSphere = PrimitiveType::Sphere;
constexpr PrimitiveType kCylinder = PrimitiveType::Cylinder;
constexpr PrimitiveType kCapsule = PrimitiveType::Capsule;

}  // namespace

// Entry 0 of this list and of the four below is the colour BuildAvatar starts with.
MaterialList SkinMaterials() {
  return MakeList("skin", {{"fair", {0.99f, 0.86f, 0.76f, 1}},
                           {"brown", {0.56f, 0.36f, 0.23f, 1}},
                           {"beige", {0.94f, 0.74f, 0.56f, 1}},
                           {"deep", {0.32f, 0.19f, 0.12f, 1}},
                           {"tan", {0.80f, 0.58f, 0.40f, 1}},
                           {"rosy", {1.00f, 0.80f, 0.74f, 1}},
                           {"chestnut", {0.45f, 0.27f, 0.17f, 1}}});
}

MaterialList HairMaterials() {
  return MakeList("hair", {{"black", {0.10f, 0.08f, 0.09f, 1}},
                           {"blonde", {0.96f, 0.82f, 0.42f, 1}},
                           {"brown", {0.44f, 0.26f, 0.13f, 1}},
                           {"pink", {0.98f, 0.45f, 0.70f, 1}},
                           {"navy", {0.14f, 0.20f, 0.56f, 1}},
                           {"ginger", {0.88f, 0.42f, 0.14f, 1}},
                           {"silver", {0.88f, 0.88f, 0.93f, 1}},
                           {"purple", {0.50f, 0.24f, 0.72f, 1}},
                           {"teal", {0.10f, 0.70f, 0.62f, 1}},
                           {"darkbrown", {0.24f, 0.14f, 0.08f, 1}},
                           {"iceblue", {0.55f, 0.82f, 1.00f, 1}},
                           {"red", {0.76f, 0.10f, 0.16f, 1}}});
}

MaterialList ShirtMaterials() {
  return MakeList("shirt", {{"white", {0.96f, 0.96f, 0.97f, 1}},
                            {"red", {0.87f, 0.18f, 0.22f, 1}},
                            {"navy", {0.13f, 0.19f, 0.44f, 1}},
                            {"yellow", {1.00f, 0.82f, 0.20f, 1}},
                            {"green", {0.20f, 0.62f, 0.36f, 1}},
                            {"pink", {1.00f, 0.56f, 0.73f, 1}},
                            {"black", {0.12f, 0.12f, 0.14f, 1}},
                            {"orange", {1.00f, 0.56f, 0.16f, 1}},
                            {"sky", {0.46f, 0.76f, 1.00f, 1}}});
}

MaterialList PantsMaterials() {
  return MakeList("pants", {{"denim", {0.20f, 0.33f, 0.62f, 1}},
                            {"beige", {0.83f, 0.73f, 0.56f, 1}},
                            {"black", {0.11f, 0.11f, 0.13f, 1}},
                            {"red", {0.72f, 0.16f, 0.16f, 1}},
                            {"lightgrey", {0.76f, 0.76f, 0.79f, 1}},
                            {"olive", {0.36f, 0.41f, 0.20f, 1}},
                            {"white", {0.95f, 0.95f, 0.96f, 1}},
                            {"purple", {0.41f, 0.21f, 0.56f, 1}},
                            {"brown", {0.46f, 0.30f, 0.18f, 1}}});
}

MaterialList ShoesMaterials() {
  return MakeList("shoes", {{"white", {0.97f, 0.97f, 0.98f, 1}},
                            {"black", {0.10f, 0.10f, 0.11f, 1}},
                            {"red", {0.86f, 0.15f, 0.20f, 1}},
                            {"blue", {0.20f, 0.46f, 0.92f, 1}},
                            {"yellow", {1.00f, 0.85f, 0.20f, 1}},
                            {"brown", {0.46f, 0.28f, 0.15f, 1}},
                            {"green", {0.26f, 0.76f, 0.42f, 1}},
                            {"pink", {1.00f, 0.52f, 0.72f, 1}},
                            {"grey", {0.50f, 0.50f, 0.56f, 1}}});
}

// Builds every model at once in one common frame and hides the spare ones at the end, so changing
// a look needs no new objects. Heights and widths below are for scale 1, with the feet at y 0 and
// the face towards -Z. The order matters: the head comes before the clothes because forearms and
// shins follow it, and each part's main renderer comes before its followers.
AvatarRig BuildAvatar(Transform* parent, Vector3 position, float yawDegrees, float scale) {
  AvatarRig rig;
  rig.skin = SkinMaterials();
  rig.hair = HairMaterials();
  rig.shirt = ShirtMaterials();
  rig.pants = PantsMaterials();
  rig.shoesColors = ShoesMaterials();

  GameObject& root = GameObject::Create("Avatar", parent);
  root.transform().localPosition = position;
  // The same factor on all three axes, so tilted pieces and turned joints below the root are not
  // skewed.
  root.transform().localScale = {scale, scale, scale};
  root.transform().SetLocalEulerAngles({0, yawDegrees, 0});
  rig.root = &root;
  Transform& t = root.transform();

  // Body: the head carries the skin colour; neck, ears and hands follow it.
  GameObject& body = Group(t, "Body");
  // The one renderer that is painted for the skin colour. The bare forearms of the T-shirt and the
  // shins below the shorts follow it too, although they belong to the clothing models.
  MeshRenderer& head =
      Piece(body.transform(), "Head", kSphere, {0, 1.56f, 0}, {0.40f, 0.44f, 0.40f}, rig.skin[0]);
  rig.body = &head;
  Follower(body.transform(), "Neck", kCylinder, {0, 1.34f, 0}, {0.14f, 0.06f, 0.14f}, head);
  Follower(body.transform(), "EarL", kSphere, {-0.2f, 1.55f, 0.01f}, {0.07f, 0.1f, 0.07f}, head);
  Follower(body.transform(), "EarR", kSphere, {0.2f, 1.55f, 0.01f}, {0.07f, 0.1f, 0.07f}, head);
  for (float side : {-1.f, 1.f}) {
    const bool left = side < 0;
    // The pivot is at shoulder height, not at the hand, so the hand swings on the same arc as the
    // sleeves. It hangs under the body rather than a shirt, so it stays when the shirt model
    // changes.
    Joint hand = MakeJoint(body.transform(), left ? "WristL" : "WristR",
                           {side * 0.345f, kShoulderY, 0}, left ? rig.leftArm : rig.rightArm);
    Follower(hand.t(), left ? "HandL" : "HandR", kSphere, hand.Local({side * 0.345f, 0.725f, 0}),
             {0.12f, 0.13f, 0.12f}, head);
  }
  auto eye = Solid("eye", {0.09f, 0.07f, 0.12f, 1});
  auto shine = Solid("eye_shine", {1, 1, 1, 1});
  auto mouth = Solid("mouth", {0.78f, 0.30f, 0.36f, 1});
  auto blush = Solid("blush", {1.0f, 0.55f, 0.6f, 1});
  Piece(body.transform(), "EyeL", kSphere, {-0.075f, 1.585f, -0.178f}, {0.055f, 0.075f, 0.04f},
        eye);
  Piece(body.transform(), "EyeR", kSphere, {0.075f, 1.585f, -0.178f}, {0.055f, 0.075f, 0.04f}, eye);
  // Both glints lie 0.01 to the +x side of their eye's centre (-0.065 against -0.075, 0.085
  // against 0.075). They are not mirrored, so they read as light from one side.
  Piece(body.transform(), "ShineL", kSphere, {-0.065f, 1.60f, -0.197f}, {0.018f, 0.018f, 0.01f},
        shine);
  Piece(body.transform(), "ShineR", kSphere, {0.085f, 1.60f, -0.197f}, {0.018f, 0.018f, 0.01f},
        shine);
  Piece(body.transform(), "Mouth", kBox, {0, 1.475f, -0.188f}, {0.07f, 0.018f, 0.02f}, mouth);
  auto brow = Solid("brow", {0.22f, 0.15f, 0.12f, 1});
  // The two brows tilt by the same angle in opposite directions, which keeps the face symmetrical.
  Piece(body.transform(), "BrowL", kBox, {-0.078f, 1.65f, -0.172f}, {0.06f, 0.014f, 0.02f}, brow,
        {0, 0, 8});
  Piece(body.transform(), "BrowR", kBox, {0.078f, 1.65f, -0.172f}, {0.06f, 0.014f, 0.02f}, brow,
        {0, 0, -8});
  Follower(body.transform(), "Nose", kSphere, {0, 1.53f, -0.2f}, {0.04f, 0.035f, 0.03f}, head);
  Piece(body.transform(), "CheekL", kSphere, {-0.125f, 1.52f, -0.16f}, {0.05f, 0.03f, 0.02f},
        blush);
  Piece(body.transform(), "CheekR", kSphere, {0.125f, 1.52f, -0.16f}, {0.05f, 0.03f, 0.02f}, blush);

  // Hair 0: short crop with a fringe.
  {
    GameObject& m = Group(t, "Hair0");
    // Wider than the head (0.43 against 0.40) but set back by 0.04: its front ends at z -0.175,
    // behind the head's -0.20, which leaves the face clear.
    MeshRenderer& cap =
        Piece(m.transform(), "Cap", kSphere, {0, 1.68f, 0.04f}, {0.43f, 0.30f, 0.43f}, rig.hair[0]);
    Follower(m.transform(), "Fringe", kBox, {0, 1.73f, -0.15f}, {0.30f, 0.07f, 0.08f}, cap,
             {-20, 0, 0});
    // Model and main renderer go under the same index. WireParts passes both on by that index, so
    // a mismatch would paint one hairstyle while another is shown.
    rig.hairModels[0] = &m;
    rig.hairRenderers[0] = &cap;
  }
  // Hair 1: long, down the back and framing the face.
  {
    GameObject& m = Group(t, "Hair1");
    MeshRenderer& cap =
        Piece(m.transform(), "Cap", kSphere, {0, 1.68f, 0.04f}, {0.45f, 0.32f, 0.45f}, rig.hair[0]);
    // Behind the head, deep enough that the head never shows through it.
    Follower(m.transform(), "Back", kCapsule, {0, 1.46f, 0.17f}, {0.44f, 0.24f, 0.22f}, cap);
    Follower(m.transform(), "LockL", kCapsule, {-0.19f, 1.5f, 0.0f}, {0.09f, 0.17f, 0.14f}, cap);
    Follower(m.transform(), "LockR", kCapsule, {0.19f, 1.5f, 0.0f}, {0.09f, 0.17f, 0.14f}, cap);
    rig.hairModels[1] = &m;
    rig.hairRenderers[1] = &cap;
  }
  // Hair 2: spiky.
  {
    GameObject& m = Group(t, "Hair2");
    MeshRenderer& cap =
        Piece(m.transform(), "Cap", kSphere, {0, 1.69f, 0.04f}, {0.42f, 0.26f, 0.42f}, rig.hair[0]);
    // The Z tilt is listed before the X tilt, while the euler angles take X first: the first row's
    // 28, 0 becomes {0, 0, 28}.
    struct Spike {
      Vector3 pos;
      float tiltZ, tiltX;
    };
    // Each spike leans away from the middle: the one at x -0.13 turns by +28 about Z, which tips
    // its top towards -x, and the one at x 0.13 mirrors it.
    const Spike spikes[] = {{{-0.13f, 1.81f, 0.0f}, 28, 0},
                            {{0.0f, 1.85f, -0.04f}, 0, -18},
                            {{0.13f, 1.81f, 0.0f}, -28, 0},
                            {{-0.07f, 1.83f, 0.11f}, 16, 18},
                            {{0.07f, 1.83f, 0.11f}, -16, 18}};
    int i = 0;
    for (const Spike& s : spikes)
      Follower(m.transform(), "Spike" + std::to_string(i++), kBox, s.pos, {0.09f, 0.17f, 0.09f},
               cap, {s.tiltX, 0, s.tiltZ});
    rig.hairModels[2] = &m;
    rig.hairRenderers[2] = &cap;
  }
  // Hair 3: a top bun.
  {
    GameObject& m = Group(t, "Hair3");
    MeshRenderer& cap =
        Piece(m.transform(), "Cap", kSphere, {0, 1.68f, 0.04f}, {0.43f, 0.30f, 0.43f}, rig.hair[0]);
    Follower(m.transform(), "Bun", kSphere, {0, 1.86f, 0.08f}, {0.2f, 0.18f, 0.2f}, cap);
    rig.hairModels[3] = &m;
    rig.hairRenderers[3] = &cap;
  }

  // Shirt 0: T-shirt with short sleeves (the forearms show skin).
  {
    GameObject& m = Group(t, "Shirt0");
    // The box spans 1.0225 plus and minus 0.2875, so 0.735 to 1.31: it begins exactly where the
    // belt ends. A change to its height needs a matching change to its centre.
    MeshRenderer& torso =
        Piece(m.transform(), "Torso", kBox, {0, 1.0225f, 0}, {0.50f, 0.575f, 0.28f}, rig.shirt[0]);
    // Turned by 90 degrees about Z, the capsule lies across the body, so its y size sets the width
    // of the shoulders.
    Follower(m.transform(), "Shoulders", kCapsule, {0, 1.27f, 0}, {0.15f, 0.29f, 0.15f}, torso,
             {0, 0, 90});
    for (float side : {-1.f, 1.f}) {
      const bool left = side < 0;
      Joint arm = MakeJoint(m.transform(), left ? "ArmL" : "ArmR", {side * 0.33f, kShoulderY, 0},
                            left ? rig.leftArm : rig.rightArm);
      Follower(arm.t(), left ? "SleeveL" : "SleeveR", kCapsule, arm.Local({side * 0.33f, 1.19f, 0}),
               {0.16f, 0.12f, 0.16f}, torso);
      // Follows the head, not the torso, and so takes the skin colour. Relative to the joint it
      // sits 0.30 down (0.95 - 1.25) and 0.005 outwards.
      Follower(arm.t(), left ? "ForearmL" : "ForearmR", kCapsule,
               arm.Local({side * 0.335f, 0.95f, 0}), {0.11f, 0.16f, 0.11f}, head);
    }
    rig.shirtModels[0] = &m;
    rig.shirtRenderers[0] = &torso;
  }
  // Shirt 1: hoodie with long sleeves, collar and pocket.
  {
    GameObject& m = Group(t, "Shirt1");
    // Taller than the T-shirt's torso but with the same lower edge: 1.0325 - 0.2975 = 0.735, the
    // top of the belt.
    MeshRenderer& torso =
        Piece(m.transform(), "Torso", kBox, {0, 1.0325f, 0}, {0.54f, 0.595f, 0.30f}, rig.shirt[0]);
    for (float side : {-1.f, 1.f}) {
      const bool left = side < 0;
      Joint arm = MakeJoint(m.transform(), left ? "ArmL" : "ArmR", {side * 0.345f, kShoulderY, 0},
                            left ? rig.leftArm : rig.rightArm);
      // A capsule's y size is half its length, so the sleeve runs from 1.30 down to 0.80, just
      // above the top of the hand at 0.79. That is why this shirt needs no forearm.
      Follower(arm.t(), left ? "SleeveL" : "SleeveR", kCapsule,
               arm.Local({side * 0.345f, 1.05f, 0}), {0.15f, 0.25f, 0.15f}, torso);
    }
    Follower(m.transform(), "Shoulders", kCapsule, {0, 1.27f, 0}, {0.16f, 0.31f, 0.16f}, torso,
             {0, 0, 90});
    Follower(m.transform(), "Collar", kCylinder, {0, 1.33f, 0.02f}, {0.32f, 0.035f, 0.26f}, torso);
    // The pocket's back face is at z -0.15, flush with the torso's front, so the two touch without
    // cutting into each other.
    Follower(m.transform(), "Pocket", kBox, {0, 0.86f, -0.16f}, {0.30f, 0.12f, 0.02f}, torso);
    rig.shirtModels[1] = &m;
    rig.shirtRenderers[1] = &torso;
  }

  auto belt = Solid("belt", {0.16f, 0.12f, 0.1f, 1});
  auto buckle = Solid("buckle", {0.95f, 0.8f, 0.35f, 1});
  // Hips, belt and buckle: the same on both trouser models; the hips carry the trousers' colour.
  auto waist = [&](GameObject& m) -> MeshRenderer& {
    // Each trouser model gets its own set of these three pieces; only the belt and buckle
    // materials are shared. The hips are returned because they are the renderer the legs follow
    // and the rig records.
    MeshRenderer& hips =
        Piece(m.transform(), "Hips", kBox, {0, 0.65f, 0}, {0.47f, 0.10f, 0.27f}, rig.pants[0]);
    Piece(m.transform(), "Belt", kBox, {0, 0.7175f, 0}, {0.47f, 0.035f, 0.27f}, belt);
    // Its back face is at z -0.135, the front of the belt, so it lies on the belt rather than in
    // it.
    Piece(m.transform(), "Buckle", kBox, {0, 0.7175f, -0.14f}, {0.07f, 0.03f, 0.01f}, buckle);
    return hips;
  };
  // Trousers 0: long.
  {
    GameObject& m = Group(t, "Pants0");
    MeshRenderer& hips = waist(m);
    // Straight legs down to the shoes, with a gap between them.
    for (float side : {-1.f, 1.f}) {
      const bool left = side < 0;
      Joint leg = MakeJoint(m.transform(), left ? "HipL" : "HipR", {side * 0.115f, kHipY, 0},
                            left ? rig.leftLeg : rig.rightLeg);
      // A cylinder's y size is half its height: 0.355 plus and minus 0.245 gives 0.11 to 0.60,
      // from the top of the shoe to the bottom of the hips.
      Follower(leg.t(), left ? "LegL" : "LegR", kCylinder, leg.Local({side * 0.115f, 0.355f, 0}),
               {0.17f, 0.245f, 0.17f}, hips);
    }
    rig.pantsModels[0] = &m;
    rig.pantsRenderers[0] = &hips;
  }
  // Trousers 1: shorts (the shins show skin).
  {
    GameObject& m = Group(t, "Pants1");
    MeshRenderer& hips = waist(m);
    for (float side : {-1.f, 1.f}) {
      const bool left = side < 0;
      Joint leg = MakeJoint(m.transform(), left ? "HipL" : "HipR", {side * 0.115f, kHipY, 0},
                            left ? rig.leftLeg : rig.rightLeg);
      // The short leg spans 0.44 to 0.60 and the shin below it 0.11 to 0.44. They meet without
      // overlapping, so changing one means moving the other.
      Follower(leg.t(), left ? "ShortL" : "ShortR", kCylinder, leg.Local({side * 0.115f, 0.52f, 0}),
               {0.19f, 0.08f, 0.19f}, hips);
      Follower(leg.t(), left ? "ShinL" : "ShinR", kCylinder, leg.Local({side * 0.115f, 0.275f, 0}),
               {0.12f, 0.165f, 0.12f}, head);
    }
    rig.pantsModels[1] = &m;
    rig.pantsRenderers[1] = &hips;
  }

  // Shoes: one model, the left shoe follows the right.
  {
    GameObject& m = Group(t, "Shoes");
    auto sole = Solid("sole", {0.95f, 0.95f, 0.93f, 1});
    // The feet pivot at hip height, like the legs, so each shoe keeps to the end of its leg in a
    // stride. They hang under their own model and so serve both pairs of trousers.
    Joint footR = MakeJoint(m.transform(), "FootR", {0.115f, kHipY, 0}, rig.rightLeg);
    Joint footL = MakeJoint(m.transform(), "FootL", {-0.115f, kHipY, 0}, rig.leftLeg);
    // Made before the loop because the left shoe, handled first there, needs it as its source. Its
    // local height is 0.067 - 0.60 = -0.533.
    MeshRenderer& right = Piece(footR.t(), "ShoeR", kBox, footR.Local({0.115f, 0.067f, -0.02f}),
                                {0.18f, 0.086f, 0.26f}, rig.shoesColors[0]);
    for (const Joint* foot : {&footL, &footR}) {
      const bool left = foot == &footL;
      const float x = left ? -0.115f : 0.115f;
      // The right shoe already exists, so only the left one is added here; toes and soles are made
      // for both feet.
      if (left)
        Follower(foot->t(), "ShoeL", kBox, foot->Local({x, 0.067f, -0.02f}), {0.18f, 0.086f, 0.26f},
                 right);
      // Rounded toes; the sole under the shoe, not in it.
      Follower(foot->t(), left ? "ToeL" : "ToeR", kSphere, foot->Local({x, 0.067f, -0.15f}),
               {0.18f, 0.086f, 0.16f}, right);
      // Under the shoe and its toe, no wider or longer than they are.
      Piece(foot->t(), left ? "SoleL" : "SoleR", kBox, foot->Local({x, 0.012f, -0.055f}),
            {0.17f, 0.024f, 0.32f}, sole);
    }
    rig.shoes = &right;
  }

  // Model 0 of each part shows at first.
  for (size_t i = 1; i < rig.hairModels.size(); ++i) rig.hairModels[i]->SetActive(false);
  // Hidden models stay in the tree, so they can still be wired to the components, and CollectLook
  // still finds their pieces.
  rig.shirtModels[1]->SetActive(false);
  rig.pantsModels[1]->SetActive(false);
  return rig;
}

std::string LookPictureId(std::string_view part, int model) {
  return "look_" + std::string(part) + "_" + std::to_string(model);
}

namespace {

// Pairs of picture id and parts, created empty on first use. An avatar gives eight of them (four
// hairstyles, two shirts, two trousers), so a plain search through the list is enough.
std::vector<std::pair<std::string, std::vector<LookPart>>>& LookPictures() {
  static std::vector<std::pair<std::string, std::vector<LookPart>>> pictures;
  return pictures;
}

// The renderers under `go` (shown or not), in the avatar's own frame, whose middle lies between
// `low` and `high` in height.
void CollectLook(const GameObject& go, const Transform& root, float low, float high,
                 std::vector<LookPart>& out) {
  if (const auto* r = go.GetComponent<MeshRenderer>(); r && r->sharedMaterial) {
    const Transform& t = go.transform();
    // Undoes the root's position, turn and scale, so the pictures do not depend on where the
    // avatar stands. At scale 2 the head's centre is 3.12 above the root and comes out as 1.56
    // again.
    const Quaternion inverse = root.rotation().Inverse();
    const Vector3 scale = root.lossyScale();
    Vector3 p = inverse * (t.position() - root.position());
    p = {p.x / scale.x, p.y / scale.y, p.z / scale.z};
    // Only the centre of a piece is tested, not its extent: with the band 0.6 to 1.4 the neck at
    // 1.34 is kept whole and the head at 1.56 is left out. The piece's own local scale serves as
    // its size because the groups and joints above it are unscaled.
    if (p.y >= low && p.y <= high)
      out.push_back({r->mesh, p, t.localScale, (inverse * t.rotation()).eulerAngles(),
                     r->sharedMaterial->color});
  }
  // Children are visited even when this object has no mesh or lies outside the band, since groups
  // and joints carry no mesh themselves.
  const Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i)
    CollectLook(t.GetChild(i).gameObject(), root, low, high, out);
}

}  // namespace

// Reads the joints as they are posed now, so a rig caught in mid-stride would give pictures with
// turned limbs. Does nothing without a root, and then keeps the earlier pictures.
void KeepLookPictures(const AvatarRig& rig) {
  if (!rig.root) return;
  const Transform& root = rig.root->transform();
  const GameObject* body = root.Find("Body") ? &root.Find("Body")->gameObject() : nullptr;
  const GameObject* shoes = root.Find("Shoes") ? &root.Find("Shoes")->gameObject() : nullptr;
  auto& pictures = LookPictures();
  // Without this a second call would add the same ids again, and the lookup would go on finding
  // the old entries first.
  pictures.clear();
  auto keep = [&](std::string_view part, int n, const GameObject* model, float low, float high,
                  std::initializer_list<const GameObject*> with) {
    // Gathers the body first, then the accompanying models, then the model being pictured, all cut
    // to the same height band. A missing object is skipped and the picture is still stored under
    // its id.
    std::vector<LookPart> parts;
    if (body) CollectLook(*body, root, low, high, parts);
    for (const GameObject* g : with)
      if (g) CollectLook(*g, root, low, high, parts);
    if (model) CollectLook(*model, root, low, high, parts);
    pictures.emplace_back(LookPictureId(part, n), std::move(parts));
  };
  const GameObject* shirt0 = rig.shirtModels[0].Get();
  const GameObject* pants0 = rig.pantsModels[0].Get();
  for (size_t n = 0; n < rig.hairModels.size(); ++n)
    keep("hair", static_cast<int>(n), rig.hairModels[n].Get(), 1.3f, 2.1f, {shirt0});
  // From the body this band takes the neck and the hands, and from the trousers the hips, belt and
  // buckle; the legs, centred at 0.355, fall below it.
  for (size_t n = 0; n < rig.shirtModels.size(); ++n)
    keep("shirt", static_cast<int>(n), rig.shirtModels[n].Get(), 0.6f, 1.4f, {pants0});
  // The band starts below 0 so that soles and shoes, centred at 0.012 and 0.067, are well inside
  // it.
  for (size_t n = 0; n < rig.pantsModels.size(); ++n)
    keep("pants", static_cast<int>(n), rig.pantsModels[n].Get(), -0.1f, 0.75f, {shoes});
}

// Returns a copy, so the caller's parts stay valid when the pictures are taken again.
std::vector<LookPart> LookPictureParts(std::string_view id) {
  for (const auto& [name, parts] : LookPictures())
    if (name == id) return parts;
  return {};
}

namespace {
// A template because the two components are separate types whose fields have the same names. A
// field set here has to exist in both.
template <class C>
void WireParts(C& c, const AvatarRig& rig) {
  c.bodyRenderer = rig.body;
  c.hair0Renderer = rig.hairRenderers[0];
  c.hair1Renderer = rig.hairRenderers[1];
  c.hair2Renderer = rig.hairRenderers[2];
  c.hair3Renderer = rig.hairRenderers[3];
  c.shirt0Renderer = rig.shirtRenderers[0];
  c.shirt1Renderer = rig.shirtRenderers[1];
  c.pants0Renderer = rig.pantsRenderers[0];
  c.pants1Renderer = rig.pantsRenderers[1];
  c.shoes0Renderer = rig.shoes;
  // The models are given both as lists and as single fields further down. Both come from the same
  // rig arrays, so hairModels[2] and hair2 name the same object; the index is the model number.
  c.hairModels.assign(rig.hairModels.begin(), rig.hairModels.end());
  c.shirtModels.assign(rig.shirtModels.begin(), rig.shirtModels.end());
  c.pantsModels.assign(rig.pantsModels.begin(), rig.pantsModels.end());
  // The lists hold shared pointers, so an editor and a loader wired from one rig work with the
  // same materials, in the same value order.
  c.skinMaterial = rig.skin;
  c.hairMaterial = rig.hair;
  c.shirtMaterial = rig.shirt;
  c.pantsMaterial = rig.pants;
  c.shoesMaterial = rig.shoesColors;
  c.hair0 = rig.hairModels[0];
  c.hair1 = rig.hairModels[1];
  c.hair2 = rig.hairModels[2];
  c.hair3 = rig.hairModels[3];
  c.shirt0 = rig.shirtModels[0];
  c.shirt1 = rig.shirtModels[1];
  c.pants0 = rig.pantsModels[0];
  c.pants1 = rig.pantsModels[1];
}
}  // namespace

// This and the overload below are the only way in to WireParts from other files, since the
// template sits in an unnamed namespace.
void WireAvatar(ChangeMaterials& editor, const AvatarRig& rig) {
  WireParts(editor, rig);
}
void WireAvatar(Clothes_Loader& loader, const AvatarRig& rig) {
  WireParts(loader, rig);
}

}  // namespace vz::scenes
