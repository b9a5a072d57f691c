// A time away offered and not yet collected is kept in the save's ledger, apart from the stamp
// up to which time is paid: passive payouts may mark the time played while it stays owed, and a
// start after a kill offers it again once, without the time played.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/state/payments.h"
#include "income_fixture.h"
#include "platform/files.h"
#include "platform/json.h"

namespace vz::test {
namespace {

using std::chrono::minutes;

class OfflineOwedTest : public IncomeTest {
 protected:
  void SetUp() override {
    IncomeTest::SetUp();
    Payments::ResetForTests();
  }
  void TearDown() override { Payments::ResetForTests(); }

  // A save whose ledger has `ledger` as its members' text (without the braces).
  void WriteSave(const PlayerDataClass& record, const std::string& ledger) {
    Json::Value v = Json::ToJson(record);
    v[std::string(Payments::kMember)] = Json::Value::parse("{" + ledger + "}");
    std::string scrambled, error;
    ASSERT_TRUE(ScrambleJsonText(v.dump(), kSaveScrambleKey, scrambled, &error)) << error;
    ASSERT_TRUE(Files::WriteText(root_ + "/playerData.json", scrambled, &error)) << error;
  }
  std::string SaveText() {
    std::string json;
    PlayerDataClass r;
    EXPECT_TRUE(SaveFile::Read(root_ + "/playerData.json", kSaveScrambleKey, r, nullptr, nullptr,
                               &json));
    return json;
  }
  Payments::Ledger DiskLedger() { return Payments::FromSaveJson(SaveText()); }
  static std::string Ago(std::chrono::minutes d) { return Clock::FormatLocal(Clock::Now() - d); }
};

// What the ledger's owed time away reads as, a damaged value brought to a sound one with one
// log line, and the rest of the ledger kept.
TEST_F(OfflineOwedTest, TheOwedTimeAwayIsReadWithinItsRange) {
  struct Row {
    const char* member;  // "" when absent
    int64_t owed;
    const char* logged;  // "" when nothing is told
  };
  const Row rows[] = {
      {"", 0, ""},
      {R"("offlineOwed": 1200)", 1200, ""},
      {R"("offlineOwed": 0)", 0, ""},
      {R"("offlineOwed": -5)", 0, "save file: offlineOwed -5 -> 0, brought into its range"},
      {R"("offlineOwed": 3600.5)", 0, "save file: offlineOwed 3600.5 -> 0, brought into its range"},
      {R"("offlineOwed": "1h")", 0, R"(save file: offlineOwed "1h" -> 0, brought into its range)"},
      {R"("offlineOwed": null)", 0, "save file: offlineOwed null -> 0, brought into its range"},
      {R"("offlineOwed": 18446744073709551615)", Payments::kMaxOwedSeconds,
       "save file: offlineOwed 18446744073709551615 -> 3162240000, brought into its range"},
      {R"("offlineOwed": -9223372036854775808)", 0,
       "save file: offlineOwed -9223372036854775808 -> 0, brought into its range"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.member);
    mark_ = Fakes::LogMark();
    std::string members = R"("results": ["a1"], "offlineUntil": "2026-12-20 09:00:00")";
    if (*row.member) members += std::string(", ") + row.member;
    Json::Value v = Json::ToJson(Record(1, 1));
    v[std::string(Payments::kMember)] = Json::Value::parse("{" + members + "}");
    const std::string json = v.dump();
    const Payments::Ledger l = Payments::FromSaveJson(json);
    EXPECT_EQ(l.offlineOwed, row.owed);
    EXPECT_EQ(l.results, std::vector<std::string>{"a1"});
    EXPECT_EQ(l.offlineUntil, "2026-12-20 09:00:00");
    if (*row.logged) {
      EXPECT_TRUE(Logged(row.logged));
      mark_ = Fakes::LogMark();
      Payments::FromSaveJson(json);  // read again in the same start
      EXPECT_FALSE(Logged("offlineOwed")) << "told once";
    } else {
      EXPECT_FALSE(Logged("offlineOwed"));
    }
  }
}

// Written only while something is owed: a ledger that owes nothing is as older builds wrote it.
TEST_F(OfflineOwedTest, TheOwedTimeAwayIsWrittenOnlyWhileOwed) {
  Payments::Ledger l;
  l.offlineUntil = "2026-12-20 09:00:00";
  EXPECT_EQ(Payments::SaveJson(Record(1, 1), l).find("offlineOwed"), std::string::npos);
  l.offlineOwed = 4000;
  const std::string json = Payments::SaveJson(Record(1, 1), l);
  EXPECT_NE(json.find("\"offlineOwed\": 4000"), std::string::npos) << json;
  EXPECT_EQ(Payments::FromSaveJson(json).offlineOwed, 4000);
  Payments::Ledger only;
  only.offlineOwed = 700;
  EXPECT_FALSE(only.empty());
}

// A start finding an owed time away in the save: it offers that time plus the time away since the
// last paid stamp, never the time played between them.
TEST_F(OfflineOwedTest, AStartOffersTheOwedTimeAwayOnceWithoutTheTimePlayed) {
  struct Row {
    const char* name;
    int64_t owed;           // in the save; -1: no member
    minutes untilAgo;       // the ledger's paid stamp
    minutes lastLoginAgo;   // "LastLogin" in the preferences
    int32_t offlineSeconds; // measured
    bool opens;
  };
  const Row rows[] = {
      // An old save: measured from "LastLogin" as before.
      {"no owed member", -1, minutes(200), minutes(180), 3600, true},
      // Killed with the panel open, payouts made: 20 minutes owed, 5 minutes away since.
      {"owed, killed after payouts", 1200, minutes(5), minutes(180), 1500, true},
      // Left later (a pause stamp after the last payout): the time away since that stamp.
      {"owed, stamp after the payouts", 1200, minutes(5), minutes(2), 1320, true},
      // More than the cap: capped as any time away.
      {"owed, more than an hour", 5000, minutes(1), minutes(300), 3600, true},
      // Damaged: too little to offer, nothing stays owed.
      {"owed too little", 300, minutes(2), minutes(300), 420, false},
      // Damaged: negative, taken as nothing owed.
      {"owed negative", -7, minutes(20), minutes(300), 1200, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Payments::ResetForTests();
    ASSERT_TRUE(Fakes::SetClockLocal("2026-12-20T10:00:00"));
    PlayerPrefs::SetString(pref::LastLogin, Ago(row.lastLoginAgo));
    std::string members = "\"offlineUntil\": \"" + Ago(row.untilAgo) + "\"";
    if (row.owed != -1) members += ", \"offlineOwed\": " + std::to_string(row.owed);
    WriteSave(Record(2, 3, 500), members);
    StartRuntime(RoomScene(), true);
    EXPECT_EQ(PlayerPrefs::GetInt(pref::OfflineSeconds), row.offlineSeconds);
    EXPECT_EQ(panel().activeSelf(), row.opens);
    // Until it is collected the owed time is the one measured now, with its stamp, and the
    // first write (a payout) carries them; collecting clears it.
    Seconds(9.5f);
    EXPECT_GT(tempVar_->coinsTemp, 500) << "a payout was made";
    const Payments::Ledger ledger = DiskLedger();
    if (row.opens) {
      EXPECT_GE(ledger.offlineOwed, row.offlineSeconds);
      Tap("OfflineBox/CloseButton");
      EXPECT_EQ(SaveText().find("offlineOwed"), std::string::npos) << "collected";
      EXPECT_EQ(DiskLedger().offlineUntil, Clock::FormatLocal(Clock::Now()));
    } else {
      EXPECT_EQ(ledger.offlineOwed, 0);
    }
    Quit();
  }
}

}  // namespace
}  // namespace vz::test
