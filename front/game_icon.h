// The game's icon, drawn from shapes: a vlip card with a play button and a gold coin on the
// brand gradient, in the screens' palette (game/look/palette.h). The build's icon tool saves
// it as the PNGs the desktop shows; the window hands it to the window manager.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::front {

// size x size pixels, RGBA, 8 bits each, rows top to bottom (size * size * 4 bytes). Every
// size is drawn from the shapes themselves (signed distances, samples x samples per pixel),
// not scaled from another, so the small ones stay sharp.
std::vector<uint8_t> DrawGameIcon(int size, int samples = 8);

}  // namespace vz::front
