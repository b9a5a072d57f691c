// The script interpreter: every built-in command, the game's life and the frame loop.
// Frames are 1/60 s; the fake wall clock advances with each (the platform pump does that).
#include "driver/session.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/commands.h"
#include "driver/script.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "platform/fakes.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace vz::driver {

namespace {

// Runs script text against a game that it starts, feeds with input and quits. Parsed commands go
// through ExecuteGuarded to Execute, which picks a registered handler or a built-in and, for a
// built-in, checks the argument count and whether a game must be running. Commands that need time
// or input end in RunFrame, the one place that calls the frame hook and notices a closed window or
// a game that quits itself. Both reset runtime_, so code after a frame must look at the Step or at
// runtime_ first. RunScript uses a Session for one text; ScriptSession keeps one across calls.
constexpr float kFrame = 1.0f / 60.0f;
// A `wait` gives up when game time has stood still (paused) for this many frames.
constexpr int kMaxStalledFrames = 60 * 60;
// Clock moves beyond this (some 300 years) would overflow the clock's time points.
constexpr double kMaxClockMove = 1e10;

// Backs GameRunning(). It turns true before Boot and false only after the runtime is gone, so it
// still reads true while the game handles its quit. It is one flag for the whole process, so it
// can describe just one Session's game at a time.
bool g_gameRunning = false;

// A whole decimal number that must fill the text: "12x" gives nullopt because parsing stops before
// the x, and a number too large for 64 bits gives nullopt through ec. Callers narrow the range
// themselves.
std::optional<int64_t> ParseInt(std::string_view s) {
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Checks the range as a double before narrowing, because converting a double beyond FLT_MAX to
// float is undefined behaviour. Thus 1e39 gives nullopt, not infinity.
std::optional<float> ParseFloat(std::string_view s) {
  auto d = ParseNumber(s);
  if (!d || !std::isfinite(*d) || std::fabs(*d) > FLT_MAX) return std::nullopt;
  return static_cast<float>(*d);
}

// The shortest text that reads back to the same float (whole numbers without decimals).
std::string FloatText(float f) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that identify the float: 0.1f becomes
  // "0.1" and 3.0f becomes "3". The std::to_string fallback, with its six decimals, is reached
  // only if the buffer were too small.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(f);
}

// Text form of a preference, which `expect pref` compares and reports. Floats go through
// FloatText, so 0.5f reads "0.5" where std::to_string would give "0.500000".
std::string PrefText(const PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
  return std::get<std::string>(v);
}

// The same three words that the `pref` command takes as its kind, so a failure message can be
// turned back into a command.
const char* PrefKind(const PrefValue& v) {
  return std::holds_alternative<int32_t>(v) ? "int"
         : std::holds_alternative<float>(v) ? "float"
                                            : "text";
}

nlohmann::json PrefJson(const PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  // Widening 0.1f straight to double would put 0.10000000149011612 in the JSON. Going through the
  // shortest text first gives the double nearest to 0.1; the widened float is left as the
  // fallback.
  if (auto* f = std::get_if<float>(&v))
    return ParseNumber(FloatText(*f)).value_or(*f);  // 0.1f prints as 0.1
  return std::get<std::string>(v);
}

// An indent of -1 keeps the JSON on one line. The replace handler puts U+FFFD in place of invalid
// UTF-8, where the default handler would throw on a stray byte in a name or preference.
std::string Dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Holds the interpreter's state between commands: the running game, the reason the last one ended
// and the place reached in the log. It keeps references to the hooks and both streams, so these
// must outlive it.
class Session {
 public:
  Session(std::string_view file, const SessionHooks& hooks, std::ostream& out, std::ostream& err,
          bool verbose)
      : file_(file), hooks_(hooks), out_(out), err_(err), verbose_(verbose) {
    DefineBuiltins();
  }
  // A failed command makes Run return with the game still up, and RunLines leaves it up on purpose
  // between calls. In both cases the game gets its quit and its preferences are saved here.
  ~Session() {
    if (runtime_) QuitGame();
    g_gameRunning = false;
  }

  int Run(std::string_view text);
  // Lines run one after the other; the first result that is not Ok ends them.
  CommandResult RunLines(std::string_view text);

 private:
  using Method = CommandResult (Session::*)(const Command&);
  // One row of the command table. Both argument bounds are inclusive and count only the words
  // after the command name. `usage` is a bare pointer, so it must point to text that outlives the
  // Session, such as a string literal.
  struct Builtin {
    size_t minArgs, maxArgs;
    Method method;
    bool needsGame;
    const char* usage;
  };

  // Called from the constructor, so the table is complete before a script is parsed against its
  // names.
  void DefineBuiltins();
  void Def(std::string name, size_t minArgs, size_t maxArgs, bool needsGame, Method m,
           const char* usage) {
    // Assigning through operator[] means that a later Def with the same name replaces the earlier
    // one without notice.
    builtins_[std::move(name)] = Builtin{minArgs, maxArgs, m, needsGame, usage};
  }
  // The names the parser needs to tell one-word from two-word commands. A name that is both
  // registered and built in appears twice.
  std::vector<std::string> Names() const {
    std::vector<std::string> names = RegisteredCommandNames();
    for (const auto& [n, b] : builtins_) names.push_back(n);
    return names;
  }
  CommandResult Execute(const Command& c);
  // Execute, with an exception turned into the script's error.
  CommandResult ExecuteGuarded(const Command& c);
  // Prefix for Run's error messages, in the form `file:line: source: `.
  std::string Where(const Command& c) const {
    return file_ + ":" + std::to_string(c.line) + ": " + c.source + ": ";
  }
  void Note(const std::string& s) { err_ << file_ << ": " << s << "\n"; }

  // ---- the game's life and frames
  void StartGame();
  void QuitGame();
  // How a frame ended. After GameEnded and WindowClosed runtime_ is null; after Ran it still
  // points to the game.
  enum class Step { Ran, GameEnded, WindowClosed };
  Step RunFrame();
  CommandResult Frames(int64_t n);
  // A game that quits itself is no error: the command that ran the frame succeeds, and a later
  // command that needs the game reports it through NotRunning. A closed window does end the
  // script.
  CommandResult StepResult(Step s) {
    if (s == Step::WindowClosed) return CommandResult::Error("the window was closed");
    return CommandResult::Ok();
  }
  CommandResult ClockOutOfRange(const std::string& move) const {
    return CommandResult::Error("\"" + move +
                                "\" would move the wall clock outside the years 1700 to 2239");
  }
  // Gives the reason from quitNote_ when a game has ended in this Session, and otherwise the hint
  // to use start.
  CommandResult NotRunning() const {
    return CommandResult::Error(quitNote_.empty() ? "the game is not running (use start)"
                                                  : "the game is not running (" + quitNote_ + ")");
  }
  // One frame per step; the runtime derives phases, deltas and times from the fingers.
  struct FingerStep {
    TouchPhase phase;  // Began: down, Moved: move, Ended: up
    // Pairs of finger id and screen position. The fingers of one step are delivered before the
    // same frame, which is how a pinch moves two at once.
    std::vector<std::pair<int, Vector2>> fingers;
  };
  CommandResult Fingers(const std::vector<FingerStep>& steps);
  CommandResult TapAt(Vector2 p);

