// Room purchases. A move is saved only after the mirror has been copied into the record (the
// copy runs after every frame), so the file written holds the new room, the reset levels and
// the reduced coins; the loading scene then opens the new room from that file.
#include "game/economy/room_unlocking.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/flow/amount_format.h"
#include "game/flow/scene_names.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/localization.h"

namespace vz {

namespace {

// Saving in the same frame as the purchase would write the record before the mirror's copy reached
// it; the wait lets frames pass first.
constexpr float kSaveDelaySeconds = 0.2f;

using catalog::ValidRoom;
// A room that can be bought: every one after the first.
bool BuyableRoom(int room) {
  return room >= 2 && room <= kRoomCount;
}

const char* CaptionKey(RoomCaption c) {
  switch (c) {
    case RoomCaption::GiaSbloccata:
      return "GiaSbloccata";
    case RoomCaption::Selezionata:
      return "Selezionata";
    case RoomCaption::Sblocca:
      return "Sblocca";
    case RoomCaption::Bloccata:
      return "Bloccata";
  }
  // Reached only by a value outside the enum; the locked caption offers nothing to buy.
  return "Bloccata";
}

// A move whose sequence was cut short (the panel closed within the wait) is finished at once:
// the coins are already gone, so the room must not be lost.
void FinishMove(TempVar_FromJsonClass& tempVar, JSON_LoadSaveSystem& save) {
  // The usual copy after the frame can't be waited for here, so it is made by hand before the
  // save; without it the file could hold the old room and coins.
  if (save.playerData) tempVar.CopyToRecord(*save.playerData);
  save.SaveToJson();
  SceneManager::LoadSceneAsync(scene_names::LoadingScreen);
}

}  // namespace

int32_t RoomPrices::ForRoom(int room) const {
  return room >= 2 && room <= kRoomCount ? this->*kRoomPriceFields[static_cast<size_t>(room - 2)]
                                         : 0;
}

// On failure the reason is logged and an empty string returned. The read is capped at the size
// limit for JSON assets.
std::string LoadRoomPricesAsset() {
  std::string error;
  auto text = Files::ReadText(Files::Combine(Files::ShippedDataPath(), "room_prices.json"), &error,
                              Json::kAssetLimits.maxBytes);
  if (!text) {
    Debug::LogError("prezzi delle stanze: " + error);
    return {};
  }
  return *text;
}

// Clears the list before parsing and again after a failed parse, so no old or half-read prices
// survive. `error` may be null, hence the local `why`.
bool ParseRoomPrices(const std::string& text, RoomPricesList& list, std::string* error) {
  list = RoomPricesList{};
  std::string why;
  if (!Json::ParseOverwrite(text, list, &why)) {
    list = RoomPricesList{};
    if (error) *error = why;
    return false;
  }
  // Well-formed JSON without an entry also counts as failure, because callers take the first entry
  // with front().
  if (list.roomPrices.empty()) {
    if (error) *error = "roomPrices is empty";
    return false;
  }
  return true;
}

// With current room 3, rooms 1 and 2 are GiaSbloccata, 3 is Selezionata, 4 is Sblocca, and 5 to 8
// are Bloccata.
RoomCaption RoomCaptionOf(int room, int32_t current) {
  if (room < current) return RoomCaption::GiaSbloccata;
  if (room == current) return RoomCaption::Selezionata;
  if (room == current + 1) return RoomCaption::Sblocca;
  return RoomCaption::Bloccata;
}

void ResetUpgradeLevels(TempVar_FromJsonClass& t) {
  // The devices and the first category start at 1, the lockable ones locked again.
  for (int track = 0; track < kTrackCount; ++track)
    t.*kTrackLevelMembers[static_cast<size_t>(track)] = catalog::LockableOfTrack(track) < 0 ? 1 : 0;
}

// ---- UnlockRoomScript ---------------------------------------------------------------------

void UnlockRoomScript::OnEnable() {
  // Prices come first: CalcolaStanza needs them for the caption and for deciding whether a button
  // may be enabled.
  GetDataFromJson();
  CalcolaStanza();
}

void UnlockRoomScript::GetDataFromJson() {
  std::string error;
  pricesLoaded_ = ParseRoomPrices(roomPricesJson, myRoomPricesList, &error);
  roomPrice.fill(0);
  if (!pricesLoaded_) {
    Debug::LogError("prezzi delle stanze non leggibili, nessuna stanza acquistabile: " + error);
    return;
  }
  for (int room = 2; room <= kRoomCount; ++room)
    roomPrice[static_cast<size_t>(room - 2)] =
        static_cast<float>(myRoomPricesList.roomPrices.front().ForRoom(room));
}

void UnlockRoomScript::CalcolaStanza() {
  const int32_t current = tempVar->roomLevelTemp;
  if (!ValidRoom(current)) return;
  (this->*kRoomCaptionsOf[static_cast<size_t>(current - 1)])();
  DisattivaTuttiButton();
  if (current < kRoomCount && pricesLoaded_ && move_ == MoveState::None)
    roomUnlockBTN[static_cast<size_t>(current)]->interactable = true;
}

void UnlockRoomScript::Captions(int32_t current) {
  for (int room = 1; room <= kRoomCount; ++room) {
    const RoomCaption caption = RoomCaptionOf(room, current);
    Text& text = *roomUnlockBtnText[static_cast<size_t>(room - 1)];
    if (caption == RoomCaption::Sblocca && pricesLoaded_) {
      const auto p = static_cast<size_t>(room - 2);
      mostraImporti->MostraCostoInLettere(roomPrice[p]);
      roomPriceLetter[p] = mostraImporti->cifraDaMostrare;
      text.text = Localization::Get("Sblocca") + " - " + roomPriceLetter[p];
    } else if (caption == RoomCaption::Sblocca) {
      text.text = Localization::Get("Bloccata");  // no price to offer it at
    } else {
      text.text = Localization::Get(CaptionKey(caption));
    }
  }
}

void UnlockRoomScript::DisattivaTuttiButton() {
  for (Ref<Button>& button : roomUnlockBTN) button->interactable = false;
}

void UnlockRoomScript::Sblocca(int room) {
  if (!BuyableRoom(room) || move_ != MoveState::None) return;
  if (!pricesLoaded_) {
    Debug::LogError("acquisto della stanza " + std::to_string(room) + " rifiutato: nessun prezzo");
    return;
  }
  const float price = roomPrice[static_cast<size_t>(room - 2)];
  if (price < 0) {
    Debug::LogError("prezzo negativo della stanza " + std::to_string(room) + ": rifiutato");
    return;
  }
  if (price <= static_cast<float>(tempVar->coinsTemp)) {
    // The price's whole amount, as a float holds it; a float of the coins rounded up to the
    // price charges no more than the coins there are (2^31 itself does not fit an int32).
    const int32_t charged =
        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(price), tempVar->coinsTemp));
    tempVar->coinsTemp -= charged;
    tempVar->roomLevelTemp = room;
    ResetJsonLevel();
    // A second tap in the 0.2 s before the save must not charge the room again.
    DisattivaTuttiButton();
    move_ = MoveState::Waiting;
    StartCoroutine(SalvaECaricaStanza());
  } else {
    moneteInsufficientiPanel->SetActive(true);
  }
}

