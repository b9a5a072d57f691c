// The settings' components on small scenes: the music switch and the music object, the
// sensitivity markers, the review reward once, the bug report's mail draft, and the room's
// settings button.
#include "game/shell/settings.h"

#include "engine/render.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/os.h"
#include "shell_fixture.h"

namespace vz::test {
namespace {

// Each test boots its own small scene and works through the raw pointers in Panel. They are filled
// while the scene is built and point into it, so a Panel is of use only until its runtime is quit;
// a test that boots again has to take a new one.
class SettingsTest : public ShellTest {
 protected:
  struct Panel {
    SettingsMainPanel* settings = nullptr;
    Button* music = nullptr;
    Text* label = nullptr;
    GameObject* notice = nullptr;
    GameObject* hint = nullptr;
    TempVar_FromJsonClass* tempVar = nullptr;
  };
  // The main panel with its music button, notice and review hint; opened at once unless not.
  Panel BootPanel(bool open = true) {
    Panel p;
    // The objects are made inside the build step, and the lambda captures by reference so that it
    // can fill p and read open before Boot returns.
    Boot([&] {
      GameObject& saves = Object("SaveSystem");
      auto& system = saves.AddComponent<JSON_LoadSaveSystem>();
      p.tempVar = &Object("TempVar").AddComponent<TempVar_FromJsonClass>();
      p.tempVar->loadSaveSystem = &system;
      GameObject& panel = UiObject("SettingsPanel");
      p.music = &UiObject("Music", &panel.transform()).AddComponent<Button>();
      p.label = &UiObject("Label", &p.music->transform()).AddComponent<Text>();
      // The notice is a root object rather than a child of the panel, and it starts hidden, so
      // finding it active later means the panel's code has shown it.
      p.notice = &UiObject("Notice");
      p.notice->SetActive(false);
      p.hint = &UiObject("Hint", &panel.transform());
      auto& s = panel.AddComponent<SettingsMainPanel>();
      s.tempVar = p.tempVar;
      s.loadSaveSystem = &system;
      // Two plainly different colours, so a test can tell which of the pair was copied onto the
      // button.
      s.onButtonColor = kOn;
      s.offButtonColor = kOff;
      s.disableMusicButton = p.music;
      s.musicButtonText = p.label;
      s.panelSalvaImpostazioni = p.notice;
      s.moneteReviewText = p.hint;
      p.settings = &s;
      // The panel's active state is set last, when every reference is wired. With open false the
      // panel stays closed, and a test can change prefs or texts before activating it, which is
      // what makes it read the stored setting.
      panel.SetActive(open);
    });
    return p;
  }
  static constexpr Color kOn{0, 1, 0, 1};
  static constexpr Color kOff{1, 0, 0, 1};
};

// The stored value runs opposite to what the name suggests: Audio 0 is music on and 1 is music
// off, so a fresh install reading 0 shows "ON".
TEST_F(SettingsTest, FreshInstallShowsMusicOnWithTheOnColoursAndTheReviewHint) {
  Panel p = BootPanel();
  EXPECT_EQ(p.label->text, "ON");
  EXPECT_EQ(p.music->colors.normalColor, kOn);
  EXPECT_EQ(p.music->colors.highlightedColor, kOn);
  EXPECT_EQ(p.music->colors.pressedColor, kOn);
  EXPECT_EQ(p.music->colors.selectedColor, kOn);
  EXPECT_TRUE(p.hint->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(pref::Audio), 0);
}

TEST_F(SettingsTest, TheMusicButtonTwiceComesBackAndShowsTheNoticeEachTime) {
  Panel p = BootPanel();
  // Taken before the first press, because the switch recolours four states of the button's colour
  // block and has to carry its other fields over unchanged.
  const Color disabled = p.music->colors.disabledColor;
  const float fade = p.music->colors.fadeDuration;
  p.settings->MusicButton();
  EXPECT_TRUE(p.notice->activeSelf());
  EXPECT_EQ(p.label->text, "OFF");
  EXPECT_EQ(p.music->colors.normalColor, kOff);
  EXPECT_EQ(p.music->colors.pressedColor, kOff);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::Audio), 1);
  EXPECT_EQ(p.music->colors.disabledColor, disabled) << "the disabled colour stays";
  EXPECT_EQ(p.music->colors.fadeDuration, fade);
  // Hidden by hand between the presses; otherwise the notice left from the first press would
  // satisfy the check after the second.
  p.notice->SetActive(false);
  p.settings->MusicButton();
  EXPECT_TRUE(p.notice->activeSelf());
  EXPECT_EQ(p.label->text, "ON");
  EXPECT_EQ(p.music->colors.normalColor, kOn);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::Audio), 0);
}