  // ---- lookups
  Resolved Find(const std::string& path) { return ResolvePath(path); }

  // ---- commands
  CommandResult CmdPref(const Command&);
  CommandResult CmdSetting(const Command&);
  CommandResult CmdStart(const Command&);
  CommandResult CmdFrames(const Command&);
  CommandResult CmdWait(const Command&);
  CommandResult CmdLeave(const Command&);
  CommandResult CmdClock(const Command&);
  CommandResult CmdQuit(const Command&);
  CommandResult CmdRestart(const Command&);
  CommandResult CmdTap(const Command&);
  CommandResult CmdType(const Command&);
  CommandResult CmdTouch(const Command&);
  CommandResult CmdDrag(const Command&);
  CommandResult CmdPinch(const Command&);
  CommandResult CmdTap3d(const Command&);
  CommandResult CmdBack(const Command&);
  CommandResult CmdNet(const Command&);
  CommandResult CmdHttp(const Command&);
  CommandResult CmdAds(const Command&);
  CommandResult CmdSyslang(const Command&);
  CommandResult CmdLinks(const Command&);
  CommandResult CmdLang(const Command&);
  CommandResult CmdRng(const Command&);
  CommandResult CmdScreenshot(const Command&);
  CommandResult ExpectScene(const Command&);
  CommandResult ExpectActive(const Command&);
  CommandResult ExpectInactive(const Command&);
  CommandResult ExpectInteractable(const Command&);
  CommandResult ExpectNotInteractable(const Command&);
  CommandResult ExpectText(const Command&);
  CommandResult ExpectPref(const Command&);
  CommandResult ExpectLog(const Command&);
  CommandResult ExpectNoLog(const Command&);
  CommandResult ExpectShown(const Command&);
  CommandResult ExpectNotShown(const Command&);
  CommandResult ExpectOpened(const Command&);
  CommandResult ExpectNotification(const Command&);
  CommandResult ExpectNotifications(const Command&);
  CommandResult ExpectAdShows(const Command&);
  CommandResult PrintTree(const Command&);
  CommandResult PrintPrefs(const Command&);
  CommandResult Placeholder(const Command& c) { return CommandResult::NotAvailable(c.name); }

  CommandResult ExpectActivity(const Command& c, bool wantActive);
  CommandResult ExpectInteractability(const Command& c, bool want);
  CommandResult ExpectShownImpl(const Command& c, bool want);

