// Room category sheets: filled on each activation from the room's result range asset and the
// timer base asset; not refreshed while on screen.
#include "game/production/room_sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "game/flow/amount_format.h"
#include "game/production/video_results.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/json.h"
#include "platform/localization.h"

namespace vz {

namespace {

// One category's element and list; the sheet reads only the minimum coins.
template <int C>
struct SheetRange {
  int32_t minCoins = 0;
  template <class V>
  void Describe(V& v) {
    // The category is a template argument, so each element finds its own JSON key without storing
    // an index.
    v(catalog::kCategories[C].rangeFields[kMinCoins], minCoins);
  }
};
template <int C>
struct SheetRangeList {
  std::vector<SheetRange<C>> list;
  bool present = false;
  template <class V>
  void Describe(V& v) {
    v(catalog::kCategories[C].rangeKey, list);
  }
};

// Reads one category's minimum coins from the parsed document. `out` is written only on success,
// and only the first element of the array counts; later elements are ignored.
template <int C>
bool ReadOne(const Json::Tree& doc, float& out, std::string* error) {
  SheetRangeList<C> parsed;
  std::string why;
  if (!Json::FromJson(doc, parsed, &why)) {
    if (error) *error = why;
    return false;
  }
  // Must come before front(), which is undefined on an empty vector.
  if (parsed.list.empty()) {
    if (error) *error = std::string(catalog::kCategories[C].rangeKey) + ": missing or empty";
    return false;
  }
  out = static_cast<float>(parsed.list.front().minCoins);
  return true;
}

using Reader = bool (*)(const Json::Tree&, float&, std::string*);
// Builds one ReadOne instance per category, so that a category known only at run time can pick its
// reader by index.
template <size_t... C>
constexpr std::array<Reader, sizeof...(C)> MakeReaders(std::index_sequence<C...>) {
  return {&ReadOne<static_cast<int>(C)>...};
}
constexpr auto kReaders = MakeReaders(std::make_index_sequence<kCategoryCount>{});

// A row the scene has not wired has no Text behind its reference and is skipped.
void SetText(const Ref<Text>& field, std::string text) {
  if (Text* t = field.Get()) t->text = std::move(text);
}

}  // namespace

int CategoriesInRoom(int roomLevel) {
  return catalog::CategoriesIn(roomLevel);
}

// With a minimum of 250 at level 7, one percent is 2.5, the raise is 17.5, and 267.5 is floored to
// 267. Level 0 gives the floored minimum itself.
float SheetCoins(float minCoins, int32_t level) {
  const float perLevel = minCoins / 100.0f;
  const float raise = perLevel * static_cast<float>(level);
  return std::floor(minCoins + raise);
}

std::string SheetCoinsText(float coins) {
  char buf[64];
  // "%.0f" never switches to exponent form, and 64 characters hold even the largest float, which
  // has 39 digits.
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(coins));
  return buf;
}

bool ReadSheetMinCoins(const std::string& rangeAsset, int count,
                       std::array<float, kCategoryCount>& out, int& filled, std::string* error) {
  // The sheet is read each time the category list opens, once a vlip, from the same text: the
  // last text read in full is kept with what it gave (a failed read is read again, for its
  // error).
  struct LastRead {
    bool valid = false;
    std::string text;
    int count = 0, filled = 0;
    std::array<float, kCategoryCount> minCoins{};
  };
  thread_local LastRead last;
  // The count is part of the match, since the same text read for fewer categories fills fewer
  // entries.
  if (last.valid && last.count == count && last.text == rangeAsset) {
    std::copy_n(last.minCoins.begin(), last.filled, out.begin());
    filled = last.filled;
    return true;
  }
  filled = 0;
  const std::optional<Json::Tree> doc = Json::Parse(rangeAsset, Json::kAssetLimits, error);
  if (!doc) return false;
  for (int c = 0; c < count && c < kCategoryCount; ++c) {
    if (!kReaders[static_cast<size_t>(c)](*doc, out[static_cast<size_t>(c)], error)) return false;
    // Kept up to date inside the loop: if category 2 fails, `filled` is 2 and the first two
    // entries of `out` are usable, so the sheet can still show those rows.
    filled = c + 1;
  }
  // Reached only after every requested category was read, so a failed read leaves the previous
  // kept result in place.
  last.valid = true;
  last.text = rangeAsset;
  last.count = count;
  last.filled = filled;
  std::copy_n(out.begin(), filled, last.minCoins.begin());
  return true;
}

void RoomCategorySheet::OnEnable() {
  GetValue();
  if (!filledAll_) return;  // the failed row was logged; the level texts stay as they were
  // Runs over all seven categories, not just the ones this room offers.
  for (int c = 0; c < kCategoryCount; ++c)
    SetText(levelText[static_cast<size_t>(c)], std::to_string(CategoryLevel(*tempVar, c)));
}

