// Phrase lookup (the localisation package). The table is data/phrases.json in the
// shipped-data folder, one object per language, phrase key to text:
//   {"it": {"Monete": "Monete", ...}, "en": {"Monete": "Coins", ...}}
// The display language is the one chosen during this run (SetLanguage), else --lang, else the
// player's stored choice (SetStoredChoice), else the "language" setting, else the system
// language: Italian when that is Italian, English otherwise. A key missing from the
// current language yields "" and one warning per key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vz::Localization {
std::string Get(std::string_view key);    // the phrase in the display language
std::string Language();                   // "it" or "en"
void SetLanguage(std::string_view code);  // "it" or "en" ("" returns to the automatic choice)
// The choice the player made in an earlier run ("it", "en", or "" for none); below --lang.
void SetStoredChoice(std::string_view code);
// Changes whenever the display language may have changed (--lang, the setting, the system
// language, SetLanguage): a per-frame reader keeps its text until it does, at no cost.
uint64_t LanguageGeneration();
}  // namespace vz::Localization
