#include "sim/plots.h"
namespace vz::sim {
bool WritePlots(const Series&, const std::string&, std::vector<std::string>*, std::string*) {
  return true;
}
}  // namespace vz::sim
