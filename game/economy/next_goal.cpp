// The next goal, dimmed prices, missing coins and next-level texts. Prices come from the same
// functions the purchases use, so what is shown is what will be charged.
#include "game/economy/next_goal.h"

#include <algorithm>
#include <limits>

#include "game/catalog/catalog.h"
#include "game/economy/upgrade_tab.h"
#include "game/flow/amount_format.h"
#include "game/look/palette.h"
#include "game/shell/sound_effects.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"

namespace vz {

using namespace look;

namespace {

// The track's name in the display language.
std::string TrackName(int track) {
  return Localization::Get(catalog::kTracks[static_cast<size_t>(track)].nameKey);
}

// The model track of an upgrade track, -1 for the three without models.
int ModelTrackOfUpgrade(int track) {
  // Searches UpgradeTrackOf backwards, so the mapping is kept in one place and this inverse cannot
  // drift from it.
  for (int m = 0; m < kModelTrackCount; ++m)
    if (UpgradeTrackOf(m) == track) return m;
  return -1;
}

// A phrase with "{n}" and "{name}" filled in.
std::string Fill(std::string_view key, std::string_view n, std::string_view name = {}) {
  std::string s = Localization::Get(key);
  // Only the first occurrence of each mark is replaced, and a phrase without a mark is left as it
  // is, so callers may pass an empty value for one their phrase does not use.
  for (auto [mark, value] : {std::pair<std::string_view, std::string_view>{"{n}", n},
                             std::pair<std::string_view, std::string_view>{"{name}", name}}) {
    const size_t at = s.find(mark);
    if (at != std::string::npos) s.replace(at, mark.size(), value);
  }
  return s;
}

std::string Short(int64_t amount) {
  // Capped at the int32 maximum before the conversion: a sum of 3,000,000,000 is shown as about
  // 2.147 billion.
  const float v =
      static_cast<float>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max()));
  return FormatAmountShort(v, DecimalSeparatorFor(Localization::Language()));
}

// One value shared by NoteAttemptedPrice, which writes it, and MissingCoinsLine, which reads it.
// It is 0 until a price is noted.
int64_t& AttemptedPrice() {
  static int64_t price = 0;
  return price;
}

}  // namespace

int64_t LevelPrice(int track, int32_t level, int32_t room, const PriceBase& prices) {
  float roomPercent = 1.0f;
  const float base = static_cast<float>(prices.ForTrack(track));
  const float p =
      NextLevelPrice(level, kGrowthPercent[static_cast<size_t>(track)], base, room, roomPercent);
  return static_cast<int64_t>(p);
}

float GoalProgress(int32_t coins, int64_t price) {
  // Tested first so a zero price never reaches the division; the None goal has price 0 and
  // therefore fills the bar. Otherwise 250 coins toward 1000 give 0.25, and a surplus stops at 1.
  if (price <= 0) return 1;
  if (coins <= 0) return 0;
  return static_cast<float>(
      std::min<double>(1.0, static_cast<double>(coins) / static_cast<double>(price)));
}

NextGoal ComputeNextGoal(const TempVar_FromJsonClass& state, const RoomPrices& rooms,
                         const PriceBase& prices) {
  const int32_t room = state.roomLevelTemp;
  NextGoal best;
  // A room outside the valid range yields the None goal, before any price is looked up for it.
  if (room < 1 || room > kRoomCount) return best;
  const auto consider = [&best](const NextGoal& g) {
    if (best.kind == NextGoal::Kind::None || g.price < best.price) best = g;
  };
  if (room < kRoomCount) {
    const int32_t p = rooms.ForRoom(room + 1);
    if (p > 0) consider({.kind = NextGoal::Kind::Room, .room = room + 1, .price = p});
  }
  // Category unlocks: the first level of a category this room allows.
  NextGoal category;
  for (int t = 3; t < kTrackCount; ++t) {
    // Only a level of exactly 0 counts as still to unlock, and a maximum of 0 or less means this
    // room does not sell the category.
    if (TrackLevel(state, t) != 0 || MaxLevelFor(room, t) <= 0) continue;
    const int64_t p = LevelPrice(t, 0, room, prices);
    if (category.kind == NextGoal::Kind::None || p < category.price)
      category = {.kind = NextGoal::Kind::Category, .track = t, .price = p};
  }
  // The comparison is strict, so on equal prices the room stays the goal: room 5000 and category
  // 3000 pick the category, 3000 and 3000 pick the room.
  if (category.kind != NextGoal::Kind::None &&
      (best.kind == NextGoal::Kind::None || category.price < best.price))
    best = category;
  if (room < kRoomCount) return best;

  // The top room: the levels up to the next model of any equipment.
  for (int m = 0; m < kModelTrackCount; ++m) {
    const int t = UpgradeTrackOf(m);
    const int32_t level = TrackLevel(state, t);
    if (IsLockable(t) && level == 0) continue;  // its unlock comes first
    const int32_t tier = ModelTier(m, level);
    if (tier >= TopTier(m)) continue;
    // Models change every ten levels, so tier 1 aims at level 20.
    const int32_t target = (tier + 1) * 10;
    // The last level the tab sells here: up to one past the maximum for the devices.
    const int32_t reach = MaxLevelFor(room, t) + (IsLockable(t) ? 0 : 1);
    // A model that cannot be reached by buying here is no goal. With a maximum of 19, a track that
    // is not lockable reaches 20 and qualifies, while a lockable one stops at 19 and is skipped.
    if (target > reach) continue;
    int64_t sum = 0;
    // Adds the price of each step still to buy: from level 17 to target 20 it sums the prices at
    // 17, 18 and 19. A negative level starts from 0. The 64-bit sum leaves room for totals beyond
    // an int32.
    for (int32_t l = std::max(level, 0); l < target; ++l) sum += LevelPrice(t, l, room, prices);
    if (best.kind == NextGoal::Kind::None || sum < best.price)
      best = {.kind = NextGoal::Kind::Tier, .track = t, .level = target, .price = sum};
  }
  return best;
}

