// Loading big hostile JSON files: a save with 100,000 unknown members, a preferences file with
// 50,000 keys (read and written back), the largest save the size limit lets through, and a
// file nested far past the depth limit. When every object member was looked up in a list the first
// two took 20 s and 9.5 s. Each big case runs at a quarter of its size too: the time ratio printed
// at the end is about 4 when loading is linear (16 when quadratic).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/log.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/internal.h"
#include "platform/json.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace {

std::string gDir;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string SaveWithUnknownMembers(int members) {
  std::string json = "{\"coins\": 12, \"nickname\": \"Big\"";
  for (int i = 0; i < members; ++i) json += ", \"future" + std::to_string(i) + "\": 1";
  json += "}";
  std::string scrambled;
  vz::ScrambleJsonText(json, vz::kSaveScrambleKey, scrambled);
  return scrambled;
}

std::string PrefsWithKeys(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i)
    text += "\"key" + std::to_string(i) + "\": {\"int\": " + std::to_string(i) + "},";
  text += "\"Audio\": {\"int\": 1}}";
  return text;
}

std::string Nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

// Best time of each case and size: the least disturbed run.
std::map<std::string, std::map<int64_t, double>> gBestMs;

void Note(const char* name, int64_t size, std::chrono::steady_clock::duration took) {
  double ms = std::chrono::duration<double, std::milli>(took).count();
  auto [it, fresh] = gBestMs[name].emplace(size, ms);
  if (!fresh && ms < it->second) it->second = ms;
}

// The whole load of the save service: read, descramble, parse, fill the record.
void BM_SaveWithUnknownMembers(benchmark::State& state) {
  WriteFile(vz::JSON_LoadSaveSystem::SavePath(),
            SaveWithUnknownMembers(static_cast<int>(state.range(0))));
  vz::JSON_LoadSaveSystem service;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    service.LoadFromJson();
    Note("save, unknown members", state.range(0), std::chrono::steady_clock::now() - t0);
    if (service.playerData->coins != 12) state.SkipWithError("the save did not load");
  }
}
BENCHMARK(BM_SaveWithUnknownMembers)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The preferences store's start: read prefs.json with 50,000 keys.
void BM_PrefsWithKeys(benchmark::State& state) {
  const std::string text = PrefsWithKeys(static_cast<int>(state.range(0)));
  const std::string path = gDir + "/prefs.json";
  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(path, text);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    vz::platform_detail::LoadPrefs();
    Note("preferences, keys", state.range(0), std::chrono::steady_clock::now() - t0);
    if (vz::PlayerPrefs::GetInt("Audio") != 1) state.SkipWithError("the preferences did not load");
  }
}
BENCHMARK(BM_PrefsWithKeys)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

// Writing the same store back (prefs.json, with its disk sync).
void BM_PrefsSaveWithKeys(benchmark::State& state) {
  WriteFile(gDir + "/prefs.json", PrefsWithKeys(static_cast<int>(state.range(0))));
  vz::platform_detail::LoadPrefs();
  int32_t value = 1000;  // never the file's own value, so every save writes
  for (auto _ : state) {
    vz::PlayerPrefs::SetInt("Audio", ++value);
    auto t0 = std::chrono::steady_clock::now();
    vz::PlayerPrefs::Save();
    Note("preferences written, keys", state.range(0), std::chrono::steady_clock::now() - t0);
  }
}
BENCHMARK(BM_PrefsSaveWithKeys)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

// Refusing a file nested 500,000 deep (1 MB of brackets, the settings' size limit).
void BM_RefuseDeepNesting(benchmark::State& state) {
  const std::string text = Nested(500000);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto tree = vz::Json::Parse(text, vz::Json::kSettingsLimits, &error);
    Note("refusing nesting, levels", 500000, std::chrono::steady_clock::now() - t0);
    if (tree) state.SkipWithError("a deep file was accepted");
  }
}
BENCHMARK(BM_RefuseDeepNesting)->Unit(benchmark::kMillisecond);

// The largest save the limit lets through: 4 MiB of nickname.
void BM_SaveAtTheSizeLimit(benchmark::State& state) {
  const std::string json = "{\"coins\": 3, \"nickname\": \"" +
                           std::string((vz::Json::kSaveLimits.maxBytes - 64) / 2, 'n') + "\"}";
  std::string scrambled;
  vz::ScrambleJsonText(json, vz::kSaveScrambleKey, scrambled);  // 'n' scrambles to 2 bytes
  WriteFile(vz::JSON_LoadSaveSystem::SavePath(), scrambled);
  vz::JSON_LoadSaveSystem service;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    service.LoadFromJson();
    Note("save at the size limit, bytes", static_cast<int64_t>(scrambled.size()),
         std::chrono::steady_clock::now() - t0);
    if (service.playerData->coins != 3) state.SkipWithError("the save did not load");
  }
}
BENCHMARK(BM_SaveAtTheSizeLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vz-bench-json-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 1;
  gDir = tmpl;
  vz::PlatformConfig config;
  config.dataDir = gDir;
  config.fake = true;
  vz::Platform::Install(config);
  vz::Debug::SetSink([](vz::LogLevel, std::string_view) {});  // the log is not what is measured

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& [name, sizes] : gBestMs) {
    for (const auto& [size, ms] : sizes)
      std::printf("%-30s %8lld: %7.2f ms\n", name.c_str(), static_cast<long long>(size), ms);
    if (sizes.size() == 2 && sizes.begin()->second > 0)
      std::printf("%-30s four times the size takes %.1fx the time (linear: about 4)\n",
                  name.c_str(), sizes.rbegin()->second / sizes.begin()->second);
  }
  benchmark::Shutdown();
  vz::Platform::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gDir, ec);
  return 0;
}
