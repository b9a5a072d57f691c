// The preferences store: kinds, defaults, the shared-key rule, persistence and how
// often it touches the disk.
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "helpers.h"
#include "platform/files.h"
#include "platform/internal.h"

namespace vz {
namespace {

using test::PlatformTest;

class PrefsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Install();
  }
  void TearDown() override {
    platform_detail::SetPrefsClockForTests({});
    PlatformTest::TearDown();
  }
  std::string prefsFile() const { return data() + "/prefs.json"; }
};

TEST_F(PrefsTest, MissingKeysReadTheDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("Audio"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("TimeValue"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("LastLogin"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("Audio", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetString("LastLogin", "x"), "x");
  EXPECT_FALSE(PlayerPrefs::HasKey("Audio"));
}

TEST_F(PrefsTest, EachKindReadsBackWhatWasWritten) {
  PlayerPrefs::SetInt("int", -2147483647 - 1);
  PlayerPrefs::SetFloat("float", 0.1f);
  PlayerPrefs::SetString("text", "Zoë \"B\"");
  EXPECT_EQ(PlayerPrefs::GetInt("int"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("text"), "Zoë \"B\"");
  EXPECT_TRUE(PlayerPrefs::HasKey("int"));
}

TEST_F(PrefsTest, KeysAreCaseSensitive) {
  PlayerPrefs::SetInt("InRec", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("inrec"), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("INREC"));
}

// One value per key: the last write of any kind wins, and reads convert.
// Keys are remembered by where their name lies: a name rewritten in place, a shorter name at
// the same place and many names at once still each find their own entry.
TEST_F(PrefsTest, KeysFromOneReusedBufferEachFindTheirOwnValue) {
  char name[8] = "KeyA";
  PlayerPrefs::SetInt(name, 1);
  std::memcpy(name, "KeyB", 4);
  EXPECT_FALSE(PlayerPrefs::HasKey(name));
  EXPECT_EQ(PlayerPrefs::GetInt(name, -1), -1);
  PlayerPrefs::SetInt(name, 2);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string_view(name, 3), -1), -1);  // "Key"
  std::memcpy(name, "KeyA", 4);
  EXPECT_EQ(PlayerPrefs::GetInt(name), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("KeyB"), 2);
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("Key" + std::to_string(i));
  for (size_t i = 0; i < names.size(); ++i) PlayerPrefs::SetInt(names[i], static_cast<int>(i));
  for (size_t i = names.size(); i-- > 0;) {
    const std::string copy = names[i];  // the same name from another place
    EXPECT_EQ(PlayerPrefs::GetInt(copy), static_cast<int>(i)) << copy;
    PlayerPrefs::SetString(names[i], "t" + copy);
    EXPECT_EQ(PlayerPrefs::GetStringView(copy), "t" + copy);
  }
  EXPECT_EQ(PlayerPrefs::All().size(), names.size() + 2);
}

// A restart drops the remembered entries with the store: a key last used before it is looked
// up afresh, and a write after it lands in the new store.
TEST_F(PrefsTest, ARestartForgetsTheRememberedEntries) {
  constexpr std::string_view kKey = "InRec";
  PlayerPrefs::SetInt(kKey, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(kKey), 1);
  Platform::Shutdown();
  std::filesystem::remove(prefsFile());
  Install();
  EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
  PlayerPrefs::SetInt(kKey, 5);
  const auto all = PlayerPrefs::All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].first, kKey);
  EXPECT_EQ(std::get<int32_t>(all[0].second), 5);
  Platform::Shutdown();
  Install();  // and what it wrote is what the file holds
  EXPECT_EQ(PlayerPrefs::GetInt(kKey), 5);
}

