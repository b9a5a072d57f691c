// The save service: whole-file reads and atomic, durable writes of the scrambled record, with
// the damaged-file rule (a file that exists but does not read is moved aside, never overwritten).
#include "game/state/save_system.h"

#include <exception>

#include "engine/log.h"
#include "game/state/payments.h"
#include "game/state/record_ranges.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace vz {

// Keeps the player record and the payment ledger together in one scrambled JSON file and tracks
// whether writes get through. A load goes through SaveFile::Read, brings the values into range,
// puts them in a new record and hands the ledger from the same text to Payments. A save runs the
// other way: record and ledger become JSON, the text is scrambled and written, and then Payments
// and SaveHealth are told. The two meet in damagedFileOnDisk_, which a load sets and the next save
// acts on before it writes.
Ref<JSON_LoadSaveSystem> JSON_LoadSaveSystem::instance;

std::string JSON_LoadSaveSystem::SavePath() {
  return Files::Combine(Files::PersistentDataPath(), "playerData.json");
}

// The first service to wake keeps the slot. A later one destroys its own game object and leaves
// `instance` as it was.
void JSON_LoadSaveSystem::Awake() {
  if (instance && instance.Get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = Ref<JSON_LoadSaveSystem>(this);
}

void JSON_LoadSaveSystem::Start() {
  path = SavePath();
}

namespace SaveFile {

bool Read(const std::string& path, int32_t key, PlayerDataClass& record, std::string* error,
          bool* existed, std::string* jsonOut) {
  // Reset first, so every false return leaves default values. The parse further down fills a
  // separate `loaded`, so a record that was only half overwritten never reaches the caller.
  record = PlayerDataClass{};
  const bool exists = Files::Exists(path);
  if (existed) *existed = exists;
  if (!exists) {
    if (error) *error = "no file at " + path;
    return false;
  }
  std::string readError;
  std::optional<std::string> bytes = Files::ReadText(path, &readError, Json::kSaveLimits.maxBytes);
  if (!bytes) {
    if (error) *error = "cannot read " + path + ": " + readError;
    return false;
  }
  std::string json;
  std::string why;
  if (!DescrambleFileText(*bytes, key, json, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  PlayerDataClass loaded;
  if (!OverwriteRecordFromJson(json, loaded, &why)) {
    if (error) *error = path + ": " + why;
    // The JSON is handed out even when it does not parse, but not when descrambling already
    // failed.
    if (jsonOut) *jsonOut = std::move(json);
    return false;
  }
  record = std::move(loaded);
  if (jsonOut) *jsonOut = std::move(json);
  return true;
}

bool Write(const std::string& path, int32_t key, const PlayerDataClass& record, std::string* error,
           std::string* jsonOut, const Payments::Ledger& ledger) {
  std::string json = Payments::SaveJson(record, ledger);
  std::string scrambled;
  if (!ScrambleJsonText(json, key, scrambled, error)) return false;
  // Filled before the file is written, so a caller can hold the JSON of a write that then failed.
  if (jsonOut) *jsonOut = std::move(json);
  return Files::WriteText(path, scrambled, error);
}

std::string AsidePath(const std::string& path, std::string_view why) {
  // "2026-12-22 20:08:11" -> "20261222-200811": sorts by time and is safe in a file name.
  std::string stamp;
  for (char c : Clock::FormatLocal(Clock::Now())) {
    if (c >= '0' && c <= '9') stamp.push_back(c);
    if (c == ' ' || c == 'T') stamp.push_back('-');
  }
  const std::string prefix = path + "." + std::string(why) + "-" + stamp;
  std::string target = prefix;
  // The stamp is only good to the second, so a second file in that second gets "-2" after it, a
  // third "-3".
  for (int n = 2; Files::Exists(target); ++n) target = prefix + "-" + std::to_string(n);
  return target;
}

std::string MoveAside(const std::string& path, std::string* error, std::string_view why) {
  const std::string target = AsidePath(path, why);
  if (!Files::Rename(path, target, error)) return {};
  return target;
}

std::string LogPrefix(std::string_view json, size_t maxBytes) {
  if (json.size() <= maxBytes) return std::string(json);
  // json[cut] is the first byte left out; if it is a UTF-8 continuation byte, the cut would split
  // a character, so it steps back. With maxBytes 5, "abcdé!" (7 bytes) has the second byte of "é"
  // at index 5, so cut drops to 4 and the result is "abcd... (7 bytes in all)".
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(json[cut]) & 0xC0) == 0x80) --cut;
  return std::string(json.substr(0, cut)) + "... (" + std::to_string(json.size()) +
         " bytes in all)";
}

}  // namespace SaveFile

void JSON_LoadSaveSystem::LoadFromJson() {
  path = SavePath();
  playerData = std::make_shared<PlayerDataClass>();
  jsonString.clear();
  try {
    std::string error;
    bool existed = false;
    PlayerDataClass loaded;
    const bool ok = SaveFile::Read(path, key, loaded, &error, &existed, &jsonString);
    if (ok) {
      // Values no build of the game writes (a hand edit, an older build): the nearest valid one.
      for (const std::string& change : RecordRanges::Clamp(loaded))
        Debug::LogWarning("save file: " + change + ", brought into its range");
      *playerData = std::move(loaded);
      damagedFileOnDisk_ = false;
      Payments::Loaded(Payments::FromSaveJson(jsonString));
      Payments::Settle();
      return;
    }
    Payments::Loaded({});
    // A missing file leaves this false, so a first save writes straight away; only a file that is
    // there but failed to read needs moving.
    damagedFileOnDisk_ = existed;
    Debug::Log("Ho un problema nel caricamento del json");
    if (existed)
      Debug::LogError("save file damaged, kept until the next save moves it aside: " + error);
  } catch (const std::exception& e) {
    // Allocation failures and the like: the load must never throw to its caller.
    playerData = std::make_shared<PlayerDataClass>();
    Debug::Log("Ho un problema nel caricamento del json");
    Debug::LogError(std::string("save file load: ") + e.what());
  }
}

bool JSON_LoadSaveSystem::SaveToJson() {
  path = SavePath();
  try {
    if (damagedFileOnDisk_) {
      // Moved aside only if it is still the unreadable file: a repair may have replaced it.
      PlayerDataClass probe;
      bool existed = false;
      // Three outcomes: the file reads again and is overwritten as usual, it is gone and there is
      // nothing to move, or it is still unreadable and gets renamed.
      if (!SaveFile::Read(path, key, probe, nullptr, &existed) && existed) {
        std::string error;
        const std::string aside = SaveFile::MoveAside(path, &error);
        // The flag stays set on this path, so the next save tries the move again.
        if (aside.empty()) {
          Debug::LogWarning("Encrypt non riuscita");
          Debug::LogError("damaged save file not moved aside (" + error + "); not overwritten");
          return false;
        }
        Debug::LogError("damaged save file moved aside to " + aside);
      }
      damagedFileOnDisk_ = false;
    }
    // The payments made since the last write go into this one, beside the coins they paid.
    const Payments::Ledger ledger = Payments::Current();
    std::string json = Payments::SaveJson(*playerData, ledger);
    Debug::LogWarning("Valore json salvato: " + SaveFile::LogPrefix(json, kSaveLogBytes));
    std::string scrambled;
    std::string error;
    if (!ScrambleJsonText(json, key, scrambled, &error) ||
        !Files::WriteText(path, scrambled, &error)) {
      Debug::LogWarning("Encrypt non riuscita");
      Debug::LogError("save file not written: " + error);
      SaveHealth::Failed(error);
      return false;
    }
    // Reported only after the write worked, and with the same snapshot that was serialised, so
    // Payments hears of exactly what the file holds.
    Payments::Written(ledger);
    // Where the file reaches the storage later (the browser's IndexedDB), that storage says.
    SaveHealth::Wrote();
    return true;
  } catch (const std::exception& e) {
    Debug::LogWarning("Encrypt non riuscita");
    Debug::LogError(std::string("save file not written: ") + e.what());
    SaveHealth::Failed(e.what());
    return false;
  }
}

}  // namespace vz

