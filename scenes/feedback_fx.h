// The objects the reward feedback moves (game/feedback/feedback_fx.h): the new model's sparkles,
// the celebration's banner and the top bar's counting coins, built and wired per room scene.
#pragma once

#include "game/feedback/feedback_fx.h"
#include "game/shell/sound_effects.h"

namespace vz {
class Camera;
class CategoryObjectSceneController;
class Celebration;
class TempVar_FromJsonClass;
}  // namespace vz

namespace vz::scenes {

void BuildTierPopIn(CategoryObjectSceneController& controller, TempVar_FromJsonClass& tempVar,
                    Camera& camera);

// The celebration's layer, on a canvas over the room's panels, and the watchers that start
// it: a category unlocked in the tab, and the first frames of a room the player just moved to.
void BuildCelebration(int roomLevel, TempVar_FromJsonClass& tempVar);

// The top bar's counter parts; `bar` is "TopBar", `coins` its "CoinsText".
void BuildCoinCounter(Transform& bar, Text& coins, GameObject& coinIcon,
                      TempVar_FromJsonClass& tempVar);

}  // namespace vz::scenes
