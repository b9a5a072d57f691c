// Room category sheets: filled on each activation from the room's result range asset and the
// timer base asset; not refreshed while on screen.
#include "game/production/room_sheets.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/log.h"
#include "game/flow/amount_format.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/json.h"
#include "platform/localization.h"

namespace vz {

namespace {

constexpr std::array<const char*, 7> kArrayKeys = {"intrattenimento", "voiceOver", "sfida", "ballo",
                                                   "videogiochi",     "fitness",   "cucina"};
constexpr std::array<const char*, 7> kMinCoinsKeys = {
    "minCoinsIntrattenimento", "minCoinsVoiceOver", "minCoinsSfida", "minCoinsBallo",
    "minCoinsVideogiochi",     "minCoinsFitness",   "minCoinsCucina"};
// One category's element and list; the sheet reads only the minimum coins.
template <int C>
struct SheetRange {
  int32_t minCoins = 0;
  template <class V>
  void Describe(V& v) {
    v(kMinCoinsKeys[C], minCoins);
  }
};
template <int C>
struct SheetRangeList {
  std::vector<SheetRange<C>> list;
  bool present = false;
  template <class V>
  void Describe(V& v) {
    v(kArrayKeys[C], list);
  }
};

template <int C>
bool ReadOne(const Json::Tree& doc, float& out, std::string* error) {
  SheetRangeList<C> parsed;
  std::string why;
  if (!Json::FromJson(doc, parsed, &why)) {
    if (error) *error = why;
    return false;
  }
  if (parsed.list.empty()) {
    if (error) *error = std::string(kArrayKeys[C]) + ": missing or empty";
    return false;
  }
  out = static_cast<float>(parsed.list.front().minCoins);
  return true;
}

using Reader = bool (*)(const Json::Tree&, float&, std::string*);
constexpr std::array<Reader, 7> kReaders = {&ReadOne<0>, &ReadOne<1>, &ReadOne<2>, &ReadOne<3>,
                                            &ReadOne<4>, &ReadOne<5>, &ReadOne<6>};

int32_t LevelOf(const TempVar_FromJsonClass& t, int category) {
  switch (category) {
    case 0:
      return t.entertainmentLevelTemp;
    case 1:
      return t.voiceOverLevelTemp;
    case 2:
      return t.challengeLevelTemp;
    case 3:
      return t.danceLevelTemp;
    case 4:
      return t.gamingLevelTemp;
    case 5:
      return t.fitnessLevelTemp;
    default:
      return t.kitchenLevelTemp;
  }
}

void SetText(const Ref<Text>& field, std::string text) {
  if (Text* t = field.Get()) t->text = std::move(text);
}

}  // namespace

int CategoriesInRoom(int roomLevel) {
  constexpr std::array<int, 8> kCount = {1, 2, 3, 4, 5, 5, 6, 7};
  if (roomLevel < 1 || roomLevel > 8) return 0;
  return kCount[static_cast<size_t>(roomLevel - 1)];
}

float SheetCoins(float minCoins, int32_t level) {
  const float perLevel = minCoins / 100.0f;
  const float raise = perLevel * static_cast<float>(level);
  return std::floor(minCoins + raise);
}

std::string SheetCoinsText(float coins) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(coins));
  return buf;
}

bool ReadSheetMinCoins(const std::string& rangeAsset, int count, std::array<float, 7>& out,
                       int& filled, std::string* error) {
  filled = 0;
  const std::optional<Json::Tree> doc = Json::Parse(rangeAsset, Json::kAssetLimits, error);
  if (!doc) return false;
  for (int c = 0; c < count && c < 7; ++c) {
    if (!kReaders[static_cast<size_t>(c)](*doc, out[static_cast<size_t>(c)], error)) return false;
    filled = c + 1;
  }
  return true;
}

