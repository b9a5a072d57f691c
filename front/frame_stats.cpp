/*
 * Keeps the latest frame times in two parallel rings and picks percentiles from a copy of the
 * filled part.
 */
#include "front/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz::front {

void FrameTimer::Add(double logicMs, double drawMs) {
  const size_t i = count_ % kCapacity;
  logic_[i] = static_cast<float>(logicMs);
  draw_[i] = static_cast<float>(drawMs);
  ++count_;
}

double FrameTimer::Percentile(const std::array<float, kCapacity>& ring, size_t n, double p) {
  if (n == 0) return 0;
  // Copied because nth_element reorders its input; slot order does not matter to a percentile.
  std::vector<float> v(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(n));
  // With n = 10 and p = 95, rank is ceil(9.5) = 10, so k = 9, the largest sample.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(n));
  const size_t k = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

double FrameTimer::LogicPercentile(double p) const {
  return Percentile(logic_, count(), p);
}
double FrameTimer::DrawPercentile(double p) const {
  return Percentile(draw_, count(), p);
}

}  // namespace vz::front
