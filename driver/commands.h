// The script driver's command model: a parsed script line, what running it gave, and the
// registry through which other folders add commands (driver/game_commands.cpp adds `save`,
// `expect state`, `expect record`, `print state`, `print record`). Also the helpers a command
// needs to name objects and compare values the way every built-in command does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {
class GameObject;
class Selectable;
}  // namespace vz

namespace vz::driver {

// One script line. `name` is the registry key: one word ("frames", "tap") or, for a family,
// two ("expect text", "print tree"); `args` are the words after it, quotes removed, so
// `expect text Canvas/Title "Ciao a tutti"` has args {"Canvas/Title", "Ciao a tutti"} and
// `save nickname="Zoë B" coins=5` has args {"nickname=Zoë B", "coins=5"}.
struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  std::string source;  // the line as written, without the comment, for messages
};

struct CommandResult {
  enum class Kind { Ok, ExpectFailed, Error };
  Kind kind = Kind::Ok;
  std::string message;  // ExpectFailed: "expected ..., found ..."; Error: the reason
  std::string output;   // a `print`: one JSON line, written to stdout by the interpreter

  static CommandResult Ok(std::string output = {});
  // An `expect` that did not hold; the message reads `expected "E", found "F"`.
  static CommandResult ExpectFailed(std::string_view expected, std::string_view found);
  // An `expect` that did not hold, with a message of its own (e.g. a PATH that names nothing).
  static CommandResult Failed(std::string message);
  // The script cannot go on: a command not understood, bad arguments, a misuse (exit 2).
  static CommandResult Error(std::string reason);
  // A command whose subsystem is not built yet (exit 2, "not available yet: WHAT").
  static CommandResult NotAvailable(std::string_view what);

  bool ok() const { return kind == Kind::Ok; }
};

using Handler = std::function<CommandResult(const Command&)>;

// Adds or replaces the command `name` ("save", "expect state"). A two-word name makes the
// first word a family: the interpreter looks up "W1 W2" first, then "W1". Call before the
// script runs. The game's commands come from `void vz::driver::RegisterGameCommands()`,
// declared in driver/game_commands.h; app/main.cpp calls it as soon as that header exists.
// Until a name is registered, the built-in placeholders for `save`, `expect state`,
// `expect record`, `print state` and `print record` answer "not available yet" (exit 2).
void RegisterCommand(std::string name, Handler);
bool HasCommand(std::string_view name);

// The player's save as the game keeps it, for a script run in a real data folder: `exists`
// tells whether the folder holds one; `keepAside` copies it next to itself and returns the
// copy's path ("" with *error set when it cannot). Registered with the game's commands.
struct SaveKeeper {
  std::function<bool()> exists;
  std::function<std::string(std::string* error)> keepAside;
};
void RegisterSaveKeeper(SaveKeeper);
const SaveKeeper* RegisteredSaveKeeper();  // null until the game registers one

// The set-up commands that write into the data folder, before the game runs.
bool IsSetUpCommand(std::string_view name);

// True between `start` and `quit` (the game's objects exist). Set-up commands such as `save`
// refuse to run while it is true.
bool GameRunning();

// PATH as scripts write it: the full path from the scene root ("Canvas/ResultPanel/CoinsText"),
// any unique suffix of it (on whole names), a bare name when only one active object has it, or
// "text:LABEL" for the one active button whose own text or a descendant's text reads LABEL
// exactly. Searches the persistent set and the current scene. `object` is null and `error` says
// why (listing the candidates when several match) when PATH names no single object.
struct Resolved {
  GameObject* object = nullptr;
  std::string error;
  explicit operator bool() const { return object != nullptr; }
};
Resolved ResolvePath(std::string_view path);

// A control's own state: its flag, its enabled state and every enclosing group's (activity is
// asked separately, so an inactive button still reports what it will be when shown).
bool Interactable(const Selectable& s);

// Script value comparison: when both read as numbers they compare as numbers (two whole
// numbers exactly, "5" equals "5.0", a float within 1e-4 relative), otherwise as texts, exactly.
bool ValuesEqual(std::string_view expected, std::string_view found);
std::optional<double> ParseNumber(std::string_view);

// `s` as a JSON string literal (quotes included), for `print` lines.
std::string JsonQuote(std::string_view s);

}  // namespace vz::driver
