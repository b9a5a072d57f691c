// One whole vlip in the window, tapped with the mouse as a player would: the record control,
// the category entry, the clapperboard, the wait, the result and its collect control. Checked
// on the game's state and on screenshots of the panels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "front/window.h"
#include "game/production/recording_timer.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/registry.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/sdl_mouse.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Plays one vlip from the first scene to the collected result, by pushed mouse events at the
// places where the window draws the controls. SetUp writes a save and prefs, boots the game and
// opens the window; the test then alternates clicks with runs of frames that let panels appear and
// slide in. Results are read from the live objects, from the prefs, from the save on disk and from
// one pixel of a screenshot. Frames take a fixed 1/60 s step, so limits such as 60 * 12 mean 12
// seconds of game time.
const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // Clamping moves a point outside the picture to its nearest edge pixel: in a picture 100 wide, x
  // = 120 reads column 99. Pixels lie row by row at four bytes each, so (3, 2) there starts at
  // byte (2 * 100 + 3) * 4 = 812.
  SDL_Color At(Vector2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1),
              y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    const uint8_t* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return {q[0], q[1], q[2], q[3]};
  }
};

// A fatal failure in SetUp skips the test body but still runs TearDown, which therefore copes with
// a runtime that was not made.
class VlipWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kLibrariesPinned);
    dir_ = fs::temp_directory_path() / ("vz-window-vlip-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    PlatformConfig config;
    config.dataDir = (dir_ / "data").string();
    config.fake = true;
    config.seed = 21;
    config.lang = "en";
    Platform::Install(config);
    // The upload count is left at its default: the test relies on a player without a vlip for the
    // tutorial tabs and for the final count of 1.
    PlayerDataClass record;
    record.nickname = "Mouse";
    record.roomLevel = 1;
    record.coins = 100;
    record.internetLevel = 1;
    record.entertainmentLevel = 1;
    std::string error;
    ASSERT_TRUE(SaveFile::Write(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, &error))
        << error;
    // Save and prefs are written after the platform is installed and before the game boots from
    // them.
    PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    PlayerPrefs::SetInt(pref::TermsAccettati, 1);
    scenes::RegisterGameScenes();
    runtime_ = std::make_unique<Runtime>();
    Platform::AttachToRuntime();
    runtime_->Boot(scenes::FirstScene());
    front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    ASSERT_TRUE(window_.Open(o)) << "no display: run under xvfb-run";
  }
  void TearDown() override {
    window_.Close();
    if (runtime_) runtime_->Quit();
    runtime_.reset();
    Platform::Shutdown();
    std::error_code ec;
    // Setting VZ_KEEP_SHOTS to whatever value, even an empty one, keeps the folder with the
    // screenshots for a look afterwards.
    if (!std::getenv("VZ_KEEP_SHOTS")) fs::remove_all(dir_, ec);
  }

  bool Frames(int n) {
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) ok = window_.RunFrame(1.0f / 60);
    return ok;
  }
  // The condition is tested before each frame and once after the last. A frame that reports false
  // ends the wait as a failure.
  template <class Pred>
  bool FramesUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!window_.RunFrame(1.0f / 60)) return false;
    }
    return done();
  }
  static bool Active(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  // Uses EXPECT_NE and a plain return because gtest's ASSERT macros work only in functions
  // returning void. A missing control is reported by name and gives a default point.
  static Vector2 CentreOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    if (!go) return {};
    const Rect r = UI::ScreenRect(*go->GetComponent<RectTransform>());
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  static void Mouse(Uint32 type, Vector2 p) { test_support::PushMouse(type, p); }
  // A mouse click at the middle of the named control, where the window draws it.
  void ClickOn(const char* name) {
    const Vector2 p = CentreOf(name);
    Mouse(SDL_MOUSEMOTION, p);
    Mouse(SDL_MOUSEBUTTONDOWN, p);
    // The button stays down for one frame, and two more follow the release, so a click lasts three
    // frames. The timer check in the test counts on that number.
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, p);
    Frames(2);
  }
  Shot Screenshot(const std::string& name) {
    const std::string path = (dir_ / (name + ".png")).string();
    // The request is made first and the next frame writes the file, so that frame has to run
    // before the image is loaded. On a failed load the test is marked failed and an empty Shot
    // comes back.
    window_.RequestScreenshot(path);
    EXPECT_TRUE(window_.RunFrame(1.0f / 60));
    Shot s;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
      ADD_FAILURE() << "no screenshot at " << path << ": " << IMG_GetError();
      return s;
    }
    // Whatever format the PNG loads as, RGBA32 puts the bytes in the r, g, b, a order that
    // Shot::At reads.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    s.w = conv->w;
    s.h = conv->h;
    s.rgba.resize(static_cast<size_t>(s.w) * s.h * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4, while rgba has no
    // gaps between rows.
    for (int y = 0; y < s.h; ++y)
      std::memcpy(&s.rgba[static_cast<size_t>(y) * s.w * 4],
                  static_cast<uint8_t*>(conv->pixels) + y * conv->pitch,
                  static_cast<size_t>(s.w) * 4);
    SDL_FreeSurface(conv);
    return s;
  }
  static TempVar_FromJsonClass* Mirror() {
    GameObject* go = GameObject::Find("TempVar");
    return go ? go->GetComponent<TempVar_FromJsonClass>() : nullptr;
  }
  // Weighted brightness with weights adding up to 10, so the range is 0 to 2550 and a grey of 60
  // gives 600.
  static int Luma(SDL_Color c) { return c.r * 3 + c.g * 6 + c.b; }

  fs::path dir_;
  std::unique_ptr<Runtime> runtime_;
  front::Window window_;
};

