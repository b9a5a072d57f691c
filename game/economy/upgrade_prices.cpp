// Upgrade prices, maximum levels, purchases and row visibility. The per-track differences are
// the tables at the top; every public operation of a track is a one-line call into the shared
// step below.
#include "game/economy/upgrade_prices.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/log.h"
#include "game/catalog/levels.h"
#include "game/catalog/saturating.h"
#include "game/flow/amount_format.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/files.h"
#include "platform/json.h"

namespace vz {

namespace {

using catalog::kMaxLevels;
using catalog::kRoomPercent;

using catalog::ValidTrack;

}  // namespace

int32_t& TrackLevel(TempVar_FromJsonClass& tempVar, int track) {
  return tempVar.*kTrackLevelMembers[static_cast<size_t>(ValidTrack(track) ? track : 0)];
}
int32_t TrackLevel(const TempVar_FromJsonClass& tempVar, int track) {
  return tempVar.*kTrackLevelMembers[static_cast<size_t>(ValidTrack(track) ? track : 0)];
}

float RoomPercentFor(int32_t roomLevel) {
  if (roomLevel < 1 || roomLevel > kRoomCount) return 0;
  return kRoomPercent[roomLevel - 1];
}

int32_t MaxLevelFor(int32_t roomLevel, int track) {
  if (roomLevel < 1 || roomLevel > kRoomCount || !ValidTrack(track)) return -1;
  return kMaxLevels[roomLevel - 1][track];
}

int32_t FirstRoomOf(int track) {
  for (int32_t room = 1; room <= kRoomCount; ++room)
    if (MaxLevelFor(room, track) > 0) return room;
  return kRoomCount;
}

int32_t PriceBase::ForTrack(int track) const {
  return ValidTrack(track) ? this->*kPriceBaseFields[static_cast<size_t>(track)] : 0;
}

std::string LoadUpgradePricesAsset() {
  std::string error;
  auto text = Files::ReadText(Files::Combine(Files::ShippedDataPath(), "upgrade_prices.json"),
                              &error, Json::kAssetLimits.maxBytes);
  if (!text) {
    Debug::LogError("prezzi base degli upgrade: " + error);
    return {};
  }
  return *text;
}

RowVisibility DeviceRow(int32_t level, int32_t maxLevel) {
  RowVisibility v;
  // Strictly above, to agree with PurchaseAllowed: in room 1 a smartphone at level 35 of 35 can
  // still be bought to 36, and only then does the label replace the controls.
  const bool beyond = level > maxLevel;
  v.upgrade = v.coinIcon = v.price = !beyond;
  v.maxLabel = beyond;
  return v;
}

RowVisibility LockableRow(int32_t level, int32_t maxLevel) {
  RowVisibility v;
  // Level 0 is tested before the maximum, so a category with maximum 0 shows its marker and not
  // the maximum-level label.
  if (level == 0) {
    v.marker = true;
  } else if (level < maxLevel) {
    v.upgrade = v.coinIcon = v.price = true;
  } else {
    v.maxLabel = true;
  }
  return v;
}

bool PurchaseAllowed(int track, int32_t level, int32_t maxLevel) {
  return IsLockable(track) ? level < maxLevel : maxLevel >= level;
}

namespace {

struct PriceSteps {
  float price, lastIncrement, lastSum;
};

PriceSteps StepPrice(int32_t levelCategory, float percentF, float basePrice, float roomPercent) {
  PriceSteps r{basePrice, 0, 0};
  for (int32_t i = 1; i <= levelCategory; ++i) {
    const float increment = roomPercent * ((r.price / 100.0f) * percentF);
    r.lastIncrement = increment;
    r.lastSum = r.price + increment;
    const float next = static_cast<float>(ToInt32(std::floor(r.price + increment)));
    // A price whose growth is floored away, or that has saturated, stays where it is at every
    // later step: stopping here gives the same price without looping over a huge level.
    if (next == r.price) break;
    r.price = next;
  }
  return r;
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// One price series (a growth percent, a base price, a room factor) stepped as far as it was
// asked: entry L is what L steps leave. Once a step leaves the price where it is, every later
// level stops at that step too: the series ends there and its last entry answers for them all.
struct PriceSeries {
  bool filled = false, ended = false;
  int32_t percent = 0;
  uint32_t base = 0, room = 0;
  std::vector<PriceSteps> steps;
};

constexpr size_t kSeriesSlots = 256;
constexpr size_t kLongestKeptSeries = 8192;  // beyond: stepped each time, as before

}  // namespace

// The loop is as long as the level, and the same few series are asked again and again, level
// after level (the shop, the goal card, the planner's look-ahead): each series is kept per
// thread, keyed on the inputs' exact bits, and stepped on from where it was left.
float NextLevelPrice(int32_t levelCategory, int32_t percent, float basePrice, int32_t levelRoom,
                     float& roomPercent, float* lastIncrement, float* lastSum) {
  if (const float factor = RoomPercentFor(levelRoom); factor > 0) roomPercent = factor;
  if (levelCategory < 1) return basePrice;  // no step: the working values stay as they were
  const float percentF = static_cast<float>(percent);
  const uint32_t base = Bits(basePrice), room = Bits(roomPercent);
  static thread_local std::array<PriceSeries, kSeriesSlots> slots;
  PriceSeries& series =
      slots[(static_cast<uint32_t>(percent) * 2654435761u ^ base * 40503u ^ room * 97u) %
            kSeriesSlots];
  if (!series.filled || series.percent != percent || series.base != base || series.room != room) {
    series.filled = true;
    series.ended = false;
    series.percent = percent;
    series.base = base;
    series.room = room;
    series.steps.clear();
    series.steps.push_back({basePrice, 0, 0});
  }
  std::vector<PriceSteps>& steps = series.steps;
  const auto level = static_cast<size_t>(levelCategory);
  if (!series.ended && level >= steps.size()) {
    if (level >= kLongestKeptSeries) {
      const PriceSteps r = StepPrice(levelCategory, percentF, basePrice, roomPercent);
      if (lastIncrement) *lastIncrement = r.lastIncrement;
      if (lastSum) *lastSum = r.lastSum;
      return r.price;
    }
    while (steps.size() <= level) {
      const float price = steps.back().price;
      const float increment = roomPercent * ((price / 100.0f) * percentF);
      const float next = static_cast<float>(ToInt32(std::floor(price + increment)));
      steps.push_back({next, increment, price + increment});
      if (next == price) {
        series.ended = true;
        break;
      }
    }
  }
  const PriceSteps& r = steps[std::min(level, steps.size() - 1)];
  if (lastIncrement) *lastIncrement = r.lastIncrement;
  if (lastSum) *lastSum = r.lastSum;
  return r.price;
}

// ---- AggiornaLivelliText_UpgradeTab -------------------------------------------------------

void AggiornaLivelliText_UpgradeTab::Aggiorna(int track) {
  if (!ValidTrack(track)) return;
  levelText[static_cast<size_t>(track)]->text = std::to_string(TrackLevel(*tempVar, track));
}

// ---- UpgradeCostScript --------------------------------------------------------------------

void UpgradeCostScript::OnEnable() {
  // Must come first: the row refresh reads pricesLoaded_ and maxLevel, which this call sets.
  CalcoloPrezzi();
  AggiornaTestoUpgradeButtons();
}

void UpgradeCostScript::Start() {
  AggiornaTestoUpgradeButtons();
}

void UpgradeCostScript::CalcoloPrezzi() {
  // Loading precedes the price steps because CalcoloPrezzo returns at once while pricesLoaded_ is
  // false.
  CaricaJson();
  CalcoloStanza();
  CalcoloPrezzoSmartphone();
  CalcoloPrezzoInternet();
  MetodiCalcoloPrezzi();
}

void UpgradeCostScript::CaricaJson() {
  myPriceBaseList = PriceBaseList{};
  std::string error;
  if (!Json::ParseOverwrite(upgradePricesJson, myPriceBaseList, &error)) {
    Debug::LogError("prezzi base degli upgrade non leggibili: " + error);
    myPriceBaseList = PriceBaseList{};
  } else if (myPriceBaseList.pricesBase.empty()) {
    Debug::LogError("prezzi base degli upgrade: pricesBase is empty");
  } else {
    // A damaged asset: a negative base would make purchases pay the player. Refused whole.
    for (int t = 0; t < kTrackCount; ++t)
      if (myPriceBaseList.pricesBase.front().ForTrack(t) < 0) {
        Debug::LogError("prezzi base degli upgrade: prezzo negativo della voce " +
                        std::to_string(t) + ", rifiutati");
        myPriceBaseList = PriceBaseList{};
        break;
      }
  }
  pricesLoaded_ = !myPriceBaseList.pricesBase.empty();
}

void UpgradeCostScript::CalcoloStanza() {
  const int32_t room = tempVar->roomLevelTemp;
  if (room < 1 || room > kRoomCount) return;
  for (int t = 0; t < kTrackCount; ++t) maxLevel[static_cast<size_t>(t)] = MaxLevelFor(room, t);
}

void UpgradeCostScript::CalcolaPercentuale(int32_t levelCategory, int32_t percent,
                                           float prezzoInizialePercent, int32_t levelRoom) {
  // prezzoIniziale, prezzoStep and prezzoTot are shared by all tracks and overwritten on each
  // call, so CalcoloPrezzo copies the result into prezzo[t] immediately.
  prezzoIniziale = NextLevelPrice(levelCategory, percent, prezzoInizialePercent, levelRoom,
                                  roomPercentFloat, &prezzoStep, &prezzoTot);
}

void UpgradeCostScript::MetodiCalcoloPrezzi() {
  // The categories' prices, in category order (the devices' are refreshed on their own).
  for (int c = 0; c < kCategoryCount; ++c)
    (this->*kPriceRefreshOf[static_cast<size_t>(catalog::TrackOfCategory(c))])();
}

void UpgradeCostScript::CalcoloPrezzo(int track) {
  if (!ValidTrack(track)) return;
  if (!pricesLoaded_) {
    // No price to show, but the level is still the level.
    (aggiornaLivelli.Get()->*kLevelTextOf[static_cast<size_t>(track)])();
    return;
  }
  const auto t = static_cast<size_t>(track);
  const float base = static_cast<float>(myPriceBaseList.pricesBase.front().ForTrack(track));
  CalcolaPercentuale(TrackLevel(*tempVar, track), kGrowthPercent[t], base, tempVar->roomLevelTemp);
  prezzo[t] = ToInt32(prezzoIniziale);
  importiConLettere->MostraCostoInLettere(static_cast<float>(prezzo[t]));
  prezzoText[t]->text = importiConLettere->cifraDaMostrare;
  if (IsLockable(track)) {
    if (Text* unlock = sbloccaPrezzoText[static_cast<size_t>(LockableIndex(track))].Get())
      unlock->text = importiConLettere->cifraDaMostrare;
  }
  (aggiornaLivelli.Get()->*kLevelTextOf[t])();
}

void UpgradeCostScript::Upgrade(int track) {
  if (!ValidTrack(track)) return;
  const auto t = static_cast<size_t>(track);
  int32_t& level = TrackLevel(*tempVar, track);
  if (!pricesLoaded_) {
    Debug::LogError("acquisto rifiutato: nessun prezzo base degli upgrade");
  } else if (PurchaseAllowed(track, level, maxLevel[t])) {
    if (prezzo[t] < 0) {
      Debug::LogError("acquisto rifiutato: prezzo negativo " + std::to_string(prezzo[t]));
    } else if (tempVar->coinsTemp < prezzo[t]) {
      moneteInsufficientiPanel->SetActive(true);
    } else {
      tempVar->coinsTemp -= prezzo[t];
      level += 1;
      loadSaveSystem->SaveToJson();
      (this->*kPriceRefreshOf[t])();
    }
    if (track == 0) Debug::LogWarning("prezzo smartphone upgrade: " + std::to_string(prezzo[t]));
  }
  (this->*kRowTextOf[t])();
}

void UpgradeCostScript::AggiornaText(int track) {
  if (!ValidTrack(track)) return;
  const auto t = static_cast<size_t>(track);
  const int32_t level = TrackLevel(*tempVar, track);
  if (track == 0) Debug::LogWarning("Livello Smartphone: " + std::to_string(level));
  RowVisibility v =
      IsLockable(track) ? LockableRow(level, maxLevel[t]) : DeviceRow(level, maxLevel[t]);
  // Without prices nothing can be bought: every row shows its maximum-level label.
  if (!pricesLoaded_) v = RowVisibility{.maxLabel = true};
  if (IsLockable(track)) {
    const auto l = static_cast<size_t>(LockableIndex(track));
    sbloccaGaObj[l]->SetActive(v.marker);
    // At level 0 the marker holds the control that buys the first level, unless the room keeps
    // the category locked (maximum 0): then only the room label shows.
    const bool lockedByRoom = maxLevel[t] <= 0;
    // Both inner objects are optional. VoiceOver at level 0 in room 1 (maximum 0) hides the button
    // and shows the room label; in room 2 (maximum 29) it is the reverse.
    if (GameObject* b = sbloccaButtonGaObj[l].Get()) b->SetActive(!lockedByRoom);
    if (GameObject* r = bloccataStanzaGaObj[l].Get()) r->SetActive(lockedByRoom);
  }
  upgradeGaObj[t]->SetActive(v.upgrade);
  coinIcon[t]->SetActive(v.coinIcon);
  priceGaObj[t]->SetActive(v.price);
  maxLevelGaObj[t]->SetActive(v.maxLabel);
}

void UpgradeCostScript::AggiornaTestoUpgradeButtons() {
  for (const UpgradeCostOp row : kRowTextOf) (this->*row)();
}

}  // namespace vz
