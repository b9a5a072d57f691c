// The sound library's own messages. On a machine without a sound card ALSA writes a line per
// device it tries ("ALSA lib ... Unknown PCM default") straight to the terminal, which reads
// like a crash; the game says once in its log that it plays silently instead.
#pragma once

namespace vz::front {

// Routes ALSA's messages away from the terminal, for the rest of the process (when ALSA is
// there at all). Call before the audio opens; calling again does nothing.
void QuietSoundLibrary();
// How many messages were kept away so far.
int QuietedSoundLibraryMessages();

}  // namespace vz::front
