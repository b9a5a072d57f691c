// Player creation: the nickname rule, the error panel and its back-key closes, the nickname
// preference, and the first wardrobe's choice labels in both languages.
#include "game/flow/player_creation.h"

#include "engine/runtime.h"
#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/avatar/avatar_appearance.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"

namespace vz {
namespace {

using test::FlowTest;

// Blanks are neither trimmed nor counted as empty, so a single space passes as readily as a
// 300-character text. A change that strips spaces or caps the length fails here.
TEST(Nickname, OnlyTheEmptyTextIsRefused) {
  struct Case {
    std::string nickname;
    bool accepted;
  };
  const Case cases[] = {{"", false},
                        {" ", true},
                        {"    ", true},
                        {"Zoë B", true},
                        {"\xF0\x9F\x98\x80 star", true},  // an emoji
                        {std::string(300, 'x'), true},    // no length limit
                        {" lead and trail ", true}};
  // The quotes in the failure message keep nicknames made of spaces visible.
  for (const Case& c : cases)
    EXPECT_EQ(NicknameAccepted(c.nickname), c.accepted) << '"' << c.nickname << '"';
}

class CreationTest : public FlowTest {
 protected:
  // Call this before any other helper, since they all go through the pointers it fills. The
  // objects belong to the booted scene, so a second boot in one test has to look them up again.
  void BootCreation() {
    BootScene("0_CreaGiocatore");
    loadUserName = GameObject::Find("CreationController")->GetComponent<LoadUserName>();
    saveNickname = GameObject::Find("CreationController")->GetComponent<SaveNickname>();
    tempVar = GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
    ASSERT_TRUE(loadUserName && saveNickname && tempVar);
  }
  // Sets the field's text without submitting it; the nickname rule runs when the test then calls
  // CheckName().
  void Type(const std::string& text) { loadUserName->inputField->SetText(text); }
  // The panel is reached through the component's own reference, so a test can still ask about it
  // while it is hidden.
  GameObject& ErrorPanel() { return *loadUserName->checkNamePanel; }
  GameObject& WelcomePanel() { return *loadUserName->panel; }

