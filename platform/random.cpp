// One Mersenne twister for the whole game, with the driver's queue of forced draws.
#include "platform/random.h"

#include <algorithm>
#include <deque>
#include <random>

#include "platform/internal.h"

namespace vz {
namespace {

// Answers integer and float draws from one shared state: a value queued beforehand is returned
// first, in queue order, otherwise the engine supplies one. Integer, ambient and float draws each
// use up only their own queue, but their unforced draws all advance the same engine. ResetRandom
// empties the queues and reseeds, while Seed leaves queued values waiting.
struct RandomState {
  std::mt19937 engine{std::random_device{}()};
  std::deque<int32_t> ints;
  std::deque<float> floats;
  std::deque<int32_t> ambientInts;
};
RandomState& state() {
  static RandomState s;
  return s;
}

void SeedEngine(RandomState& s, uint64_t seed) {
  std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  s.engine.seed(seq);
}

}  // namespace

namespace platform_detail {
void ResetRandom(std::optional<uint64_t> seed) {
  auto& s = state();
  s.ints.clear();
  s.floats.clear();
  s.ambientInts.clear();
  if (seed)
    SeedEngine(s, *seed);
  else
    SeedEngine(s, (static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}());
}
}  // namespace platform_detail

namespace Random {

namespace {
int32_t Draw(std::deque<int32_t>& forced, int32_t minInclusive, int32_t maxExclusive) {
  auto& s = state();
  if (!forced.empty()) {
    // A forced value is returned as queued, without a range check, and the engine does not
    // advance.
    int32_t v = forced.front();
    forced.pop_front();
    return v;
  }
  // An empty or reversed range takes nothing from the engine; returning here also keeps span above
  // zero for the modulo.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Unbiased: reject the top slice of the 32-bit range that does not divide evenly.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // For span 10, 2^32 % 10 is 6, so limit is 4294967290 and the six values from there up are drawn
  // again.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t x;
  do x = s.engine();
  while (x >= limit);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(x % span));
}
}  // namespace

int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
  return Draw(state().ints, minInclusive, maxExclusive);
}

int32_t AmbientRange(int32_t minInclusive, int32_t maxExclusive) {
  return Draw(state().ambientInts, minInclusive, maxExclusive);
}

float Range(float minInclusive, float maxInclusive) {
  auto& s = state();
  if (!s.floats.empty()) {
    float v = s.floats.front();
    s.floats.pop_front();
    return v;
  }
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  uint32_t bits = s.engine() >> 8;
  if (bits == 0) return minInclusive;
  if (bits == (1u << 24) - 1) return maxInclusive;
  float u = static_cast<float>(bits) / 16777215.0f;
  float v = minInclusive + (maxInclusive - minInclusive) * u;
  // The bounds may come reversed, but std::clamp needs them in order; the clamp catches rounding
  // that lands just outside.
  float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(v, lo, hi);
}

void Seed(uint64_t seed) {
  SeedEngine(state(), seed);
}
void QueueInt(int32_t value) {
  state().ints.push_back(value);
}
void QueueFloat(float value) {
  state().floats.push_back(value);
}
void QueueAmbientInt(int32_t value) {
  state().ambientInts.push_back(value);
}

}  // namespace Random
}  // namespace vz
