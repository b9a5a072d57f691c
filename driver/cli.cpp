// Option parsing for the script runner and `veravoz script`'s entry point.
#include "driver/cli.h"

#include <charconv>
#include <iostream>

#include "driver/session.h"
#include "engine/runtime.h"

namespace vz::driver {

ScriptOptions ParseScriptOptions(const std::vector<std::string>& args, bool playOptions) {
  ScriptOptions o;
  auto fail = [&](std::string message) {
    o.error = std::move(message);
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--data-dir") {
      if (!value(o.platform.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--settings") {
      if (!value(o.platform.settingsFile)) return fail("--settings needs a file");
    } else if (a == "--lang") {
      if (!value(o.platform.lang)) return fail("--lang needs it or en");
      if (o.platform.lang != "it" && o.platform.lang != "en") return fail("--lang must be it or en, not \"" + o.platform.lang + "\"");
    } else if (a == "--seed") {
      std::string s;
      if (!value(s)) return fail("--seed needs a number");
      uint64_t seed = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
      if (ec != std::errc() || end != s.data() + s.size()) return fail("--seed must be a whole number from 0 to 18446744073709551615, not \"" + s + "\"");
      o.platform.seed = seed;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (playOptions && a == "--script") {
      if (!value(o.scriptPath)) return fail("--script needs a file");
    } else if (playOptions && a == "--fast") {
      o.fast = true;
    } else if (playOptions && a == "--frame-stats") {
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
  if (playOptions && o.fast && o.scriptPath.empty()) return fail("--fast only applies with --script FILE");
  o.platform.verbose = o.verbose;
  return o;
}

int RunScriptCli(int argc, char** argv, std::function<void()> registerScenes, std::string firstScene) {
  std::string program = argc > 0 ? argv[0] : "script";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ScriptOptions o = ParseScriptOptions(args, false);
  if (!o.error.empty()) {
    std::cerr << program << ": " << o.error << "\n"
              << "usage: " << program << " FILE [--data-dir DIR] [--seed N] [--lang it|en] [--settings FILE] [--verbose]\n";
    return kExitScriptError;
  }
  o.platform.fake = true;
  Platform::Install(o.platform);
  SessionHooks hooks;
  hooks.runFrame = [](float dt) {
    Runtime::Current().Frame(dt);
    return true;
  };
  hooks.registerScenes = std::move(registerScenes);
  hooks.firstScene = std::move(firstScene);
  int code = RunScriptFile(o.scriptPath, hooks, std::cout, std::cerr, o.verbose);
  Platform::Shutdown();
  return code;
}

}  // namespace vz::driver
