// The icons of the equipment's tiers and of the tracks without equipment, drawn from their
// models when the window first asks for them.
#pragma once

#include <SDL.h>

#include <string_view>

namespace vz::app {

// A new picture for "equip_<piece>_<tier>" or "track_<name>", nullptr for any other id.
SDL_Surface* PaintEquipmentIcon(std::string_view id);

}  // namespace vz::app
