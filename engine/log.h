// The engine log: three levels of free text. The engine knows nothing of files;
// the platform installs a sink (the log file) at start-up. Default sink: stderr.
#pragma once

#include <functional>
#include <string_view>

namespace vz {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(std::string_view message);         // an information line
void LogWarning(std::string_view message);  // a warning line
void LogError(std::string_view message);    // an error line
using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; an empty sink restores stderr. Thread-safe (the advertising
// thread may log).
void SetSink(Sink sink);
}  // namespace Debug

}  // namespace vz
