// The vlip result: draw, show, pay, close. The seven per-category operations are one-line
// calls into one implementation driven by the category tables.
#include "game/production/video_results.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "game/catalog/saturating.h"
#include "game/production/result_doubling.h"
#include "game/state/payments.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace vz {

namespace {

using catalog::ValidCategory;

// Reads the array of category C and hands back its first element only; later elements are parsed
// but not checked. `out` is written after every check has passed, so a failed read leaves the
// caller's array as it was. `error` may be null, in which case the failure is told by the return
// value alone.
template <int C>
bool FirstElement(std::string_view text, std::array<int32_t, kRangeEndCount>& out,
                  std::string* error) {
  CategoryRangeList<C> list;
  if (!Json::ParseOverwrite(text, list, error)) return false;
  if (list.items.empty()) {
    if (error) *error = "'" + std::string(kCategoryRangeKeys[C].listKey) + "' is missing or empty";
    return false;
  }
  const std::array<int32_t, kRangeEndCount>& first = list.items.front().value;
  for (size_t i = 0; i < first.size(); ++i)
    if (first[i] < 0) {
      // A damaged asset: a negative end would take coins, likes and followers from the player.
      if (error)
        *error = "'" + std::string(kCategoryRangeKeys[C].fields[i]) + "' is " +
                 std::to_string(first[i]) + ", below 0";
      return false;
    }
  out = first;
  return true;
}

// One reader per category, instantiated for every catalog entry.
using RangeReader = bool (*)(std::string_view, std::array<int32_t, kRangeEndCount>&, std::string*);
// Turns a category number known only at run time into a template argument: entry C of the table is
// `FirstElement<C>`, so category 2 calls `FirstElement<2>` and reads with the keys of category 2.
template <size_t... C>
constexpr std::array<RangeReader, sizeof...(C)> MakeRangeReaders(std::index_sequence<C...>) {
  return {&FirstElement<static_cast<int>(C)>...};
}
constexpr auto kRangeReaders = MakeRangeReaders(std::make_index_sequence<kCategoryCount>{});

template <int C>
bool ParseList(std::string_view text, CategoryRangeList<C>& list, std::string* error) {
  return Json::ParseOverwrite(text, list, error);
}

// The result's list of each category, in `ContentCategory` order; entry C must be the
// CategoryRangeList<C> member, which its type says.
constexpr auto kRewardLists = std::make_tuple(
    &Reward_Script::myIntrattenimentoList, &Reward_Script::myVoiceOverList,
    &Reward_Script::mySfidaList, &Reward_Script::myBalloList, &Reward_Script::myVideogiochiList,
    &Reward_Script::myFitnessList, &Reward_Script::myCucinaList);
// Compares the number of lists with the number of categories, then the type of each tuple entry
// with the list type of its own index.
template <size_t... C>
constexpr bool ListsInCategoryOrder(std::index_sequence<C...>) {
  return sizeof...(C) == std::tuple_size_v<std::remove_const_t<decltype(kRewardLists)>> &&
         (std::is_same_v<std::tuple_element_t<C, std::remove_const_t<decltype(kRewardLists)>>,
                         CategoryRangeList<static_cast<int>(C)> Reward_Script::*> &&
          ...);
}
// Without this check, two swapped entries would still compile, because `ParseList` takes its
// category from the list it is given. Category 2 would then silently draw from the ranges of
// category 3.
static_assert(ListsInCategoryOrder(std::make_index_sequence<kCategoryCount>{}),
              "the result needs one range list per category, in category order");

// Picks the member list at index C; `ParseList` deduces the keys to read from that member's type.
template <size_t C>
bool ParseListOf(Reward_Script& r, std::string_view text, std::string* error) {
  return ParseList(text, r.*std::get<C>(kRewardLists), error);
}
// Null stands for a list with no elements. The pointer leads into the list's own storage, so it
// must not be kept across another parse of that list.
template <size_t C>
const std::array<int32_t, kRangeEndCount>* FirstOf(const Reward_Script& r) {
  const auto& list = r.*std::get<C>(kRewardLists);
  return list.items.empty() ? nullptr : &list.items.front().value;
}
using ListParser = bool (*)(Reward_Script&, std::string_view, std::string*);
using ListFirst = const std::array<int32_t, kRangeEndCount>* (*)(const Reward_Script&);
// The parser and first-element tables follow the same scheme as the range readers: the index in
// the table is the category number.
template <size_t... C>
constexpr std::array<ListParser, sizeof...(C)> MakeListParsers(std::index_sequence<C...>) {
  return {&ParseListOf<C>...};
}
template <size_t... C>
constexpr std::array<ListFirst, sizeof...(C)> MakeListFirsts(std::index_sequence<C...>) {
  return {&FirstOf<C>...};
}
constexpr auto kListParsers = MakeListParsers(std::make_index_sequence<kCategoryCount>{});
constexpr auto kListFirsts = MakeListFirsts(std::make_index_sequence<kCategoryCount>{});

// Each category's draw, in `ContentCategory` order.
constexpr auto kDraws = std::to_array<void (Reward_Script::*)()>({
    &Reward_Script::CalcoloGuadagniIntrattenimento, &Reward_Script::CalcoloGuadagniVoiceOver,
    &Reward_Script::CalcoloGuadagniSfide,           &Reward_Script::CalcoloGuadagniBallo,
    &Reward_Script::CalcoloGuadagniVideogiochi,     &Reward_Script::CalcoloGuadagniFitness,
    &Reward_Script::CalcoloGuadagniCucina});
// The array takes its size from the entries written above, so a category added to the catalog
// without a draw stops the build here instead of being indexed past the end at run time.
static_assert(kDraws.size() == kCategoryCount, "a category has no draw");
// ... and each one's named result operation.
constexpr auto kRewards = std::to_array<void (Reward_Script::*)()>({
    &Reward_Script::IntrattenimentoReward, &Reward_Script::VoiceOverReward,
    &Reward_Script::SfideReward,           &Reward_Script::BalloReward,
    &Reward_Script::VideogiochiReward,     &Reward_Script::FitnessReward,
    &Reward_Script::CucinaReward});
static_assert(kRewards.size() == kCategoryCount, "a category has no result operation");

}  // namespace

