// What has been paid, written into the save file in the same atomic write as the coins it paid
// (member "payments" beside the record). The flags that say a reward is still owed live in the
// preferences, a second file that cannot be written together with the save; so a start reads
// this ledger first and clears every flag whose reward the save already holds. A reward is then
// paid once or not at all, whenever the process dies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/player_data.h"
#include "platform/json.h"

namespace vz::Payments {

struct Ledger {
  std::vector<std::string> results;  // ids of the last results paid, oldest first
  bool review = false;               // the review reward
  std::string offlineUntil;          // "LastLogin" stamp up to which time away is paid
  // A measured time away offered but not yet collected, in whole seconds: the time up to
  // `offlineUntil` may be paid meanwhile (passive payouts) while this stays owed.
  int64_t offlineOwed = 0;
  // Written by `import-save`: a first start that finds this save takes it as the player's
  // (the import may have died before it marked the preferences).
  bool imported = false;

  bool empty() const {
    return results.empty() && !review && offlineUntil.empty() && offlineOwed == 0 && !imported;
  }
};

inline constexpr std::string_view kMember = "payments";
inline constexpr size_t kKeptResults = 8;
inline constexpr std::string_view kOwedMember = "offlineOwed";
// The longest time away a save can owe: a hundred years.
inline constexpr int64_t kMaxOwedSeconds = int64_t{100} * 366 * 86400;

// What the save on disk holds, merged with what was paid since the last successful write.
Ledger Current();
bool ResultPaid(std::string_view id);
bool ReviewPaid();

// A payment made now; it reaches the disk with the next successful save.
void MarkResultPaid(std::string id);
void MarkReviewPaid();
void MarkOfflinePaid(std::string stamp);
// A time away measured at `stamp` and offered: owed from now on, and the time up to `stamp`
// taken as counted in it, both in the next write.
void MarkOfflineOwed(int64_t seconds, std::string stamp);
// The offered time away collected at `stamp`: nothing owed any more.
void MarkOfflineCollected(std::string stamp);
// The time away still owed (0 for none).
int64_t OfflineOwed();

// A fresh id for a result that has just become owed.
std::string NewId();

// The save service's side: the ledger in a save's JSON text (an empty one when it has none
// or a damaged one, logged), the JSON of record + ledger, and the bookkeeping of a load and of
// a successful write.
Ledger FromSaveJson(std::string_view json);
std::string SaveJson(const PlayerDataClass& record, const Ledger& ledger);
void Loaded(Ledger onDisk);
void Written(const Ledger& written);

// Clears the preferences' owed flags the ledger says are paid ("InReward" of a paid result,
// "ReviewDone" for a paid review) and moves "LastLogin" up to the paid time away.
void Settle();
// The same after reading the ledger from the save file, for a caller that runs before any
// scene has loaded the save (the offline measurement at start).
void SettleFromDisk();

void ResetForTests();

}  // namespace vz::Payments
