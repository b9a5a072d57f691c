// Applying the appearance indices to the avatar's parts: the loader (from the save file, once),
// the first wardrobe's editor (every frame) and its commit into the session mirror.
#include "game/avatar/avatar_appearance.h"

#include <string>

#include "engine/log.h"
#include "game/state/pref_keys.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/prefs.h"

namespace vz {

// Appearance indices become materials and visible parts here, along two paths. In ChangeMaterials
// the Next and Previous methods step a counter with wrap; a model step also switches the visible
// part at once, while colours wait for Update, which repaints from the counters. Clothes_Loader
// takes its indices from the loaded save record and applies them once, in Start.
// Wardrobe_SavePlayer copies the editor's counters into the TempVar mirror and lets two frame
// boundaries pass before it leaves. MaterialAt does the bounds check for the loader and writes the
// error line for both paths.
const std::shared_ptr<Material>* MaterialAt(const MaterialList& list, int index,
                                            std::string_view owner, std::string_view listName) {
  // With 7 entries, 0 to 6 pass, while -1 and 7 fall through to the error. The result points at
  // the list's own element, so use it before the list is resized or destroyed.
  if (index >= 0 && static_cast<size_t>(index) < list.size())
    return &list[static_cast<size_t>(index)];
  Debug::LogError(std::string(owner) + ": " + std::string(listName) + " non ha l'elemento " +
                  std::to_string(index) + " (ne ha " + std::to_string(list.size()) + ")");
  return nullptr;
}

// With a count of 4, 2 gives 3 and 3 gives 0. A value above the top also lands on 0.
int NextInCycle(int value, int count) {
  return value + 1 >= count ? 0 : value + 1;
}
// With a count of 4, 3 gives 2 and 0 gives 3. A value above the range moves down by one step: 9
// gives 8.
int PreviousInCycle(int value, int count) {
  return value < 1 ? count - 1 : value - 1;
}

namespace {
void Show(const Ref<GameObject>& model, bool shown) {
  model->SetActive(shown);
}
}  // namespace

// ---- FollowMaterial --------------------------------------------------------

void FollowMaterial::Awake() {
  mine_ = gameObject().GetComponent<MeshRenderer>();
}

// Copies at once, so a piece that was hidden while its source changed colour does not wait for its
// next LateUpdate.
void FollowMaterial::OnEnable() {
  LateUpdate();
}

void FollowMaterial::LateUpdate() {
  MeshRenderer* from = source.Get();
  MeshRenderer* mine = mine_.Get();
  // A piece with no source, or with no renderer of its own, keeps the material it has. Comparing
  // first means an assignment happens only when the source has changed.
  if (from && mine && mine->sharedMaterial != from->sharedMaterial)
    mine->sharedMaterial = from->sharedMaterial;
}

// ---- ChangeMaterials -------------------------------------------------------

void ChangeMaterials::Paint(const Ref<MeshRenderer>& renderer, const MaterialList& list, int index,
                            std::string_view listName) {
  // A bad index leaves the renderer in its previous material.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) {
    renderer->sharedMaterial = list[static_cast<size_t>(index)];
    return;
  }
  // One flag covers all the lists of this component, so after the first bad index a later one in
  // another list is silent too. MaterialAt is called for its error line and its null result is
  // dropped.
  if (!reported_) {
    reported_ = true;
    MaterialAt(list, index, "ChangeMaterials", listName);
  }
}

// Puts on model 0 and colour 0 without touching the counters, which agrees with them while they
// hold their default of 0. Colours follow the counters from the next Update; models follow them
// from the next model step.
void ChangeMaterials::Start() {
  SetFirstHairModel();
  SetFirstShirtModel();
  SetFirstPantsModel();
  SetFirstHairColor();
  SetFirstShirtColor();
  SetFirstPantsColor();
}

// Because this runs each frame, a colour step only has to change its counter.
void ChangeMaterials::Update() {
  Paint(bodyRenderer, skinMaterial, skinColorCounter, "skinMaterial");
  HairMaterialRenderer();
  ShirtMaterialRenderer();
  PantsMaterialRenderer();
  Paint(shoes0Renderer, shoesMaterial, shoesColourCounter, "shoesMaterial");
}

// Hidden hair models are painted too, so the one shown by a model step already wears the current
// colour.
void ChangeMaterials::HairMaterialRenderer() {
  for (const Ref<MeshRenderer>* r :
       {&hair0Renderer, &hair1Renderer, &hair2Renderer, &hair3Renderer})
    Paint(*r, hairMaterial, hairColourCounter, "hairMaterial");
}

void ChangeMaterials::ShirtMaterialRenderer() {
  Paint(shirt0Renderer, shirtMaterial, shirtColourCounter, "shirtMaterial");
  Paint(shirt1Renderer, shirtMaterial, shirtColourCounter, "shirtMaterial");
}

void ChangeMaterials::PantsMaterialRenderer() {
  Paint(pants0Renderer, pantsMaterial, pantsColourCounter, "pantsMaterial");
  Paint(pants1Renderer, pantsMaterial, pantsColourCounter, "pantsMaterial");
}

