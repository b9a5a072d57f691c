// Command-line options of `veravoz script` and `veravoz play`.
#include <gtest/gtest.h>

#include "driver/cli.h"

namespace vz::driver {
namespace {

// The seed is the largest unsigned 64-bit value, so a parser that went through a signed or
// narrower type would fail here.
TEST(ScriptOptions, ReadsEveryOption) {
  ScriptOptions o =
      ParseScriptOptions({"a.vz", "--data-dir", "/tmp/d", "--seed", "18446744073709551615",
                          "--lang", "it", "--settings", "s.json", "--verbose", "--offline"},
                         false);
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.scriptPath, "a.vz");
  EXPECT_EQ(o.platform.dataDir, "/tmp/d");
  // Checked with ASSERT because the next line dereferences the optional.
  ASSERT_TRUE(o.platform.seed);
  EXPECT_EQ(*o.platform.seed, 18446744073709551615ull);
  EXPECT_EQ(o.platform.lang, "it");
  EXPECT_EQ(o.platform.settingsFile, "s.json");
  // One --verbose sets two flags, the driver's own and the platform's.
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.platform.verbose);
  EXPECT_FALSE(o.platform.fake);  // the caller chooses
  EXPECT_TRUE(o.platform.offline);
  EXPECT_FALSE(ParseScriptOptions({"a.vz"}, false).platform.offline);
}

// The second argument of ParseScriptOptions selects play mode, where the script follows --script
// and a bare file name is refused.
TEST(ScriptOptions, PlayTakesTheScriptAsAnOption) {
  ScriptOptions o =
      ParseScriptOptions({"--script", "a.vz", "--fast", "--frame-stats", "--offline"}, true);
  ASSERT_EQ(o.error, "");
  EXPECT_TRUE(o.platform.offline);
  EXPECT_EQ(o.scriptPath, "a.vz");
  EXPECT_TRUE(o.fast);
  EXPECT_TRUE(o.frameStats);
  EXPECT_EQ(ParseScriptOptions({}, true).error, "");  // plain play
}

// One command line, the mode it is parsed in and the exact message expected.
struct BadCase {
  std::vector<std::string> args;
  bool play;
  const char* error;
};

TEST(ScriptOptions, NamesWhatIsWrong) {
  // A word starting with "--" is not taken as a value, so "--data-dir --seed 3" lacks its folder,
  // while "-1" is taken as the seed and then refused as a number.
  const BadCase cases[] = {
      {{}, false, "missing the script FILE"},
      {{"a.vz", "b.vz"}, false, "unexpected argument \"b.vz\""},
      {{"a.vz", "--data-dir"}, false, "--data-dir needs a folder"},
      {{"a.vz", "--data-dir", "--seed", "3"}, false, "--data-dir needs a folder"},
      {{"a.vz", "--lang", "fr"}, false, "--lang must be it or en, not \"fr\""},
      {{"a.vz", "--seed", "-1"},
       false,
       "--seed must be a whole number from 0 to 18446744073709551615, not \"-1\""},
      {{"a.vz", "--seed", "12x"},
       false,
       "--seed must be a whole number from 0 to 18446744073709551615, not \"12x\""},
      {{"a.vz", "--fast"}, false, "unknown option \"--fast\""},
      {{"--fast"}, true, "--fast only applies with --script FILE"},
      {{"a.vz"}, true, "unexpected argument \"a.vz\""},
      {{"--script"}, true, "--script needs a file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseScriptOptions(c.args, c.play).error, c.error) << c.args.size();
}

TEST(ScriptOptions, SettingsFileMustBeReadable) {
  ScriptOptions o;
  // Default options name no settings file, so there is nothing to check.
  EXPECT_EQ(CheckOptionFiles(o), "");
  o.platform.settingsFile = VERAVOZ_SOURCE_DIR "/data/settings.json";
  EXPECT_EQ(CheckOptionFiles(o), "");
  o.platform.settingsFile = "/no/such/settings.json";
  EXPECT_EQ(CheckOptionFiles(o),
            "--settings: cannot read \"/no/such/settings.json\": No such file or directory");
  // A folder exists and so needs a message of its own, apart from the one for a missing file.
  o.platform.settingsFile = VERAVOZ_SOURCE_DIR "/data";
  EXPECT_EQ(CheckOptionFiles(o), "--settings: \"" VERAVOZ_SOURCE_DIR "/data\" is a folder");
}

}  // namespace
}  // namespace vz::driver
