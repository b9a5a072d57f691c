// 32-bit amounts that never wrap: coins, likes and followers are int32 in the save, and a huge
// draw, a damaged preference or a long absence must stop at the limit instead of turning
// negative.
#pragma once

#include <cstdint>
#include <limits>

namespace vz {

// Toward zero, clamped to the int32 range; NaN is 0.
constexpr int32_t ToInt32(float f) {
  if (f != f) return 0;  // NaN (std::isnan is not constexpr before C++23)
  if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

// A 64-bit count clamped to the int32 range.
constexpr int32_t ClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// a + b, clamped to the int32 range.
constexpr int32_t AddSaturated(int32_t a, int64_t b) {
  // b beyond +-2^62 cannot overflow the sum: it is clamped first, which gives the same result.
  constexpr int64_t kFar = int64_t{1} << 62;
  const int64_t add = b > kFar ? kFar : (b < -kFar ? -kFar : b);
  return ClampToInt32(static_cast<int64_t>(a) + add);
}

// into + the amount taken toward zero (ToInt32), clamped; NaN adds nothing.
constexpr int32_t AddFloatSaturated(int32_t into, float amount) {
  return AddSaturated(into, ToInt32(amount));
}

}  // namespace vz