bool RoomOffersCategory(int roomLevel, int category) {
  return catalog::RoomOffers(roomLevel, category);
}

std::string ResultRangeAssetName(int roomLevel) {
  return "result_ranges_room" + std::to_string(roomLevel) + ".json";
}

std::optional<std::string> LoadResultRangeAsset(int roomLevel) {
  // Checked before a file name is built, so a bad room number is logged as such and not as an
  // unreadable file.
  if (!catalog::ValidRoom(roomLevel)) {
    Debug::LogError("result range asset: no room " + std::to_string(roomLevel));
    return std::nullopt;
  }
  std::string error;
  auto text = Files::ReadText(
      Files::Combine(Files::ShippedDataPath(), ResultRangeAssetName(roomLevel)), &error);
  if (!text)
    Debug::LogError("result range asset of room " + std::to_string(roomLevel) + ": " + error);
  return text;
}

std::optional<std::array<int32_t, kRangeEndCount>> ReadCategoryRange(std::string_view assetText,
                                                                     int category,
                                                                     std::string* error) {
  std::array<int32_t, kRangeEndCount> out{};
  bool ok = false;
  // This must come before the table lookup: a category of -1 cast to `size_t` would index far past
  // the end.
  if (!ValidCategory(category)) {
    if (error) *error = "no category " + std::to_string(category);
    return std::nullopt;
  }
  ok = kRangeReaders[static_cast<size_t>(category)](assetText, out, error);
  if (!ok) return std::nullopt;
  return out;
}

// Raising 50 by 5 gives 50 + 0.5 * 5 = 52.5, which rounds to 52, while raising 50 by 7 gives 53.5,
// which rounds to 54. The result is always a whole number, even when the percentage is 0 and only
// the rounding is left.
float RaiseByPercent(float r, float percent) {
  const float raised = r + (r / 100.0f) * percent;
  return std::nearbyint(raised);  // default rounding mode: halves to even
}

// Level 5 gives about 6 percent and level 0 gives no raise.
float LevelPercent(int32_t level) {
  return static_cast<float>(level) * 1.2f;
}

// Level 5 gives 10 percent, so a draw of 200 coins becomes 200 + 2 * 10 = 220.
float CoinsLevelPercent(int32_t level) {
  return static_cast<float>(level) * 2.0f;
}

bool IsPerTeOutcome(int32_t draw) {
  return draw >= 994 && draw <= 999;
}

// ---- Reward_Script ------------------------------------------------------------------------

