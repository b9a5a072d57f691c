// The base of the game-level test fixtures: a fresh folder of the test's own, a runtime
// stepped at sixty frames a second, the save file written and read as the game scrambles it,
// and the log since set-up. Each fixture installs its platform and builds its scenes itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/fakes.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace vz::test_support {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class RuntimeFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void TearDown() override {
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    Platform::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // The first step of a SetUp: the test's own folder becomes root_.
  void MakeRoot(const std::string& prefix) { root_ = MakeTempDir(prefix).string(); }

  // A fake platform over the shipped data, its data folder root_.
  PlatformConfig ShippedDataConfig(const std::string& lang = "it") const {
    PlatformConfig c;
    c.dataDir = root_;
    c.shippedDataDir = std::string(VERAVOZ_SOURCE_DIR) + "/data";
    c.fake = true;
    c.seed = 7;
    c.lang = lang;
    return c;
  }

  // A new runtime on `scene`, its first frame run (Awake/OnEnable/Start). Tests of the
  // platform's services hand them the runtime; the others leave them unattached.
  void StartRuntime(const std::string& scene, bool attachPlatform) {
    runtime_ = std::make_unique<Runtime>();
    if (attachPlatform) Platform::AttachToRuntime();
    runtime_->Boot(scene);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // `record` scrambled as the game stores it, straight to `path` (not through the save service).
  static void WriteSaveFile(const std::string& path, const PlayerDataClass& record) {
    std::string scrambled;
    ASSERT_TRUE(ScrambleJsonText(SerializeRecord(record), kSaveScrambleKey, scrambled));
    WriteFile(path, scrambled);
  }
  static PlayerDataClass ReadSaveFile(const std::string& path) {
    PlayerDataClass r;
    std::string error;
    EXPECT_TRUE(SaveFile::Read(path, kSaveScrambleKey, r, &error)) << error;
    return r;
  }

  bool Logged(std::string_view text) const { return Fakes::LogContainsSince(mark_, text); }
  size_t CountLog(std::string_view text) const {
    size_t n = 0;
    for (const std::string& line : Fakes::LogLinesSince(mark_))
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& line : Fakes::LogLinesSince(mark_))
      if (line.find("[error]") != std::string::npos) errors.push_back(line);
    return errors;
  }

  std::string root_;
  size_t mark_ = 0;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace vz::test_support
