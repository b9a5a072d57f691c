// Four bars, I - V - vi - IV in C major at 96 bpm: a soft pad, a plucked arpeggio in
// eighth notes and a bass on the beat. Everything is written into a circular buffer so
// the last notes ring over the loop point instead of being cut.
#include "front/music_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vz::front {
namespace {

constexpr double kPi = 3.14159265358979323846;

double MidiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Voice {
  double amp;
  double attack;   // seconds
  double decay;    // exponential time constant, seconds
  double release;  // seconds after the note's length
  double partials[3];
};

// Adds one note into the circular buffer `buf` starting at sample `start`.
void AddNote(std::vector<float>& buf, int rate, size_t start, double seconds, int midi,
             const Voice& v) {
  const double hz = MidiToHz(midi);
  const size_t total = static_cast<size_t>((seconds + v.release) * rate);
  const size_t n = buf.size();
  for (size_t i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / rate;
    double env = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) / v.decay);
    if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / v.release);
    double s = 0;
    for (int p = 0; p < 3; ++p) s += v.partials[p] * std::sin(2 * kPi * hz * (p + 1) * t);
    buf[(start + i) % n] += static_cast<float>(v.amp * env * s);
  }
}

}  // namespace

std::vector<int16_t> SynthesizeMusicLoop(int rate) {
  constexpr double kBpm = 96.0;
  const double beat = 60.0 / kBpm;
  const double bar = 4 * beat;
  // Chords as MIDI notes (root position, middle octave) and their bass root.
  struct Chord {
    int notes[3];
    int bass;
  };
  const Chord chords[4] = {{{60, 64, 67}, 36},   // C
                           {{59, 62, 67}, 43},   // G / B-D-G voicing keeps the hand still
                           {{60, 64, 69}, 45},   // Am
                           {{60, 65, 69}, 41}};  // F
  const Voice pad{0.07, 0.35, 3.0, 0.6, {1.0, 0.25, 0.08}};
  const Voice pluck{0.11, 0.004, 0.28, 0.25, {1.0, 0.45, 0.2}};
  const Voice bass{0.16, 0.01, 0.9, 0.2, {1.0, 0.3, 0.05}};

  const size_t n = static_cast<size_t>(4 * bar * rate);
  std::vector<float> buf(n, 0.0f);
  const auto at = [&](double seconds) { return static_cast<size_t>(seconds * rate); };
  for (int c = 0; c < 4; ++c) {
    const double t0 = c * bar;
    for (int note : chords[c].notes) AddNote(buf, rate, at(t0), bar, note, pad);
    // Arpeggio an octave above the pad, up and back down over two octaves, in eighths.
    const int steps[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const int note = chords[c].notes[steps[e] % 3] + 12 * (1 + steps[e] / 3);
      AddNote(buf, rate, at(t0 + e * beat / 2), beat / 2, note, pluck);
    }
    for (int b = 0; b < 4; ++b)
      AddNote(buf, rate, at(t0 + b * beat), beat * 0.9, chords[c].bass + (b == 2 ? 7 : 0), bass);
  }

  float peak = 0;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0 ? 0.6f / peak : 0.0f;  // leave headroom under the game's sounds
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(buf[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  const auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  const auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto tag = [&](const char* t) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(t[k]));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return out;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate,
              std::string* error) {
  struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<FILE, Closer> f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    if (error) *error = "cannot open " + path + " for writing";
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeWav(samples, rate);
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
      std::fflush(f.get()) != 0) {
    if (error) *error = "write failed for " + path;
    return false;
  }
  return true;
}

}  // namespace vz::front
