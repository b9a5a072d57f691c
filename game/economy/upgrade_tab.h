// The upgrade tab's presentation around the prices: model names (`GeneraUpgradeTabText`), model
// icons (`IconsGenerator`), the progress bars within each block of ten levels
// (`ProgressBarLevelScript`), and the six information panels opened by a tap on a piece of
// equipment in the room (`SmartphonePanel` ... `CucinaPanel`). All are filled on activation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/economy/upgrade_prices.h"

namespace vz {

class TempVar_FromJsonClass;

// The model tracks (catalog::kModelTracks): Smartphone, Internet, Ballo, Videogiochi, Fitness,
// Cucina, as indices 0..5.
// The upgrade track of a model track (Smartphone 0, Internet 1, Ballo 5 ... Cucina 8).
int UpgradeTrackOf(int modelTrack);
// The highest model tier: 7, internet 5.
int32_t TopTier(int modelTrack);
// Tier of a level as the room's equipment and the information panels pick it:
// min(level / 10, top tier), and 0 for a negative level.
int32_t ModelTier(int modelTrack, int32_t level);

// Phrase keys by tier: "NomeCamera3", "NomeInternet_2_RayCastP", "nomeBallo_8_RayCastP" ...
std::string ModelNameKey(int modelTrack, int32_t tier);
std::string ModelDescriptionKey(int modelTrack, int32_t tier);
// The tab's name key for a level: the tier's key up to the block limit (79, internet 59),
// then the top key; Ballo's above its limit is a ninth key, "nomeBallo_8_RayCastP". Empty for
// a negative level (the text is left as it was).
std::string TabModelNameKey(int modelTrack, int32_t level);
// The icon's sprite id of a tier: "equip_smartphone_0" ... "equip_cucina_7".
std::string ModelSpriteId(int modelTrack, int32_t tier);
// The sprite list of a model track, tier by tier.
std::vector<std::string> ModelSprites(int modelTrack);

class GeneraUpgradeTabText : public Component {
 public:
  VZ_COMPONENT(GeneraUpgradeTabText)

  // smartphoneModelloName ... cucinaModelloName, by model track.
  std::array<Ref<Text>, kModelTrackCount> modelloName;
  // smartphoneLevel ... cucinaLevel: level / 10 as last computed, not capped.
  std::array<int32_t, kModelTrackCount> level{};
  Ref<TempVar_FromJsonClass> tempVar;

  void OnEnable() override;  // "Genero i nomi dei livelli.", then GeneraTextModelli
  void GeneraTextModelli();
  void GeneraTextModelloSmartphone() { Genera(0); }
  void GeneraTextModelloInternet() { Genera(1); }
  void GeneraTextModelloBallo() { Genera(2); }
  void GeneraTextModelloVideogiochi() { Genera(3); }
  void GeneraTextModelloFitness() { Genera(4); }
  void GeneraTextModelloCucina() { Genera(5); }
  void Genera(int modelTrack);
};

// Each model track's name operation, in model-track order (what GeneraTextModelli runs).
using ModelNameOp = void (GeneraUpgradeTabText::*)();
inline constexpr auto kModelNameOf = std::to_array<ModelNameOp>({
    &GeneraUpgradeTabText::GeneraTextModelloSmartphone,
    &GeneraUpgradeTabText::GeneraTextModelloInternet,
    &GeneraUpgradeTabText::GeneraTextModelloBallo,
    &GeneraUpgradeTabText::GeneraTextModelloVideogiochi,
    &GeneraUpgradeTabText::GeneraTextModelloFitness,
    &GeneraUpgradeTabText::GeneraTextModelloCucina,
});
static_assert(kModelNameOf.size() == kModelTrackCount);

class IconsGenerator : public Component {
 public:
  VZ_COMPONENT(IconsGenerator)

  Ref<TempVar_FromJsonClass> tempVar;
  std::array<Ref<Image>, kModelTrackCount> icon;  // smartphoneIcon ... cucinaIcon
  // smartphoneSprites ... cucinaSprites: eight sprite ids each, six for internet.
  std::array<std::vector<std::string>, kModelTrackCount> sprites;
  std::array<int32_t, kModelTrackCount> level{};  // the tier last shown

  void OnEnable() override { GeneraIcone(); }
  void GeneraIcone();
  void GeneraIconaSmartphone() { Genera(0); }
  void GeneraIconeInternet() { Genera(1); }
  void GeneraIconeBallo() { Genera(2); }
  void GeneraIconeVideogiochi() { Genera(3); }
  void GeneraIconeFitness() { Genera(4); }
  void GeneraIconeCucina() { Genera(5); }
  void Genera(int modelTrack);
};

// Each model track's icon operation, in model-track order (what GeneraIcone runs).
using ModelIconOp = void (IconsGenerator::*)();
inline constexpr auto kModelIconOf = std::to_array<ModelIconOp>({
    &IconsGenerator::GeneraIconaSmartphone,
    &IconsGenerator::GeneraIconeInternet,
    &IconsGenerator::GeneraIconeBallo,
    &IconsGenerator::GeneraIconeVideogiochi,
    &IconsGenerator::GeneraIconeFitness,
    &IconsGenerator::GeneraIconeCucina,
});
static_assert(kModelIconOf.size() == kModelTrackCount);

// Block of ten and position within it, as the bars show them (10 and 10 from level 100 on).
struct LevelBlock {
  int32_t block = 0, position = 0;
};
LevelBlock ProgressOf(int32_t level);

class ProgressBarLevelScript : public Component {
 public:
  VZ_COMPONENT(ProgressBarLevelScript)

