// Scene parts of the passive and offline income: the object kept across scenes that measures
// the time away and reschedules the reminder (built by the boot scene), and in every room the
// income ticker with its floating "+ N" under the top bar and the offline panel on a canvas of
// its own above the room's panels.
#pragma once

namespace vz {
class GameObject;
class Transform;
class TempVar_FromJsonClass;
class JSON_LoadSaveSystem;
class GuadagniPassivi;
class FloatingText_values;
class Genera_GuadagniOffline;
class RewardOfflineRaddoppia;
class DateTime_Offline;
}  // namespace vz

namespace vz::scenes {

// The persistent "DateTime_Offline" object with the offline time measurement and the reminder.
// Call once from the boot scene's builder.
DateTime_Offline& BuildOfflineTime();

// Sorting order of the offline panel's canvas: above the room's own panels, below the alerts.
inline constexpr int kOfflineCanvasOrder = 5;

struct RoomIncomeParts {
  GuadagniPassivi* ticker = nullptr;
  FloatingText_values* floatingText = nullptr;
  GameObject* offlinePanel = nullptr;  // "OfflineRewardsPanel", built inactive
  Genera_GuadagniOffline* earnings = nullptr;
  RewardOfflineRaddoppia* doubling = nullptr;
};

// `roomCanvas` is the room's full-screen canvas: the floating text goes there (call it before
// the room's panels are built, so they cover it); the offline panel makes its own canvas.
RoomIncomeParts BuildRoomIncome(Transform& roomCanvas, TempVar_FromJsonClass& tempVar,
                                JSON_LoadSaveSystem& saveSystem);

}  // namespace vz::scenes
