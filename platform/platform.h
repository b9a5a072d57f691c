// Installs the phone's services for this process: the real desktop ones for the window,
// or the headless fakes (fakes.h) for the script driver and tests.
//
// How a runtime owner (app/, driver/, front/) uses it:
//   Platform::Install(config);          // once, before the game reads anything
//   Runtime runtime;                    // any time after Install
//   Platform::AttachToRuntime();        // adds the persistent "[Platform]" pump object
//   runtime.Boot(first); loop { runtime.Frame(dt); }
//   ... runtime.Quit() -> the pump's OnApplicationQuit flushes the preferences
//   Platform::Shutdown();               // before exit (flushes again, stops workers)
// The pump object is destroyed by Runtime::Quit like every persistent object: call
// AttachToRuntime again after a restart (it does nothing while the pump is alive).
// Owners that cannot host the pump may call Tick / OnApplication* themselves instead
// (Tick counts once per runtime frame, so calling it beside the pump does no harm).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vz {

struct PlatformConfig {
  std::string dataDir;  // --data-dir; empty: $XDG_DATA_HOME/veravoz, else ~/.local/share/veravoz
  std::string settingsFile;  // --settings; laid over the shipped data/settings.json
  std::string lang;          // --lang it|en; empty: a "language" setting, else the system language
  std::optional<uint64_t> seed;  // --seed
  bool verbose = false;          // --verbose: log lines also go to stderr
  bool fake = false;             // headless fakes instead of the desktop services
  bool offline = false;          // --offline: start without the connection checks
  std::string shippedDataDir;    // tests only: replaces the shipped data folder
};

namespace Platform {
void Install(const PlatformConfig&);  // a second Install shuts the first down
void Shutdown();                 // flushes the preferences, joins workers, restores the log sink
bool Installed();                // between Install and Shutdown
const PlatformConfig& Config();  // the configuration installed

// Creates the persistent pump object in the current Runtime (idempotent while alive).
void AttachToRuntime();

// What the pump does; callable directly by an owner without a pump object.
void Tick(float deltaSeconds);  // once per frame: fake clock, fake ad loads, timed preference
                                // flush, scene change flush
void OnApplicationPause(bool paused);   // a pause flushes the preferences
void OnApplicationFocus(bool focused);  // a focus loss flushes the preferences
void OnApplicationQuit();               // flushes, and forgets the requests in flight
}  // namespace Platform

}  // namespace vz