TEST_F(PrefsTest, AWriteOfAnyKindReplacesTheValue) {
  struct Case {
    const char* name;
    PrefValue written;
    int32_t asInt;
    float asFloat;
    std::string asText;
  };
  const Case cases[] = {
      {"int", int32_t{3600}, 3600, 3600.0f, ""},
      {"negative int", int32_t{-7}, -7, -7.0f, ""},
      {"float truncates toward zero", 1234.9f, 1234, 1234.9f, ""},
      {"negative float truncates toward zero", -2.7f, -2, -2.7f, ""},
      {"huge float saturates", 1e20f, std::numeric_limits<int32_t>::max(), 1e20f, ""},
      {"nan reads as 0", std::numeric_limits<float>::quiet_NaN(), 0, 0.0f /*unused*/, ""},
      {"text", std::string("12"), 0, 0.0f, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from another kind each time, so the write has to replace it.
    PlayerPrefs::SetString("OfflineSeconds", "previous");
    if (auto* i = std::get_if<int32_t>(&c.written)) PlayerPrefs::SetInt("OfflineSeconds", *i);
    if (auto* f = std::get_if<float>(&c.written)) PlayerPrefs::SetFloat("OfflineSeconds", *f);
    if (auto* t = std::get_if<std::string>(&c.written))
      PlayerPrefs::SetString("OfflineSeconds", *t);
    EXPECT_EQ(PlayerPrefs::GetInt("OfflineSeconds"), c.asInt);
    if (!std::holds_alternative<float>(c.written) || !std::isnan(std::get<float>(c.written))) {
      EXPECT_EQ(PlayerPrefs::GetFloat("OfflineSeconds"), c.asFloat);
    }
    EXPECT_EQ(PlayerPrefs::GetString("OfflineSeconds"), c.asText);
    EXPECT_EQ(PlayerPrefs::Raw("OfflineSeconds")->index(), c.written.index());
  }
}

// The recording countdown stores seconds as a float, the offline earnings as an int,
// under the same key: each reads back what the last writer stored.
TEST_F(PrefsTest, OfflineSecondsIsSharedByBothReaders) {
  PlayerPrefs::SetFloat("OfflineSeconds", 12.75f);
  EXPECT_EQ(PlayerPrefs::GetFloat("OfflineSeconds"), 12.75f);
  PlayerPrefs::SetInt("OfflineSeconds", 3600);
  EXPECT_EQ(PlayerPrefs::GetInt("OfflineSeconds"), 3600);
  EXPECT_EQ(PlayerPrefs::GetFloat("OfflineSeconds"), 3600.0f);
}

TEST_F(PrefsTest, ValuesSurviveARestartExactly) {
  PlayerPrefs::SetInt("VlipCounter", 3);
  PlayerPrefs::SetFloat("TimeValue", 1.0f / 3.0f);
  PlayerPrefs::SetFloat("Inf", std::numeric_limits<float>::infinity());
  PlayerPrefs::SetString("LastLogin", "2026-12-22 20:08:11");
  PlayerPrefs::SetString("Empty", "");
  Platform::Shutdown();
  EXPECT_TRUE(std::filesystem::exists(prefsFile()));
  Install();
  EXPECT_EQ(PlayerPrefs::GetInt("VlipCounter"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("TimeValue"), 1.0f / 3.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(PlayerPrefs::GetString("LastLogin"), "2026-12-22 20:08:11");
  EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
  EXPECT_EQ(PlayerPrefs::Raw("TimeValue")->index(), 1u);
}

TEST_F(PrefsTest, ADamagedFileIsSetAsideNotLost) {
  Platform::Shutdown();
  test::WriteFile(prefsFile(), "{\"Audio\": {\"int\": 1}, \"broken\": ");
  Install();
  EXPECT_EQ(PlayerPrefs::GetInt("Audio"), 0);
  EXPECT_EQ(test::ReadFile(prefsFile() + ".damaged"), "{\"Audio\": {\"int\": 1}, \"broken\": ");
  EXPECT_TRUE(Fakes::LogContainsSince(0, "is damaged"));
}

// Beyond the preferences' limits the file is refused unread (or unkept) and set aside whole.
TEST_F(PrefsTest, AFileTooDeepOrTooLargeIsSetAsideAsDamaged) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"deep",
       R"({"Audio": {"int": 1}, "x": )" + std::string(19000, '[') + std::string(19000, ']') + "}",
       "nested deeper than 64 levels"},
      {"large", R"({"Audio": {"int": 1}, "t": {"text": ")" + std::string(5u << 20, 't') + R"("}})",
       "is larger than the 4194304 it may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Shutdown();
    std::filesystem::remove(prefsFile() + ".damaged");
    test::WriteFile(prefsFile(), c.text);
    Install();  // a new log
    EXPECT_EQ(PlayerPrefs::GetInt("Audio"), 0);
    EXPECT_EQ(test::ReadFile(prefsFile() + ".damaged").size(), c.text.size());
    EXPECT_TRUE(Fakes::LogContainsSince(0, c.why));
  }
}

// 50,000 keys once took seconds to load and to write (each key looked up in a list).
TEST_F(PrefsTest, FiftyThousandKeysLoadQuickly) {
  Platform::Shutdown();
  std::string text = "{";
  for (int i = 0; i < 50000; ++i) text += "\"k" + std::to_string(i) + "\": {\"int\": 1},";
  text += R"("Audio": {"int": 1}})";
  test::WriteFile(prefsFile(), text);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Install();
  const auto load = Clock::now() - start;
  EXPECT_EQ(PlayerPrefs::GetInt("k49999"), 1);
  EXPECT_LT(load, test::kBigFileBudget) << "some 60 ms in a release build, 9.5 s before";
  // Written back whole, in key order (not timed: the disk's sync of 1.5 MB is what is slow).
  PlayerPrefs::SetInt("Audio", 0);
  PlayerPrefs::Save();
  Platform::Shutdown();
  Install();
  EXPECT_EQ(PlayerPrefs::GetInt("Audio", 7), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("k0"), 1);
  EXPECT_EQ(PlayerPrefs::All().size(), 50001u);
}

TEST_F(PrefsTest, DamagedEntriesAreDroppedByNameAndTheOthersKept) {
  const char* entries[] = {
      R"({"int": 18446744073709551615})",  // would wrap to -1
      R"({"int": 2147483648})",
      R"({"int": -2147483649})",
      R"({"int": 1.5})",
      R"({"float": "fast"})",
      R"({"float": 1e300})",  // beyond the float range
      R"({"text": 3})",
      R"({"int": 1, "text": "x"})",
      R"({"bool": true})",
      R"([1])",
  };
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    Platform::Shutdown();
    std::filesystem::remove(prefsFile() + ".damaged");
    std::string text =
        std::string(R"({"Audio": {"int": 1}, "Coins": )") + entry + R"(, "Name": {"text": "Zoë"}})";
    test::WriteFile(prefsFile(), text);
    Install();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Audio"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Zoë");
    EXPECT_EQ(test::ReadFile(prefsFile() + ".damaged"), text);
    EXPECT_TRUE(Fakes::LogContainsSince(0, "entries 'Coins' are not"));
    // The cleaned store goes back to disk without waiting for a change.
    Platform::OnApplicationPause(true);
    std::string cleaned = test::ReadFile(prefsFile());
    EXPECT_EQ(cleaned.find("Coins"), std::string::npos) << cleaned;
    EXPECT_NE(cleaned.find("Audio"), std::string::npos) << cleaned;
  }
}

