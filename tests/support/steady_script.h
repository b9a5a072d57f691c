// Runs a driver script over a fresh fake platform and counts what its steady frames cost: heap
// allocations, disk writes and, on request, read and write system calls. It includes the
// allocation counter, so the same rule holds: include it in exactly ONE source file of an
// executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/runtime.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/syscall_counter.h"
#include "tests/support/temp_dir.h"

namespace vz::test_support {

// What one counted frame (or one call measured by `MeasureCost`) cost.
struct FrameCost {
  int index = -1;  // among the counted frames
  long long allocations = 0;
  long long syscalls = 0;  // with countSystemCalls only; the lines logged are taken off
  uint64_t diskWrites = 0;  // atomic file writes
};

struct SteadyRun {
  std::string folderPrefix;  // of the run's own data folder
  std::string scriptName;    // as errors name the script
  std::string script;
  // Counting starts `settleFrames` frames after the first frame that finds the screen ready.
  std::function<bool()> ready;
  int settleFrames = 0;
  bool countSystemCalls = false;
  std::function<void()> beforeFirstCounted;  // once, before the first counted frame
  std::function<void()> afterCounted;        // after every counted frame
  // After every counted frame, before `afterCounted`, with that frame's own cost (what the
  // callbacks do is not in it).
  std::function<void(const FrameCost&)> eachCounted;
};

struct SteadyCounts {
  int exitCode = -1;
  int countedFrames = 0;
  long long allocations = 0;
  uint64_t diskWrites = 0;
  long long syscalls = 0;         // with countSystemCalls only
  int firstAllocatingFrame = -1;  // among the counted frames
  std::string errors;
};

// The cost of `body`, measured as a counted frame is (system calls when `countSystemCalls`).
inline FrameCost MeasureCost(const std::function<void()>& body, bool countSystemCalls) {
  const long long probeCost = countSystemCalls ? syscall_counter::ProbeCost() : 0;
  FrameCost cost;
  const uint64_t writes = Files::AtomicWriteCount();
  const long long sysBefore = countSystemCalls ? syscall_counter::ReadWrite() : 0;
  const size_t linesBefore = countSystemCalls ? platform_detail::KeptLogMark() : 0;
  const long long before = allocation_counter::Now();
  body();
  cost.allocations = allocation_counter::Now() - before;
  if (countSystemCalls) {
    const auto logged = static_cast<long long>(platform_detail::KeptLogMark() - linesBefore);
    const long long sys = syscall_counter::ReadWrite() - sysBefore - probeCost - logged;
    cost.syscalls = sys > 0 ? sys : 0;
  }
  cost.diskWrites = Files::AtomicWriteCount() - writes;
  return cost;
}

inline SteadyCounts RunSteadyScript(const SteadyRun& run) {
  const std::filesystem::path dir = MakeTempDir(run.folderPrefix);
  PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  Platform::Install(config);
  driver::RegisterGameCommands();

  SteadyCounts counts;
  int frame = 0, firstCounted = -1;
  uint64_t writesBefore = 0;
  const long long probeCost = run.countSystemCalls ? syscall_counter::ProbeCost() : 0;
  driver::SessionHooks hooks;
  hooks.registerScenes = [] { scenes::RegisterGameScenes(); };
  hooks.firstScene = scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    ++frame;
    if (firstCounted < 0 && run.ready()) firstCounted = frame + run.settleFrames;
    const bool count = firstCounted >= 0 && frame >= firstCounted;
    if (count && counts.countedFrames == 0) {
      // Preference writes are spaced by the wall clock, so one still pending from before the
      // window would land in it on a slow machine and not on a fast one: written out first.
      platform_detail::FlushPrefs();
      writesBefore = Files::AtomicWriteCount();
      if (run.beforeFirstCounted) run.beforeFirstCounted();
    }
    const bool probe = count && run.countSystemCalls;
    const long long sysBefore = probe ? syscall_counter::ReadWrite() : 0;
    const size_t linesBefore = probe ? platform_detail::KeptLogMark() : 0;
    const uint64_t frameWritesBefore = Files::AtomicWriteCount();
    const long long before = allocation_counter::Now();
    Runtime::Current().Frame(dt);
    const long long made = allocation_counter::Now() - before;
    if (count) {
      FrameCost cost;
      cost.index = counts.countedFrames;
      cost.allocations = made;
      cost.diskWrites = Files::AtomicWriteCount() - frameWritesBefore;
      if (made > 0 && counts.firstAllocatingFrame < 0)
        counts.firstAllocatingFrame = counts.countedFrames;
      counts.allocations += made;
      if (probe) {
        // A line the game logs is one write of the log file: an event's, not the frame's.
        const auto logged = static_cast<long long>(platform_detail::KeptLogMark() - linesBefore);
        const long long sys = syscall_counter::ReadWrite() - sysBefore - probeCost - logged;
        if (sys > 0) counts.syscalls += sys;
        cost.syscalls = sys > 0 ? sys : 0;
      }
      if (run.eachCounted) run.eachCounted(cost);
      if (run.afterCounted) run.afterCounted();
      ++counts.countedFrames;
      counts.diskWrites = Files::AtomicWriteCount() - writesBefore;
    }
    return true;
  };
  std::ostringstream out, err;
  counts.exitCode = driver::RunScript(run.scriptName, run.script, hooks, out, err);
  counts.errors = err.str();
  Platform::Shutdown();
  std::filesystem::remove_all(dir);
  return counts;
}

}  // namespace vz::test_support
