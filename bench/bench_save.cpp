// SaveToJson beside the floor of writing the same bytes with the same durability (temporary
// file, fsync, rename, fsync of the folder). The goal is at most 1.2x the floor; the ratio is
// printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/log.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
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

void BM_DurableWriteFloor(benchmark::State& state) {
  std::string bytes;
  vz::ScrambleJsonText(vz::SerializeRecord(Typical()), vz::kSaveScrambleKey, bytes);
  const std::string path = gDir + "/floor.json";
  for (auto _ : state) WriteDurably(path, bytes);
}
BENCHMARK(BM_DurableWriteFloor)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0) perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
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
  vz::Debug::SetSink([](vz::LogLevel, std::string_view) {});  // the log sink is not what is measured

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double save = reporter.perIteration["BM_SaveToJson"];
  const double floor = reporter.perIteration["BM_DurableWriteFloor"];
  if (save > 0 && floor > 0)
    std::printf("SaveToJson / durable-write floor = %.3f (goal <= 1.2)\n", save / floor);
  benchmark::Shutdown();
  vz::Platform::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gDir, ec);
  return 0;
}