void Reward_Script::OnEnable() {
  Debug::Log("Script guadagni attivato. nome: " + gameObject().name());
  roomLevel = tempVar->roomLevelTemp;
  selectedCategory = PlayerPrefs::GetInt(pref::SelectedCategory);
  Debug::Log("Categoria selezionata: " + std::to_string(selectedCategory));
  // The component is used again for each result, so these flags are cleared before the draw.
  // `GenerateReward` sets `resultDrawn` only on success: a value left from the previous activation
  // would let a failed draw be paid.
  resultPaid = false;
  resultClosed = false;
  resultDrawn = false;
  perTeOutcome = false;
  GenerateReward();
  if (!resultDrawn) {
    // Nothing drawn for this vlip: it shows and pays nothing, rather than the numbers of an
    // earlier result (which would pay that result a second time).
    viewsResult = coinsResult = likesResult = followersResult = commentsResult = 0;
    // `RisultatoVlip` normally writes the verdict, and it has not run here, so the text of an
    // earlier result could still be standing.
    if (risultatiText) risultatiText->text = Localization::Get("RisultatoNormale");
  }
  // Comes after the draw or the zeroing above, since it shows whatever the result fields hold at
  // this moment.
  AssegnaTesto();
  GeneraTestoPanel();
  watchedAdReward = false;
  // A request left from an earlier result (raised while no panel was up) must not double this
  // one: only a reward earned while this result is on show does.
  if (RewardADSVlipResultRaddoppia* ad = rewardVideoClass.Get())
    ad->wantToDuplicateVlipResults = false;
  // There is nothing to double in an empty result.
  if (!resultDrawn && rewardAdButton) rewardAdButton->SetActive(false);
}

// Puts the controls back to their starting layout for the next result, undoing what a doubling or
// an empty result changed: the done control hidden, the ad and close controls shown.
void Reward_Script::OnDisable() {
  if (fattoButton) fattoButton->SetActive(false);
  if (rewardAdButton) rewardAdButton->SetActive(true);
  if (closeButton) closeButton->SetActive(true);
}

void Reward_Script::LateUpdate() {
  RewardADSVlipResultRaddoppia* ad = rewardVideoClass.Get();
  if (!ad || !ad->wantToDuplicateVlipResults) return;
  // The request is used up before it is acted on, and also when this result was already doubled,
  // so one request is handled once and does not come back on the next frame.
  ad->wantToDuplicateVlipResults = false;
  if (!watchedAdReward) RaddoppiaGuadagniReward();
}

// Fills the lists of the categories the room offers from the room's text, and skips the work when
// the same room and text were read before. `room` must be valid, as it is used as an index: room 3
// reads entry 2.
bool Reward_Script::ParseRoomLists(int room) {
  const std::string& text = roomJSON[static_cast<size_t>(room - 1)];
  if (room == parsedRoom_ && text == parsedText_) return true;
  // The lists are overwritten one by one, so an error midway leaves a mix of old and new.
  // Forgetting the parsed room first means such a mix is not taken for a finished read; the room
  // is noted again only when every list was read.
  parsedRoom_ = 0;
  std::string error;
  bool ok = true;
  for (int c = 0; c < kCategoryCount && ok; ++c) {
    // Lists of categories the room does not offer keep their old content. `GenerateReward` refuses
    // those categories before anything is read from them.
    if (!RoomOffersCategory(room, c)) continue;
    if (!kListParsers[static_cast<size_t>(c)](*this, text, &error)) {
      Debug::LogError("result range asset of room " + std::to_string(room) + ": " + error);
      ok = false;
    }
  }
  if (ok) {
    parsedRoom_ = room;
    parsedText_ = text;
  }
  return ok;
}

// Runs the checks in the order the steps depend on them: the room before it indexes the texts, the
// lists before they are read, the category before it picks an operation. Each failure returns with
// `resultDrawn` still false, which makes `OnEnable` show an empty result.
void Reward_Script::GenerateReward() {
  Debug::LogWarning("Switch case. Level room: " + std::to_string(roomLevel));
  if (!catalog::ValidRoom(roomLevel)) {
    Debug::LogError("result: no room " + std::to_string(roomLevel) + ", nothing drawn");
    return;
  }
  if (!ParseRoomLists(roomLevel)) return;
  if (!RoomOffersCategory(roomLevel, selectedCategory)) {
    Debug::LogError("result: room " + std::to_string(roomLevel) + " offers no category " +
                    std::to_string(selectedCategory) + ", nothing drawn");
    return;
  }
  (this->*kRewards[static_cast<size_t>(selectedCategory)])();
}

