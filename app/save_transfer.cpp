// Export writes the save descrambled, exactly as the game serialises it. Import reads a file
// from anywhere, checks it with the save loader's own parser (every field present and of its
// type), and only then touches the data folder: the current save is copied aside first, and
// the new one is written scrambled, atomically, so at every moment there is a whole save.
#include "app/save_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/log.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/record_ranges.h"
#include "game/state/save_system.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace vz::app {
namespace {

namespace fs = std::filesystem;

struct TransferArgs {
  std::string file;
  std::string dataDir;
  std::string error;
};

TransferArgs Parse(const std::vector<std::string>& args) {
  TransferArgs a;
  for (size_t i = 0; i < args.size() && a.error.empty(); ++i) {
    const std::string& s = args[i];
    if (s == "--data-dir") {
      // "--data-dir --x" is a forgotten value, as for the other commands.
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
        a.error = "--data-dir needs a folder";
      else
        a.dataDir = args[++i];
    } else if (s.size() > 1 && s[0] == '-') {
      a.error = "unknown option \"" + s + "\"";
    } else if (a.file.empty() && !s.empty()) {
      a.file = s;
    } else {
      a.error = "unexpected argument \"" + s + "\"";
    }
  }
  if (a.error.empty() && a.file.empty()) a.error = "missing the FILE";
  return a;
}

int Usage(const std::string& command, const std::string& error) {
  std::cerr << "veravoz " << command << ": " << error << "\n"
            << "usage: veravoz " << command << " FILE [--data-dir DIR]\n";
  return kTransferUsage;
}

int Refuse(const std::string& command, const std::string& message) {
  std::cerr << "veravoz " << command << ": " << message << "\n";
  return kTransferRefused;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// True when `path` is the data folder or lies inside it (links resolved as far as they exist).
bool InsideFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  return fi == f.end();
}

// Platform installed for the duration of one command (data folder, log, preferences).
struct PlatformScope {
  explicit PlatformScope(const std::string& dataDir) {
    PlatformConfig config;
    config.dataDir = dataDir;
    Platform::Install(config);
  }
  ~PlatformScope() { Platform::Shutdown(); }
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;
};

int Export(const TransferArgs& a) {
  const std::string command = "export-save";
  std::error_code ec;
  // An explicit folder that is not there is a typo, not a place to create.
  if (!a.dataDir.empty() && !fs::is_directory(a.dataDir, ec))
    return Refuse(command, "no data folder at \"" + a.dataDir + "\"");
  const std::string target = Absolute(a.file);
  if (fs::is_directory(target, ec)) return Refuse(command, "\"" + a.file + "\" is a folder");
  // The write renames a new file over the target: never over a device, a FIFO or a socket.
  if (fs::exists(fs::symlink_status(target, ec)) && !fs::is_regular_file(target, ec))
    return Refuse(command, "\"" + a.file + "\" exists and is not a regular file");
  const fs::path parent = fs::path(target).parent_path();
  if (!fs::is_directory(parent, ec))
    return Refuse(command, "no folder \"" + parent.string() + "\" to export into");

  PlatformScope platform(a.dataDir);
  const std::string folder = Files::PersistentDataPath();
  // Plain JSON over the save itself (or the preferences) would destroy what it copies.
  if (InsideFolder(target, folder))
    return Refuse(command, "\"" + a.file + "\" is inside the data folder \"" + folder +
                               "\"; export to a file outside it");
  const std::string save = JSON_LoadSaveSystem::SavePath();
  PlayerDataClass record;
  std::string error;
  bool existed = false;
  if (!SaveFile::Read(save, kSaveScrambleKey, record, &error, &existed)) {
    if (!existed) return Refuse(command, "no save in \"" + folder + "\"");
    return Refuse(command, "the save does not read (" + error + "); nothing exported");
  }
  if (!Files::AtomicWrite(target, SerializeRecord(record) + "\n", &error))
    return Refuse(command, "cannot write \"" + a.file + "\": " + error);
  Debug::Log("save exported to " + target);
  std::cout << "exported the save in \"" << folder << "\" to \"" << target << "\"\n";
  return kTransferDone;
}

int Import(const TransferArgs& a) {
  const std::string command = "import-save";
  std::string error;
  // The check every file read gets: a regular file (no FIFO, device or folder) of bounded size.
  std::optional<std::string> text = Files::ReadRegularFile(a.file, &error, kMaxImportBytes);
  if (!text) return Refuse(command, error + "; nothing was changed");
  PlayerDataClass record;
  // Read as the save loader reads a file (a byte-order mark, UTF-16 included), then checked
  // against what the game can produce.
  std::u16string units;
  if (!DecodeFileText(*text, units))
    return Refuse(command, "refused \"" + a.file +
                               "\": not valid JSON: the file is not valid UTF-8 text; nothing was changed");
  if (!OverwriteRecordFromJson(Utf16ToUtf8(units), record, &error, MissingMembers::Refuse))
    return Refuse(command, "refused \"" + a.file + "\": " + error + "; nothing was changed");
  if (const std::string wrong = RecordRanges::FirstOutOfRange(record); !wrong.empty())
    return Refuse(command, "refused \"" + a.file + "\": " + wrong + "; nothing was changed");

  PlatformScope platform(a.dataDir);
  const std::string folder = Files::PersistentDataPath();
  const std::string save = JSON_LoadSaveSystem::SavePath();
  std::string aside;
  if (Files::Exists(save)) {
    // A copy, not a rename: the data folder is never without a save, even if we stop here.
    std::optional<std::string> current = Files::ReadText(save, &error);
    aside = SaveFile::AsidePath(save, kBeforeImport);
    if (!current || !Files::WriteText(aside, *current, &error))
      return Refuse(command,
                    "cannot keep the current save aside (" + error + "); nothing was changed");
  }
  // Marked as imported: should the command die before the preferences below are written, the
  // next start takes this save as the player's instead of covering it with the template.
  Payments::Ledger mark;
  mark.imported = true;
  if (!SaveFile::Write(save, kSaveScrambleKey, record, &error, nullptr, mark)) {
    if (!aside.empty()) Files::Remove(aside);
    return Refuse(command, "cannot write the save (" + error + "); nothing was changed");
  }
  // The save is in place: a first start must not cover it with the template, and a save with a
  // player in it goes to the room, not through player creation again.
  PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
  if (!record.nickname.empty()) {
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    PlayerPrefs::SetString(pref::PlayerNickname, record.nickname);
  }
  PlayerPrefs::Save();
  Debug::Log("save imported from " + Absolute(a.file) +
             (aside.empty() ? std::string() : "; previous save kept as " + aside));
  std::cout << "imported \"" << a.file << "\" as the save in \"" << folder << "\"\n";
  if (!aside.empty()) std::cout << "the previous save is kept as \"" << aside << "\"\n";
  return kTransferDone;
}

int Guarded(const std::string& command, const std::vector<std::string>& args,
            int (*run)(const TransferArgs&)) {
  TransferArgs a = Parse(args);
  if (!a.error.empty()) return Usage(command, a.error);
  try {
    return run(a);
  } catch (const std::exception& e) {
    return Refuse(command, std::string("failed: ") + e.what());
  }
}

}  // namespace

int ExportSave(const std::vector<std::string>& args) {
  return Guarded("export-save", args, Export);
}

int ImportSave(const std::vector<std::string>& args) {
  return Guarded("import-save", args, Import);
}

}  // namespace vz::app
