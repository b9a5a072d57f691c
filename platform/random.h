// The game's one random source (Unity's Random). Seedable with --seed; unseeded it
// starts from the OS entropy. Draws are reproducible across compilers (own mapping
// over a 32-bit Mersenne twister). The driver's `rng` queue overrides single draws; the room's
// ambient life (the wandering avatar) draws from the same engine but takes forced values only
// from a queue of its own, so a walk never takes a value a script forced for a result or a chat.
#pragma once

#include <cstdint>

namespace vz::Random {
int32_t Range(int32_t minInclusive, int32_t maxExclusive);  // returns min when max <= min
float Range(float minInclusive, float maxInclusive);        // both ends included
void Seed(uint64_t seed);                                   // restarts the source from `seed`
void QueueInt(int32_t value);  // the next integer draw returns value (FIFO)
void QueueFloat(float value);  // the next float draw returns value (FIFO)
int32_t AmbientRange(int32_t minInclusive, int32_t maxExclusive);  // as Range, own queue
void QueueAmbientInt(int32_t value);  // the next ambient draw returns value (FIFO)
}  // namespace vz::Random
