// The game's window: SDL2 drawing of the render model and the UI control model, mouse,
// touch and keyboard input fed to the runtime, application events, audio and
// screenshots. app/ opens one and either runs the play loop (RunUntilClosed) or hands
// RunFrame to the script driver as its frame runner.
#pragma once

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
};

struct FrameStats {
  double logicMedianMs, logicP99Ms, drawMedianMs, drawP99Ms;
  size_t frames = 0;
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
  // script feeds it). Returns false once closed (the window, or Application::Quit).
  bool RunFrame(std::optional<float> fixedDelta = std::nullopt, bool scriptInput = false);
  void RequestScreenshot(std::string pngPath);  // PNG of the next drawn frame
  int RunUntilClosed();                         // interactive play loop; returns the exit code
  FrameStats Stats() const;
  void SetPacing(bool pace);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz::front
