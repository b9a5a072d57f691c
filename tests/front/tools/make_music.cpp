// Regenerates the background music: veravoz_make_music data/audio/music_loop.wav
#include <cstdio>
#include <string>

#include "front/music_synth.h"

// Synthesizes the loop in memory and writes it as a WAV to the one path given; exits 2 on a wrong
// argument count, 1 with the writer's error, otherwise 0.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
    return 2;
  }
  const auto samples = vz::front::SynthesizeMusicLoop();
  std::string error;
  if (!vz::front::WriteWav(argv[1], samples, vz::front::kMusicSampleRate, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %zu samples at %d Hz\n", argv[1], samples.size(), vz::front::kMusicSampleRate);
  return 0;
}
