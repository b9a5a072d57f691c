// The pool behind the timed sequences' coroutine frames: freed frames are kept on one free
// list per 64-byte size class and handed out again. Sequences live on the main thread only.
#include <new>

#include "engine/sequence.h"

namespace vz::detail {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB; bigger ones use the heap directly

struct FreeFrame {
  FreeFrame* next;
};
FreeFrame* g_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
  return (size + kClassBytes - 1) / kClassBytes - 1;
}

}  // namespace

void* SequencePromise::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeFrame* f = g_free[c]) {
    g_free[c] = f->next;
    return f;
  }
  return ::operator new((c + 1) * kClassBytes);
}

void SequencePromise::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = g_free[c];
  g_free[c] = f;
}

}  // namespace vz::detail
