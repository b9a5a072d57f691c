// Cost of one steady frame of 1,000 objects x 3 components against the floor: the same
// number of virtual calls over a flat array; and of a room's frame while a vlip records (the
// whole game logic headless: countdown, clapperboard, hints, top bar). Heap allocations are
// counted by replacing the global operator new; a steady frame must make none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 3;

// Three kinds of components doing the same small amount of work.
struct Spin : vz::Component {
  VZ_COMPONENT(Spin)
  long long n = 0;
  void Update() override { ++n; }
};
struct Pulse : vz::Component {
  VZ_COMPONENT(Pulse)
  long long n = 0;
  void Update() override { ++n; }
};
struct Drift : vz::Component {
  VZ_COMPONENT(Drift)
  long long n = 0;
  void Update() override { ++n; }
};

// The floor: plain polymorphic objects of three kinds, allocated one by one like the
// components (several implementations, so the compiler cannot devirtualise the calls).
struct Flat {
  virtual ~Flat() = default;
  virtual void Update() = 0;
};
struct FlatSpin : Flat {
  long long n = 0;
  void Update() override { ++n; }
};
struct FlatPulse : Flat {
  long long n = 0;
  void Update() override { ++n; }
};
struct FlatDrift : Flat {
  long long n = 0;
  void Update() override { ++n; }
};

struct Scene {
  vz::Runtime rt;
  bool oneType = false;
  explicit Scene(bool sameType = false) : oneType(sameType) {
    // 100 roots with 9 children each: 1,000 objects.
    for (int r = 0; r < kObjects / 10; ++r) {
      auto& root = vz::GameObject::Create("root");
      Populate(root);
      for (int c = 0; c < 9; ++c) Populate(vz::GameObject::Create("child", &root.transform()));
    }
    for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60);  // Start calls, snapshot built
  }
  void Populate(vz::GameObject& g) {
    if (oneType) {
      for (int i = 0; i < kComponentsPerObject; ++i) g.AddComponent<Spin>();
      return;
    }
    g.AddComponent<Spin>();
    g.AddComponent<Pulse>();
    g.AddComponent<Drift>();
  }
};

struct Floor {
  std::vector<std::unique_ptr<Flat>> items;
  explicit Floor(bool oneType = false) {
    for (int i = 0; i < kObjects; ++i) {
      if (oneType) {
        for (int k = 0; k < kComponentsPerObject; ++k)
          items.push_back(std::make_unique<FlatSpin>());
        continue;
      }
      items.push_back(std::make_unique<FlatSpin>());
      items.push_back(std::make_unique<FlatPulse>());
      items.push_back(std::make_unique<FlatDrift>());
    }
  }
  void Run() {
    for (auto& f : items) {
      Flat* p = f.get();
      benchmark::DoNotOptimize(p);
      p->Update();
    }
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Scene scene;
  long long before = vz::allocation_counter::Now();
  long long frames = 0;
  for (auto _ : state) {
    scene.rt.Frame(1.0f / 60);
    ++frames;
  }
  state.counters["heap_allocs_per_frame"] =
      static_cast<double>(vz::allocation_counter::Now() - before) / frames;
  state.counters["components"] = kObjects * kComponentsPerObject;
}
BENCHMARK(BM_EngineFrame);

// Steady frames with work in flight: sequences waiting on frames and on game time, and
// long tweens. None of it may allocate once running.
struct Looper : vz::Component {
  VZ_COMPONENT(Looper)
  long long n = 0;
  vz::Sequence EveryFrame() {
    for (;;) {
      ++n;
      co_await vz::NextFrame{};
    }
  }
  vz::Sequence Timed() {
    for (;;) {
      ++n;
      co_await vz::Wait{0.05f};
    }
  }
};

void BM_EngineFrameBusy(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 100; ++i) {
    auto& g = vz::GameObject::Create("looper");
    auto& l = g.AddComponent<Looper>();
    l.StartCoroutine(l.EveryFrame());
    l.StartCoroutine(l.Timed());
    vz::Tween::MoveLocalX(g, 1000, 1e9f);
    vz::Tween::Scale(g, {2, 2, 2}, 1e9f);
  }
  for (int i = 0; i < 10; ++i) scene.rt.Frame(1.0f / 60);
  long long before = vz::allocation_counter::Now();
  long long frames = 0;
  for (auto _ : state) {
    scene.rt.Frame(1.0f / 60);
    ++frames;
  }
  state.counters["heap_allocs_per_frame"] =
      static_cast<double>(vz::allocation_counter::Now() - before) / frames;
}
BENCHMARK(BM_EngineFrameBusy);

void BM_VirtualCallFloor(benchmark::State& state) {
  Floor floor;
  for (auto _ : state) {
    floor.Run();
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = kObjects * kComponentsPerObject;
}
BENCHMARK(BM_VirtualCallFloor);

// Both in one run, interleaved, so the ratio is measured under the same conditions.
// Argument 0: three component kinds per object (the calls' targets alternate, as in a
// game); 1: one kind only (every indirect call predicted, the hardest floor to match).
void BM_FrameVersusFloor(benchmark::State& state) {
  bool oneType = state.range(0) == 1;
  Scene scene(oneType);
  Floor floor(oneType);
  using Clock = std::chrono::steady_clock;
  Clock::duration frameTime{}, floorTime{};
  long long before = vz::allocation_counter::Now();
  long long frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.rt.Frame(1.0f / 60);
    auto t1 = Clock::now();
    floor.Run();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    frameTime += t1 - t0;
    floorTime += t2 - t1;
    ++frames;
  }
  long long allocs = vz::allocation_counter::Now() - before;
  double frameNs = std::chrono::duration<double, std::nano>(frameTime).count() / frames;
  double floorNs = std::chrono::duration<double, std::nano>(floorTime).count() / frames;
  state.counters["frame_ns"] = frameNs;
  state.counters["floor_ns"] = floorNs;
  state.counters["ratio"] = floorNs > 0 ? frameNs / floorNs : 0;
  state.counters["heap_allocs_per_frame"] = static_cast<double>(allocs) / frames;
}
BENCHMARK(BM_FrameVersusFloor)->Arg(0)->Arg(1);

