// Drawing cost of the window: the demo scene (3D primitives under the UI) drawn per
// iteration on SDL's software renderer, against the floor of handing the same, already
// transformed and sorted triangles straight to SDL_RenderGeometry (and, for the whole
// frame, replaying the UI's recorded drawing calls: the same quads, nothing laid out).
// Counters: ratio (whole frame / its floor, goal <= 1.5) and scene_ratio (3D / triangles).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/runtime.h"
#include "front/draw_list.h"
#include "front/scene_renderer.h"
#include "front/sprites.h"
#include "front/text.h"
#include "front/ui_renderer.h"
#include "tests/front/demo_scene.h"
#include "veravoz_build_info.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 540, kH = 960;

struct Setup {
  std::unique_ptr<vz::Runtime> runtime;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  vz::front::TextCache text;
  vz::front::SpriteCache sprites;
  vz::front::SceneRenderer scene;
  vz::front::UiRenderer ui;
  vz::front::UiPointer pointer;

  Setup() {
    vz::front_demo::Register();
    runtime = std::make_unique<vz::Runtime>();
    runtime->SetScreenSize({kW, kH});
    runtime->Boot(vz::front_demo::kScene);
    for (int i = 0; i < 3; ++i) runtime->Frame(1.0f / 60);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    text.Open(renderer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    sprites.Open(renderer, std::string(VERAVOZ_SOURCE_DATA_DIR) + "/sprites");
  }
  ~Setup() {
    text.Close();
    sprites.Close();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    runtime.reset();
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
  }
  // The floor: the same background and triangles, nothing computed; with `ui`, the UI's
  // drawing calls of a recorded frame after them.
  void Floor(const std::vector<SDL_Vertex>& tris,
             const std::vector<vz::front::DrawOp>* ui = nullptr) {
    Clear();
    SDL_SetRenderDrawColor(renderer, 204, 219, 237, 255);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderGeometry(renderer, nullptr, tris.data(), static_cast<int>(tris.size()), nullptr, 0);
    if (ui) vz::front::Replay(renderer, *ui);
    SDL_RenderFlush(renderer);
  }
  std::vector<vz::front::DrawOp> RecordUi() {
    std::vector<vz::front::DrawOp> ops;
    ui.SetRecording(&ops);
    Frame();
    ui.SetRecording(nullptr);
    return ops;
  }
};

Setup& S() {
  static Setup s;
  return s;
}

double FloorSeconds(int n, bool withUi) {
  Setup& s = S();
  const std::vector<vz::front::DrawOp> ops = s.RecordUi();
  const std::vector<SDL_Vertex> tris = s.scene.vertices();
  const std::vector<vz::front::DrawOp>* ui = withUi ? &ops : nullptr;
  for (int i = 0; i < 20; ++i) s.Floor(tris, ui);
  const auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) s.Floor(tris, ui);
  return std::chrono::duration<double>(Clock::now() - t0).count() / n;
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
  const double floor = FloorSeconds(200, false);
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
  const double floor = FloorSeconds(200, true);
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

}  // namespace

int main(int argc, char** argv) {
  // Nothing here opens a window; a video driver that needs no display keeps SDL quiet.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
