// A file handed to `import-save`, checked as the command checks it: decoded as the loader
// decodes files, read with every member required, then held to the game's ranges. An accepted
// record must be one the game could have written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/state/player_data.h"
#include "game/state/record_ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string units;
  if (!DecodeFileText(bytes, units)) return 0;
  PlayerDataClass record;
  if (!OverwriteRecordFromJson(Utf16ToUtf8(units), record, nullptr, MissingMembers::Refuse))
    return 0;
  if (!RecordRanges::FirstOutOfRange(record).empty()) return 0;
  PlayerDataClass clamped = record;
  if (!RecordRanges::Clamp(clamped).empty()) std::abort();  // in range means nothing to clamp
  return 0;
}
