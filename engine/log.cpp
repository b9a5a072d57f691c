// Engine log front end: forwards to the installed sink under a lock (the advertising
// thread may log too).
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace vz::Debug {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
thread_local int t_depth = 0;  // a sink that logs goes to stderr instead of deadlocking

void Emit(LogLevel level, std::string_view message) {
  if (t_depth == 0) {
    std::lock_guard<std::mutex> lock(LogMutex());
    if (CurrentSink()) {
      ++t_depth;
      try {
        CurrentSink()(level, message);
      } catch (...) {
        std::fprintf(stderr, "log sink failed\n");
      }
      --t_depth;
      return;
    }
  }
  const char* prefix = level == LogLevel::Error     ? "Error: "
                       : level == LogLevel::Warning ? "Warning: "
                                                    : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}
}  // namespace

void Log(std::string_view message) {
  Emit(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
  Emit(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
  Emit(LogLevel::Error, message);
}
void SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  CurrentSink() = std::move(sink);
}
}  // namespace vz::Debug
