// Settings, phrases, languages and the log file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <thread>

#include "engine/log.h"
#include "helpers.h"
#include "platform/http.h"
#include "platform/internal.h"
#include "platform/localization.h"
#include "platform/os.h"
#include "platform/settings.h"

namespace vz {
namespace {

using test::PlatformTest;

// Holds an environment variable at a value, or unset when the value is null, for one scope, and
// puts the former state back on destruction. The locale tests rely on it so that one row's
// variables do not leak into the next.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may overwrite the storage getenv
    // points into.
    if (const char* old = std::getenv(name)) old_ = old;
    // Null and "" differ: null removes the variable, "" leaves it set but empty. The locale table
    // uses both.
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    // No stored value means the variable did not exist, so it is removed rather than left behind
    // as an empty one.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

class SettingsTest : public PlatformTest {};

TEST_F(SettingsTest, NestedKeysDataPlaceholderAndOverride) {
  // The override names a single key inside "net". The version address lives in the same object and
  // must still be found below, so objects are merged key by key, not replaced whole.
  test::WriteFile(dir_ / "mine.json",
                  R"({"net": {"probeUrl": "http://127.0.0.1:9/"}, "extra": 5})");
  PlatformConfig c = Config();
  c.settingsFile = dir_ / "mine.json";
  Platform::Install(c);
  EXPECT_EQ(Settings::Get(Settings::kProbeUrl), "http://127.0.0.1:9/") << "the override wins";
  EXPECT_EQ(Settings::Get(Settings::kVersionUrl), "file://" + shipped() + "/version.json");
  EXPECT_EQ(Settings::Get(Settings::kGameStorePage), "https://store.test/game") << "the rest stays";
  // A number is handed out as text, and a key that the code has no constant for can still be read.
  EXPECT_EQ(Settings::Get("extra"), "5");
  EXPECT_FALSE(Settings::Has("links.nothing"));
  // The mark comes after Has, so the one line expected below must come from the two Get calls. Had
  // Has already used up the single report for this key, no line would follow and the count would
  // fail.
  size_t mark = Fakes::LogMark();
  EXPECT_EQ(Settings::Get("links.nothing"), "");
  EXPECT_EQ(Settings::Get("links.nothing"), "");
  auto lines = Fakes::LogLinesSince(mark);
  ASSERT_EQ(lines.size(), 1u) << "logged once";
  EXPECT_EQ(lines[0], "[error] Settings: no value for 'links.nothing'");
}

TEST_F(SettingsTest, AnUnreadableOverrideIsLoggedAndTheShippedValuesStay) {
  PlatformConfig c = Config();
  // Nothing creates this file, so opening it is what fails.
  c.settingsFile = dir_ / "missing.json";
  Platform::Install(c);
  EXPECT_TRUE(Fakes::LogContainsSince(0, "missing.json"));
  EXPECT_EQ(Settings::Get(Settings::kProbeUrl), "https://probe.test/");
}

// A settings file nested 19,000 deep once overflowed the stack; one beyond the size limit is
// refused unread. Either is logged and ignored, and the shipped values stay.
TEST_F(SettingsTest, AnOverrideTooDeepOrTooLargeIsRefusedAndTheShippedValuesStay) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // Each round opens one more object under "k", and as many braces close them. The text is valid
  // JSON, so depth is the only ground for refusing it.
  std::string deep;
  for (int i = 0; i < 19000; ++i) deep += "{\"k\": ";
  deep += "\"v\"" + std::string(19000, '}');
  // The large row carries 2 << 20 = 2,097,152 letters, twice the 1,048,576 limit. It sets a
  // well-formed probe address, so an override accepted by mistake would show in the final check.
  const Case cases[] = {
      {"deep", deep, "nested deeper than 64 levels"},
      {"large", R"({"net": {"probeUrl": ")" + std::string(2u << 20, 'p') + R"("}})",
       "more than the 1048576 it may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir_ / "mine.json", c.text);
    PlatformConfig config = Config();
    config.settingsFile = dir_ / "mine.json";
    Platform::Install(config);  // a new log
    EXPECT_TRUE(Fakes::LogContainsSince(0, c.why));
    EXPECT_EQ(Settings::Get(Settings::kProbeUrl), "https://probe.test/");
  }
}

// The connection is required unless --offline or "net.requireConnection" false says otherwise;
// an odd value is logged and read as true.
TEST_F(SettingsTest, RequireConnectionFollowsTheSettingAndOffline) {
  struct Case {
    const char* name;
    const char* settings;  // override file, nullptr for none
    bool offline;
    bool required;
    // Text the log must contain; nullptr means the log is not checked, not that it must be empty.
    const char* log;
  };
  const Case cases[] = {
      {"default", nullptr, false, true, nullptr},
      {"true", R"({"net": {"requireConnection": true}})", false, true, nullptr},
      {"false", R"({"net": {"requireConnection": false}})", false, false, nullptr},
      {"--offline", nullptr, true, false, nullptr},
      {"--offline beats true", R"({"net": {"requireConnection": true}})", true, false, nullptr},
      {"odd", R"({"net": {"requireConnection": "no"}})", false, true, "must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh config for each row keeps the override file and offline flag of the previous row
    // from carrying over. The old mine.json stays on disk but is not named unless the row has
    // settings.
    PlatformConfig config = Config();
    if (c.settings) {
      test::WriteFile(dir_ / "mine.json", c.settings);
      config.settingsFile = dir_ / "mine.json";
    }
    config.offline = c.offline;
    Platform::Install(config);
    EXPECT_EQ(Network::ConnectionRequired(), c.required);
    if (c.log) {
      EXPECT_TRUE(Fakes::LogContainsSince(0, c.log));
    }
  }
}

// The repository's own settings hold every key the game reads, and no value is empty
// except the language (automatic).
TEST(ShippedSettings, EveryKeyIsPresent) {
  // Built by hand instead of through the fixture, because the shipped folder must be the
  // repository's own data folder. This also makes the test responsible for its own Shutdown.
  PlatformConfig c;
  test::TempDir d;
  c.dataDir = d.path();
  c.shippedDataDir = std::string(VERAVOZ_SOURCE_DIR) + "/data";
  c.fake = true;
  Platform::Install(c);
  // The list is kept by hand: a new key constant is checked only once it is added here. The
  // language key is left out because its value may be empty.
  for (auto key :
       {Settings::kAdsPublisherAccount, Settings::kAdsInterstitial,
        Settings::kAdsRewardedVlipDouble, Settings::kAdsRewardedOfflineDouble,
        Settings::kAdsRewardedExtraCoins, Settings::kAdsRewardedTest, Settings::kProbeUrl,
        Settings::kVersionUrl, Settings::kRequireConnection, Settings::kGameStorePage,
        Settings::kDeveloperStorePage, Settings::kPrivacyPolicyPage, Settings::kTermsPage,
        Settings::kVideoChannel, Settings::kSupportMail}) {
    EXPECT_TRUE(Settings::Has(key)) << key;
    EXPECT_FALSE(Settings::Get(key).empty()) << key;
  }
  EXPECT_EQ(Settings::Get(Settings::kVersionUrl), "file://" + c.shippedDataDir + "/version.json");
  EXPECT_EQ(Settings::Get(Settings::kRequireConnection), "true");
  // Runs while d still exists, since the platform was given that folder as its data folder.
  Platform::Shutdown();
}

class PhraseTest : public PlatformTest {};

TEST_F(PhraseTest, TheDisplayLanguageFollowsLangSettingThenSystem) {
  struct Case {
    const char* name;
    // An empty text stands for an option that was not given.
    const char* lang;     // --lang
    // nullptr writes no file at all, while "" writes a language setting that is present but empty;
    // both must fall through to the system language.
    const char* setting;  // "language" setting, nullptr for none
    const char* syslang;  // fake system language
    const char* expected;
  };
  const Case cases[] = {
      {"italian system", "", nullptr, "it_IT.UTF-8", "it"},
      {"spanish system reads english", "", nullptr, "es_ES.UTF-8", "en"},
      {"C locale", "", nullptr, "C", "en"},
      {"--lang beats the system", "en", nullptr, "it", "en"},
      {"the setting beats the system", "", "it", "en_GB", "it"},
      {"--lang beats the setting", "en", "it", "it", "en"},
      {"an empty setting is automatic", "", "", "it", "it"},
      {"an unknown --lang is ignored", "fr", nullptr, "it", "it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The value is pasted into the JSON unescaped, so rows must not contain quotes or backslashes.
    if (c.setting)
      test::WriteFile(dir_ / "lang.json", std::string("{\"language\": \"") + c.setting + "\"}");
    PlatformConfig config = Config();
    config.lang = c.lang;
    // Without a setting the name is empty, so a lang.json left by an earlier row is not picked up.
    config.settingsFile = c.setting ? dir_ / "lang.json" : "";
    Platform::Install(config);
    // Set after Install, so a row passes only if the language is worked out from the system value
    // at or after this point, not fixed during Install.
    Fakes::SetSystemLanguage(c.syslang);
    EXPECT_EQ(Localization::Language(), c.expected);
  }
}

TEST_F(PhraseTest, LookupAndMissingKeysWarnOncePerKey) {
  Install();
  Localization::SetLanguage("it");
  EXPECT_EQ(Localization::Get("Ciao"), "Ciao");
  Localization::SetLanguage("en");
  EXPECT_EQ(Localization::Get("Monete"), "Coins");
  // Taken after the lookups that succeed, so the lines counted below belong to the misses alone.
  size_t mark = Fakes::LogMark();
  EXPECT_EQ(Localization::Get("Ciao"), "") << "missing in English";
  EXPECT_EQ(Localization::Get("Ciao"), "");
  EXPECT_EQ(Localization::Get("Nope"), "");
  auto lines = Fakes::LogLinesSince(mark);
  // Three misses give two lines: the second "Ciao" is silent, while "Nope" is a new key and is
  // reported.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[warning] Localization: no phrase 'Ciao' in language en");
  EXPECT_EQ(lines[1], "[warning] Localization: no phrase 'Nope' in language en");
  Fakes::SetDisplayLanguage("it");
  EXPECT_EQ(Localization::Get("Monete"), "Monete");
}

TEST_F(PhraseTest, ADamagedPhraseTableIsLoggedNotFatal) {
  // Damage at two levels: a number where a phrase belongs, and a list where a language belongs.
  // The intact "Ok" next to the number must survive, so bad entries are dropped one at a time.
  test::WriteFile(shipped() + "/phrases.json", R"({"it": {"Monete": 5, "Ok": "Ok"}, "en": []})");
  Install();
  Localization::SetLanguage("it");
  EXPECT_EQ(Localization::Get("Ok"), "Ok");
  // The number is not turned into "5", unlike a number in the settings; the phrase counts as
  // missing.
  EXPECT_EQ(Localization::Get("Monete"), "");
  EXPECT_TRUE(Fakes::LogContainsSince(0, "it.Monete is not a text"));
  EXPECT_TRUE(Fakes::LogContainsSince(0, "language 'en' is not an object"));
  test::WriteFile(shipped() + "/phrases.json", "not json");
  Install();
  // "Ok" was readable a moment ago. Installing again replaces the table even when the new one
  // cannot be parsed, so no old phrases linger.
  EXPECT_EQ(Localization::Get("Ok"), "");
  EXPECT_TRUE(Fakes::LogContainsSince(0, "is not a JSON object of languages"));
}

TEST_F(PhraseTest, APhraseTableNestedTooDeepIsRefused) {
  // The deep part sits beside a good "it" table, yet "Ok" is lost too: too much nesting refuses
  // the whole file, not just the entry that holds it.
  test::WriteFile(
      shipped() + "/phrases.json",
      R"({"it": {"Ok": "Ok"}, "x": )" + std::string(5000, '[') + std::string(5000, ']') + "}");
  Install();
  Localization::SetLanguage("it");
  EXPECT_EQ(Localization::Get("Ok"), "");
  EXPECT_TRUE(Fakes::LogContainsSince(0, "a phrase table nested deeper than 64 levels"));
}

TEST(SystemLanguage, ReadsTheLocaleVariablesInOrder) {
  struct Case {
    const char *all, *messages, *lang, *expected;
  };
  // The first variable that is set and not empty decides: in the second row LC_ALL is "", so
  // LC_MESSAGES gives "it" from it_CH. What follows the language, such as "_IT", ".UTF-8" or
  // "@euro", is cut off, and C or nothing at all reads as "en". Spanish stays "es" here; falling
  // back to a language that has phrases is left to Localization.
  const Case cases[] = {
      {"it_IT.UTF-8", "en_US", "en_US", "it"}, {"", "it_CH", "en_US", "it"},
      {nullptr, nullptr, "it_IT@euro", "it"},  {nullptr, nullptr, "es_ES.UTF-8", "es"},
      {nullptr, nullptr, "C.UTF-8", "en"},     {nullptr, nullptr, nullptr, "en"},
  };
  for (const auto& c : cases) {
    // All three are pinned in every row, so the variables of the machine running the test cannot
    // decide the result.
    EnvVar a("LC_ALL", c.all), m("LC_MESSAGES", c.messages), l("LANG", c.lang);
    EXPECT_EQ(OS::SystemLanguage(), c.expected) << (c.lang ? c.lang : "-");
  }
  EnvVar a("LC_ALL", "it_IT"), m("LC_MESSAGES", nullptr), l("LANG", nullptr);
  EXPECT_TRUE(OS::SystemLanguageIsItalian());
}

class FakeSystemLanguageTest : public PlatformTest {};

TEST_F(FakeSystemLanguageTest, ScriptsDoNotDependOnTheMachineLocale) {
  // Stays in force across both Install calls: the fake must ignore this Italian locale, and the
  // real service must report it.
  EnvVar a("LC_ALL", "it_IT.UTF-8");
  Install(true);
  EXPECT_EQ(OS::SystemLanguage(), "en");
  EXPECT_EQ(Localization::Language(), "en");
  Fakes::SetSystemLanguage("it_IT");
  EXPECT_TRUE(OS::SystemLanguageIsItalian());
  EXPECT_EQ(Localization::Language(), "it");
  Install(false);
  EXPECT_EQ(OS::SystemLanguage(), "it") << "the real service reads the environment";
}

TEST(ShippedFolderInUrls, IsPercentEncodedInFileAddresses) {
  test::TempDir d;
  // The space and the # are there to be escaped: in an address a bare # would begin the fragment
  // and cut the path short.
  std::string shipped = d / "my data#1";
  test::WriteFile(shipped + "/settings.json",
                  R"({"net": {"versionUrl": "file://{data}/version.json"}, "plain": "{data}/x"})");
  test::WriteFile(shipped + "/version.json", R"({"versionCode": "2.0"})");
  PlatformConfig c;
  c.dataDir = d / "data";
  c.shippedDataDir = shipped;
  Platform::Install(c);
  EXPECT_EQ(Settings::Get(Settings::kVersionUrl),
            "file://" + d.path() + "/my%20data%231/version.json");
  // The same placeholder outside a file address gives the raw path, because "%20" in a plain path
  // would name a different folder.
  EXPECT_EQ(Settings::Get("plain"), shipped + "/x");
  // Fetching the address shows that the escapes are decoded again on the way to the disk, so both
  // sides agree on the folder.
  HttpResult r = Http::Get(Settings::Get(Settings::kVersionUrl));
  EXPECT_EQ(r.outcome, HttpOutcome::Done) << r.error;
  EXPECT_EQ(r.body, R"({"versionCode": "2.0"})");
  Platform::Shutdown();
}

class LogTest : public PlatformTest {};

TEST_F(LogTest, LinesCarryTimeAndLevelInTheDataFolder) {
  Install();
  Debug::Log("livello stanza: 3");
  Debug::LogWarning("attenzione");
  Debug::LogError("errore");
  // A line break inside a message (a hostile server's answer) cannot forge a line.
  Debug::Log("Versione trovata nel DB: 1\n2026-01-01 00:00:00 [error] forged\r");
  std::string text = test::ReadFile(data() + "/veravoz.log");
  // The whole line must match, and "." does not match a carriage return, so a raw one left inside
  // a line fails here just as a forged line without a stamp would.
  std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[(info|warning|error)\] .*)");
  std::istringstream in(text);
  std::string l;
  std::vector<std::string> lines;
  while (std::getline(in, l)) {
    EXPECT_TRUE(std::regex_match(l, line)) << l;
    lines.push_back(l);
  }
  // Lines are counted from the end, since Install may have logged some of its own before these
  // four.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[lines.size() - 4].find("[info] livello stanza: 3"), std::string::npos);
  EXPECT_NE(lines[lines.size() - 3].find("[warning] attenzione"), std::string::npos);
  EXPECT_NE(lines[lines.size() - 2].find("[error] errore"), std::string::npos);
  EXPECT_NE(lines.back().find("[info] Versione trovata nel DB: 1\\n2026-01-01 00:00:00 [error] "
                              "forged\\r"),
            std::string::npos)
      << lines.back();
}

// Line breaks anywhere in a message are written as \\n and \\r, and each line's stamp is the
// time it was written at: within one second, after the second changed, and after the zone
// was set again within the same second.
TEST_F(LogTest, EachLineShowsItsOwnTimeAndItsBreaksEscaped) {
  Install();
  struct Case {
    std::string message, written;
  } cases[] = {{"", ""},
               {"\n", "\\n"},
               {"\r\n\r", "\\r\\n\\r"},
               {"a\nb", "a\\nb"},
               {"\nstart", "\\nstart"},
               {"end\r", "end\\r"},
               {"two\n\nbreaks", "two\\n\\nbreaks"},
               {"plain text", "plain text"}};
  for (const Case& c : cases) Debug::Log(c.message);
  // Reads the file anew on each call, so a line must have reached it by the time Debug::Log
  // returns.
  auto lines = [&] {
    std::vector<std::string> out;
    std::istringstream in(test::ReadFile(data() + "/veravoz.log"));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  std::vector<std::string> written = lines();
  ASSERT_GE(written.size(), std::size(cases));
  // The stamp takes 19 characters and a space follows, so the text from position 20 starts at the
  // level. With eight cases, case 0 is the eighth line from the end.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(written[written.size() - std::size(cases) + i].substr(20),
              "[info] " + cases[i].written);
  // Formats a time in the zone now in force, so it has to be called before the zone changes again.
  auto stampOf = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(buf);
  };
  // The next second: its lines show it, not the one before.
  const std::time_t first = std::time(nullptr);
  while (std::time(nullptr) == first) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (int i = 0; i < 3; ++i) {
    // The second may turn while the line is being written, so the stamp may match the time just
    // before or just after the call.
    const std::time_t before = std::time(nullptr);
    Debug::Log("tick");
    const std::time_t after = std::time(nullptr);
    const std::string stamp = lines().back().substr(0, 19);
    EXPECT_TRUE(stamp == stampOf(before) || stamp == stampOf(after)) << stamp;
  }
  // Another zone set within the second shows at once.
  const char* old = std::getenv("TZ");
  // Copied because the setenv calls below may overwrite what getenv returned.
  const std::string kept = old ? old : "";
  // XYZ5 lies five hours behind UTC, so 12:00:00 under UTC0 becomes 07:00:00. A stamp remembered
  // by its second alone would keep the old hour; returning to UTC0 checks the change the other
  // way. The tzset call makes the new value take effect for localtime_r.
  for (const char* zone : {"UTC0", "XYZ5", "UTC0"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    const std::time_t before = std::time(nullptr);
    Debug::Log(zone);
    const std::time_t after = std::time(nullptr);
    const std::string stamp = lines().back().substr(0, 19);
    EXPECT_TRUE(stamp == stampOf(before) || stamp == stampOf(after)) << zone << ": " << stamp;
  }
  // The zone belongs to the whole process, so it is put back for the tests that follow.
  if (old)
    ::setenv("TZ", kept.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST_F(LogTest, RotatesKeepingThreeFiles) {
  Install();
  // A line such as number 199 takes 77 bytes with its break: 20 for the stamp, 7 for the level, 49
  // for the message. Twelve fit in 1000 bytes (924) and a thirteenth would not (1001), so 200
  // lines rotate the files many times over.
  platform_detail::SetLogRotateBytes(1000);
  for (int i = 0; i < 200; ++i)
    Debug::Log("line " + std::to_string(i) + " " + std::string(40, 'x'));
  // Raised again before the checks, because file_size throws when a file is missing and would end
  // the test with the small limit still set.
  platform_detail::SetLogRotateBytes(1024 * 1024);
  for (const char* name : {"veravoz.log", "veravoz.log.1", "veravoz.log.2"}) {
    auto size = std::filesystem::file_size(data() + "/" + name);
    EXPECT_GT(size, 0u) << name;
    // No file may pass the limit even by one line, so rotation has to come before the line that
    // would not fit.
    EXPECT_LE(size, 1000u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(data() + "/veravoz.log.3"));
  EXPECT_NE(test::ReadFile(data() + "/veravoz.log").find("line 199 "), std::string::npos);
}

TEST_F(LogTest, PastItsLimitTheMemoryCopyDropsItsOlderHalfAndKeepsCounting) {
  Install();
  const size_t start = Fakes::LogMark();
  constexpr int kLimit = 200000;  // lines kept in fake mode
  for (int i = 0; i < kLimit + 10; ++i) Debug::Log(i % 1000 == 999 ? "riga\nspezzata" : "riga");
  EXPECT_EQ(Fakes::LogMark(), start + kLimit + 10);  // marks go on counting every line
  const size_t mark = Fakes::LogMark();
  Debug::LogError("ultima");
  // The mark counts lines ever logged, not places in the kept list, so it still finds its line
  // after older ones were dropped.
  EXPECT_EQ(Fakes::LogLinesSince(mark), std::vector<std::string>{"[error] ultima"});
  // The oldest lines are gone, the newer half is still there and intact.
  const auto kept = Fakes::LogLinesSince(0);
  EXPECT_LT(kept.size(), static_cast<size_t>(kLimit));
  EXPECT_GT(kept.size(), static_cast<size_t>(kLimit / 2));
  EXPECT_EQ(kept.front(), "[info] riga");
  EXPECT_EQ(kept.back(), "[error] ultima");
  EXPECT_EQ(kept[kept.size() - 12], "[info] riga\nspezzata");  // line 199999, as it was logged
}

TEST_F(LogTest, TheDriverReadsLinesSinceAMark) {
  Install();
  Debug::Log("prima");
  // A mark equals the number of lines logged so far, so "prima" lies before it and "dopo" is the
  // first line after it.
  size_t mark = Fakes::LogMark();
  EXPECT_FALSE(Fakes::LogContainsSince(mark, "prima"));
  Debug::LogWarning("dopo");
  EXPECT_TRUE(Fakes::LogContainsSince(mark, "dopo"));
  EXPECT_TRUE(Fakes::LogContainsSince(0, "prima"));
  EXPECT_EQ(Fakes::LogLinesSince(mark), std::vector<std::string>{"[warning] dopo"});
  Platform::Shutdown();
  // After shutdown the engine's own sink is back; nothing is kept any more.
  Debug::Log("after");
  Install();
  EXPECT_FALSE(Fakes::LogContainsSince(0, "after"));
}

}  // namespace
}  // namespace vz