  // Used only as a label in messages; nothing is read from it here.
  std::string file_;
  const SessionHooks& hooks_;
  std::ostream& out_;
  std::ostream& err_;
  bool verbose_;
  // std::less<> allows lookups by string_view or literal without building a std::string.
  std::map<std::string, Builtin, std::less<>> builtins_;
  // Null whenever no game is running; this is the test used throughout the class.
  std::unique_ptr<Runtime> runtime_;
  // Keeps the scene hook to one call per Session, however often the game is started again.
  bool scenesRegistered_ = false;
  // Why the last game ended, shown by NotRunning. StartGame clears it, and QuitGame leaves it
  // alone, so callers set it after quitting.
  std::string quitNote_;
  size_t logMark_ =
      0;  // `expect log` looks at lines from here: the platform's start, then past the last match
};

// The numbers are the least and most arguments, and the flag says whether a game must be running.
// Set-up commands and checks on preferences, logs, links, notifications and ads have false, so
// they also work before `start` and after `quit`. Methods marked true may use runtime_ without a
// test, because Execute has made it.
void Session::DefineBuiltins() {
  Def("pref", 3, 3, false, &Session::CmdPref, "pref KEY int|float|text VALUE");
  Def("setting", 2, 2, false, &Session::CmdSetting, "setting KEY VALUE");
  Def("start", 0, 0, false, &Session::CmdStart, "start");
  Def("frames", 1, 1, true, &Session::CmdFrames, "frames N");
  Def("wait", 1, 1, true, &Session::CmdWait, "wait SECONDS");
  Def("leave", 1, 1, true, &Session::CmdLeave, "leave SECONDS");
  Def("clock", 1, 1, false, &Session::CmdClock, "clock +SECONDS | -SECONDS | YYYY-MM-DDTHH:MM:SS");
  Def("quit", 0, 0, true, &Session::CmdQuit, "quit");
  Def("restart", 0, 0, false, &Session::CmdRestart, "restart");
  Def("tap", 1, 1, true, &Session::CmdTap, "tap PATH");
  Def("type", 2, 2, true, &Session::CmdType, "type PATH TEXT");
  Def("touch", 2, 2, true, &Session::CmdTouch, "touch X Y");
  Def("drag", 5, 5, true, &Session::CmdDrag, "drag X1 Y1 X2 Y2 FRAMES");
  Def("pinch", 5, 5, true, &Session::CmdPinch, "pinch X Y FROM TO FRAMES");
  Def("tap3d", 1, 1, true, &Session::CmdTap3d, "tap3d PATH");
  Def("back", 0, 0, true, &Session::CmdBack, "back");
  Def("net", 1, 1, false, &Session::CmdNet, "net online|offline|probe-fails");
  Def("http", 2, 3, false, &Session::CmdHttp,
      "http URL STATUS TEXT | http URL connection-error | http URL hangs");
  Def("ads", 1, 1, false, &Session::CmdAds,
      "ads loads|fails-to-load|earns|closes-early|fails-to-show");
  Def("syslang", 1, 1, false, &Session::CmdSyslang, "syslang CODE");
  Def("links", 1, 1, false, &Session::CmdLinks, "links open|fail");
  Def("lang", 1, 1, false, &Session::CmdLang, "lang it|en");
  Def("rng", 2, 2, false, &Session::CmdRng, "rng int|float|walk VALUE");
  Def("screenshot", 1, 1, true, &Session::CmdScreenshot, "screenshot FILE");
  Def("expect scene", 1, 1, true, &Session::ExpectScene, "expect scene NAME");
  Def("expect active", 1, 1, true, &Session::ExpectActive, "expect active PATH");
  Def("expect inactive", 1, 1, true, &Session::ExpectInactive, "expect inactive PATH");
  Def("expect interactable", 1, 1, true, &Session::ExpectInteractable, "expect interactable PATH");
  Def("expect not-interactable", 1, 1, true, &Session::ExpectNotInteractable,
      "expect not-interactable PATH");
  Def("expect text", 2, 2, true, &Session::ExpectText, "expect text PATH TEXT");
  Def("expect pref", 2, 2, false, &Session::ExpectPref, "expect pref KEY VALUE");
  Def("expect log", 1, 1, false, &Session::ExpectLog, "expect log TEXT");
  Def("expect no-log", 1, 1, false, &Session::ExpectNoLog, "expect no-log TEXT");
  Def("expect shown", 1, 1, true, &Session::ExpectShown, "expect shown TEXT");
  Def("expect not-shown", 1, 1, true, &Session::ExpectNotShown, "expect not-shown TEXT");
  Def("expect opened", 1, 1, false, &Session::ExpectOpened, "expect opened TEXT");
  Def("expect notification", 1, 1, false, &Session::ExpectNotification, "expect notification TEXT");
  Def("expect notifications", 1, 1, false, &Session::ExpectNotifications, "expect notifications N");
  Def("expect ad-shows", 1, 1, false, &Session::ExpectAdShows, "expect ad-shows N");
  Def("print tree", 0, 0, true, &Session::PrintTree, "print tree");
  Def("print prefs", 0, 0, false, &Session::PrintPrefs, "print prefs");
  // The game's commands (driver/game_commands.cpp) replace these once registered.
  for (const char* n : {"save", "expect state", "expect record", "print state", "print record"})
    Def(n, 0, SIZE_MAX, false, &Session::Placeholder, n);
}

// Returns the process exit code. A parse error is reported before any command has run, so such a
// script has no effect on the game or the preferences.
int Session::Run(std::string_view text) {
  ParsedScript parsed = ParseScript(text, Names());
  if (parsed.error) {
    err_ << file_ << ":" << parsed.error->line << ": " << parsed.error->reason << "\n";
    return kExitScriptError;
  }
  for (const Command& c : parsed.commands) {
    if (verbose_) err_ << file_ << ":" << c.line << ": " << c.source << "\n";
    CommandResult r = ExecuteGuarded(c);
    // Written before the verdict is examined, so whatever a failing command printed still comes
    // out. The flush keeps it in order with the messages on the other stream.
    if (!r.output.empty()) out_ << r.output << "\n" << std::flush;
    if (r.kind == CommandResult::Kind::ExpectFailed) {
      err_ << Where(c) << r.message << "\n";
      return kExitExpectFailed;
    }
    if (r.kind == CommandResult::Kind::Error) {
      err_ << Where(c) << r.message << "\n";
      return kExitScriptError;
    }
  }
  // The normal end of a script that left its game running. The early returns above leave this to
  // the destructor.
  if (runtime_) QuitGame();
  return kExitOk;
}

// Unlike Run, this leaves the game running at the end, so the next call carries on with it. The
// caller gets the result of the last command that ran; output of earlier commands is not
// collected.
CommandResult Session::RunLines(std::string_view text) {
  ParsedScript parsed = ParseScript(text, Names());
  if (parsed.error)
    return CommandResult::Error("line " + std::to_string(parsed.error->line) + ": " +
                                parsed.error->reason);
  CommandResult r;
  for (const Command& c : parsed.commands) {
    r = ExecuteGuarded(c);
    if (!r.ok()) {
      // Names the command by its source text, since the caller passed lines and has no file to
      // look in.
      r.message = c.source + ": " + r.message;
      return r;
    }
  }
  return r;
}

// Catches what derives from std::exception, such as a JSON or memory error inside a handler, so
// one command cannot tear down the host. The game stays in whatever state the exception left it.
CommandResult Session::ExecuteGuarded(const Command& c) {
  try {
    return Execute(c);
  } catch (const std::exception& e) {
    return CommandResult::Error(std::string("internal error: ") + e.what());
  }
}

CommandResult Session::Execute(const Command& c) {
  // The hook may veto a set-up command: a non-empty string is the refusal shown to the script, an
  // empty one lets the command go on.
  if (hooks_.beforeSetUp && IsSetUpCommand(c.name))
    if (std::string refused = hooks_.beforeSetUp(); !refused.empty())
      return CommandResult::Error(refused);
  // Registered commands are looked up first, which is how they take the place of the built-in
  // placeholders. They receive the command as parsed: the argument count and running-game checks
  // below apply to built-ins only.
  if (const Handler* h = FindRegisteredCommand(c.name)) return (*h)(c);
  auto it = builtins_.find(c.name);
  if (it == builtins_.end()) return CommandResult::Error("unknown command \"" + c.name + "\"");
  const Builtin& b = it->second;
  // The built-in methods index c.args directly and rely on this check. An entry whose minimum is
  // set too low would let its method read past the end.
  if (c.args.size() < b.minArgs || c.args.size() > b.maxArgs)
    return CommandResult::Error("wrong number of arguments (" + std::to_string(c.args.size()) +
                                "); usage: " + b.usage);
  if (b.needsGame && !runtime_) return NotRunning();
  return (this->*b.method)(c);
}

// ---- the game's life ------------------------------------------------------------------

void Session::StartGame() {
  // The hook is optional, and the flag is set even without one, so it is tried only on the first
  // start of the Session.
  if (!scenesRegistered_ && hooks_.registerScenes) hooks_.registerScenes();
  scenesRegistered_ = true;
  // The runtime must exist before the platform attaches to it, and Boot comes last so that the
  // first scene starts with the platform already attached.
  runtime_ = std::make_unique<Runtime>();
  g_gameRunning = true;
  quitNote_.clear();
  Platform::AttachToRuntime();
  runtime_->Boot(hooks_.firstScene);
}

// Needs a running game. Quit comes first so the game's objects can still react, then they are
// destroyed, and the preferences are saved last so that values written during either step are
// kept.
void Session::QuitGame() {
  runtime_->Quit();
  runtime_.reset();
  g_gameRunning = false;
  PlayerPrefs::Save();
}

// Needs a running game and a runFrame hook, which is called without a test, unlike the optional
// hooks. Of all paths, only the one returning Ran leaves runtime_ set.
Session::Step Session::RunFrame() {
  // A paused game runs no frame, so the platform's pump does not move the fake wall clock;
  // the wall clock goes on all the same.
  if (runtime_ && runtime_->paused() && Fakes::Active()) Fakes::AdvanceClock(kFrame);
  // False from the hook means the window has gone. QuitGame is not used here because it would send
  // the game a second quit.
  if (!hooks_.runFrame(kFrame)) {
    // The window has sent the game its quit already; only the objects are left to go.
    runtime_.reset();
    g_gameRunning = false;
    quitNote_ = "the window was closed";
    PlayerPrefs::Save();
    return Step::WindowClosed;
  }
  // Looked at after the frame, so the frame in which the game asks to quit is completed before the
  // objects go.
  if (runtime_->quitRequested()) {
    QuitGame();
    quitNote_ = "the game quit itself";
    Note("the game asked to quit; it has been quit");
    return Step::GameEnded;
  }
  return Step::Ran;
}

// Runs up to n frames and stops early when the game ends. `frames 100` in a game that quits itself
// on frame 40 therefore succeeds after 40 frames. Zero runs nothing.
CommandResult Session::Frames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    if (!runtime_) return CommandResult::Ok();
    Step s = RunFrame();
    if (s != Step::Ran) return StepResult(s);
  }
  return CommandResult::Ok();
}

