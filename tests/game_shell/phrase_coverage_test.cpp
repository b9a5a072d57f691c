// Every phrase the game looks up has a text in both languages: the keys in the sources, the keys
// the screens resolve as they are built and opened, the fixed keys and the tier families the
// game builds from a level, with the irregular spellings used exactly.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/scene.h"
#include "game/flow/scene_names.h"
#include "platform/localization.h"
#include "shell_fixture.h"

namespace vz::test {
namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;  // language -> key -> text

Table ShippedTable() {
  std::ifstream in(VERAVOZ_SOURCE_DIR "/data/phrases.json");
  nlohmann::json j = nlohmann::json::parse(in);
  Table t;
  for (const char* lang : {"it", "en"})
    for (auto& [key, text] : j.at(lang).items()) t[lang][key] = text.get<std::string>();
  return t;
}

// The game's own sources (not the tests): where phrases are looked up.
std::vector<std::pair<std::string, std::string>> Sources() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* dir : {"game", "scenes", "driver", "front", "app"}) {
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(VERAVOZ_SOURCE_DIR "/") + dir)) {
      const auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      out.emplace_back(e.path().lexically_relative(VERAVOZ_SOURCE_DIR).string(), text.str());
    }
  }
  return out;
}

std::set<std::string> Matches(const std::string& text, const std::regex& re) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.insert((*it)[1].str());
  return found;
}

struct Family {
  const char* prefix;
  const char* suffix;
  int lastTier;
};
// The keys the game builds from a model tier (a track's level divided by 10, capped).
constexpr Family kFamilies[] = {
    {"NomeCamera", "", 7},
    {"NomeInternet_", "_RayCastP", 5},
    {"nomeBallo_", "_RayCastP", 8},
    {"NomeVideogiochi_", "_RayCastP", 7},
    {"NomeFitness_", "_RayCastP", 7},
    {"NomeCucina_", "_RayCastP", 7},
    {"DescrizioneSmartphone_", "_RayCastP", 7},
    {"DescrizioneInternet_", "_RayCastP", 5},
    {"DescrizioneBallo_", "_RayCastP", 7},
    {"DescrizioneVideogiochi_", "_RayCastP", 7},
    {"DescrizioneFitness_", "_RayCastP", 7},
    {"DescrizioneCucina_", "_RayCastP", 7},
};

// The fixed keys of the game's screens, shared with the other parts of the game.
const char* const kFixedKeys[] = {"Colore",
                                  "Modello",
                                  "RisultatoNormale",
                                  "RisultatoPerTe",
                                  "RisultatoTrend",
                                  "IntrattenimentoNomeUpgradeTab",
                                  "VoiceOverNomeUpgradeTab",
                                  "SfidaNomeUpgradeTab",
                                  "BalloNomeUpgradeTab",
                                  "VideogiochiNomeUpgradeTab",
                                  "FitnessNomeUpgradeTab",
                                  "CucinaNomeUpgradeTab",
                                  "DaSbloccare",
                                  "Registra",
                                  "GiaSbloccata",
                                  "Selezionata",
                                  "Sblocca",
                                  "Bloccata",
                                  "Livello",
                                  "OfflinePer_",
                                  "Riceverai",
                                  "Monete",
                                  "MoneteRicevuteTitle",
                                  "MoneteRicevuteBody",
                                  "MoneteInsufficientiTitle",
                                  "NonHaiAbbastanzaMoneteBody",
                                  "SkinColor_Title_Translate",
                                  "HairModel_Title_Translate",
                                  "HairColor_Title_Translate",
                                  "ShirtModel_Title_Translate",
                                  "ShirtColor_Title_Translate",
                                  "PantsModel_Titlr_Translate",
                                  "PantsColor_Title_Translate",
                                  "Shoes_Color_Title_Translate",
                                  "breveOffline_title",
                                  "breveOffline_body"};

void ExpectInBothLanguages(const Table& t, const std::string& key, const std::string& where) {
  for (const char* lang : {"it", "en"}) {
    auto it = t.at(lang).find(key);
    if (it == t.at(lang).end()) {
      ADD_FAILURE() << "no " << lang << " text for \"" << key << "\" (" << where << ")";
      continue;
    }
    const std::string& text = it->second;
    EXPECT_NE(text.find_first_not_of(" \t\n"), std::string::npos)
        << lang << " text of \"" << key << "\" is empty (" << where << ")";
  }
}

TEST(PhraseTable, BothLanguagesHoldTheSameKeysAndNoTextIsEmpty) {
  const Table t = ShippedTable();
  std::set<std::string> it, en;
  for (auto& [k, v] : t.at("it")) it.insert(k);
  for (auto& [k, v] : t.at("en")) en.insert(k);
  EXPECT_EQ(it, en);
  for (const auto& key : it) ExpectInBothLanguages(t, key, "phrases.json");
}

