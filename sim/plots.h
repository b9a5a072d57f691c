// The simulator's plots: PNG pictures of a run's series, drawn with SDL2 off screen (no window,
// no display needed), for a designer to read the pacing at a glance.
#pragma once

#include <string>
#include <vector>

#include "sim/series.h"

namespace vz::sim {

// Draws the plots of `series` into the existing folder `dir`: "rooms.png" (room reached against
// play time and calendar days), "coins.png" (balance and income per hour, log scale) and
// "levels.png" (the nine track levels). Returns false with `error` naming the file and the
// reason when one cannot be drawn or written; `written` gets the paths of the files written.
bool WritePlots(const Series& series, const std::string& dir, std::vector<std::string>* written,
                std::string* error);

}  // namespace vz::sim