// Plays the steps in order, one frame each. If the game ends part-way, the remaining steps are
// dropped, including the release of fingers still down.
CommandResult Session::Fingers(const std::vector<FingerStep>& steps) {
  for (const FingerStep& step : steps) {
    if (!runtime_) return CommandResult::Ok();
    // All fingers of the step are handed over before the frame runs, so the game sees them change
    // together. A phase other than Began or Moved counts as a release.
    for (const auto& [id, at] : step.fingers) {
      if (step.phase == TouchPhase::Began)
        runtime_->TouchDown(id, at);
      else if (step.phase == TouchPhase::Moved)
        runtime_->TouchMove(id, at);
      else
        runtime_->TouchUp(id, at);
    }
    Step s = RunFrame();
    if (s != Step::Ran) return StepResult(s);
  }
  return CommandResult::Ok();
}

// A tap takes two frames, down in the first and up in the second, both at the same point, so it
// has no movement that could make it a drag.
CommandResult Session::TapAt(Vector2 p) {
  return Fingers({{TouchPhase::Began, {{0, p}}}, {TouchPhase::Ended, {{0, p}}}});
}

// ---- set-up and time ------------------------------------------------------------------

CommandResult Session::CmdPref(const Command& c) {
  const std::string& key = c.args[0];
  const std::string& kind = c.args[1];
  const std::string& value = c.args[2];
  if (kind == "int") {
    auto v = ParseInt(value);
    // ParseInt works in 64 bits, so the range is tested before the cast: 2147483647 is accepted,
    // and 2147483648 is refused instead of wrapping to a negative value.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
      return CommandResult::Error("\"" + value + "\" is not a 32-bit integer");
    PlayerPrefs::SetInt(key, static_cast<int32_t>(*v));
  } else if (kind == "float") {
    auto v = ParseFloat(value);
    if (!v) return CommandResult::Error("\"" + value + "\" is not a float");
    PlayerPrefs::SetFloat(key, *v);
  } else if (kind == "text") {
    PlayerPrefs::SetString(key, value);
  } else {
    return CommandResult::Error("the kind must be int, float or text, not \"" + kind + "\"");
  }
  return CommandResult::Ok();
}

// Lays a value over the settings for the rest of the run, as a --settings file would.
CommandResult Session::CmdSetting(const Command& c) {
  Fakes::SetSetting(c.args[0], c.args[1]);
  return CommandResult::Ok();
}

// Refuses a second start, since StartGame would replace the running game without sending it a
// quit. The first frame belongs to this command, so `start` then `frames 1` has run two.
CommandResult Session::CmdStart(const Command&) {
  if (runtime_) return CommandResult::Error("the game is already running (use restart)");
  if (hooks_.firstScene.empty()) return CommandResult::NotAvailable("the game's scenes");
  StartGame();
  return StepResult(RunFrame());
}

// Also works when no game is running, where it acts as `start`. A running game is quit in full
// first, so its preferences are saved before the new one boots. The log mark is not reset.
CommandResult Session::CmdRestart(const Command&) {
  if (hooks_.firstScene.empty()) return CommandResult::NotAvailable("the game's scenes");
  if (runtime_) QuitGame();
  StartGame();
  return StepResult(RunFrame());
}

CommandResult Session::CmdQuit(const Command&) {
  QuitGame();
  quitNote_ = "it was quit";
  return CommandResult::Ok();
}

CommandResult Session::CmdFrames(const Command& c) {
  auto n = ParseInt(c.args[0]);
  if (!n || *n < 0)
    return CommandResult::Error("N must be a whole number of frames, not \"" + c.args[0] + "\"");
  return Frames(*n);
}

CommandResult Session::CmdWait(const Command& c) {
  auto s = ParseNumber(c.args[0]);
  // Infinity has to be refused here, because the loop below would never reach it.
  if (!s || *s < 0 || !std::isfinite(*s))
    return CommandResult::Error("SECONDS must be a number >= 0, not \"" + c.args[0] + "\"");
  // Game time: frames run while paused add none (a shown advertisement pauses the game).
  double passed = 0;
  int stalled = 0;
  // Runs until the game time is reached, rounding up to whole frames: `wait 1` takes 60 frames and
  // `wait 0.02` takes 2. The 1e-9 margin keeps a rounding error in the sum from costing an extra
  // frame. runtime_ is tested because the game can end inside the loop.
  while (passed < *s - 1e-9 && runtime_) {
    // Read before the frame, because the frame itself may pause or resume the game; what counts is
    // the state in which it began.
    bool paused = Application::isPaused();
    Step st = RunFrame();
    if (st != Step::Ran) return StepResult(st);
    if (paused) {
      // Only an unbroken run of paused frames counts, as an unpaused one resets the counter. At
      // 3600 frames, 60 s of wall time, the wait fails instead of looping forever.
      if (++stalled >= kMaxStalledFrames)
        return CommandResult::Error("the game stayed paused for " +
                                    std::to_string(kMaxStalledFrames / 60) +
                                    " s of wall time; game time stands still");
    } else {
      stalled = 0;
      passed += kFrame;
    }
  }
  return CommandResult::Ok();
}

