// Category entry states per room and level, through the component on a small list.
#include "game/economy/category_unlocking.h"

#include "economy_fixture.h"
#include "game/production/category_choice.h"
#include "platform/localization.h"

namespace vz::test {
namespace {

// Checks which of three states a category entry takes from the room and its own level, first as a
// plain function against a table, then through the list component. ShowList writes the room and
// the levels into the mirror and reopens the list, and Expect reads the result back from the
// overlay, the button and the caption. Boot has to run before BuildList, because BuildList hands
// the component the mirror that the booted scene creates.
TEST(CategoryStates, ByRoomAndLevel) {
  using S = CategoryEntryState;
  // Rows: rooms 1..8; columns: VoiceOver ... Cucina, each at level 0 and at level 1.
  const char* table[8] = {"LLLLLL", "ULLLLL", "UULLLL", "UUULLL",
                          "UUUULL", "UUUULL", "UUUUUL", "UUUUUU"};
  // Rooms count from 1 and the table from 0, so room 3 reads table[2], "UULLLL", and opens entries
  // 0 and 1. Rooms 5 and 6 have equal rows, as no category opens for the first time in room 6.
  for (int room = 1; room <= 8; ++room)
    for (int l = 0; l < 6; ++l) {
      const bool opened = table[room - 1][l] == 'U';
      EXPECT_EQ(EntryStateOf(l, room, 0), opened ? S::ToUnlock : S::RoomLocked) << room << " " << l;
      EXPECT_EQ(EntryStateOf(l, room, 1), opened ? S::Recordable : S::RoomLocked)
          << room << " " << l;
    }
  EXPECT_EQ(EntryStateOf(4, 6, 50), S::RoomLocked);  // a level above 0 does not open it early
}

class UnlockerTest : public EconomyTest {
 protected:
  // Six entries with their captions and overlays, the choice component and the panel.
  void BuildList() {
    SpawnScope scope;
    GameObject& root = GameObject::Create("List");
    // The list is wired while inactive; its first activation comes from ShowList, when the room
    // and levels are already set.
    root.SetActive(false);
    GameObject& newVlip = GameObject::Create("NewVlip");
    newVlip.SetActive(false);
    GameObject& timer = GameObject::Create("Timer");
    timer.SetActive(false);
    panel_ = &GameObject::Create("CategoriaDaSbloccarePanel");
    panel_->SetActive(false);
    choice_ = &GameObject::Create("Choice").AddComponent<SelectedVeravoz>();
    choice_->newVlipPanel = &newVlip;
    choice_->categoryListPanel = &root;
    choice_->vlipTimerObject = &timer;
    unlocker_ = &root.AddComponent<UnlockerCategory>();
    unlocker_->selectedVeravoz = choice_;
    unlocker_->tempVar = tempVar_;
    unlocker_->categoriaDaSbloccarePanel = panel_;
    // One index ties an entry, its caption and its overlay together. The overlay is a sibling of
    // its entry under the root, not a child of it.
    for (size_t l = 0; l < 6; ++l) {
      GameObject& entry = GameObject::Create("Entry" + std::to_string(l), &root.transform());
      buttons_[l] = &entry.AddComponent<Button>();
      texts_[l] = &entry.AddComponent<Text>();
      locks_[l] = &GameObject::Create("Lock" + std::to_string(l), &root.transform());
      unlocker_->categoryBtn[l] = buttons_[l];
      unlocker_->categoryText[l] = texts_[l];
      unlocker_->lockedPanel[l] = locks_[l];
    }
    list_ = &root;
  }
  void ShowList(int room, std::array<int32_t, 6> levels) {
    tempVar_->roomLevelTemp = room;
    for (int l = 0; l < 6; ++l) TrackLevel(*tempVar_, l + 3) = levels[static_cast<size_t>(l)];
    // Switching off first makes the next line a real activation even when the list is already
    // open, so the entries are computed from the new values.
    list_->SetActive(false);
    list_->SetActive(true);
  }
  // RoomLocked and ToUnlock share the caption and the disabled button, so only the overlay tells
  // them apart.
  void Expect(int l, CategoryEntryState s) {
    const auto i = static_cast<size_t>(l);
    const bool recordable = s == CategoryEntryState::Recordable;
    EXPECT_EQ(locks_[i]->activeSelf(), s == CategoryEntryState::RoomLocked) << l;
    EXPECT_EQ(buttons_[i]->interactable, recordable) << l;
    EXPECT_EQ(texts_[i]->text, Localization::Get(recordable ? "Registra" : "DaSbloccare")) << l;
  }

  GameObject* list_ = nullptr;
  GameObject* panel_ = nullptr;
  SelectedVeravoz* choice_ = nullptr;
  UnlockerCategory* unlocker_ = nullptr;
  std::array<Button*, 6> buttons_{};
  std::array<Text*, 6> texts_{};
  std::array<GameObject*, 6> locks_{};
};

TEST_F(UnlockerTest, EntriesFollowTheRoomAndTheFirstPurchase) {
  Boot(Record(1, 0));
  BuildList();
  using S = CategoryEntryState;
  ShowList(1, {0, 0, 0, 0, 0, 0});
  for (int l = 0; l < 6; ++l) Expect(l, S::RoomLocked);
  ShowList(2, {0, 0, 0, 0, 0, 0});
  Expect(0, S::ToUnlock);
  Expect(1, S::RoomLocked);
  ShowList(2, {1, 0, 0, 0, 0, 0});  // after the first purchase and the next opening
  Expect(0, S::Recordable);
  ShowList(6, {3, 3, 3, 3, 3, 3});
  for (int l = 0; l < 4; ++l) Expect(l, S::Recordable);
  Expect(4, S::RoomLocked);
  Expect(5, S::RoomLocked);
  EXPECT_TRUE(Logged("challenge livello superiore a zero, puoi registrare il video"));
}

TEST_F(UnlockerTest, TapOnAnEntryToUnlockOpensThePanelAndRecordsNothing) {
  Boot(Record(2, 0));
  BuildList();
  ShowList(2, {0, 0, 0, 0, 0, 0});
  unlocker_->CheckVoiceOverButton();
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_TRUE(list_->activeSelf());
  // Closed by hand so that the later check proves the second call did not open it.
  panel_->SetActive(false);
  ShowList(2, {4, 0, 0, 0, 0, 0});
  unlocker_->CheckVoiceOverButton();
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(list_->activeSelf());  // the new-vlip panel took its place
  EXPECT_TRUE(choice_->newVlipPanel->activeSelf());
}

}  // namespace
}  // namespace vz::test
