// Every phrase the economy's panels and components look up reads in both languages.
#include "economy_fixture.h"
#include "platform/localization.h"

namespace vz::test {
namespace {

// Looks up a fixed list of keys, then the model name and description keys computed from piece and
// level, and requires a text for each in Italian and in English. No scene is booted: the platform
// data installed by the fixture's SetUp is enough. The language is a global setting, so each pass
// selects it before its lookups.
class EconomyPhrasesTest : public EconomyTest {};

TEST_F(EconomyPhrasesTest, EveryKeyHasAnItalianAndAnEnglishText) {
  // The list is kept by hand, so a key newly used by a panel is covered only once it is added
  // here.
  const char* keys[] = {"DaSbloccare",
                        "Registra",
                        "GiaSbloccata",
                        "Selezionata",
                        "Sblocca",
                        "Bloccata",
                        "Livello",
                        "Riceverai",
                        "Monete",
                        "MoneteRicevuteTitle",
                        "MoneteRicevuteBody",
                        "MoneteInsufficientiTitle",
                        "NonHaiAbbastanzaMoneteBody",
                        "Potenzia",
                        "Stanze",
                        "Potenziamenti_Titolo",
                        "SmartphoneNomeUpgradeTab",
                        "InternetNomeUpgradeTab",
                        "LivelloMassimo",
                        "SbloccaCategoria",
                        "DallaStanza",
                        "UpgradeTab_BonusCategoria",
                        "InfoPanel_Potenzia",
                        "Stanze_Titolo",
                        "Stanze_Sottotitolo",
                        "NuovaCategoria",
                        "PrimaStanza",
                        "StanzaPiuGrande",
                        "CategoriaDaSbloccare_Titolo",
                        "CategoriaDaSbloccare_Body",
                        "VaiAiPotenziamenti",
                        "GuardaVideo",
                        "Fatto"};
  for (const char* language : {"it", "en"}) {
    Localization::SetLanguage(language);
    for (const char* key : keys)
      EXPECT_FALSE(Localization::Get(key).empty()) << language << " " << key;
    // The model names and descriptions the tab and the panels can ask for, every tier.
    for (int piece = 0; piece < 6; ++piece)
      for (int32_t level = 0; level <= 90; level += 5) {
        EXPECT_FALSE(Localization::Get(TabModelNameKey(piece, level)).empty())
            << language << " " << TabModelNameKey(piece, level);
        // Names are asked for by level, descriptions by the tier derived from that level, so both
        // ways of building a key are tried at 19 levels for each of the six pieces.
        const int32_t tier = ModelTier(piece, level);
        EXPECT_FALSE(Localization::Get(ModelDescriptionKey(piece, tier)).empty())
            << language << " " << ModelDescriptionKey(piece, tier);
      }
  }
  // The amount line reads "Riceverai 240 Monete": the phrase carries its own space.
  Localization::SetLanguage("it");
  // The loop ends in English, hence the switch back to Italian. Only the last character is
  // compared, so the wording can change freely as long as the trailing space stays.
  EXPECT_EQ(Localization::Get("Riceverai").back(), ' ');
  EXPECT_EQ(Localization::Get("Livello").back(), ' ');
}

}  // namespace
}  // namespace vz::test