TEST_F(SettingsTest, OpeningFollowsTheStoredMusicAndLeavesAnUnknownValueAlone) {
  struct Case {
    int audio;
    const char* label;
  };
  // Audio 5 is neither on nor off, so the label keeps the "?" written below and the pref keeps its
  // 5: opening does not correct a value it doesn't know.
  for (const Case c : {Case{1, "OFF"}, Case{0, "ON"}, Case{5, "?"}}) {
    PlayerPrefs::SetInt(pref::Audio, c.audio);
    Panel p = BootPanel(false);
    // Written after the boot and before the opening, so whatever the label holds afterwards is the
    // work of the opening alone.
    p.label->text = "?";
    p.settings->gameObject().SetActive(true);
    EXPECT_EQ(p.label->text, c.label) << "Audio " << c.audio;
    EXPECT_EQ(PlayerPrefs::GetInt(pref::Audio), c.audio);
    // The runtime is shut down and dropped in each round so that the next BootPanel starts from a
    // new scene with the next stored value.
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(SettingsTest, TheReviewPaysOnceSavedAtOnceAndAlwaysOpensTheStorePage) {
  PlayerDataClass r;
  r.roomLevel = 1;
  r.coins = 40;
  WriteSave(r);
  Panel p = BootPanel();
  Frames(1);
  p.settings->LasciaUnaRecensioneButton();
  EXPECT_EQ(Fakes::LastOpenedUrl(), Settings::Get(Settings::kGameStorePage));
  // The reward is 500 coins: the save's 40 become 540. The coins change in tempVar first and are
  // then compared with the save on disk.
  EXPECT_EQ(p.tempVar->coinsTemp, 540);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::ReviewDone), 1);
  // No frame runs between the press and this read, so the save must have been written inside the
  // button's own call.
  EXPECT_EQ(ReadSave().coins, 540) << "the reward is on disk as soon as it is paid";
  OS::OpenURL("https://elsewhere.test/");  // to tell a second opening from the first
  p.settings->LasciaUnaRecensioneButton();
  EXPECT_EQ(Fakes::LastOpenedUrl(), Settings::Get(Settings::kGameStorePage));
  // Two frames pass before the coins are read again, so a payment made a little later than the
  // press would show up as well.
  Frames(2);
  EXPECT_EQ(p.tempVar->coinsTemp, 540) << "a second review paid again";
  // The hint is gone at the next opening too.
  p.settings->gameObject().SetActive(false);
  p.settings->gameObject().SetActive(true);
  EXPECT_FALSE(p.hint->activeSelf());
}

TEST_F(SettingsTest, TheReviewRewardSaturatesInsteadOfWrapping) {
  PlayerDataClass r;
  r.roomLevel = 1;
  // Only 100 below the limit, so the 500 reward would go 400 past INT32_MAX; the total has to stop
  // at the limit instead of turning negative.
  r.coins = INT32_MAX - 100;
  WriteSave(r);
  Panel p = BootPanel();
  Frames(1);
  p.settings->LasciaUnaRecensioneButton();
  EXPECT_EQ(p.tempVar->coinsTemp, INT32_MAX);
}

TEST_F(SettingsTest, TheBugReportIsAnEscapedMailDraft) {
  // The literal is split in the middle of an escape: the closing "%" and the "20IDLE" on the next
  // line join into "%20IDLE". The body ends in an escaped colon, space and line break, where the
  // player goes on writing.
  const std::string expected =
      "mailto:support@example.com?subject=Report%20BUG&body=I%20found%20this%20bug%20in%20Veravoz%"
      "20IDLE%3A%20%0D%0A";
  EXPECT_EQ(BugReportMailAddress("support@example.com"), expected);
  Panel p = BootPanel();
  p.settings->ReportViaEmail();
  EXPECT_EQ(Fakes::LastOpenedUrl(), expected);
  // A literal plus is escaped before spaces become %20, so it stays a plus for the reader.
  EXPECT_EQ(BugReportMailAddress("a@b.c").find('+'), std::string::npos);
  // EscapeURL alone writes a space as "+" and a real plus as "%2B". Any "+" left in its output
  // therefore stands for a space, and turning those into "%20" afterwards cannot damage a plus
  // that was typed.
  EXPECT_EQ(OS::EscapeURL("a+b c"), "a%2Bb+c");
}

