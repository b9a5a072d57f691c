// The avatar's look from eight small indices: `Clothes_Loader` dresses it from the save file
// when a scene starts, `ChangeMaterials` is the first wardrobe's editor, `Wardrobe_SavePlayer`
// commits the editor's choice. Colours are shared materials picked from ordered lists set on
// the scene object; models are parts shown or hidden.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/sequence.h"
#include "game/catalog/wardrobe.h"  // the counters' ranges: how many values each choice has

namespace vz {

class JSON_LoadSaveSystem;
class TempVar_FromJsonClass;
class LoadingScreen_wardrobeSave;

using MaterialList = std::vector<std::shared_ptr<Material>>;

// Element `index` of `list`, or null with an error naming the list (a scene whose list is too
// short, or a damaged save's index) so a bad value never reads outside the list.
const std::shared_ptr<Material>* MaterialAt(const MaterialList& list, int index,
                                            std::string_view owner, std::string_view listName);


// Next / previous with wrap: after the top value comes 0, before 0 (or anything below 1) the top.
int NextInCycle(int value, int count);
int PreviousInCycle(int value, int count);

// A piece of a model part (a sleeve, the second shoe, a hand) wears whatever material its
// part's main renderer wears, so the appliers only ever paint the one renderer per part.
// Project addition: A model piece wears whatever material its part's main renderer wears.
class FollowMaterial : public Component {
 public:
  VZ_COMPONENT(FollowMaterial)

  Ref<MeshRenderer> source;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Ref<MeshRenderer> mine_;
};

class ChangeMaterials : public Component {
 public:
  VZ_COMPONENT(ChangeMaterials)

  Ref<MeshRenderer> bodyRenderer;
  Ref<MeshRenderer> hair0Renderer, hair1Renderer, hair2Renderer, hair3Renderer;
  Ref<MeshRenderer> shirt0Renderer, shirt1Renderer;
  Ref<MeshRenderer> pants0Renderer, pants1Renderer;
  Ref<MeshRenderer> shoes0Renderer;
  std::vector<Ref<GameObject>> hairModels, shirtModels, pantsModels;  // not used by the logic
  MaterialList skinMaterial, hairMaterial, shirtMaterial, pantsMaterial, shoesMaterial;
  int skinColorCounter = 0;
  int hairModelCounter = 0;
  int hairColourCounter = 0;
  int shirtModelCounter = 0;
  int shirtColourCounter = 0;
  int pantsModelCounter = 0;
  int pantsColourCounter = 0;
  int shoesModelCounter = 0;  // one shoe model: never read
  int shoesColourCounter = 0;
  Ref<GameObject> hair0, hair1, hair2, hair3;
  Ref<GameObject> shirt0, shirt1;
  Ref<GameObject> pants0, pants1;

  void Start() override;
  void Update() override;  // repaints every part from the counters

  void NextSkinColor();
  void PreviousSkinColor();
  void HairNextModel();
  void HairPreviusModel();
  void HairNextColor();
  void HairPreviusColor();
  void ShirtNextModel();
  void ShirtPreviusModel();
  void ShirtNextColor();
  void ShirtPreviusColor();
  void PantsNextModel();
  void PantsPreviusModel();
  void PantsNextColor();
  void PantsPreviusColor();
  void NextShoesColor();
  void PreviousShoesColor();

  void SelectHairSwitch();
  void SelectShirtSwitch();
  void SelectPantsSwitch();
  void SetFirstHairModel();
  void SetFirstShirtModel();
  void SetFirstPantsModel();
  void SetFirstHairColor();
  void SetFirstShirtColor();
  void SetFirstPantsColor();
  void HairMaterialRenderer();
  void ShirtMaterialRenderer();
  void PantsMaterialRenderer();

 private:
  void Paint(const Ref<MeshRenderer>& renderer, const MaterialList& list, int index,
             std::string_view listName);
  bool reported_ = false;  // a bad index is logged once, not every frame
};

class Clothes_Loader : public Component {
 public:
  VZ_COMPONENT(Clothes_Loader)

  Ref<MeshRenderer> bodyRenderer;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<MeshRenderer> hair0Renderer, hair1Renderer, hair2Renderer, hair3Renderer;
  Ref<MeshRenderer> shirt0Renderer, shirt1Renderer;
  Ref<MeshRenderer> pants0Renderer, pants1Renderer;
  Ref<MeshRenderer> shoes0Renderer;
  std::vector<Ref<GameObject>> hairModels, shirtModels, pantsModels;  // not used
  MaterialList skinMaterial, hairMaterial, shirtMaterial, pantsMaterial, shoesMaterial;
  int skinColorCounter = 0, hairModelCounter = 0, hairColourCounter = 0, shirtModelCounter = 0,
      shirtColourCounter = 0, pantsModelCounter = 0, pantsColourCounter = 0, shoesModelCounter = 0,
      shoesColourCounter = 0;  // declared, not used by the loader
  Ref<GameObject> hair0, hair1, hair2, hair3;
  Ref<GameObject> shirt0, shirt1;
  Ref<GameObject> pants0, pants1;

  void Start() override;  // loads the save file and dresses the avatar, once

  void SkinLoader();
  void HairLoader();
  void ShirtLoader();
  void PantsLoader();
  void ShoesLoader();
};

// The first wardrobe's confirm: the editor's counters into the mirror, room 1, player created.
class Wardrobe_SavePlayer : public Component {
 public:
  VZ_COMPONENT(Wardrobe_SavePlayer)

  Ref<JSON_LoadSaveSystem> saveLoadSystem;
  Ref<ChangeMaterials> changeMaterials;
  Ref<TempVar_FromJsonClass> tempVar;
  // The wardrobe's leave service: saves and goes through "0_A_Loading_Screen".
  Ref<LoadingScreen_wardrobeSave> leaveWardrobe;

  void SaveCloth();  // commits; does not save by itself
  // The confirm button: SaveCloth, then a frame later (so the commit has reached the
  // record) leaves through `leaveWardrobe`, which saves. A second tap meanwhile does nothing.
  void ConfermaEEsci();

 private:
  Sequence LeaveNextFrame();
  bool leaving_ = false;
};

}  // namespace vz
