// The room's category sheet (`Room1_newVlip_textController` ... `Room8_...`): for each category
// the room offers, the coins a vlip is expected to bring and its recording time; the seven
// category levels. Also the room's value texts (`Room_Text_Controller`) and the scroll reset
// of a list (`ResetScrollRecPosition`).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"
#include "game/production/recording_timer.h"

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class MostraImportiConLettere;

// How many categories room 1..8 offers, in `ContentCategory` order (room 6 adds none).
int CategoriesInRoom(int roomLevel);

// A sheet row's coins: the minimum raised by 1 % per level, rounded down.
float SheetCoins(float minCoins, int32_t level);
std::string SheetCoinsText(float coins);  // plain decimal, no separators

// Minimum coins of each category from a result range asset: false with `error` at the first
// category (in order, up to `count`) whose array is missing or empty; those before it are in
// `out`.
bool ReadSheetMinCoins(const std::string& rangeAsset, int count,
                       std::array<float, kCategoryCount>& out, int& filled, std::string* error);

// Project addition: A room's category rows for the new-vlip panel, read from its sheet.
class RoomCategorySheet : public Component {
 public:
  Ref<TempVar_FromJsonClass> tempVar;
  std::string roomCategoryValueJSON;  // the room's result range asset (text)
  std::string timerCategoryJSON;      // the timer base asset (text)
  std::array<float, kCategoryCount> minCoins{};  // minCoinsIntrattenimento ... minCoinsCucina
  std::array<float, kCategoryCount> timer{};     // timerIntrattenimento ... timerCucina
  float coinsTot = 0;
  float internetPercent = 0;
  float timerTot = 0;
  float minutesDisplayed = 0, secondsDisplayed = 0;
  // By `ContentCategory`; rows of categories the room does not offer stay empty.
  std::array<Ref<Text>, kCategoryCount> levelText;
  std::array<Ref<Text>, kCategoryCount> guadagniText;
  std::array<Ref<Text>, kCategoryCount> timerValueText;
  TimerBaseCategorieList myTimerBaseCategorieList;

  int roomLevel() const { return roomLevel_; }

  void OnEnable() override;
  void GetValue();  // every row of the room, in category order; stops at a row it cannot fill
  bool GetData();
  void GetValueIntrattenimento() { GetRow(0); }
  void GetValueVoiceOver() { GetRow(1); }
  void GetValueSfida() { GetRow(2); }
  void GetValueBallo() { GetRow(3); }
  void GetValueVideogiochi() { GetRow(4); }
  void GetValueFitness() { GetRow(5); }
  void GetValueCucina() { GetRow(6); }

 protected:
  explicit RoomCategorySheet(int roomLevel) : roomLevel_(roomLevel) {}

 private:
  void GetRow(int category);
  int roomLevel_;
  int rowsReadable_ = 0;  // rows whose range the asset holds
  bool filledAll_ = false;
};

// Each category's row operation, in `ContentCategory` order (what GetValue runs).
using SheetRowOp = void (RoomCategorySheet::*)();
inline constexpr auto kSheetRowOf = std::to_array<SheetRowOp>({
    &RoomCategorySheet::GetValueIntrattenimento,
    &RoomCategorySheet::GetValueVoiceOver,
    &RoomCategorySheet::GetValueSfida,
    &RoomCategorySheet::GetValueBallo,
    &RoomCategorySheet::GetValueVideogiochi,
    &RoomCategorySheet::GetValueFitness,
    &RoomCategorySheet::GetValueCucina,
});
static_assert(kSheetRowOf.size() == std::tuple_size_v<decltype(RoomCategorySheet::levelText)>);

// One sheet component per room, each its own class so scenes and scripts find it by name; the
// room number is all that differs.
template <int Room>
class RoomSheetOf : public RoomCategorySheet {
 protected:
  RoomSheetOf() : RoomCategorySheet(Room) {}
};

class Room1_newVlip_textController : public RoomSheetOf<1> {
 public:
  VZ_COMPONENT(Room1_newVlip_textController)
};
class Room2_newVlip_textController : public RoomSheetOf<2> {
 public:
  VZ_COMPONENT(Room2_newVlip_textController)
};
class Room3_newVlip_textController : public RoomSheetOf<3> {
 public:
  VZ_COMPONENT(Room3_newVlip_textController)
};
class Room4_newVlip_textController : public RoomSheetOf<4> {
 public:
  VZ_COMPONENT(Room4_newVlip_textController)
};
class Room5_newVlip_textController : public RoomSheetOf<5> {
 public:
  VZ_COMPONENT(Room5_newVlip_textController)
};
class Room6_newVlip_textController : public RoomSheetOf<6> {
 public:
  VZ_COMPONENT(Room6_newVlip_textController)
};
class Room7_newVlip_textController : public RoomSheetOf<7> {
 public:
  VZ_COMPONENT(Room7_newVlip_textController)
};
class Room8_newVlip_textController : public RoomSheetOf<8> {
 public:
  VZ_COMPONENT(Room8_newVlip_textController)
};

// Adds room N's sheet component to `object`.
RoomCategorySheet& AddRoomSheet(GameObject& object, int roomLevel);

// The room's value texts: the nickname of the save file once, coins and followers every frame.
class Room_Text_Controller : public Component {
 public:
  VZ_COMPONENT(Room_Text_Controller)

  Ref<MostraImportiConLettere> mostraImporti;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Text> nicknameTXT;
  Ref<Text> coinsTXT;
  Ref<Text> followersTXT;

  void Start() override;
  void Update() override;

 private:
  // Formatting is redone only when an amount or the display language changes.
  bool shown_ = false;
  int32_t shownCoins_ = 0, shownFollowers_ = 0;
  uint64_t shownLanguage_ = 0;
};

class ResetScrollRecPosition : public Component {
 public:
  VZ_COMPONENT(ResetScrollRecPosition)

  Ref<ScrollRect> scrollRect;

  void ResetScrollRectPosition();
};

}  // namespace vz
