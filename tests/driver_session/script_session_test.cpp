// ScriptSession: lines run against one game that lives across calls, with a script's results.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "driver/session.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "platform/platform.h"
#include "tests/driver/demo/demo_scenes.h"
#include "tests/support/temp_dir.h"

namespace vz::driver {
namespace {

using Kind = CommandResult::Kind;

class ScriptSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("veravoz-session");
    PlatformConfig config;
    config.fake = true;
    config.dataDir = dir_.string();
    Platform::Install(config);
    hooks_.runFrame = [this](float dt) {
      Runtime::Current().Frame(dt);
      ++frames_;
      return true;
    };
    hooks_.registerScenes = [] {
      static bool registered = false;
      if (!registered) demo::RegisterDemoScenes();
      registered = true;
    };
    hooks_.firstScene = demo::FirstDemoScene();
  }
  void TearDown() override {
    Platform::Shutdown();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  SessionHooks hooks_;
  int frames_ = 0;
  std::ostringstream out_, err_;
};

TEST_F(ScriptSessionTest, TheGameLivesAcrossCallsAndEachCallAnswersLikeAScript) {
  ScriptSession s("sim", hooks_, out_, err_);
  EXPECT_EQ(s.Run("frames 1").kind, Kind::Error);  // not started yet
  ASSERT_TRUE(s.Run("start").ok());
  EXPECT_TRUE(s.Run("frames 10\nexpect scene Demo").ok());
  EXPECT_EQ(frames_, 11);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Demo");

  // A check that fails says which line and what it found; the game is still there after it.
  CommandResult r = s.Run("frames 2\nexpect scene Other\nframes 100");
  EXPECT_EQ(r.kind, Kind::ExpectFailed);
  EXPECT_NE(r.message.find("expect scene Other"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("Demo"), std::string::npos) << r.message;
  EXPECT_EQ(frames_, 13);  // the lines after it did not run
  EXPECT_TRUE(s.Run("wait 0.5").ok());
  EXPECT_EQ(frames_, 43);

  // Lines that do not parse, or name no command, run nothing.
  r = s.Run("frames 1\nfly \"away");
  EXPECT_EQ(r.kind, Kind::Error);
  EXPECT_EQ(frames_, 43);
  EXPECT_EQ(s.Run("teleport home").kind, Kind::Error);

  // `print` output comes back in the result, not on the streams.
  r = s.Run("print prefs");
  EXPECT_TRUE(r.ok());
  EXPECT_NE(r.output.find("\"prefs\""), std::string::npos);
  EXPECT_TRUE(out_.str().empty());

  EXPECT_TRUE(s.Run("quit").ok());
  EXPECT_EQ(s.Run("frames 1").kind, Kind::Error);
  EXPECT_TRUE(s.Run("start\nexpect scene Demo").ok());
}

TEST_F(ScriptSessionTest, ASessionLeftRunningIsQuitWhenItGoes) {
  {
    ScriptSession s("sim", hooks_, out_, err_);
    ASSERT_TRUE(s.Run("start\nframes 2").ok());
    EXPECT_TRUE(GameRunning());
  }
  EXPECT_FALSE(GameRunning());
}

// A script run in a player's own folder keeps the save aside before a set-up command writes
// there: the hook is asked before exactly those commands, and its refusal stops the command.
// (The demo has no `remove-save` or `damage-save`; app_cli.py runs those in the game.)
TEST_F(ScriptSessionTest, TheSetUpCommandsThatWriteTheDataFolderAskFirst) {
  int asked = 0;
  std::string answer;
  hooks_.beforeSetUp = [&] {
    ++asked;
    return answer;
  };
  ScriptSession s("setup", hooks_, out_, err_);
  const struct {
    const char* line;
    bool asks;
  } cases[] = {
      {"pref Probe int 1", true},
      {"save coins=1", true},
      {"setting net.timeout 3", false},
      {"expect pref Probe 1", false},
      {"rng int 3", false},
      {"clock +60", false},
      {"start", false},
  };
  for (const auto& c : cases) {
    const int before = asked;
    s.Run(c.line);
    EXPECT_EQ(asked - before, c.asks ? 1 : 0) << c.line;
  }
  ASSERT_TRUE(s.Run("quit").ok());

  answer = "cannot keep the save aside";
  CommandResult r = s.Run("pref Probe int 2");
  EXPECT_EQ(r.kind, Kind::Error);
  EXPECT_NE(r.message.find("cannot keep the save aside"), std::string::npos) << r.message;
  EXPECT_TRUE(s.Run("expect pref Probe 1").ok());  // the refused command wrote nothing
}

}  // namespace
}  // namespace vz::driver
