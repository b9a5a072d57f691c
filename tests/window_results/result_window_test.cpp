// A result in the window, with the mouse as a player would: the doubling control (the fake
// advertisement earns), the done control; and, for a new player, the close control under the
// first vlip's hint. Each click goes where the window draws the control, so a control
// covered by another one fails here.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "front/window.h"
#include "game/production/video_results.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/fakes.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/registry.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/sdl_mouse.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Boots Room1 on a fake platform with a result pending, clicks the result panel's controls through
// pushed SDL mouse events and checks the coins, the upload count and the pref that marks a pending
// result. Each test calls Boot first, which leaves the panel open and settled, and then ClickOn
// with a path below that panel. Reward reads the panel's own figures, Mirror the player's totals
// they are paid into. Frames run with a fixed 1/60 s step, so waits are counted in frames.
const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

// Boot is called from the test bodies instead of SetUp because each test picks the upload count: 5
// for a player past the first result, 0 for a new one.
class ResultWindowTest : public ::testing::Test {
 protected:
  // Boots into room 1 with a result pending (its panel opens on entry).
  void Boot(int32_t uploadedVlips) {
    ASSERT_TRUE(kLibrariesPinned);
    // The process id keeps test processes running side by side out of each other's folder; the
    // wipe clears what an earlier run with the same id left.
    dir_ = fs::temp_directory_path() / ("vz-window-results-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    PlatformConfig config;
    config.dataDir = (dir_ / "data").string();
    config.fake = true;
    config.seed = 4;
    config.lang = "it";
    Platform::Install(config);
    PlayerDataClass record;
    record.nickname = "Mouse";
    record.roomLevel = 1;
    record.coins = 100;
    record.uploadedVlips = uploadedVlips;
    std::string error;
    ASSERT_TRUE(SaveFile::Write(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, &error))
        << error;
    // The save and these prefs have to be in place before the room boots, since the panel opens on
    // entry.
    PlayerPrefs::SetInt(pref::AlredyExtracted, 1);
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    PlayerPrefs::SetInt(pref::TermsAccettati, 1);
    PlayerPrefs::SetInt(pref::InReward, 1);
    PlayerPrefs::SetInt(pref::SelectedCategory, 0);
    scenes::RegisterGameScenes();
    runtime_ = std::make_unique<Runtime>();
    Platform::AttachToRuntime();
    runtime_->Boot("Room1");
    front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    ASSERT_TRUE(window_.Open(o)) << "no display: run under xvfb-run";
    ASSERT_TRUE(FramesUntil([] { return Active("RewardVlipPanel"); }, 120));
    Frames(90);  // the card slides in, the advertisement loads
  }
  // The window closes first, then the runtime quits while the platform is still installed. The
  // null check covers a Boot that stopped before making the runtime.
  void TearDown() override {
    window_.Close();
    if (runtime_) runtime_->Quit();
    runtime_.reset();
    Platform::Shutdown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  bool Frames(int n) {
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) ok = window_.RunFrame(1.0f / 60);
    return ok;
  }
  // Checks before each frame, so a condition that already holds costs no frame, and once more
  // after the last one. With limit 30 that is up to 30 frames, or half a second of game time.
  template <class Pred>
  bool FramesUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!window_.RunFrame(1.0f / 60)) return false;
    }
    return done();
  }
  // Returns null both when the panel is missing and when nothing lies at the path below it.
  static GameObject* Find(const char* path) {
    GameObject* panel = GameObject::Find("RewardVlipPanel");
    if (!panel) return nullptr;
    Transform* t = panel->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // A missing object and an inactive one both count as not active.
  static bool Active(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  static void Mouse(Uint32 type, Vector2 p) { test_support::PushMouse(type, p); }
  // A click in the middle of the panel's control at `path`, where the window draws it.
  void ClickOn(const char* path) {
    GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    const Rect r = UI::ScreenRect(*go->GetComponent<RectTransform>());
    const Vector2 p{r.x + r.w / 2, r.y + r.h / 2};
    Mouse(SDL_MOUSEMOTION, p);
    Mouse(SDL_MOUSEBUTTONDOWN, p);
    // Press and release are kept a frame apart, so the window handles them in separate frames.
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, p);
    Frames(3);
  }
  static TempVar_FromJsonClass& Mirror() {
    return *GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  }
  static Reward_Script& Reward() {
    return *GameObject::Find("RewardVlipPanel")->GetComponent<Reward_Script>();
  }

  fs::path dir_;
  std::unique_ptr<Runtime> runtime_;
  front::Window window_;
};

TEST_F(ResultWindowTest, DoubleAndFinishWithTheMouse) {
  Boot(5);
  // Copied before the click because doubling overwrites coinsResult itself.
  const float coins = Reward().coinsResult;
  ASSERT_GT(coins, 0);
  ClickOn("Box/RewardAdButton");
  ASSERT_TRUE(FramesUntil([] { return Reward().watchedAdReward; }, 30));
  EXPECT_EQ(Fakes::AdShows(), 1);
  EXPECT_EQ(Reward().coinsResult, 2 * coins);
  // The cast cuts the doubled figure, not the single one: with coins at 12.5 the total is 100 + 25
  // = 125, where cutting first would give 124.
  EXPECT_EQ(Mirror().coinsTemp, 100 + static_cast<int32_t>(2 * coins));
  Frames(2);
  // Collecting the plain result is no longer offered once it is doubled. Find has to return the
  // hidden control here, not null.
  EXPECT_FALSE(Find("Box/CloseButton")->activeInHierarchy());
  EXPECT_TRUE(Find("Box/DoubledBanner")->activeInHierarchy());
  ClickOn("Box/FattoButton");
  EXPECT_FALSE(Active("RewardVlipPanel"));
  EXPECT_EQ(Mirror().coinsTemp, 100 + static_cast<int32_t>(2 * coins));
  // The 5 uploads from Boot plus this one.
  EXPECT_EQ(Mirror().uploadedVlipsTemp, 6);
  EXPECT_EQ(PlayerPrefs::GetInt(pref::InReward), 0);
}

// A new player's first result carries the tutorial's hint; both controls still take clicks.
TEST_F(ResultWindowTest, TheFirstResultsControlsTakeClicksUnderTheHint) {
  Boot(0);
  const float coins = Reward().coinsResult;
  ClickOn("Box/RewardAdButton");
  ASSERT_TRUE(FramesUntil([] { return Reward().watchedAdReward; }, 30))
      << "the doubling control did not take the click";
  ClickOn("Box/FattoButton");
  EXPECT_FALSE(Active("RewardVlipPanel"));
  EXPECT_EQ(Mirror().coinsTemp, 100 + static_cast<int32_t>(2 * coins));
}

TEST_F(ResultWindowTest, CollectWithTheMouseUnderTheHint) {
  Boot(0);
  const float coins = Reward().coinsResult;
  ClickOn("Box/CloseButton");
  EXPECT_FALSE(Active("RewardVlipPanel"));
  // Without doubling, the single result is paid, cut to whole coins and added to the 100 in the
  // save.
  EXPECT_EQ(Mirror().coinsTemp, 100 + static_cast<int32_t>(coins));
  EXPECT_EQ(Mirror().uploadedVlipsTemp, 1);
}

}  // namespace
}  // namespace vz
