// Option parsing shared by `veravoz script` and `veravoz play --script` (no engine needed).
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "driver/cli.h"

namespace vz::driver {

// Turns command-line words into ScriptOptions and checks the settings file before anything starts.
// Parsing stops at the first bad argument and reports it in the error field, with the other fields
// possibly half filled, so callers must test error first. A repeated option keeps its last value.
// Play-only flags fall through to the unknown option message when playOptions is false.
// CheckOptionFiles is a separate step because it touches the disk, which parsing does not.
ScriptOptions ParseScriptOptions(const std::vector<std::string>& args, bool playOptions) {
  ScriptOptions o;
  auto fail = [&](std::string message) {
    o.error = std::move(message);
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word and moves i past it, so the loop does not read it again as an option. A
    // single dash is let through: "--seed -5" gets its value here and is refused by the number
    // check.
    auto value = [&](std::string& into) {
      // "--data-dir --seed 3" is a forgotten value, not a folder named "--seed".
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
        return false;
      into = args[++i];
      return true;
    };
    if (a == "--data-dir") {
      if (!value(o.platform.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--settings") {
      if (!value(o.platform.settingsFile)) return fail("--settings needs a file");
    } else if (a == "--lang") {
      if (!value(o.platform.lang)) return fail("--lang needs it or en");
      if (o.platform.lang != "it" && o.platform.lang != "en")
        return fail("--lang must be it or en, not \"" + o.platform.lang + "\"");
    } else if (a == "--seed") {
      std::string s;
      if (!value(s)) return fail("--seed needs a number");
      uint64_t seed = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
      // The second test catches trailing characters: "3x" parses as 3 but stops before the end.
      if (ec != std::errc() || end != s.data() + s.size())
        return fail("--seed must be a whole number from 0 to 18446744073709551615, not \"" + s +
                    "\"");
      o.platform.seed = seed;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--offline") {
      o.platform.offline = true;
    } else if (playOptions && a == "--script") {
      if (!value(o.scriptPath)) return fail("--script needs a file");
    } else if (playOptions && a == "--fast") {
      o.fast = true;
    } else if (playOptions && a == "--frame-stats") {
      // A lone "-" is not treated as an option, so in script mode it can be the FILE.
      o.frameStats = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option \"" + a + "\"");
    } else if (!playOptions && o.scriptPath.empty()) {
      o.scriptPath = a;
    } else {
      return fail("unexpected argument \"" + a + "\"");
    }
  }
  if (!playOptions && o.scriptPath.empty()) return fail("missing the script FILE");
  if (playOptions && o.fast && o.scriptPath.empty())
    return fail("--fast only applies with --script FILE");
  // Copied after the loop so that the platform gets the flag wherever it stood among the
  // arguments.
  o.platform.verbose = o.verbose;
  return o;
}

std::string CheckOptionFiles(const ScriptOptions& o) {
  const std::string& f = o.platform.settingsFile;
  if (f.empty()) return {};
  std::error_code ec;
  // The error_code overloads do not throw; a missing path passes this test and the next, and is
  // reported by the open below.
  if (std::filesystem::is_directory(f, ec)) return "--settings: \"" + f + "\" is a folder";
  // Not opened unless regular: a FIFO would hang the open. The read itself (platform settings)
  // checks the kind and size again.
  if (std::filesystem::exists(f, ec) && !std::filesystem::is_regular_file(f, ec))
    return "--settings: cannot read \"" + f + "\": " + f + " is not a regular file";
  // Cleared so that an old error is not named as the cause if the open fails without setting
  // errno.
  errno = 0;
  std::ifstream in(f);
  if (!in)
    return "--settings: cannot read \"" + f +
           "\": " + (errno ? std::strerror(errno) : "cannot open");
  return {};
}

}  // namespace vz::driver