// ------------------------------------------------------------------ the card

bool NextGoalCard::Changed() {
  // The first call reports a change even if the state matches the zeroed caches. After that there
  // is no early return: each cached value is updated in the same pass, so several simultaneous
  // changes cause one recomputation.
  bool changed = !init_;
  init_ = true;
  TempVar_FromJsonClass& mirror = *tempVar;
  for (int t = 0; t < kTrackCount; ++t) {
    const int32_t l = TrackLevel(mirror, t);
    if (levels_[static_cast<size_t>(t)] != l) changed = true;
    levels_[static_cast<size_t>(t)] = l;
  }
  if (room_ != mirror.roomLevelTemp) changed = true;
  room_ = mirror.roomLevelTemp;
  if (language_ != Localization::LanguageGeneration()) changed = true;
  language_ = Localization::LanguageGeneration();
  return changed;
}

void NextGoalCard::LateUpdate() {
  if (!tempVar) return;
  if (Changed()) {
    // Recomputed only when a level, the room or the language changes. The price tables are not
    // watched, so they must be filled before the first update that finds tempVar set.
    goal_ = ComputeNextGoal(*tempVar, roomPrices, basePrices);
    std::string head;
    switch (goal_.kind) {
      case NextGoal::Kind::Room:
        head = Fill("Obiettivo_Stanza", std::to_string(goal_.room));
        break;
      case NextGoal::Kind::Category:
        head = Fill("Obiettivo_Sblocca", "", TrackName(goal_.track));
        break;
      case NextGoal::Kind::Tier:
        head = Fill("Obiettivo_Modello", std::to_string(goal_.level), TrackName(goal_.track));
        break;
      case NextGoal::Kind::None:
        head = Localization::Get("Obiettivo_Fatto");
        break;
    }
    if (Text* t = title.Get()) t->text = head;
    if (Text* p = price.Get())
      p->text = goal_.kind == NextGoal::Kind::None ? "" : Short(goal_.price);
  }
  // Outside the change test because coins move without any level changing. The value is set
  // without notifying, so the slider's listeners do not take it for player input.
  if (Slider* s = bar.Get()) {
    const float v = GoalProgress(tempVar->coinsTemp, goal_.price);
    if (s->value() != v) s->SetValueWithoutNotify(v);
  }
}

// ------------------------------------------------------------------ dimmed prices

void AffordabilityLook::Apply(Look& look, Image* image, Text* priceText, bool affordable,
                              Color textColor) {
  // A new image has its colour recorded before any dimming, as that is the colour restored later.
  // State -1 matches neither outcome, which forces the repaint below.
  if (image && look.image.Get() != image) {
    look.image = image;
    look.normal = image->color;
    look.state = -1;
  }
  const int state = affordable ? 0 : 1;
  // Colours are written only when affordability flips; dimming is always computed from the
  // recorded colour, so it never builds up.
  if (look.state == state) return;
  look.state = state;
  // Dimming pulls each channel toward a mid grey: 1.0 becomes 0.80 (0.82 for blue) and 0 becomes
  // 0.25 (0.27 for blue). The image keeps its alpha, whereas the text fades to half.
  if (image)
    image->color = affordable ? look.normal
                              : Color{look.normal.r * 0.55f + 0.25f, look.normal.g * 0.55f + 0.25f,
                                      look.normal.b * 0.55f + 0.27f, look.normal.a};
  if (priceText)
    priceText->color = Color{textColor.r, textColor.g, textColor.b, affordable ? 1.0f : 0.5f};
}

