// For the steady-frame tests of a room whose passive income pays: every payout writes the save in
// its own frame. Tells those frames apart from the others, measures one payout save right after
// each (the same save on the same state), and checks that the payout frames cost exactly that
// and every other frame nothing. One payout save is made before the first counted frame, as a
// session that has been earning has made many: the buffers a first save grows (the log line,
// the ledger's stamp) are then grown in every save measured. Include after tests/support/steady_script.h.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "game/income/passive_income.h"
#include "game/state/temp_var.h"
#include "platform/internal.h"
#include "tests/support/steady_script.h"

namespace vz::test_support {

class PayoutFrames {
 public:
  // Wires itself into `run` (its eachCounted and beforeFirstCounted, which it chains) and
  // notes the files each counted frame writes, to name them when a frame should not have.
  void Attach(SteadyRun& run) {
    countSystemCalls_ = run.countSystemCalls;
    Written().reserve(8192);  // appended to within the frames: no allocation of its own
    platform_detail::SetWriteObserverForTests([](const std::string& path) {
      if (Written().size() + path.size() + 1 < Written().capacity()) Written().append(path) += ' ';
    });
    auto before = run.beforeFirstCounted;
    run.beforeFirstCounted = [this, before] {
      if (GuadagniPassivi* ticker = Ticker()) ticker->SavePayout();
      // Preferences changed before the count (a panel's opening) are written a second of wall
      // time after the last write: in a slow build that second ends within the counted frames.
      platform_detail::FlushPrefs();
      Written().clear();
      lastCoins_ = MirrorCoins();
      if (before) before();
    };
    run.eachCounted = [this](const FrameCost& cost) { Frame(cost); };
  }

  // All the checks; `what` names the run in the messages.
  void Expect(const std::string& what) const {
    SCOPED_TRACE(what);
    EXPECT_EQ(strayWrites_, "") << "files written outside the payout frames";
    EXPECT_GE(payouts_.size(), 1u) << "the income paid in the frames counted";
    std::vector<int> writing;
    for (const FrameCost& f : writing_) writing.push_back(f.index);
    EXPECT_EQ(writing, payouts_) << "the frames that wrote are the payout frames";
    for (size_t i = 0; i < writing_.size() && i < reference_.size(); ++i) {
      const FrameCost& f = writing_[i];
      const FrameCost& save = reference_[i];
      SCOPED_TRACE("payout frame " + std::to_string(f.index));
      EXPECT_EQ(f.diskWrites, 1u) << "one save";
      EXPECT_EQ(save.diskWrites, 1u) << "the payout save measured alone writes once";
      EXPECT_EQ(f.allocations, save.allocations) << "nothing beyond what the save allocates";
      EXPECT_EQ(f.syscalls, save.syscalls) << "nothing beyond the save's system calls";
    }
    EXPECT_EQ(otherAllocations_, 0) << "allocations outside the payout frames, the first in frame "
                                    << firstDirty_;
    EXPECT_EQ(otherSyscalls_, 0) << "read/write system calls outside the payout frames, the first "
                                 << "in frame " << firstDirty_;
  }

  const std::vector<int>& payouts() const { return payouts_; }
  const std::vector<FrameCost>& reference() const { return reference_; }

 private:
  static TempVar_FromJsonClass* Mirror() {
    GameObject* go = GameObject::Find("TempVar");
    return go ? go->GetComponent<TempVar_FromJsonClass>() : nullptr;
  }
  static GuadagniPassivi* Ticker() {
    GameObject* go = GameObject::Find("GuadagniPassivi");
    return go ? go->GetComponent<GuadagniPassivi>() : nullptr;
  }
  static int64_t MirrorCoins() {
    const TempVar_FromJsonClass* m = Mirror();
    return m ? m->coinsTemp : -1;
  }

  static std::string& Written() {
    static std::string files;
    return files;
  }

  void Frame(const FrameCost& cost) {
    const int64_t coins = MirrorCoins();
    const bool payout = coins != lastCoins_;
    if (payout) payouts_.push_back(cost.index);
    lastCoins_ = coins;
    if (!payout && cost.diskWrites > 0)
      strayWrites_ += "frame " + std::to_string(cost.index) + ": " + Written() + "\n";
    Written().clear();
    if (cost.diskWrites == 0) {
      otherAllocations_ += cost.allocations;
      otherSyscalls_ += cost.syscalls;
      if ((cost.allocations != 0 || cost.syscalls != 0) && firstDirty_ < 0) firstDirty_ = cost.index;
      return;
    }
    writing_.push_back(cost);
    GuadagniPassivi* ticker = Ticker();
    FrameCost save;
    if (ticker) save = MeasureCost([ticker] { ticker->SavePayout(); }, countSystemCalls_);
    reference_.push_back(save);
    Written().clear();
  }

  bool countSystemCalls_ = false;
  int64_t lastCoins_ = -1;
  std::vector<int> payouts_;
  std::vector<FrameCost> writing_, reference_;
  long long otherAllocations_ = 0, otherSyscalls_ = 0;
  int firstDirty_ = -1;
  std::string strayWrites_;
};

}  // namespace vz::test_support
