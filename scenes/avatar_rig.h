// The player's avatar, built from primitives: a body with four hair models, two shirts, two
// trousers and one pair of shoes, and the five colour lists whose order defines the saved
// colour values. Both appearance components are wired from one rig.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "game/avatar/avatar_appearance.h"

namespace vz::scenes {

struct AvatarRig {
  GameObject* root = nullptr;
  Ref<MeshRenderer> body;
  std::array<Ref<MeshRenderer>, 4> hairRenderers;
  std::array<Ref<MeshRenderer>, 2> shirtRenderers;
  std::array<Ref<MeshRenderer>, 2> pantsRenderers;
  Ref<MeshRenderer> shoes;
  std::array<Ref<GameObject>, 4> hairModels;
  std::array<Ref<GameObject>, 2> shirtModels;
  std::array<Ref<GameObject>, 2> pantsModels;
  MaterialList skin, hair, shirt, pants, shoesColors;
  // The walking clip's joints: every model's pivot at the left / right hip and shoulder.
  std::vector<Ref<GameObject>> leftLeg, rightLeg, leftArm, rightArm;
};

// Feet at `position`, facing the camera side (-Z) turned by `yawDegrees`; `scale` 1 is 1.85
// units tall. Every part starts showing model 0 in colour 0.
AvatarRig BuildAvatar(Transform* parent, Vector3 position, float yawDegrees, float scale = 1.0f);

// The colour lists, in value order (neighbours contrast so a next/previous step shows).
MaterialList SkinMaterials();
MaterialList HairMaterials();
MaterialList ShirtMaterials();
MaterialList PantsMaterials();
MaterialList ShoesMaterials();

// Pictures of the avatar wearing each model, for the wardrobe's model choices: the sprite id of
// model `model` of `part` ("hair", "shirt", "pants"), e.g. "look_hair_2".
std::string LookPictureId(std::string_view part, int model);
// Takes the parts of every model picture from `rig` as it stands (model 0 of every part, the
// first colours): the head and the hair for a hairstyle, the upper body for a shirt, the legs
// and shoes for trousers. Call while the rig is as built.
void KeepLookPictures(const AvatarRig& rig);
// The parts of picture `id` kept by KeepLookPictures (empty for any other id, or before).
struct LookPart {
  PrimitiveType mesh;
  Vector3 position, size, euler;
  Color color;
};
std::vector<LookPart> LookPictureParts(std::string_view id);

void WireAvatar(ChangeMaterials& editor, const AvatarRig& rig);
void WireAvatar(Clothes_Loader& loader, const AvatarRig& rig);

}  // namespace vz::scenes
