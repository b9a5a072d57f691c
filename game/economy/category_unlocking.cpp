// Category entry states from the room and the category's level; nothing here changes a level.
#include "game/economy/category_unlocking.h"

#include "engine/log.h"
#include "game/economy/upgrade_prices.h"
#include "game/production/category_choice.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"

namespace vz {

namespace {

// Guards every entry point that takes a lockable index: UnlockRoomOf answers a bad index with a
// room that never comes, while Check and Tap return without touching their arrays.
bool ValidLockable(int l) {
  return l >= 0 && l < kLockableCount;
}

// The upgrade track of lockable category `l`.
int TrackOfLockable(int l) {
  return catalog::TrackOfCategory(catalog::CategoryOfLockable(l));
}

}  // namespace

int32_t UnlockRoomOf(int lockable) {
  if (!ValidLockable(lockable)) return kRoomCount + 1;  // never opens
  return catalog::kCategories[static_cast<size_t>(catalog::CategoryOfLockable(lockable))].firstRoom;
}

CategoryEntryState EntryStateOf(int lockable, int32_t roomLevel, int32_t level) {
  // The room is tested before the level, so a level above 0 does not open a category below its
  // room. Category 2 opens in room 4: room 3 with level 5 is RoomLocked, room 4 with level 0 is
  // ToUnlock.
  if (roomLevel < UnlockRoomOf(lockable)) return CategoryEntryState::RoomLocked;
  return level > 0 ? CategoryEntryState::Recordable : CategoryEntryState::ToUnlock;
}

void UnlockerCategory::CalcolaCategorieSbloccate() {
  for (const CategoryCheckOp check : kCategoryCheckOf) (this->*check)();
}

void UnlockerCategory::Check(int lockable) {
  if (!ValidLockable(lockable)) return;
  const auto l = static_cast<size_t>(lockable);
  const int32_t level = TrackLevel(*tempVar, TrackOfLockable(lockable));
  if (tempVar->roomLevelTemp < UnlockRoomOf(lockable)) {
    categoryText[l]->text = Localization::Get("DaSbloccare");
    lockedPanel[l]->SetActive(true);
    categoryBtn[l]->interactable = false;
    return;
  }
  lockedPanel[l]->SetActive(false);
  if (lockable == 1) {
    Debug::Log("challenge livello zero, devo bloccare tutto..");
    Debug::Log("challenge livello superiore a zero, puoi registrare il video");
  }
  if (level > 0) {
    categoryText[l]->text = Localization::Get("Registra");
    categoryBtn[l]->interactable = true;
  } else if (level == 0) {
    categoryText[l]->text = Localization::Get("DaSbloccare");
    // A disabled button with the locked panel hidden is the pair UnlockTapGate reads as waiting to
    // be unlocked; the room-locked branch leaves the panel showing, so the gate stays off there.
    categoryBtn[l]->interactable = false;
  }
}

void UnlockerCategory::Tap(int lockable) {
  if (!ValidLockable(lockable)) return;
  if (TrackLevel(*tempVar, TrackOfLockable(lockable)) != 0) {
    // kChoiceOf is indexed by catalog category, so the lockable index is converted first. Calling
    // through a member pointer needs the plain pointer that operator->() gives.
    const auto category = static_cast<size_t>(catalog::CategoryOfLockable(lockable));
    (selectedVeravoz.operator->()->*kChoiceOf[category])();
  } else {
    categoriaDaSbloccarePanel->SetActive(true);
  }
}

}  // namespace vz
