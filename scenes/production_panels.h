// The room's vlip panels: the category list with the room's sheet, the new-vlip panel with the
// countdown and the clapperboard, and the first vlip's hint tabs. Each room scene builds them
// once from its room level; scenes/room_scenes.cpp wires them to each other and to the result
// panel.
#pragma once

#include <array>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"

namespace vz {
class RoomCategorySheet;
class VlipTimerV2;
class ResetScrollRecPosition;
class Open_Panel_Anim;
}  // namespace vz

namespace vz::scenes {

struct CategoryListParts {
  GameObject* panel = nullptr;  // "CategoryListPanel", built inactive
  Open_Panel_Anim* motion = nullptr;
  std::array<Button*, kCategoryCount>
      entries{};  // "IntrattenimentoBTN" ... "CucinaBTN", by ContentCategory
  // For the six lockable categories (index 1..6; 0 stays empty): the entry's caption, its lock
  // overlay "LockedPanelVoiceOver" ... shown while the room is too small, and the control over
  // the entry "VoiceOverDaSbloccareBTN" ... that takes a tap while the entry is to unlock.
  std::array<Text*, kCategoryCount> captions{};
  std::array<GameObject*, kCategoryCount> lockedPanels{};
  std::array<Button*, kCategoryCount> unlockTaps{};
  RoomCategorySheet* sheet = nullptr;
  ResetScrollRecPosition* scrollReset = nullptr;
};
// Under `canvas`; the entries of categories the room does not offer are shown locked.
CategoryListParts BuildCategoryListPanel(Transform& canvas, int roomLevel);

struct NewVlipParts {
  GameObject* panel = nullptr;        // "NewVlipPanel", built inactive
  GameObject* timerObject = nullptr;  // "VlipTimerObject", inside the panel
  VlipTimerV2* timer = nullptr;
  Button* clapperBoard = nullptr;  // "ClapperBoardButton"
  Text* timerText = nullptr;       // "TimerText"
};
NewVlipParts BuildNewVlipPanel(Transform& canvas);

// The four hint tabs, each "…Tab" object built inactive on their own canvas, drawn over the
// panels and letting every tap through.
struct HintTabs {
  GameObject* newVlip = nullptr;          // "NewVliptutorialTab", points at the record control
  GameObject* registra = nullptr;         // "RegistraNuovoVlipTab", points at the first entry
  GameObject* inRegistrazione = nullptr;  // "InRegistrazioneTabTutorial", at the clapperboard
  GameObject* reward = nullptr;           // "RewardTutorialTab", at the result's close control
};
// Sorting order of the hints' canvas: over the room's canvas, whose controls and panels they
// point at, and under every panel opened over the room (upgrades, rooms, information, extra
// coins, offline earnings, settings), which covers them while it is open.
inline constexpr int kTutorialCanvasOrder = 1;
// `recordButton`, `firstEntry`, `clapperBoard`, `resultClose`: the controls the tabs point
// at (canvas positions taken from their layout at build time).
HintTabs BuildFirstVlipHints(const RectTransform& recordButton, const RectTransform& firstEntry,
                             const RectTransform& clapperBoard, const RectTransform* resultClose);

}  // namespace vz::scenes