// A room whose vlip is recording (restored from the stage flags, with a countdown far longer
// than the run) and whose first-vlip hints are on.
struct RecordingRoom {
  std::filesystem::path dir;
  std::unique_ptr<vz::Runtime> rt;

  explicit RecordingRoom(int room) {
    dir = std::filesystem::temp_directory_path() / ("veravoz-bench-rec-" + std::to_string(room));
    std::filesystem::remove_all(dir);
    vz::PlatformConfig config;
    config.dataDir = dir.string();
    config.fake = true;
    vz::Platform::Install(config);
    vz::scenes::RegisterGameScenes();
    vz::PlayerDataClass record;
    record.nickname = "Ada";
    record.roomLevel = room;
    record.coins = 123456;
    vz::SaveFile::Write(vz::JSON_LoadSaveSystem::SavePath(), vz::kSaveScrambleKey, record, nullptr);
    vz::PlayerPrefs::SetInt(vz::pref::AlredyPlayed, 1);
    vz::PlayerPrefs::SetInt(vz::pref::InRec, 1);
    vz::PlayerPrefs::SetFloat(vz::pref::TimeValue, 1e7f);
    rt = std::make_unique<vz::Runtime>();
    vz::Platform::AttachToRuntime();
    rt->Boot("Room" + std::to_string(room));
    for (int i = 0; i < 180; ++i) rt->Frame(1.0f / 60);  // panel in, texts and caches made
  }
  ~RecordingRoom() {
    rt->Quit();
    rt.reset();
    vz::Platform::Shutdown();
    std::filesystem::remove_all(dir);
  }
};

void BM_RecordingRoomFrame(benchmark::State& state) {
  RecordingRoom room(static_cast<int>(state.range(0)));
  vz::GameObject* panel = vz::GameObject::Find("NewVlipPanel");
  if (!panel || !panel->activeInHierarchy()) {
    state.SkipWithError("the recording did not come back");
    return;
  }
  long long before = vz::allocation_counter::Now();
  long long frames = 0;
  for (auto _ : state) {
    room.rt->Frame(1.0f / 60);
    ++frames;
  }
  state.counters["heap_allocs_per_frame"] =
      static_cast<double>(vz::allocation_counter::Now() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RecordingRoomFrame)->Arg(1)->Arg(8);

}  // namespace

// The engine's side of one result cycle late in the game, where vlips follow each other as
// fast as they can be tapped: a UI of some 400 objects under a few canvases (two overlays of a
// higher order that take no taps), a result panel of 40 controls spawned, tapped through three
// hit tests, and destroyed with the frame after. The time per iteration is one cycle.
struct UiCycle {
  vz::Runtime rt;
  vz::GameObject* main = nullptr;
  static vz::GameObject& Rect(const std::string& name, vz::GameObject& parent, vz::Vector2 pos,
                              vz::Vector2 size) {
    auto& g = vz::GameObject::Create(name, &parent.transform());
    auto& r = g.AddComponent<vz::RectTransform>();
    r.sizeDelta = size;
    r.SetAnchoredPosition(pos);
    return g;
  }
  UiCycle() {
    auto& canvas = vz::GameObject::Create("Canvas");
    canvas.AddComponent<vz::Canvas>();
    main = &canvas;
    for (int panel = 0; panel < 8; ++panel) {  // the room's panels and lists
      auto& p = Rect("Panel" + std::to_string(panel), canvas, {0, 0}, {1080, 1920});
      for (int row = 0; row < 45; ++row) {
        auto& r = Rect("Row", p, {0, 800.0f - 40.0f * static_cast<float>(row)}, {1000, 36});
        r.AddComponent<vz::Image>().raycastTarget = row % 3 == 0;
        if (row % 5 == 0) r.AddComponent<vz::Text>();
      }
      p.SetActive(panel < 3);
    }
    for (int order : {9, 12}) {
      auto& overlay = vz::GameObject::Create("Overlay" + std::to_string(order));
      overlay.AddComponent<vz::Canvas>().sortingOrder = order;
      Rect("Veil", overlay, {0, 0}, {1080, 1920}).AddComponent<vz::Image>().raycastTarget = false;
    }
    rt.Frame(1.0f / 60);
  }
  void Cycle() {
    vz::GameObject* box = nullptr;
    {
      vz::SpawnScope spawn;
      box = &Rect("ResultPanel", *main, {0, 0}, {900, 1200});
      box->AddComponent<vz::Image>();
      for (int i = 0; i < 40; ++i) {
        auto& b = Rect("Control", *box, {0, 500.0f - 25.0f * static_cast<float>(i)}, {800, 20});
        b.AddComponent<vz::Image>();
        b.AddComponent<vz::Button>();
      }
    }
    rt.Frame(1.0f / 60);
    for (int tap = 0; tap < 3; ++tap) benchmark::DoNotOptimize(vz::UI::ButtonAt({540, 960}));
    vz::Destroy(*box);
    rt.Frame(1.0f / 60);
  }
};

void BM_UiResultCycle(benchmark::State& state) {
  UiCycle ui;
  for (auto _ : state) ui.Cycle();
}
BENCHMARK(BM_UiResultCycle);

BENCHMARK_MAIN();
