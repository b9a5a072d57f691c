// The recording countdown and the clapperboard. The remaining time survives a pause, a scene
// change and a quit through "TimeValue" and "DateQuit"; the time away is measured here and
// taken off in full on the return or the next room entry.
#include "game/production/recording_timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "game/catalog/saturating.h"
#include "game/state/payments.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"

namespace vz {

namespace {

// The countdown's base of each category, in `ContentCategory` order.
constexpr auto kTimerBases = std::to_array<float VlipTimerV2::*>({
    &VlipTimerV2::timerIntrattenimento, &VlipTimerV2::timerVoiceOver,
    &VlipTimerV2::timerChallenge,       &VlipTimerV2::timerBallo,
    &VlipTimerV2::timerVideogiochi,     &VlipTimerV2::timerFitness,
    &VlipTimerV2::timerCucina});
static_assert(kTimerBases.size() == kCategoryCount, "a category has no countdown base");

}  // namespace

int32_t TimerBaseCategorie::ForCategory(int32_t category) const {
  return catalog::ValidCategory(category) ? this->*kTimerBaseFields[static_cast<size_t>(category)]
                                          : 0;
}

bool ParseTimerBase(const std::string& text, TimerBaseCategorieList& list, std::string* error) {
  std::string why;
  if (!Json::ParseOverwrite(text, list, &why)) {
    if (error) *error = why;
    return false;
  }
  if (list.timerBaseCategorie.empty()) {
    if (error) *error = "timerBaseCategorie is empty";
    return false;
  }
  return true;
}

std::string TimerBaseAssetName(int roomLevel) {
  return "timer_base_room" + std::to_string(roomLevel) + ".json";
}

std::optional<std::string> LoadTimerBaseAsset(int roomLevel) {
  std::string error;
  auto text = Files::ReadText(
      Files::Combine(Files::ShippedDataPath(), TimerBaseAssetName(roomLevel)), &error);
  if (!text)
    Debug::LogError("timer base asset of room " + std::to_string(roomLevel) + ": " + error);
  return text;
}

float RecordingSeconds(float base, float internetPercent) {
  const float perLevel = base / -100.0f;
  const float off = perLevel * internetPercent;
  return base + off;
}

int FormatCountdown(float seconds, char* out) {
  const float t = seconds > 0 ? seconds : 0;  // NaN shows 00:00 too
  const float minutes = std::floor(t / 60);
  const float secs = std::floor(std::fmod(t, 60.0f));
  // 15 characters hold any float's whole minutes only up to 12 digits; beyond that the
  // countdown would be years long and shows its cap.
  if (!(minutes < 1e12f)) return std::snprintf(out, 16, "999999999999:59");
  return std::snprintf(out, 16, "%02.0f:%02.0f", minutes, secs);
}

std::string CountdownText(float seconds) {
  char buf[16];
  const int n = FormatCountdown(seconds, buf);
  return std::string(buf, static_cast<size_t>(n));
}

std::string SheetTimeText(float seconds) {
  if (!(seconds > 0)) return "00:00 sec";
  return CountdownText(seconds) + " sec";
}

AbsenceSeconds MeasureAbsence(const std::string& dateQuit) {
  AbsenceSeconds a;
  if (dateQuit.empty()) return a;
  auto then = Clock::ParseLocal(dateQuit);
  if (!then) {
    Debug::LogWarning("DateQuit non leggibile, nessun tempo recuperato: " + dateQuit);
    return a;
  }
  const auto now = Clock::Now();
  if (!(now > *then)) return a;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(now - *then).count();
  a.measured = true;
  a.seconds = ClampToInt32(static_cast<int64_t>(whole));  // now > then: never below 0
  return a;
}

// --- VlipTimerV2 ---------------------------------------------------------------------------

void VlipTimerV2::OnEnable() {
  inBackground = false;
  finished_ = false;
  if (PlayerPrefs::GetInt(pref::InRec) == 1) {
    // A vlip was recording when the room was left: continue from the stored time, less
    // the whole time away.
    AggiornaTimer();
  }
  if (PlayerPrefs::GetInt(pref::InRec) == 0) {
    if (!GetData()) return;
    selectedCategory = PlayerPrefs::GetInt(pref::SelectedCategory);
    CreaVlipTimer();
  }
}

void VlipTimerV2::Start() {
  clapperBoardButton->interactable = true;
  Ref<VlipTimerV2> self(this);
  clapperBoardButton->AddListener([self] {
    if (self) self->ClapperBoardDecreaseTimer();
  });
}

bool VlipTimerV2::GetData() {
  std::string error;
  if (!ParseTimerBase(categoryTimerJson, myTimerBaseCategorieList, &error)) {
    Debug::LogError("Timer base dei vlip non valido: " + error);
    return false;
  }
  const TimerBaseCategorie& b = myTimerBaseCategorieList.timerBaseCategorie.front();
  for (int c = 0; c < kCategoryCount; ++c)
    this->*kTimerBases[static_cast<size_t>(c)] = static_cast<float>(b.ForCategory(c));
  return true;
}

void VlipTimerV2::CreaVlipTimer() {
  internetPercent = static_cast<float>(tempVar->internetLevelTemp);
  if (!catalog::ValidCategory(selectedCategory)) return;
  timeValue =
      RecordingSeconds(this->*kTimerBases[static_cast<size_t>(selectedCategory)], internetPercent);
}

void VlipTimerV2::Update() {
  if (timeValue > 0) {
    timeValue -= Time::deltaTime();
    // In the store's memory only: the store flushes on its own rule, never per frame.
    PlayerPrefs::SetInt(pref::InRec, 1);
    clapperBoardButton->interactable = true;
  } else {
    timeValue = 0;
    finished_ = true;
    PlayerPrefs::SetInt(pref::InRec, 0);
    // A result newly owed gets its own id; one owed since before keeps it.
    if (PlayerPrefs::GetInt(pref::InReward) == 0 ||
        PlayerPrefs::GetStringView(pref::RewardVlipId).empty())
      PlayerPrefs::SetString(pref::RewardVlipId, Payments::NewId());
    PlayerPrefs::SetInt(pref::InReward, 1);
    clapperBoardButton->interactable = false;
    rewardPanel->SetActive(true);
    rewardObject->SetActive(true);
    timerVlipPanel->SetActive(false);
    timerVlipObject->SetActive(false);
  }
  DisplayTime(timeValue);
}

void VlipTimerV2::DisplayTime(float timeToDisplay) {
  const float t = timeToDisplay > 0 ? timeToDisplay : 0;
  minutesDisplayed = std::floor(t / 60);
  secondsDisplayed = std::floor(std::fmod(t, 60.0f));
  if (minutesDisplayed != formattedMinutes_ || secondsDisplayed != formattedSeconds_) {
    formattedLength_ = FormatCountdown(t, formatted_);
    formattedMinutes_ = minutesDisplayed;
    formattedSeconds_ = secondsDisplayed;
  }
  const char* buf = formatted_;
  const int n = formattedLength_;
  Text& text = *timerText;
  if (text.text.size() != static_cast<size_t>(n) || text.text.compare(0, n, buf, n) != 0)
    text.text.assign(buf, static_cast<size_t>(n));
}

void VlipTimerV2::ClapperBoardDecreaseTimer() {
  if (timeValue > 3) {
    Debug::Log("Decremento il timer del caricamento");
    timeValue -= 0.5f;
  }
}

void VlipTimerV2::StoreRemainingTime() {
  PlayerPrefs::SetFloat(pref::TimeValue, timeValue);
  PlayerPrefs::SetString(pref::DateQuit, Clock::FormatLocal(Clock::Now()));
  PlayerPrefs::SetFloat(pref::OfflineSeconds, static_cast<float>(seconds));
}

void VlipTimerV2::OnApplicationPause(bool paused) {
  if (!paused) return;
  StoreRemainingTime();
  inBackground = true;
}

void VlipTimerV2::OnApplicationFocus(bool focused) {
  if (!focused || !inBackground) return;
  AggiornaTimer();
  inBackground = false;
}

// Leaving the room (a scene change, the wardrobe) deactivates the countdown without a
// pause: store the time left, or the next entry would find an old or no "TimeValue".
// In the background the pause has stored already, and no frame has run since: storing again
// would move "DateQuit" past the time away.
void VlipTimerV2::OnDisable() {
  if (finished_ || inBackground || PlayerPrefs::GetInt(pref::InRec) != 1) return;
  StoreRemainingTime();
}

void VlipTimerV2::OnApplicationQuit() {
  if (finished_ || inBackground || PlayerPrefs::GetInt(pref::InRec) != 1) return;
  StoreRemainingTime();
}

int32_t VlipTimerV2::CalcolatOffline() {
  const std::string dateQuit = PlayerPrefs::GetString(pref::DateQuit);
  if (dateQuit.empty()) return 0;
  const AbsenceSeconds away = MeasureAbsence(dateQuit);
  if (away.measured) seconds = away.seconds;
  PlayerPrefs::SetString(pref::DateQuit, "");  // one pause is measured once
  return away.measured ? away.seconds : 0;
}

void VlipTimerV2::AggiornaTimer() {
  const int32_t away = CalcolatOffline();
  offline = static_cast<float>(away);
  timeValue = PlayerPrefs::GetFloat(pref::TimeValue) - offline;
  // A stored time no recording of this room lasts (a damaged store): the longest one instead.
  const float longest = std::max({timerIntrattenimento, timerVoiceOver, timerChallenge, timerBallo,
                                  timerVideogiochi, timerFitness, timerCucina});
  if (longest > 0 && !(timeValue <= longest)) {
    Debug::LogWarning("TimeValue fuori scala (" + std::to_string(timeValue) +
                      " s), registrazione portata a " + std::to_string(longest) + " s");
    timeValue = longest;
  }
}

// --- ClapperBoard_RotateAnimation ----------------------------------------------------------

float ClapperBoard_RotateAnimation::AngleAt(float t) {
  const float backStart = kRestSeconds;
  if (t <= 0) return 0;
  if (t < kTurnSeconds) return kOpenDegrees * Evaluate(Ease::OutQuad, t / kTurnSeconds);
  if (t < backStart) return kOpenDegrees;
  if (t < backStart + kTurnSeconds)
    return kOpenDegrees * (1 - Evaluate(Ease::OutQuad, (t - backStart) / kTurnSeconds));
  return 0;
}

void ClapperBoard_RotateAnimation::OnEnable() {
  isActive = true;
  running_ = false;
}

void ClapperBoard_RotateAnimation::Update() {
  if (isActive && !running_) {
    // A new cycle: its first step waits one frame.
    isActive = false;
    running_ = true;
    firstFrame_ = true;
    elapsed_ = 0;
    return;
  }
  if (!running_) return;
  if (firstFrame_) {
    firstFrame_ = false;
  } else {
    elapsed_ += Time::deltaTime();
  }
  const float angle = AngleAt(elapsed_);
  clapperBoardBottom->transform().SetLocalEulerAngles({0, 0, angle});
  if (elapsed_ >= 2 * kRestSeconds) {
    running_ = false;
    isActive = true;
  }
}

void ClapperBoard_RotateAnimation::OnDisable() {
  Debug::Log("resetto posizione clapperBoard");
  isActive = false;
  running_ = false;
  if (clapperBoardBottom) clapperBoardBottom->transform().SetLocalEulerAngles({0, 0, 0});
}

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void ClapperStickView::LateUpdate() {
  Transform& t = transform();
  const Quaternion q = t.localRotation();
  const size_t n = t.childCount();
  // Nothing else moves the segments: set from the very same bits, they already stand so.
  if (posed_ && n == posedCount_ && SameBits(q, posedRotation_) &&
      SameBits(segmentLength, posedLength_) && SameBits(hinge, posedHinge_))
    return;
  posed_ = true;
  posedRotation_ = q;
  posedCount_ = n;
  posedLength_ = segmentLength;
  posedHinge_ = hinge;
  // The opening angle about Z; the stick only ever turns about Z.
  const float radians = 2 * std::atan2(q.z, q.w);
  const float c = std::cos(radians), s = std::sin(radians);
  for (size_t i = 0; i < n; ++i) {
    const float along = (static_cast<float>(i) + 0.5f) * segmentLength;
    Transform& segment = t.GetChild(i);
    segment.localPosition = {hinge.x + along * c, hinge.y + along * s, 0};
    // Each segment turned as the stick, so they join into one straight striped bar.
    segment.SetLocalRotation(q);
  }
}

}  // namespace vz
