// Upgrade pricing and purchase: `UpgradeCostScript` behind the upgrade tab (price of the next
// level of each of the nine tracks, their maximum in the current room, the nine purchases and
// each row's visibility) and `AggiornaLivelliText_UpgradeTab`, which writes the level numbers.
// The tables of the nine tracks live here; the tab's other texts are in upgrade_tab.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"

namespace vz {

class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class MostraImportiConLettere;

// Index of a lockable track among the six (VoiceOver 0 ... Cucina 5); -1 for the others.
constexpr int LockableIndex(int track) {
  return catalog::LockableOfTrack(track);
}
constexpr bool IsLockable(int track) {
  return catalog::LockableOfTrack(track) >= 0;
}

// The track's level field of the session mirror.
int32_t& TrackLevel(TempVar_FromJsonClass& tempVar, int track);
int32_t TrackLevel(const TempVar_FromJsonClass& tempVar, int track);

// Growth percent of each track's price per level.
inline constexpr std::array<int32_t, kTrackCount> kGrowthPercent = [] {
  std::array<int32_t, kTrackCount> g{};
  for (size_t t = 0; t < g.size(); ++t) g[t] = catalog::kTracks[t].growthPercent;
  return g;
}();
// The room factor of room 1..8 (0 for any other room: the caller keeps its previous factor).
float RoomPercentFor(int32_t roomLevel);
// The highest level of `track` in `roomLevel` (1..8); -1 for a room outside 1..8.
int32_t MaxLevelFor(int32_t roomLevel, int track);
// The room from which a lockable track's maximum is above 0 (VoiceOver 2 ... Cucina 8).
int32_t FirstRoomOf(int track);

// Base prices as the shipped asset holds them; only element 0 of the list is read.
struct PriceBase {
  int32_t smartphone = 0, internet = 0, intrattenimento = 0, voiceOver = 0, sfide = 0, ballo = 0,
          videogiochi = 0, fitness = 0, cucina = 0;
  int32_t ForTrack(int track) const;
  template <class V>
  void Describe(V& v);
};
// Each track's field, in track order; the asset's keys are the catalog's price keys.
inline constexpr auto kPriceBaseFields = std::to_array<int32_t PriceBase::*>({
    &PriceBase::smartphone,  &PriceBase::internet, &PriceBase::intrattenimento,
    &PriceBase::voiceOver,   &PriceBase::sfide,    &PriceBase::ballo,
    &PriceBase::videogiochi, &PriceBase::fitness,  &PriceBase::cucina});
static_assert(kPriceBaseFields.size() == kTrackCount, "a track has no base price field");
template <class V>
void PriceBase::Describe(V& v) {
  for (size_t t = 0; t < kPriceBaseFields.size(); ++t)
    v(catalog::kTracks[t].priceKey, this->*kPriceBaseFields[t]);
}
struct PriceBaseList {
  std::vector<PriceBase> pricesBase;
  template <class V>
  void Describe(V& v) {
    v("pricesBase", pricesBase);
  }
};
// data/upgrade_prices.json as text, or "" with an error logged.
std::string LoadUpgradePricesAsset();

// What a row shows, by the row rule of its track.
struct RowVisibility {
  bool marker = false;  // the unlock marker (lockable rows only)
  bool upgrade = false, coinIcon = false, price = false, maxLabel = false;
};
// Device tracks: the controls stay up to the maximum level (so one more level can be bought).
RowVisibility DeviceRow(int32_t level, int32_t maxLevel);
// Lockable tracks: the marker at level 0, the controls below the maximum, then the label.
RowVisibility LockableRow(int32_t level, int32_t maxLevel);
// Whether a purchase of `track` at `level` is accepted. Device tracks: while the level is not
// above the maximum. Lockable tracks: only below the maximum, the same test as their row, so
// a category locked by its room (maximum 0) is never charged.
bool PurchaseAllowed(int track, int32_t level, int32_t maxLevel);

class AggiornaLivelliText_UpgradeTab : public Component {
 public:
  VZ_COMPONENT(AggiornaLivelliText_UpgradeTab)

  Ref<TempVar_FromJsonClass> tempVar;
  // smartphoneLevelText ... cucinaLevelText, by track.
  std::array<Ref<Text>, kTrackCount> levelText;

