/*
 * Loads the economy's prices, coin ranges and timers into tables, then uses them to choose a
 * simulated player's next purchase, recording and advertisement. GameData::Load must succeed
 * before a Planner built on that data is asked anything, and the data must outlive the Planner,
 * which keeps a reference. Seconds and coins per vlip combine into a rate, and the best rate plus
 * passive income gives the income that every purchase is judged by. Next weighs each level's
 * payback against a horizon, trying the levels on copies of the player's view, so the caller has
 * to apply the choice itself.
 */
#include "sim/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/catalog/saturating.h"
#include "game/economy/room_unlocking.h"
#include "game/economy/upgrade_prices.h"
#include "game/production/recording_timer.h"
#include "game/production/video_results.h"
#include "platform/json.h"

namespace vz::sim {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A category's unlock is judged with the levels that make it worth recording.
constexpr int kLookAheadLevels = 60;
// A level that raises the income at once and costs at most this part of the coins in hand is
// bought even when it will not repay before the next room: next to the balance on the screen
// it is small change, and the balance is what a player sees, not a rate.
constexpr double kSmallChangeShare = 0.05;

}  // namespace

const char* PolicyName(Policy p) {
  switch (p) {
    case Policy::Greedy:
      return "greedy";
    case Policy::Saver:
      return "saver";
    case Policy::Casual:
      return "casual";
  }
  // With no default case above, compilers that check enum switches can point out a policy added
  // without a name; this line answers for values outside the enum.
  return "?";
}

// Fills the tables in stages and stops at the first failure, leaving those already read in place,
// so the data is not usable after false.
bool GameData::Load(std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  PriceBaseList prices;
  std::string why;
  const std::string pricesText = LoadUpgradePricesAsset();
  if (!Json::ParseOverwrite(pricesText, prices, &why) || prices.pricesBase.empty())
    return fail("upgrade_prices.json: " + (why.empty() ? std::string("no prices") : why));
  for (int t = 0; t < kTrackCount; ++t)
    basePrice[static_cast<size_t>(t)] = prices.pricesBase[0].ForTrack(t);

  RoomPricesList rooms;
  if (!ParseRoomPrices(LoadRoomPricesAsset(), rooms, &why) || rooms.roomPrices.empty())
    return fail("room_prices.json: " + (why.empty() ? std::string("no prices") : why));
  // Indexed by the room number itself, unlike the per-room tables below, which use room - 1. Slots
  // 0 and 1 stay 0.
  for (int r = 2; r <= kRoomCount; ++r)
    roomPrice[static_cast<size_t>(r)] = rooms.roomPrices[0].ForRoom(r);

  for (int room = 1; room <= kRoomCount; ++room) {
    const auto ri = static_cast<size_t>(room - 1);
    auto ranges = LoadResultRangeAsset(room);
    if (!ranges) return fail(ResultRangeAssetName(room) + ": cannot be read");
    for (int c = 0; c < kCategoryCount; ++c) {
      // A category the room does not offer keeps a mean of 0; Recordable keeps it out of the
      // choices.
      if (!RoomOffersCategory(room, c)) continue;
      auto range = ReadCategoryRange(*ranges, c, &why);
      if (!range) return fail(ResultRangeAssetName(room) + ": " + why);
      meanCoins[ri][static_cast<size_t>(c)] =
          ((*range)[kMinCoins] + static_cast<double>((*range)[kMaxCoins])) / 2.0;
    }
    auto timers = LoadTimerBaseAsset(room);
    TimerBaseCategorieList list;
    if (!timers || !ParseTimerBase(*timers, list, &why))
      return fail(TimerBaseAssetName(room) + ": " + (timers ? why : std::string("cannot be read")));
    for (int c = 0; c < kCategoryCount; ++c)
      timerBase[ri][static_cast<size_t>(c)] = list.timerBaseCategorie[0].ForCategory(c);
  }
  return true;
}

