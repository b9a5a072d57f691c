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

bool FakeMode();

// ---- folders (files.cpp)
void SetFolders(std::string dataDir, std::string shippedDir);
void ClearFolders();
void RemoveStaleTemporaries(const std::string& folder);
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
std::string DefaultDataDir();
std::string DefaultShippedDir();

// ---- log (log.cpp)
void InstallLog(const std::string& dataDir, bool verbose, bool fake);
void ShutdownLog();
std::string LogFilePath();
void SetLogRotateBytes(size_t bytes);  // tests: 1 MiB normally

// ---- preferences (prefs.cpp)
void LoadPrefs();
void UnloadPrefs();  // flushes first
void FlushPrefs();
void PrefsTick();
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;
void SetPrefsClockForTests(SteadyNow);  // empty restores steady_clock

// ---- random / clock
void ResetRandom(std::optional<uint64_t> seed);
void StartFakeClock();
void StopFakeClock();
bool AdvanceFakeClock(double seconds);  // false (not moved) beyond the years 1700..2239

// ---- settings / localisation
void LoadSettings(const std::string& shippedDir, const std::string& overrideFile);
void UnloadSettings();
void OverrideSetting(std::string_view key, std::string value);  // the driver's `setting`
void LoadPhrases(const std::string& shippedDir, const std::string& lang);
void UnloadPhrases();
void LanguageInputsChanged();  // bumps Localization::LanguageGeneration

// ---- os
void ResetOs();
void SetFakeSystemLanguage(std::optional<std::string> code);
std::string NormalizeLanguage(std::string_view localeOrCode);
std::string FakeLastOpened();
bool FakeQuitRequested();
// Starts a program with an argument vector (searched in PATH), stdin/stdout/stderr on
// /dev/null; waits at most `timeout` for it (then kills it). Exit status, or nullopt when
// it could not start or was killed.
std::optional<int> RunProgram(const std::vector<std::string>& argv,
                              std::chrono::milliseconds timeout, std::string* error = nullptr);
// Starts a program and does not wait (a detached reaper collects it).
bool StartProgram(const std::vector<std::string>& argv, std::string* error = nullptr);
bool FindInPath(std::string_view program);

// ---- http / network
void ResetHttp();
void ShutdownHttp();  // cancels and joins the worker
void SetFakeNet(Fakes::NetState);
Fakes::NetState FakeNet();
void SetFakeAnswer(const std::string& url, std::optional<std::pair<int, std::string>> answer);
std::vector<std::string> FakeRequests();
void SetFakeHang(const std::string& url);
void HttpTick();  // fake: hung requests time out against the fake clock

// ---- ads
void ResetAds();
void ShutdownAds();
void ForgetPendingHttp();  // at quit: answers to the old game never arrive
void ForgetPendingAds();   // at quit: loads in flight never report
void AdsTick();
void SetFakeAdBehaviour(Fakes::AdBehaviour);
int AdShowCount();
void SetRealAdLoadDelay(std::chrono::milliseconds);  // tests: 1 s normally
void SetRealAdCountdown(std::chrono::milliseconds);  // tests: 5 s normally

// ---- notifications
void ResetNotifications();
void LoadNotifications();  // after the folders are set: what was pending before a restart
std::vector<Fakes::PendingNotification> FakePendingNotifications();

// ---- log lines kept for the driver (log.cpp)
size_t KeptLogMark();
std::vector<std::string> KeptLogLinesSince(size_t mark);

}  // namespace vz::platform_detail