  void AggiornaLivelloSmartphone() { Aggiorna(0); }
  void AggiornaLivelloInternet() { Aggiorna(1); }
  void AggiornaLivelloIntrattenimento() { Aggiorna(2); }
  void AggiornaLivelloVoiceOver() { Aggiorna(3); }
  void AggiornaLivelloSfide() { Aggiorna(4); }
  void AggiornaLivelloBallo() { Aggiorna(5); }
  void AggiornaLivelloVideoGiochi() { Aggiorna(6); }
  void AggiornaLivelloFitness() { Aggiorna(7); }
  void AggiornaLivelloCucina() { Aggiorna(8); }
  void Aggiorna(int track);
};

// Each track's level text operation, in track order: what a price refresh runs for its track.
using LevelTextOp = void (AggiornaLivelliText_UpgradeTab::*)();
inline constexpr auto kLevelTextOf = std::to_array<LevelTextOp>({
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloSmartphone,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloInternet,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloIntrattenimento,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloVoiceOver,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloSfide,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloBallo,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloVideoGiochi,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloFitness,
    &AggiornaLivelliText_UpgradeTab::AggiornaLivelloCucina,
});
static_assert(kLevelTextOf.size() == kTrackCount);

class UpgradeCostScript : public Component {
 public:
  VZ_COMPONENT(UpgradeCostScript)

  Ref<MostraImportiConLettere> importiConLettere;
  Ref<AggiornaLivelliText_UpgradeTab> aggiornaLivelli;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  float roomPercentFloat = 1.0f;
  Ref<GameObject> moneteInsufficientiPanel;
  // Per track, in track order (smartphone ... cucina).
  std::array<Ref<Text>, kTrackCount> prezzoText;
  std::array<Ref<GameObject>, kTrackCount> upgradeGaObj;
  std::array<Ref<GameObject>, kTrackCount> priceGaObj;
  std::array<Ref<GameObject>, kTrackCount> maxLevelGaObj;
  std::array<Ref<GameObject>, kTrackCount> coinIcon;
  // The unlock markers of the six lockable rows (voiceOverSbloccaGaObj ... cucinaSbloccaGaObj).
  // Inside each: the control that buys the first level, with its price, and the label shown
  // instead while the room keeps the category locked.
  std::array<Ref<GameObject>, kLockableCount> sbloccaGaObj;
  std::array<Ref<GameObject>, kLockableCount> sbloccaButtonGaObj;
  std::array<Ref<Text>, kLockableCount> sbloccaPrezzoText;
  std::array<Ref<GameObject>, kLockableCount> bloccataStanzaGaObj;
  std::array<int32_t, kTrackCount> prezzo{};                // smartphonePrezzo ... cucinaPrezzo
  std::array<int32_t, kTrackCount> maxLevel{};              // smartphoneMaxLevel ... cucinaMaxLevel
  float prezzoStep = 0, prezzoIniziale = 0, prezzoTot = 0;  // prezzo, prezzoIniziale, prezzoTot
  std::string upgradePricesJson;
  PriceBaseList myPriceBaseList;

  void OnEnable() override;  // CalcoloPrezzi, then AggiornaTestoUpgradeButtons
  void Start() override;     // AggiornaTestoUpgradeButtons

