// Phrase table and display language.
#include "platform/localization.h"

#include <map>
#include <set>

#include "engine/log.h"
#include "platform/internal.h"
#include "platform/json.h"
#include "platform/os.h"
#include "platform/settings.h"

namespace vz {
namespace {

// Turns phrase keys into display text. LoadPhrases fills one static state from the shipped JSON,
// Language works out the display language afresh on each call, and Get looks the key up under that
// result. Anything that may change the language also moves a shared counter, so a reader can keep
// its text until the number differs.
struct PhraseState {
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> table;
  std::string configured;  // --lang
  std::string chosen;      // SetLanguage
  std::string stored;      // SetStoredChoice
  std::set<std::string, std::less<>> reported;
};
PhraseState& state() {
  static PhraseState s;
  return s;
}
uint64_t g_languageGeneration = 1;  // outlives the phrase state: readers compare across reloads

// "it"/"en" for a known code, "" for automatic, nullopt for anything else.
std::optional<std::string> Known(std::string_view code) {
  std::string c = platform_detail::NormalizeLanguage(code);
  // The empty test has to come before the comparison, because NormalizeLanguage turns "" into "en"
  // and the automatic choice would become English. A full locale passes too: "it_IT.UTF-8" gives
  // "it".
  if (code.empty()) return std::string();
  if (c == "it" || c == "en") return c;
  return std::nullopt;
}

}  // namespace

namespace platform_detail {
void LanguageInputsChanged() {
  ++g_languageGeneration;
}
void LoadPhrases(const std::string& shippedDir, const std::string& lang) {
  // Unloading first means a failed read leaves an empty table, not the old phrases. It also drops
  // the chosen and stored languages, so SetLanguage and SetStoredChoice have to be called after
  // loading to last.
  UnloadPhrases();
  auto& s = state();
  if (auto k = Known(lang))
    s.configured = *k;
  else
    Debug::LogWarning("Localization: unknown language '" + lang + "', choosing automatically");
  std::string path = shippedDir + "/phrases.json";
  std::string error;
  auto text = ReadWholeFile(path, &error, Json::kPhraseLimits.maxBytes);
  if (!text) {
    Debug::LogError("Localization: " + error);
    return;
  }
  std::optional<Json::Tree> parsed = Json::Parse(*text, Json::kPhraseLimits, &error);
  if (!parsed || !parsed->is_object()) {
    Debug::LogError("Localization: " + path + " is not a JSON object of languages" +
                    (parsed ? std::string() : " (" + error + ")"));
    return;
  }
  const Json::Tree& root = *parsed;
  for (auto lang = root.begin(); lang != root.end(); ++lang) {
    if (!lang->is_object()) {
      Debug::LogError("Localization: " + path + ": language '" + lang.key() +
                      "' is not an object, ignored");
      continue;
    }
    auto& phrases = s.table[lang.key()];
    for (auto p = lang->begin(); p != lang->end(); ++p) {
      // One bad entry costs only itself; the other phrases of the language still load.
      if (p->is_string())
        phrases[p.key()] = p->get<std::string>();
      else
        Debug::LogError("Localization: " + path + ": " + lang.key() + "." + p.key() +
                        " is not a text, ignored");
    }
  }
}
void UnloadPhrases() {
  // The fresh state also forgets which keys were reported, so a missing key warns again after a
  // reload.
  state() = PhraseState{};
  LanguageInputsChanged();
}
}  // namespace platform_detail

namespace Localization {

std::string Language() {
  auto& s = state();
  if (!s.chosen.empty()) return s.chosen;
  if (!s.configured.empty()) return s.configured;
  if (!s.stored.empty()) return s.stored;
  if (Settings::Has(Settings::kLanguage)) {
    auto k = Known(Settings::Get(Settings::kLanguage));
    // An unknown or empty setting falls through silently to the system language.
    if (k && !k->empty()) return *k;
  }
  return OS::SystemLanguageIsItalian() ? "it" : "en";
}

void SetLanguage(std::string_view code) {
  auto k = Known(code);
  if (!k) {
    Debug::LogWarning("Localization: unknown language '" + std::string(code) + "' ignored");
    return;
  }
  // An empty code is stored as "", which Language skips, so the automatic choice returns.
  state().chosen = *k;
  platform_detail::LanguageInputsChanged();
}

void SetStoredChoice(std::string_view code) {
  auto k = Known(code);
  if (!k) {
    Debug::LogWarning("Localization: unknown stored language '" + std::string(code) + "' ignored");
    return;
  }
  // Repeating the same choice leaves the counter alone, so readers don't refresh for nothing.
  if (state().stored == *k) return;
  state().stored = *k;
  platform_detail::LanguageInputsChanged();
}

uint64_t LanguageGeneration() {
  return g_languageGeneration;
}

std::string Get(std::string_view key) {
  auto& s = state();
  std::string lang = Language();
  auto l = s.table.find(lang);
  if (l != s.table.end()) {
    auto p = l->second.find(key);
    if (p != l->second.end()) return p->second;
  }
  std::string id = lang + ":" + std::string(key);
  // The id includes the language, so "it:Monete" and "en:Monete" each warn once; insert reports
  // true only the first time.
  if (s.reported.insert(id).second)
    Debug::LogWarning("Localization: no phrase '" + std::string(key) + "' in language " + lang);
  return "";
}

}  // namespace Localization
}  // namespace vz
