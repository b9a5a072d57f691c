// CPU time per frame, split into logic (the runtime's frame) and drawing, for
// `--frame-stats`. Samples live in a fixed ring so recording costs no allocation.
#pragma once

#include <array>
#include <cstddef>

namespace vz::front {

class FrameTimer {
 public:
  static constexpr size_t kCapacity = 1 << 14;  // the last ~4.5 minutes at 60 fps

  void Add(double logicMs, double drawMs);
  size_t count() const { return count_ < kCapacity ? count_ : kCapacity; }
  // Percentile p in [0, 100] by nearest rank; 0 when nothing was recorded.
  double LogicPercentile(double p) const;
  double DrawPercentile(double p) const;

 private:
  static double Percentile(const std::array<float, kCapacity>& ring, size_t n, double p);
  std::array<float, kCapacity> logic_{};
  std::array<float, kCapacity> draw_{};
  size_t count_ = 0;
};

}  // namespace vz::front
