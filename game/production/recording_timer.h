// The recording countdown of the new-vlip panel (`VlipTimerV2`), its timer base asset, and the
// clapperboard whose stick opens and closes while a vlip records. Wired by the room scenes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/catalog/catalog.h"

namespace vz {

class TempVar_FromJsonClass;

// The timer base asset: one array whose first element holds the base seconds per category.
struct TimerBaseCategorie {
  int32_t intrattenimento = 0;
  int32_t voiceOver = 0;
  int32_t challenge = 0;
  int32_t ballo = 0;
  int32_t videogiochi = 0;
  int32_t fitness = 0;
  int32_t cucina = 0;
  template <class V>
  void Describe(V& v);
  // Base seconds of `ContentCategory` 0..6 (0 for any other value).
  int32_t ForCategory(int32_t category) const;
};
// Each category's field, in `ContentCategory` order; the asset's keys are the catalog's.
inline constexpr auto kTimerBaseFields = std::to_array<int32_t TimerBaseCategorie::*>({
    &TimerBaseCategorie::intrattenimento, &TimerBaseCategorie::voiceOver,
    &TimerBaseCategorie::challenge,       &TimerBaseCategorie::ballo,
    &TimerBaseCategorie::videogiochi,     &TimerBaseCategorie::fitness,
    &TimerBaseCategorie::cucina});
static_assert(kTimerBaseFields.size() == kCategoryCount, "a category has no timer base field");
template <class V>
void TimerBaseCategorie::Describe(V& v) {
  for (size_t c = 0; c < kTimerBaseFields.size(); ++c)
    v(catalog::kCategories[c].timerKey, this->*kTimerBaseFields[c]);
}

struct TimerBaseCategorieList {
  std::vector<TimerBaseCategorie> timerBaseCategorie;
  template <class V>
  void Describe(V& v) {
    v("timerBaseCategorie", timerBaseCategorie);
  }
};

// Parses a timer base asset; false with `error` naming what is wrong (bad JSON, empty array).
bool ParseTimerBase(const std::string& text, TimerBaseCategorieList& list, std::string* error);

// Room N's timer base asset, "timer_base_roomN.json" in the shipped data; its text, or
// nullopt with an error log naming the file.
std::string TimerBaseAssetName(int roomLevel);
std::optional<std::string> LoadTimerBaseAsset(int roomLevel);

// B x (1 - internet / 100), in the game's float order: B + (B / -100) x internet.
float RecordingSeconds(float base, float internetPercent);

// "mm:ss" of a countdown: negative times show 00:00, minutes grow past 99 ("100:00").
// Writes at most 15 characters into `out` (no allocation) and returns the length.
int FormatCountdown(float seconds, char* out);
std::string CountdownText(float seconds);

// The sheet's form of a time: the same split without clamping, followed by " sec", except
// that a time of 0 or less shows "00:00 sec" like the countdown does.
std::string SheetTimeText(float seconds);

// Whole seconds from a "DateQuit" time stamp to now (truncated, saturating at the int32
// range). Not measured when the text is empty or unreadable, or now is not later.
struct AbsenceSeconds {
  bool measured = false;
  int32_t seconds = 0;
};
AbsenceSeconds MeasureAbsence(const std::string& dateQuit);

class VlipTimerV2 : public Component {
 public:
  VZ_COMPONENT(VlipTimerV2)

  Ref<TempVar_FromJsonClass> tempVar;
  std::string categoryTimerJson;  // the timer base asset's text
  Ref<Button> clapperBoardButton;
  Ref<GameObject> rewardPanel;
  Ref<GameObject> rewardObject;
  Ref<GameObject> timerVlipPanel;
  Ref<GameObject> timerVlipObject;
  int32_t selectedCategory = 0;
  int32_t seconds = 0;
  float offline = 0;
  float timeValue = 0;
  float minutesDisplayed = 0;
  float secondsDisplayed = 0;
  float internetPercent = 0;
  Ref<Text> timerText;
  bool inBackground = false;
  float timerIntrattenimento = 0, timerVoiceOver = 0, timerChallenge = 0, timerBallo = 0,
        timerVideogiochi = 0, timerFitness = 0, timerCucina = 0;
  TimerBaseCategorieList myTimerBaseCategorieList;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  bool GetData();  // false (error logged) when the asset has no first element
  void CreaVlipTimer();
  void DisplayTime(float timeToDisplay);
  // Measures the absence since "DateQuit" into `seconds` and clears the key; the measured
  // absence of this return, or 0 when there is none (key empty or unreadable, clock back).
  int32_t CalcolatOffline();
  void AggiornaTimer();
  void ClapperBoardDecreaseTimer();

 private:
  void StoreRemainingTime();  // "TimeValue", "DateQuit", "OfflineSeconds"
  bool finished_ = false;     // the switch to the result ran: nothing left to store
  // The countdown as last formatted: it changes once a second, frames come sixty times.
  float formattedMinutes_ = -1, formattedSeconds_ = -1;
  char formatted_[16] = {};
  int formattedLength_ = 0;
};

// The clapperboard's loop: the stick turns 0 -> 25 degrees over 1 s, rests, turns back over
// 1 s, rests; every wait 0.2 s longer than its turn. Stepped per frame (no sequence or tween is
// allocated for each cycle); the stick goes back to 0 degrees on deactivation.
class ClapperBoard_RotateAnimation : public Component {
 public:
  VZ_COMPONENT(ClapperBoard_RotateAnimation)

  Ref<GameObject> clapperBoardBottom;
  bool isActive = false;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // The stick's angle `t` seconds into a cycle (the cycle's first frame excluded).
  static float AngleAt(float t);
  static constexpr float kOpenDegrees = 25;
  static constexpr float kTurnSeconds = 1.0f;
  static constexpr float kRestSeconds = 1.2f;

 private:
  bool running_ = false;
  bool firstFrame_ = false;
  float elapsed_ = 0;
};

// Draws a turned stick on the canvas, which places controls without rotation: the stick's
// children (its striped segments, left to right from the hinge) are laid along the stick's
// local Z angle after every frame, each turned by that angle (the window draws a plain image
// turned about its own Z).
// Project addition: The clapperboard's stick opening and closing while a vlip records.
class ClapperStickView : public Component {
 public:
  VZ_COMPONENT(ClapperStickView)

  float segmentLength = 40;  // canvas units along the stick
  Vector2 hinge{0, 0};       // where the first segment starts, in the stick's frame

  void LateUpdate() override;

 private:
  // What the segments were last set from: the stick stands still most of the time.
  bool posed_ = false;
  Quaternion posedRotation_;
  size_t posedCount_ = 0;
  float posedLength_ = 0;
  Vector2 posedHinge_;
};

// The record control opens the list only while no stage of a vlip is on screen.
// Project addition: The record control opens the list only while no stage of a vlip is on screen.
class RecordButtonGate : public Component {
 public:
  VZ_COMPONENT(RecordButtonGate)
  Ref<Button> recordButton;
  Ref<GameObject> categoryListPanel, newVlipPanel, rewardVlipPanel;

  void LateUpdate() override {
    const bool free = !categoryListPanel->activeSelf() && !newVlipPanel->activeSelf() &&
                      !rewardVlipPanel->activeSelf();
    if (recordButton->interactable != free) recordButton->interactable = free;
  }
};

}  // namespace vz
