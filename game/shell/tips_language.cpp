// Tip lists, the language label, the language choice and texts that follow the language.
#include "game/shell/tips_language.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "game/state/pref_keys.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/localization.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace vz {

// Tips and display language are independent paths. The tip panel parses both lists on each
// activation and draws from the one that matches the system language, whatever the player chose.
// The choice buttons and phrase texts instead follow Localization: each remembers the language
// generation it last showed and redraws when the number differs. A chosen code is stored as a
// preference, and ApplyStoredLanguage hands it back to Localization.
std::string LoadTipsAsset(std::string_view name) {
  std::string error;
  auto text = Files::ReadText(Files::Combine(Files::ShippedDataPath(), name), &error,
                              Json::kAssetLimits.maxBytes);
  if (!text) {
    Debug::LogError("tips: " + error);
    return "";
  }
  return *text;
}

namespace {

// A failed parse is only logged; the caller goes on with what the list holds, so a panel whose
// list is still empty shows no tip.
template <class List>
void ParseTips(const std::string& text, List& list, std::string_view what) {
  std::string error;
  if (!Json::ParseOverwrite(text, list, &error))
    Debug::LogError("tips: " + std::string(what) + ": " + error);
}

// One tip of `tips` drawn at random; an empty list shows nothing (and says so in the log).
template <class Tips>
void ShowRandomTip(const Tips& tips, int32_t count, int32_t& randTip, Text& out) {
  if (count <= 0) {
    Debug::LogWarning("tips: the list is empty, no tip shown");
    out.text.clear();
    return;
  }
  // The upper bound must be exclusive because the result indexes the list directly: with 3 tips
  // the valid draws are 0, 1 and 2.
  randTip = Random::Range(0, count);
  out.text = tips[static_cast<size_t>(randTip)].tip;
}

}  // namespace

void GeneraTips::OnEnable() {
  ParseTips(tipsJsonIt, myJsonTipsItList, kTipsItAsset);
  ParseTips(tipsJsonEn, myJsonTipsEnList, kTipsEnAsset);
  maxITtipsValue = static_cast<int32_t>(myJsonTipsItList.tipsListITA.size());
  maxENtipsValue = static_cast<int32_t>(myJsonTipsEnList.tipsListENG.size());
  // The tips speak the language the player reads (the display language).
  generation_ = Localization::LanguageGeneration();
  if (Localization::Language() == "it")
    ShowRandomTip(myJsonTipsItList.tipsListITA, maxITtipsValue, randTip, *tipsText);
  else
    ShowRandomTip(myJsonTipsEnList.tipsListENG, maxENtipsValue, randTip, *tipsText);
}

void GeneraTips::LateUpdate() {
  if (generation_ != Localization::LanguageGeneration()) Show();
}

// The tip drawn, from the list of the language now shown: the two lists say the same things in
// the same order.
void GeneraTips::Show() {
  generation_ = Localization::LanguageGeneration();
  const bool italian = Localization::Language() == "it";
  const int32_t count = italian ? maxITtipsValue : maxENtipsValue;
  if (randTip < 0 || randTip >= count) return;
  const auto i = static_cast<size_t>(randTip);
  tipsText->text =
      italian ? myJsonTipsItList.tipsListITA[i].tip : myJsonTipsEnList.tipsListENG[i].tip;
}

void DetectLanguageScript::Start() {
  // Names the system language in the display language, and follows a switch of the latter.
  Text& label = *debugText;
  PhraseText* bound = label.gameObject().GetComponent<PhraseText>();
  if (!bound) {
    bound = &label.gameObject().AddComponent<PhraseText>();
    bound->text = &label;
  }
  bound->Bind(
      {}, OS::SystemLanguageIsItalian() ? "LinguaSistema_Italiana" : "LinguaSistema_Inglese", {});
}

// ---- LinguaImpostazioni ------------------------------------------------------------------

void LinguaImpostazioni::OnEnable() {
  ShowChoice();
}

void LinguaImpostazioni::LateUpdate() {
  if (generation_ != Localization::LanguageGeneration()) ShowChoice();
}

void LinguaImpostazioni::SetItaliano() {
  Choose("it");
}

void LinguaImpostazioni::SetInglese() {
  Choose("en");
}

void LinguaImpostazioni::Choose(std::string_view code) {
  // Must precede ShowChoice, which reads the language back from Localization instead of taking the
  // code.
  Localization::SetLanguage(code);
  PlayerPrefs::SetString(pref::Lingua, std::string(code));
  Debug::Log("lingua scelta: " + std::string(code));
  ShowChoice();
}

void LinguaImpostazioni::ShowChoice() {
  // Recording the generation here keeps LateUpdate from redrawing the buttons every frame.
  generation_ = Localization::LanguageGeneration();
  const bool italian = Localization::Language() == "it";
  italianoBtn->interactable = !italian;
  ingleseBtn->interactable = italian;
}

void ApplyStoredLanguage() {
  const std::string stored = PlayerPrefs::GetString(pref::Lingua);
  if (stored.empty()) return;
  // An unknown code is ignored but stays in the preferences, so the warning returns at each start
  // until a language is chosen.
  if (stored != "it" && stored != "en") {
    Debug::LogWarning("lingua salvata sconosciuta: '" + stored + "', uso quella del sistema");
    return;
  }
  Localization::SetStoredChoice(stored);
}

// ---- PhraseText --------------------------------------------------------------------------

void PhraseText::OnEnable() {
  if (generation_ != Localization::LanguageGeneration()) Refresh();
}

void PhraseText::LateUpdate() {
  if (generation_ != Localization::LanguageGeneration()) Refresh();
}

void PhraseText::Bind(std::string prefixText, std::string phraseKey, std::string suffixText,
                      std::vector<std::pair<std::string, std::string>> morePhrases) {
  prefix = std::move(prefixText);
  key = std::move(phraseKey);
  suffix = std::move(suffixText);
  more = std::move(morePhrases);
  wrote_ = false;
  Refresh();
}

void PhraseText::Refresh() {
  generation_ = Localization::LanguageGeneration();
  Text* t = text.Get();
  if (!t) return;
  // Someone else has written the text since (a component showing a number, say): it is theirs.
  if (wrote_ && t->text != shown_) return;
  std::string now = prefix + Localization::Get(key) + suffix;
  for (const auto& [k, tail] : more) now += Localization::Get(k) + tail;
  if (t->text != now) t->text = now;
  shown_ = std::move(now);
  wrote_ = true;
}

}  // namespace vz