void AffordabilityLook::LateUpdate() {
  TempVar_FromJsonClass* mirror = tempVar.Get();
  if (!mirror) return;
  const int32_t coins = mirror->coinsTemp;
  if (UpgradeCostScript* c = cost.Get()) {
    for (int t = 0; t < kTrackCount; ++t) {
      const auto i = static_cast<size_t>(t);
      GameObject* control = c->upgradeGaObj[i].Get();
      Apply(upgrade_[i], control ? control->GetComponent<Image>() : nullptr, c->prezzoText[i].Get(),
            coins >= c->prezzo[i], colors::kPaper);
      // A lockable track has a second control, the unlock button, showing the same price. It needs
      // its own Look entry because its image has its own normal colour.
      if (IsLockable(t)) {
        const auto l = static_cast<size_t>(LockableIndex(t));
        GameObject* unlock = c->sbloccaButtonGaObj[l].Get();
        Apply(unlock_[l], unlock ? unlock->GetComponent<Image>() : nullptr,
              c->sbloccaPrezzoText[l].Get(), coins >= c->prezzo[i], colors::kPaper);
      }
    }
  }
  if (UnlockRoomScript* r = rooms.Get()) {
    const int32_t next = mirror->roomLevelTemp + 1;
    for (int room = 2; room <= kRoomCount; ++room) {
      Button* b = r->roomUnlockBTN[static_cast<size_t>(room - 1)].Get();
      // Only the next room can be dimmed; the others count as affordable and keep their normal
      // look. Buttons start at room 1 and prices at room 2, so room 3 uses button index 2 and
      // price index 1.
      const bool affordable =
          room != next ||
          coins >= static_cast<int64_t>(r->roomPrice[static_cast<size_t>(room - 2)]);
      Apply(room_[static_cast<size_t>(room - 1)],
            b ? b->gameObject().GetComponent<Image>() : nullptr,
            r->roomUnlockBtnText[static_cast<size_t>(room - 1)].Get(), affordable, colors::kPaper);
    }
  }
}

// ------------------------------------------------------------------ missing coins

void NoteAttemptedPrice(int64_t price) {
  // Must run before the insufficient-coins panel is shown, since MissingCoinsLine reads the value
  // once, on enabling.
  AttemptedPrice() = price;
}

void MissingCoinsLine::OnEnable() {
  Text* t = line.Get();
  if (!t || !tempVar) return;
  const int64_t missing = AttemptedPrice() - tempVar->coinsTemp;
  // An attempted price of 1500 with 1200 coins reports 300 missing. If nothing is missing the line
  // is cleared, so no text from an earlier opening remains; the sound plays either way.
  t->text = missing > 0 ? Fill("MoneteMancanti", Short(missing)) : std::string();
  sfx::Play(sfx::kNoCoins);
}

// ------------------------------------------------------------------ next level

std::string NextLevelGain(int track, int32_t room, bool row) {
  // A smartphone level adds the room's level to every payout (room x smartphone level);
  // an internet level takes 1% of the base off the recording; a category level adds 2% coins.
  switch (track) {
    case 0:
      // The gain equals the room number, held to at least 1 so an unset room does not promise 0
      // coins.
      return Fill(row ? "Riga_Passivo" : "Prossimo_Passivo", std::to_string(std::max(room, 1)));
    case 1:
      return Localization::Get(row ? "Riga_Veloce" : "Prossimo_RegistraVeloce");
    default:
      return Localization::Get(row ? "Riga_Monete" : "Prossimo_Monete");
  }
}

std::string NextModelAt(int track, int32_t level, bool row) {
  const int m = ModelTrackOfUpgrade(track);
  // Only a track without models gives an empty text; at the top tier the result is the
  // maximum-model phrase, the same for both forms.
  if (m < 0) return {};
  const int32_t tier = ModelTier(m, level);
  if (tier >= TopTier(m)) return Localization::Get("Prossimo_ModelloMassimo");
  return Fill(row ? "Riga_Modello" : "Prossimo_Modello", std::to_string((tier + 1) * 10));
}

void NextLevelTexts::LateUpdate() {
  if (!tempVar) return;
  bool changed = language_ != Localization::LanguageGeneration() || room_ != tempVar->roomLevelTemp;
  // Stops at the first difference, as Refresh rereads and caches every level itself.
  for (int t = 0; t < kTrackCount && !changed; ++t)
    changed = levels_[static_cast<size_t>(t)] != TrackLevel(*tempVar, t);
  if (changed) Refresh();
}

void NextLevelTexts::Refresh() {
  if (!tempVar) return;
  // The caches are updated here rather than in LateUpdate, so the refresh made on enabling is not
  // repeated in the next frame.
  language_ = Localization::LanguageGeneration();
  room_ = tempVar->roomLevelTemp;
  for (int t = 0; t < kTrackCount; ++t) {
    const auto i = static_cast<size_t>(t);
    const int32_t level = TrackLevel(*tempVar, t);
    levels_[i] = level;
    const int32_t max = MaxLevelFor(room_, t);
    // Governs the gain text alone. The model text follows the tier, so it can still name a later
    // model when this room sells no further level.
    const bool more = PurchaseAllowed(t, level, max);
    if (Text* g = gain[i].Get())
      g->text = more ? NextLevelGain(t, room_, shortForms) : Localization::Get("LivelloMassimo");
    if (Text* m = model[i].Get()) m->text = NextModelAt(t, level, shortForms);
  }
}

}  // namespace vz
