// The driver's demo scene set (test-only, not game content).
#pragma once

#include <string>

namespace vz::demo {
void RegisterDemoScenes();
std::string FirstDemoScene();
}  // namespace vz::demo
