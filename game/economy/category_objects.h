// The equipment standing in the room: one model per piece, chosen by the piece's tier (its
// level / 10), placed where each room keeps it. `CategoryObjectSceneController` builds the
// models when activated and removes them when deactivated; `RicaricaSceneObjects` rebuilds them
// around a panel; `RayCastCategoryObject` opens a piece's information panel when it is tapped;
// `DisableRayCastController` switches those taps off while a panel is open.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "game/catalog/catalog.h"

namespace vz {

class Camera;
class TempVar_FromJsonClass;

// Builds one fresh instance of a model (at the origin, unturned); the root carries the
// collider and the piece's tag.
using ModelTemplate = std::function<GameObject&()>;

// The six pieces in creation order, and what sets each apart.
enum class EquipmentPiece { Smartphone, Internet, Ballo, Videogiochi, Fitness, Cucina };
constexpr int kEquipmentPieces = kModelTrackCount;  // one piece per model track
// Models per piece: eight, internet six.
constexpr int EquipmentTierCount(EquipmentPiece piece) {
  return piece == EquipmentPiece::Internet ? 6 : 8;
}
// The tag a piece's models carry: "Smartphone", "Internet", "Ballo", ...
std::string_view EquipmentTag(EquipmentPiece piece);
// Which pieces room `level` shows (smartphone and internet in every room 1 to 8).
bool RoomHasEquipment(int roomLevel, EquipmentPiece piece);
// Where room `level` keeps `piece` (world position, turn in degrees about the vertical); only
// meaningful where RoomHasEquipment.
struct EquipmentPlacement {
  Vector3 position;
  float turn = 0;
};
EquipmentPlacement EquipmentPlacementIn(int roomLevel, EquipmentPiece piece);

class CategoryObjectSceneController : public Component {
 public:
  VZ_COMPONENT(CategoryObjectSceneController)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> controlloFineCaricamentoTempVar;
  // The instances in the room, each in the slot of its tier.
  std::vector<Ref<GameObject>> smartphonePrefab = std::vector<Ref<GameObject>>(8);
  std::vector<Ref<GameObject>> internetPrefab = std::vector<Ref<GameObject>>(6);
  std::vector<Ref<GameObject>> balloPrefab = std::vector<Ref<GameObject>>(8);
  std::vector<Ref<GameObject>> videogiochiPrefab = std::vector<Ref<GameObject>>(8);
  std::vector<Ref<GameObject>> fitnessPrefab = std::vector<Ref<GameObject>>(8);
  std::vector<Ref<GameObject>> cucinaPrefab = std::vector<Ref<GameObject>>(8);
  // One template per tier.
  std::vector<ModelTemplate> smartphoneModels, internetModels, balloModels, videogiochiModels,
      fitnessModels, cucinaModels;
  int32_t livelloCalcolato = 0;
  int32_t livelloSmartphone = 0, livelloInternet = 0, livelloBallo = 0, livelloVideogiochi = 0,
          livelloFitness = 0, livelloCucina = 0;
  Vector3 smartphonePos, internetPos, balloPos, videogiochiPos, fitnessPos, cucinaPos;
  Vector3 smartphoneRot, internetRot, balloRot, videogiochiRot, fitnessRot, cucinaRot;

  void OnEnable() override;
  void OnDisable() override;

  void CalcolaVector3(int32_t livelloStanza);
  void GeneraCategoryObjects();
  void DestroyInstantiatedObjects();
  void CalcolaEdIstanziaSmartphone();
  void CalcolaEdInstanziaInternet();
  void CalcolaEdInstanziaBallo();
  void CalcolaEdInstanziaVideogiochi();
  void CalcolaEdInstanziaFitness();
  void CalcolaEdInstanziaCucina();
  void DestroySmartphoneAndInternet();
  void DestroyBallo();
  void DestroyVideogiochi();
  void DestroyFitness();
  void DestroyCucina();

  // The instance standing for `piece` (nullptr when there is none).
  GameObject* Instance(EquipmentPiece piece) const;

 private:
  struct PieceFields;
  PieceFields Fields(EquipmentPiece piece);
  void Create(EquipmentPiece piece);
  void Remove(EquipmentPiece piece);
};

// Each piece's creation operation, in `EquipmentPiece` order (what GeneraCategoryObjects runs).
using EquipmentCreateOp = void (CategoryObjectSceneController::*)();
inline constexpr auto kEquipmentCreateOf = std::to_array<EquipmentCreateOp>({
    &CategoryObjectSceneController::CalcolaEdIstanziaSmartphone,
    &CategoryObjectSceneController::CalcolaEdInstanziaInternet,
    &CategoryObjectSceneController::CalcolaEdInstanziaBallo,
    &CategoryObjectSceneController::CalcolaEdInstanziaVideogiochi,
    &CategoryObjectSceneController::CalcolaEdInstanziaFitness,
    &CategoryObjectSceneController::CalcolaEdInstanziaCucina,
});
static_assert(kEquipmentCreateOf.size() == kEquipmentPieces);

// Whatever object carries it hides the equipment 0.2 s after it is shown and brings it back,
// from the current levels, when it is hidden.
class RicaricaSceneObjects : public Component {
 public:
  VZ_COMPONENT(RicaricaSceneObjects)

  Ref<GameObject> categoryModelController;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Sequence HideLater();
};

// A tap (press and release less than `offset` pixels apart, first finger only) on a piece of
// equipment opens that piece's information panel.
class RayCastCategoryObject : public Component {
 public:
  VZ_COMPONENT(RayCastCategoryObject)

  Ref<Camera> mainCamera;
  Ref<GameObject> smartphoneRayCastPanel, internetRayCastPanel, balloRayCastPanel,
      videogiochiRayCastPanel, fitnessRayCastPanel, cucinaRayCastPanel;
  Vector2 began;
  int32_t offset = 75;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool pressOnControl_ = false;  // the touch began on a control of the canvas
};

// While the object carrying it is shown, taps on equipment open nothing; they come back when
// the last such object showing is hidden.
class DisableRayCastController : public Component {
 public:
  VZ_COMPONENT(DisableRayCastController)

  Ref<GameObject> rayCastController;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static std::vector<DisableRayCastController*>& Open();
  void Leave();
};

}  // namespace vz