class SensitivityTest : public ShellTest {
 protected:
  AltreImpostazioniPanel* panel = nullptr;
  GameObject* notice = nullptr;
  // The three texts start visible and the three buttons enabled, which Markers() spells "BMA/bma";
  // that is what an unknown stored value leaves in place. Each call replaces panel and notice, so
  // pointers from an earlier boot are not to be kept.
  void BootPage() {
    Boot([&] {
      GameObject& page = UiObject("Page");
      panel = &page.AddComponent<AltreImpostazioniPanel>();
      panel->bassaText = &UiObject("Bassa", &page.transform());
      panel->mediaText = &UiObject("Media", &page.transform());
      panel->altaText = &UiObject("Alta", &page.transform());
      panel->bassaBtn = &UiObject("BassaBtn", &page.transform()).AddComponent<Button>();
      panel->mediaBtn = &UiObject("MediaBtn", &page.transform()).AddComponent<Button>();
      panel->altaBtn = &UiObject("AltaBtn", &page.transform()).AddComponent<Button>();
      notice = &UiObject("Riavvia");
      notice->SetActive(false);
      panel->riavviaPanel = notice;
    });
  }
  // Which marker shows and which button is off, as "BMA" letters (lower case: hidden/on).
  std::string Markers() const {
    // The case of the second half is reversed: a capital there means the button cannot be pressed.
    // The chosen option thus reads the same on both sides, as in "bMa/bMa", where only the middle
    // text shows and only the middle button is off.
    std::string s;
    s += panel->bassaText->activeSelf() ? 'B' : 'b';
    s += panel->mediaText->activeSelf() ? 'M' : 'm';
    s += panel->altaText->activeSelf() ? 'A' : 'a';
    s += '/';
    s += panel->bassaBtn->interactable ? 'b' : 'B';
    s += panel->mediaBtn->interactable ? 'm' : 'M';
    s += panel->altaBtn->interactable ? 'a' : 'A';
    return s;
  }
};

TEST_F(SensitivityTest, OpeningMarksTheStoredChoice) {
  struct Case {
    int stored;
    const char* markers;
  };
  // An unknown value changes nothing: every marker as built, every button on.
  for (const Case c : {Case{0, "bMa/bMa"}, Case{1, "Bma/Bma"}, Case{2, "bmA/bmA"},
                       Case{3, "BMA/bma"}, Case{-1, "BMA/bma"}}) {
    // The stored numbers do not follow the order on the page: 0 is the middle choice, 1 the low
    // one and 2 the high one. The pref is set before the boot because the page reads it as it
    // opens.
    PlayerPrefs::SetInt(pref::SensibilitaRotazione, c.stored);
    BootPage();
    EXPECT_EQ(Markers(), c.markers) << "stored " << c.stored;
    // Opening only reflects the stored choice; the restart notice belongs to making a choice.
    EXPECT_FALSE(notice->activeSelf());
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(SensitivityTest, EachChoiceStoresItsValueMarksItAndShowsTheRestartNotice) {
  struct Case {
    void (AltreImpostazioniPanel::*op)();
    int value;
    const char* markers;
  };
  // The middle choice comes last, after the high one has been stored, so its 0 and its markers
  // must really be written and cannot be left over from the opening.
  const Case cases[] = {{&AltreImpostazioniPanel::SetBassaSensibility, 1, "Bma/Bma"},
                        {&AltreImpostazioniPanel::SetAltaSensibility, 2, "bmA/bmA"},
                        {&AltreImpostazioniPanel::SetMediaSensibility, 0, "bMa/bMa"}};
  BootPage();
  AltreImpostazioniPanel& page = *panel;
  for (const Case& c : cases) {
    // Hidden again before each choice, so every one of the three has to show the notice itself.
    notice->SetActive(false);
    (page.*c.op)();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(pref::SensibilitaRotazione), c.value);
    EXPECT_EQ(Markers(), c.markers);
  }
}

class MusicTest : public ShellTest {
 protected:
  // A scene with one music object; a reference to its source, taken as it was made.
  Ref<AudioSource> BootMusic() {
    // A Ref turns false once its object is destroyed, which lets the tests ask whether the source
    // still lives; a raw pointer could not be checked that way.
    Ref<AudioSource> source;
    Boot([&] {
      GameObject& music = Object("BackgroundMusic");
      auto& s = music.AddComponent<AudioSource>();
      s.clip = "music_loop";
      s.loop = true;
      music.AddComponent<BackgroudMusicScript>().audioSource = &s;
      source = &s;
    });
    return source;
  }
};

TEST_F(MusicTest, OneMusicObjectFollowsTheSettingWhenMadeAndSurvivesScenes) {
  Ref<AudioSource> first = BootMusic();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(first->gameObject().persistent());
  // The switch does not stop music that plays.
  PlayerPrefs::SetInt(pref::Audio, 1);
  // A new scene with its own music object: the live one stays, the newcomer goes.
  AudioSource* second = nullptr;
  SceneManager::RegisterScene("music-second", [&] {
    GameObject& music = Object("BackgroundMusic");
    // Used only to wire the newcomer's script. It is not read after the load, because the newcomer
    // and its source are destroyed as a duplicate.
    second = &music.AddComponent<AudioSource>();
    music.AddComponent<BackgroudMusicScript>().audioSource = second;
  });
  SceneManager::LoadScene("music-second");
  Frames(1);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isPlaying());
  Frames(1);
  // Both lists are counted, since the survivor is persistent while a newcomer that failed to go
  // could still sit among the scene's roots. Looking at one list alone could miss a second music
  // object.
  int alive = 0;
  for (GameObject* g : SceneManager::PersistentObjects())
    if (g->GetComponent<BackgroudMusicScript>()) ++alive;
  for (GameObject* g : SceneManager::RootObjects())
    if (g->GetComponent<BackgroudMusicScript>()) ++alive;
  EXPECT_EQ(alive, 1);
}

