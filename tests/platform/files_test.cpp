// Files: folders, refused paths, and atomic writes that survive a kill at any moment.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "helpers.h"
#include "platform/internal.h"

namespace vz {
namespace {

using test::PlatformTest;

class FilesTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Install();
  }
};

// Each folder made is on disk only once its parent is synced: the first save must survive a
// power cut right after it.
TEST_F(FilesTest, NewFoldersAreSyncedIntoTheirParents) {
  test::TempDir other;
  std::vector<std::string> synced;
  platform_detail::SetFolderSyncObserverForTests(
      [&synced](const std::string& folder) { synced.push_back(folder); });
  std::string error;
  EXPECT_TRUE(platform_detail::EnsureFolder(other / "a/b", &error)) << error;
  EXPECT_TRUE(platform_detail::EnsureFolder(other / "a/b", &error)) << error;  // already there
  platform_detail::SetFolderSyncObserverForTests(nullptr);
  EXPECT_EQ(synced, (std::vector<std::string>{other.path(), other / "a"}));
}

TEST_F(FilesTest, TheDataFolderIsCreatedOwnerOnly) {
  test::TempDir other;
  PlatformConfig c = Config();
  c.dataDir = other / "deep/er/veravoz";
  Platform::Install(c);
  EXPECT_EQ(Files::PersistentDataPath(), c.dataDir);
  struct stat st;
  ASSERT_EQ(::stat(c.dataDir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(Files::WriteText("playerData.json", "{}"));
  ASSERT_EQ(::stat((c.dataDir + "/playerData.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u) << "the save file must not be readable by others";
}

TEST_F(FilesTest, ARelativeDataFolderIsMadeAbsoluteOnce) {
  test::TempDir cwd;
  std::string was = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
  for (const char* given : {"rel", "./rel/", "rel/../rel"}) {
    SCOPED_TRACE(given);
    PlatformConfig c = Config();
    c.dataDir = given;
    Platform::Install(c);
    EXPECT_EQ(Files::PersistentDataPath(), cwd / "rel");
    // The game's way of naming its save: the folder joined with the name.
    ASSERT_TRUE(
        Files::WriteText(Files::Combine(Files::PersistentDataPath(), "playerData.json"), given));
    EXPECT_EQ(test::ReadFile(cwd / "rel/playerData.json"), given);
    EXPECT_FALSE(std::filesystem::exists(cwd / "rel/rel"));
    Platform::Shutdown();
  }
  ASSERT_EQ(::chdir(was.c_str()), 0);
}

TEST_F(FilesTest, WholeFileReadWriteExistsRenameRemove) {
  EXPECT_FALSE(Files::Exists("playerData.json"));
  std::string error;
  EXPECT_FALSE(Files::ReadText("playerData.json", &error));
  EXPECT_NE(error.find("playerData.json"), std::string::npos);

  ASSERT_TRUE(Files::WriteText("playerData.json", "old"));
  ASSERT_TRUE(Files::WriteText("playerData.json", "new\nline"));
  EXPECT_TRUE(Files::Exists("playerData.json"));
  EXPECT_TRUE(Files::Exists(Files::Combine(Files::PersistentDataPath(), "playerData.json")));
  EXPECT_EQ(*Files::ReadText("playerData.json"), "new\nline");

  ASSERT_TRUE(Files::Rename("playerData.json", "backup.json"));
  EXPECT_FALSE(Files::Exists("playerData.json"));
  EXPECT_EQ(*Files::ReadText("backup.json"), "new\nline");
  ASSERT_TRUE(Files::Remove("backup.json"));
  EXPECT_FALSE(Files::Exists("backup.json"));
  // No temporary file is left behind.
  for (auto& e : std::filesystem::directory_iterator(data()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(FilesTest, ShippedFilesAreReadableButNotWritable) {
  std::string settings = Files::Combine(Files::ShippedDataPath(), "settings.json");
  EXPECT_TRUE(Files::Exists(settings));
  EXPECT_TRUE(Files::ReadText(settings).has_value());
  EXPECT_FALSE(Files::WriteText(settings, "{}"));
  EXPECT_NE(test::ReadFile(settings), "{}");
}

TEST_F(FilesTest, PathsOutsideTheFoldersAreRefusedAndLogged) {
  test::WriteFile(dir_ / "secret.txt", "secret");
  const std::string cases[] = {
      "",
      "../secret.txt",
      "sub/../../secret.txt",
      "./..",
      dir_ / "secret.txt",
      data() + "/../secret.txt",
      data() + "x/file",  // a sibling folder that only starts with the same name
      "/etc/passwd",
      std::string("a\0b", 3),
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    size_t mark = Fakes::LogMark();
    std::string error;
    EXPECT_FALSE(Files::ReadText(path, &error).has_value());
    EXPECT_NE(error.find("refused"), std::string::npos);
    EXPECT_FALSE(Files::WriteText(path, "x"));
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Fakes::LogContainsSince(mark, "[error] Files: refused path"));
  }
  EXPECT_EQ(test::ReadFile(dir_ / "secret.txt"), "secret");
}

TEST_F(FilesTest, SubfoldersInsideTheDataFolderWork) {
  ASSERT_TRUE(Files::WriteText("saves/./slot1.json", "1"));
  EXPECT_EQ(*Files::ReadText("saves/slot1.json"), "1");
  EXPECT_EQ(*Files::ReadText(data() + "//saves/slot1.json"), "1");
}

// A child rewrites the file in a loop and is killed at random moments; afterwards the
// file is always one complete version, never a mix or a truncation.
TEST_F(FilesTest, AKilledWriterLeavesTheOldOrTheNewFile) {
  const std::string path = data() + "/playerData.json";
  auto version = [](int n) {
    // Large enough that a write takes several system calls.
    return "{\"version\": " + std::to_string(n) + ", \"pad\": \"" +
           std::string(200000, 'a' + n % 26) + "\"}";
  };
  ASSERT_TRUE(Files::AtomicWrite(path, version(0)));
  std::mt19937 rng(12345);
  int lastSeen = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int n = lastSeen + 1;; ++n) Files::AtomicWrite(path, version(n));
    }
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    ::kill(pid, SIGKILL);
    int status;
    ::waitpid(pid, &status, 0);
    std::string text = test::ReadFile(path);
    size_t at = text.find(": ");
    ASSERT_NE(at, std::string::npos)
        << "round " << round << ": file is " << text.size() << " bytes";
    int n = std::atoi(text.c_str() + at + 2);
    ASSERT_EQ(text, version(n)) << "round " << round << " left a damaged file";
    ASSERT_GE(n, lastSeen);
    lastSeen = n;
  }
  // Killed writers leave temporary files; the next start clears them, not the file.
  Platform::Shutdown();
  test::WriteFile(data() + "/.tmp-but-not-ours", "keep");
  Install();
  for (auto& e : std::filesystem::directory_iterator(data()))
    EXPECT_EQ(e.path().filename().string().find(".playerData.json.tmp-"), std::string::npos)
        << e.path();
  EXPECT_EQ(test::ReadFile(data() + "/.tmp-but-not-ours"), "keep");
  EXPECT_TRUE(Files::Exists("playerData.json"));
}

}  // namespace
}  // namespace vz
