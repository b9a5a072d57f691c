// Room unlocking: `UnlockRoomScript` on the room-unlock panel (captions of the eight rooms, only
// the next one can be bought; buying it pays, moves, resets the upgrades, saves once the move
// is in the record and reloads through the loading scene) and the plainer `SbloccoStanze`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class MostraImportiConLettere;

struct RoomPrices {
  int32_t room2 = 0, room3 = 0, room4 = 0, room5 = 0, room6 = 0, room7 = 0, room8 = 0;
  int32_t ForRoom(int room) const;  // 0 for a room outside 2..8
  template <class V>
  void Describe(V& v);
};
// Rooms 2..8's fields, by room; the asset's keys are the catalog's.
inline constexpr auto kRoomPriceFields = std::to_array<int32_t RoomPrices::*>({
    &RoomPrices::room2, &RoomPrices::room3, &RoomPrices::room4, &RoomPrices::room5,
    &RoomPrices::room6, &RoomPrices::room7, &RoomPrices::room8});
static_assert(kRoomPriceFields.size() == kRoomCount - 1, "a room has no price field");
template <class V>
void RoomPrices::Describe(V& v) {
  for (size_t i = 0; i < kRoomPriceFields.size(); ++i)
    v(catalog::kRooms[i + 1].priceKey, this->*kRoomPriceFields[i]);
}
struct RoomPricesList {
  std::vector<RoomPrices> roomPrices;
  template <class V>
  void Describe(V& v) {
    v("roomPrices", roomPrices);
  }
};
// data/room_prices.json as text, or "" with an error logged.
std::string LoadRoomPricesAsset();
// Parses a room-price asset; false (and an error naming the cause) for text that does not read
// or a list without elements.
bool ParseRoomPrices(const std::string& text, RoomPricesList& list, std::string* error);

// Caption key of room k's button while the player lives in room `current`.
enum class RoomCaption { GiaSbloccata, Selezionata, Sblocca, Bloccata };
RoomCaption RoomCaptionOf(int room, int32_t current);

// The upgrade levels a move leaves: smartphone, internet and Intrattenimento at 1, the six
// categories at 0.
void ResetUpgradeLevels(TempVar_FromJsonClass& tempVar);

// Where a room purchase stands: none yet, paid and waiting for its save, saved and loading.
enum class MoveState { None, Waiting, Saved };

class UnlockRoomScript : public Component {
 public:
  VZ_COMPONENT(UnlockRoomScript)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<MostraImportiConLettere> mostraImporti;
  std::string roomPricesJson;
  Ref<GameObject> moneteInsufficientiPanel;
  std::array<std::string, kRoomCount - 1> roomPriceLetter;  // room2PriceLetter ... room8PriceLetter
  std::array<Ref<Text>, kRoomCount> roomUnlockBtnText;  // room1UnlockBtnText ... room8UnlockBtnText
  std::array<Ref<Button>, kRoomCount> roomUnlockBTN;    // room1UnlockBTN ... room8UnlockBTN
  std::array<float, kRoomCount - 1> roomPrice{};        // room2Price ... room8Price
  RoomPricesList myRoomPricesList;

  void OnEnable() override;  // GetDataFromJson, then CalcolaStanza
  void GetDataFromJson();
  void CalcolaStanza();
  void Room1Text() { Captions(1); }
  void Room2Text() { Captions(2); }
  void Room3Text() { Captions(3); }
  void Room4Text() { Captions(4); }
  void Room5Text() { Captions(5); }
  void Room6Text() { Captions(6); }
  void Room7Text() { Captions(7); }
  void Room8Text() { Captions(8); }
  void DisattivaTuttiButton();
  void SbloccaStanza2() { Sblocca(2); }
  void SbloccaStanza3() { Sblocca(3); }
  void SbloccaStanza4() { Sblocca(4); }
  void SbloccaStanza5() { Sblocca(5); }
  void SbloccaStanza6() { Sblocca(6); }
  void SbloccaStanza7() { Sblocca(7); }
  void SbloccaStanza8() { Sblocca(8); }
  void ResetJsonLevel();
  Sequence SalvaECaricaStanza();

  void Captions(int32_t current);
  void Sblocca(int room);

  // A move pays once: from the purchase on, every later purchase of the component is refused.
  void OnDisable() override;  // a move still waiting for its save is saved and loaded at once

  bool pricesLoaded() const { return pricesLoaded_; }
  MoveState moveState() const { return move_; }

 private:
  bool pricesLoaded_ = false;
  MoveState move_ = MoveState::None;
};

// The caption operation of each room 1 ... 8 (what CalcolaStanza runs for the current room) and
// the purchase of each room 2 ... 8 (what pressing that room's button runs).
using UnlockRoomOp = void (UnlockRoomScript::*)();
inline constexpr auto kRoomCaptionsOf = std::to_array<UnlockRoomOp>({
    &UnlockRoomScript::Room1Text,
    &UnlockRoomScript::Room2Text,
    &UnlockRoomScript::Room3Text,
    &UnlockRoomScript::Room4Text,
    &UnlockRoomScript::Room5Text,
    &UnlockRoomScript::Room6Text,
    &UnlockRoomScript::Room7Text,
    &UnlockRoomScript::Room8Text,
});
static_assert(kRoomCaptionsOf.size() ==
              std::tuple_size_v<decltype(UnlockRoomScript::roomUnlockBTN)>);
inline constexpr auto kRoomPurchaseOf = std::to_array<UnlockRoomOp>({
    &UnlockRoomScript::SbloccaStanza2,
    &UnlockRoomScript::SbloccaStanza3,
    &UnlockRoomScript::SbloccaStanza4,
    &UnlockRoomScript::SbloccaStanza5,
    &UnlockRoomScript::SbloccaStanza6,
    &UnlockRoomScript::SbloccaStanza7,
    &UnlockRoomScript::SbloccaStanza8,
});
static_assert(kRoomPurchaseOf.size() == std::tuple_size_v<decltype(UnlockRoomScript::roomPrice)>);

class SbloccoStanze : public Component {
 public:
  VZ_COMPONENT(SbloccoStanze)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  std::string jsonRoomPrice;
  Ref<GameObject> moneteInsufficientiPanel;
  RoomPricesList myRoomPricesList;

  void Start() override { CaricaJson(); }
  void CaricaJson();
  void SbloccaStanza2() { Sblocca(2); }
  void SbloccaStanza3() { Sblocca(3); }
  void SbloccaStanza4() { Sblocca(4); }
  void SbloccaStanza5() { Sblocca(5); }
  void SbloccaStanza6() { Sblocca(6); }
  void SbloccaStanza7() { Sblocca(7); }
  void SbloccaStanza8() { Sblocca(8); }
  void Sblocca(int room);

  void OnDisable() override;  // as UnlockRoomScript's

  MoveState moveState() const { return move_; }

 private:
  Sequence SalvaECarica();
  MoveState move_ = MoveState::None;
};

}  // namespace vz
