// The advertisement placeholder drawn over a paused game, and sound through the mixer's
// dummy device.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "front/music_synth.h"
#include "front/window.h"
#include "platform/ads.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/front/pin_libraries.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Runs the window with a nearly empty scene to test the rewarded ad placeholder and the life of
// sounds, from playing through stopping to destruction. The fixture writes a short beep file,
// shortens the ad delays, boots the runtime, opens the window and waits for the sound device
// before a test begins. Tests then act on ads, audio sources or SDL's event queue and run frames,
// since the window takes up such changes while running one. Results are read from ad events, the
// pause state, the window's counters and single screenshot pixels.
constexpr size_t kBeepSamples = 2205;

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    front_test::PinRuntimeLoadedLibraries();
    // The process id keeps test runs going on at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("vz-front-ads-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "shipped" / "audio");
    // A tenth of a second of tone; no music file, so the loop is synthesised.
    std::vector<int16_t> beep(kBeepSamples);
    // At 22050 samples a second, 0.12 radians a sample is a tone of about 421 Hz. The peak of 8000
    // stays well inside the 16-bit range.
    for (size_t i = 0; i < beep.size(); ++i)
      beep[i] = static_cast<int16_t>(8000 * std::sin(i * 0.12));
    ASSERT_TRUE(front::WriteWav((dir_ / "shipped" / "audio" / "beep.wav").string(), beep, 22050));
    PlatformConfig c;
    c.dataDir = dir_.string();
    Platform::Install(c);
    // Short enough for a test to wait out in real time. These settings belong to no object and
    // would outlast the test, so TearDown sets longer ones again.
    platform_detail::SetRealAdLoadDelay(std::chrono::milliseconds(30));
    platform_detail::SetRealAdCountdown(std::chrono::milliseconds(400));
    // The scene has to be registered before Boot asks for it by name.
    SceneManager::RegisterScene("FrontEmpty", [] {
      GameObject& cam = GameObject::Create("Camera");
      // Light grey, about 230 in each channel, so that a dark cover changes a pixel by a wide
      // margin.
      cam.AddComponent<Camera>().backgroundColor = {0.9f, 0.9f, 0.9f, 1};
    });
    runtime_ = std::make_unique<Runtime>();
    runtime_->Boot("FrontEmpty");
    ASSERT_TRUE(window_.Open(Options()));
    // The device opens on its own thread; a loaded machine may take a while.
    ASSERT_TRUE(FramesUntil([&] { return !window_.Counters().audioPending; }, 2000));
    Frames(2);
  }
  front::WindowOptions Options() const {
    front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    o.dataDir = (dir_ / "shipped").string();
    return o;
  }
  void TearDown() override {
    window_.Close();
    runtime_.reset();
    platform_detail::SetRealAdCountdown(std::chrono::milliseconds(5000));
    platform_detail::SetRealAdLoadDelay(std::chrono::milliseconds(1000));
    Platform::Shutdown();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) window_.RunFrame(1.0f / 60);
  }
  // Runs frames until the condition holds and checks it once more after the last one. Ads and the
  // sound device go by real time, not by the 1/60 s step, so each round also sleeps 2 ms: 600
  // rounds last at least 1.2 s and 2000 at least 4 s.
  template <class F>
  bool FramesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      window_.RunFrame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  SDL_Color PixelAt(Vector2 p) {
    const std::string path = (dir_ / "shot.png").string();
    window_.RequestScreenshot(path);
    // The picture is written while a frame runs, so reading a pixel also moves the game on by one
    // frame.
    Frames(1);
    SDL_Surface* raw = IMG_Load(path.c_str());
    EXPECT_NE(raw, nullptr);
    if (!raw) return {};
    // Converting fixes the byte order to red, green, blue, alpha whatever format the file was
    // loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const uint8_t* q = static_cast<uint8_t*>(s->pixels) + static_cast<int>(p.y) * s->pitch +
                       static_cast<int>(p.x) * 4;
    SDL_Color c{q[0], q[1], q[2], q[3]};
    SDL_FreeSurface(s);
    return c;
  }
  // Queues press and release together; neither has an effect until the caller runs a frame.
  static void Click(Vector2 p) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
      SDL_PushEvent(&e);
    }
  }

  fs::path dir_;
  std::unique_ptr<Runtime> runtime_;
  front::Window window_;
};