TEST_F(PrefsTest, TextThatIsNotUtf8DoesNotStopTheSave) {
  PlayerPrefs::SetString("Name", "Zo\xC3");  // cut inside a character
  PlayerPrefs::SetInt("Coins", 5);
  EXPECT_NO_THROW(PlayerPrefs::Save());
  EXPECT_NO_THROW(Platform::Shutdown());
  Install();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Zo\xEF\xBF\xBD");
}

TEST_F(PrefsTest, EachApplicationEventFlushes) {
  struct Case {
    const char* name;
    void (*event)();
  };
  const Case cases[] = {
      {"pause", [] { Platform::OnApplicationPause(true); }},
      {"focus loss", [] { Platform::OnApplicationFocus(false); }},
      {"quit", [] { Platform::OnApplicationQuit(); }},
      {"explicit save", [] { PlayerPrefs::Save(); }},
  };
  int value = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::SetInt("Counter", ++value);
    uint64_t before = Files::AtomicWriteCount();
    c.event();
    EXPECT_EQ(Files::AtomicWriteCount(), before + 1);
    EXPECT_NE(test::ReadFile(prefsFile()).find("\"int\": " + std::to_string(value)),
              std::string::npos);
    // Nothing changed since: no second write.
    c.event();
    EXPECT_EQ(Files::AtomicWriteCount(), before + 1);
  }
  // Resuming and regaining focus do not write.
  PlayerPrefs::SetInt("Counter", ++value);
  uint64_t before = Files::AtomicWriteCount();
  Platform::OnApplicationPause(false);
  Platform::OnApplicationFocus(true);
  EXPECT_EQ(Files::AtomicWriteCount(), before);
}

