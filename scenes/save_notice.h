// The notice that progress cannot be saved, on a canvas of its own above the room.
#pragma once

namespace vz::scenes {

inline constexpr int kSaveNoticeCanvasOrder = 12;  // above the alerts
void BuildSaveNotice();

}  // namespace vz::scenes