// The range test has to come first, since the category is then used to find an index into the
// levels.
bool Planner::Recordable(const PlayerView& v, int category) const {
  return category >= 0 && category < kCategoryCount && RoomOffersCategory(v.room, category) &&
         v.levels[static_cast<size_t>(catalog::TrackOfCategory(category))] >= 1;
}

// Spreads the forced advertisement over the vlips between two of them: 30 / 4 = 7.5 s, plus 3.5 s
// of handling, puts 11 s on top of each recording.
double Planner::VlipSeconds(const PlayerView& v, int category) const {
  const double base =
      data_.timerBase[static_cast<size_t>(v.room - 1)][static_cast<size_t>(category)];
  const double rec = RecordingSeconds(static_cast<float>(base), static_cast<float>(v.levels[1]));
  return std::max(0.0, rec) + kVlipOverheadSeconds + kAdSeconds / kVlipsPerInterstitial;
}

double Planner::VlipCoins(const PlayerView& v, int category) const {
  const double mean =
      data_.meanCoins[static_cast<size_t>(v.room - 1)][static_cast<size_t>(category)];
  return mean * (1.0 + CoinsLevelPercent(
                           v.levels[static_cast<size_t>(catalog::TrackOfCategory(category))]) /
                           100.0);
}

// Doubling pays only when a vlip takes longer than the advertisement. For 100 coins in 60 s the
// rate rises from 1.67 to 200 / 90 = 2.22 a second; in 20 s it would drop from 5 to 4, so the
// plain rate stays. Casual is rated without doubling.
double Planner::VlipRate(const PlayerView& v, int category) const {
  if (!Recordable(v, category)) return 0;
  const double coins = VlipCoins(v, category), seconds = VlipSeconds(v, category);
  double rate = coins / seconds;
  if (ads_ && policy_ != Policy::Casual) rate = std::max(rate, 2 * coins / (seconds + kAdSeconds));
  return rate;
}

// The first recordable category is taken even at a value of 0, and the strict comparison leaves
// ties with the lower index.
int Planner::BestCategory(const PlayerView& v, bool leaving) const {
  int best = -1;
  double bestValue = 0;
  for (int c = 0; c < kCategoryCount; ++c) {
    if (!Recordable(v, c)) continue;
    const double value = leaving ? VlipCoins(v, c) : VlipRate(v, c);
    if (best < 0 || value > bestValue) best = c, bestValue = value;
  }
  return best;
}

double Planner::PassiveRate(const PlayerView& v) const {
  return static_cast<double>(v.room) * v.levels[0] / kPassivePeriodSeconds;
}

double Planner::IncomeRate(const PlayerView& v) const {
  const int best = BestCategory(v);
  return PassiveRate(v) + (best >= 0 ? VlipRate(v, best) : 0);
}

// Returns -1 both for a track out of range and for a level PurchaseAllowed refuses under the
// room's cap; callers test for a negative price before using it.
int64_t Planner::Price(const PlayerView& v, int track) const {
  if (track < 0 || track >= kTrackCount) return -1;
  const auto t = static_cast<size_t>(track);
  if (!PurchaseAllowed(track, v.levels[t], MaxLevelFor(v.room, track))) return -1;
  float roomPercent = 1.0f;
  const float price = NextLevelPrice(v.levels[t], kGrowthPercent[t],
                                     static_cast<float>(data_.basePrice[t]), v.room, roomPercent);
  return ToInt32(price);
}

int64_t Planner::RoomPrice(int room) const {
  return room >= 2 && room <= kRoomCount ? data_.roomPrice[static_cast<size_t>(room)] : 0;
}

// Any change of room or levels drops all the remembered answers at once. A track out of range goes
// round the memo, whose arrays it cannot index, and comes back as infinity. The memo is written
// from const methods, so threads sharing one Planner would need a lock.
double Planner::Payback(const PlayerView& v, int track) const {
  if (track < 0 || track >= kTrackCount) return PaybackFresh(v, track);
  PaybackMemo& m = payback_;
  if (!m.valid || m.room != v.room || m.levels != v.levels) {
    m.valid = true;
    m.room = v.room;
    m.levels = v.levels;
    m.known.fill(false);
  }
  const auto t = static_cast<size_t>(track);
  if (!m.known[t]) {
    m.value[t] = PaybackFresh(v, track);
    m.known[t] = true;
  }
  return m.value[t];
}

