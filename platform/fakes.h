// Control surface of the headless stand-ins (Platform::Install with fake = true).
// The script driver turns its `net`, `http`, `ads`, `syslang`, `lang`, `rng`, `clock`
// and `expect ...` commands into these calls; nothing else should use them.
// All functions are main-thread only, except the log reads, which are thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::Fakes {

// True after Platform::Install with fake == true (until Platform::Shutdown).
bool Active();

// ---- network (`net`, `http`) -------------------------------------------------
enum class NetState { Online, Offline, ProbeFails };
void SetNet(NetState);  // default Online; Offline: not reachable, every request a connection error;
                        // ProbeFails: reachable, but the probe address answers a connection error
NetState Net();         // the state SetNet left

// `url` is an address, or the alias "probe" / "version" for the settings' probe and
// version-file addresses. The answer replaces any earlier one for that address.
// Default answers: probe -> 200 "", version -> 200 {"versionCode": "<OS::AppVersion()>"};
// any other address -> connection error (a script never reaches the outside world).
void SetHttpAnswer(std::string_view url, int status, std::string body);
void SetHttpConnectionError(std::string_view url);  // requests to `url` end as a connection error
// The address never answers: a request to it ends as a connection error once its time-out
// has passed on the fake wall clock, as a real hung server would.
void SetHttpHangs(std::string_view url);
std::string ResolveUrlAlias(
    std::string_view url);                    // "probe"/"version" -> the address, else unchanged
std::vector<std::string> HttpRequestsSent();  // addresses requested so far, in order

// ---- advertising (`ads`, `expect ad-shows`) ----------------------------------
// Loading and showing are two independent behaviours; each command sets one of them.
enum class AdBehaviour {
  Loads,        // a load completes (loaded) 1 s of fake wall time after it was started (default)
  FailsToLoad,  // a load ends with failed-to-load after that 1 s
  Earns,        // a show pauses the game, earns the reward, closes and resumes (default)
  ClosesEarly,  // a show pauses the game, closes without a reward and resumes
  FailsToShow,  // a show raises failed-to-show; the game is not paused
};
void SetAdBehaviour(AdBehaviour);  // sets the load or the show behaviour
int AdShows();                     // advertisements that were shown (a failed show does not count)

// ---- languages (`syslang`, `lang`) -------------------------------------------
void SetSystemLanguage(
    std::string_view code);  // "it", "it_IT.UTF-8", "es" ... (OS::SystemLanguage);
                             // "en" by default, whatever the machine's locale
void SetDisplayLanguage(std::string_view code);  // same as Localization::SetLanguage

// ---- settings (`setting`) ----------------------------------------------------
// Lays a value over the settings for the rest of the run, as a --settings file would.
void SetSetting(std::string_view key, std::string value);

// ---- random (`rng`) ----------------------------------------------------------
// Queued values are consumed, first in first out, by the next draw of their kind,
// whatever range that draw asks for.
void QueueRandomInt(int32_t value);
void QueueRandomWalk(int32_t value);  // the wandering avatar's next draw
void QueueRandomFloat(float value);   // the next float draw

// ---- wall clock (`clock`, `leave`) -------------------------------------------
// Starts at the real time at Install and advances with every frame by that frame's
// delta (Platform::Tick). Clock::Now() reads it.
// Negative moves it back. False, and the clock stays, for a move beyond the years
// 1700..2239 (the clock's time points would overflow).
bool AdvanceClock(double seconds);
bool SetClockLocal(std::string_view localDateTime);  // "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DD
                                                     // HH:MM:SS"; false if malformed
std::chrono::system_clock::time_point ClockNow();

// ---- operating system (`expect opened`) --------------------------------------
std::string LastOpenedUrl();   // "" when nothing was opened
void SetLinksFail(bool fail);  // links open nothing, as on a machine without a browser
bool QuitRequested();          // OS::Quit was called

// ---- notifications (`expect notification(s)`) --------------------------------
struct PendingNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string channel;
  std::chrono::system_clock::time_point fireTime;
};
// Scheduled and not yet cancelled; a reminder whose fire time has passed on the fake
// clock counts as delivered (shown) and is no longer pending.
std::vector<PendingNotification> PendingNotifications();

// ---- log (`expect log`, `expect no-log`) -------------------------------------
// Every line written through the log since Install is kept in memory (text without the
// time stamp, prefixed by its level: "[info] ", "[warning] ", "[error] "); the real
// services keep only the last thousand.
size_t LogMark();                                     // position after the last line written
std::vector<std::string> LogLinesSince(size_t mark);  // lines written at or after `mark`
// A line at or after `mark` contains `text`.
bool LogContainsSince(size_t mark, std::string_view text);

}  // namespace vz::Fakes
