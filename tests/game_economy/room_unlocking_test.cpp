// The room-unlock panel: captions, the one button that can be pressed, the move and its save,
// and the plainer SbloccoStanze.
#include "economy_fixture.h"
#include "game/flow/scene_names.h"
#include "platform/localization.h"

namespace vz::test {
namespace {

// Checks which caption and button a room gets, then follows a move from the click to the save file
// and the loading screen. The scene tests boot a record, open the panel so that prices and buttons
// are filled in, and set tempVar_->coinsTemp, the balance a move charges. A move changes tempVar_
// at once, while the file read by ReadSave follows after 0.2 s, or straight away if the panel
// closes first. Further cases feed in unreadable and very large prices, and run the separate
// SbloccoStanze component.
TEST(RoomCaptions, ByRoomAndCurrentRoom) {
  using C = RoomCaption;
  // From room 3, for example, rooms 1 and 2 are GiaSbloccata, 3 is Selezionata, 4 is Sblocca and 5
  // to 8 are Bloccata.
  for (int current = 1; current <= 8; ++current)
    for (int room = 1; room <= 8; ++room) {
      const C want = room < current        ? C::GiaSbloccata
                     : room == current     ? C::Selezionata
                     : room == current + 1 ? C::Sblocca
                                           : C::Bloccata;
      EXPECT_EQ(RoomCaptionOf(room, current), want) << room << " in " << current;
    }
}

class RoomUnlockTest : public EconomyTest {
 protected:
  UnlockRoomScript& script() { return *rooms_.script; }
  // Rooms count from 1 and the arrays from 0, hence room - 1; room must be 1 to 8.
  std::string Caption(int room) {
    return script().roomUnlockBtnText[static_cast<size_t>(room - 1)]->text;
  }
  bool Pressable(int room) {
    return script().roomUnlockBTN[static_cast<size_t>(room - 1)]->interactable;
  }
};

TEST_F(RoomUnlockTest, RoomOneOffersRoomTwoWithItsPrice) {
  Boot(Record(1, 0));
  Open(rooms_.panel);
  EXPECT_EQ(Caption(1), Localization::Get("Selezionata"));
  // The call leaves its text in cifraDaMostrare, so it has to run before the comparison.
  // roomPrice[0] belongs to room 2, as room 1 has no price.
  formatter_->MostraCostoInLettere(script().roomPrice[0]);
  EXPECT_EQ(Caption(2), Localization::Get("Sblocca") + " - " + formatter_->cifraDaMostrare);
  EXPECT_EQ(script().roomPriceLetter[0], formatter_->cifraDaMostrare);
  for (int room = 3; room <= 8; ++room) EXPECT_EQ(Caption(room), Localization::Get("Bloccata"));
  for (int room = 1; room <= 8; ++room) EXPECT_EQ(Pressable(room), room == 2) << room;
}

TEST_F(RoomUnlockTest, RoomEightHasNothingLeftToBuy) {
  Boot(Record(8, 0));
  Open(rooms_.panel);
  for (int room = 1; room <= 7; ++room) EXPECT_EQ(Caption(room), Localization::Get("GiaSbloccata"));
  EXPECT_EQ(Caption(8), Localization::Get("Selezionata"));
  for (int room = 1; room <= 8; ++room) EXPECT_FALSE(Pressable(room)) << room;
}

TEST_F(RoomUnlockTest, MoveWithCoinsEqualToThePriceResetsSavesAndReloads) {
  // The levels differ from the values a move resets them to, so a level that is not reset shows
  // up. The followers must survive.
  PlayerDataClass r = Record(3, 0);
  r.followers = 77;
  r.smartphoneLevel = 40;
  r.internetLevel = 33;
  r.entertainmentLevel = 20;
  r.voiceOver = 12;
  r.challengeLevel = 9;
  Boot(r);
  Open(rooms_.panel);
  // roomPrice begins with room 2 and roomUnlockBTN with room 1, so room 4 is index 2 here and
  // index 3 below.
  const int32_t price = static_cast<int32_t>(script().roomPrice[2]);  // room 4
  tempVar_->coinsTemp = price;
  script().roomUnlockBTN[3]->Click();
  EXPECT_EQ(tempVar_->coinsTemp, 0);
  EXPECT_EQ(tempVar_->roomLevelTemp, 4);
  // The three device tracks restart at level 1, the lockable categories at 0, which is locked.
  EXPECT_EQ(tempVar_->smartphoneLevelTemp, 1);
  EXPECT_EQ(tempVar_->internetLevelTemp, 1);
  EXPECT_EQ(tempVar_->entertainmentLevelTemp, 1);
  EXPECT_EQ(tempVar_->voiceOverLevelTemp, 0);
  EXPECT_EQ(tempVar_->challengeLevelTemp, 0);
  EXPECT_EQ(tempVar_->followersTemp, 77);
  // At once, before the save: no button can be pressed again.
  for (int room = 1; room <= 8; ++room) EXPECT_FALSE(Pressable(room)) << room;
  tempVar_->coinsTemp = price;  // even with the coins for another move
  script().SbloccaStanza4();
  script().SbloccaStanza5();
  EXPECT_EQ(tempVar_->coinsTemp, price);
  EXPECT_EQ(tempVar_->roomLevelTemp, 4);
  // Back to the balance the move left, because the save below is written from tempVar_ and must
  // show 0 coins.
  tempVar_->coinsTemp = 0;

  Frames(3);
  EXPECT_EQ(ReadSave().roomLevel, 3) << "saved before its 0.2 s";
  Seconds(0.25f);
  const PlayerDataClass saved = ReadSave();
  EXPECT_EQ(saved.roomLevel, 4);
  EXPECT_EQ(saved.coins, 0);
  EXPECT_EQ(saved.smartphoneLevel, 1);
  EXPECT_EQ(saved.voiceOver, 0);
  EXPECT_EQ(saved.followers, 77);
  Seconds(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), scene_names::LoadingScreen);
}

TEST_F(RoomUnlockTest, PanelClosedWithinTheWaitStillCompletesTheMove) {
  Boot(Record(1, 1'000'000));
  Open(rooms_.panel);
  script().SbloccaStanza2();
  // The file is read with no frame in between: closing the panel has to write the pending save
  // itself, or a paid move would be lost.
  rooms_.panel->SetActive(false);  // the back key in the next frame
  EXPECT_EQ(ReadSave().roomLevel, 2);
  Seconds(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), scene_names::LoadingScreen);
}