// The named operations are reached through `kRewards`. The number each one passes on must equal
// its place in that table, or a category would draw from the ranges of another.
void Reward_Script::IntrattenimentoReward() {
  CategoryReward(0);
}
void Reward_Script::VoiceOverReward() {
  CategoryReward(1);
}
void Reward_Script::SfideReward() {
  CategoryReward(2);
}
void Reward_Script::BalloReward() {
  CategoryReward(3);
}
void Reward_Script::VideogiochiReward() {
  CategoryReward(4);
}
void Reward_Script::FitnessReward() {
  CategoryReward(5);
}
void Reward_Script::CucinaReward() {
  CategoryReward(6);
}

// Loads the category's range ends into the min and max fields, draws within them, then applies the
// outcome. The draw takes no ranges as arguments and reads those fields, so they must be filled
// first.
void Reward_Script::CategoryReward(int category) {
  if (!ValidCategory(category)) return;  // the callers check the room offers it
  const std::array<int32_t, kRangeEndCount>* first =
      kListFirsts[static_cast<size_t>(category)](*this);
  if (!first) {
    Debug::LogError("result range asset of room " + std::to_string(roomLevel) + ": '" +
                    std::string(kCategoryRangeKeys[static_cast<size_t>(category)].listKey) +
                    "' is missing or empty, nothing drawn");
    return;
  }
  // The assets hold integers, while the draw works in float. Whole numbers up to 16,777,216
  // convert exactly; above that they may be rounded.
  const auto& v = *first;
  minViews = static_cast<float>(v[kMinViews]);
  maxViews = static_cast<float>(v[kMaxViews]);
  minCoins = static_cast<float>(v[kMinCoins]);
  maxCoins = static_cast<float>(v[kMaxCoins]);
  minLikes = static_cast<float>(v[kMinLikes]);
  maxLikes = static_cast<float>(v[kMaxLikes]);
  minFollowers = static_cast<float>(v[kMinFollowers]);
  maxFollowers = static_cast<float>(v[kMaxFollowers]);
  minComments = static_cast<float>(v[kMinComments]);
  maxComments = static_cast<float>(v[kMaxComments]);
  (this->*kDraws[static_cast<size_t>(category)])();
  // Follows the draw because the bonus raises the results already in the fields.
  RisultatoVlip();
  // Set last, so that a return on the way here leaves a result that can be neither paid nor
  // doubled.
  resultDrawn = true;
}

// These are called through `kDraws`, under the same rule: the number passed on is the category's
// place in the table.
void Reward_Script::CalcoloGuadagniIntrattenimento() {
  CalcoloGuadagni(0);
}
void Reward_Script::CalcoloGuadagniVoiceOver() {
  CalcoloGuadagni(1);
}
void Reward_Script::CalcoloGuadagniSfide() {
  CalcoloGuadagni(2);
}
void Reward_Script::CalcoloGuadagniBallo() {
  CalcoloGuadagni(3);
}
void Reward_Script::CalcoloGuadagniVideogiochi() {
  CalcoloGuadagni(4);
}
void Reward_Script::CalcoloGuadagniFitness() {
  CalcoloGuadagni(5);
}
void Reward_Script::CalcoloGuadagniCucina() {
  CalcoloGuadagni(6);
}

int32_t Reward_Script::CategoryLevel(int category) const {
  // The `vz::` is needed: inside the class the plain name finds this member, not the free
  // function.
  return vz::CategoryLevel(*tempVar, category);
}

// Each amount is drawn within its range and then raised by the player's level in the category. At
// level 5, a draw of 1000 views becomes 1060 and a draw of 200 coins becomes 220. In category 0,
// 300 views against 500 likes become 800 views, so the likes must be final before that comparison
// is made.
void Reward_Script::CalcoloGuadagni(int category) {
  const int32_t level = CategoryLevel(category);
  randViews = Random::Range(minViews, maxViews);
  percentViews = LevelPercent(level);
  viewsResult = RaiseByPercent(randViews, percentViews);

  randCoins = Random::Range(minCoins, maxCoins);
  percentCoins = CoinsLevelPercent(level);
  coinsResult = RaiseByPercent(randCoins, percentCoins);

  randLikes = Random::Range(minLikes, maxLikes);
  percentLikes = LevelPercent(level);
  likesResult = RaiseByPercent(randLikes, percentLikes);

  randFollowers = Random::Range(minFollowers, maxFollowers);
  percentFollowers = LevelPercent(level);
  followersResult = RaiseByPercent(randFollowers, percentFollowers);

  // An entertainment vlip never shows fewer views than likes.
  if (category == 0 && viewsResult < likesResult) viewsResult = viewsResult + likesResult;

  randComments = Random::Range(minComments, maxComments);
  percentComment = LevelPercent(level);
  commentsResult = RaiseByPercent(randComments, percentComment);
}

