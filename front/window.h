// The game's window: SDL2 drawing of the render model and the UI control model, mouse,
// touch and keyboard input fed to the runtime, application events, audio and
// screenshots. app/ opens one and either runs the play loop (RunUntilClosed) or hands
// RunFrame to the script driver as its frame runner.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vz::front {

struct WindowOptions {
  int width = 540, height = 960;
  bool frameStats = false;  // print the per-frame CPU times at Close
  bool vsync = true;
  std::string title = "Veravoz IDLE";
  // Keep real time: wait out the rest of each frame at the game's target frame rate
  // (60 until it asks) when vsync does not already. Off for `--fast`.
  bool pace = true;
  // Where sprites (sprites/) and sounds (audio/) are read; empty: the shipped data folder.
  std::string dataDir;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool audio = true;
  // When the program started, for the start-up figure of the frame stats (unset: at Open).
  std::chrono::steady_clock::time_point started{};
  // Tests: how long the sound device takes to open, as a slow one does.
  std::chrono::milliseconds audioOpenDelay{0};
};

// What the last frame drew, for tests and the benchmark.
struct DrawCounters {
  uint64_t textRenders = 0;  // texts laid out and rendered since Open (cache misses)
  size_t cachedTexts = 0;
  size_t triangles = 0;       // 3D triangles handed to SDL_RenderGeometry
  bool textInput = false;     // the system text input (IME) is on
  bool audio = false;         // an audio device is open
  bool audioPending = false;  // the device is still being opened, off the main thread
  int soundsPlaying = 0;      // mixer channels playing
};

struct FrameStats {
  double logicMedianMs, logicP99Ms, drawMedianMs, drawP99Ms;
  size_t frames = 0;
  double firstFrameMs = -1;  // from the start to the first frame on screen
  double audioReadyMs = -1;  // from the start to the sound device open; -1: none (yet)
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Open(const WindowOptions&);  // false (and a log line naming why) when no display
  void Close();
  bool isOpen() const;

  // One frame: pumps SDL events into the runtime (touches, back key, application events),
  // runs Runtime::Current().Frame() with the measured wall delta (or `fixedDelta` when
  // given), draws, presents. With `scriptInput` true, mouse/touch input is not fed (the
  // script feeds it). Returns false once the window was closed, after sending the runtime
  // Quit; without `scriptInput` also when the game called Application::Quit (with it, the
  // script driver handles that request as it does headless).
  bool RunFrame(std::optional<float> fixedDelta = std::nullopt, bool scriptInput = false);
  void RequestScreenshot(std::string pngPath);  // PNG of the next drawn frame
  int RunUntilClosed();                         // interactive play loop; returns the exit code
  FrameStats Stats() const;
  void SetPacing(bool pace);
  DrawCounters Counters() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz::front
