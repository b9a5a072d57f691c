// The preferences store: an in-memory map written to prefs.json now and then.
#include "platform/prefs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/json.h"

namespace vz {
namespace {

constexpr auto kFlushInterval = std::chrono::seconds(1);
constexpr const char* kFileName = "prefs.json";

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Components read and write the same few keys every frame, each named by the same literal: the
// entries last found are remembered by where the asked name lies, and given again after one
// comparison of the name (a name from elsewhere at that address reads as itself, so it is
// simply looked up). Entries are never erased one by one; the cache goes with the whole map.
class RecentKeys {
 public:
  PrefMap::iterator Find(PrefMap& values, std::string_view key) {
    Slot& slot = slots_[SlotOf(key)];
    if (slot.valid && slot.data == key.data() && slot.it->first == key) return slot.it;
    auto it = values.find(key);
    if (it != values.end()) slot = {true, key.data(), it};
    return it;
  }
  void Remember(std::string_view key, PrefMap::iterator it) {
    slots_[SlotOf(key)] = {true, key.data(), it};
  }
  void Clear() {
    for (Slot& slot : slots_) slot.valid = false;
  }

 private:
  struct Slot {
    bool valid = false;
    const char* data = nullptr;
    PrefMap::iterator it;
  };
  static size_t SlotOf(std::string_view key) {
    const auto at = reinterpret_cast<uintptr_t>(key.data());
    return ((at >> 3) ^ (at >> 9) ^ key.size()) % kSlots;
  }
  static constexpr size_t kSlots = 32;
  Slot slots_[kSlots];
};

struct PrefsState {
  bool loaded = false;
  PrefMap values;
  RecentKeys recent;
  bool dirty = false;
  std::chrono::steady_clock::time_point lastWrite{};
  bool failing = false;  // last write failed: logged once until one succeeds
  platform_detail::SteadyNow now;
};
PrefsState& state() {
  static PrefsState s;
  return s;
}

std::chrono::steady_clock::time_point NowSteady() {
  auto& s = state();
  return s.now ? s.now() : std::chrono::steady_clock::now();
}

std::string FilePath() {
  return Files::Combine(Files::PersistentDataPath(), kFileName);
}

Json::Tree FloatJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return Json::FloatValue(f);
}

std::optional<float> FloatFromJson(const Json::Tree& v) {
  if (v.is_number()) {
    double d = v.get<double>();
    // Beyond the float range the conversion is undefined: a damaged entry, not a value.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
  }
  if (v == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (v == "inf") return std::numeric_limits<float>::infinity();
  if (v == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// Keys come sorted from the store, and the sorted tree writes them in that same order: each is
// added at the end in constant time (an ordered object would search its list for every key).
std::string Serialize(const PrefsState& s) {
  Json::Tree root = Json::Tree::object();
  auto& members = root.get_ref<Json::Tree::object_t&>();
  for (const auto& [key, value] : s.values) {
    Json::Tree entry = Json::Tree::object();
    if (auto* i = std::get_if<int32_t>(&value))
      entry["int"] = *i;
    else if (auto* f = std::get_if<float>(&value))
      entry["float"] = FloatJson(*f);
    else
      entry["text"] = std::get<std::string>(value);
    members.emplace_hint(members.end(), key, std::move(entry));
  }
  // A text that is not valid UTF-8 (a name cut inside a character) must not stop every later
  // save: its bad bytes are written as U+FFFD.
  return root.dump(2, ' ', false, Json::Tree::error_handler_t::replace) + "\n";
}

// Reads prefs.json. A file that is not a JSON object is set aside (never silently
// overwritten) and the store starts empty. Damaged entries in a readable file are dropped by
// name and the rest kept; the file as it was is kept aside too, and true asks for the cleaned
// store to be written back.
bool Load(PrefsState& s) {
  s.recent.Clear();
  s.values.clear();
  std::string path = FilePath();
  if (!Files::Exists(path)) return false;
  std::string aside = path + ".damaged";
  auto setAside = [&](const std::string& why) {
    Debug::LogError("PlayerPrefs: " + path + " is damaged (" + why + "); kept as " + aside +
                    ", starting with empty preferences");
    std::rename(path.c_str(), aside.c_str());
    return false;
  };
  // Too large to be ours: refused unread, as a damaged file is.
  std::error_code sizeError;
  const uintmax_t bytes = std::filesystem::file_size(path, sizeError);
  if (!sizeError && bytes > Json::kPrefsLimits.maxBytes)
    return setAside(Json::TooLarge(Json::kPrefsLimits, static_cast<size_t>(bytes)));
  std::string error;
  auto text = Files::ReadText(path, &error, Json::kPrefsLimits.maxBytes);
  if (!text) {
    Debug::LogError("PlayerPrefs: " + error);
    return false;
  }
  std::optional<Json::Tree> parsed = Json::Parse(*text, Json::kPrefsLimits, &error);
  if (!parsed) return setAside(error);
  if (!parsed->is_object()) return setAside("not a JSON object");
  const Json::Tree& root = *parsed;
  std::string dropped;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const auto& entry = it.value();
    bool ok = false;
    if (entry.is_object() && entry.size() == 1) {
      auto kind = entry.begin();
      const auto& v = kind.value();
      if (kind.key() == "int" && v.is_number_integer() &&
          !(v.is_number_unsigned() && v.get<uint64_t>() > std::numeric_limits<int32_t>::max()) &&
          v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
          v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
        s.values[it.key()] = static_cast<int32_t>(v.get<int64_t>());
        ok = true;
      } else if (kind.key() == "float" && FloatFromJson(v)) {
        s.values[it.key()] = *FloatFromJson(v);
        ok = true;
      } else if (kind.key() == "text" && v.is_string()) {
        s.values[it.key()] = v.get<std::string>();
        ok = true;
      }
    }
    if (!ok) dropped += (dropped.empty() ? "'" : ", '") + it.key() + "'";
  }
  if (dropped.empty()) return false;
  std::string keepError;
  bool kept = Files::AtomicWrite(aside, *text, &keepError);
  Debug::LogError("PlayerPrefs: " + path + " is damaged: entries " + dropped +
                  " are not {int|float|text: value} and were dropped, the others kept; " +
                  (kept ? "the file as it was is kept as " + aside
                        : "could not keep the file as it was: " + keepError));
  return true;
}

void Flush(PrefsState& s) {
  if (!s.loaded || !s.dirty) return;
  std::string error;
  s.lastWrite = NowSteady();  // also after a failure: retry in a second, not every frame
  if (Files::AtomicWrite(FilePath(), Serialize(s), &error)) {
    s.dirty = false;
    s.failing = false;
  } else if (!s.failing) {
    s.failing = true;
    Debug::LogError("PlayerPrefs: cannot save: " + error);
  }
}

void Store(std::string_view key, PrefValue value) {
  auto& s = state();
  auto it = s.recent.Find(s.values, key);
  if (it == s.values.end()) {
    s.recent.Remember(key, s.values.emplace(std::string(key), std::move(value)).first);
  } else {
    // A key rewritten with the same value every frame (the recording flag) costs nothing.
    if (it->second == value) return;
    it->second = std::move(value);
  }
  s.dirty = true;
}

const PrefValue* Find(std::string_view key) {
  auto& s = state();
  auto it = s.recent.Find(s.values, key);
  return it == s.values.end() ? nullptr : &it->second;
}

int32_t TruncateToInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);  // toward zero
}

}  // namespace

