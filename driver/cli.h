// Command-line options shared by `veravoz script` and `veravoz play --script`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vz::driver {

struct ScriptOptions {
  std::string scriptPath;  // empty when none was given
  PlatformConfig platform;
  bool verbose = false;
  bool fast = false;        // play only: frames as fast as possible
  bool frameStats = false;  // play only
  std::string error;        // set when the arguments are wrong; names the bad one
};

// Parses `FILE [--data-dir DIR] [--seed N] [--lang it|en] [--settings FILE] [--offline]
// [--verbose]`.
// `playOptions` also accepts `--script FILE`, `--fast` and `--frame-stats` (and FILE is then
// not positional). Fake services are chosen by the caller.
ScriptOptions ParseScriptOptions(const std::vector<std::string>& args, bool playOptions);

// The files the options name that must exist before anything starts (--settings); "" when
// they do, else what is wrong with the first that does not.
std::string CheckOptionFiles(const ScriptOptions&);

struct SessionHooks;

// The data folder of one script run. Without --data-dir it is a fresh temporary folder,
// removed afterwards: a script from a bug report must never play over the player's own save.
// A folder named with --data-dir is used as it is, but a save that is there when the script
// starts is copied aside (as an import keeps it) before the first set-up command runs.
class ScriptDataFolder {
 public:
  // Names the temporary folder in `config.dataDir` when none is given; error() says why when
  // it cannot be made.
  explicit ScriptDataFolder(PlatformConfig& config);
  ~ScriptDataFolder();  // removes the temporary folder; call after Platform::Shutdown
  ScriptDataFolder(const ScriptDataFolder&) = delete;
  ScriptDataFolder& operator=(const ScriptDataFolder&) = delete;

  const std::string& error() const { return error_; }
  bool temporary() const { return !temporary_.empty(); }
  // With the platform installed: notes whether a named folder holds a save and sets
  // `hooks.beforeSetUp` to keep it aside; the note naming the copy goes to `err`. This object
  // and `err` must outlive the script.
  void Guard(SessionHooks& hooks, std::ostream& err, const std::string& program);

 private:
  std::string temporary_;
  std::string error_;
  bool keptAside_ = false;
};

}  // namespace vz::driver
