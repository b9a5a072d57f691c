// The preferences store (Unity's PlayerPrefs): small values that outlive a scene.
// One value per key, keys case-sensitive, never deleted. A write of any kind replaces
// the key's value and kind. Reads convert: a float read of an int yields it as float,
// an int read of a float truncates toward zero (saturating); a text read of a number,
// or a number read of a text, yields the default. The game relies on this: the
// recording countdown (float) and the offline earnings (int) share "OfflineSeconds",
// and each side reads back what the last writer stored.
// Kept in prefs.json in the data folder; written atomically, at pause, focus loss,
// quit and scene change, and at most once a second while changed (never per frame).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vz {

using PrefValue = std::variant<int32_t, float, std::string>;

namespace PlayerPrefs {
int32_t GetInt(std::string_view key, int32_t defaultValue = 0);   // the value as an integer
float GetFloat(std::string_view key, float defaultValue = 0.0f);  // the value as a float
// The value as text.
std::string GetString(std::string_view key, std::string_view defaultValue = "");
// The same without a copy, for readers that run every frame; valid until the key is written.
std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "");
void SetInt(std::string_view key, int32_t value);         // stores an integer
void SetFloat(std::string_view key, float value);         // stores a float
void SetString(std::string_view key, std::string value);  // stores a text
bool HasKey(std::string_view key);                        // a value is stored under `key`
void Save();                                              // writes now if anything changed

// For the driver's `expect pref` / `print prefs`: the value as stored, and all of them by key.
std::optional<PrefValue> Raw(std::string_view key);
std::vector<std::pair<std::string, PrefValue>> All();  // every key and value, by key
std::string FileName();                                // "prefs.json"
}  // namespace PlayerPrefs

}  // namespace vz