void ChangeMaterials::SetFirstHairModel() {
  Show(hair0, true);
  Show(hair1, false);
  Show(hair2, false);
  Show(hair3, false);
}

void ChangeMaterials::SetFirstShirtModel() {
  Show(shirt0, true);
  Show(shirt1, false);
}

void ChangeMaterials::SetFirstPantsModel() {
  Show(pants0, true);
  Show(pants1, false);
}

void ChangeMaterials::SetFirstHairColor() {
  for (const Ref<MeshRenderer>* r :
       {&hair0Renderer, &hair1Renderer, &hair2Renderer, &hair3Renderer})
    Paint(*r, hairMaterial, 0, "hairMaterial");
}

void ChangeMaterials::SetFirstShirtColor() {
  Paint(shirt0Renderer, shirtMaterial, 0, "shirtMaterial");
  Paint(shirt1Renderer, shirtMaterial, 0, "shirtMaterial");
}

void ChangeMaterials::SetFirstPantsColor() {
  Paint(pants0Renderer, pantsMaterial, 0, "pantsMaterial");
  Paint(pants1Renderer, pantsMaterial, 0, "pantsMaterial");
}

void ChangeMaterials::SelectHairSwitch() {
  // A counter outside the range leaves the visible model alone. The loop below relies on
  // kHairModels matching the length of the array, so the two have to change together.
  if (hairModelCounter < 0 || hairModelCounter >= kHairModels) return;
  const Ref<GameObject>* models[] = {&hair0, &hair1, &hair2, &hair3};
  for (int i = 0; i < kHairModels; ++i) Show(*models[i], i == hairModelCounter);
}

void ChangeMaterials::SelectShirtSwitch() {
  // Both values are spelled out, so any other counter changes nothing instead of hiding both
  // shirts.
  if (shirtModelCounter == 0) {
    Show(shirt0, true);
    Show(shirt1, false);
  } else if (shirtModelCounter == 1) {
    Show(shirt0, false);
    Show(shirt1, true);
  }
}

void ChangeMaterials::SelectPantsSwitch() {
  if (pantsModelCounter == 0) {
    Show(pants0, true);
    Show(pants1, false);
  } else if (pantsModelCounter == 1) {
    Show(pants0, false);
    Show(pants1, true);
  }
}

// From 6, the last of the 7 skin colours, this goes to 0; Update shows the result.
void ChangeMaterials::NextSkinColor() {
  skinColorCounter = NextInCycle(skinColorCounter, kSkinColors);
}
void ChangeMaterials::PreviousSkinColor() {
  skinColorCounter = PreviousInCycle(skinColorCounter, kSkinColors);
}

// The switch has to be called here because Update repaints materials but does not show or hide
// parts.
void ChangeMaterials::HairNextModel() {
  hairModelCounter = NextInCycle(hairModelCounter, kHairModels);
  SelectHairSwitch();
}
// From model 0 this wraps to 3, so hair3 becomes the visible one.
void ChangeMaterials::HairPreviusModel() {
  hairModelCounter = PreviousInCycle(hairModelCounter, kHairModels);
  SelectHairSwitch();
}
void ChangeMaterials::HairNextColor() {
  hairColourCounter = NextInCycle(hairColourCounter, kHairColors);
}
void ChangeMaterials::HairPreviusColor() {
  hairColourCounter = PreviousInCycle(hairColourCounter, kHairColors);
}

void ChangeMaterials::ShirtNextModel() {
  shirtModelCounter = NextInCycle(shirtModelCounter, kShirtModels);
  SelectShirtSwitch();
}
void ChangeMaterials::ShirtPreviusModel() {
  shirtModelCounter = PreviousInCycle(shirtModelCounter, kShirtModels);
  SelectShirtSwitch();
}
void ChangeMaterials::ShirtNextColor() {
  shirtColourCounter = NextInCycle(shirtColourCounter, kShirtColors);
}
void ChangeMaterials::ShirtPreviusColor() {
  shirtColourCounter = PreviousInCycle(shirtColourCounter, kShirtColors);
}

void ChangeMaterials::PantsNextModel() {
  pantsModelCounter = NextInCycle(pantsModelCounter, kPantsModels);
  SelectPantsSwitch();
}
void ChangeMaterials::PantsPreviusModel() {
  pantsModelCounter = PreviousInCycle(pantsModelCounter, kPantsModels);
  SelectPantsSwitch();
}
void ChangeMaterials::PantsNextColor() {
  pantsColourCounter = NextInCycle(pantsColourCounter, kPantsColors);
}
void ChangeMaterials::PantsPreviusColor() {
  pantsColourCounter = PreviousInCycle(pantsColourCounter, kPantsColors);
}

void ChangeMaterials::NextShoesColor() {
  shoesColourCounter = NextInCycle(shoesColourCounter, kShoesColors);
}
void ChangeMaterials::PreviousShoesColor() {
  shoesColourCounter = PreviousInCycle(shoesColourCounter, kShoesColors);
}

