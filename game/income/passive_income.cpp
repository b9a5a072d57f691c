// The room's income ticker and its floating coin texts.
#include "game/income/passive_income.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/time.h"
#include "game/catalog/saturating.h"
#include "game/flow/amount_format.h"
#include "game/income/offline_earnings.h"
#include "game/state/payments.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/clock.h"

namespace vz {

float PassiveBase(int32_t roomLevel, int32_t smartphoneLevel) {
  // Widened before multiplying: levels of 50000 and 50000 give 2500000000, which would overflow an
  // int32. The float is exact up to 16777216 and rounded beyond that.
  return static_cast<float>(static_cast<int64_t>(roomLevel) * smartphoneLevel);
}

// Fractions below 1 are carried from payout to payout until they make a whole. With P = 1, likes
// go 0.68, then 1.36, and pay 1 on the second round; followers go 0.4, 0.8, 1.2 and pay 1 on the
// third. The function keeps no state, so the caller must store the carries and pass them back.
PassivePayout ComputePassivePayout(float p, float likesCarry, float followersCarry) {
  PassivePayout out;
  out.coins = std::floor(p);
  // The carry plus 68 % of P for likes, plus 40 % for followers.
  const float likesTotal = likesCarry + (p + (p / -100.0f) * 32.0f);
  const float followersTotal = followersCarry + (p + (p / -100.0f) * 60.0f);
  // Below 1 this stays the unrounded running total, which the debug label shows; it is not an
  // amount to pay.
  out.likes = likesTotal;
  if (likesTotal >= 1) {
    out.likesPaid = true;
    out.likes = std::floor(likesTotal);
    // A payment restarts the carry at 0, so the 0.36 left over from 1.36 is not kept.
    out.likesCarry = 0;
  } else {
    out.likesCarry = likesTotal;
  }
  out.followers = followersTotal;
  if (followersTotal >= 1) {
    out.followersPaid = true;
    out.followers = std::floor(followersTotal);
    out.followersCarry = 0;
  } else {
    out.followersCarry = followersTotal;
  }
  return out;
}

int32_t AddAmount(int32_t into, float amount) {
  return AddFloatSaturated(into, amount);  // NaN adds nothing
}

// ---- GuadagniPassivi ----------------------------------------------------------------------

void GuadagniPassivi::Start() {
  isActive = false;
  number_.reserve(32);
  line_.reserve(64);
}

// `isActive` is the gate: while a round is under way the steps return at once, so rounds never
// overlap. `counter` therefore counts rounds started, not physics steps.
void GuadagniPassivi::FixedUpdate() {
  if (isActive) return;
  ++counter;
  if (Text* t = counterDebug.Get()) {
    line_.assign("counter: ");
    line_ += std::to_string(counter);  // short: fits the small-string buffer
    t->text = line_;
  }
  StartCoroutine(PayoutSequence());
}

Sequence GuadagniPassivi::PayoutSequence() {
  isActive = true;
  co_await Wait{kPassiveWaitBeforePayout};
  // The levels are read here, after the wait, so an upgrade bought during it already counts in
  // this round.
  PayOut();
  co_await Wait{kPassiveWaitBeforeText};
  // A room without its floating text still earns: the ticker goes on either way.
  if (FloatingText_values* text = floatingText.Get()) text->ShowFloatingText(coins);
  // Lowered last. Until then no new round can start, so `coins` still holds this round's amount
  // when the text shows it.
  isActive = false;
}

// A missing label returns before any formatting. `number_` and `line_` are shared by all the
// labels, so each call must finish with them before the next.
void GuadagniPassivi::SetDebug(const Ref<Text>& label, const char* prefix, float value) {
  Text* t = label.Get();
  if (!t) return;
  FloatDefaultText(value, number_);
  line_.assign(prefix);
  line_ += number_;
  t->text = line_;
}

void GuadagniPassivi::PayOut() {
  TempVar_FromJsonClass& mirror = *tempVar;
  roomPercent = static_cast<float>(mirror.roomLevelTemp);
  const float p = PassiveBase(mirror.roomLevelTemp, mirror.smartphoneLevelTemp);
  const PassivePayout pay = ComputePassivePayout(p, likesOldValue, followersOldValue);

  coins = pay.coins;
  mirror.coinsTemp = AddAmount(mirror.coinsTemp, coins);
  SetDebug(coinsDebug, "coins: ", coins);

  likes = pay.likes;
  likesOldValue = pay.likesCarry;
  if (pay.likesPaid) {
    SetDebug(likesDebug, "likes: ", likes);
    mirror.likesTemp = AddAmount(mirror.likesTemp, likes);
  } else {
    SetDebug(likesDebug, "likes: Valore inferiore a 1: ", likes);
  }

  followers = pay.followers;
  followersOldValue = pay.followersCarry;
  if (pay.followersPaid) {
    SetDebug(followersDebug, "Followers: ", followers);
    mirror.followersTemp = AddAmount(mirror.followersTemp, followers);
  } else {
    SetDebug(followersDebug, "followers: Valore inferiore a 1: ", followers);
  }

  // A level of 0 pays nothing: no write for it.
  if (coins != 0 || pay.likesPaid || pay.followersPaid) SavePayout();
}

bool GuadagniPassivi::SavePayout() {
  TempVar_FromJsonClass* mirror = tempVar.Get();
  JSON_LoadSaveSystem* saves = mirror ? mirror->loadSaveSystem.Get() : nullptr;
  if (!saves || !saves->playerData) return false;
  // The time played up to now is paid; a time away still owed (its panel not collected) is kept
  // apart in the ledger and stays owed.
  Payments::MarkOfflinePaid(Clock::FormatLocal(Clock::Now()));
  // The mirror reaches the record only after the frame otherwise.
  mirror->CopyToRecord(*saves->playerData);
  return saves->SaveToJson();
}

// ---- FloatingText_values ------------------------------------------------------------------

namespace {
constexpr size_t kWarmCopies = 2;  // a copy lives 2.5 s and one comes every 10 s
}

// Copies are made ahead so that the first texts need not build any. Without a prefab the loop is
// skipped.
void FloatingText_values::Start() {
  number_.reserve(32);
  line_.reserve(40);
  while (copies_.size() < kWarmCopies && floatingTextPrefab) MakeCopy();
}

// Builds the copy component by component, taking layout, text style and motion from the prefab
// where it has them. The text itself is not copied, so `ShowFloatingText` must set it.
GameObject& FloatingText_values::MakeCopy() {
  const GameObject& source = *floatingTextPrefab;
  const RectTransform* sourceRect = source.GetComponent<RectTransform>();
  const Text* sourceText = source.GetComponent<Text>();
  SpawnScope scope;  // wired and put to rest before any of its hooks runs
  GameObject& copy = GameObject::Create(source.name() + "(Clone)", &transform());
  auto& rect = copy.AddComponent<RectTransform>();
  if (sourceRect) {
    rect.anchorMin = sourceRect->anchorMin;
    rect.anchorMax = sourceRect->anchorMax;
    rect.pivot = sourceRect->pivot;
    rect.sizeDelta = sourceRect->sizeDelta;
  }
  auto& group = copy.AddComponent<CanvasGroup>();
  group.interactable = false;
  group.blocksRaycasts = false;  // the room below stays tappable through the text
  auto& text = copy.AddComponent<Text>();
  if (sourceText) {
    text.fontSize = sourceText->fontSize;
    text.color = sourceText->color;
    text.alignment = sourceText->alignment;
    text.wrap = sourceText->wrap;
  }
  text.text.reserve(40);
  auto& life = copy.AddComponent<Destroy_floatingText>();
  life.group = &group;
  if (const auto* sourceLife = source.GetComponent<Destroy_floatingText>()) {
    life.offset = sourceLife->offset;
    life.rise = sourceLife->rise;
  }
  // An inactive copy is a free one, so it has to rest like this before `FreeCopy` can hand it out.
  copy.SetActive(false);
  copies_.emplace_back(copy);
  return copy;
}

GameObject* FloatingText_values::FreeCopy() {
  // References to dead objects and copies about to be destroyed are passed over, as well as those
  // still on show.
  for (const Ref<GameObject>& c : copies_)
    if (GameObject* g = c.Get(); g && !g->activeSelf() && !g->destroyPending()) return g;
  return nullptr;
}

void FloatingText_values::ShowFloatingText(float value) {
  GameObject& source = *floatingTextPrefab;
  FloatDefaultText(value, number_);
  line_.assign("+ ");
  line_ += number_;
  if (Text* t = source.GetComponent<Text>()) t->text = line_;
  GameObject* copy = FreeCopy();
  // The pool grows when every copy is busy, rather than cutting short a number still on screen.
  if (!copy) copy = &MakeCopy();
  if (Text* t = copy->GetComponent<Text>()) t->text = line_;
  // Must come before the activation: `Destroy_floatingText::OnEnable` takes its starting height
  // from this position. Otherwise a reused copy would start from where its last rise ended.
  copy->transform().localPosition = offset;
  copy->transform().SetLocalRotation(Quaternion{});
  copy->transform().SetAsLastSibling();  // the newest number on top
  copy->SetActive(true);
}

// ---- Destroy_floatingText -----------------------------------------------------------------

void Destroy_floatingText::OnEnable() {
  // Copies are reused, so age, starting height and opacity are reset at each showing; a finished
  // copy was left fully faded.
  age_ = 0;
  startY_ = transform().localPosition.y;
  if (CanvasGroup* g = group.Get()) g->alpha = 1;
}

void Destroy_floatingText::Update() {
  age_ += Time::deltaTime();
  // Clamped so that a long frame cannot overshoot. Halfway through, 1 - 0.5 x 0.5 puts the text at
  // 75 % of its rise.
  const float t = std::clamp(age_ / kFloatingTextSeconds, 0.0f, 1.0f);
  // Rises fast, then drifts; fades out over the last 40 % of its life.
  const float eased = 1 - (1 - t) * (1 - t);
  transform().localPosition.y = startY_ + rise * eased;
  // Both branches meet at 1 when t is 0.6, so the fade starts without a jump; at 0.8 the opacity
  // is half.
  if (CanvasGroup* g = group.Get()) g->alpha = t < 0.6f ? 1.0f : (1 - t) / 0.4f;
  // The small margin absorbs rounding in the summed frame times, which could otherwise cost an
  // extra frame. Deactivating, not destroying, returns the copy to the pool.
  if (age_ + 1e-4f >= kFloatingTextSeconds) gameObject().SetActive(false);
}

}  // namespace vz