TEST_F(MusicTest, MusicSwitchedOffStopsAndRemovesTheNewObject) {
  PlayerPrefs::SetInt(pref::Audio, 1);
  Ref<AudioSource> source = BootMusic();
  Frames(1);
  EXPECT_FALSE(source) << "a music object made with the music off is destroyed";
  // The static instance has to read as empty too, as it belongs to the class and not to a scene,
  // and the next boot must be able to put its own object there.
  EXPECT_FALSE(BackgroudMusicScript::backgroudMusicInstance);
  // Switched on again: the next music object plays.
  PlayerPrefs::SetInt(pref::Audio, 0);
  // The setting is applied when a music object is made, so switching it back on takes a new boot
  // to show.
  runtime_->Quit();
  runtime_.reset();
  Ref<AudioSource> again = BootMusic();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isPlaying());
}

TEST_F(SettingsTest, TheRoomSettingsButtonOpensAndClosesAfterAMoment) {
  Room_UI* ui = nullptr;
  GameObject *panel = nullptr, *button = nullptr;
  Boot([&] {
    ui = &Object("RoomServices").AddComponent<Room_UI>();
    panel = &Object("SettingsPanel");
    panel->SetActive(false);
    button = &Object("SettingsButton");
    ui->settingsPanel = panel;
    ui->settingsButton = button;
  });
  ui->OpenSettingsPanel();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  ui->CloseSettingsPanel();
  // The two waits bracket the delay: the panel is still there after 0.25 s and gone by 0.35 s,
  // when the button comes back. No slide is wired here, so this is the plain delayed close.
  Seconds(0.25f);
  EXPECT_TRUE(panel->activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(button->activeSelf());
}

// With the panel's slide wired (as the room does), closing plays the slide-out: the card moves
// away at once and the panel goes when it is out of sight, not before.
TEST_F(SettingsTest, TheRoomSettingsCloseSlidesTheCardOut) {
  Room_UI* ui = nullptr;
  GameObject *panel = nullptr, *button = nullptr, *box = nullptr;
  Boot([&] {
    ui = &Object("RoomServices").AddComponent<Room_UI>();
    panel = &UiObject("SettingsPanel");
    GameObject& backdrop = UiObject("Backdrop", &panel->transform());
    box = &UiObject("Box", &panel->transform());
    auto& slide = panel->AddComponent<Open_Panel_Anim>();
    slide.box = box;
    slide.backgroud = &backdrop.AddComponent<CanvasGroup>();
    // Closed only after the slide has its card and backdrop, so the first OpenSettingsPanel
    // activates a fully wired panel.
    panel->SetActive(false);
    button = &Object("SettingsButton");
    ui->settingsPanel = panel;
    ui->settingsButton = button;
    ui->settingsSlide = &slide;
  });
  ui->OpenSettingsPanel();
  Seconds(0.7f);  // slid in
  // An assertion that ends the test, because the later check for a card below -100 means something
  // only if the card had first come to rest near 0.
  ASSERT_NEAR(box->transform().localPosition.y, 0, 1);
  ui->CloseSettingsPanel();
  ui->CloseSettingsPanel();  // a second tap changes nothing
  // Times run from the first close: at 0.4 s the card has moved down but the panel is still active
  // and the button hidden; at 0.4 + 0.15 = 0.55 s the panel is gone and the button is back.
  Seconds(0.4f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_LT(box->transform().localPosition.y, -100) << "the card stood still";
  EXPECT_FALSE(button->activeSelf());
  Seconds(0.15f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(button->activeSelf());
  // It opens and closes again the same way.
  ui->OpenSettingsPanel();
  // The second round uses the same waits, 0.7 s to open and 0.55 s to close, so state left by the
  // first close, or by the repeated tap, would show here.
  Seconds(0.7f);
  ui->CloseSettingsPanel();
  Seconds(0.55f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(button->activeSelf());
}

}  // namespace
}  // namespace vz::test
