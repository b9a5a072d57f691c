// The room's top bar and the formatter component in the display language, and every scene of
// the flow building and running without an error.
#include "game/flow/top_bar.h"

#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/flow/amount_format.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"

namespace vz {
namespace {

using test::FlowTest;

class TopBarTest : public FlowTest {};

// Thousands get one decimal and millions two: 123456 is 123.456 thousand and shows as 123,5K,
// 2500000 shows as 2.50M, and 42 stays plain. The language is looked up on each call, so the same
// component turns from comma to point after SetLanguage.
TEST_F(TopBarTest, FormatterFollowsTheDisplayLanguage) {
  MostraImportiConLettere* formatter = nullptr;
  Boot([&formatter] {
    formatter = &GameObject::Create("F").AddComponent<MostraImportiConLettere>();
  });
  EXPECT_EQ(formatter->cifraDaMostrare, "");  // nothing until the first call
  formatter->MostraCostoInLettere(123456);
  EXPECT_EQ(formatter->cifraDaMostrare, "123,5K");
  Localization::SetLanguage("en");
  formatter->MostraCostoInLettere(2500000);
  EXPECT_EQ(formatter->cifraDaMostrare, "2.50M");
  formatter->MostraCostoInLettere(42);
  EXPECT_EQ(formatter->cifraDaMostrare, "42");
}

// The two nicknames come from different places, and the values differ to tell them apart: the top
// bar's text comes from the saved record, the plate's from the preference. After the first frame
// only the plate follows a change.
TEST_F(TopBarTest, RoomShowsNicknameOnceAndCoinsEveryFrame) {
  PlayerDataClass r;
  r.nickname = "Zoë";
  r.coins = 9999;
  r.roomLevel = 2;
  WriteSave(r);
  PlayerPrefs::SetString(pref::PlayerNickname, "Zoë pref");
  BootScene("Room2");
  Frames(1);
  auto* tempVar = GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  auto* coins = GameObject::Find("TopBar/CoinsText")->GetComponent<Text>();
  auto* nickname = GameObject::Find("TopBar/NicknameText")->GetComponent<Text>();
  auto* plate = GameObject::Find("NicknamePlate")->GetComponent<Text>();
  EXPECT_EQ(coins->text, "9999");
  EXPECT_EQ(nickname->text, "Zoë");
  EXPECT_EQ(plate->text, "Zoë pref");
  // One coin more crosses the limit of the short form: 9999 is shown in full, 10000 as 10,0K.
  tempVar->coinsTemp = 10000;
  tempVar->nicknameTemp = "changed";
  PlayerPrefs::SetString(pref::PlayerNickname, "renamed");
  Frames(1);
  EXPECT_EQ(coins->text, "10,0K");
  EXPECT_EQ(nickname->text, "Zoë");  // read when first run only
  EXPECT_EQ(plate->text, "renamed");
}

// The coins are formatted again only when they or the display language change: the formatter's
// result left alone shows it was not called.
TEST_F(TopBarTest, CoinsAreFormattedOnlyWhenTheyOrTheLanguageChange) {
  PlayerDataClass r;
  r.coins = 12345;
  r.roomLevel = 1;
  WriteSave(r);
  BootScene("Room1");
  Frames(1);
  auto* tempVar = GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  auto* coins = GameObject::Find("TopBar/CoinsText")->GetComponent<Text>();
  auto* formatter = GameObject::Find("TopBar")->GetComponent<MostraImportiConLettere>();
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(coins->text, "12,3K");
  // A marker that a call to the formatter would overwrite. Checking the coins text alone would not
  // do, since formatting the same amount again gives the same 12,3K.
  formatter->cifraDaMostrare = "untouched";
  Frames(3);
  EXPECT_EQ(formatter->cifraDaMostrare, "untouched") << "formatted again with nothing changed";
  EXPECT_EQ(coins->text, "12,3K");
  tempVar->coinsTemp = 67890;
  Frames(1);
  EXPECT_EQ(coins->text, "67,9K");
  // The amount stays at 67890, so the change from 67,9K to 67.9K can come only from the language.
  Localization::SetLanguage("en");
  Frames(1);
  EXPECT_EQ(coins->text, "67.9K");
  // The marker is set again because the last two changes overwrote it. This shows that the
  // language change causes one new formatting and not one in every frame.
  formatter->cifraDaMostrare = "untouched";
  Frames(3);
  EXPECT_EQ(formatter->cifraDaMostrare, "untouched");
}

// The backdrop is switched through the image's enabled flag, and one frame is enough for it to
// follow the preference. An empty nickname hides it just as a missing one does.
TEST_F(TopBarTest, NicknamePlateBackdropShowsOnlyWithANickname) {
  PlayerDataClass r;
  r.roomLevel = 1;
  WriteSave(r);
  BootScene("Room1");  // no "PlayerNickname" yet
  Frames(1);
  auto* back = GameObject::Find("NicknamePlateBack")->GetComponent<Image>();
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->enabled());
  PlayerPrefs::SetString(pref::PlayerNickname, "Ada");
  Frames(1);
  EXPECT_TRUE(back->enabled());
  PlayerPrefs::SetString(pref::PlayerNickname, "");
  Frames(1);
  EXPECT_FALSE(back->enabled());
}

// The plate is as wide as its nickname: a short one gets a short plate, not a bar across
// the room; a longer one a wider plate, up to the label's own width.
TEST_F(TopBarTest, NicknamePlateBackdropFitsTheNickname) {
  PlayerDataClass r;
  r.roomLevel = 1;
  WriteSave(r);
  BootScene("Room1");
  auto* back = GameObject::Find("NicknamePlateBack")->GetComponent<RectTransform>();
  auto* label = GameObject::Find("NicknamePlate")->GetComponent<RectTransform>();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(label, nullptr);
  struct Case {
    const char* nickname;
    float min, max;  // canvas units
  };
  const Case cases[] = {{"Al", 110, 200},
                        {"Ada", 120, 220},
                        {"Zo\u00EB", 120, 220},  // one letter of two bytes counts once
                        {"Alessandra_99", 320, 560},
                        {"AAAAAAAAAAAAAAAAAAAAAAAAA", 560, 560}};
  float last = 0;
  for (const Case& c : cases) {
    PlayerPrefs::SetString(pref::PlayerNickname, c.nickname);
    Frames(2);
    const float w = back->sizeDelta.x;
    EXPECT_GE(w, c.min) << c.nickname;
    EXPECT_LE(w, c.max) << c.nickname;
    EXPECT_GE(w, last) << c.nickname;
    EXPECT_LE(w, label->sizeDelta.x + 20) << c.nickname;
    last = w;
  }
}

TEST_F(TopBarTest, WardrobeButtonSavesThenOpensTheRoomWardrobe) {
  PlayerDataClass r;
  r.coins = 50;
  r.roomLevel = 1;
  WriteSave(r);
  BootScene("Room1");
  auto* tempVar = GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  tempVar->coinsTemp = 70;
  Frames(1);                // copied back into the record
  tempVar->coinsTemp = 90;  // same frame as the save: not in it
  GameObject::Find("WardrobeButton")->GetComponent<Button>()->Click();
  // The file is read before another frame runs. The record still holds the 70 copied by the last
  // frame, while 90 is only in the mirror.
  EXPECT_EQ(ReadSave().coins, 70);
  ASSERT_TRUE(RunUntilScene("1_Room_Guardaroba", 3));
  // Leaving the wardrobe saves and goes through the loading screen back to the room.
  GameObject::Find("LeaveButton")->GetComponent<Button>()->Click();
  ASSERT_TRUE(RunUntilScene("0_A_Loading_Screen", 3));
  // The loading screen takes its time before it opens the room, so the limit here is 300 and not
  // the 3 that a direct scene change gets.
  ASSERT_TRUE(RunUntilScene("Room1", 60 * 5));
}

class SceneSmokeTest : public FlowTest, public testing::WithParamInterface<const char*> {};

// One record serves every scene, so the rooms also run with a roomLevel other than their own. Hair
// model 3 and colour 11 are the last ones the wardrobe offers, which tests the upper end of both
// lists.
TEST_P(SceneSmokeTest, BuildsAndRunsWithoutErrors) {
  PlayerDataClass r;
  r.nickname = "Smoke";
  r.roomLevel = 4;
  r.coins = 1234567;
  r.hairType = 3;
  r.hairColor = 11;
  WriteSave(r);
  // Set before the boot, so that the scene finds it from its first frame.
  PlayerPrefs::SetInt(pref::TermsAccettati, 1);
  BootScene(GetParam());
  Frames(30);
  // The first error is taken only when there is one, because front() on an empty list is
  // undefined.
  EXPECT_TRUE(Errors().empty()) << (Errors().empty() ? "" : Errors().front());
}

// Each name becomes a separate test with its own boot, so a failure points to one scene. A new
// scene is covered only once its name is added here.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneSmokeTest,
                         testing::Values("0_CreaGiocatore", "00_LoadingScreen_FirstPlay",
                                         "0A_Guardaroba", "0_A_Loading_Screen", "1_Loading",
                                         "1_Room_Guardaroba", "Room1", "Room2", "Room3", "Room4",
                                         "Room5", "Room6", "Room7", "Room8"));

}  // namespace
}  // namespace vz
