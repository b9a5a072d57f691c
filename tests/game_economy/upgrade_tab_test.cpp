// The tab's model names, icons and progress bars, and the information panels.
#include "economy_fixture.h"
#include "game/state/pref_keys.h"
#include "platform/localization.h"
#include "platform/prefs.h"

namespace vz::test {
namespace {

// Turns a category's level into a tier, a phrase key, a sprite id and a bar position, first by
// calling the functions directly and then on the real screens. The screen tests put levels in a
// record, boot the game from it and open the tab or a panel, so the levels must be set before
// Boot. Expected texts go through Localization::Get and follow the phrase table. Pieces are
// numbered 0 to 5 (smartphone, internet, ballo, videogiochi, fitness, cucina), and the same number
// indexes tab_.infoPanels.
TEST(ModelTiers, KeysAndTiersByLevel) {
  struct Case {
    int piece;
    int32_t level;
    const char* tabKey;
    int32_t tier;  // room model and information panel
  };
  // The tier is level / 10 until the piece runs out of models: 69 gives 6, 70 gives 7, and 85
  // stays at 7. Piece 1 ends at tier 5, so 65 gives 5 and not 6.
  const Case cases[] = {
      {0, 0, "NomeCamera0", 0},
      {0, 69, "NomeCamera6", 6},
      {0, 70, "NomeCamera7", 7},
      {0, 79, "NomeCamera7", 7},
      {0, 85, "NomeCamera7", 7},
      {1, 57, "NomeInternet_5_RayCastP", 5},
      {1, 65, "NomeInternet_5_RayCastP", 5},
      {2, 79, "nomeBallo_7_RayCastP", 7},
      {2, 85, "nomeBallo_8_RayCastP", 7},  // a ninth name in the tab only
      {3, 12, "NomeVideogiochi_1_RayCastP", 1},
      {4, 330, "NomeFitness_7_RayCastP", 7},
      {5, 80, "NomeCucina_7_RayCastP", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabModelNameKey(c.piece, c.level), c.tabKey) << c.piece << " " << c.level;
    EXPECT_EQ(ModelTier(c.piece, c.level), c.tier) << c.piece << " " << c.level;
  }
  // A level below zero gives an empty key instead of reading before the first name.
  EXPECT_EQ(TabModelNameKey(0, -1), "");
  EXPECT_EQ(ModelDescriptionKey(1, 5), "DescrizioneInternet_5_RayCastP");
  EXPECT_EQ(ModelSpriteId(5, 7), "equip_cucina_7");
  EXPECT_EQ(ModelSprites(1).size(), 6u);
  EXPECT_EQ(ModelSprites(2).size(), 8u);
}

TEST(ModelTiers, ProgressWithinTheBlockOfTen) {
  // Block and position are level / 10 and level % 10 below 100, so 69 is block 6, position 9. From
  // 100 on both stay at 10: a plain remainder would give 0 and show a finished bar as empty.
  const std::pair<int32_t, LevelBlock> cases[] = {{0, {0, 0}},    {9, {0, 9}},  {69, {6, 9}},
                                                  {70, {7, 0}},   {99, {9, 9}}, {100, {10, 10}},
                                                  {330, {10, 10}}};
  for (auto [level, want] : cases) {
    EXPECT_EQ(ProgressOf(level).block, want.block) << level;
    EXPECT_EQ(ProgressOf(level).position, want.position) << level;
  }
}

class TabPresentationTest : public EconomyTest {
 protected:
  std::string TextOf(const std::string& name) { return TabObject(name).GetComponent<Text>()->text; }
  // The search stays under one piece's panel. An object that isn't there gives "<missing>", so the
  // comparison fails with a readable text instead of a null access.
  std::string InfoText(int piece, const std::string& name) {
    GameObject* go = FindNamed(tab_.infoPanels[static_cast<size_t>(piece)]->transform(), name);
    return go ? go->GetComponent<Text>()->text : "<missing>";
  }
};

TEST_F(TabPresentationTest, NamesIconsAndBarsFollowTheLevels) {
  PlayerDataClass r = Record(8, 0);
  r.smartphoneLevel = 69;
  r.internetLevel = 57;
  r.danceLevel = 85;
  r.gamingLevel = 100;
  r.fitnessLevel = 0;
  Boot(r);
  // Set before the tab opens, so the value can be told apart from anything the tab would write.
  PlayerPrefs::SetInt(pref::FitnessValue, 4);
  Open(tab_.panel);
  EXPECT_TRUE(Logged("Genero i nomi dei livelli."));
  EXPECT_EQ(TextOf("SmartphoneModelloName"), Localization::Get("NomeCamera6"));
  EXPECT_EQ(TextOf("InternetModelloName"), Localization::Get("NomeInternet_5_RayCastP"));
  EXPECT_EQ(TextOf("BalloModelloName"), Localization::Get("nomeBallo_8_RayCastP"));
  // Without this, the comparison above would also pass if the phrase were missing and both sides
  // came back empty.
  EXPECT_FALSE(Localization::Get("nomeBallo_8_RayCastP").empty());
  EXPECT_EQ(TabObject("SmartphoneIcon").GetComponent<Image>()->sprite, "equip_smartphone_6");
  EXPECT_EQ(TabObject("InternetIcon").GetComponent<Image>()->sprite, "equip_internet_5");
  // Level 85 has a ninth name but no ninth picture, so name 8 stands beside icon 7.
  EXPECT_EQ(TabObject("BalloIcon").GetComponent<Image>()->sprite, "equip_ballo_7");
  EXPECT_EQ(TabObject("IntrattenimentoIcon").GetComponent<Image>()->sprite,
            "track_intrattenimento");
  // The bars show the position within the block: 69 gives 9, 57 gives 7, and 100 gives a full 10.
  EXPECT_EQ(TabObject("SmartphoneProgressBar").GetComponent<Slider>()->value(), 9);
  EXPECT_EQ(TabObject("InternetProgressBar").GetComponent<Slider>()->value(), 7);
  EXPECT_EQ(TabObject("VideogiochiProgressBar").GetComponent<Slider>()->value(), 10);
  // The stored value is the block, not the model's tier, so level 100 stores 10 although the last
  // model is 7.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::SmartphoneValue), 6);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::VideogiochiValue), 10);
  // A category at level 0 is skipped: its key keeps what it held.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::FitnessValue), 4);
  EXPECT_EQ(TextOf("BalloLevelText"), "85");
}

TEST_F(TabPresentationTest, InformationPanelShowsTheTierItsModelHas) {
  PlayerDataClass r = Record(8, 0);
  r.smartphoneLevel = 70;
  r.danceLevel = 85;
  Boot(r);
  GameObject* smartphone = tab_.infoPanels[0];
  Open(smartphone);
  EXPECT_TRUE(Logged("livello maggiore di 70"));
  EXPECT_TRUE(Logged("RayCastSmartphone livello /10 : 7"));
  EXPECT_EQ(InfoText(0, "NomeLivelloSmartphone"), Localization::Get("NomeCamera7"));
  EXPECT_EQ(InfoText(0, "DescrizioneSmartphone"),
            Localization::Get("DescrizioneSmartphone_7_RayCastP"));
  EXPECT_EQ(InfoText(0, "LivelloSmartphone"), Localization::Get("Livello") + "70");
  smartphone->SetActive(false);

  GameObject* ballo = tab_.infoPanels[2];
  Open(ballo);
  // The panel takes its name from the model's tier, so level 85 reads name 7 here, where the tab
  // shows name 8.
  EXPECT_EQ(InfoText(2, "NomeLivelloBallo"), Localization::Get("nomeBallo_7_RayCastP"));
  EXPECT_EQ(FindNamed(ballo->transform(), "Icon")->GetComponent<Image>()->sprite, "equip_ballo_7");
  EXPECT_EQ(ballo->GetComponent<BalloPanel>()->level, 7);
}

TEST_F(TabPresentationTest, PanelButtonOpensTheTabWhereItsRowIsInView) {
  Boot(Record(8, 0));
  const float positions[6] = {1.0f, 0.98f, 0.8f, 0.6f, 0.9f, 1.0f};
  for (int piece = 0; piece < 6; ++piece) {
    GameObject* panel = tab_.infoPanels[static_cast<size_t>(piece)];
    Open(panel);
    FindNamed(panel->transform(), "UpgradeButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(panel->activeSelf()) << piece;
    EXPECT_TRUE(tab_.panel->activeSelf()) << piece;
    EXPECT_FLOAT_EQ(tab_.scroll->verticalNormalizedPosition, positions[piece]) << piece;
    // Closed again so that the next pass sees the tab opened by its own click.
    tab_.panel->SetActive(false);
  }
  // The nine rows fit the list: every position shows every row.
  const RectTransform* view = tab_.scroll->gameObject().GetComponent<RectTransform>();
  const RectTransform* content = tab_.scroll->content->GetComponent<RectTransform>();
  EXPECT_LE(content->RectSize().y, view->RectSize().y);
}

}  // namespace
}  // namespace vz::test
