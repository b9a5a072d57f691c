// Drawing cost of the window: the demo scene (3D primitives under the UI) and the game's own
// rooms drawn per iteration on SDL's software or GL renderer, against the floor of handing the
// same, already transformed and sorted triangles straight to SDL_RenderGeometry (and, for the
// whole frame, replaying the UI's recorded drawing calls: the same quads, nothing laid out).
// Counters: ratio (whole frame / its floor; goal <= 1.5 for the demo, <= 1.2 for a room, still
// or turning, with ratio_lo/ratio_hi its range over blocks of frames), scene_ratio (demo: 3D /
// triangles) and build_share (rooms: the part of the frame spent making the triangles, and
// build_us the time that takes per frame), with
// calls_ratio and flush_ratio the frame's drawing calls and its flush against the floor's
// (calls_us and floor_calls_us per frame), and ui_ratio the UI's part of those calls: the
// frame's UI (its walk, layout and text look-ups with its calls, ui_us) against the replay of
// the same calls (replay_us). The floor has no walk to do, so the difference is the UI's own.
// The GL cases want a display: tools/with-xvfb.sh build/bench/bench_front (without one SDL's
// offscreen driver is used, where it has GL); the label names the renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "front/draw_list.h"
#include "front/scene_renderer.h"
#include "front/sprites.h"
#include "front/text.h"
#include "front/ui_renderer.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/front/demo_scene.h"
#include "veravoz_build_info.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 540, kH = 960;

