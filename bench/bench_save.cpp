// SaveToJson beside the floor of writing the same bytes with the same durability (temporary
// file, fsync, rename, fsync of the folder). The goal is at most 1.2x the floor; the ratio is
// printed at the end. Disk waits are noisy: run with --benchmark_repetitions=5 for a median.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/state/payments.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

std::string gDir;

vz::PlayerDataClass Typical() {
  vz::PlayerDataClass r;
  r.nickname = "Zoë la vlogger 😀";
  int32_t v = 3;
  for (const vz::RecordField& f : vz::kRecordFields)
    if (f.intMember) r.*f.intMember = (v = v * 7 + 13) % 100000;
  r.coins = 123456789;
  return r;
}

void WriteDurably(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) std::abort();
  int dir = ::open(gDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(dir);
  ::close(dir);
}

void BM_SaveToJson(benchmark::State& state) {
  vz::JSON_LoadSaveSystem service;
  *service.playerData = Typical();
  for (auto _ : state) service.SaveToJson();
}
BENCHMARK(BM_SaveToJson)->Unit(benchmark::kMicrosecond);

// What a passive payout writes, every ten seconds of play: the record with the time played
// marked paid in the ledger beside it.
void BM_PayoutSave(benchmark::State& state) {
  vz::JSON_LoadSaveSystem service;
  *service.playerData = Typical();
  for (auto _ : state) {
    vz::Payments::MarkOfflinePaid(vz::Clock::FormatLocal(vz::Clock::Now()));
    service.SaveToJson();
  }
  vz::Payments::ResetForTests();
}
BENCHMARK(BM_PayoutSave)->Unit(benchmark::kMicrosecond);

void BM_DurableWriteFloor(benchmark::State& state) {
  std::string bytes;
  vz::ScrambleJsonText(vz::SerializeRecord(Typical()), vz::kSaveScrambleKey, bytes);
  const std::string path = gDir + "/floor.json";
  for (auto _ : state) WriteDurably(path, bytes);
}
BENCHMARK(BM_DurableWriteFloor)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's wall time per iteration (the median when repeated, as disk waits
// are noisy) so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string base = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : !medians_.count(base)) {
        perIteration[base] = r.GetAdjustedRealTime();
        if (r.run_type == Run::RT_Aggregate) medians_.insert(base);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vz-bench-save-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 1;
  gDir = tmpl;
  vz::PlatformConfig config;
  config.dataDir = gDir;
  config.fake = true;
  vz::Platform::Install(config);
  vz::Debug::SetSink(
      [](vz::LogLevel, std::string_view) {});  // the log sink is not what is measured

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double save = reporter.perIteration["BM_SaveToJson"];
  const double floor = reporter.perIteration["BM_DurableWriteFloor"];
  if (save > 0 && floor > 0)
    std::printf("SaveToJson / durable-write floor, separate runs = %.3f (goal <= 1.2)\n",
                save / floor);
  // The disk's waits drift over seconds (other writers, journal commits), which favours
  // whichever benchmark ran in the quieter moment. Alternating the two, one call each, and
  // comparing medians takes that drift out.
  {
    vz::JSON_LoadSaveSystem service;
    *service.playerData = Typical();
    std::string bytes;
    vz::ScrambleJsonText(vz::SerializeRecord(Typical()), vz::kSaveScrambleKey, bytes);
    const std::string path = gDir + "/floor.json";
    std::vector<double> saves, floors;
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 400; ++i) {
      auto t0 = Clock::now();
      service.SaveToJson();
      auto t1 = Clock::now();
      WriteDurably(path, bytes);
      auto t2 = Clock::now();
      saves.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      floors.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto median = [](std::vector<double>& v) {
      std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
      return v[v.size() / 2];
    };
    const double ms = median(saves), mf = median(floors);
    std::printf(
        "interleaved medians: SaveToJson %.0f us, floor %.0f us, ratio %.3f (goal <= 1.2)\n", ms,
        mf, ms / mf);
  }
  benchmark::Shutdown();
  vz::Platform::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gDir, ec);
  return 0;
}
