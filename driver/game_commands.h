// The game's own script commands: `save`, `expect state`, `expect record`, `print state`,
// `print record`, `expect countdown`. They speak the record's and the mirror's field names, from
// the one field table of game/state.
#pragma once

namespace vz {
class TempVar_FromJsonClass;
}

namespace vz::driver {
void RegisterGameCommands();

// The mirror of the current scene (the persistent set is searched too): the first active one,
// else the first found (the boot scene's mirror is inactive until the save is in place); null
// when there is none.
TempVar_FromJsonClass* CurrentMirror();
}  // namespace vz::driver
