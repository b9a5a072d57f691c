// `JSON_LoadSaveSystem`: the per-scene save service. Reads the scrambled save file into a new
// `PlayerDataClass` and writes the record back at save points. Callers hold a Ref to their own
// scene's service and always go through `playerData` (a load replaces the record object).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "game/state/payments.h"
#include "game/state/player_data.h"

namespace vz {

class JSON_LoadSaveSystem : public Component {
 public:
  VZ_COMPONENT(JSON_LoadSaveSystem)

  // The registered service (single-instance rule, checked on creation). Read by nobody else.
  static Ref<JSON_LoadSaveSystem> instance;

  std::shared_ptr<PlayerDataClass> playerData = std::make_shared<PlayerDataClass>();
  std::string path;        // persistent data folder + "/playerData.json"
  std::string jsonString;  // the text last read; after descrambling, the JSON text
  int32_t key = kSaveScrambleKey;

  void Awake() override;
  void Start() override;

  // Never throw. A failed load leaves a fresh record and logs "Ho un problema nel caricamento del
  // json".
  void LoadFromJson();
  // Logs "Valore json salvato: " + the plain JSON (at most kSaveLogBytes of it), then writes it
  // scrambled, atomically and durably, with the payment ledger beside the record. A failure
  // logs "Encrypt non riuscita", changes nothing on disk and returns false.
  bool SaveToJson();

  // An ordinary record is well below this; a huge nickname from an old save must not push the
  // whole log history out of rotation at every save.
  static constexpr size_t kSaveLogBytes = 2048;

  // The persistent data folder + "/playerData.json".
  static std::string SavePath();

  // True after a load found a save file that exists but could not be read or parsed. The next
  // save moves that file aside (playerData.json.damaged-<time stamp>) before writing, so
  // nothing the player had is overwritten unseen.
  bool damagedFileOnDisk() const { return damagedFileOnDisk_; }

 private:
  bool damagedFileOnDisk_ = false;
};

// Whether the last save reached the disk, for the notice that tells the player progress is not
// being kept (a full or read-only disk). A failure after a success, or the first one, counts as
// news; so does the first success after failures.
namespace SaveHealth {
void Failed(const std::string& why);
void Succeeded();
bool failing();
const std::string& reason();  // the last failure's cause, as the system said it
uint64_t changes();           // grows at each change between failing and working
// On where a written file is stored only later (the browser page: IndexedDB after the in-memory
// file system): a write that worked is not yet a success; the storage reports with Succeeded
// or Failed once its transaction ended.
void SetStorageConfirms(bool on);
bool storageConfirms();
// Writes that worked, counted; the storage reports which of them it holds (Confirmed: every
// write up to `writes` is stored, a success). Without a confirming storage each write is its
// own confirmation.
void Wrote();  // the save service, after each write that worked
uint64_t writes();
uint64_t confirmedWrites();
void Confirmed(uint64_t writes);
void ResetForTests();
}  // namespace SaveHealth

// Helpers shared by the service, the boot recovery and the script driver.
namespace SaveFile {
// Reads and descrambles the save at `path` into `record` (left fresh on failure). Returns
// false with `error` naming the cause; `existed` tells a missing file from a damaged one.
bool Read(const std::string& path, int32_t key, PlayerDataClass& record, std::string* error,
          bool* existed = nullptr, std::string* jsonOut = nullptr);
// Serialises, scrambles and writes atomically and durably. false with `error` on failure.
bool Write(const std::string& path, int32_t key, const PlayerDataClass& record, std::string* error,
           std::string* jsonOut = nullptr, const Payments::Ledger& ledger = {});
// Renames a save to "<path>.<why>-<YYYYMMDD-HHMMSS>" (a counter is added when taken): "damaged"
// for one that does not read, "replaced" for one the first-start template is about to cover.
// Returns the new path, or "" with `error`.
std::string MoveAside(const std::string& path, std::string* error,
                      std::string_view why = "damaged");
// The name MoveAside would pick now, for a copy kept aside while the save stays in place.
std::string AsidePath(const std::string& path, std::string_view why);
// `json` for the save's log line: whole when it fits in `maxBytes`, else its first bytes (never
// cut inside a character) and a note of the whole size.
std::string LogPrefix(std::string_view json, size_t maxBytes);
}  // namespace SaveFile

}  // namespace vz
