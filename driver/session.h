// Runs a script: owns the game's life (start, quit, restart) and the frame loop, feeds input,
// and checks what the game shows. app/ calls it headless (`veravoz script`) and in the window
// (`veravoz play --script`); the difference is only the frame runner and the screenshot hook.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "driver/commands.h"

namespace vz::driver {

struct SessionHooks {
  // Runs one frame of `dt` seconds of wall time (Runtime::Current().Frame(dt) headless, the
  // window's RunFrame in play mode). False when the frame could not run (the window closed).
  std::function<bool(float dt)> runFrame;
  // Asks for a PNG of the next drawn frame; empty headless (the command is then only noted).
  std::function<void(const std::string& file)> screenshot;
  // Registers the scene set with the engine (whose registry outlives runtimes): called once,
  // at the first `start`.
  std::function<void()> registerScenes;
  std::string firstScene;  // empty: `start` answers "not available yet"
  // Called before each set-up command that writes into the data folder (`save`, `remove-save`,
  // `damage-save`, `pref`); a non-empty answer stops the command as its error.
  std::function<std::string()> beforeSetUp;
};

// Exit codes, as scripts and CI read them.
constexpr int kExitOk = 0;
constexpr int kExitExpectFailed = 1;
constexpr int kExitScriptError = 2;

// Runs `text` (read from `fileName`, which only names it in messages) with the platform already
// installed. `out` gets the `print` lines, `err` the failure and note messages. Returns the
// exit code. The game still running at the end is quit as the closed app would be.
int RunScript(std::string_view fileName, std::string_view text, const SessionHooks& hooks,
              std::ostream& out, std::ostream& err, bool verbose = false);

// A script fed a few lines at a time, by a program that decides what to do next from what the
// game shows (the balance simulator): the same commands, checks and frame loop as a script file.
// The platform must be installed first; `hooks` must outlive the session.
class ScriptSession {
 public:
  ScriptSession(std::string_view name, const SessionHooks& hooks, std::ostream& out,
                std::ostream& err);
  ~ScriptSession();  // a game still running is quit, as at the end of a script
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Runs `lines` (one or more script lines) and returns the first result that is not Ok, else
  // the last one; `print` output is in the result, not written out.
  CommandResult Run(std::string_view lines);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Reads FILE and runs it; an unreadable file is exit 2.
int RunScriptFile(const std::string& path, const SessionHooks& hooks, std::ostream& out,
                  std::ostream& err, bool verbose = false);

// `veravoz script FILE [--data-dir DIR] [--seed N] [--lang it|en] [--settings FILE] [--verbose]`
// headless: argv[0] is the program and argv[1] FILE (the subcommand word already removed).
// Installs the fake platform, runs the script, shuts the platform down.
int RunScriptCli(int argc, char** argv, std::function<void()> registerScenes,
                 std::string firstScene);

}  // namespace vz::driver
