// Room equipment: placement table, creation and removal by tier, the rebuild around panels and
// the tap that opens a piece's information panel.
#include "game/economy/category_objects.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/state/temp_var.h"

namespace vz {
namespace {

// One cell of the room table. `set` defaults to false, so cells a row leaves out read as "no such
// piece" rather than as a piece standing at the origin.
struct Placement {
  bool set = false;
  Vector3 position;
  float turn = 0;  // degrees about the vertical
};

// Marks the cell as filled, which is what RoomHasEquipment tests; a cell written without this
// helper must set the flag itself.
constexpr Placement P(float x, float y, float z, float turn) {
  return {true, {x, y, z}, turn};
}

// Where each room keeps its equipment, in piece order; an empty cell: the room has no such piece.
// clang-format off
constexpr Placement kPlacements[kRoomCount][kEquipmentPieces] = {
  {P(2.35f, -2.65f, 5.56f, 98.73f), P(-2.06f, -2.12f, 6.79f, -20)},
  {P(1.59f, -2.67f, 4.15f, 148.51f), P(-1.27f, -2.01f, 7.53f, -29.53f)},
  {P(1.88f, -2.65f, 5.04f, 145.59f), P(-0.74f, -1.94f, 3.72f, 7.93f)},
  {P(2.8f, -2.67f, 4.86f, 39.68f), P(-1.87f, -1.91f, 6.76f, 0), P(2.67f, -2.66f, 7.53f, 37.65f)},
  {P(1.47f, -2.66f, 4.34f, 119.8f), P(-0.2f, -1.91f, 8.49f, 0), P(-1.87f, -2.65f, 6.96f, -48.21f),
   P(2.91f, -1.91f, 7.54f, 36.68f)},
  {P(1.7f, -2.66f, 4.36f, 180.52f), P(-0.5f, -1.66f, 8.3f, -52.32f), P(1.76f, -2.66f, 8.44f, 40.25f),
   P(-1.41f, -1.9f, 7.25f, -51.15f)},
  {P(2.05f, -2.67f, 4.69f, 137.68f), P(-0.92f, -1.94f, 3.84f, 37.11f), P(1.35f, -2.65f, 8.95f, 36.93f),
   P(-2.42f, -1.94f, 5.86f, -53.67f), P(3.58f, -2.66f, 7.65f, 39.81f)},
  {P(1.16f, -2.66f, 5.04f, 128.5f), P(0.78f, -1.65f, 2.17f, 0), P(-2.64f, -2.74f, 5.28f, -50.5f),
   P(1.5f, -1.9f, 8.49f, 39.71f), P(4.49f, -2.66f, 6.88f, 38.69f), P(3.11f, -2.65f, 7.87f, 39.07f)},
};
// clang-format on

// A piece per track whose upgrade row shows models (no fixed icon), in track order: the
// catalog's names are the pieces' tags.
constexpr std::array<std::string_view, kEquipmentPieces> kTags = [] {
  std::array<std::string_view, kEquipmentPieces> tags{};
  size_t n = 0;
  // The bound on `n` keeps a surplus track from writing past the array, and too few tracks would
  // leave empty tags at the end. The assertion below turns both cases into a build error.
  for (const catalog::Track& t : catalog::kTracks)
    if (t.icon.empty() && n < tags.size()) tags[n++] = t.name;
  return tags;
}();
// Checks the count, and that Cucina is the last piece. It does not compare names with enum values,
// so reordering tracks or pieces still needs a check by hand that both orders agree.
constexpr bool OnePiecePerModelTrack() {
  int n = 0;
  for (const catalog::Track& t : catalog::kTracks) n += t.icon.empty() ? 1 : 0;
  return n == kEquipmentPieces && static_cast<int>(EquipmentPiece::Cucina) == n - 1;
}
static_assert(OnePiecePerModelTrack(), "the equipment pieces are the tracks with models");

// Smartphone and internet have a model even at level 0 (tier 0). The other pieces stay absent
// until their level reaches 1.
bool Lockable(EquipmentPiece piece) {
  return piece != EquipmentPiece::Smartphone && piece != EquipmentPiece::Internet;
}

// Highest valid slot index: 5 for internet, 7 for the others.
int TopSlot(EquipmentPiece piece) {
  return EquipmentTierCount(piece) - 1;
}

}  // namespace

std::string_view EquipmentTag(EquipmentPiece piece) {
  return kTags[static_cast<int>(piece)];
}

// Rooms count from 1 and table rows from 0, so the range check must come before the lookup. Room 4
// reads row 3, whose three filled cells give smartphone, internet and Ballo; Videogiochi is false
// there.
bool RoomHasEquipment(int roomLevel, EquipmentPiece piece) {
  if (!catalog::ValidRoom(roomLevel)) return false;
  return kPlacements[roomLevel - 1][static_cast<int>(piece)].set;
}

// A view of one piece's members, so that Create and Remove are written once for all six.
// Everything but `level` and `name` refers into the controller, so writes land there and the view
// must not outlive it. `level` is a copy taken at the call: fetch a new view for each operation.
struct CategoryObjectSceneController::PieceFields {
  std::vector<Ref<GameObject>>& slots;
  std::vector<ModelTemplate>& models;
  int32_t& tier;
  Vector3& position;
  Vector3& rotation;
  int32_t level;
  const char* name;
};

// A piece the room lacks yields a zero position and turn, which looks like a real placement at the
// origin; ask RoomHasEquipment first.
EquipmentPlacement EquipmentPlacementIn(int roomLevel, EquipmentPiece piece) {
  if (!RoomHasEquipment(roomLevel, piece)) return {};
  const Placement& p = kPlacements[roomLevel - 1][static_cast<int>(piece)];
  return {p.position, p.turn};
}

// Binds a piece to its members and its current level. `tempVar` is dereferenced before the switch,
// so it must be set whatever the piece. Cucina leaves the switch for the final return, which gives
// every path a result.
CategoryObjectSceneController::PieceFields CategoryObjectSceneController::Fields(
    EquipmentPiece piece) {
  const TempVar_FromJsonClass& s = *tempVar;
  switch (piece) {
    case EquipmentPiece::Smartphone:
      return {smartphonePrefab, smartphoneModels,      livelloSmartphone, smartphonePos,
              smartphoneRot,    s.smartphoneLevelTemp, "smartphone"};
    case EquipmentPiece::Internet:
      return {internetPrefab, internetModels,      livelloInternet, internetPos,
              internetRot,    s.internetLevelTemp, "internet"};
    case EquipmentPiece::Ballo:
      return {balloPrefab, balloModels,      livelloBallo, balloPos,
              balloRot,    s.danceLevelTemp, "Ballo"};
    case EquipmentPiece::Videogiochi:
      return {videogiochiPrefab, videogiochiModels, livelloVideogiochi, videogiochiPos,
              videogiochiRot,    s.gamingLevelTemp, "Videogiochi"};
    case EquipmentPiece::Fitness:
      return {fitnessPrefab, fitnessModels,      livelloFitness, fitnessPos,
              fitnessRot,    s.fitnessLevelTemp, "Fitness"};
    case EquipmentPiece::Cucina:
      break;
  }
  return {cucinaPrefab, cucinaModels,       livelloCucina, cucinaPos,
          cucinaRot,    s.kitchenLevelTemp, "Cucina"};
}

void CategoryObjectSceneController::OnEnable() {
  controlloFineCaricamentoTempVar->SetActive(false);
  // Must come before the models are built, because Create places them from the position and
  // rotation fields filled here.
  CalcolaVector3(tempVar->roomLevelTemp);
  GeneraCategoryObjects();
}

void CategoryObjectSceneController::OnDisable() {
  DestroyInstantiatedObjects();
}

// Loads the room's placements into the fields. It also rewrites the smartphone and internet tiers,
// which Remove uses to find a standing model, so run it once the old models are gone.
void CategoryObjectSceneController::CalcolaVector3(int32_t livelloStanza) {
  livelloSmartphone = tempVar->smartphoneLevelTemp / 10;
  livelloInternet = tempVar->internetLevelTemp / 10;
  if (!catalog::ValidRoom(livelloStanza)) return;
  for (int i = 0; i < kEquipmentPieces; ++i) {
    const Placement& p = kPlacements[livelloStanza - 1][i];
    // A piece the room lacks keeps its earlier position. GeneraCategoryObjects skips the same
    // cells, so that stale value is not used there.
    if (!p.set) continue;
    PieceFields f = Fields(static_cast<EquipmentPiece>(i));
    f.position = p.position;
    f.rotation = {0, p.turn, 0};
  }
}

void CategoryObjectSceneController::GeneraCategoryObjects() {
  const int32_t room = tempVar->roomLevelTemp;
  for (int i = 0; i < kEquipmentPieces; ++i)
    if (RoomHasEquipment(room, static_cast<EquipmentPiece>(i)))
      (this->*kEquipmentCreateOf[static_cast<size_t>(i)])();
}

// The smartphone test also covers internet, since every row fills both cells. Rows fill from the
// left and never shrink from one room to the next, so after a move to a higher room the pieces of
// the earlier one are still covered; a piece not yet built has an empty slot.
void CategoryObjectSceneController::DestroyInstantiatedObjects() {
  const int32_t room = tempVar->roomLevelTemp;
  if (RoomHasEquipment(room, EquipmentPiece::Smartphone)) DestroySmartphoneAndInternet();
  if (RoomHasEquipment(room, EquipmentPiece::Ballo)) DestroyBallo();
  if (RoomHasEquipment(room, EquipmentPiece::Videogiochi)) DestroyVideogiochi();
  if (RoomHasEquipment(room, EquipmentPiece::Fitness)) DestroyFitness();
  if (RoomHasEquipment(room, EquipmentPiece::Cucina)) DestroyCucina();
}

void CategoryObjectSceneController::CalcolaEdIstanziaSmartphone() {
  Create(EquipmentPiece::Smartphone);
}
void CategoryObjectSceneController::CalcolaEdInstanziaInternet() {
  Create(EquipmentPiece::Internet);
}
void CategoryObjectSceneController::CalcolaEdInstanziaBallo() {
  Create(EquipmentPiece::Ballo);
}
void CategoryObjectSceneController::CalcolaEdInstanziaVideogiochi() {
  Create(EquipmentPiece::Videogiochi);
}
void CategoryObjectSceneController::CalcolaEdInstanziaFitness() {
  Create(EquipmentPiece::Fitness);
}
void CategoryObjectSceneController::CalcolaEdInstanziaCucina() {
  Create(EquipmentPiece::Cucina);
}

void CategoryObjectSceneController::DestroySmartphoneAndInternet() {
  Remove(EquipmentPiece::Smartphone);
  Remove(EquipmentPiece::Internet);
}
void CategoryObjectSceneController::DestroyBallo() {
  Remove(EquipmentPiece::Ballo);
}
void CategoryObjectSceneController::DestroyVideogiochi() {
  Remove(EquipmentPiece::Videogiochi);
}
void CategoryObjectSceneController::DestroyFitness() {
  Remove(EquipmentPiece::Fitness);
}
void CategoryObjectSceneController::DestroyCucina() {
  Remove(EquipmentPiece::Cucina);
}

// Builds the model for the piece's current level and stores it in the slot of its tier. The tier
// is recorded before the model is looked up, so it changes even when no model can be built.
void CategoryObjectSceneController::Create(EquipmentPiece piece) {
  PieceFields f = Fields(piece);
  if (Lockable(piece) && f.level <= 0) return;  // a locked category has no equipment
  const int32_t tier = f.level / 10;
  // Shared by all pieces: after a full pass it holds the tier of the last piece that was not
  // locked.
  livelloCalcolato = tier;
  f.tier = tier;
  // Levels past the last model keep showing it. Internet at level 65 has tier 6, but 65 >= 60 caps
  // the slot at 5; at level 37 it uses slot 3.
  const int top = TopSlot(piece);
  // A negative level (a damaged save) has no model; -1 to -9 would truncate to tier 0.
  const int slot = f.level < 0 ? -1 : f.level >= (top + 1) * 10 ? top : tier;
  // The template list starts empty and may be shorter than the slots or hold an empty function,
  // and calling an empty std::function throws. Such a piece is logged and left out while the
  // others are still built.
  if (slot < 0 || slot >= static_cast<int>(f.models.size()) ||
      slot >= static_cast<int>(f.slots.size()) || !f.models[static_cast<size_t>(slot)]) {
    Debug::LogError(std::string("CategoryObjectSceneController: no ") + f.name +
                    " model for level " + std::to_string(f.level) + " (tier " +
                    std::to_string(slot) + ")");
    return;
  }
  Ref<GameObject>& held = f.slots[static_cast<size_t>(slot)];
  if (GameObject* old = held.Get()) Destroy(*old);  // never two models of one piece
  SpawnScope scope;                                 // the model comes alive placed
  GameObject& model = f.models[static_cast<size_t>(slot)]();
  model.transform().localPosition = f.position;
  model.transform().SetLocalEulerAngles({0, f.rotation.y, 0});
  held = &model;
}

// Works from the tier stored by Create, not from the current level: a model built at level 19
// stands in slot 1 and is found there after the level becomes 20. A stored tier of 8 is clamped to
// slot 7, and an empty slot is left as it is.
void CategoryObjectSceneController::Remove(EquipmentPiece piece) {
  PieceFields f = Fields(piece);
  if (Lockable(piece) && f.level <= 0) return;
  // The slot the piece's model was created in: its tier at creation, capped as at creation, so a
  // level that crossed the cap since still removes the model that stands.
  const int slot = std::clamp(static_cast<int>(f.tier), 0, TopSlot(piece));
  if (slot >= static_cast<int>(f.slots.size())) return;
  Ref<GameObject>& held = f.slots[static_cast<size_t>(slot)];
  if (GameObject* model = held.Get()) Destroy(*model);
  held = nullptr;
}

// Returns the first live instance in slot order. Objects already marked for destruction are
// skipped, so a model being replaced is not reported. The local array must follow the enum order.
GameObject* CategoryObjectSceneController::Instance(EquipmentPiece piece) const {
  const std::vector<Ref<GameObject>>* lists[kEquipmentPieces] = {
      &smartphonePrefab,  &internetPrefab, &balloPrefab,
      &videogiochiPrefab, &fitnessPrefab,  &cucinaPrefab};
  for (const Ref<GameObject>& r : *lists[static_cast<int>(piece)])
    if (GameObject* go = r.Get(); go && !go->destroyPending()) return go;
  return nullptr;
}

void RicaricaSceneObjects::OnEnable() {
  StartCoroutine(HideLater());
}

Sequence RicaricaSceneObjects::HideLater() {
  co_await Wait{0.2f};
  // Deactivating the controller runs its OnDisable, which removes the models.
  categoryModelController->SetActive(false);
}

void RicaricaSceneObjects::OnDisable() {
  categoryModelController->SetActive(true);
}

void RayCastCategoryObject::OnEnable() {
  Debug::Log("RayCastAttivato script...");
}

// Follows the first finger across frames: the start position and the control test are stored when
// the touch begins and judged when it ends.
void RayCastCategoryObject::LateUpdate() {
  if (Input::touchCount() == 0) return;
  const TouchPoint& touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    began = touch.position;
    pressOnControl_ = UI::SelectableAt(touch.position) != nullptr;
  }
  if (touch.phase != TouchPhase::Ended) return;
  // The limit is strict: with an offset of 75, a drag of 74 pixels is a tap and one of 75 is not.
  if (!(Distance(began, touch.position) < static_cast<float>(offset))) return;
  // A press on a control of the canvas belongs to that control, not to the model behind it.
  if (pressOnControl_ || UI::SelectableAt(touch.position)) return;
  const Ray ray = mainCamera->ScreenPointToRay(touch.position);
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit) || !hit.collider) return;
  const GameObject& object = hit.collider->gameObject();
  // Must follow the order of the tags, since one index picks both. An object with none of the tags
  // opens nothing.
  const Ref<GameObject>* panels[kEquipmentPieces] = {
      &smartphoneRayCastPanel,  &internetRayCastPanel, &balloRayCastPanel,
      &videogiochiRayCastPanel, &fitnessRayCastPanel,  &cucinaRayCastPanel};
  for (int i = 0; i < kEquipmentPieces; ++i)
    if (object.CompareTag(kTags[i])) {
      (*panels[i])->SetActive(true);
      return;
    }
}

// The blockers open at the moment: a panel closing over another that blocks too (the
// insufficient-coins panel over the rooms list) leaves the taps off.
std::vector<DisableRayCastController*>& DisableRayCastController::Open() {
  // One list for all instances, holding raw pointers; each blocker must take itself out before it
  // dies.
  static std::vector<DisableRayCastController*> open;
  return open;
}

void DisableRayCastController::OnEnable() {
  Open().push_back(this);
  rayCastController->SetActive(false);
}

void DisableRayCastController::OnDisable() {
  // Leaves the list first, or the loop below would find this blocker itself and the taps would
  // never return. With two blockers on one target, closing the first finds the second and stops;
  // closing the second reactivates the target.
  Leave();
  GameObject* target = rayCastController.Get();
  if (!target) return;  // the scene is being torn down
  for (const DisableRayCastController* other : Open())
    if (other->rayCastController.Get() == target) return;
  target->SetActive(true);
}

// Only drops the pointer, without touching the taps. After OnDisable has run there is nothing left
// to erase.
void DisableRayCastController::OnDestroy() {
  Leave();
}

void DisableRayCastController::Leave() {
  auto& open = Open();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

}  // namespace vz