CommandResult Session::CmdLeave(const Command& c) {
  auto s = ParseNumber(c.args[0]);
  if (!s || *s < 0 || *s > kMaxClockMove)
    return CommandResult::Error("SECONDS must be a number from 0 to 1e10, not \"" + c.args[0] +
                                "\"");
  // Imitates the player switching away: focus goes first and the pause follows, and the return
  // undoes them in reverse order. No frame runs in between, so the game sees the absence as one
  // jump of the wall clock.
  runtime_->SetFocus(false);
  runtime_->SetPaused(true);
  // The result is kept and examined only after the game has been resumed, so a refused move does
  // not leave it paused and without focus.
  bool moved = Fakes::AdvanceClock(*s);
  runtime_->SetPaused(false);
  runtime_->SetFocus(true);
  if (!moved) return ClockOutOfRange(c.args[0]);
  return StepResult(RunFrame());
}

CommandResult Session::CmdClock(const Command& c) {
  const std::string& a = c.args[0];
  // The sign alone tells the two forms apart: +3600 moves the clock one hour on, -3600 one hour
  // back, and text without a sign is read as a local date and time.
  if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
    auto s = ParseNumber(a);
    if (!s || std::fabs(*s) > kMaxClockMove)
      return CommandResult::Error("\"" + a + "\" is not a number of seconds from -1e10 to +1e10");
    if (!Fakes::AdvanceClock(*s)) return ClockOutOfRange(a);
    return CommandResult::Ok();
  }
  if (!Fakes::SetClockLocal(a))
    return CommandResult::Error("\"" + a +
                                "\" is neither +SECONDS, -SECONDS nor a real local time "
                                "YYYY-MM-DDTHH:MM:SS of the years 1700 to 2239");
  return CommandResult::Ok();
}

// ---- input ------------------------------------------------------------------------------

