// The player's avatar, built from primitives: a body with four hair models, two shirts, two
// trousers and one pair of shoes, and the five colour lists whose order defines the saved
// colour values. Both appearance components are wired from one rig.
#pragma once

#include <array>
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

void WireAvatar(ChangeMaterials& editor, const AvatarRig& rig);
void WireAvatar(Clothes_Loader& loader, const AvatarRig& rig);

}  // namespace vz::scenes
