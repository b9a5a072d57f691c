// The goal card's objects under the room's title (its component: game/economy/next_goal.h).
#pragma once

#include "game/economy/next_goal.h"

namespace vz {
class TempVar_FromJsonClass;
}  // namespace vz

namespace vz::scenes {

// The goal card on the room canvas `c` (under the room's title).
NextGoalCard& BuildNextGoalCard(Transform& c, TempVar_FromJsonClass& tempVar);

}  // namespace vz::scenes