struct AdLog {
  bool loaded = false, earned = false, closed = false, failed = false;
};

// The handlers write into the caller's log through a reference. Tests call this before LoadAd so
// that the Loaded event cannot slip by.
void Watch(RewardedAd& ad, AdLog& log) {
  ad.Subscribe(AdEvent::Loaded, [&log](const AdSender&, const AdEventArgs&) { log.loaded = true; });
  ad.Subscribe(AdEvent::UserEarnedReward,
               [&log](const AdSender&, const AdEventArgs&) { log.earned = true; });
  ad.Subscribe(AdEvent::Closed, [&log](const AdSender&, const AdEventArgs&) { log.closed = true; });
  ad.Subscribe(AdEvent::FailedToShow,
               [&log](const AdSender&, const AdEventArgs&) { log.failed = true; });
}

TEST_F(ShellFixture, RewardedAdPlaceholderCountsDownThenCloses) {
  const Vector2 probe{20, 480};
  // Taken before the ad exists, as the reference for both the covered picture and the restored
  // one.
  const SDL_Color game = PixelAt(probe);
  RewardedAd ad("test-unit");
  AdLog log;
  Watch(ad, log);
  ad.LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(FramesUntil([&] { return log.loaded; }));
  ad.Show();
  ASSERT_TRUE(FramesUntil([] { return Application::isPaused(); }));
  const SDL_Color covered = PixelAt(probe);
  if (const char* keep = std::getenv("VZ_KEEP_SHOTS"))
    fs::copy_file(dir_ / "shot.png", fs::path(keep) / "ad.png",
                  fs::copy_options::overwrite_existing);
  EXPECT_GT(std::abs(covered.r - game.r) + std::abs(covered.g - game.g), 200)
      << "the placeholder covers the game";
  // The close button only works once the countdown is over.
  Click(UI::CanvasToScreen(Vector2{540, 1445}));
  Frames(2);
  EXPECT_TRUE(Application::isPaused());
  // Longer than the 400 ms countdown set in SetUp. The frames after it let the window see that the
  // time has passed before the second click.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  Frames(3);
  Click(UI::CanvasToScreen(Vector2{540, 1445}));
  ASSERT_TRUE(FramesUntil([&] { return log.closed; }, 60));
  EXPECT_TRUE(log.earned);
  EXPECT_FALSE(Application::isPaused());
  const SDL_Color after = PixelAt(probe);
  EXPECT_EQ(after.r, game.r);
}