// CPU seconds of this thread.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What a frame is drawn onto, and the drawing caches of the window.
struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;  // the GL canvas: a hidden window of the offscreen driver
  SDL_Renderer* renderer = nullptr;
  vz::front::TextCache text;
  vz::front::SpriteCache sprites;
  vz::front::SceneRenderer scene;
  vz::front::UiRenderer ui;
  vz::front::UiPointer pointer;

  // gl: SDL's GL renderer, as the window uses; its rasterising runs on the GL driver's own
  // threads, so the main thread's CPU time is what the frame costs the game.
  explicit Canvas(bool gl = false) {
    if (gl) {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");  // the window's own; SDL_RENDER_DRIVER wins
      // Naming a driver turns SDL's command batching off; the window names none and batches.
      SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
      SDL_InitSubSystem(SDL_INIT_VIDEO);
      window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    } else {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
      renderer = SDL_CreateSoftwareRenderer(surface);
    }
    text.Open(renderer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    sprites.Open(renderer, std::string(VERAVOZ_SOURCE_DATA_DIR) + "/sprites");
  }
  ~Canvas() {
    text.Close();
    sprites.Close();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
  }
  // Waits for the GL driver to finish the frame (one pixel read back), so frames do not pile up.
  void Finish() {
    if (!window) return;
    uint32_t px = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  }
  void Clear() {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 18, 18, 22, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  void Scene() {
    scene.Build(*vz::Camera::main(), {kW, kH});
    scene.Draw(renderer);
  }
  void Frame() {
    Clear();
    Scene();
    ui.Draw(renderer, text, sprites, pointer);
    text.EndFrame();
    SDL_RenderFlush(renderer);
    Finish();
  }
  // The floor: the same background and triangles, nothing computed; with `ui`, the UI's
  // drawing calls of a recorded frame after them.
  // `drawn`, when given, gets the thread's CPU clock once the calls are made, before the flush;
  // `sceneDrawn` once the triangles are handed over, before the UI's calls.
  void Floor(const std::vector<SDL_Vertex>& tris,
             const std::vector<vz::front::DrawOp>* ui = nullptr, double* drawn = nullptr,
             double* sceneDrawn = nullptr) {
    Clear();
    const vz::Color bg = scene.background();
    SDL_SetRenderDrawColor(renderer, static_cast<uint8_t>(bg.r * 255),
                           static_cast<uint8_t>(bg.g * 255), static_cast<uint8_t>(bg.b * 255), 255);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderGeometry(renderer, nullptr, tris.data(), static_cast<int>(tris.size()), nullptr, 0);
    if (sceneDrawn) *sceneDrawn = ThreadSeconds();
    if (ui) vz::front::Replay(renderer, *ui);
    if (drawn) *drawn = ThreadSeconds();
    SDL_RenderFlush(renderer);
    Finish();
  }
  std::vector<vz::front::DrawOp> RecordUi() {
    std::vector<vz::front::DrawOp> ops;
    ui.SetRecording(&ops);
    Frame();
    ui.SetRecording(nullptr);
    return ops;
  }
};

// The demo scene and its canvas.
struct Setup : Canvas {
  std::unique_ptr<vz::Runtime> runtime;
  Setup() {
    vz::front_demo::Register();
    runtime = std::make_unique<vz::Runtime>();
    runtime->SetScreenSize({kW, kH});
    runtime->Boot(vz::front_demo::kScene);
    for (int i = 0; i < 3; ++i) runtime->Frame(1.0f / 60);
  }
  ~Setup() { runtime.reset(); }
};

Setup& S() {
  static Setup s;
  return s;
}

double FloorSeconds(Canvas& s, int n, bool withUi) {
  const std::vector<vz::front::DrawOp> ops = s.RecordUi();
  const std::vector<SDL_Vertex> tris = s.scene.vertices();
  const std::vector<vz::front::DrawOp>* ui = withUi ? &ops : nullptr;
  for (int i = 0; i < 20; ++i) s.Floor(tris, ui);
  const double t0 = ThreadSeconds();
  for (int i = 0; i < n; ++i) s.Floor(tris, ui);
  return (ThreadSeconds() - t0) / n;
}

void BM_FloorTriangles(benchmark::State& state) {
  Setup& s = S();
  s.Frame();
  const std::vector<SDL_Vertex> tris = s.scene.vertices();
  for (auto _ : state) s.Floor(tris);
  state.counters["triangles"] = static_cast<double>(tris.size() / 3);
}
BENCHMARK(BM_FloorTriangles)->Unit(benchmark::kMillisecond);

void BM_FloorFrame(benchmark::State& state) {
  Setup& s = S();
  const std::vector<vz::front::DrawOp> ops = s.RecordUi();
  const std::vector<SDL_Vertex> tris = s.scene.vertices();
  for (auto _ : state) s.Floor(tris, &ops);
  state.counters["ui_calls"] = static_cast<double>(ops.size());
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond);

void BM_DemoScene3D(benchmark::State& state) {
  Setup& s = S();
  s.Frame();
  const double floor = FloorSeconds(s, 200, false);
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    s.Clear();
    s.Scene();
    SDL_RenderFlush(s.renderer);
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  state.counters["scene_ratio"] = n ? (total / n) / floor : 0;
  state.counters["floor_ms"] = floor * 1e3;
}
BENCHMARK(BM_DemoScene3D)->Unit(benchmark::kMillisecond);

void BM_DemoFrame(benchmark::State& state) {
  Setup& s = S();
  s.Frame();
  const double floor = FloorSeconds(s, 200, true);
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    s.Frame();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  state.counters["ratio"] = n ? (total / n) / floor : 0;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["triangles"] = static_cast<double>(s.scene.triangleCount());
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond);

// Median and range of per-block ratios, as counters named `name`, `name`_lo, `name`_hi.
void RatioCounters(benchmark::State& state, const char* name, std::vector<double> r) {
  if (r.empty()) return;
  std::sort(r.begin(), r.end());
  const size_t n = r.size();
  const double median = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
  state.counters[name] = median;
  state.counters[std::string(name) + "_lo"] = r.front();
  state.counters[std::string(name) + "_hi"] = r.back();
}

// Boots `room` with all its equipment at its top models as a returning player, lets it settle
// and then calls `measure` once, inside the game's own frame loop.
void InRoom(benchmark::State& state, int room, const std::function<void(vz::Runtime&)>& measure) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "vz-bench-room-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  vz::PlatformConfig config;
  config.dataDir = tmpl;
  config.fake = true;
  config.seed = 7;  // the same walks in every run, so runs compare
  vz::Platform::Install(config);
  vz::driver::RegisterGameCommands();
  const std::string scene = "Room" + std::to_string(room);
  const std::string script =
      "save nickname=\"Ada\" coins=123456789 roomLevel=" + std::to_string(room) +
      " smartphoneLevel=85 internetLevel=65 entertainmentLevel=3 danceLevel=85 gamingLevel=85"
      " fitnessLevel=85 kitchenLevel=85\n"
      "pref AlredyPlayed int 1\npref TermsAccettati int 1\npref PlayerNickname text \"Ada\"\n"
      "start\nwait 8\nexpect scene " +
      scene + "\nframes 130\n";
  bool measured = false;
  int inRoom = 0;
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    vz::Runtime& rt = vz::Runtime::Current();
    rt.SetScreenSize({kW, kH});
    rt.Frame(dt);
    if (measured || vz::SceneManager::GetActiveSceneName() != scene || ++inRoom < 120) return true;
    measured = true;  // settled: first tweens, texts, caches
    measure(rt);
    return true;
  };
  std::ostringstream out, err;
  const int code = vz::driver::RunScript("room.vz", script, hooks, out, err);
  vz::Platform::Shutdown();
  fs::remove_all(tmpl);
  if (code != 0 || !measured)
    state.SkipWithError(("the room did not come up: " + err.str()).c_str());
}

