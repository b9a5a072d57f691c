// A steady window frame (demo scene, nothing changing) makes no heap allocation in our code:
// drawing walks the tree without copies and reuses its vertex and text caches. SDL's own
// allocations go through malloc and are not counted here.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime.h"
#include "front/window.h"
#include "tests/front/demo_scene.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/allocation_counter.h"


namespace vz {
namespace {

const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

TEST(SteadyWindowFrame, MakesNoAllocation) {
  ASSERT_TRUE(kLibrariesPinned);
  front_demo::Register();
  auto runtime = std::make_unique<Runtime>();
  runtime->Boot(front_demo::kScene);
  front::Window window;
  front::WindowOptions o;
  o.pace = false;
  o.vsync = false;
  ASSERT_TRUE(window.Open(o)) << "no display: run under xvfb-run";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));  // caches fill
  const long long before = allocation_counter::Now();
  for (int i = 0; i < 120; ++i) window.RunFrame(1.0f / 60);
  EXPECT_EQ(allocation_counter::Now() - before, 0) << "over 120 frames";
  window.Close();
}

}  // namespace
}  // namespace vz
