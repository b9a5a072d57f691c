// Shared by the platform tests: temporary folders and an installed platform per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fakes.h"
#include "platform/platform.h"

namespace vz::test {

// Time a big file's load may take: ten times a linear load, a fraction of a quadratic one
// (each object member looked up in a list), in the build the test runs in.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr auto kBigFileBudget = std::chrono::seconds(2);
#else
inline constexpr auto kBigFileBudget = std::chrono::seconds(30);
#endif

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vz-platform-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A platform installed in fresh folders: data/ (the private folder) and shipped/
// (fixtures), torn down after the test.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(shipped() + "/settings.json", R"({
      "net": {"probeUrl": "https://probe.test/", "versionUrl": "file://{data}/version.json"},
      "links": {"gameStorePage": "https://store.test/game", "supportMail": "help@test.example"},
      "ads": {"rewardedTestUnit": "test-unit"}
    })");
    WriteFile(shipped() + "/phrases.json", R"({"it": {"Monete": "Monete", "Ciao": "Ciao"},
                                                "en": {"Monete": "Coins"}})");
  }
  void TearDown() override { Platform::Shutdown(); }

  PlatformConfig Config(bool fake = true) const {
    PlatformConfig c;
    c.dataDir = data();
    c.shippedDataDir = shipped();
    c.fake = fake;
    c.seed = 7;
    return c;
  }
  void Install(bool fake = true) { Platform::Install(Config(fake)); }
  std::string data() const { return dir_ / "data"; }
  std::string shipped() const { return dir_ / "shipped"; }

  TempDir dir_;
};

}  // namespace vz::test
