// The first vlip's hint tabs: a chain of four small watchers, each switching the hints when
// the control or panel it watches changes, and the room-entry start that shows the right hint
// while the player has published no vlip yet.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/ui.h"

namespace vz {

class TempVar_FromJsonClass;

// The record control's tap: fades the first hint out and shows the one asking for a recording.
// Acts only while the first hint is on: later taps of the record control do nothing to the
// hints.
class CloseFirstVlipTutorialTab : public Component {
 public:
  VZ_COMPONENT(CloseFirstVlipTutorialTab)

  Ref<Button> newVlipButton;
  Ref<GameObject> newVliptutorialTab;
  Ref<GameObject> registraNuovoVlipTab;

  void Start() override;
  void Close();
  Sequence ClosePanel();
};

// While the recording tab is on screen, the recording hint gives way to the one shown while
// recording. Sits on the recording hint, so it stops once it has switched.
class RegistraVlipScript : public Component {
 public:
  VZ_COMPONENT(RegistraVlipScript)

  Ref<GameObject> registrazioneVlipTab;
  Ref<GameObject> registrazioneVlipTutorialTab;
  Ref<GameObject> inRegistrazioneTabTutorial;

  void Update() override;
};

class RewardTutorial : public Component {
 public:
  VZ_COMPONENT(RewardTutorial)

  Ref<GameObject> inRegistrazioneTutorialPanel;
  Ref<GameObject> rewardTutorialPanel;
  Ref<GameObject> rewardPanel;

  void Update() override;
};

class TutorialFinishedScript : public Component {
 public:
  VZ_COMPONENT(TutorialFinishedScript)

  Ref<GameObject> rewardTutorialTab;
  Ref<GameObject> rewardPanel;

  void Update() override;
};

// Which hint a room entry shows: none once a vlip has been published, else the one of the
// stage the vlip is in.
enum class FirstVlipHint { None, NewVlip, Recording, Result };
FirstVlipHint HintOnEntry(int32_t uploadedVlips, int32_t inRec, int32_t inReward);

// On room entry: every hint off, then the one of `HintOnEntry`.
// Project addition: Starts the first vlip's hints for a player who has published none.
class FirstVlipTutorialStart : public Component {
 public:
  VZ_COMPONENT(FirstVlipTutorialStart)

  Ref<TempVar_FromJsonClass> tempVar;
  Ref<GameObject> newVlipTab;
  Ref<GameObject> registraTab;
  Ref<GameObject> inRegistrazioneTab;
  Ref<GameObject> rewardTab;

  void Start() override;
};

// Shows a hint only while the panel holding what it points at is open (the recording hint
// over the category list, which the player may close and open again).
// Project addition: A hint shows only while the panel it points into is open.
class HintFollowsPanel : public Component {
 public:
  VZ_COMPONENT(HintFollowsPanel)

  Ref<CanvasGroup> hint;
  Ref<GameObject> panel;

  void LateUpdate() override;
};

}  // namespace vz