// ---- Clothes_Loader --------------------------------------------------------

namespace {
// Logs each bad index, with no once-only flag as in ChangeMaterials::Paint, because the loaders
// run from Start and not per frame. The renderer then keeps its material.
void PutMaterial(const Ref<MeshRenderer>& renderer, const MaterialList& list, int index,
                 std::string_view listName) {
  if (const auto* m = MaterialAt(list, index, "Clothes_Loader", listName))
    renderer->sharedMaterial = *m;
}
}  // namespace

void Clothes_Loader::Start() {
  // Has to come first: the five loaders below read playerData, which this call fills from the
  // file.
  loadSaveSystem->LoadFromJson();
  SkinLoader();
  HairLoader();
  ShirtLoader();
  PantsLoader();
  ShoesLoader();
}

void Clothes_Loader::SkinLoader() {
  PutMaterial(bodyRenderer, skinMaterial, loadSaveSystem->playerData->skinColor, "skinMaterial");
}

void Clothes_Loader::HairLoader() {
  const PlayerDataClass& record = *loadSaveSystem->playerData;
  const Ref<MeshRenderer>* renderers[] = {&hair0Renderer, &hair1Renderer, &hair2Renderer,
                                          &hair3Renderer};
  const Ref<GameObject>* models[] = {&hair0, &hair1, &hair2, &hair3};
  int type = record.hairType;
  if (type < 0 || type >= kHairModels) return;  // left as the scene has it
  // Only the worn model's renderer is painted, unlike in the editor, which paints all four. A bad
  // colour index is logged and the model is still shown.
  PutMaterial(*renderers[type], hairMaterial, record.hairColor, "hairMaterial");
  for (int i = 0; i < kHairModels; ++i) Show(*models[i], i == type);
}

void Clothes_Loader::ShirtLoader() {
  const PlayerDataClass& record = *loadSaveSystem->playerData;
  // A type other than 0 or 1 leaves both the material and the visibility of the two shirts as they
  // were.
  if (record.shirtType == 0) {
    PutMaterial(shirt0Renderer, shirtMaterial, record.shirtColor, "shirtMaterial");
    Show(shirt0, true);
    Show(shirt1, false);
  } else if (record.shirtType == 1) {
    PutMaterial(shirt1Renderer, shirtMaterial, record.shirtColor, "shirtMaterial");
    Show(shirt1, true);
    Show(shirt0, false);
  }
}

void Clothes_Loader::PantsLoader() {
  const PlayerDataClass& record = *loadSaveSystem->playerData;
  if (record.pantsType == 0) {
    PutMaterial(pants0Renderer, pantsMaterial, record.pantsColor, "pantsMaterial");
    Show(pants0, true);
    Show(pants1, false);
  } else if (record.pantsType == 1) {
    PutMaterial(pants1Renderer, pantsMaterial, record.pantsColor, "pantsMaterial");
    Show(pants1, true);
    Show(pants0, false);
  }
}

void Clothes_Loader::ShoesLoader() {
  PutMaterial(shoes0Renderer, shoesMaterial, loadSaveSystem->playerData->shoesColor,
              "shoesMaterial");
}

// ---- Wardrobe_SavePlayer ---------------------------------------------------

void Wardrobe_SavePlayer::SaveCloth() {
  const ChangeMaterials& m = *changeMaterials;
  TempVar_FromJsonClass& t = *tempVar;
  // Goes to the mirror only; the save record is not written here.
  t.skinColorTemp = m.skinColorCounter;
  t.hairColorTemp = m.hairColourCounter;
  t.hairTypeTemp = m.hairModelCounter;
  t.shirtColorTemp = m.shirtColourCounter;
  t.shirtTypeTemp = m.shirtModelCounter;
  t.pantsColorTemp = m.pantsColourCounter;
  t.pantsTypeTemp = m.pantsModelCounter;
  t.shoesColorTemp = m.shoesColourCounter;
  t.roomLevelTemp = 1;
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  Debug::Log("vestiti salvati");
  Debug::Log("livello stanza: " + std::to_string(t.roomLevelTemp));
}

void Wardrobe_SavePlayer::ConfermaEEsci() {
  // Without this guard a second tap would start a second LeaveNextFrame and leave twice.
  if (leaving_) return;
  SaveCloth();
  // Not reset anywhere, so one component confirms once in its lifetime.
  leaving_ = true;
  StartCoroutine(LeaveNextFrame());
}

Sequence Wardrobe_SavePlayer::LeaveNextFrame() {
  // The commit reaches the record at the mirror's after-frame copy; two frame boundaries
  // make sure one has run whether the tap came inside a frame or between two.
  co_await NextFrame{};
  co_await NextFrame{};
  // Leaving saves the record, so calling this before the mirror has been copied would save the old
  // look.
  leaveWardrobe->EsciDalWardrobe();
}

}  // namespace vz
