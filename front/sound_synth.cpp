// Each effect is a few enveloped tones (sine partials, optionally gliding) and, for the knocks,
// a burst of filtered noise from a fixed seed, so every build makes the same bytes.
#include "front/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace vz::front {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Tone {
  double at;      // start, seconds
  double length;  // seconds, release included
  double hz;      // start pitch
  double toHz;    // end pitch (a glide); 0: steady
  double amp;
  double attack;  // seconds
  double decay;   // exponential time constant, seconds
  double bright;  // weight of the 2nd and 3rd partials
};

void AddTone(std::vector<float>& buf, int rate, const Tone& t) {
  const size_t start = static_cast<size_t>(t.at * rate);
  const size_t n = static_cast<size_t>(t.length * rate);
  double phase = 0;
  for (size_t i = 0; i < n && start + i < buf.size(); ++i) {
    const double s = static_cast<double>(i) / rate;
    const double f = t.toHz > 0 ? t.hz + (t.toHz - t.hz) * (s / t.length) : t.hz;
    phase += 2 * kPi * f / rate;
    double env = s < t.attack ? s / t.attack : std::exp(-(s - t.attack) / t.decay);
    // A short fade at the very end, so no effect stops with a click.
    env *= std::min(1.0, (t.length - s) / 0.01);
    const double v =
        std::sin(phase) + t.bright * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
    buf[start + i] += static_cast<float>(t.amp * env * v);
  }
}

// Low-passed noise with a fast decay: the knock of wood, the click of a finger.
void AddKnock(std::vector<float>& buf, int rate, double at, double length, double amp, double decay,
              double smooth) {
  uint32_t seed = 0x9E3779B9u;
  const size_t start = static_cast<size_t>(at * rate);
  const size_t n = static_cast<size_t>(length * rate);
  double lp = 0;
  for (size_t i = 0; i < n && start + i < buf.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    lp += (white - lp) * smooth;
    const double s = static_cast<double>(i) / rate;
    const double attack = std::min(1.0, s / 0.002);  // a 2 ms onset: a knock, not a click
    buf[start + i] += static_cast<float>(amp * attack * std::exp(-s / decay) * lp);
  }
}

double Note(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

bool IsEffectClip(std::string_view clip) {
  return std::find(kEffectClips.begin(), kEffectClips.end(), clip) != kEffectClips.end();
}

std::vector<int16_t> SynthesizeEffect(std::string_view clip, int rate) {
  if (!IsEffectClip(clip) || rate <= 0) return {};
  double seconds = 0.3;
  std::vector<Tone> tones;
  struct Knock {
    double at, length, amp, decay, smooth;
  };
  std::vector<Knock> knocks;
  if (clip == "sfx_tap") {
    seconds = 0.08;
    tones.push_back({0, 0.07, 1400, 900, 0.5, 0.002, 0.018, 0.2});
    knocks.push_back({0, 0.02, 0.25, 0.004, 0.6});
  } else if (clip == "sfx_clapperboard") {
    seconds = 0.2;
    knocks.push_back({0, 0.16, 1.0, 0.03, 0.35});
    tones.push_back({0, 0.12, 190, 120, 0.6, 0.001, 0.03, 0.4});
  } else if (clip == "sfx_recording_done") {
    seconds = 0.75;
    const int notes[3] = {72, 76, 79};
    for (int k = 0; k < 3; ++k)
      tones.push_back({0.11 * k, 0.75 - 0.11 * k, Note(notes[k]), 0, 0.35, 0.005, 0.22, 0.35});
  } else if (clip == "sfx_collect") {
    seconds = 0.32;
    tones.push_back({0, 0.16, Note(79), 0, 0.4, 0.003, 0.07, 0.4});
    tones.push_back({0.08, 0.24, Note(84), 0, 0.45, 0.003, 0.1, 0.4});
  } else if (clip == "sfx_coins") {
    seconds = 0.5;
    const int notes[4] = {88, 91, 89, 93};
    for (int k = 0; k < 4; ++k)
      tones.push_back({0.07 * k, 0.5 - 0.07 * k, Note(notes[k]), 0, 0.28, 0.001, 0.06, 0.6});
  } else if (clip == "sfx_purchase") {
    seconds = 0.42;
    tones.push_back({0, 0.12, Note(76), 0, 0.4, 0.002, 0.05, 0.3});
    tones.push_back({0.07, 0.35, Note(83), 0, 0.45, 0.002, 0.12, 0.5});
    knocks.push_back({0, 0.05, 0.2, 0.01, 0.8});
  } else if (clip == "sfx_no_coins") {
    seconds = 0.36;
    tones.push_back({0, 0.16, 240, 210, 0.45, 0.004, 0.2, 0.9});
    tones.push_back({0.17, 0.19, 200, 150, 0.45, 0.004, 0.2, 0.9});
  } else if (clip == "sfx_room_move") {
    seconds = 1.2;
    const int notes[5] = {60, 64, 67, 72, 76};
    for (int k = 0; k < 5; ++k)
      tones.push_back({0.1 * k, 1.2 - 0.1 * k, Note(notes[k]), 0, 0.3, 0.006, 0.35, 0.3});
    tones.push_back({0.5, 0.7, Note(48), 0, 0.3, 0.02, 0.4, 0.2});
  } else if (clip == "sfx_unlock") {
    seconds = 0.8;
    const int notes[4] = {79, 83, 86, 91};
    for (int k = 0; k < 4; ++k)
      tones.push_back({0.06 * k, 0.8 - 0.06 * k, Note(notes[k]), 0, 0.3, 0.002, 0.18, 0.5});
  }
  std::vector<float> buf(static_cast<size_t>(seconds * rate), 0.0f);
  for (const Tone& t : tones) AddTone(buf, rate, t);
  for (const Knock& k : knocks) AddKnock(buf, rate, k.at, k.length, k.amp, k.decay, k.smooth);

  float peak = 0;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0 ? 0.7f / peak : 0.0f;
  std::vector<int16_t> out(buf.size());
  for (size_t i = 0; i < buf.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(buf[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace vz::front