void RoomCategorySheet::OnEnable() {
  GetValue();
  if (!filledAll_) return;  // the failed row was logged; the level texts stay as they were
  const TempVar_FromJsonClass& t = *tempVar;
  SetText(levelText[0], std::to_string(t.entertainmentLevelTemp));
  SetText(levelText[1], std::to_string(t.voiceOverLevelTemp));
  SetText(levelText[3], std::to_string(t.danceLevelTemp));
  SetText(levelText[2], std::to_string(t.challengeLevelTemp));
  SetText(levelText[4], std::to_string(t.gamingLevelTemp));
  SetText(levelText[5], std::to_string(t.fitnessLevelTemp));
  SetText(levelText[6], std::to_string(t.kitchenLevelTemp));
}

bool RoomCategorySheet::GetData() {
  std::string error;
  const int count = CategoriesInRoom(roomLevel_);
  if (!ReadSheetMinCoins(roomCategoryValueJSON, count, minCoins, rowsReadable_, &error))
    Debug::LogError("Stanza " + std::to_string(roomLevel_) +
                    ", valori delle categorie non validi: " + error);
  if (!ParseTimerBase(timerCategoryJSON, myTimerBaseCategorieList, &error)) {
    Debug::LogError("Timer base dei vlip non valido: " + error);
    rowsReadable_ = 0;
    return false;
  }
  return rowsReadable_ == count;
}

void RoomCategorySheet::GetValue() {
  filledAll_ = false;
  GetData();
  const int count = CategoriesInRoom(roomLevel_);
  for (int c = 0; c < count; ++c) {
    if (c >= rowsReadable_) return;
    (this->*kSheetRowOf[static_cast<size_t>(c)])();
  }
  filledAll_ = true;
}

void RoomCategorySheet::GetRow(int category) {
  const size_t c = static_cast<size_t>(category);
  const float m = minCoins[c];
  coinsTot = SheetCoins(m, LevelOf(*tempVar, category));
  internetPercent = static_cast<float>(tempVar->internetLevelTemp);
  timer[c] =
      static_cast<float>(myTimerBaseCategorieList.timerBaseCategorie.front().ForCategory(category));
  timerTot = RecordingSeconds(timer[c], internetPercent);
  minutesDisplayed = std::floor(timerTot / 60);
  secondsDisplayed = std::floor(std::fmod(timerTot, 60.0f));
  SetText(timerValueText[c], SheetTimeText(timerTot));
  SetText(guadagniText[c], SheetCoinsText(coinsTot));
}

RoomCategorySheet& AddRoomSheet(GameObject& object, int roomLevel) {
  switch (roomLevel) {
    case 1:
      return object.AddComponent<Room1_newVlip_textController>();
    case 2:
      return object.AddComponent<Room2_newVlip_textController>();
    case 3:
      return object.AddComponent<Room3_newVlip_textController>();
    case 4:
      return object.AddComponent<Room4_newVlip_textController>();
    case 5:
      return object.AddComponent<Room5_newVlip_textController>();
    case 6:
      return object.AddComponent<Room6_newVlip_textController>();
    case 7:
      return object.AddComponent<Room7_newVlip_textController>();
    default:
      return object.AddComponent<Room8_newVlip_textController>();
  }
}

void Room_Text_Controller::Start() {
  loadSaveSystem->LoadFromJson();
  nicknameTXT->text = loadSaveSystem->playerData->nickname;
}

void Room_Text_Controller::Update() {
  const int32_t coins = tempVar->coinsTemp, followers = tempVar->followersTemp;
  const uint64_t language = Localization::LanguageGeneration();
  if (shown_ && coins == shownCoins_ && followers == shownFollowers_ && language == shownLanguage_)
    return;
  shown_ = true;
  shownCoins_ = coins;
  shownFollowers_ = followers;
  shownLanguage_ = language;
  mostraImporti->MostraCostoInLettere(static_cast<float>(coins));
  if (coinsTXT->text != mostraImporti->cifraDaMostrare)
    coinsTXT->text = mostraImporti->cifraDaMostrare;
  mostraImporti->MostraCostoInLettere(static_cast<float>(followers));
  if (followersTXT->text != mostraImporti->cifraDaMostrare)
    followersTXT->text = mostraImporti->cifraDaMostrare;
}

void ResetScrollRecPosition::ResetScrollRectPosition() {
  scrollRect->verticalNormalizedPosition = 1;
}

}  // namespace vz
