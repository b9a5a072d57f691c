// The room's economy panels: the upgrade tab with its nine rows and the six information panels
// of the equipment, the room-unlock panel, the insufficient-coins panel with its extra-coins
// offer, and the category-to-unlock panel of the category list. Each room scene builds them once
// (scenes/room_scenes.cpp) on a canvas of their own above the room's.
#pragma once

#include <array>
#include <functional>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"
#include "scenes/ui_kit.h"

namespace vz {
class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class MostraImportiConLettere;
class UpgradeCostScript;
class UnlockRoomScript;
class ScriptGeneraCoinsExtra;
class MoneteExtraAdReward;
class Open_Panel_Anim;
}  // namespace vz

namespace vz::scenes {

// A modal of the kit whose card is named "Card", so paths into the room's other panels
// ("Box/CloseButton") stay unique.
ui::Modal MakeEconomyModal(Transform& canvas, std::string name, Vector2 boxSize);

struct EconomyRefs {
  TempVar_FromJsonClass* tempVar = nullptr;
  JSON_LoadSaveSystem* saveSystem = nullptr;
  MostraImportiConLettere* formatter = nullptr;
};

struct UpgradeTabParts {
  GameObject* panel = nullptr;  // "UpgradeTabPanel", built inactive
  Open_Panel_Anim* motion = nullptr;
  ScrollRect* scroll = nullptr;  // "UpgradeScroll"
  UpgradeCostScript* cost = nullptr;
  // "SmartphonePanel" ... "CucinaPanel", built inactive, in piece order.
  std::array<GameObject*, kModelTrackCount> infoPanels{};
};
UpgradeTabParts BuildUpgradeTab(Transform& canvas, const EconomyRefs& refs);

struct RoomUnlockParts {
  GameObject* panel = nullptr;  // "RoomUnlockPanel", built inactive
  UnlockRoomScript* script = nullptr;
};
RoomUnlockParts BuildRoomUnlockPanel(Transform& canvas, const EconomyRefs& refs);

struct InsufficientCoinsParts {
  GameObject* panel = nullptr;  // "MoneteInsufficientiPanel", built inactive
  ScriptGeneraCoinsExtra* offer = nullptr;
  MoneteExtraAdReward* ad = nullptr;
};
// Build it after the panels that open it, so it draws over them.
InsufficientCoinsParts BuildInsufficientCoinsPanel(Transform& canvas, const EconomyRefs& refs);

// "CategoriaDaSbloccarePanel": tells how a category is unlocked; its button runs
// `openUpgrades` (closing itself first).
GameObject& BuildCategoryToUnlockPanel(Transform& canvas, std::function<void()> openUpgrades);

}  // namespace vz::scenes