// Decides the outcome with a whole-number draw, kept in `randVlipResult`. It sets the flag and the
// verdict text in both branches, so nothing of an earlier outcome stays.
void Reward_Script::RisultatoVlip() {
  const int32_t d = Random::Range(0, 1000);
  randVlipResult = static_cast<float>(d);
  // No trend outcome: TrendRewards stays unused, as the draw never reaches it.
  if (IsPerTeOutcome(d)) {
    PerTeRewards();
    perTeOutcome = true;
    if (risultatiText) risultatiText->text = Localization::Get("RisultatoPerTe");
  } else {
    perTeOutcome = false;
    if (risultatiText) risultatiText->text = Localization::Get("RisultatoNormale");
  }
}

// The bonus is applied to results already raised by level and rounded, so the two raises compound.
// A draw of 1000 views at level 5 is 1060 here and becomes 1060 + 10.6 * 40 = 1484; adding the
// percentages to 46 would give 1460.
void Reward_Script::PerTeRewards() {
  perTeViews = RaiseByPercent(viewsResult, kPerTePercent);
  viewsResult = perTeViews;
  perTeCoins = RaiseByPercent(coinsResult, kPerTePercent);
  coinsResult = perTeCoins;
  perTeLikes = RaiseByPercent(likesResult, kPerTePercent);
  likesResult = perTeLikes;
  perTeFollowers = RaiseByPercent(followersResult, kPerTePercent);
  followersResult = perTeFollowers;
  perTeComments = RaiseByPercent(commentsResult, kPerTePercent);
  commentsResult = perTeComments;
}

void Reward_Script::TrendRewards() {
  trendViews = RaiseByPercent(viewsResult, kTrendPercent);
  viewsResult = trendViews;
  trendCoins = RaiseByPercent(coinsResult, kTrendPercent);
  coinsResult = trendCoins;
  trendLikes = RaiseByPercent(likesResult, kTrendPercent);
  likesResult = trendLikes;
  trendFollowers = RaiseByPercent(followersResult, kTrendPercent);
  followersResult = trendFollowers;
  trendComments = RaiseByPercent(commentsResult, kTrendPercent);
  commentsResult = trendComments;
}

void Reward_Script::AssegnaTesto() {
  // Formats into one shared buffer and sets a text only when it differs; a text field that is not
  // set is skipped.
  auto show = [this](const Ref<Text>& field, float value) {
    FloatDefaultText(value, numberText_);
    if (Text* t = field.Get(); t && t->text != numberText_) t->text = numberText_;
  };
  show(viewsText, viewsResult);
  show(coinsText, coinsResult);
  show(likesText, likesResult);
  show(followersText, followersResult);
  // Written on every call, so a doubling, which calls this again, replaces the stored likes with
  // the doubled number.
  PlayerPrefs::SetFloat(pref::likesRewardVlip, likesResult);
}

void Reward_Script::GeneraTestoPanel() {
  // Guards the table index below. With an invalid category both texts stay as they are.
  if (!ValidCategory(selectedCategory)) return;
  const catalog::Category& row = catalog::kCategories[static_cast<size_t>(selectedCategory)];
  if (categoriaText) categoriaText->text = Localization::Get(row.nameKey);
  if (livelloCategoriaText)
    livelloCategoriaText->text = std::to_string(vz::CategoryLevel(*tempVar, selectedCategory));
}