TEST_F(VlipWindowTest, RecordWatchAndCollectAVlipWithTheMouse) {
  ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveSceneName() == "Room1"; }, 60 * 12));
  Frames(30);
  ASSERT_TRUE(Active("NewVliptutorialTab"));  // a player with no vlip yet

  ClickOn("RecordButton");
  ASSERT_TRUE(Active("CategoryListPanel"));
  Frames(50);  // the list slides in
  ClickOn("IntrattenimentoBTN");
  ASSERT_TRUE(Active("NewVlipPanel"));
  EXPECT_FALSE(Active("CategoryListPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt(pref::SelectedCategory), 0);
  Frames(50);

  // The clapperboard is drawn where it takes clicks: its dark board in the middle of it.
  const Shot recording = Screenshot("recording");
  const Vector2 clapper = CentreOf("ClapperBoardButton");
  // Samples 15 pixels below the centre. The limit of 600 passes greys darker than 60 out of 255.
  EXPECT_LT(Luma(recording.At({clapper.x, clapper.y + 15})), 600) << "no board under the click";
  VlipTimerV2* timer = GameObject::Find("VlipTimerObject")->GetComponent<VlipTimerV2>();
  ASSERT_NE(timer, nullptr);
  // Read right before the clicks, since each frame also runs the timer down.
  const float before = timer->timeValue;
  for (int i = 0; i < 4; ++i) ClickOn("ClapperBoardButton");
  // Four clicks take 2 s off besides the 12 frames they lasted.
  EXPECT_NEAR(timer->timeValue, before - 2.0f - 12.0f / 60, 0.05f);

  ASSERT_TRUE(FramesUntil([] { return Active("RewardVlipPanel"); }, 60 * 25));
  EXPECT_FALSE(Active("NewVlipPanel"));
  EXPECT_TRUE(Active("RewardTutorialTab"));
  Frames(60);  // the result slides in
  Screenshot("result");

  TempVar_FromJsonClass* mirror = Mirror();
  ASSERT_NE(mirror, nullptr);
  // The reward's size is not fixed here, so the test asks only that the coins grow.
  const int coinsBefore = mirror->coinsTemp;
  ClickOn("CloseButton");
  Frames(10);
  EXPECT_FALSE(Active("RewardVlipPanel"));
  EXPECT_GT(mirror->coinsTemp, coinsBefore);
  EXPECT_EQ(mirror->uploadedVlipsTemp, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::InReward), 0);
  EXPECT_FALSE(Active("RewardTutorialTab"));
  // Reads the save back with the same key, to show that collecting reached the disk and not just
  // the values in memory.
  PlayerDataClass onDisk;
  std::string error;
  ASSERT_TRUE(SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, onDisk, &error))
      << error;
  EXPECT_EQ(onDisk.coins, mirror->coinsTemp);
  // The record control is live again for the next vlip.
  ClickOn("RecordButton");
  EXPECT_TRUE(Active("CategoryListPanel"));
}

}  // namespace
}  // namespace vz
