// The payment ledger kept in the save file, and the start's settling of the owed flags.
#include "game/state/payments.h"

#include <algorithm>
#include <random>

#include "engine/log.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "platform/clock.h"
#include "platform/prefs.h"

namespace vz::Payments {
namespace {

struct State {
  Ledger known;    // as last read from or written to the save file
  Ledger unsaved;  // paid since, not yet on disk (a write failed, or none came yet)
  bool owedChanged = false;  // unsaved.offlineOwed replaces known's (0 = collected)
  std::string toldOwed;      // the last damaged "offlineOwed" logged
};
State& state() {
  static State s;
  return s;
}

// The later of two "LastLogin" stamps; an unreadable one loses to a readable one.
std::string Later(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const auto ta = Clock::ParseLocal(a);
  const auto tb = Clock::ParseLocal(b);
  if (!ta) return b;
  if (!tb) return a;
  return *tb > *ta ? b : a;
}

Ledger Merge(const Ledger& a, const Ledger& b) {
  Ledger out = a;
  for (const std::string& id : b.results)
    if (std::find(out.results.begin(), out.results.end(), id) == out.results.end())
      out.results.push_back(id);
  if (out.results.size() > kKeptResults)
    out.results.erase(out.results.begin(),
                      out.results.begin() + static_cast<long>(out.results.size() - kKeptResults));
  out.review = a.review || b.review;
  out.offlineUntil = Later(a.offlineUntil, b.offlineUntil);
  out.imported = a.imported || b.imported;
  return out;
}

// The JSON form, for the Json helper.
struct LedgerJson {
  std::vector<std::string> results;
  bool review = false;
  std::string offlineUntil;
  bool imported = false;
  template <class V>
  void Describe(V& v) {
    v("results", results);
    v("review", review);
    v("offlineUntil", offlineUntil);
    v("imported", imported);
  }
};

}  // namespace

Ledger Current() {
  Ledger out = Merge(state().known, state().unsaved);
  out.offlineOwed = state().owedChanged ? state().unsaved.offlineOwed : state().known.offlineOwed;
  return out;
}

bool ResultPaid(std::string_view id) {
  if (id.empty()) return false;
  for (const Ledger* l : {&state().known, &state().unsaved})
    for (const std::string& r : l->results)
      if (r == id) return true;
  return false;
}

bool ReviewPaid() {
  return state().known.review || state().unsaved.review;
}

void MarkResultPaid(std::string id) {
  Ledger add;
  add.results.push_back(std::move(id));
  state().unsaved = Merge(state().unsaved, add);
}

void MarkReviewPaid() {
  state().unsaved.review = true;
}

void MarkOfflinePaid(std::string stamp) {
  state().unsaved.offlineUntil = Later(state().unsaved.offlineUntil, stamp);
}

void MarkOfflineOwed(int64_t seconds, std::string stamp) {
  state().unsaved.offlineOwed = std::clamp<int64_t>(seconds, 0, kMaxOwedSeconds);
  state().owedChanged = true;
  MarkOfflinePaid(std::move(stamp));
}

void MarkOfflineCollected(std::string stamp) {
  state().unsaved.offlineOwed = 0;
  state().owedChanged = true;
  MarkOfflinePaid(std::move(stamp));
}

int64_t OfflineOwed() {
  return Current().offlineOwed;
}

std::string NewId() {
  static std::mt19937_64 engine{std::random_device{}()};
  static const char* digits = "0123456789abcdef";
  uint64_t n = engine();
  std::string id(16, '0');
  for (char& c : id) {
    c = digits[n & 15];
    n >>= 4;
  }
  return id;
}

Ledger FromSaveJson(std::string_view json) {
  std::optional<Json::Tree> tree = Json::Parse(json, Json::kSaveLimits);
  if (!tree || !tree->is_object()) return {};
  auto it = tree->find(std::string(kMember));
  if (it == tree->end()) return {};
  LedgerJson read;
  std::string error;
  if (!Json::FromJson(*it, read, &error)) {
    Debug::LogError("save file: payment ledger not readable, taken as empty: " + error);
    return {};
  }
  Ledger out;
  out.results = std::move(read.results);
  out.review = read.review;
  out.offlineUntil = std::move(read.offlineUntil);
  out.imported = read.imported;
  // Read on its own, so that a damaged value costs only itself and not the rest of the ledger.
  if (auto owed = it->find(std::string(kOwedMember)); owed != it->end()) {
    std::string change;
    if (!owed->is_number_integer()) {
      change = "offlineOwed " + owed->dump().substr(0, 64) + " -> 0";
    } else {
      const bool unsignedValue = owed->is_number_unsigned();
      const uint64_t u = unsignedValue ? owed->get<uint64_t>() : 0;
      const int64_t i = unsignedValue ? 0 : owed->get<int64_t>();
      out.offlineOwed = unsignedValue
                            ? static_cast<int64_t>(std::min<uint64_t>(u, kMaxOwedSeconds))
                            : std::clamp<int64_t>(i, 0, kMaxOwedSeconds);
      if (unsignedValue ? u != static_cast<uint64_t>(out.offlineOwed) : i != out.offlineOwed)
        change = "offlineOwed " + owed->dump() + " -> " + std::to_string(out.offlineOwed);
    }
    // The same file is read more than once in a start: its damage is told once.
    if (!change.empty() && change != state().toldOwed) {
      Debug::LogWarning("save file: " + change + ", brought into its range");
      state().toldOwed = change;
    }
  }
  return out;
}

std::string SaveJson(const PlayerDataClass& record, const Ledger& ledger) {
  if (ledger.empty()) return SerializeRecord(record);
  Json::Value v = Json::ToJson(record);
  LedgerJson out{ledger.results, ledger.review, ledger.offlineUntil, ledger.imported};
  Json::Value& member = v[std::string(kMember)];
  member = Json::ToJson(out);
  // Only when something is owed: a save that owes nothing stays as older builds wrote it.
  if (ledger.offlineOwed != 0) member[std::string(kOwedMember)] = ledger.offlineOwed;
  return v.dump(4, ' ', false, Json::Value::error_handler_t::replace);
}

void Loaded(Ledger onDisk) {
  state().known = std::move(onDisk);
}

void Written(const Ledger& written) {
  state().known = written;
  state().unsaved = {};
  state().owedChanged = false;
}

void Settle() {
  const Ledger ledger = Current();
  if (PlayerPrefs::GetInt(pref::InReward) != 0 &&
      ResultPaid(PlayerPrefs::GetStringView(pref::RewardVlipId))) {
    Debug::Log("risultato già pagato nel salvataggio: non lo mostro di nuovo");
    PlayerPrefs::SetInt(pref::InReward, 0);
  }
  if (ledger.review && PlayerPrefs::GetInt(pref::ReviewDone) == 0) {
    Debug::Log("ricompensa recensione già pagata nel salvataggio");
    PlayerPrefs::SetInt(pref::ReviewDone, 1);
  }
  // Only what the save file holds: a stamp not yet written may come with a time away owed that
  // is not written either, and the preferences may reach the disk first.
  const std::string& paidUntil = state().known.offlineUntil;
  if (!paidUntil.empty()) {
    const std::string last = PlayerPrefs::GetString(pref::LastLogin);
    if (Later(last, paidUntil) != last) {
      Debug::Log("tempo offline già pagato fino a " + paidUntil);
      PlayerPrefs::SetString(pref::LastLogin, paidUntil);
    }
  }
}

void SettleFromDisk() {
  PlayerDataClass record;
  std::string json;
  if (SaveFile::Read(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, nullptr, nullptr,
                     &json))
    Loaded(FromSaveJson(json));
  Settle();
}

void ResetForTests() {
  state() = {};
}

}  // namespace vz::Payments