// Buys levels one after another on a copy and keeps the lowest ratio of total cost to income
// gained. A new category often adds nothing until it beats the current best: if two levels cost
// 100 each and only the second adds 2 coins a second, the answer is 200 / 2 = 100 s. The
// smartphone and internet tracks are judged on one level.
double Planner::PaybackFresh(const PlayerView& v, int track) const {
  const double now = IncomeRate(v);
  PlayerView next = v;
  double cost = 0, best = kInf;
  const int ahead = track >= 2 ? kLookAheadLevels : 1;
  for (int k = 0; k < ahead; ++k) {
    const int64_t price = Price(next, track);
    if (price < 0) break;
    cost += static_cast<double>(price);
    ++next.levels[static_cast<size_t>(track)];
    const double gain = IncomeRate(next) - now;
    // The small threshold keeps rounding noise from passing as a gain and producing a meaningless
    // ratio.
    if (gain > 1e-9) best = std::min(best, cost / gain);
  }
  return best;
}

// With 10000 coins in hand, prices up to 500 qualify. `track` must be valid, as it is once Price
// has returned a price for it.
bool Planner::SmallChange(const PlayerView& v, int track, int64_t price) const {
  if (static_cast<double>(price) > kSmallChangeShare * static_cast<double>(v.coins)) return false;
  PlayerView next = v;
  ++next.levels[static_cast<size_t>(track)];
  return IncomeRate(next) > IncomeRate(v) + 1e-9;
}

// Missing 6000 coins at 2 a second gives 3000 s, or 750 s for Saver. The floor on the rate avoids
// dividing by zero when nothing is earned yet.
double Planner::Horizon(const PlayerView& v, double playSecondsLeft) const {
  const double rate = std::max(IncomeRate(v), 1e-6);
  double horizon;
  if (v.room < kRoomCount) {
    const double missing = static_cast<double>(RoomPrice(v.room + 1) - v.coins);
    horizon = std::max(0.0, missing) / rate;
  } else {
    horizon = std::max(0.0, playSecondsLeft);  // the top room: whatever still pays back
  }
  // Saving for the room comes first: only upgrades that repay well within the wait.
  if (policy_ == Policy::Saver) horizon *= 0.25;
  return horizon;
}

// An affordable room comes before any level. Among the levels that qualify the cheapest wins, not
// the one that repays fastest, and equal prices go to the lower track.
Planner::Choice Planner::Next(const PlayerView& v, double playSecondsLeft) const {
  Choice c;
  if (v.room < kRoomCount) {
    const int64_t room = RoomPrice(v.room + 1);
    if (room > 0 && v.coins >= room) return {Choice::Kind::Room, v.room + 1, room};
  }
  const double horizon = Horizon(v, playSecondsLeft);
  for (int t = 0; t < kTrackCount; ++t) {
    const int64_t price = Price(v, t);
    if (price < 0 || price > v.coins) continue;
    // An infinite payback is never below the horizon, so a level that adds nothing is passed over.
    // With a horizon of 0 only small change can still be bought.
    if (!SmallChange(v, t, price) && Payback(v, t) >= horizon) continue;
    if (c.kind == Choice::Kind::None || price < c.price) c = {Choice::Kind::Track, t, price};
  }
  return c;
}

bool Planner::WatchDoubling(const PlayerView& v, double coins) const {
  if (!ads_) return false;
  // Comes after the `ads_` test, so even Casual doubles nothing when advertisements are off.
  if (policy_ == Policy::Casual) return true;  // doubles whatever it is offered
  // An advertisement's half minute against what the same half minute of recording brings.
  return coins >= IncomeRate(v) * kAdSeconds;
}

}  // namespace vz::sim
