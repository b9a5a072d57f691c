// The room's equipment, wired: the controller with one template per tier of every piece, the
// load watcher that lets it build once the mirror is loaded, and the tap handling.
#include "scenes/room_equipment.h"

#include "engine/render.h"
#include "game/economy/category_objects.h"
#include "game/state/temp_var.h"
#include "scenes/equipment_models.h"

namespace vz::scenes {
namespace {

// Holds one builder per tier, with the tier as the index: a piece with three tiers gives entries
// 0, 1 and 2. No model is built here, as each entry calls BuildEquipmentModel only when it is
// invoked.
std::vector<ModelTemplate> Templates(EquipmentPiece piece) {
  std::vector<ModelTemplate> out;
  // Each lambda copies `piece` and `t`, because it runs after this loop has ended; a captured
  // reference would dangle.
  for (int t = 0; t < EquipmentTierCount(piece); ++t)
    out.push_back([piece, t]() -> GameObject& { return BuildEquipmentModel(piece, t); });
  return out;
}

}  // namespace

// The room is not needed here: the controller reads the mirror's room once it is loaded.
RoomEquipment BuildRoomEquipment(int /*roomLevel*/, TempVar_FromJsonClass& tempVar, Camera& camera,
                                 const EquipmentPanels& panels) {
  RoomEquipment out;
  GameObject& controllerObject = GameObject::Create("EquipmentController");
  auto& controller = controllerObject.AddComponent<CategoryObjectSceneController>();
  // Only the address is kept, here and in the watcher, so `tempVar` must outlive both components.
  controller.tempVar = &tempVar;
  controller.smartphoneModels = Templates(EquipmentPiece::Smartphone);
  controller.internetModels = Templates(EquipmentPiece::Internet);
  controller.balloModels = Templates(EquipmentPiece::Ballo);
  controller.videogiochiModels = Templates(EquipmentPiece::Videogiochi);
  controller.fitnessModels = Templates(EquipmentPiece::Fitness);
  controller.cucinaModels = Templates(EquipmentPiece::Cucina);
  // The whole object is switched off, not just the component, and the watcher is given this same
  // object to switch on.
  controllerObject.SetActive(false);

  GameObject& watcherObject = GameObject::Create("EquipmentLoadWatcher");
  auto& watcher = watcherObject.AddComponent<ControlloFineCaricamentoTempVar>();
  watcher.tempVar = &tempVar;
  watcher.categoryObjectController = &controllerObject;
  // The two objects point at each other, so this half of the link has to wait until the watcher
  // exists.
  controller.controlloFineCaricamentoTempVar = &watcherObject;

  GameObject& rayCastObject = GameObject::Create("EquipmentRayCast");
  auto& rayCast = rayCastObject.AddComponent<RayCastCategoryObject>();
  rayCast.mainCamera = &camera;
  // The panels are matched by position alone. All six have the same type, so a changed order in
  // EquipmentPanels would still compile but open the wrong panel.
  rayCast.smartphoneRayCastPanel = panels[0];
  rayCast.internetRayCastPanel = panels[1];
  rayCast.balloRayCastPanel = panels[2];
  rayCast.videogiochiRayCastPanel = panels[3];
  rayCast.fitnessRayCastPanel = panels[4];
  rayCast.cucinaRayCastPanel = panels[5];

  out.categoryModelController = &controllerObject;
  out.rayCastController = &rayCastObject;
  out.controller = &controller;
  out.rayCast = &rayCast;
  return out;
}

// `equipment` must come from BuildRoomEquipment, since a default RoomEquipment would hand over a
// null controller.
void ReloadEquipmentAround(GameObject& panel, const RoomEquipment& equipment) {
  panel.AddComponent<RicaricaSceneObjects>().categoryModelController =
      equipment.categoryModelController;
}

// Call it once per panel: it adds a component without checking whether the panel already has one.
void BlockEquipmentTaps(GameObject& panel, const RoomEquipment& equipment) {
  panel.AddComponent<DisableRayCastController>().rayCastController = equipment.rayCastController;
}

}  // namespace vz::scenes