// The finger that turns the camera: it rests on the room's floor, below the avatar and above
// the bottom bar, and is dragged 7 px a frame (about a third of a degree) back and forth over
// 600 px, the camera's whole arc.
struct Turner {
  vz::Vector2 finger{kW * 0.5f, kH * 0.62f};
  float dx = 0, step = 7;
  void Down(vz::Runtime& rt) {
    rt.TouchDown(0, finger);
    rt.Frame(1.0f / 60);
  }
  void Move(vz::Runtime& rt) {
    if (dx + step > 300 || dx + step < -300) step = -step;
    dx += step;
    rt.TouchMove(0, {finger.x + dx, finger.y});
  }
  void Up(vz::Runtime& rt) { rt.TouchUp(0, {finger.x + dx, finger.y}); }
};

// The room's frames and their floors, as the window draws them: the game runs its frames (the
// avatar and whatever else moves, moves), and each iteration draws one real frame and one floor
// frame of the same triangles and UI calls, in alternating order, on the main thread's CPU
// clock: both see the same machine. The counters are the median and range of the frame/floor
// ratio over blocks of kBlock frames.
// range(0): the room; range(1): 1 for the GL canvas (main-thread CPU, as in the window);
// range(2): 1 while a finger drags the camera left and right across its whole arc.
constexpr int kBlock = 10;
void BM_RoomFrame(benchmark::State& state) {
  const int room = static_cast<int>(state.range(0));
  const bool gl = state.range(1) != 0;
  const bool turning = state.range(2) != 0;
  InRoom(state, room, [&](vz::Runtime& rt) {
    Canvas s(gl);
    if (!s.renderer) {
      state.SkipWithError("no renderer");
      return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    state.SetLabel(info.name ? info.name : "?");
    Turner turner;
    if (turning) turner.Down(rt);
    const std::vector<vz::front::DrawOp> ops = s.RecordUi();
    std::vector<SDL_Vertex> tris;
    for (int i = 0; i < 20; ++i) {
      s.Frame();
      tris = s.scene.vertices();
      s.Floor(tris, &ops);
    }
    std::vector<double> ratios, buildShare, buildUs;
    double frameSum = 0, floorSum = 0, buildSum = 0;
    // Per part: the drawing calls (scene and UI) and the flush, frame against floor.
    double frameCalls = 0, floorCalls = 0, frameFlush = 0, floorFlush = 0;
    // The UI's share of the calls: the frame's walk and calls against the replay of its calls.
    double frameUi = 0, floorUi = 0;
    int inBlock = 0, turned = 0, frames = 0;
    vz::Quaternion lastTurn = vz::Camera::main()->gameObject().transform().rotation();
    for (auto _ : state) {
      if (turning) turner.Move(rt);
      rt.Frame(1.0f / 60);
      const vz::Quaternion q = vz::Camera::main()->gameObject().transform().rotation();
      if (q.x != lastTurn.x || q.y != lastTurn.y || q.z != lastTurn.z || q.w != lastTurn.w)
        ++turned;
      lastTurn = q;
      ++frames;
      double frameT = 0, floorT = 0;
      auto frame = [&] {
        const double t0 = ThreadSeconds();
        s.Clear();
        s.scene.Build(*vz::Camera::main(), {kW, kH});
        const double t1 = ThreadSeconds();
        s.scene.Draw(s.renderer);
        const double tUi = ThreadSeconds();
        s.ui.Draw(s.renderer, s.text, s.sprites, s.pointer);
        s.text.EndFrame();
        const double t2 = ThreadSeconds();
        frameUi += t2 - tUi;
        SDL_RenderFlush(s.renderer);
        s.Finish();
        const double t3 = ThreadSeconds();
        frameT = t3 - t0;
        buildSum += t1 - t0;
        frameCalls += t2 - t1;
        frameFlush += t3 - t2;
      };
      auto floor = [&] {
        tris.assign(s.scene.vertices().begin(), s.scene.vertices().end());
        const double t0 = ThreadSeconds();
        double drawn = t0, sceneDrawn = t0;
        s.Floor(tris, &ops, &drawn, &sceneDrawn);
        const double t1 = ThreadSeconds();
        floorT = t1 - t0;
        floorUi += drawn - sceneDrawn;
        floorCalls += drawn - t0;
        floorFlush += t1 - drawn;
      };
      if (frames % 2) {
        frame();
        floor();
      } else {
        floor();  // the last frame's triangles: one frame older, as many
        frame();
      }
      frameSum += frameT;
      floorSum += floorT;
      if (++inBlock == kBlock) {
        ratios.push_back(floorSum > 0 ? frameSum / floorSum : 0);
        buildShare.push_back(frameSum > 0 ? buildSum / frameSum : 0);
        buildUs.push_back(buildSum / kBlock * 1e6);
        frameSum = floorSum = buildSum = 0;
        inBlock = 0;
      }
    }
    if (turning) turner.Up(rt);
    RatioCounters(state, "ratio", ratios);
    RatioCounters(state, "build_share", buildShare);
    RatioCounters(state, "build_us", buildUs);
    state.counters["calls_ratio"] = floorCalls > 0 ? frameCalls / floorCalls : 0;
    state.counters["flush_ratio"] = floorFlush > 0 ? frameFlush / floorFlush : 0;
    state.counters["ui_ratio"] = floorUi > 0 ? frameUi / floorUi : 0;
    state.counters["ui_us"] = frames ? frameUi / frames * 1e6 : 0;
    state.counters["replay_us"] = frames ? floorUi / frames * 1e6 : 0;
    state.counters["calls_us"] = frames ? frameCalls / frames * 1e6 : 0;
    state.counters["floor_calls_us"] = frames ? floorCalls / frames * 1e6 : 0;
    state.counters["turned"] = frames ? static_cast<double>(turned) / frames : 0;
    state.counters["triangles"] = static_cast<double>(s.scene.triangleCount());
  });
}
BENCHMARK(BM_RoomFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1}, {0, 1}})
    ->ArgNames({"room", "gl", "turning"})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);