namespace platform_detail {
void LoadPrefs() {
  auto& s = state();
  bool rewrite = Load(s);
  s.loaded = true;
  s.dirty = rewrite;
  s.failing = false;
  s.lastWrite = NowSteady();
}
void UnloadPrefs() {
  auto& s = state();
  Flush(s);
  s.recent.Clear();
  s.values.clear();
  s.loaded = false;
  s.dirty = false;
}
void FlushPrefs() {
  Flush(state());
}
void PrefsTick() {
  auto& s = state();
  if (s.dirty && NowSteady() - s.lastWrite >= kFlushInterval) Flush(s);
}
void SetPrefsClockForTests(SteadyNow now) {
  state().now = std::move(now);
}
}  // namespace platform_detail

namespace PlayerPrefs {

int32_t GetInt(std::string_view key, int32_t defaultValue) {
  const PrefValue* v = Find(key);
  if (!v) return defaultValue;
  if (auto* i = std::get_if<int32_t>(v)) return *i;
  if (auto* f = std::get_if<float>(v)) return TruncateToInt(*f);
  return defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
  const PrefValue* v = Find(key);
  if (!v) return defaultValue;
  if (auto* f = std::get_if<float>(v)) return *f;
  if (auto* i = std::get_if<int32_t>(v)) return static_cast<float>(*i);
  return defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
  const PrefValue* v = Find(key);
  if (v)
    if (auto* t = std::get_if<std::string>(v)) return *t;
  return std::string(defaultValue);
}

std::string_view GetStringView(std::string_view key, std::string_view defaultValue) {
  const PrefValue* v = Find(key);
  if (v)
    if (auto* t = std::get_if<std::string>(v)) return *t;
  return defaultValue;
}

void SetInt(std::string_view key, int32_t value) {
  Store(key, value);
}
void SetFloat(std::string_view key, float value) {
  Store(key, value);
}
void SetString(std::string_view key, std::string value) {
  Store(key, std::move(value));
}
bool HasKey(std::string_view key) {
  return Find(key) != nullptr;
}
void Save() {
  Flush(state());
}

std::optional<PrefValue> Raw(std::string_view key) {
  const PrefValue* v = Find(key);
  if (!v) return std::nullopt;
  return *v;
}

std::vector<std::pair<std::string, PrefValue>> All() {
  std::vector<std::pair<std::string, PrefValue>> out;
  for (const auto& [k, v] : state().values) out.emplace_back(k, v);
  return out;
}

std::string FileName() {
  return kFileName;
}

}  // namespace PlayerPrefs
}  // namespace vz
