// Where a script keeps its save, preferences and log (ScriptDataFolder in driver/cli.h).
#include <stdlib.h>

#include <filesystem>
#include <ostream>

#include "driver/cli.h"
#include "driver/commands.h"
#include "driver/session.h"

namespace vz::driver {

namespace fs = std::filesystem;

// Gives a script run its data folder and arranges a copy of a save already present in a named one.
// The constructor fills config.dataDir only when it is empty, so it must run before the platform
// is installed with that configuration. Guard needs the installed platform and leaves temporary
// folders alone. The destructor deletes only a folder made here.
ScriptDataFolder::ScriptDataFolder(PlatformConfig& config) {
  if (!config.dataDir.empty()) return;
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "veravoz-script-XXXXXX").string();
  // mkdtemp rewrites the X's in place, so pattern then holds the real folder name.
  if (!mkdtemp(pattern.data())) {
    error_ =
        "cannot make a temporary data folder in \"" + base.string() + "\" (--data-dir names one)";
    return;
  }
  temporary_ = pattern;
  config.dataDir = temporary_;
}

ScriptDataFolder::~ScriptDataFolder() {
  if (temporary_.empty()) return;
  std::error_code ec;
  fs::remove_all(temporary_, ec);
}

void ScriptDataFolder::Guard(SessionHooks& hooks, std::ostream& err, const std::string& program) {
  const SaveKeeper* keeper = RegisteredSaveKeeper();
  if (temporary() || !keeper) return;
  if (!keeper->exists()) return;  // a save the script makes itself is its own
  hooks.beforeSetUp = [this, keeper, &err, program]() -> std::string {
    // One copy per run: once it is made, later calls return at once.
    if (keptAside_ || !keeper->exists()) return {};
    std::string error;
    const std::string aside = keeper->keepAside(&error);
    if (aside.empty())
      return "cannot keep the save in the data folder aside (" + error + "); nothing was changed";
    keptAside_ = true;
    err << program << ": the save that was in the data folder is kept as \"" << aside << "\"\n";
    return {};
  };
}

}  // namespace vz::driver
