// The room's equipment: the controller that places the models of the current tiers once the
// session state is loaded, its load watcher, and the tap handling that opens a piece's
// information panel. The room builder calls BuildRoomEquipment once the camera stands.
#pragma once

#include <array>

#include "engine/object.h"
#include "game/catalog/catalog.h"

namespace vz {
class Camera;
class TempVar_FromJsonClass;
class CategoryObjectSceneController;
class RayCastCategoryObject;
}  // namespace vz

namespace vz::scenes {

// The information panels in piece order: smartphone, internet, Ballo, Videogiochi, Fitness,
// Cucina. Any may be null (a tap on that piece then logs the missing panel and opens nothing).
using EquipmentPanels = std::array<GameObject*, kModelTrackCount>;

struct RoomEquipment {
  GameObject* categoryModelController = nullptr;  // carries CategoryObjectSceneController
  GameObject* rayCastController = nullptr;        // carries RayCastCategoryObject
  CategoryObjectSceneController* controller = nullptr;
  RayCastCategoryObject* rayCast = nullptr;
};

// Builds "EquipmentController" (inactive until the load watcher "EquipmentLoadWatcher" sees the
// mirror loaded) with the 46 model templates, and "EquipmentRayCast" on `camera`'s taps.
RoomEquipment BuildRoomEquipment(int roomLevel, TempVar_FromJsonClass& tempVar, Camera& camera,
                                 const EquipmentPanels& panels);

// `panel` rebuilds the equipment around its opening (the models show their new tiers once it
// closes).
void ReloadEquipmentAround(GameObject& panel, const RoomEquipment& equipment);

// While `panel` is open, taps on the equipment open nothing.
void BlockEquipmentTaps(GameObject& panel, const RoomEquipment& equipment);

}  // namespace vz::scenes
