// A steady window frame (demo scene, nothing changing) makes no heap allocation in our code:
// drawing walks the tree without copies and reuses its vertex and text caches. SDL's own
// allocations go through malloc and are not counted here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/runtime.h"
#include "front/window.h"
#include "tests/front/demo_scene.h"
#include "tests/front/pin_libraries.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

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
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 120; ++i) window.RunFrame(1.0f / 60);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "over 120 frames";
  window.Close();
}

}  // namespace
}  // namespace vz
