// The result panel of a finished vlip (`RewardVlipPanel`): verdict, category and level, the
// four numbers with their icons, the doubling and close controls and the live chat beside
// them; plus the room's advertisement components (doubling, interstitial cadence). Each room
// scene builds one under its canvas.
#pragma once

namespace vz {
class Button;
class GameObject;
class Transform;
class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class Reward_Script;
}  // namespace vz

namespace vz::scenes {

// What the room wires to the panel: the countdown and the stage restore activate `panel` and
// `object`; the tutorial's result hint watches `panel`.
struct ResultPanelParts {
  GameObject* panel = nullptr;  // "RewardVlipPanel", built inactive; drawing a result on activation
  GameObject* object = nullptr;  // "RewardVlipObject", the celebration shown with the panel
  Reward_Script* reward = nullptr;
  Button* closeButton = nullptr;     // "CloseButton": pays an undoubled result, then closes
  Button* fattoButton = nullptr;     // "FattoButton": closes a doubled result
  Button* rewardAdButton = nullptr;  // "RewardAdButton": the doubling advertisement
};

// `canvas` is the room's full-screen canvas; the panel goes on top of what it holds so far, so
// build it after the room's other panels. Also creates the root object "Advertising" with
// the advertisement components. `roomLevel` is 1..8.
ResultPanelParts BuildResultPanel(Transform& canvas, int roomLevel, TempVar_FromJsonClass& tempVar,
                                  JSON_LoadSaveSystem& saveSystem);

}  // namespace vz::scenes