CommandResult Session::CmdTap(const Command& c) {
  Resolved r = Find(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  GameObject& go = *r.object;
  Button* b = go.GetComponent<Button>();
  if (!b) return CommandResult::Failed(go.Path() + " is not a button");
  // ResolvePath also finds inactive objects, so activity has to be tested separately before the
  // button's place on screen means anything.
  if (!go.activeInHierarchy())
    return CommandResult::ExpectFailed("an active button", "inactive " + go.Path());
  if (!Interactable(*b))
    return CommandResult::ExpectFailed("an interactable button", "not-interactable " + go.Path());
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return CommandResult::Failed(go.Path() + " has no RectTransform");
  Vector2 at = UI::ScreenRect(*rt).center();
  // The tap goes through the UI like a finger's, so whatever covers the button takes it;
  // naming the cover here beats a silent miss.
  Button* top = UI::ButtonAt(at);
  // Also catches a null `top`, since `b` is known to be set. The branch below tells a different
  // button on top from none at all.
  if (top != b) {
    std::ostringstream where;
    where << "(" << at.x << ", " << at.y << ")";
    return CommandResult::ExpectFailed(
        go.Path() + " on top at " + where.str(),
        top ? top->gameObject().Path() + " on top"
            : std::string("no interactable button takes a tap there (covered, or off screen)"));
  }
  return TapAt(at);
}

// Sets the text directly instead of sending touches, so unlike `tap` it does not look for
// something covering the field.
CommandResult Session::CmdType(const Command& c) {
  Resolved r = Find(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  InputField* f = r.object->GetComponent<InputField>();
  if (!f) return CommandResult::Failed(r.object->Path() + " is not an input field");
  if (!r.object->activeInHierarchy())
    return CommandResult::ExpectFailed("an active input field", "inactive " + r.object->Path());
  if (!Interactable(*f))
    return CommandResult::ExpectFailed("an interactable input field",
                                       "not-interactable " + r.object->Path());
  // As a player typing and closing the keyboard: the new text, then the end of the edit.
  f->SetText(c.args[1]);
  f->EndEdit();
  // One frame, so that the game can react to the edit before the script's next line.
  return StepResult(RunFrame());
}

// Sends the finger to the raw point without looking up a button or checking the screen bounds, so
// a touch that hits nothing still succeeds.
CommandResult Session::CmdTouch(const Command& c) {
  auto x = ParseFloat(c.args[0]), y = ParseFloat(c.args[1]);
  if (!x || !y) return CommandResult::Error("X and Y must be numbers (screen pixels)");
  return TapAt({*x, *y});
}

CommandResult Session::CmdDrag(const Command& c) {
  float v[4];
  for (int i = 0; i < 4; ++i) {
    auto f = ParseFloat(c.args[i]);
    if (!f) return CommandResult::Error("\"" + c.args[i] + "\" is not a number (screen pixels)");
    v[i] = *f;
  }
  auto n = ParseInt(c.args[4]);
  // The steps are built in full before the first one is played, so the upper limit also bounds the
  // list, to 100002 entries.
  if (!n || *n < 1 || *n > 100000)
    return CommandResult::Error("FRAMES must be a whole number from 1, not \"" + c.args[4] + "\"");
  Vector2 from{v[0], v[1]}, to{v[2], v[3]};
  std::vector<FingerStep> steps{{TouchPhase::Began, {{0, from}}}};
  // Evenly spaced moves starting at 1, because Began already covers the start. Dragging from x 0
  // to 100 in 4 gives 25, 50, 75 and 100; with the press and the release that is 6 frames.
  for (int64_t i = 1; i <= *n; ++i)
    steps.push_back({TouchPhase::Moved,
                     {{0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(*n))}}});
  // Released exactly at the target, whatever rounding the last computed move carries.
  steps.push_back({TouchPhase::Ended, {{0, to}}});
  return Fingers(steps);
}

CommandResult Session::CmdPinch(const Command& c) {
  float v[4];
  for (int i = 0; i < 4; ++i) {
    auto f = ParseFloat(c.args[i]);
    if (!f) return CommandResult::Error("\"" + c.args[i] + "\" is not a number (screen pixels)");
    v[i] = *f;
  }
  auto n = ParseInt(c.args[4]);
  if (!n || *n < 1 || *n > 100000)
    return CommandResult::Error("FRAMES must be a whole number from 1, not \"" + c.args[4] + "\"");
  Vector2 centre{v[0], v[1]};
  float from = v[2], to = v[3];
  // Two fingers on a horizontal line through the centre, `d` apart.
  auto pair = [&](TouchPhase phase, float d) {
    // With the centre at x 200 and d 100, finger 0 is at 150 and finger 1 at 250. The ids stay
    // with their sides through the gesture, so the runtime can follow each finger.
    return FingerStep{phase, {{0, centre - Vector2{d / 2, 0}}, {1, centre + Vector2{d / 2, 0}}}};
  };
  std::vector<FingerStep> steps{pair(TouchPhase::Began, from)};
  // The distance is interpolated, not the positions. From 100 to 300 in 2 moves it is 200, then
  // 300, each finger travelling half of the change.
  for (int64_t i = 1; i <= *n; ++i)
    steps.push_back(pair(TouchPhase::Moved,
                         from + (to - from) * (static_cast<float>(i) / static_cast<float>(*n))));
  steps.push_back(pair(TouchPhase::Ended, to));
  return Fingers(steps);
}

CommandResult Session::CmdTap3d(const Command& c) {
  Resolved r = Find(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  GameObject& go = *r.object;
  if (!go.activeInHierarchy())
    return CommandResult::ExpectFailed("an active object", "inactive " + go.Path());
  Camera* cam = Camera::main();
  if (!cam) return CommandResult::Failed("no main camera to tap through");
  Vector3 world = go.transform().position();
  // The object's position may lie at its foot or outside its shape, so a collider's centre, turned
  // from local to world space, is the better target when there is one.
  if (const Collider* col = go.GetComponent<Collider>())
    world = go.transform().TransformPoint(col->center);
  Vector3 sp = cam->WorldToScreenPoint(world);
  Vector2 screen = Input::screenSize();
  // A depth of zero or less is not in front of the camera, and its x and y would be meaningless
  // even if they fell inside the screen. Points exactly on the edges are accepted.
  if (sp.z <= 0 || sp.x < 0 || sp.y < 0 || sp.x > screen.x || sp.y > screen.y) {
    std::ostringstream s;
    s << "(" << sp.x << ", " << sp.y << ") depth " << sp.z;
    return CommandResult::ExpectFailed(go.Path() + " on screen", s.str());
  }
  // Only the screen bounds have been checked; UI or objects in front of the target are not looked
  // for, so the tap goes to whatever the game finds at that point.
  return TapAt({sp.x, sp.y});
}

CommandResult Session::CmdBack(const Command&) {
  runtime_->PressBack();
  return StepResult(RunFrame());
}

// ---- fakes ------------------------------------------------------------------------------

CommandResult Session::CmdNet(const Command& c) {
  const std::string& a = c.args[0];
  if (a == "online")
    Fakes::SetNet(Fakes::NetState::Online);
  else if (a == "offline")
    Fakes::SetNet(Fakes::NetState::Offline);
  else if (a == "probe-fails")
    Fakes::SetNet(Fakes::NetState::ProbeFails);
  else
    return CommandResult::Error("net takes online, offline or probe-fails, not \"" + a + "\"");
  return CommandResult::Ok();
}

CommandResult Session::CmdHttp(const Command& c) {
  const std::string& url = c.args[0];
  // The two words count only without a third argument. `http URL hangs TEXT` falls through to the
  // status check and is refused, so a stray text is not silently ignored.
  if (c.args.size() == 2 && c.args[1] == "connection-error") {
    Fakes::SetHttpConnectionError(url);
    return CommandResult::Ok();
  }
  if (c.args.size() == 2 && c.args[1] == "hangs") {
    Fakes::SetHttpHangs(url);
    return CommandResult::Ok();
  }
  auto status = ParseInt(c.args[1]);
  if (!status || *status < 100 || *status > 599)
    return CommandResult::Error(
        "STATUS must be an HTTP status 100..599, connection-error or hangs, not \"" + c.args[1] +
        "\"");
  // Without TEXT the answer has an empty body.
  Fakes::SetHttpAnswer(url, static_cast<int>(*status),
                       c.args.size() == 3 ? c.args[2] : std::string());
  return CommandResult::Ok();
}

CommandResult Session::CmdAds(const Command& c) {
  // Built once, on first use. A new behaviour needs an entry here and its word in both the message
  // below and the usage text.
  static const std::map<std::string, Fakes::AdBehaviour, std::less<>> kinds = {
      {"loads", Fakes::AdBehaviour::Loads},
      {"fails-to-load", Fakes::AdBehaviour::FailsToLoad},
      {"earns", Fakes::AdBehaviour::Earns},
      {"closes-early", Fakes::AdBehaviour::ClosesEarly},
      {"fails-to-show", Fakes::AdBehaviour::FailsToShow}};
  auto it = kinds.find(c.args[0]);
  if (it == kinds.end())
    return CommandResult::Error(
        "ads takes loads, fails-to-load, earns, closes-early or fails-to-show, not \"" + c.args[0] +
        "\"");
  Fakes::SetAdBehaviour(it->second);
  return CommandResult::Ok();
}

CommandResult Session::CmdSyslang(const Command& c) {
  Fakes::SetSystemLanguage(c.args[0]);
  return CommandResult::Ok();
}

// Whether the fake system opens links, or opens none (no browser, no mail program).
CommandResult Session::CmdLinks(const Command& c) {
  const std::string& v = c.args[0];
  if (v != "open" && v != "fail") return CommandResult::Error("links takes open or fail");
  Fakes::SetLinksFail(v == "fail");
  return CommandResult::Ok();
}

CommandResult Session::CmdLang(const Command& c) {
  if (c.args[0] != "it" && c.args[0] != "en")
    return CommandResult::Error("lang takes it or en, not \"" + c.args[0] + "\"");
  Fakes::SetDisplayLanguage(c.args[0]);
  return CommandResult::Ok();
}

CommandResult Session::CmdRng(const Command& c) {
  // `int` and `walk` share the 32-bit check and differ only in which queue receives the value.
  if (c.args[0] == "int" || c.args[0] == "walk") {
    auto v = ParseInt(c.args[1]);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
      return CommandResult::Error("\"" + c.args[1] + "\" is not a 32-bit integer");
    if (c.args[0] == "int")
      Fakes::QueueRandomInt(static_cast<int32_t>(*v));
    else
      Fakes::QueueRandomWalk(static_cast<int32_t>(*v));
  } else if (c.args[0] == "float") {
    auto v = ParseFloat(c.args[1]);
    if (!v) return CommandResult::Error("\"" + c.args[1] + "\" is not a float");
    Fakes::QueueRandomFloat(*v);
  } else {
    return CommandResult::Error("rng takes int, float or walk, not \"" + c.args[0] + "\"");
  }
  return CommandResult::Ok();
}

CommandResult Session::CmdScreenshot(const Command& c) {
  // The frame runs in both modes, so a script behaves the same headless and in the window.
  if (hooks_.screenshot)
    hooks_.screenshot(c.args[0]);
  else
    Note("screenshot " + c.args[0] + " ignored (headless)");
  return StepResult(RunFrame());
}

// ---- observation ------------------------------------------------------------------------

CommandResult Session::ExpectScene(const Command& c) {
  const std::string& now = SceneManager::GetActiveSceneName();
  if (now == c.args[0]) return CommandResult::Ok();
  return CommandResult::ExpectFailed(c.args[0], now);
}

// Shared by `expect active` and `expect inactive`. A path that resolves to nothing fails both, so
// `expect inactive` cannot be used to show that an object does not exist.
CommandResult Session::ExpectActivity(const Command& c, bool wantActive) {
  Resolved r = Find(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  bool active = r.object->activeInHierarchy();
  if (active == wantActive) return CommandResult::Ok();
  // An object whose own flag is on but which is not active in the hierarchy must have an inactive
  // ancestor; the message says so, because the object itself would look right.
  std::string found =
      active ? "active" : (r.object->activeSelf() ? "inactive (a parent is inactive)" : "inactive");
  return CommandResult::ExpectFailed(wantActive ? "active" : "inactive", found);
}
CommandResult Session::ExpectActive(const Command& c) {
  return ExpectActivity(c, true);
}
CommandResult Session::ExpectInactive(const Command& c) {
  return ExpectActivity(c, false);
}

// Shared by both interactability checks, for buttons only. Activity is not tested here, in
// contrast to `tap`, so combine it with `expect active` where that matters.
CommandResult Session::ExpectInteractability(const Command& c, bool want) {
  Resolved r = Find(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  Button* b = r.object->GetComponent<Button>();
  if (!b) return CommandResult::Failed(r.object->Path() + " is not a button");
  bool is = Interactable(*b);
  if (is == want) return CommandResult::Ok();
  std::string found =
      is ? "interactable"
         : (b->interactable ? "not-interactable (an enclosing group)" : "not-interactable");
  return CommandResult::ExpectFailed(want ? "interactable" : "not-interactable", found);
}
CommandResult Session::ExpectInteractable(const Command& c) {
  return ExpectInteractability(c, true);
}
CommandResult Session::ExpectNotInteractable(const Command& c) {
  return ExpectInteractability(c, false);
}

CommandResult Session::ExpectText(const Command& c) {
  Resolved r = Find(c.args[0]);
  if (!r) return CommandResult::Failed(r.error);
  std::string found;
  // Text is tried before InputField, so an object with both is judged by its Text. The whole text
  // must match, and the object need not be active.
  if (const Text* t = r.object->GetComponent<Text>())
    found = t->text;
  else if (const InputField* f = r.object->GetComponent<InputField>())
    found = f->text;
  else
    return CommandResult::Failed(r.object->Path() + " has no Text or InputField");
  if (found == c.args[1]) return CommandResult::Ok();
  return CommandResult::ExpectFailed(c.args[1], found);
}

CommandResult Session::ExpectPref(const Command& c) {
  auto v = PlayerPrefs::Raw(c.args[0]);
  if (!v)
    return CommandResult::Failed("expected " + JsonQuote(c.args[1]) + ", found no preference " +
                                 JsonQuote(c.args[0]));
  std::string found = PrefText(*v);
  // Text preferences must match character for character, so "1.0" is not "1". Numbers go through
  // ValuesEqual, so that they are compared as values and not by their spelling.
  bool same =
      std::holds_alternative<std::string>(*v) ? found == c.args[1] : ValuesEqual(c.args[1], found);
  if (same) return CommandResult::Ok();
  return CommandResult::Failed("expected " + JsonQuote(c.args[1]) + ", found " + JsonQuote(found) +
                               " (" + PrefKind(*v) + ")");
}

CommandResult Session::ExpectLog(const Command& c) {
  // The mark moves just past the matching line, so a script can check lines of one frame in
  // the order they were written.
  std::vector<std::string> lines = Fakes::LogLinesSince(logMark_);
  // Turns positions in the returned list into positions in the whole log. If the log's end is 100
  // and 4 lines came back, lines[0] is number 96; a match at i = 1 sets the mark to 98.
  size_t first =
      Fakes::LogMark() - lines.size();  // index of lines[0] (the log may have dropped old lines)
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(c.args[0]) != std::string::npos) {
      // Lines before the match are skipped for good, so later checks must follow the order of the
      // log. A failed search leaves the mark where it was.
      logMark_ = first + i + 1;
      return CommandResult::Ok();
    }
  }
  std::string tail;
  // The failure message quotes at most the last five lines; subtracting only when there are more
  // than five avoids unsigned wrap-around.
  size_t from = lines.size() > 5 ? lines.size() - 5 : 0;
  for (size_t i = from; i < lines.size(); ++i) tail += (tail.empty() ? "" : " | ") + lines[i];
  return CommandResult::Failed("expected a log line containing " + JsonQuote(c.args[0]) +
                               ", found none among " + std::to_string(lines.size()) + " new lines" +
                               (tail.empty() ? "" : " (last: " + tail + ")"));
}

// Searches from the same mark as `expect log` but does not move it, so lines up to the last match
// are not considered.
CommandResult Session::ExpectNoLog(const Command& c) {
  for (const std::string& line : Fakes::LogLinesSince(logMark_))
    if (line.find(c.args[0]) != std::string::npos)
      return CommandResult::Failed("expected no log line containing " + JsonQuote(c.args[0]) +
                                   ", found " + JsonQuote(line));
  return CommandResult::Ok();
}

// Shown means an enabled Text or InputField on an object active in the hierarchy, with exactly
// this text. Being covered or off screen makes no difference. The walk also collects the texts it
// meets, for the failure message.
CommandResult Session::ExpectShownImpl(const Command& c, bool want) {
  std::vector<std::string> shown;
  std::string at;
  // A lambda cannot refer to itself by name, so it receives itself as `self` for the recursion.
  auto visit = [&](auto&& self, GameObject& go) -> void {
    // Returning here skips the whole subtree, since nothing below an inactive object is active in
    // the hierarchy.
    if (!go.activeInHierarchy()) return;
    if (const Text* t = go.GetComponent<Text>(); t && t->enabled()) {
      shown.push_back(t->text);
      if (t->text == c.args[0] && at.empty()) at = go.Path();
    }
    if (const InputField* f = go.GetComponent<InputField>(); f && f->enabled()) {
      shown.push_back(f->text);
      if (f->text == c.args[0] && at.empty()) at = go.Path();
    }
    Transform& t = go.transform();
    for (size_t i = 0; i < t.childCount(); ++i) self(self, t.GetChild(i).gameObject());
  };
  for (GameObject* g : SceneManager::PersistentObjects()) visit(visit, *g);
  for (GameObject* g : SceneManager::RootObjects()) visit(visit, *g);
  // `at` doubles as the found flag and keeps the first match, with persistent objects searched
  // before the scene's own.
  bool isShown = !at.empty();
  if (isShown == want) return CommandResult::Ok();
  if (!want)
    return CommandResult::Failed("expected " + JsonQuote(c.args[0]) + " not shown, found it at " +
                                 at);
  std::string list;
  for (size_t i = 0; i < shown.size() && i < 20; ++i) list += (i ? ", " : "") + JsonQuote(shown[i]);
  if (shown.size() > 20) list += ", ...";
  return CommandResult::Failed("expected " + JsonQuote(c.args[0]) + " shown, found only " +
                               (list.empty() ? "no text" : list));
}
CommandResult Session::ExpectShown(const Command& c) {
  return ExpectShownImpl(c, true);
}
CommandResult Session::ExpectNotShown(const Command& c) {
  return ExpectShownImpl(c, false);
}

// Compares the full address with the most recently opened one; neither a part of it nor an earlier
// link will do.
CommandResult Session::ExpectOpened(const Command& c) {
  std::string last = Fakes::LastOpenedUrl();
  if (last == c.args[0]) return CommandResult::Ok();
  return CommandResult::ExpectFailed(c.args[0], last.empty() ? "nothing opened" : last);
}

CommandResult Session::ExpectNotification(const Command& c) {
  auto pending = Fakes::PendingNotifications();
  std::string seen;
  for (const auto& n : pending) {
    // A case-sensitive part of either the title or the text is enough, and one matching
    // notification settles it.
    if (n.title.find(c.args[0]) != std::string::npos || n.text.find(c.args[0]) != std::string::npos)
      return CommandResult::Ok();
    seen += (seen.empty() ? "" : ", ") + JsonQuote(n.title + " / " + n.text);
  }
  return CommandResult::Failed("expected a pending notification containing " +
                               JsonQuote(c.args[0]) + ", found " +
                               (seen.empty() ? "none pending" : seen));
}

CommandResult Session::ExpectNotifications(const Command& c) {
  auto n = ParseInt(c.args[0]);
  if (!n) return CommandResult::Error("N must be a whole number, not \"" + c.args[0] + "\"");
  size_t count = Fakes::PendingNotifications().size();
  // Compared as signed numbers: in an unsigned comparison a negative N would turn into a huge
  // count.
  if (static_cast<int64_t>(count) == *n) return CommandResult::Ok();
  return CommandResult::ExpectFailed(c.args[0], std::to_string(count));
}

CommandResult Session::ExpectAdShows(const Command& c) {
  auto n = ParseInt(c.args[0]);
  if (!n) return CommandResult::Error("N must be a whole number, not \"" + c.args[0] + "\"");
  int shows = Fakes::AdShows();
  if (shows == *n) return CommandResult::Ok();
  return CommandResult::ExpectFailed(c.args[0], std::to_string(shows));
}

// One object with its whole subtree, inactive objects included. "active" is the object's own flag
// and "inHierarchy" takes its ancestors into account, so a pair of true and false points to an
// inactive parent.
nlohmann::json TreeJson(GameObject& go) {
  nlohmann::json node;
  node["name"] = go.name();
  node["active"] = go.activeSelf();
  node["inHierarchy"] = go.activeInHierarchy();
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& comp : go.components()) comps.push_back(std::string(comp->TypeName()));
  node["components"] = std::move(comps);
  // Created as an array explicitly, because a default json value is null and an object without
  // children would print null instead of [].
  nlohmann::json children = nlohmann::json::array();
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i)
    children.push_back(TreeJson(t.GetChild(i).gameObject()));
  node["children"] = std::move(children);
  return node;
}