void UnlockRoomScript::ResetJsonLevel() {
  ResetUpgradeLevels(*tempVar);
}

Sequence UnlockRoomScript::SalvaECaricaStanza() {
  co_await Wait{kSaveDelaySeconds};
  // Set before saving and loading, so that an OnDisable during the scene change doesn't save and
  // load a second time.
  move_ = MoveState::Saved;
  loadSaveSystem->SaveToJson();
  SceneManager::LoadSceneAsync(scene_names::LoadingScreen);
}

// Closing the panel during the wait finishes the purchase here; in the None and Saved states there
// is nothing left to do.
void UnlockRoomScript::OnDisable() {
  if (move_ != MoveState::Waiting) return;
  move_ = MoveState::Saved;
  FinishMove(*tempVar, *loadSaveSystem);
}

// ---- SbloccoStanze ------------------------------------------------------------------------

void SbloccoStanze::CaricaJson() {
  std::string error;
  if (!ParseRoomPrices(jsonRoomPrice, myRoomPricesList, &error))
    Debug::LogError("prezzi delle stanze non leggibili, nessuna stanza acquistabile: " + error);
}

void SbloccoStanze::Sblocca(int room) {
  if (!BuyableRoom(room) || move_ != MoveState::None) return;
  if (myRoomPricesList.roomPrices.empty()) {
    Debug::LogError("acquisto della stanza " + std::to_string(room) + " rifiutato: nessun prezzo");
    return;
  }
  const int32_t price = myRoomPricesList.roomPrices.front().ForRoom(room);
  if (price < 0) {
    Debug::LogError("prezzo negativo della stanza " + std::to_string(room) + ": rifiutato");
    return;
  }
  if (tempVar->coinsTemp < price) {
    moneteInsufficientiPanel->SetActive(true);
    return;
  }
  tempVar->coinsTemp -= price;
  tempVar->roomLevelTemp = room;
  move_ = MoveState::Waiting;
  StartCoroutine(SalvaECarica());
}

// Saved once the move is in the record, as the room-unlock panel does.
Sequence SbloccoStanze::SalvaECarica() {
  co_await Wait{kSaveDelaySeconds};
  // As in the other panel, marked before the save so that OnDisable won't repeat it.
  move_ = MoveState::Saved;
  loadSaveSystem->SaveToJson();
  SceneManager::LoadSceneAsync(scene_names::LoadingScreen);
}

void SbloccoStanze::OnDisable() {
  if (move_ != MoveState::Waiting) return;
  move_ = MoveState::Saved;
  FinishMove(*tempVar, *loadSaveSystem);
}

}  // namespace vz
