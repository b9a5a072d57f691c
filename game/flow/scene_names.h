// Every scene the game loads by name, and the room scenes the routers list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vz::scene_names {

inline constexpr std::string_view CreaGiocatore = "0_CreaGiocatore";
inline constexpr std::string_view LoadingScreenFirstPlay = "00_LoadingScreen_FirstPlay";
inline constexpr std::string_view Guardaroba = "0A_Guardaroba";
inline constexpr std::string_view LoadingScreen = "0_A_Loading_Screen";
inline constexpr std::string_view RoomGuardaroba = "1_Room_Guardaroba";
inline constexpr std::string_view Loading = "1_Loading";

// The room scenes are the catalog's (catalog::kRooms[n - 1].scene for room n).

// The splash router's list: room level n at position n + 1; positions 0 and 1 (what a room
// level of 0, a failed load, reaches) name room 1.
std::vector<std::string> SplashRouterScenes();
// The loading screen's list: room level n at position n; position 0 names room 1.
std::vector<std::string> SceneLoaderScenes();

}  // namespace vz::scene_names
