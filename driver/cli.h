// Command-line options shared by `veravoz script` and `veravoz play --script`.
#pragma once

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

}  // namespace vz::driver