namespace vz::SaveHealth {
namespace {
struct Health {
  bool failing = false;
  std::string reason;
  uint64_t changes = 0;
  bool storageConfirms = false;
  uint64_t writes = 0, confirmed = 0;
};
Health& health() {
  static Health h;
  return h;
}
}  // namespace

// The reason follows every failure, but `changes` moves only on the first of a run: three failures
// and then a success add 2, not 4.
void Failed(const std::string& why) {
  Health& h = health();
  h.reason = why;
  if (h.failing) return;
  h.failing = true;
  ++h.changes;
}

void Succeeded() {
  Health& h = health();
  if (!h.failing) return;
  h.failing = false;
  ++h.changes;
  Debug::Log("save file written again");
}

bool failing() {
  return health().failing;
}

void SetStorageConfirms(bool on) {
  health().storageConfirms = on;
}
bool storageConfirms() {
  return health().storageConfirms;
}

// Counted before confirming, because Confirmed caps its argument at `writes`. With a confirming
// storage, an earlier failure stays in force until that storage reports.
void Wrote() {
  Health& h = health();
  ++h.writes;
  if (!h.storageConfirms) Confirmed(h.writes);
}
uint64_t writes() {
  return health().writes;
}
uint64_t confirmedWrites() {
  return health().confirmed;
}
// Keeps `confirmed` from falling or passing `writes`. With 5 writes and 3 confirmed, Confirmed(9)
// gives 5, while Confirmed(2) leaves 3; both still end a failing state.
void Confirmed(uint64_t upTo) {
  Health& h = health();
  if (upTo > h.writes) upTo = h.writes;
  if (upTo > h.confirmed) h.confirmed = upTo;
  Succeeded();
}
const std::string& reason() {
  return health().reason;
}
uint64_t changes() {
  return health().changes;
}
// Clears storageConfirms too, so it has to be set again afterwards where it is wanted.
void ResetForTests() {
  health() = {};
}

}  // namespace vz::SaveHealth
