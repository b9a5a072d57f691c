// Each file the game reads, replaced in turn by something that is not a file of sane size: the
// game still boots into the room (in a child process with an alarm, so a hang fails the test
// instead of stopping it), and the log names the file with the one refusal text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "platform/fakes.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/game_hooks.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

enum class Stand { Fifo, DevZero, Oversize, Folder };

const char* NameOf(Stand s) {
  switch (s) {
    case Stand::Fifo:
      return "a FIFO";
    case Stand::DevZero:
      return "a link to /dev/zero";
    case Stand::Oversize:
      return "an oversize file";
    case Stand::Folder:
      return "a folder";
  }
  return "";
}

// What the log must say of the file.
std::string Refusal(Stand s, const std::string& path) {
  return s == Stand::Oversize ? path + " is " : path + " is not a regular file";
}

void Replace(const fs::path& file, Stand s) {
  fs::remove(file);
  switch (s) {
    case Stand::Fifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Stand::DevZero:
      fs::create_symlink("/dev/zero", file);
      break;
    case Stand::Oversize: {
      std::ofstream out(file, std::ios::binary);
      out.seekp(static_cast<std::streamoff>(Files::kMaxReadBytes) + 1);
      out.put('x');
      break;
    }
    case Stand::Folder:
      fs::create_directory(file);
      break;
  }
}

// In a child: boot with `shipped` as the shipped data folder and play into room 1 and its
// recording. 0 when it ran to the end and the log holds `expected`; 1 without that line; 2 when
// a script line failed. A hang ends in the alarm, a crash in its signal.
int BootWith(const fs::path& shipped, const fs::path& data, const std::string& expected,
             const std::string& lines) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(60);
    PlatformConfig config;
    config.fake = true;
    config.dataDir = data.string();
    config.shippedDataDir = shipped.string();
    Platform::Install(config);
    driver::RegisterGameCommands();
    const driver::SessionHooks hooks = test_support::GameHooks();
    int code = 0;
    {
      std::ostringstream out, err;
      driver::ScriptSession s("file-checks", hooks, out, err);
      const driver::CommandResult r = s.Run(lines);
      if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.message.c_str());
        code = 2;
      }
      if (code == 0 && !Fakes::LogContainsSince(0, expected)) code = 1;
    }
    Platform::Shutdown();
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

const std::string kPlayer =
    "pref AlredyPlayed int 1\npref TermsAccettati int 1\npref PlayerNickname text \"Ada\"\n"
    "pref TutorialDone int 1\n";

TEST(Loaders, EveryFileTheGameReadsIsCheckedBeforeItIsRead) {
  const fs::path source = VERAVOZ_SOURCE_DIR "/data";
  struct Row {
    const char* file;
    std::string lines;  // reach the moment the file is read
  };
  const std::string room = "save nickname=\"Ada\" roomLevel=1 coins=10 smartphoneLevel=1 "
                           "internetLevel=1 entertainmentLevel=1\n" +
                           kPlayer + "start\nwait 8\n";
  const std::string record = room + "tap RecordButton\ntap IntrattenimentoBTN\nwait 2\n";
  const std::vector<Row> rows = {
      {"timer_base_room1.json", record},
      {"result_ranges_room1.json", record + "wait 20\n"},
      {"comments.json", room + "wait 10\n"},
      {"maleNicknames.json", room + "wait 10\n"},
      {"femaleNicknames.json", room + "wait 10\n"},
      {"unisexNicknames.json", room + "wait 10\n"},
      {"phrases.json", room},
      {"room_prices.json", room},
      {"upgrade_prices.json", room},
      // The loading screen's tip: on the way back from the wardrobe.
      {"tips_it.json", room + "tap WardrobeButton\nwait 1\nback\nwait 1\n"},
      {"tips_en.json", room + "tap WardrobeButton\nwait 1\nback\nwait 1\n"},
      {"settings.json", room},
      // The template save: a first start copies it.
      {"playerData.json", "start\nwait 3\n"},
  };
  std::string failures;
  for (const Row& row : rows)
    for (Stand s : {Stand::Fifo, Stand::DevZero, Stand::Oversize, Stand::Folder}) {
      const fs::path shipped = test_support::MakeTempDir("veravoz-shipped");
      fs::copy(source, shipped, fs::copy_options::recursive);
      const fs::path file = shipped / row.file;
      Replace(file, s);
      const fs::path data = test_support::MakeTempDir("veravoz-data");
      const int code = BootWith(shipped, data, Refusal(s, file.string()), row.lines);
      if (code != 0)
        failures += std::string("  ") + row.file + " as " + NameOf(s) + ": " +
                    (code == 1   ? "no refusal logged"
                     : code == 2 ? "the game did not play on"
                                 : "killed by signal " + std::to_string(code - 100)) +
                    "\n";
      fs::remove_all(shipped);
      fs::remove_all(data);
    }
  EXPECT_TRUE(failures.empty()) << failures;
}

// The game's own files in the data folder, and its log: something else in their place is taken
// as no file (and replaced by the next write), never read, never waited on.
TEST(Loaders, TheDataFolderFilesAndTheLogAreNeverWaitedOn) {
  std::string failures;
  for (const char* name : {"playerData.json", "prefs.json", "notifications.json", "veravoz.log"})
    for (Stand s : {Stand::Fifo, Stand::DevZero, Stand::Folder}) {
      const fs::path data = test_support::MakeTempDir("veravoz-data");
      Replace(data / name, s);
      const fs::path shipped = VERAVOZ_SOURCE_DIR "/data";
      const int code = BootWith(shipped, data, "", "start\nwait 8\n");
      if (code != 0)
        failures += std::string("  ") + name + " as " + NameOf(s) + ": code " +
                    std::to_string(code) + "\n";
      fs::remove_all(data);
    }
  EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace
}  // namespace vz
