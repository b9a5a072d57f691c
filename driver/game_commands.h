// The game's own script commands: `save`, `expect state`, `expect record`, `print state`,
// `print record`, `expect countdown`. They speak the record's and the mirror's field names, from the one field
// table of game/state.
#pragma once

namespace vz::driver {
void RegisterGameCommands();
}  // namespace vz::driver