  LoadUserName* loadUserName = nullptr;
  SaveNickname* saveNickname = nullptr;
  TempVar_FromJsonClass* tempVar = nullptr;
};

TEST_F(CreationTest, EmptyNicknameOpensTheErrorPanelAndLeavesTheMirror) {
  BootCreation();
  // A marker value: if a refused nickname were copied anyway, the empty text would replace
  // "before".
  tempVar->nicknameTemp = "before";
  Type("");
  loadUserName->CheckName();
  EXPECT_TRUE(ErrorPanel().activeSelf());
  EXPECT_FALSE(WelcomePanel().activeSelf());
  EXPECT_EQ(tempVar->nicknameTemp, "before");
  EXPECT_FALSE(Logged("carico il nickname sulla variabile"));
}

TEST_F(CreationTest, NicknameOfSpacesIsTakenAsTyped) {
  BootCreation();
  Type("   ");
  loadUserName->CheckName();
  EXPECT_FALSE(ErrorPanel().activeSelf());
  EXPECT_TRUE(WelcomePanel().activeSelf());
  EXPECT_EQ(tempVar->nicknameTemp, "   ");
  // An accepted nickname lands in two places, the mirror and playerName, both with the three
  // spaces intact.
  EXPECT_EQ(loadUserName->playerName, "   ");
  EXPECT_TRUE(Logged("[info] carico il nickname sulla variabile"));
}

TEST_F(CreationTest, ContinueStoresThePreferenceAndSavesTheNickname) {
  BootCreation();
  // An accented letter and an emoji show that multi-byte characters survive both the preference
  // and the save.
  Type("Zoë 😀");
  loadUserName->CheckName();
  Frames(1);  // the mirror's copy-back puts it into the record
  auto* next = GameObject::Find("WelcomePanel/Box/ContinueButton")->GetComponent<Button>();
  ASSERT_NE(next, nullptr);
  next->Click();
  // No frame runs between the click and these two reads, so the click itself must have written the
  // preference and the save before the scene changes.
  EXPECT_EQ(PlayerPrefs::GetString(pref::PlayerNickname), "Zoë 😀");
  EXPECT_EQ(ReadSave().nickname, "Zoë 😀");
  ASSERT_TRUE(RunUntilScene("00_LoadingScreen_FirstPlay", 3));
}

TEST_F(CreationTest, BackKeyClosesTheErrorPanel) {
  BootCreation();
  Type("");
  loadUserName->CheckName();
  Frames(1);
  ASSERT_TRUE(ErrorPanel().activeSelf());
  runtime_->PressBack();
  runtime_->SetBackHeld(true);
  // The key counts as held for this one frame and is released before the longer wait.
  Frames(1);
  runtime_->SetBackHeld(false);
  // Long enough for the animated close too, so this test passes whichever close hides the panel;
  // the next one tells them apart.
  Seconds(0.6f);
  EXPECT_FALSE(ErrorPanel().activeSelf());
}

TEST_F(CreationTest, BackKeyMakesBothClosesReact) {
  // The press both starts the animated close and, held, hides the panel at once.
  BootCreation();
  auto* animation = ErrorPanel().GetComponent<CheckName_Animation>();
  ASSERT_NE(animation, nullptr);
  Type("");
  loadUserName->CheckName();
  // The opening slide must be over first. With the box at 0, finding it a canvas height lower at
  // the end proves that the close moved it.
  Seconds(0.5f);
  ASSERT_NEAR(animation->panel->transform().localPosition.y, 0, 1e-3);
  runtime_->PressBack();
  runtime_->SetBackHeld(true);
  Frames(1);
  runtime_->SetBackHeld(false);
  EXPECT_FALSE(ErrorPanel().activeSelf());  // the immediate hide
  Seconds(0.6f);                            // the close tweens run on the hidden panel
  EXPECT_NEAR(animation->panel->transform().localPosition.y, -UI::ReferenceSize().y, 1e-3);
  EXPECT_NEAR(animation->background->alpha, 0, 1e-3);
}

TEST_F(CreationTest, RetryAnimatesTheErrorPanelOut) {
  BootCreation();
  Type("");
  loadUserName->CheckName();
  Seconds(0.5f);
  auto* retry = GameObject::Find("CheckNamePanel/Box/RetryButton")->GetComponent<Button>();
  ASSERT_NE(retry, nullptr);
  retry->Click();
  EXPECT_TRUE(ErrorPanel().activeSelf());  // the box slides away first
  // Unlike the held back key, the button hides nothing at once: the panel stays active until its
  // slide out has ended.
  Seconds(0.6f);
  EXPECT_FALSE(ErrorPanel().activeSelf());
}

class CreationWindowTest : public CreationTest, public testing::WithParamInterface<Vector2> {};

// At any window size the box starts and ends a whole canvas height below its place: off screen.
TEST_P(CreationWindowTest, ErrorPanelSlidesInFromBelowTheScreenAndOutAgain) {
  BootCreation();
  // The window is resized after the boot but before the panel opens, so the slide has to come out
  // right for the new size.
  runtime_->SetScreenSize(GetParam());
  auto* animation = ErrorPanel().GetComponent<CheckName_Animation>();
  ASSERT_NE(animation, nullptr);
  GameObject& box = *animation->panel;
  // In canvas units, not window pixels: in the 540x960 window the box still travels 1920, not 960.
  const float height = 1920;
  Type("");
  loadUserName->CheckName();
  // Checked before any frame runs, so opening the panel must itself put the box below the screen
  // and make the background transparent; otherwise the box would flash in place.
  EXPECT_FLOAT_EQ(box.transform().localPosition.y, -height);
  EXPECT_FLOAT_EQ(animation->background->alpha, 0);
  Seconds(0.08f);  // still in its 0.1 s delay
  EXPECT_FLOAT_EQ(box.transform().localPosition.y, -height);
  // Now 0.58 s after opening, which leaves 0.48 s for the slide once the 0.1 s delay is over.
  Seconds(0.5f);
  EXPECT_NEAR(box.transform().localPosition.y, 0, 1e-3);
  EXPECT_NEAR(animation->background->alpha, 1, 1e-3);
  animation->ClosePanel();
  // The panel is still active 0.25 s into the close and hidden by 0.55 s, so the hide waits for
  // the slide.
  Seconds(0.25f);
  EXPECT_TRUE(ErrorPanel().activeSelf());
  Seconds(0.3f);
  EXPECT_NEAR(box.transform().localPosition.y, -height, 1e-3);
  EXPECT_NEAR(animation->background->alpha, 0, 1e-3);
  EXPECT_FALSE(ErrorPanel().activeSelf());
}

// The reference shape, the same shape at half size, and a landscape window.
INSTANTIATE_TEST_SUITE_P(Windows, CreationWindowTest,
                         testing::Values(Vector2{1080, 1920}, Vector2{540, 960},
                                         Vector2{1440, 900}));

TEST_F(CreationTest, InstructionsBoxLeavesByTheCanvasWidth) {
  BootCreation();
  auto* close =
      GameObject::Find("InstructionsPanel")->GetComponent<Close_CreaPersonaggioISTRUZIONI>();
  ASSERT_NE(close, nullptr);
  close->ClosePanel();
  Seconds(0.6f);  // tweens run on though the panel is hidden
  // The box drops along y, yet by the canvas width, where the error panel's box drops by the
  // height.
  EXPECT_NEAR(close->panel->transform().localPosition.y, -UI::ReferenceSize().x, 1e-3);
  EXPECT_NEAR(close->backgroud->alpha, 0, 1e-3);
}

TEST_F(CreationTest, InstructionsCloseAtOnce) {
  BootCreation();
  GameObject* instructions = GameObject::Find("InstructionsPanel");
  ASSERT_NE(instructions, nullptr);
  instructions->GetComponent<Close_CreaPersonaggioISTRUZIONI>()->ClosePanel();
  // No frame has run since ClosePanel(), so the hide belongs to the call itself and does not wait
  // for the tweens.
  EXPECT_FALSE(instructions->activeSelf());
}

TEST_F(CreationTest, TermsShowUntilAcceptedThenHowToPlay) {
  BootCreation();
  Frames(1);
  EXPECT_NE(GameObject::Find("TermPanel"), nullptr);
  GameObject::Find("TermPanel/Box/AcceptButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(pref::TermsAccettati), 1);
  // Find returning null is the sign that the terms are gone; the click does this without a frame
  // in between.
  EXPECT_EQ(GameObject::Find("TermPanel"), nullptr);
  ASSERT_NE(GameObject::Find("ComeGiocarePanel"), nullptr);
  GameObject::Find("ComeGiocarePanel/Box/VideoButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(Fakes::LastOpenedUrl(), "https://video.test/");
  GameObject::Find("ComeGiocarePanel/Box/DoneButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(PlayerPrefs::GetInt(pref::TutorialDone), 1);
  EXPECT_EQ(GameObject::Find("ComeGiocarePanel"), nullptr);
  // Accepted once: the next visit starts without the terms.
  runtime_->Quit();
  // Preferences outlive the runtime, so TermsAccettati is still 1 at this second boot.
  BootCreation();
  Frames(1);
  EXPECT_EQ(GameObject::Find("TermPanel"), nullptr);
}

TEST_F(CreationTest, TermsLinksOpenTheirPages) {
  BootCreation();
  Frames(1);
  GameObject::Find("TermPanel/Box/TermsButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(Fakes::LastOpenedUrl(), "https://terms.test/");
  // The terms panel stays open after a link is followed, so its second button can still be found
  // and clicked.
  GameObject::Find("TermPanel/Box/PrivacyButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(Fakes::LastOpenedUrl(), "https://privacy.test/");
}

// ---- choice labels ------------------------------------------------------------

class ChoiceLabelTest : public FlowTest {
 protected:
  void BootLabels() {
    Boot([this] {
      GameObject& go = GameObject::Create("Editor");
      editor = &go.AddComponent<ChangeMaterials>();
      labels = &go.AddComponent<CreatePlayerText>();
      // The labels read their counters through this reference, wired by hand because the test
      // builds its own small scene.
      labels->changeMaterials = editor;
      // Pointers to the members themselves, so the loop below can assign a new Text to each one.
      Ref<Text>* fields[] = {&labels->skinColor,  &labels->hairColor,  &labels->shirtColor,
                             &labels->pantsColor, &labels->shoesColor, &labels->hairModel,
                             &labels->shirtModel, &labels->pantsModel};
      int i = 0;
      for (Ref<Text>* f : fields)
        *f = &GameObject::Create("Label" + std::to_string(i++)).AddComponent<Text>();
    });
  }
  ChangeMaterials* editor = nullptr;
  CreatePlayerText* labels = nullptr;
};

TEST_F(ChoiceLabelTest, EachLabelShowsItsWordAndCounterUnchanged) {
  BootLabels();  // ChangeMaterials has no parts here: its repaint logs, the labels do not care
  // Word and counter together make eight different texts, so two swapped labels would be noticed.
  // Zero must show as 0, not be shifted to 1.
  editor->skinColorCounter = 6;
  editor->hairColourCounter = 11;
  editor->shirtColourCounter = 0;
  editor->pantsColourCounter = 8;
  editor->shoesColourCounter = 3;
  editor->hairModelCounter = 2;
  editor->shirtModelCounter = 1;
  editor->pantsModelCounter = 0;
  Frames(1);
  const std::pair<const Ref<Text>*, const char*> italian[] = {
      {&labels->skinColor, "Colore 6"},   {&labels->hairColor, "Colore 11"},
      {&labels->shirtColor, "Colore 0"},  {&labels->pantsColor, "Colore 8"},
      {&labels->shoesColor, "Colore 3"},  {&labels->hairModel, "Modello 2"},
      {&labels->shirtModel, "Modello 1"}, {&labels->pantsModel, "Modello 0"}};
  for (const auto& [label, text] : italian) EXPECT_EQ((*label)->text, text);

  Localization::SetLanguage("en");
  // The skin counter stays at 6, so its label must change for the language alone; the hair model
  // changes both word and number.
  editor->hairModelCounter = 3;
  Frames(1);
  EXPECT_EQ(labels->skinColor->text, "Colour 6");
  EXPECT_EQ(labels->hairModel->text, "Model 3");
  // ChoiceLabel joins the word it is given to the number without translating: "Colore" stays
  // Italian while the language is English.
  EXPECT_EQ(ChoiceLabel("Colore", 10), "Colore 10");
}

}  // namespace
}  // namespace vz
