// Cost of a frame of a room with a vlip's result panel open and its chat running, headless
// (the whole game logic, no drawing), and the heap allocations it makes: only the chat's
// steps (one every 6.1 s) may allocate, so the average per frame stays near zero.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"

namespace {

struct ResultRoom {
  std::filesystem::path dir;
  std::unique_ptr<vz::Runtime> rt;

  explicit ResultRoom(int room) {
    dir = std::filesystem::temp_directory_path() / ("veravoz-bench-result-" + std::to_string(room));
    std::filesystem::remove_all(dir);
    vz::PlatformConfig config;
    config.dataDir = dir.string();
    config.fake = true;
    config.seed = 5;
    vz::Platform::Install(config);
    vz::scenes::RegisterGameScenes();
    vz::PlayerDataClass record;
    record.nickname = "Ada";
    record.roomLevel = room;
    record.uploadedVlips = 9;
    record.entertainmentLevel = 20;
    vz::SaveFile::Write(vz::JSON_LoadSaveSystem::SavePath(), vz::kSaveScrambleKey, record, nullptr);
    vz::PlayerPrefs::SetInt(vz::pref::AlredyPlayed, 1);
    vz::PlayerPrefs::SetInt(vz::pref::InReward, 1);
    vz::PlayerPrefs::SetInt(vz::pref::SelectedCategory, 0);
    rt = std::make_unique<vz::Runtime>();
    vz::Platform::AttachToRuntime();
    rt->Boot("Room" + std::to_string(room));
    for (int i = 0; i < 180; ++i) rt->Frame(1.0f / 60);  // panel up, chat lines made
  }
  ~ResultRoom() {
    rt->Quit();
    rt.reset();
    vz::Platform::Shutdown();
    std::filesystem::remove_all(dir);
  }
};

void BM_ResultPanelFrame(benchmark::State& state) {
  ResultRoom room(static_cast<int>(state.range(0)));
  vz::GameObject* panel = vz::GameObject::Find("RewardVlipPanel");
  if (!panel || !panel->activeInHierarchy()) {
    state.SkipWithError("the result panel did not open");
    return;
  }
  long long before = vz::allocation_counter::Now();
  long long frames = 0, allocatingFrames = 0;
  for (auto _ : state) {
    const long long a = vz::allocation_counter::Now();
    room.rt->Frame(1.0f / 60);
    if (vz::allocation_counter::Now() != a) ++allocatingFrames;
    ++frames;
  }
  state.counters["heap_allocs_per_frame"] =
      static_cast<double>(vz::allocation_counter::Now() - before) / static_cast<double>(frames);
  state.counters["allocating_frames_per_chat_step"] =
      static_cast<double>(allocatingFrames) / (static_cast<double>(frames) / 60.0 / 6.1 + 1.0);
}
BENCHMARK(BM_ResultPanelFrame)->Arg(1)->Arg(8)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
