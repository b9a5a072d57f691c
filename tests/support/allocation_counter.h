// Counts heap allocations by replacing the global operator new, for the benchmarks and tests
// that hold a steady frame to none. Include it in exactly ONE source file of an executable:
// the definitions below become that program's operator new and delete.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace vz::allocation_counter {
inline std::atomic<long long> total{0};  // every operator new since the program started
inline long long Now() {
  return total.load(std::memory_order_relaxed);
}
}  // namespace vz::allocation_counter

// The replacements pair malloc with free themselves; GCC cannot see that. The nothrow forms
// are counted too: std::stable_sort and friends allocate through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  vz::allocation_counter::total.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  vz::allocation_counter::total.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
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