// With a clock that moves 1/60 s per frame, a key written every frame reaches the disk
// about once a second, never more.
TEST_F(PrefsTest, AChangingKeyIsWrittenAtMostOnceASecond) {
  auto now = std::chrono::steady_clock::now();
  platform_detail::SetPrefsClockForTests([&] { return now; });
  Platform::Shutdown();
  Install();  // lastWrite starts on the test clock
  uint64_t before = Files::AtomicWriteCount();
  const int frames = 600;  // 10 s
  for (int i = 0; i < frames; ++i) {
    now += std::chrono::microseconds(16667);
    PlayerPrefs::SetFloat("TimeValue", 100.0f - static_cast<float>(i) / 60.0f);
    Platform::Tick(1.0f / 60.0f);
  }
  uint64_t writes = Files::AtomicWriteCount() - before;
  EXPECT_GE(writes, 9u);
  EXPECT_LE(writes, 10u);
  // What is on disk is at most a second old.
  Platform::Shutdown();
  Install();
  EXPECT_NEAR(PlayerPrefs::GetFloat("TimeValue"), 100.0f - 599.0f / 60.0f, 1.0f + 1e-3f);
}

// The recording countdown writes every frame; the real frame loop must not write each time.
class CountdownWriter : public Component {
 public:
  VZ_COMPONENT(CountdownWriter)
  void Update() override {
    PlayerPrefs::SetInt("InRec", 1);
    PlayerPrefs::SetFloat("TimeValue", static_cast<float>(++frames));
  }
  int frames = 0;
};

TEST_F(PrefsTest, TenThousandFramesWritingEveryFrameCostAHandfulOfWrites) {
  SceneManager::RegisterScene("prefs-frame-loop",
                              [] { GameObject::Create("Writer").AddComponent<CountdownWriter>(); });
  uint64_t before;
  auto started = std::chrono::steady_clock::now();
  {
    Runtime runtime;
    Platform::AttachToRuntime();
    runtime.Boot("prefs-frame-loop");
    runtime.Frame(1.0f / 60.0f);  // scene change: one flush
    before = Files::AtomicWriteCount();
    for (int i = 0; i < 10000; ++i) runtime.Frame(1.0f / 60.0f);
    runtime.Quit();  // flushes the last value
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  uint64_t writes = Files::AtomicWriteCount() - before;
  EXPECT_GE(writes, 1u);  // at least the flush at quit
  EXPECT_LE(writes, static_cast<uint64_t>(seconds) + 2u) << "over " << seconds << " s";
  EXPECT_LE(writes, 5u) << "over " << seconds << " s";
  Platform::Shutdown();
  Install();
  EXPECT_EQ(PlayerPrefs::GetInt("InRec"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("TimeValue"), 10001.0f) << "the value of the last frame";
}

TEST_F(PrefsTest, ASceneChangeFlushes) {
  SceneManager::RegisterScene("prefs-scene-a", [] {});
  SceneManager::RegisterScene("prefs-scene-b", [] {});
  Runtime runtime;
  Platform::AttachToRuntime();
  runtime.Boot("prefs-scene-a");
  runtime.Frame(1.0f / 60.0f);
  runtime.Frame(1.0f / 60.0f);
  PlayerPrefs::SetInt("SelectedCategory", 4);
  uint64_t before = Files::AtomicWriteCount();
  SceneManager::LoadScene("prefs-scene-b");
  runtime.Frame(1.0f / 60.0f);  // replaced at the end of this frame
  runtime.Frame(1.0f / 60.0f);  // the pump sees the new scene
  EXPECT_EQ(Files::AtomicWriteCount(), before + 1);
  EXPECT_NE(test::ReadFile(prefsFile()).find("SelectedCategory"), std::string::npos);
  runtime.Quit();
}

}  // namespace
}  // namespace vz