TEST_F(ShellFixture, SkipClosesAtOnceWithoutReward) {
  RewardedAd ad("test-unit");
  AdLog log;
  Watch(ad, log);
  ad.LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(FramesUntil([&] { return log.loaded; }));
  ad.Show();
  ASSERT_TRUE(FramesUntil([] { return Application::isPaused(); }));
  // Clicked straight after the pause begins, with no wait for the countdown: this way out is open
  // from the start but earns nothing.
  Click(UI::CanvasToScreen(Vector2{910, 190}));
  ASSERT_TRUE(FramesUntil([&] { return log.closed; }, 60));
  EXPECT_FALSE(log.earned);
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(ShellFixture, TheFirstFrameDoesNotWaitForTheSoundDevice) {
  // The fixture's window already has its device, so a new one is opened to meet the slow start.
  window_.Close();
  front::WindowOptions o = Options();
  o.audioOpenDelay = std::chrono::milliseconds(600);  // a slow device
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(window_.Open(o));
  Frames(1);
  // Opening and the first frame together must take less than the device's delay, which they could
  // not if either waited for it.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(600));
  ASSERT_TRUE(window_.Counters().audioPending);
  EXPECT_FALSE(window_.Counters().audio);
  // Played meanwhile: the music starts once the device is ready; what was stopped or
  // destroyed before then does not.
  GameObject& go = GameObject::Create("Speaker");
  AudioSource& music = go.AddComponent<AudioSource>();
  music.clip = "music_loop";
  music.loop = true;
  music.Play();
  GameObject& go2 = GameObject::Create("Stopped");
  AudioSource& stopped = go2.AddComponent<AudioSource>();
  stopped.clip = "beep";
  stopped.loop = true;
  stopped.Play();
  GameObject& go3 = GameObject::Create("Gone");
  AudioSource& gone = go3.AddComponent<AudioSource>();
  gone.clip = "beep";
  gone.loop = true;
  gone.Play();
  // This frame lets the window see three sounds asked for, so that the stop and the destruction
  // below have to withdraw requests already made.
  Frames(1);
  stopped.Stop();
  Destroy(go3);
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return !window_.Counters().audioPending; }, 2000));
  Frames(1);
  ASSERT_TRUE(window_.Counters().audio);
  // Of the three sources the music alone is left. A count of 2 or 3 would mean a withdrawn request
  // had been played after all.
  EXPECT_EQ(window_.Counters().soundsPlaying, 1);
  EXPECT_TRUE(music.isPlaying());
  const front::FrameStats s = window_.Stats();
  EXPECT_GE(s.firstFrameMs, 0);
  EXPECT_GE(s.audioReadyMs, 600);
  EXPECT_LT(s.firstFrameMs, s.audioReadyMs);
  // Closing while the device is still opening waits for it, then closes it.
  window_.Close();
  ASSERT_TRUE(window_.Open(o));
  // No frame runs between Open and Close, so the 600 ms delay is still going on when Close is
  // called.
  window_.Close();
  EXPECT_FALSE(window_.Counters().audio);
  EXPECT_FALSE(window_.Counters().audioPending);
  ASSERT_TRUE(window_.Open(Options()));
}

TEST_F(ShellFixture, AudioSourcesPlayAndReportTheirEnd) {
  ASSERT_TRUE(window_.Counters().audio) << "the dummy audio device opens";
  GameObject& go = GameObject::Create("Speaker");
  AudioSource& music = go.AddComponent<AudioSource>();
  music.clip = "music_loop";
  music.loop = true;
  music.Play();
  Frames(2);
  EXPECT_EQ(window_.Counters().soundsPlaying, 1) << "the synthesised loop plays";
  GameObject& bad = GameObject::Create("Bad");
  AudioSource& refused = bad.AddComponent<AudioSource>();
  refused.clip = "../../etc/passwd";  // not a clip name: logged, silent
  refused.Play();
  GameObject& go2 = GameObject::Create("Beep");
  AudioSource& beep = go2.AddComponent<AudioSource>();
  beep.clip = "beep";
  beep.Play();
  Frames(1);
  // The music and the beep. The refused clip adds nothing to the count.
  EXPECT_EQ(window_.Counters().soundsPlaying, 2);
  // The beep lasts 0.1 s and 400 rounds sleep for at least 0.8 s, which leaves room for a slow
  // machine.
  ASSERT_TRUE(FramesUntil([&] { return !beep.isPlaying(); }, 400))
      << "a clip that ends is reported";
  EXPECT_TRUE(music.isPlaying()) << "a loop goes on";
  music.Stop();
  Frames(1);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(window_.Counters().soundsPlaying, 0);
  // A stopped source can be played again without being set up anew.
  music.Play();
  Frames(1);
  EXPECT_EQ(window_.Counters().soundsPlaying, 1);
  Destroy(go);  // a destroyed source stops its sound
  Frames(2);
  EXPECT_EQ(window_.Counters().soundsPlaying, 0);
}

}  // namespace
}  // namespace vz
