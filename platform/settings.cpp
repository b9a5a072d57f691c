// Settings: the shipped data/settings.json with an optional --settings file laid over it.
#include "platform/settings.h"

#include <map>
#include <set>

#include "engine/log.h"
#include "platform/internal.h"
#include "platform/json.h"

namespace vz {
namespace {

// Holds one table of text settings for the whole program, filled from JSON files and read by
// dotted key. LoadSettings empties it, then runs the shipped file and the optional second file
// through LoadFile and Flatten, so later values replace earlier ones key by key. OverrideSetting
// changes a single entry afterwards. Get remembers which unknown keys it has reported, and
// unloading forgets them again.
struct SettingsState {
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> reportedMissing;
};
SettingsState& state() {
  static SettingsState s;
  return s;
}

// Inside a file: URL the folder is percent-encoded, so a folder with spaces still works.
std::string Expand(std::string value, const std::string& shippedDir) {
  const std::string token = "{data}";
  std::string folder = shippedDir;
  if (value.rfind("file:", 0) == 0) {
    folder.clear();
    for (char c : shippedDir) {
      if (c == ' ')
        folder += "%20";
      else if (c == '%')
        folder += "%25";
      else if (c == '#')
        folder += "%23";
      else if (c == '?')
        folder += "%3F";
      else
        folder += c;
    }
  }
  // The search goes on behind the inserted folder, so a folder whose own name contains the token
  // is not expanded again and the loop ends.
  for (size_t at = value.find(token); at != std::string::npos;
       at = value.find(token, at + folder.size()))
    value.replace(at, token.size(), folder);
  return value;
}

// Joins nested names with dots: {"net": {"probeUrl": "x"}} stores "x" under "net.probeUrl".
// Numbers and booleans are kept as their JSON text, so true becomes "true". An array or null is
// logged and leaves an earlier value of that key in place.
void Flatten(const Json::Tree& node, const std::string& prefix, const std::string& shippedDir,
             const std::string& file) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object())
      Flatten(*it, key, shippedDir, file);
    else if (it->is_string())
      state().values[key] = Expand(it->get<std::string>(), shippedDir);
    else if (it->is_number() || it->is_boolean())
      state().values[key] = it->dump();
    else
      Debug::LogError("Settings: " + file + ": '" + key + "' must be a text, ignored");
  }
}

// Nothing is stored until the whole text has parsed to an object, so a bad override file leaves
// the shipped values standing.
void LoadFile(const std::string& path, const std::string& shippedDir) {
  std::string error;
  auto text = platform_detail::ReadWholeFile(path, &error, Json::kSettingsLimits.maxBytes);
  if (!text) {
    Debug::LogError("Settings: " + error + ", ignored");
    return;
  }
  // Within the depth limit, so the recursive Flatten below stays shallow.
  std::optional<Json::Tree> root = Json::Parse(*text, Json::kSettingsLimits, &error);
  if (!root || !root->is_object()) {
    Debug::LogError("Settings: " + path + " is not a JSON object (" +
                    (root ? std::string("a ") + root->type_name() : error) + "), ignored");
    return;
  }
  Flatten(*root, "", shippedDir, path);
}

}  // namespace

namespace platform_detail {
void LoadSettings(const std::string& shippedDir, const std::string& overrideFile) {
  UnloadSettings();
  LoadFile(shippedDir + "/settings.json", shippedDir);
  if (!overrideFile.empty()) LoadFile(overrideFile, shippedDir);
}
void UnloadSettings() {
  state().values.clear();
  state().reportedMissing.clear();
  LanguageInputsChanged();  // the "language" setting
}
void OverrideSetting(std::string_view key, std::string value) {
  state().values[std::string(key)] = std::move(value);
  state().reportedMissing.erase(std::string(key));
  LanguageInputsChanged();
}
}  // namespace platform_detail

namespace Settings {
// The reference points into the table: adding other keys leaves it valid, but UnloadSettings ends
// it.
const std::string& Get(std::string_view key) {
  static const std::string empty;
  auto& s = state();
  auto it = s.values.find(key);
  if (it != s.values.end()) return it->second;
  if (s.reportedMissing.emplace(key).second)
    Debug::LogError("Settings: no value for '" + std::string(key) + "'");
  return empty;
}
bool Has(std::string_view key) {
  return state().values.count(key) != 0;
}
}  // namespace Settings
}  // namespace vz
