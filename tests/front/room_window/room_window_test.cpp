// A real room in the window, played with the mouse as a person would: a left drag turns the
// room camera, a drag that starts on a button leaves it alone, a right drag and the wheel
// pinch the zoom within its limits.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "front/window.h"
#include "game/room/room_camera.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/sdl_mouse.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class RoomWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kLibrariesPinned);
    std::string tmpl = (fs::temp_directory_path() / "vz-room-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    WriteFile(root_ / "shipped/settings.json", "{}");
    WriteFile(root_ / "shipped/phrases.json", R"({"it": {}, "en": {}})");
    PlayerDataClass r;
    r.roomLevel = 1;
    std::string scrambled;
    ASSERT_TRUE(ScrambleJsonText(SerializeRecord(r), kSaveScrambleKey, scrambled));
    WriteFile(root_ / "shipped/playerData.json", scrambled);
    WriteFile(root_ / "data/playerData.json", scrambled);
    PlatformConfig c;
    c.dataDir = (root_ / "data").string();
    c.shippedDataDir = (root_ / "shipped").string();
    c.fake = true;
    c.seed = 5;
    c.lang = "it";
    Platform::Install(c);
    scenes::RegisterGameScenes();
    runtime_ = std::make_unique<Runtime>();
    runtime_->Boot("Room1");
    front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    o.audio = false;
    o.dataDir = VERAVOZ_SOURCE_DIR "/data";
    ASSERT_TRUE(window_.Open(o)) << "no display: run under xvfb-run";
    Frames(3);
  }
  void TearDown() override {
    window_.Close();
    if (runtime_) runtime_->Quit();
    runtime_.reset();
    Platform::Shutdown();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool Frames(int n) {
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) ok = window_.RunFrame(1.0f / 60);
    return ok;
  }
  static void Mouse(Uint32 type, Vector2 p, Uint8 button = SDL_BUTTON_LEFT) {
    // Motion reports the button held, as in a drag.
    test_support::PushMouse(type, p, button,
                            button == SDL_BUTTON_RIGHT ? SDL_BUTTON_RMASK : SDL_BUTTON_LMASK);
  }
  // A mouse drag from `from` by `delta` window points in `steps` frames.
  void Drag(Vector2 from, Vector2 delta, int steps, Uint8 button = SDL_BUTTON_LEFT) {
    Mouse(SDL_MOUSEMOTION, from, button);
    Mouse(SDL_MOUSEBUTTONDOWN, from, button);
    Frames(2);
    for (int i = 1; i <= steps; ++i) {
      Mouse(SDL_MOUSEMOTION, from + delta * (static_cast<float>(i) / steps), button);
      Frames(1);
    }
    Mouse(SDL_MOUSEBUTTONUP, from + delta, button);
    Frames(2);
  }
  static CameraRotation& Turn() {
    return *GameObject::Find("CameraPivot")->GetComponent<CameraRotation>();
  }
  static float Size() { return Camera::main()->orthographicSize; }

  fs::path root_;
  std::unique_ptr<Runtime> runtime_;
  front::Window window_;
};

TEST_F(RoomWindowTest, ALeftDragTurnsTheViewAndADragFromAButtonDoesNot) {
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "Room1");
  const Vector3 before = Camera::main()->transform().position();
  Drag({400, 600}, {-200, 0}, 10);  // 200 pixels to the left at the default sensitivity
  EXPECT_NEAR(Turn().rotationY, 10, 0.05f);
  EXPECT_GT(Distance(Camera::main()->transform().position(), before), 0.5f) << "the camera orbits";
  const Rect b = UI::ScreenRect(*GameObject::Find("WardrobeButton")->GetComponent<RectTransform>());
  Drag({b.x + 10, b.y + b.h / 2}, {-150, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, 10, 0.05f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Room1");
  Drag({100, 600}, {400, 0}, 10);  // far to the right: stops at the limit
  EXPECT_NEAR(Turn().rotationY, -10, 0.05f);
  Drag({100, 600}, {400, 0}, 10);
  EXPECT_NEAR(Turn().rotationY, -30, 0.05f);
}

TEST_F(RoomWindowTest, ARightDragAndTheWheelPinchTheZoomWithinItsLimits) {
  // The room starts at the size that shows all of it; closing stops there, or at 6.
  const float top = std::max(6.0f, Size());
  // Right drag to the right and up spreads the fingers: in, down to 3.5.
  Drag({270, 600}, {150, -150}, 12, SDL_BUTTON_RIGHT);
  EXPECT_FLOAT_EQ(Size(), 3.5f);
  EXPECT_FLOAT_EQ(Turn().rotationY, 0) << "a pinch is no turn";
  // Right drag to the left closes them: out, by 0.6 a moving frame, up to the top at most.
  Drag({270, 600}, {-60, 0}, 3, SDL_BUTTON_RIGHT);
  EXPECT_NEAR(Size(), 3.5f + 3 * 0.6f, 1e-4f);
  Drag({400, 600}, {-300, 0}, 10, SDL_BUTTON_RIGHT);
  EXPECT_FLOAT_EQ(Size(), top);
  // The wheel: up spreads (in).
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.preciseY = 2;
  Mouse(SDL_MOUSEMOTION, {270, 500});
  SDL_PushEvent(&e);
  Frames(3);
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  Frames(3);
  EXPECT_LT(Size(), top);
  EXPECT_GE(Size(), 3.5f);
}

}  // namespace
}  // namespace vz
