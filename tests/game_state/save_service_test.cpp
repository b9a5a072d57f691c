// Loading and saving the record: the fallbacks, the log lines, and the damaged-file rule
// (an unreadable save is moved aside before anything overwrites it).
#include <algorithm>
#include <filesystem>

#include "game/state/save_system.h"
#include "state_fixture.h"

namespace vz {
namespace {

using test::StateTest;

// Finds damaged saves that were moved aside, by the start of their file name. Directory iteration
// has no defined order, so callers rely on the count and index the result only when it holds a
// single file.
std::vector<std::string> AsideFiles(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind("playerData.json.damaged-", 0) == 0)
      out.push_back(e.path().string());
  return out;
}

class SaveServiceTest : public StateTest {};

TEST_F(SaveServiceTest, MissingFileGivesFreshRecordAndTheLogLine) {
  JSON_LoadSaveSystem service;
  // Gives the old record a value that the load must discard; with default contents, a load that
  // did nothing would pass too.
  service.playerData->coins = 5;
  service.LoadFromJson();
  EXPECT_EQ(*service.playerData, PlayerDataClass{});
  EXPECT_TRUE(Logged("[info] Ho un problema nel caricamento del json"));
  EXPECT_FALSE(service.damagedFileOnDisk());
  EXPECT_EQ(service.path, savePath());
  // A file that does not exist is not a damaged one, so this save has nothing to move aside and
  // simply writes the defaults.
  service.SaveToJson();
  EXPECT_TRUE(AsideFiles(data()).empty());
  EXPECT_EQ(ReadSave(), PlayerDataClass{});
}

TEST_F(SaveServiceTest, SaveThenLoadRoundTripsWithTheLogLine) {
  JSON_LoadSaveSystem service;
  service.playerData->nickname = "Zoë 🎬";
  service.playerData->coins = 4321;
  service.playerData->voiceOver = 3;
  service.playerData->roomLevel = 1;  // a room the game can be in: nothing to bring into range
  service.SaveToJson();
  EXPECT_TRUE(Logged("[warning] Valore json salvato: {"));
  EXPECT_TRUE(Logged("\"nickname\": \"Zoë 🎬\""));
  EXPECT_EQ(test::ReadFile(savePath()).find("coins"), std::string::npos) << "file not scrambled";
  // A second service is used so that the values can come only from the file, not from the record
  // still in memory.
  JSON_LoadSaveSystem other;
  other.LoadFromJson();
  EXPECT_EQ(*other.playerData, *service.playerData);
  EXPECT_NE(other.jsonString.find("\"coins\": 4321"), std::string::npos)
      << "jsonString holds the JSON text";
}

TEST_F(SaveServiceTest, SaveLogsABoundedPrefixOfAHugeRecord) {
  JSON_LoadSaveSystem service;
  service.playerData->nickname = "ab" + std::string(300000, 'x') + "è";  // an old save's
  service.SaveToJson();
  size_t longest = 0;
  for (const std::string& line : Fakes::LogLinesSince(mark_))
    if (line.find("Valore json salvato: ") != std::string::npos)
      longest = std::max(longest, line.size());
  // The lower bound shows that a real part of the record is logged, not just a stub. The extra 100
  // bytes in the upper bound leave room for the text around the prefix and the note of the full
  // size.
  EXPECT_GT(longest, JSON_LoadSaveSystem::kSaveLogBytes / 2);
  EXPECT_LT(longest, JSON_LoadSaveSystem::kSaveLogBytes + 100);
  EXPECT_TRUE(Logged("bytes in all)"));
  EXPECT_EQ(ReadSave().nickname, service.playerData->nickname) << "the file keeps it whole";
}

TEST(SaveLogPrefix, CutsOnlyBetweenCharacters) {
  struct Case {
    std::string_view json;
    size_t max;
    std::string expected;
  };
  // The limit counts bytes and applies to the kept text, not to the note added after it. In "aèb"
  // the è takes bytes 1 and 2, so a cut at 2 would split it and moves back to 1, leaving "a" of 4
  // bytes. Text that fits exactly, such as six bytes with a limit of 6, gets no note.
  for (const Case& c : {Case{"{}", 10, "{}"}, Case{"abcdef", 6, "abcdef"},
                        Case{"abcdef", 3, "abc... (6 bytes in all)"},
                        Case{"aèb", 2, "a... (4 bytes in all)"},  // not inside the è
                        Case{"a🎬", 4, "a... (5 bytes in all)"}})
    EXPECT_EQ(SaveFile::LogPrefix(c.json, c.max), c.expected) << c.json << " " << c.max;
}

// Beyond the save's limits a file is refused as a damaged one: a fresh record, and the file kept
// until the next save moves it aside.
TEST_F(SaveServiceTest, ASaveTooDeepOrTooLargeIsDamaged) {
  struct Case {
    const char* name;
    std::string json;
    const char* why;
  };
  // Both texts are well-formed JSON, so it is the limits that refuse them: 20000 nested arrays
  // against 64 levels, and a name of 5242880 bytes against 4194304 for the whole. Each starts with
  // coins at 5, so a record filled before the refusal would not equal a default one.
  const Case cases[] = {
      {"deep", R"({"coins": 5, "x": )" + std::string(20000, '[') + std::string(20000, ']') + "}",
       "nested deeper than 64 levels"},
      {"large", R"({"coins": 5, "nickname": ")" + std::string(5u << 20, 'n') + R"("})",
       "more than the 4194304 it may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(savePath(), test::Scrambled(c.json));
    // A mark for each case keeps the log lines of the previous one from satisfying these checks.
    const size_t mark = Fakes::LogMark();
    JSON_LoadSaveSystem service;
    service.LoadFromJson();
    EXPECT_EQ(*service.playerData, PlayerDataClass{});
    EXPECT_TRUE(service.damagedFileOnDisk());
    EXPECT_TRUE(Fakes::LogContainsSince(mark, "Ho un problema nel caricamento del json"));
    EXPECT_TRUE(Fakes::LogContainsSince(mark, c.why));
  }
}

TEST_F(SaveServiceTest, LoadAlwaysBuildsANewRecord) {
  WriteSave(PlayerDataClass{});
  JSON_LoadSaveSystem service;
  // Holding the old record keeps its memory in use, so the new one cannot be given the same
  // address and the comparison of pointers is reliable.
  auto before = service.playerData;
  service.LoadFromJson();
  EXPECT_NE(service.playerData.get(), before.get());
}

TEST_F(SaveServiceTest, UnknownAndMissingMembers) {
  // An unknown member is skipped and a missing one takes its default. Bringing a value into range
  // is logged but does not make the file count as damaged, so the next save will not move it
  // aside.
  test::WriteFile(savePath(),
                  test::Scrambled(R"({"coins": 7, "addedInAFutureVersion": {"x": 1}})"));
  JSON_LoadSaveSystem service;
  service.LoadFromJson();
  PlayerDataClass expected;
  expected.coins = 7;
  expected.roomLevel = 1;  // a missing room reads as 0, brought to the first room
  EXPECT_EQ(*service.playerData, expected);
  EXPECT_TRUE(Logged("save file: roomLevel 0 -> 1, brought into its range"));
  EXPECT_FALSE(service.damagedFileOnDisk());
}

// Each of these exists but does not read: the load falls back, the file is left alone, and
// the next save moves exactly those bytes aside before writing.
TEST_F(SaveServiceTest, DamagedFileIsKeptAsideNotOverwritten) {
  const std::string damaged[] = {
      "",
      R"({"coins": 5})",                             // not scrambled
      "\xC3\x28\xA0\xA1 garbage",                    // not UTF-8
      test::Scrambled(R"({"coins": 5, "likes": )"),  // cut short
      test::Scrambled(R"({"coins": "five"})"),       // wrong kind
      test::Scrambled(R"({"coins": 99999999999})"),  // past 32 bits
      test::Scrambled("[1, 2, 3]"),
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    // Clears what the previous case moved aside, so that the count of 1 below belongs to this
    // case.
    for (const std::string& f : AsideFiles(data())) std::filesystem::remove(f);
    test::WriteFile(savePath(), bytes);
    const size_t mark = Fakes::LogMark();

    JSON_LoadSaveSystem service;
    service.LoadFromJson();
    EXPECT_EQ(*service.playerData, PlayerDataClass{});
    EXPECT_TRUE(service.damagedFileOnDisk());
    EXPECT_TRUE(Fakes::LogContainsSince(mark, "[info] Ho un problema nel caricamento del json"));
    EXPECT_TRUE(Fakes::LogContainsSince(mark, "[error] save file damaged"));
    EXPECT_EQ(test::ReadFile(savePath()), bytes) << "a load must not touch the file";

    // The new value tells the freshly written save apart from both the default record and the
    // damaged bytes.
    service.playerData->coins = 3;
    service.SaveToJson();
    const auto aside = AsideFiles(data());
    // The test must stop here on any other count, because the lines below read the first entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadFile(aside[0]), bytes);
    EXPECT_TRUE(
        Fakes::LogContainsSince(mark, "[error] damaged save file moved aside to " + aside[0]));
    EXPECT_EQ(ReadSave().coins, 3);
    // Clearing the flag after the move is what lets later saves go straight to writing. If it
    // stayed set, the handling of the damaged file would be entered again at each save.
    EXPECT_FALSE(service.damagedFileOnDisk());

    service.SaveToJson();  // the next save just writes
    EXPECT_EQ(AsideFiles(data()).size(), 1u);
  }
}

TEST_F(SaveServiceTest, DamagedFileRepairedMeanwhileIsNotMovedAside) {
  test::WriteFile(savePath(), "junk");
  JSON_LoadSaveSystem service;
  service.LoadFromJson();
  ASSERT_TRUE(service.damagedFileOnDisk());
  // The service still remembers the file as damaged, but the file now reads correctly. The save
  // has to look at the file again before moving it, or a good save would be put aside on an
  // outdated finding.
  WriteSave(PlayerDataClass{});  // e.g. the template copied back by a repair
  service.SaveToJson();
  EXPECT_TRUE(AsideFiles(data()).empty());
}

TEST_F(SaveServiceTest, AsideNamesNeverCollide) {
  std::string error;
  test::WriteFile(savePath(), "one");
  // MoveAside returns the new path, or an empty string on failure with the reason in the error.
  // The move frees the save path, so the next line can put a second file there.
  const std::string first = SaveFile::MoveAside(savePath(), &error);
  test::WriteFile(savePath(), "two");
  // This move follows the first at once, so a name that depended on a coarse clock alone could
  // repeat. The contents are checked as well, since a collision would lose the first file.
  const std::string second = SaveFile::MoveAside(savePath(), &error);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(test::ReadFile(first), "one");
  EXPECT_EQ(test::ReadFile(second), "two");
}

TEST_F(SaveServiceTest, WriteFailureIsLoggedAndSwallowed) {
  // A file cannot replace a directory, so the write fails whatever permissions the test runs with.
  // The folder must still be there afterwards.
  std::filesystem::create_directories(savePath() + "/blocked");  // a folder where the file goes
  JSON_LoadSaveSystem service;
  service.playerData->coins = 1;
  EXPECT_NO_THROW(service.SaveToJson());
  EXPECT_TRUE(Logged("[warning] Encrypt non riuscita"));
  EXPECT_TRUE(std::filesystem::is_directory(savePath()));
}

// Where the storage confirms later (the browser's IndexedDB after the in-memory file), a file
// written after failures is not yet news: only the storage's own word ends the failure.
TEST_F(SaveServiceTest, AWriteIsNotASuccessUntilTheStorageConfirmsIt) {
  SaveHealth::ResetForTests();
  for (bool confirms : {false, true}) {
    SCOPED_TRACE(confirms);
    SaveHealth::SetStorageConfirms(confirms);
    // Both rounds start from a failing state, and the count of changes is taken after it, so what
    // follows measures the recovery alone.
    SaveHealth::Failed("the storage refused it");
    const uint64_t changes = SaveHealth::changes();
    JSON_LoadSaveSystem service;
    service.playerData->coins = 7;
    EXPECT_TRUE(service.SaveToJson());
    EXPECT_EQ(ReadSave().coins, 7) << "the file itself is written either way";
    // If the storage does not confirm, the write itself ends the failure and counts as one change.
    // If it does, the state stays failing and the count stands still, although the file already
    // holds the coins.
    EXPECT_EQ(SaveHealth::failing(), confirms);
    EXPECT_EQ(SaveHealth::changes(), confirms ? changes : changes + 1);
    EXPECT_EQ(SaveHealth::confirmedWrites() == SaveHealth::writes(), !confirms);
    // The number passed is 5 beyond the writes made, and the confirmed count has to stop at the
    // real total. The recovery is news once in either round: where the write had already ended the
    // failure, this call adds no second change.
    SaveHealth::Confirmed(SaveHealth::writes() + 5);  // the storage's transaction completed
    EXPECT_FALSE(SaveHealth::failing());
    EXPECT_EQ(SaveHealth::changes(), changes + 1);
    EXPECT_EQ(SaveHealth::confirmedWrites(), SaveHealth::writes()) << "never beyond the writes";
  }
  SaveHealth::ResetForTests();
  // The reset also restores the setting for storage that confirms, which the last round left
  // switched on.
  EXPECT_FALSE(SaveHealth::storageConfirms());
}

TEST_F(SaveServiceTest, ASecondServiceInTheSceneDestroysItsOwnObject) {
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  Boot([&] {
    first = &GameObject::Create("SaveSystem");
    first->AddComponent<JSON_LoadSaveSystem>();
    second = &GameObject::Create("SaveSystem2");
    // The first service already holds the static instance, so the second one gives way and removes
    // its whole GameObject, not just the component. One root object is left once the boot is over.
    second->AddComponent<JSON_LoadSaveSystem>();
  });
  EXPECT_EQ(JSON_LoadSaveSystem::instance.Get(), first->GetComponent<JSON_LoadSaveSystem>());
  EXPECT_EQ(SceneManager::RootObjects().size(), 1u);
  EXPECT_EQ(SceneManager::RootObjects()[0], first);
}

}  // namespace
}  // namespace vz