  Ref<TempVar_FromJsonClass> tempVar;
  std::array<Ref<Slider>, kTrackCount> progressBar;  // smartphoneProgressBar ... cucinaProgressBar
  // smartphoneResult1, smartphoneResult2 ... cucinaResult1, cucinaResult2.
  std::array<int32_t, kTrackCount> result1{}, result2{};

  void OnEnable() override { CalcolaValoriProgressBar(); }
  void CalcolaValoriProgressBar();  // the six lockable ones only above level 0
  void SmartphoneProgressBar() { Bar(0); }
  void InternetProgressBar() { Bar(1); }
  void IntrattenimentoProgressBar() { Bar(2); }
  void VoiceOverProgressBar() { Bar(3); }
  void SfidaProgressBar() { Bar(4); }
  void BalloProgressBar() { Bar(5); }
  void VideogiochiProgressBar() { Bar(6); }
  void FitnessProgressBar() { Bar(7); }
  void CucinaProgressBar() { Bar(8); }
  void Bar(int track);
};

// Each track's bar operation, in track order (what CalcolaValoriProgressBar runs).
using ProgressBarOp = void (ProgressBarLevelScript::*)();
inline constexpr auto kProgressBarOf = std::to_array<ProgressBarOp>({
    &ProgressBarLevelScript::SmartphoneProgressBar,
    &ProgressBarLevelScript::InternetProgressBar,
    &ProgressBarLevelScript::IntrattenimentoProgressBar,
    &ProgressBarLevelScript::VoiceOverProgressBar,
    &ProgressBarLevelScript::SfidaProgressBar,
    &ProgressBarLevelScript::BalloProgressBar,
    &ProgressBarLevelScript::VideogiochiProgressBar,
    &ProgressBarLevelScript::FitnessProgressBar,
    &ProgressBarLevelScript::CucinaProgressBar,
});
static_assert(kProgressBarOf.size() == kTrackCount);

// One information panel (the six share it; each class names its model track and its
// operations). `upgradeTabScrollRect` is the tab's scroll view, `upgradePanel` the tab.
// Project addition: An equipment information panel showing its track's current model.
class EquipmentInfoPanel : public Component {
 public:
  Ref<ScrollRect> upgradeTabScrollRect;
  Ref<GameObject> upgradePanel;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Image> icon;
  std::vector<std::string> sprites;  // by tier
  Ref<Text> nomeLivello;             // nomeLivelloSmartphone ... the model name
  Ref<Text> descrizione;             // descrizioneSmartphone ...
  Ref<Text> livello;                 // livelloSmartphone ...: "Livello" and the level
  int32_t level = 0;                 // the tier shown

  int modelTrack() const { return modelTrack_; }
  float scrollPosition() const;  // where the tab opens: 1 top ... 0 bottom

  void OnEnable() override { Genera(); }
  void Genera();
  void Open();  // hides the panel, scrolls the tab, shows the tab

 protected:
  explicit EquipmentInfoPanel(int modelTrack) : modelTrack_(modelTrack) {}

 private:
  int modelTrack_;
};

class SmartphonePanel : public EquipmentInfoPanel {
 public:
  VZ_COMPONENT(SmartphonePanel)
  SmartphonePanel() : EquipmentInfoPanel(0) {}
  void OnEnable() override { GeneraTabSmartphone(); }
  void GeneraTabSmartphone() { Genera(); }
  void OpenSmartphoneUpgradeTab() { Open(); }
};
class InternetPanel : public EquipmentInfoPanel {
 public:
  VZ_COMPONENT(InternetPanel)
  InternetPanel() : EquipmentInfoPanel(1) {}
  void OnEnable() override { GeneraTabInternet(); }
  void GeneraTabInternet() { Genera(); }
  void OpenSmartphoneUpgradeTab() { Open(); }
};
class BalloPanel : public EquipmentInfoPanel {
 public:
  VZ_COMPONENT(BalloPanel)
  BalloPanel() : EquipmentInfoPanel(2) {}
  void OnEnable() override { GeneraTabBallo(); }
  void GeneraTabBallo() { Genera(); }
  void OpenBalloUpgradeTab() { Open(); }
};
class VideogiochiPanel : public EquipmentInfoPanel {
 public:
  VZ_COMPONENT(VideogiochiPanel)
  VideogiochiPanel() : EquipmentInfoPanel(3) {}
  void OnEnable() override { GeneraTabVideogiochi(); }
  void GeneraTabVideogiochi() { Genera(); }
  void OpenVideogiochiUpgradeTab() { Open(); }
};
class FitnessPanel : public EquipmentInfoPanel {
 public:
  VZ_COMPONENT(FitnessPanel)
  FitnessPanel() : EquipmentInfoPanel(4) {}
  void OnEnable() override { GeneraTabFitness(); }
  void GeneraTabFitness() { Genera(); }
  void OpenFitnessUpgradeTab() { Open(); }
};
class CucinaPanel : public EquipmentInfoPanel {
 public:
  VZ_COMPONENT(CucinaPanel)
  CucinaPanel() : EquipmentInfoPanel(5) {}
  void OnEnable() override { GeneraTabCucina(); }
  void GeneraTabCucina() { Genera(); }
  void OpenCucinaUpgradeTab() { Open(); }
};

// Adds the information panel of `modelTrack` to `object`.
EquipmentInfoPanel& AddInfoPanel(GameObject& object, int modelTrack);
// Runs `panel`'s own open operation (`OpenBalloUpgradeTab` ...): what its upgrade button does.
void RunOpenOperation(EquipmentInfoPanel& panel);

}  // namespace vz