bool RoomCategorySheet::GetData() {
  std::string error;
  const int count = CategoriesInRoom(roomLevel_);
  if (!ReadSheetMinCoins(roomCategoryValueJSON, count, minCoins, rowsReadable_, &error))
    Debug::LogError("Stanza " + std::to_string(roomLevel_) +
                    ", valori delle categorie non validi: " + error);
  // Parsed even when the range asset failed, because the rows read before the failure still need
  // their recording times.
  if (!ParseTimerBase(timerCategoryJSON, myTimerBaseCategorieList, &error)) {
    Debug::LogError("Timer base dei vlip non valido: " + error);
    // With no rows readable, GetValue runs no GetRow, which takes front() of the timer list and
    // needs it to have an element.
    rowsReadable_ = 0;
    return false;
  }
  return rowsReadable_ == count;
}

void RoomCategorySheet::GetValue() {
  filledAll_ = false;
  // The result is not needed here: the loop below compares each row with `rowsReadable_`, fills
  // those that can be filled and leaves `filledAll_` false at the first that cannot.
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
  coinsTot = SheetCoins(m, CategoryLevel(*tempVar, category));
  internetPercent = static_cast<float>(tempVar->internetLevelTemp);
  timer[c] =
      static_cast<float>(myTimerBaseCategorieList.timerBaseCategorie.front().ForCategory(category));
  // A base of 100 seconds with internet at 25 gives 75 seconds, split below into 1 minute and 15
  // seconds. These totals are shared by all rows, so after GetValue they hold the last row filled.
  timerTot = RecordingSeconds(timer[c], internetPercent);
  minutesDisplayed = std::floor(timerTot / 60);
  secondsDisplayed = std::floor(std::fmod(timerTot, 60.0f));
  SetText(timerValueText[c], SheetTimeText(timerTot));
  SetText(guadagniText[c], SheetCoinsText(coinsTot));
}

namespace {

template <class Sheet>
RoomCategorySheet& AddSheet(GameObject& object) {
  return object.AddComponent<Sheet>();
}
using SheetAdder = RoomCategorySheet& (*)(GameObject&);
// By room; one entry per catalog room.
constexpr auto kSheetAdders = std::to_array<SheetAdder>({
    &AddSheet<Room1_newVlip_textController>, &AddSheet<Room2_newVlip_textController>,
    &AddSheet<Room3_newVlip_textController>, &AddSheet<Room4_newVlip_textController>,
    &AddSheet<Room5_newVlip_textController>, &AddSheet<Room6_newVlip_textController>,
    &AddSheet<Room7_newVlip_textController>, &AddSheet<Room8_newVlip_textController>});
static_assert(kSheetAdders.size() == kRoomCount, "a room has no sheet class");

}  // namespace

RoomCategorySheet& AddRoomSheet(GameObject& object, int roomLevel) {
  // Any other value gets the last room's sheet.
  const int room = catalog::ValidRoom(roomLevel) ? roomLevel : kRoomCount;
  // Rooms count from 1 and the table from 0: room 1 takes entry 0, and an invalid level, already
  // turned into room 8, takes entry 7.
  return kSheetAdders[static_cast<size_t>(room - 1)](object);
}

void Room_Text_Controller::Start() {
  // The load comes first, so that the nickname is read from the save file's data.
  loadSaveSystem->LoadFromJson();
  nicknameTXT->text = loadSaveSystem->playerData->nickname;
}

void Room_Text_Controller::Update() {
  const int32_t coins = tempVar->coinsTemp, followers = tempVar->followersTemp;
  const uint64_t language = Localization::LanguageGeneration();
  // `shown_` forces the first pass, when amounts of 0 would otherwise match the initial values and
  // leave the texts unset.
  if (shown_ && coins == shownCoins_ && followers == shownFollowers_ && language == shownLanguage_)
    return;
  shown_ = true;
  shownCoins_ = coins;
  shownFollowers_ = followers;
  shownLanguage_ = language;
  mostraImporti->MostraCostoInLettere(static_cast<float>(coins));
  if (coinsTXT->text != mostraImporti->cifraDaMostrare)
    coinsTXT->text = mostraImporti->cifraDaMostrare;
  // Both amounts go through the same `cifraDaMostrare`, so the coins text has to be copied out
  // before this call overwrites it.
  mostraImporti->MostraCostoInLettere(static_cast<float>(followers));
  if (followersTXT->text != mostraImporti->cifraDaMostrare)
    followersTXT->text = mostraImporti->cifraDaMostrare;
}

void ResetScrollRecPosition::ResetScrollRectPosition() {
  scrollRect->verticalNormalizedPosition = 1;
}

}  // namespace vz
