// The save file as the game loads it: decoding, descrambling, the record, its ranges and the
// payment ledger beside it. Nothing may crash; a record that loads is always within range
// after the clamp, and what is written back loads again to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/state/payments.h"
#include "game/state/player_data.h"
#include "game/state/record_ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Both as a scrambled file and as plain JSON: the fuzzer need not learn the scrambling.
  for (const bool scrambled : {true, false}) {
    std::string json;
    if (scrambled) {
      if (!DescrambleFileText(bytes, kSaveScrambleKey, json)) continue;
    } else {
      json.assign(bytes);
    }
    PlayerDataClass record;
    if (!OverwriteRecordFromJson(json, record)) continue;
    RecordRanges::Clamp(record);
    if (!RecordRanges::FirstOutOfRange(record).empty()) std::abort();
    const Payments::Ledger ledger = Payments::FromSaveJson(json);
    PlayerDataClass again;
    if (!OverwriteRecordFromJson(Payments::SaveJson(record, ledger), again) || !(again == record))
      std::abort();
  }
  return 0;
}
