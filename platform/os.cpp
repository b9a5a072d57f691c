// The operating system: xdg-open links, child programs without a shell, languages.
#include "platform/os.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "platform/internal.h"
#include "veravoz_build_info.h"

// Starts child programs without a shell, opens links with them, and reports the system language,
// the version and escaped text. Spawn creates each child process; RunProgram waits for the exit
// code within a time limit, while StartProgram leaves the waiting to a detached thread. OpenURL
// checks the address first, and in fake mode only records it. One static state holds the language
// override, the last opened address and the quit flag, and changing the override moves the
// language counter so that dependent texts refresh.
extern char** environ;

namespace vz {
namespace {

struct OsState {
  std::optional<std::string> fakeSystemLanguage;
  std::string lastOpened;
  bool quitRequested = false;
  bool fakeLinksFail = false;  // headless: no program opens links
  std::string failedLink;      // the last link that could not be opened, until taken
  bool linkFailed = false;
};
OsState& state() {
  static OsState s;
  return s;
}

// On the main thread: the link is kept for the game to tell the player.
void ReportFailedLink(std::string url) {
  state().failedLink = std::move(url);
  state().linkFailed = true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Only web pages and mail drafts leave the game; a local path or another scheme could
// make xdg-open run something.
bool AcceptableUrl(std::string_view url, std::string* why) {
  if (!(StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
        StartsWithNoCase(url, "mailto:"))) {
    *why = "only http, https and mailto addresses are opened";
    return false;
  }
  // The bytes are read as unsigned, since UTF-8 bytes from 0x80 up would be negative in a signed
  // char and count as control characters.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) {
      *why = "control character in the address";
      return false;
    }
  return true;
}

pid_t Spawn(const std::vector<std::string>& argv, std::string* error) {
#ifdef __EMSCRIPTEN__
  if (error) *error = "cannot start " + argv[0] + ": no programs in the browser";
  return -1;
#else
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with default signal handling whatever the game changed.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
#endif
}

}  // namespace

namespace platform_detail {

// Scripts must not depend on the machine's locale: the fake system language is English
// until `syslang` says otherwise.
void ResetOs() {
  state() = OsState{};
  // The override comes after the reset, which would otherwise wipe it.
  if (FakeMode()) state().fakeSystemLanguage = "en";
  LanguageInputsChanged();
}
void SetFakeSystemLanguage(std::optional<std::string> code) {
  state().fakeSystemLanguage = std::move(code);
  LanguageInputsChanged();
}
std::string FakeLastOpened() {
  return state().lastOpened;
}
bool FakeQuitRequested() {
  return state().quitRequested;
}

// Keeps the leading letters only: "it_IT.UTF-8" gives "it", and "C.UTF-8" stops at "c" and becomes
// "en". The result is never empty.
std::string NormalizeLanguage(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code.empty() || code == "c" || code == "posix") return "en";
  return code;
}

bool FindInPath(std::string_view program) {
  if (program.find('/') != std::string_view::npos)
    return ::access(std::string(program).c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view p(path);
  size_t i = 0;
  // The test is <= so that the last piece is handled like the others. With "/bin:/usr/bin" the
  // pieces start at 0 and 5; the second ends at 13, i becomes 14 and the loop stops.
  while (i <= p.size()) {
    size_t j = p.find(':', i);
    if (j == std::string_view::npos) j = p.size();
    std::string dir(p.substr(i, j - i));
    if (!dir.empty() && ::access((dir + "/" + std::string(program)).c_str(), X_OK) == 0)
      return true;
    i = j + 1;
  }
  return false;
}

// Blocks the calling thread until the child ends or the timeout passes. A non-zero exit code is
// still a result; nullopt means that the child could not be started or waited for, ran out of time
// or died by a signal.
std::optional<int> RunProgram(const std::vector<std::string>& argv,
                              std::chrono::milliseconds timeout, std::string* error) {
  pid_t pid = Spawn(argv, error);
  if (pid < 0) return std::nullopt;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    // An interrupted wait is no failure: it goes on to the deadline test and is tried again.
    if (r < 0 && errno != EINTR) {
      if (error) *error = std::string("waitpid: ") + std::strerror(errno);
      return std::nullopt;
    }
    // After the kill a blocking wait collects the child, so no zombie process stays behind.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      if (error) *error = argv[0] + " did not finish in time";
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (error) *error = argv[0] + " was killed by a signal";
  return std::nullopt;
}

bool StartProgram(const std::vector<std::string>& argv, std::string* error) {
  pid_t pid = Spawn(argv, error);
  if (pid < 0) return false;
  // Someone must wait for the child or it would remain a zombie after it ends. The thread copies
  // the pid because this function returns first; true therefore says only that the program
  // started.
  std::thread([pid] {
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform_detail

namespace Fakes {
std::string LastOpenedUrl() {
  return state().lastOpened;
}
bool QuitRequested() {
  return state().quitRequested;
}
void SetSystemLanguage(std::string_view code) {
  platform_detail::SetFakeSystemLanguage(std::string(code));  // texts that follow it refresh
}
void SetLinksFail(bool fail) {
  state().fakeLinksFail = fail;
}
}  // namespace Fakes

namespace OS {

bool OpenURL(std::string_view url) {
  std::string why;
  if (!AcceptableUrl(url, &why)) {
    Debug::LogError("OS: not opening '" + std::string(url) + "': " + why);
    ReportFailedLink(std::string(url));
    return false;
  }
  if (platform_detail::FakeMode()) {
    if (state().fakeLinksFail) {
      Debug::LogError("OS: no program opened " + std::string(url));
      ReportFailedLink(std::string(url));
      return false;
    }
    state().lastOpened = std::string(url);
    Debug::Log("OS: opened " + std::string(url));
    return true;
  }
#ifdef __EMSCRIPTEN__
  // The site's own address (the update panel's "store"): reload into the new deploy. Others
  // open in a new tab, or the mail app for mailto:, and the game's page stays where it is.
  EM_ASM(
      {
        const url = UTF8ToString($0);
        if (url === new URL('.', location.href).href) Module.vzReloadToUpdate();
        else window.open(url, '_blank', 'noopener');
      },
      std::string(url).c_str());
  state().lastOpened = std::string(url);
  Debug::Log("OS: opened " + std::string(url));
  return true;
#endif
  std::string error;
  const pid_t pid = Spawn({"xdg-open", std::string(url)}, &error);
  if (pid < 0) {
    Debug::LogError("OS: " + error);
    ReportFailedLink(std::string(url));
    return false;
  }
  state().lastOpened = std::string(url);
  // xdg-open tells only by its exit status that no browser or mail program took the link.
  std::thread([pid, link = std::string(url)] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    Runtime::PostToMainThread([link] {
      Debug::LogError("OS: no program opened " + link);
      ReportFailedLink(link);
    });
  }).detach();
  return true;
}

std::optional<std::string> TakeFailedLink() {
  OsState& s = state();
  if (!s.linkFailed) return std::nullopt;
  s.linkFailed = false;
  return std::move(s.failedLink);
}

void Quit() {
  state().quitRequested = true;
  Application::Quit();
}

std::string SystemLanguage() {
  if (state().fakeSystemLanguage)
    return platform_detail::NormalizeLanguage(*state().fakeSystemLanguage);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first non-empty variable decides, even when it names no language: LC_ALL=C gives "en"
    // although LANG may be "it_IT.UTF-8".
    if (v && *v) return platform_detail::NormalizeLanguage(v);
  }
  return "en";
}

bool SystemLanguageIsItalian() {
  return SystemLanguage() == "it";
}

std::string AppVersion() {
  return VERAVOZ_VERSION;
}

std::string EscapeURL(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a letter outside ASCII becomes several escapes: "è" is C3 A8 in UTF-8
  // and gives "%C3%A8". The unsigned type keeps both hex indexes within 0 to 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';  // as the phone engine's escaping does; mail drafts replace it with %20
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace OS
}  // namespace vz
