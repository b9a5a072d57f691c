// Scene parts of the passive and offline income: the object kept across scenes that measures
// the time away and reschedules the reminder (built by the boot scene), and in every room the
// income ticker with its floating "+ N" under the top bar (on a canvas below the room's own, so
// every room panel covers it) and the offline panel on a canvas above the room's panels.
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
// The floating text's canvas draws before the room's (order 0).
inline constexpr int kFloatingTextCanvasOrder = -1;

struct RoomIncomeParts {
  GuadagniPassivi* ticker = nullptr;
  FloatingText_values* floatingText = nullptr;
  GameObject* offlinePanel = nullptr;  // "OfflineRewardsPanel", built inactive
  Genera_GuadagniOffline* earnings = nullptr;
  RewardOfflineRaddoppia* doubling = nullptr;
};

// Call after the room's other canvases are built: the first-vlip hints share the offline
// panel's sorting order, and of two canvases of one order the later draws on top.
RoomIncomeParts BuildRoomIncome(TempVar_FromJsonClass& tempVar, JSON_LoadSaveSystem& saveSystem);

}  // namespace vz::scenes