TEST_F(RoomUnlockTest, NotEnoughCoinsOpensTheOfferAndChangesNothing) {
  Boot(Record(1, 0));
  Open(rooms_.panel);
  tempVar_->coinsTemp = static_cast<int32_t>(script().roomPrice[0]) - 1;
  script().roomUnlockBTN[1]->Click();
  EXPECT_TRUE(coins_.panel->activeSelf());
  EXPECT_EQ(tempVar_->roomLevelTemp, 1);
  // The room stays for sale, so the player can come back with enough coins.
  EXPECT_TRUE(Pressable(2));
}

TEST_F(RoomUnlockTest, MissingOrEmptyRoomPricesLeaveEveryRoomUnbought) {
  for (const char* asset : {R"({"roomPrices": []})", "", "{"}) {
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    mark_ = Fakes::LogMark();
    // With 2,000,000,000 coins a refusal cannot come from a lack of money, which leaves the
    // unreadable prices as the reason.
    Boot(Record(1, 2'000'000'000), [asset](scenes::UpgradeTabParts&, scenes::RoomUnlockParts& r) {
      r.script->roomPricesJson = asset;
    });
    Open(rooms_.panel);
    EXPECT_TRUE(Logged("prezzi delle stanze non leggibili")) << asset;
    for (int room = 1; room <= 8; ++room) EXPECT_FALSE(Pressable(room)) << asset << room;
    EXPECT_EQ(Caption(2), Localization::Get("Bloccata"));
    script().SbloccaStanza2();
    EXPECT_EQ(tempVar_->roomLevelTemp, 1) << asset;
    EXPECT_EQ(tempVar_->coinsTemp, 2'000'000'000) << asset;
  }
}

// A price is held as a float: it is compared as one and charged as that float's whole amount,
// never more than the coins there are.
TEST_F(RoomUnlockTest, PricesAreHeldAsFloats) {
  // held is the price after rounding to a float, left the balance after the move. Above 16777216 a
  // float cannot hold every whole number, so 16777217 is held as 16777216 and leaves 1 of 16777217
  // coins. In the third row the held price is one above the coins, and 16777219 - 16777220 would
  // be -1; the charge stops at the coins there are, which leaves 0. The fourth row does the same
  // at the int32 limit.
  struct Case {
    int32_t coins;
    const char* price;
    float held;
    int32_t left;
  } cases[] = {
      {16777216, "16777217", 16777216.0f, 0},
      {16777217, "16777217", 16777216.0f, 1},  // the float of the coins equals the price
      {16777219, "16777220", 16777220.0f, 0},  // the coins' float rounds up to the price
      {2147483647, "2147483647", 2147483648.0f, 0},
      {2147483647, "2000000001", 2000000000.0f, 147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + c.price);
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    const std::string json = std::string(R"({"roomPrices": [{"room2": )") + c.price + "}]}";
    Boot(Record(1, c.coins), [json](scenes::UpgradeTabParts&, scenes::RoomUnlockParts& r) {
      r.script->roomPricesJson = json;
    });
    Open(rooms_.panel);
    EXPECT_EQ(script().roomPrice[0], c.held);
    script().SbloccaStanza2();
    EXPECT_EQ(tempVar_->roomLevelTemp, 2);
    EXPECT_EQ(tempVar_->coinsTemp, c.left);
  }
}

TEST_F(RoomUnlockTest, SbloccoStanzeSavesTheMoveOnceItIsInTheRecord) {
  Boot(Record(2, 500));
  SbloccoStanze* plain = nullptr;
  {
    SpawnScope scope;
    GameObject& holder = GameObject::Create("SbloccoStanze");
    plain = &holder.AddComponent<SbloccoStanze>();
    plain->tempVar = tempVar_;
    plain->loadSaveSystem = save_;
    plain->moneteInsufficientiPanel = coins_.panel;
    // The price equals the 500 coins of the record, so the first tap leaves 0.
    plain->jsonRoomPrice = R"({"roomPrices": [{"room3": 500}]})";
  }
  // A move through UnlockRoomScript would put this level back to 1; here the 9 has to stay.
  tempVar_->smartphoneLevelTemp = 9;
  Frames(1);
  plain->SbloccaStanza3();
  plain->SbloccaStanza3();  // a second tap pays nothing
  EXPECT_EQ(tempVar_->coinsTemp, 0);
  EXPECT_EQ(tempVar_->roomLevelTemp, 3);
  EXPECT_EQ(tempVar_->smartphoneLevelTemp, 9);  // no level reset
  Frames(2);
  // As with the panel, tempVar_ is ahead of the file until the wait is over.
  EXPECT_EQ(ReadSave().roomLevel, 2);
  Seconds(0.25f);
  EXPECT_EQ(ReadSave().roomLevel, 3);
  EXPECT_EQ(ReadSave().coins, 0);
}

}  // namespace
}  // namespace vz::test