CommandResult Session::PrintTree(const Command&) {
  nlohmann::json j;
  j["scene"] = SceneManager::GetActiveSceneName();
  j["persistent"] = nlohmann::json::array();
  for (GameObject* g : SceneManager::PersistentObjects()) j["persistent"].push_back(TreeJson(*g));
  j["roots"] = nlohmann::json::array();
  for (GameObject* g : SceneManager::RootObjects()) j["roots"].push_back(TreeJson(*g));
  // The inner braces form a key and value pair, which nlohmann::json reads as an object, so the
  // output is one line of the form {"tree": ...}.
  return CommandResult::Ok(Dump(nlohmann::json{{"tree", std::move(j)}}));
}

CommandResult Session::PrintPrefs(const Command&) {
  // Starts as an empty object so that a run without preferences prints {} and not null.
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : PlayerPrefs::All()) prefs[key] = PrefJson(value);
  return CommandResult::Ok(Dump(nlohmann::json{{"prefs", std::move(prefs)}}));
}

}  // namespace

bool GameRunning() {
  return g_gameRunning;
}

// Keeps Session, which is local to this source file, out of the public header.
struct ScriptSession::Impl {
  Session session;
};

// The Session is constructed in place inside Impl through C++17's guaranteed elision. It cannot be
// copied or moved, so giving it a name first would not compile. Verbose is off, and `hooks`, `out`
// and `err` must outlive this object.
ScriptSession::ScriptSession(std::string_view name, const SessionHooks& hooks, std::ostream& out,
                             std::ostream& err)
    : impl_(new Impl{Session(name, hooks, out, err, false)}) {}

