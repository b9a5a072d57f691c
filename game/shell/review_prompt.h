// The review prompt: a preference counter moved on by a scene action (a closed vlip result)
// shows the prompt when a scene starts with it at exactly 10; reviewing pays 500 coins once.
// The settings' review button shares the "ReviewDone" flag.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"

namespace vz {

class JSON_LoadSaveSystem;
class TempVar_FromJsonClass;

// The counter runs 0 .. kReviewCounterMax and then starts again at 0.
inline constexpr int32_t kReviewCounterMax = 41;
inline constexpr int32_t kReviewCounterPrompt = 10;

class ReviewPanelMainController : public Component {
 public:
  VZ_COMPONENT(ReviewPanelMainController)

  Ref<JSON_LoadSaveSystem> loadSaveSystem;
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> reviewMainPanel;
  Ref<GameObject> moneteRicevutePanel;
  int32_t localCounterReview = 0;

  void Start() override;  // CheckReview
  void CheckReview();
  void EncreaseReviewCounter();
  void LasciaUnaRecensione();
  void NonChiederePiu();
  void PiuTardi();
  void ChiudiPanelMoneteRicevuteReview();

 private:
  Sequence ShowCoinsReceived();
};

}  // namespace vz
