// Model names, icons, progress bars and information panels of the upgrade tab. The per-track
// differences (keys, tiers, limits, scroll positions) are the tables below.
#include "game/economy/upgrade_tab.h"

#include "engine/log.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/localization.h"
#include "platform/prefs.h"

namespace vz {

namespace {

// One row per model track, looked up by model index 0 to 5, which differs from the upgrade track
// after the first two rows: model index 2 is upgrade track 5. Functions below that take
// `modelTrack` expect the model index, and only the `track` field leads to a level.
struct ModelLook {
  int track;               // upgrade track
  int32_t topTier;         // 7, internet 5
  int32_t tabBlockLimit;   // the tab names a tier up to this level (79, internet 59)
  int32_t tabKeyAbove;     // the tier of the tab's key above that limit (Ballo: a ninth, 8)
  int32_t iconLimit;       // the tab's icon follows level / 10 up to this level (70, internet 50)
  const char* namePrefix;  // name key: prefix + tier + suffix
  const char* nameSuffix;
  const char* descriptionPrefix;  // description key: prefix + tier + "_RayCastP"
  const char* sprite;             // "equip_" + this + "_" + tier
  float scroll;                   // where the panel's upgrade button opens the tab
};
// clang-format off
constexpr std::array<ModelLook, kModelTrackCount> kModels = {{
  {0, 7, 79, 7, 70, "NomeCamera",       "",          "DescrizioneSmartphone_",  "smartphone",  1.0f},
  {1, 5, 59, 5, 50, "NomeInternet_",    "_RayCastP", "DescrizioneInternet_",    "internet",    0.98f},
  {5, 7, 79, 8, 70, "nomeBallo_",       "_RayCastP", "DescrizioneBallo_",       "ballo",       0.8f},
  {6, 7, 79, 7, 70, "NomeVideogiochi_", "_RayCastP", "DescrizioneVideogiochi_", "videogiochi", 0.6f},
  {7, 7, 79, 7, 70, "NomeFitness_",     "_RayCastP", "DescrizioneFitness_",     "fitness",     0.9f},
  {8, 7, 79, 7, 70, "NomeCucina_",      "_RayCastP", "DescrizioneCucina_",      "cucina",      1.0f},
}};
// clang-format on
constexpr bool ModelsAreTheCatalogs() {
  // Compares each row with the catalog at compile time, because the sprite lists, captions and
  // panels are picked by the same index; a reordered row would pair one track's level with
  // another's keys.
  for (size_t m = 0; m < kModels.size(); ++m)
    if (kModels[m].track != catalog::kModelTracks[m]) return false;
  return true;
}
static_assert(ModelsAreTheCatalogs(), "a model row is not the catalog's model track");

bool ValidModel(int m) {
  return m >= 0 && m < kModelTrackCount;
}
// An index outside the table falls back to row 0, so the key and tier helpers built on this never
// read past the array.
const ModelLook& LookOf(int m) {
  return kModels[static_cast<size_t>(ValidModel(m) ? m : 0)];
}

}  // namespace

int UpgradeTrackOf(int modelTrack) {
  return LookOf(modelTrack).track;
}

int32_t TopTier(int modelTrack) {
  return LookOf(modelTrack).topTier;
}

// Ten levels make a tier, capped at the track's top: level 47 gives 4, while level 85 gives 7, or
// 5 for internet. A negative level counts as tier 0.
int32_t ModelTier(int modelTrack, int32_t level) {
  if (level < 0) return 0;
  const int32_t tier = level / 10;
  const int32_t top = TopTier(modelTrack);
  return tier < top ? tier : top;
}

// For tier 3, model 0 gives "NomeCamera3" and model 1 gives "NomeInternet_3_RayCastP". The tier is
// not clamped here, so the caller must pass one that has a text.
std::string ModelNameKey(int modelTrack, int32_t tier) {
  const ModelLook& m = LookOf(modelTrack);
  return std::string(m.namePrefix) + std::to_string(tier) + m.nameSuffix;
}

std::string ModelDescriptionKey(int modelTrack, int32_t tier) {
  return LookOf(modelTrack).descriptionPrefix + std::to_string(tier) + "_RayCastP";
}

// Differs from ModelTier past the limit: Ballo at level 79 uses key 7 but at 80 uses key 8, where
// the smartphone stays at 7. A negative level gives an empty key, which the caller takes as "leave
// the caption alone".
std::string TabModelNameKey(int modelTrack, int32_t level) {
  if (level < 0) return {};
  const ModelLook& m = LookOf(modelTrack);
  return ModelNameKey(modelTrack, level <= m.tabBlockLimit ? level / 10 : m.tabKeyAbove);
}

std::string ModelSpriteId(int modelTrack, int32_t tier) {
  return std::string("equip_") + LookOf(modelTrack).sprite + "_" + std::to_string(tier);
}

std::vector<std::string> ModelSprites(int modelTrack) {
  std::vector<std::string> out;
  // The bound is inclusive and the order matters: a sprite's position in the list is its tier, so
  // internet yields six ids, 0 to 5.
  for (int32_t tier = 0; tier <= TopTier(modelTrack); ++tier)
    out.push_back(ModelSpriteId(modelTrack, tier));
  return out;
}

// Splits a level into completed tens and the remainder: 47 gives 4 and 7. From 100 on both parts
// stay at 10, so the bar shows full instead of dropping back to 0.
LevelBlock ProgressOf(int32_t level) {
  if (level >= 100) return {10, 10};
  return {level / 10, level % 10};
}

// ---- GeneraUpgradeTabText -----------------------------------------------------------------

void GeneraUpgradeTabText::OnEnable() {
  Debug::Log("Genero i nomi dei livelli.");
  GeneraTextModelli();
}

void GeneraUpgradeTabText::GeneraTextModelli() {
  for (const ModelNameOp name : kModelNameOf) (this->*name)();
}

void GeneraUpgradeTabText::Genera(int modelTrack) {
  if (!ValidModel(modelTrack)) return;
  const auto i = static_cast<size_t>(modelTrack);
  const int32_t value = TrackLevel(*tempVar, UpgradeTrackOf(modelTrack));
  // This is the plain quotient, not the tier named in the caption: a smartphone at level 85 stores
  // 8 while its key uses 7.
  level[i] = value / 10;
  const std::string key = TabModelNameKey(modelTrack, value);
  if (!key.empty()) modelloName[i]->text = Localization::Get(key);
}

// ---- IconsGenerator -----------------------------------------------------------------------

void IconsGenerator::GeneraIcone() {
  for (const ModelIconOp icon : kModelIconOf) (this->*icon)();
}

void IconsGenerator::Genera(int modelTrack) {
  if (!ValidModel(modelTrack)) return;
  const auto i = static_cast<size_t>(modelTrack);
  const ModelLook& look = LookOf(modelTrack);
  const int32_t value = TrackLevel(*tempVar, look.track);
  // Both branches agree at the limit: level 70 gives 70 / 10 = 7, and 71 takes the top tier, also
  // 7.
  const int32_t tier = value <= look.iconLimit ? value / 10 : look.topTier;
  const std::vector<std::string>& list = sprites[i];
  // The sign is tested before the cast, which would turn a negative tier into a huge index. On
  // failure the previous icon and stored tier both remain.
  if (tier < 0 || static_cast<size_t>(tier) >= list.size()) {
    Debug::LogError("icona del livello " + std::to_string(value) + ": nessuno sprite numero " +
                    std::to_string(tier));
    return;
  }
  level[i] = tier;
  icon[i]->sprite = list[static_cast<size_t>(tier)];
}

// ---- ProgressBarLevelScript ---------------------------------------------------------------

void ProgressBarLevelScript::CalcolaValoriProgressBar() {
  SmartphoneProgressBar();
  InternetProgressBar();
  IntrattenimentoProgressBar();
  // A lockable track still at level 0 is skipped, so its bar and its stored preference keep their
  // previous values.
  for (int t = 0; t < kTrackCount; ++t)  // the lockable ones, once bought
    if (IsLockable(t) && TrackLevel(*tempVar, t) > 0)
      (this->*kProgressBarOf[static_cast<size_t>(t)])();
}

// The tens go to PlayerPrefs under the track's key and the remainder moves the bar. Going from
// level 39 to 40 therefore stores 4 and returns the bar from 9 to 0.
void ProgressBarLevelScript::Bar(int track) {
  if (track < 0 || track >= kTrackCount) return;
  const auto t = static_cast<size_t>(track);
  const LevelBlock b = ProgressOf(TrackLevel(*tempVar, track));
  result1[t] = b.block;
  result2[t] = b.position;
  PlayerPrefs::SetInt(pref::kUpgradeTrackValueKeys[t], result1[t]);
  progressBar[t]->SetValue(static_cast<float>(result2[t]));
}

// ---- Information panels -------------------------------------------------------------------

float EquipmentInfoPanel::scrollPosition() const {
  return LookOf(modelTrack_).scroll;
}

void EquipmentInfoPanel::Genera() {
  const ModelLook& look = LookOf(modelTrack_);
  const int32_t value = TrackLevel(*tempVar, look.track);
  const int32_t capLevel = look.topTier * 10;  // 70, internet 50
  int32_t tier = look.topTier;
  // Ballo at level 80 stays at tier 7 here, although the tab's caption already uses key 8.
  if (value < capLevel) {
    tier = value < 0 ? 0 : value / 10;
  } else if (modelTrack_ == 0) {
    Debug::Log("livello maggiore di 70");
  }
  level = tier;
  // A missing sprite costs only the icon; the name, description and level below are still written.
  if (static_cast<size_t>(tier) < sprites.size()) {
    icon->sprite = sprites[static_cast<size_t>(tier)];
  } else {
    Debug::LogError("pannello informazioni: nessuno sprite numero " + std::to_string(tier));
  }
  nomeLivello->text = Localization::Get(ModelNameKey(modelTrack_, tier));
  descrizione->text = Localization::Get(ModelDescriptionKey(modelTrack_, tier));
  // Shows the real level, not the capped tier.
  livello->text = Localization::Get("Livello") + std::to_string(value);
  if (modelTrack_ == 0) Debug::Log("RayCastSmartphone livello /10 : " + std::to_string(tier));
}

void EquipmentInfoPanel::Open() {
  gameObject().SetActive(false);
  upgradeTabScrollRect->verticalNormalizedPosition = scrollPosition();
  upgradePanel->SetActive(true);
}

namespace {

// Gives every concrete panel type the same function signature, so that the adders fit in one table
// indexed by model track.
template <class Panel>
EquipmentInfoPanel& AddPanel(GameObject& object) {
  return object.AddComponent<Panel>();
}
using PanelAdder = EquipmentInfoPanel& (*)(GameObject&);
// By model track; one entry per catalog model track.
constexpr auto kPanelAdders = std::to_array<PanelAdder>({
    &AddPanel<SmartphonePanel>,  &AddPanel<InternetPanel>, &AddPanel<BalloPanel>,
    &AddPanel<VideogiochiPanel>, &AddPanel<FitnessPanel>,  &AddPanel<CucinaPanel>});
static_assert(kPanelAdders.size() == kModelTrackCount, "a model track has no information panel");

}  // namespace

EquipmentInfoPanel& AddInfoPanel(GameObject& object, int modelTrack) {
  // Any other value gets the first (the smartphone's) panel.
  return kPanelAdders[static_cast<size_t>(ValidModel(modelTrack) ? modelTrack : 0)](object);
}

// The casts are unchecked, so `modelTrack()` must match the panel's concrete type. The internet
// panel's operation bears the same name as the smartphone's, but it is a separate case.
void RunOpenOperation(EquipmentInfoPanel& panel) {
  switch (panel.modelTrack()) {
    case 0:
      static_cast<SmartphonePanel&>(panel).OpenSmartphoneUpgradeTab();
      break;
    case 1:
      static_cast<InternetPanel&>(panel).OpenSmartphoneUpgradeTab();
      break;
    case 2:
      static_cast<BalloPanel&>(panel).OpenBalloUpgradeTab();
      break;
    case 3:
      static_cast<VideogiochiPanel&>(panel).OpenVideogiochiUpgradeTab();
      break;
    case 4:
      static_cast<FitnessPanel&>(panel).OpenFitnessUpgradeTab();
      break;
    case 5:
      static_cast<CucinaPanel&>(panel).OpenCucinaUpgradeTab();
      break;
    default:
      panel.Open();
      break;
  }
}

}  // namespace vz