// Defaulted here because destroying an Impl needs its full type, which the header does not have.
ScriptSession::~ScriptSession() = default;

// Uses the same Session each time, so a game started by one call is still running in the next.
CommandResult ScriptSession::Run(std::string_view lines) {
  return impl_->session.RunLines(lines);
}

int RunScript(std::string_view fileName, std::string_view text, const SessionHooks& hooks,
              std::ostream& out, std::ostream& err, bool verbose) {
  // A local object, so a game left running by a failed script is quit before the exit code reaches
  // the caller.
  Session session(fileName, hooks, out, err, verbose);
  return session.Run(text);
}

int RunScriptFile(const std::string& path, const SessionHooks& hooks, std::ostream& out,
                  std::ostream& err, bool verbose) {
  std::error_code ec;
  // Tested first to give a folder its own message. The overload with an error code does not throw;
  // if the check itself fails it returns false and the read below reports the problem.
  if (std::filesystem::is_directory(path, ec)) {
    err << path << ": cannot read the script: it is a folder\n";
    return kExitScriptError;
  }
  // A FIFO, a device or a huge file is refused before it is read, as every file the game reads.
  std::string why;
  std::optional<std::string> text = Files::ReadRegularFile(path, &why);
  if (!text) {
    // A missing file gets the system's usual wording for ENOENT in place of the reader's own
    // reason, which is kept for the other failures.
    if (!std::filesystem::exists(path, ec)) why = std::strerror(ENOENT);
    err << path << ": cannot read the script: " << why << "\n";
    return kExitScriptError;
  }
  return RunScript(path, *text, hooks, out, err, verbose);
}

}  // namespace vz::driver