  void CalcoloPrezzi();
  void CaricaJson();
  void CalcoloStanza();
  void CalcolaPercentuale(int32_t levelCategory, int32_t percent, float prezzoInizialePercent,
                          int32_t levelRoom);
  void CalcoloPrezzoSmartphone() { CalcoloPrezzo(0); }
  void CalcoloPrezzoInternet() { CalcoloPrezzo(1); }
  void CalcoloPrezzoIntrattenimento() { CalcoloPrezzo(2); }
  void CalcoloPrezzoVoiceOver() { CalcoloPrezzo(3); }
  void CalcoloPrezzoSfide() { CalcoloPrezzo(4); }
  void CalcoloPrezzoBallo() { CalcoloPrezzo(5); }
  void CalcoloPrezzoVideogiochi() { CalcoloPrezzo(6); }
  void CalcoloPrezzoFitness() { CalcoloPrezzo(7); }
  void CalcoloPrezzoCucina() { CalcoloPrezzo(8); }
  void MetodiCalcoloPrezzi();
  void UpgradeSmartphone() { Upgrade(0); }
  void UpgradeInternet() { Upgrade(1); }
  void UpgradeIntrattenimento() { Upgrade(2); }
  void UpgradeVoiceOver() { Upgrade(3); }
  void UpgradeSfida() { Upgrade(4); }
  void UpgradeBallo() { Upgrade(5); }
  void UpgradeVideogiochi() { Upgrade(6); }
  void UpgradeFitness() { Upgrade(7); }
  void UpgradeCucina() { Upgrade(8); }
  void SmartphoneAggiornaText() { AggiornaText(0); }
  void InternetAggiornaText() { AggiornaText(1); }
  void IntrattenimentoAggiornaText() { AggiornaText(2); }
  void VoiceOverAggiornaText() { AggiornaText(3); }
  void SfideAggiornaText() { AggiornaText(4); }
  void BalloAggiornaText() { AggiornaText(5); }
  void VideogiochiAggiornaText() { AggiornaText(6); }
  void FitnessAggiornaText() { AggiornaText(7); }
  void CucinaAggiornaText() { AggiornaText(8); }
  void AggiornaTestoUpgradeButtons();

  // The price refresh, purchase and row visibility of one track (by index).
  void CalcoloPrezzo(int track);
  void Upgrade(int track);
  void AggiornaText(int track);

  // False once the base-price list was found missing or empty: every purchase is refused.
  bool pricesLoaded() const { return pricesLoaded_; }

 private:
  bool pricesLoaded_ = false;
};

// Each track's named operations, in track order: the price refresh, the purchase (what that
// track's upgrade control runs) and the row visibility.
using UpgradeCostOp = void (UpgradeCostScript::*)();
inline constexpr auto kPriceRefreshOf = std::to_array<UpgradeCostOp>({
    &UpgradeCostScript::CalcoloPrezzoSmartphone,
    &UpgradeCostScript::CalcoloPrezzoInternet,
    &UpgradeCostScript::CalcoloPrezzoIntrattenimento,
    &UpgradeCostScript::CalcoloPrezzoVoiceOver,
    &UpgradeCostScript::CalcoloPrezzoSfide,
    &UpgradeCostScript::CalcoloPrezzoBallo,
    &UpgradeCostScript::CalcoloPrezzoVideogiochi,
    &UpgradeCostScript::CalcoloPrezzoFitness,
    &UpgradeCostScript::CalcoloPrezzoCucina,
});
static_assert(kPriceRefreshOf.size() == kTrackCount);
inline constexpr auto kPurchaseOf = std::to_array<UpgradeCostOp>({
    &UpgradeCostScript::UpgradeSmartphone,
    &UpgradeCostScript::UpgradeInternet,
    &UpgradeCostScript::UpgradeIntrattenimento,
    &UpgradeCostScript::UpgradeVoiceOver,
    &UpgradeCostScript::UpgradeSfida,
    &UpgradeCostScript::UpgradeBallo,
    &UpgradeCostScript::UpgradeVideogiochi,
    &UpgradeCostScript::UpgradeFitness,
    &UpgradeCostScript::UpgradeCucina,
});
static_assert(kPurchaseOf.size() == kTrackCount);
inline constexpr auto kRowTextOf = std::to_array<UpgradeCostOp>({
    &UpgradeCostScript::SmartphoneAggiornaText,
    &UpgradeCostScript::InternetAggiornaText,
    &UpgradeCostScript::IntrattenimentoAggiornaText,
    &UpgradeCostScript::VoiceOverAggiornaText,
    &UpgradeCostScript::SfideAggiornaText,
    &UpgradeCostScript::BalloAggiornaText,
    &UpgradeCostScript::VideogiochiAggiornaText,
    &UpgradeCostScript::FitnessAggiornaText,
    &UpgradeCostScript::CucinaAggiornaText,
});
static_assert(kRowTextOf.size() == kTrackCount);

// The price formula on its own (what CalcolaPercentuale leaves in prezzoIniziale), with the
// room factor kept in `roomPercent` as the component keeps it.
// `lastIncrement` and `lastSum` receive the working values of the last step taken.
float NextLevelPrice(int32_t levelCategory, int32_t percent, float basePrice, int32_t levelRoom,
                     float& roomPercent, float* lastIncrement = nullptr, float* lastSum = nullptr);

}  // namespace vz
