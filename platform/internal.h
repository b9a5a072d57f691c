// Shared between the platform's own sources (and its tests); not for the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fakes.h"
#include "platform/files.h"

namespace vz::platform_detail {

bool FakeMode();  // installed with the headless fakes

// ---- folders (files.cpp)
void SetFolders(std::string dataDir, std::string shippedDir);  // the data and shipped-data folders
void ClearFolders();                                           // forgets them (Shutdown)
void RemoveStaleTemporaries(const std::string& folder);        // temporaries a crashed write left
bool EnsureFolder(const std::string& path, std::string* error);  // mkdir -p, new folders 0700,
                                                                 // each parent synced after
void SetFolderSyncObserverForTests(std::function<void(const std::string&)>);  // each synced folder
// Called after each atomic write is on disk, with its path (the kill campaign dies there).
void SetWriteObserverForTests(std::function<void(const std::string&)>);
// Every atomic write fails with this error number (ENOSPC, EROFS ...) until set back to 0.
void SetWriteErrorForTests(int errorNumber);
// A file larger than `maxBytes` is refused (error names its size) before it is read.
std::optional<std::string> ReadWholeFile(const std::string& absolutePath, std::string* error,
                                         size_t maxBytes = Files::kMaxReadBytes);
std::string DefaultDataDir();     // $XDG_DATA_HOME/veravoz, else ~/.local/share/veravoz
std::string DefaultShippedDir();  // the source tree's data/ or the installed data folder

// ---- log (log.cpp)
// Installs the log file in `dataDir` as the engine log's sink.
void InstallLog(const std::string& dataDir, bool verbose, bool fake);
void ShutdownLog();                    // closes it and restores the default sink
std::string LogFilePath();             // the log file's path
void SetLogRotateBytes(size_t bytes);  // tests: 1 MiB normally

// ---- preferences (prefs.cpp)
void LoadPrefs();    // reads prefs.json
void UnloadPrefs();  // flushes first
void FlushPrefs();   // writes now if anything changed
void PrefsTick();    // the at-most-once-a-second write
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;
void SetPrefsClockForTests(SteadyNow);  // empty restores steady_clock

// ---- random / clock
void ResetRandom(std::optional<uint64_t> seed);  // reseeds (entropy without a seed), queues emptied
void StartFakeClock();                           // the fake wall clock from the real time
void StopFakeClock();                            // back to the real clock
bool AdvanceFakeClock(double seconds);           // false (not moved) beyond the years 1700..2239

// ---- settings / localisation
// Reads settings.json from the shipped-data folder, laid over by `overrideFile`.
void LoadSettings(const std::string& shippedDir, const std::string& overrideFile);
void UnloadSettings();                                          // forgets them
void OverrideSetting(std::string_view key, std::string value);  // the driver's `setting`
// Reads phrases.json from the shipped-data folder; `lang` is --lang.
void LoadPhrases(const std::string& shippedDir, const std::string& lang);
void UnloadPhrases();          // forgets them
void LanguageInputsChanged();  // bumps Localization::LanguageGeneration

// ---- os
void ResetOs();  // back to the start state (the fake's system language "en")
// Sets the fake's system language (nullopt: the machine's).
void SetFakeSystemLanguage(std::optional<std::string> code);
// The language code of a locale: "it_IT.UTF-8" -> "it"; "C", "POSIX", "" -> "en".
std::string NormalizeLanguage(std::string_view localeOrCode);
std::string FakeLastOpened();  // the last link the fake opened
bool FakeQuitRequested();      // OS::Quit was called under the fakes
// Starts a program with an argument vector (searched in PATH), stdin/stdout/stderr on
// /dev/null; waits at most `timeout` for it (then kills it). Exit status, or nullopt when
// it could not start or was killed.
std::optional<int> RunProgram(const std::vector<std::string>& argv,
                              std::chrono::milliseconds timeout, std::string* error = nullptr);
// Starts a program and does not wait (a detached reaper collects it).
bool StartProgram(const std::vector<std::string>& argv, std::string* error = nullptr);
bool FindInPath(std::string_view program);  // `program` is executable, found by PATH (or as a path)

// ---- http / network
void ResetHttp();                  // forgets requests and fake answers
void ShutdownHttp();               // cancels and joins the worker
void SetFakeNet(Fakes::NetState);  // as Fakes::SetNet
Fakes::NetState FakeNet();         // as Fakes::Net
// Sets the fake's answer for `url` (status, body); nullopt: a connection error.
void SetFakeAnswer(const std::string& url, std::optional<std::pair<int, std::string>> answer);
std::vector<std::string> FakeRequests();   // addresses requested so far
void SetFakeHang(const std::string& url);  // `url` never answers (times out)
void HttpTick();                           // fake: hung requests time out against the fake clock

// ---- ads
void ResetAds();                              // forgets advertisements and counts
void ShutdownAds();                           // stops the service's worker
void ForgetPendingHttp();                     // at quit: answers to the old game never arrive
void ForgetPendingAds();                      // at quit: loads in flight never report
void AdsTick();                               // fake: loads complete against the fake clock
void SetFakeAdBehaviour(Fakes::AdBehaviour);  // as Fakes::SetAdBehaviour
int AdShowCount();                            // advertisements shown
void SetRealAdLoadDelay(std::chrono::milliseconds);  // tests: 1 s normally
void SetRealAdCountdown(std::chrono::milliseconds);  // tests: 5 s normally

// ---- notifications
void ResetNotifications();  // forgets the fake's notifications
void LoadNotifications();   // after the folders are set: what was pending before a restart
// As Fakes::PendingNotifications.
std::vector<Fakes::PendingNotification> FakePendingNotifications();
size_t NotificationRecordCount();  // every reminder still remembered, due or not

// ---- log lines kept for the driver (log.cpp)
size_t KeptLogMark();                                     // as Fakes::LogMark
std::vector<std::string> KeptLogLinesSince(size_t mark);  // as Fakes::LogLinesSince

}  // namespace vz::platform_detail