// Adds the result to the player's totals and saves at once. The amounts come from the result
// fields as they stand, so a doubling has to change them before it calls this.
void Reward_Script::SalvaGuadagni() {
  // The result's id goes to disk with its owed flag before the coins do, and into the save with
  // them: a start that finds the id in the save knows this result paid (Payments::Settle).
  std::string id = PlayerPrefs::GetString(pref::RewardVlipId);
  // An id that is already stored is kept, so a result that comes up again is recognised as the
  // same one; a new id is made only when there is none.
  if (id.empty()) {
    id = Payments::NewId();
    PlayerPrefs::SetString(pref::RewardVlipId, id);
  }
  // Stands before the totals are touched. Setting `resultPaid` here also keeps `ChiudiRisultato`
  // from paying, or from counting the vlip, for a result that was already settled.
  if (Payments::ResultPaid(id)) {
    Debug::LogWarning("risultato già pagato: non pago di nuovo");
    resultPaid = true;
    return;
  }
  PlayerPrefs::Save();
  TempVar_FromJsonClass& mirror = *tempVar;
  mirror.coinsTemp = AddSaturated(mirror.coinsTemp, ToInt32(coinsResult));
  mirror.likesTemp = AddSaturated(mirror.likesTemp, ToInt32(likesResult));
  mirror.followersTemp = AddSaturated(mirror.followersTemp, ToInt32(followersResult));
  // The vlip counts with its payment, so a doubled result's count is in the doubling's save.
  mirror.uploadedVlipsTemp = AddSaturated(mirror.uploadedVlipsTemp, 1);
  resultPaid = true;
  // Marked before `SaveToJson` runs: marking it afterwards could leave the coins on disk without
  // the id that shows they were paid.
  Payments::MarkResultPaid(std::move(id));
  // The payment goes into this very save: the mirror is copied into the record first, so a
  // paid result is on disk when the panel closes, not only at the next save point.
  JSON_LoadSaveSystem& saves = *loadSaveSystem;
  mirror.CopyToRecord(*saves.playerData);
  saves.SaveToJson();
}

// Doubles the result on show and pays it straight away instead of waiting for the close.
// `SalvaGuadagni` sets `resultPaid`, so closing the panel later adds nothing more.
void Reward_Script::RaddoppiaGuadagniReward() {
  if (watchedAdReward || resultPaid || !resultDrawn || !gameObject().activeInHierarchy()) {
    // A reward that arrives for a result already paid (or with no result on show) pays nothing.
    Debug::LogWarning("raddoppio ignorato: nessun risultato da raddoppiare");
    return;
  }
  Debug::Log("Raddoppio le ricompense guadagnate dal vlip");
  // From here the done control takes the place of the close and ad controls, as there is nothing
  // left to pay or to double.
  if (closeButton) closeButton->SetActive(false);
  if (rewardAdButton) rewardAdButton->SetActive(false);
  if (fattoButton) fattoButton->SetActive(true);
  // The fields are doubled first because both the texts and the payment read them: 308 coins are
  // shown and paid as 616.
  viewsResult *= 2;
  coinsResult *= 2;
  likesResult *= 2;
  followersResult *= 2;
  AssegnaTesto();
  SalvaGuadagni();
  watchedAdReward = true;
}

// Handles three cases. A drawn result not yet paid is paid, and the payment counts the vlip. A
// result already paid changes nothing. A result that was never drawn only counts the vlip.
void Reward_Script::ChiudiRisultato() {
  // A second tap on either control before the panel is gone would otherwise count the vlip and the
  // interstitial again.
  if (resultClosed) return;
  resultClosed = true;
  TempVar_FromJsonClass& mirror = *tempVar;
  if (!resultPaid && !watchedAdReward && resultDrawn)
    SalvaGuadagni();  // pays, counts the vlip and saves
  else if (!resultPaid)
    mirror.uploadedVlipsTemp = AddSaturated(mirror.uploadedVlipsTemp, 1);  // nothing to pay
  if (vlipInterstitial) vlipInterstitial->CounterVlip();
}

// ---- RewardController ---------------------------------------------------------------------

void RewardController::Start() {
  // The listeners hold this reference and test it on each tap, as the controls could outlast the
  // component.
  Ref<RewardController> self(this);
  auto close = [self] {
    if (self) self.Get()->ClosePanelTest();
  };
  closePanel->AddListener(close);
  fattoButton->AddListener(close);
}

// Must run after `ChiudiRisultato`. The payment reads the id that is cleared here; if it were
// cleared first, `SalvaGuadagni` would make a new id and could not tell that this result had been
// paid.
void RewardController::ClosePanelTest() {
  // With the flag at 0, `HintOnEntry` no longer takes a later room entry for one with a result
  // waiting.
  PlayerPrefs::SetInt(pref::InReward, 0);
  PlayerPrefs::SetString(pref::RewardVlipId, "");  // the next result owed gets its own
  rewardPanel->SetActive(false);
}

}  // namespace vz