TEST(PhraseTable, EveryFixedKeyAndEveryTierOfEachFamilyIsThere) {
  const Table t = ShippedTable();
  EXPECT_EQ(std::size(kFixedKeys), 36u);
  for (const char* key : kFixedKeys) ExpectInBothLanguages(t, key, "fixed key");
  size_t familyKeys = 0;
  for (const Family& f : kFamilies)
    for (int tier = 0; tier <= f.lastTier; ++tier, ++familyKeys)
      ExpectInBothLanguages(t, f.prefix + std::to_string(tier) + f.suffix, f.prefix);
  EXPECT_EQ(familyKeys, 93u);
}

TEST(PhraseTable, IrregularKeysAreUsedExactlyAsSpelt) {
  const Table t = ShippedTable();
  // The regular-looking spellings must not stand in for the irregular ones.
  for (const char* wrong : {"PantsModel_Title_Translate", "ShoesColor_Title_Translate",
                            "Shoes_Color_Title_translate", "NomeBallo_0_RayCastP"})
    EXPECT_EQ(t.at("it").count(wrong) + t.at("en").count(wrong), 0u) << wrong;
  std::string all;
  for (const auto& [path, text] : Sources()) all += text;
  for (const char* used : {"\"PantsModel_Titlr_Translate\"", "\"Shoes_Color_Title_Translate\""})
    EXPECT_NE(all.find(used), std::string::npos) << used << " is not looked up by the game";
  for (const char* wrong :
       {"\"PantsModel_Title_Translate\"", "\"ShoesColor_Title_Translate\"", "\"NomeBallo_"})
    EXPECT_EQ(all.find(wrong), std::string::npos) << wrong << " is looked up by the game";
}

TEST(PhraseTable, EveryKeyTheSourcesLookUpIsThere) {
  const Table t = ShippedTable();
  // Direct lookups, and literals shaped like the game's keys wherever they are (tables of keys
  // handed to a lookup later: titles, bodies, category names, wardrobe pages, model tiers).
  const std::regex lookup(R"re((?:Phrase|Localization::Get)\(\s*"([^"]+)")re");
  const std::regex shaped(
      R"re("([A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)*(?:_Translate|_Titolo|_Title|_Body|NomeUpgradeTab|_RayCastP|_title|_body))")re");
  // A key built from a tier: its prefix must be one of the known families. Family prefixes end in
  // "_" (but "NomeCamera"); "NomeLivello" + a suffix names a scene object, not a key.
  const std::regex built(R"re("((?:Nome|nome|Descrizione)[A-Za-z]*_|NomeCamera)"\s*\+)re");
  size_t seen = 0;
  for (const auto& [path, text] : Sources()) {
    for (const std::string& key : Matches(text, lookup)) {
      ++seen;
      ExpectInBothLanguages(t, key, path);
    }
    for (const std::string& key : Matches(text, shaped)) ExpectInBothLanguages(t, key, path);
    for (const std::string& prefix : Matches(text, built)) {
      bool known = false;
      for (const Family& f : kFamilies) known |= prefix == f.prefix;
      EXPECT_TRUE(known) << path << " builds keys from \"" << prefix << "\", no such family";
    }
  }
  EXPECT_GT(seen, 50u) << "the scan found too few lookups: has the lookup changed its name?";
}

// Every screen, built and opened in both languages with the shipped table: nothing it looks up
// is missing.
class ScreensPhraseTest : public ShellTest, public testing::WithParamInterface<const char*> {};

TEST_P(ScreensPhraseTest, NoScreenLooksUpAMissingPhrase) {
  Localization::SetLanguage(GetParam());
  PlayerDataClass r;
  r.roomLevel = 1;
  std::vector<std::string> scenes = {"0_CreaGiocatore", "00_LoadingScreen_FirstPlay",
                                     "0A_Guardaroba",   "0_A_Loading_Screen",
                                     "1_Loading",       "1_Room_Guardaroba"};
  for (int room = 1; room <= 8; ++room) scenes.push_back(scene_names::SceneLoaderScenes()[room]);
  for (const std::string& scene : scenes) {
    WriteSave(r);
    BootScene(scene);
    // Open everything the scene holds, as its controls would one by one.
    for (GameObject* root : SceneManager::RootObjects()) {
      std::vector<Transform*> all;
      std::vector<Transform*> stack = {&root->transform()};
      while (!stack.empty()) {
        Transform* tr = stack.back();
        stack.pop_back();
        all.push_back(tr);
        for (size_t i = 0; i < tr->childCount(); ++i) stack.push_back(&tr->GetChild(i));
      }
      for (Transform* tr : all) tr->gameObject().SetActive(true);
    }
    Frames(3);
    runtime_->Quit();
    runtime_.reset();
  }
  std::vector<std::string> missing;
  for (const std::string& line : Fakes::LogLinesSince(mark_))
    if (line.find("Localization: no phrase") != std::string::npos) missing.push_back(line);
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensPhraseTest, testing::Values("it", "en"));

}  // namespace
}  // namespace vz::test
