// `veravoz export-save FILE` and `veravoz import-save FILE`: the save as plain JSON a player
// can keep, read, move to another machine and bring back. Called from main with the arguments
// after the command name; each returns the process exit status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vz::app {

inline constexpr int kTransferDone = 0;
inline constexpr int kTransferRefused = 1;  // checked and refused, or the disk failed
inline constexpr int kTransferUsage = 2;    // the arguments are wrong

// A save is well under a kilobyte; a file past this is not one (and is not read whole).
inline constexpr size_t kMaxImportBytes = 64 * 1024;

// What a previous save becomes while an imported one takes its place:
// playerData.json.before-import-<YYYYMMDD-HHMMSS>.
inline constexpr const char* kBeforeImport = "before-import";

int ExportSave(const std::vector<std::string>& args);
int ImportSave(const std::vector<std::string>& args);

}  // namespace vz::app