// Making the room's triangles alone (SceneRenderer::Build), no canvas: the part of the frame
// the 3D drawing code owns, measured without the GL driver's threads beside it.
// Counter build_us: median (and range) over blocks of kBlock frames of the time per Build.
void BM_RoomBuild(benchmark::State& state) {
  const int room = static_cast<int>(state.range(0));
  const bool turning = state.range(1) != 0;
  InRoom(state, room, [&](vz::Runtime& rt) {
    vz::front::SceneRenderer scene;
    Turner turner;
    if (turning) turner.Down(rt);
    for (int i = 0; i < 20; ++i) scene.Build(*vz::Camera::main(), {kW, kH});
    std::vector<double> blocks;
    double sum = 0;
    int inBlock = 0;
    for (auto _ : state) {
      if (turning) turner.Move(rt);
      rt.Frame(1.0f / 60);
      const double t0 = ThreadSeconds();
      scene.Build(*vz::Camera::main(), {kW, kH});
      sum += ThreadSeconds() - t0;
      if (++inBlock == kBlock) {
        blocks.push_back(sum / kBlock * 1e6);
        sum = 0;
        inBlock = 0;
      }
    }
    if (turning) turner.Up(rt);
    RatioCounters(state, "build_us", blocks);
    state.counters["triangles"] = static_cast<double>(scene.triangleCount());
  });
}
BENCHMARK(BM_RoomBuild)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1}})
    ->ArgNames({"room", "turning"})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Nothing here opens a window; a video driver that needs no display keeps SDL quiet.
  // Under a display (tools/with-xvfb.sh) the GL canvas is a hidden window of it.
  setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
