// Tips by system language, the language label, the display-language choice and texts that
// follow it at their next refresh (without a cost while the language stands still).
#include "game/shell/tips_language.h"

#include "../support/allocation_counter.h"
#include "engine/scene.h"
#include "game/state/pref_keys.h"
#include "platform/json.h"
#include "platform/localization.h"
#include "platform/random.h"
#include "scenes/ui_kit.h"
#include "shell_fixture.h"

namespace vz::test {
namespace {

// BootTips points both members at the scene it has just built, so a test that boots twice reads
// the newer scene through the same names.
class TipsTest : public ShellTest {
 protected:
  GeneraTips* tips = nullptr;
  Text* text = nullptr;
  // The component gets its lists and target after AddComponent, yet the tests find a tip on screen
  // once Boot returns. The first draw therefore has to come after these assignments, when the
  // scene activates. The strings are moved inside the lambda, so it can fill a scene once.
  void BootTips(std::string it, std::string en) {
    Boot([&] {
      GameObject& card = UiObject("TipCard");
      text = &UiObject("TipText", &card.transform()).AddComponent<Text>();
      tips = &card.AddComponent<GeneraTips>();
      tips->tipsJsonIt = std::move(it);
      tips->tipsJsonEn = std::move(en);
      tips->tipsText = text;
    });
  }
};

// The lists differ in length on purpose: three Italian tips against two English ones. The counts
// cannot be confused, and a draw of 2 is valid for the Italian list alone.
const char* kIt = R"({"tipsListITA": [{"tip": "uno"}, {"tip": "due"}, {"tip": "tre"}]})";
const char* kEn = R"({"tipsListENG": [{"tip": "one"}, {"tip": "two"}]})";

// The tips speak the display language: the system's at first, the player's choice after.
TEST_F(TipsTest, TheDisplayLanguageChoosesTheList) {
  // The draw is the index queued for the random source, counted from 0, so system "it" with draw 2
  // shows the third Italian tip, "tre".
  struct Case {
    const char* system;
    const char* chosen;  // "" for no choice in the settings
    int draw;
    const char* shown;
  };
  // A system language other than Italian falls back to English: "es_ES.UTF-8" with no choice and
  // draw 0 shows "one". A choice overrides the system, so "es" with "it" chosen and draw 1 shows
  // "due".
  for (const Case c :
       {Case{"it", "", 2, "tre"}, Case{"it_IT.UTF-8", "", 0, "uno"}, Case{"en", "", 1, "two"},
        Case{"es_ES.UTF-8", "", 0, "one"}, Case{"es", "it", 1, "due"}, Case{"it", "en", 0, "one"},
        Case{"de", "en", 1, "two"}}) {
    SCOPED_TRACE(std::string(c.system) + " chosen '" + c.chosen + "'");
    // A language in the platform config outranks both the system language and the player's choice,
    // so it is cleared before either can be tested. Everything down to the queued draw must be in
    // place before BootTips, because booting already draws the tip.
    PlatformConfig config = Platform::Config();
    config.lang.clear();
    Platform::Install(config);
    Fakes::SetSystemLanguage(c.system);
    Localization::SetLanguage(c.chosen);
    Fakes::QueueRandomInt(c.draw);
    BootTips(kIt, kEn);
    EXPECT_EQ(text->text, c.shown);
    EXPECT_EQ(tips->randTip, c.draw);
    // Both counts are expected in every case, so both lists have to be parsed whichever of them is
    // shown.
    EXPECT_EQ(tips->maxITtipsValue, 3);
    EXPECT_EQ(tips->maxENtipsValue, 2);
    // The runtime is ended here so that the next case boots its own scene under its own languages.
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(TipsTest, EveryActivationDrawsANewTipAndASingleTipIsAlwaysShown) {
  Localization::SetLanguage("en");  // the player reads English
  BootTips(kIt, R"({"tipsListENG": [{"tip": "only"}]})");
  for (int i = 0; i < 5; ++i) {
    // Clearing the text first proves that this activation wrote the tip; otherwise the one left
    // from the previous round would pass.
    text->text.clear();
    tips->gameObject().SetActive(false);
    tips->gameObject().SetActive(true);
    EXPECT_EQ(text->text, "only");
  }
  // The 0 is used up by the boot and the 1 by the reactivation below. Ending on "two" shows that a
  // second draw took place, since a tip drawn once would still read "one".
  Fakes::QueueRandomInt(0);
  BootTips(kIt, kEn);
  Fakes::QueueRandomInt(1);
  tips->gameObject().SetActive(false);
  tips->gameObject().SetActive(true);
  EXPECT_EQ(text->text, "two");
}

// Both failures leave the text empty and differ in the log: a list that parses but has no entries
// is reported as empty, while text that does not parse is reported under the asset's name.
TEST_F(TipsTest, AnEmptyOrBrokenListShowsNoTipAndSaysWhy) {
  Localization::SetLanguage("en");  // the player reads English
  BootTips(kIt, R"({"tipsListENG": []})");
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(Logged("the list is empty"));
  BootTips(kIt, "not json");
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(Logged("tips: tips_en.json"));
}

TEST_F(TipsTest, TheShippedListsHoldTipsInBothLanguages) {
  JsonTipsItList it;
  JsonTipsEnList en;
  std::string error;
  // A failed parse ends the test here with the parser's message, since the size and content checks
  // below would mean nothing on unfilled lists.
  ASSERT_TRUE(Json::ParseOverwrite(LoadTipsAsset(kTipsItAsset), it, &error)) << error;
  ASSERT_TRUE(Json::ParseOverwrite(LoadTipsAsset(kTipsEnAsset), en, &error)) << error;
  EXPECT_GE(it.tipsListITA.size(), 5u);
  EXPECT_EQ(it.tipsListITA.size(), en.tipsListENG.size()) << "each tip in both languages";
  for (const auto& t : it.tipsListITA) EXPECT_FALSE(t.tip.empty());
  for (const auto& t : en.tipsListENG) EXPECT_FALSE(t.tip.empty());
}

// The label names the system language in the words of the display language, and follows a
// switch of the latter while it is shown.
TEST_F(TipsTest, TheLanguageLabelNamesTheSystemLanguageInTheDisplayLanguage) {
  // For "it_CH" shown in Italian the label starts as "Lingua Italiana" and becomes "Italian
  // language" after the switch: the language named stays the same and its wording changes. The
  // "es" row shows that a system that is not Italian is named as English.
  struct Case {
    const char* system;
    const char* display;
    const char* label;
    const char* afterSwitch;  // once the other display language is chosen
  } cases[] = {{"it_CH", "it", "Lingua Italiana", "Italian language"},
               {"es", "it", "Lingua Inglese", "English language"},
               {"en", "en", "English language", "Lingua Inglese"},
               {"it", "en", "Italian language", "Lingua Italiana"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " shown in " + c.display);
    Fakes::SetSystemLanguage(c.system);
    Localization::SetLanguage(c.display);
    Text* debug = nullptr;
    Boot([&] {
      debug = &UiObject("Label").AddComponent<Text>();
      debug->gameObject().AddComponent<DetectLanguageScript>().debugText = debug;
    });
    EXPECT_EQ(debug->text, c.label);
    // Switches to whichever display language the case did not start with. The system language is
    // left alone, so a label that followed the wrong one of the two would fail. The frame after it
    // gives the label its chance to refresh.
    Localization::SetLanguage(std::string_view(c.display) == "it" ? "en" : "it");
    Frames(1);
    EXPECT_EQ(debug->text, c.afterSwitch);
    runtime_->Quit();
    runtime_.reset();
  }
}

class LanguageTest : public ShellTest {
 protected:
  // With no --lang: the automatic choice, as a player's game starts.
  void Automatic() {
    // Installing the config is followed by registering the game scenes, the same order that the
    // fixture's SetUp uses.
    PlatformConfig c = Platform::Config();
    c.lang.clear();
    Platform::Install(c);
    scenes::RegisterGameScenes();
  }
};

TEST_F(LanguageTest, BoundTextsFollowTheLanguageAtTheirNextRefreshAndCostNothingMeanwhile) {
  Automatic();
  Fakes::SetSystemLanguage("it");
  Text *title = nullptr, *button = nullptr, *composed = nullptr;
  Boot([&] {
    GameObject& canvas = scenes::ui::MakeCanvas("Canvas");
    title = &scenes::ui::MakeText(canvas.transform(), "Title",
                                  scenes::ui::Phrase("Impostazioni_Titolo"), {0, 0}, {400, 80}, 40);
    Button& b = scenes::ui::MakeButton(canvas.transform(), "Close", scenes::ui::Phrase("Chiudi"),
                                       {0, -200});
    button = b.transform().Find("Text")->gameObject().GetComponent<Text>();
    // The number is appended to the phrase before the text is made, and the result still turns
    // from "Stanza 3" into "Room 3" later. Phrase must therefore return something that keeps its
    // link to the key through the concatenation, not a finished string.
    composed = &scenes::ui::MakeText(canvas.transform(), "Room",
                                     scenes::ui::Phrase("Stanza") + " 3", {0, 200}, {400, 80}, 40);
  });
  EXPECT_EQ(title->text, "Impostazioni");
  EXPECT_EQ(button->text, "Chiudi");
  EXPECT_EQ(composed->text, "Stanza 3");
  // These frames let one-time work after the boot finish, so that it stays out of the allocation
  // count taken next.
  Frames(3);
  // The counter is cumulative, so the test compares two readings. The expected difference over 30
  // frames is exactly 0, which means that even one allocation per refresh, such as rebuilding a
  // phrase, fails the test.
  const long long before = allocation_counter::Now();
  Frames(30);
  EXPECT_EQ(allocation_counter::Now() - before, 0) << "steady frames looked phrases up again";
  Localization::SetLanguage("en");
  Frames(1);
  EXPECT_EQ(title->text, "Settings");
  EXPECT_EQ(button->text, "Close");
  EXPECT_EQ(composed->text, "Room 3");
  // A text hidden during the change catches up as it shows.
  title->gameObject().SetActive(false);
  Localization::SetLanguage("it");
  Frames(1);
  EXPECT_EQ(button->text, "Chiudi");
  // No frame runs between this activation and the check, so activating the text has to refresh it
  // by itself.
  title->gameObject().SetActive(true);
  EXPECT_EQ(title->text, "Impostazioni");
}

TEST_F(LanguageTest, ATextWrittenByItsOwnerIsLeftAloneOnAChange) {
  Text* t = nullptr;
  Boot([&] {
    GameObject& canvas = scenes::ui::MakeCanvas("Canvas");
    t = &scenes::ui::MakeText(canvas.transform(), "Coins", scenes::ui::Phrase("Monete"), {0, 0},
                              {400, 80}, 40);
  });
  // The text no longer holds what its phrase produced, which marks it as taken over by its owner.
  // A refresh that ignored this would replace the number with the English phrase at the next
  // frame.
  t->text = "1.5K";  // a component showing a number in it
  Localization::SetLanguage("en");
  Frames(1);
  EXPECT_EQ(t->text, "1.5K");
}

TEST_F(LanguageTest, TheChoiceShowsAtOnceIsKeptAndYieldsOnlyToTheCommandLine) {
  Automatic();
  Fakes::SetSystemLanguage("it");
  LinguaImpostazioni* choice = nullptr;
  Boot([&] {
    GameObject& row = UiObject("LanguageRow");
    choice = &row.AddComponent<LinguaImpostazioni>();
    // The button of the language in use is the one that cannot be pressed, so the two buttons are
    // always expected in opposite states.
    choice->italianoBtn = &UiObject("It", &row.transform()).AddComponent<Button>();
    choice->ingleseBtn = &UiObject("En", &row.transform()).AddComponent<Button>();
  });
  EXPECT_EQ(Localization::Language(), "it") << "the system language at first";
  EXPECT_FALSE(choice->italianoBtn->interactable);
  EXPECT_TRUE(choice->ingleseBtn->interactable);
  // The language, the stored preference and both buttons are checked without running a frame, so
  // the setter has to update all of them itself.
  choice->SetInglese();
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(PlayerPrefs::GetString(pref::Lingua), "en");
  EXPECT_TRUE(choice->italianoBtn->interactable);
  EXPECT_FALSE(choice->ingleseBtn->interactable);
  // A change made elsewhere (the command line's language, a script) shows on the buttons too.
  Localization::SetLanguage("it");
  // A change that bypasses the component reaches the buttons through its per-frame work, hence the
  // frame before the checks.
  Frames(1);
  EXPECT_FALSE(choice->italianoBtn->interactable);
  EXPECT_TRUE(choice->ingleseBtn->interactable);
  // English is chosen through the component again so that the stored choice differs from the
  // Italian system language. Otherwise the next run could not tell which of the two was applied.
  choice->SetInglese();
  runtime_->Quit();
  runtime_.reset();
  PlayerPrefs::Save();

  // Next run: the stored choice wins over the system language...
  Automatic();
  Fakes::SetSystemLanguage("it");
  ApplyStoredLanguage();
  EXPECT_EQ(Localization::Language(), "en");
  // ...but not over --lang.
  PlatformConfig c = Platform::Config();
  // English is still stored and has just been shown to beat the system language, so getting
  // Italian now can come only from the config.
  c.lang = "it";
  Platform::Install(c);
  ApplyStoredLanguage();
  EXPECT_EQ(Localization::Language(), "it");
}

TEST_F(LanguageTest, AnUnknownStoredLanguageIsIgnored) {
  Automatic();
  Fakes::SetSystemLanguage("it");
  // No such language exists in the game, so the stored value is skipped with a log line and the
  // system language stays in force.
  PlayerPrefs::SetString(pref::Lingua, "klingon");
  ApplyStoredLanguage();
  EXPECT_EQ(Localization::Language(), "it");
  EXPECT_TRUE(Logged("lingua salvata sconosciuta"));
}

}  // namespace
}  // namespace vz::test
