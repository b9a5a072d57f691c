// Timed sequences: C++20 coroutines owned by a component.
//   Sequence Blink() { co_await Wait{0.2f}; ... }      StartCoroutine(Blink());
// The first step runs inside StartCoroutine; later steps resume at step 6 of a frame.
// `co_await OtherSequence()` runs the inner one to its end first (its first step at once).
// Do not write sequences as capturing lambdas: the lambda object dies before the
// sequence does; use member functions or free functions taking parameters by value.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/object.h"

namespace vz {

struct Wait {  // game time: ends at the first step 6 at which `seconds` have passed
  float seconds;
};
struct WaitRealtime {  // wall time, runs on while game time is paused
  float seconds;
};
struct NextFrame {};
// Checked at every step 6.
// GCC 12 destroys the temporaries of a `co_await` expression twice. So this awaitable is
// trivially destructible (the sequence takes over and frees the predicate when it awaits),
// and a predicate whose captures have destructors must be a named variable:
//   auto done = [request] { return request->isDone(); };
//   co_await WaitUntil{done};
struct WaitUntil {
  template <class F>
  WaitUntil(F&& f)  // NOLINT: implicit, so it reads as WaitUntil{lambda}
      : pred(new std::function<bool()>(std::forward<F>(f))) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "name a predicate that captures objects with destructors before co_await");
  }
  std::function<bool()>* pred;
};

namespace detail {
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until, Child };

double GameTimeNow();         // the current runtime's game time (0 without one)
double RealTimeNow();         // its wall time
int64_t FrameNow();           // its frame count
void LogSequenceException();  // logs the exception a sequence step threw

struct SequencePromise {
  WaitKind kind = WaitKind::None;
  double since = 0;
  float seconds = 0;
  int64_t frame = 0;
  std::function<bool()> pred;
  std::coroutine_handle<SequencePromise> child;         // awaited inner sequence
  std::coroutine_handle<SequencePromise> continuation;  // outer sequence awaiting this one
  bool executing = false;
  bool stopRequested = false;
  int64_t lastResumeFrame = -1;

  ~SequencePromise() {
    if (child) child.destroy();
  }
  // Frames come from a pool of freed frames, so a component that starts a sequence every
  // few seconds (a wandering avatar, an income ticker) allocates nothing once warmed up.
  static void* operator new(std::size_t size);                          // a frame from the pool
  static void operator delete(void* frame, std::size_t size) noexcept;  // back to the pool
  Sequence get_return_object();  // the Sequence that owns this frame
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> h) noexcept {
      if (auto c = h.promise().continuation) return c;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { LogSequenceException(); }

  struct Suspend {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  Suspend await_transform(Wait w) {
    kind = WaitKind::GameTime;
    since = GameTimeNow();
    seconds = w.seconds > 0 ? w.seconds : 0;  // negative or NaN: no wait
    return {};
  }
  Suspend await_transform(WaitRealtime w) {
    kind = WaitKind::RealTime;
    since = RealTimeNow();
    seconds = w.seconds > 0 ? w.seconds : 0;  // negative or NaN: no wait
    return {};
  }
  Suspend await_transform(NextFrame) {
    kind = WaitKind::NextFrame;
    frame = FrameNow();
    return {};
  }
  Suspend await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    std::unique_ptr<std::function<bool()>> owned(w.pred);
    pred = std::move(*owned);
    return {};
  }
  struct ChildAwaiter {
    std::coroutine_handle<SequencePromise> inner;
    std::coroutine_handle<SequencePromise> outer{};
    bool await_ready() const noexcept { return !inner; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> o) noexcept {
      outer = o;
      o.promise().kind = WaitKind::Child;
      o.promise().child = inner;
      inner.promise().continuation = o;
      return inner;  // its first step runs now
    }
    void await_resume() noexcept {
      if (!outer) return;
      auto& p = outer.promise();
      if (p.child) p.child.destroy();  // finished: suspended at its final point
      p.child = {};
      p.kind = WaitKind::None;
    }
  };
  ChildAwaiter await_transform(Sequence inner);  // `co_await inner`: runs it to its end first
};
}  // namespace detail

class Sequence {
 public:
  using promise_type = detail::SequencePromise;
  using Handle = std::coroutine_handle<promise_type>;
  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  // Gives up the frame to the caller (the component that runs it).
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  explicit operator bool() const { return bool(h_); }

 private:
  Handle h_;
};

namespace detail {
inline Sequence SequencePromise::get_return_object() {
  return Sequence(std::coroutine_handle<SequencePromise>::from_promise(*this));
}
inline SequencePromise::ChildAwaiter SequencePromise::await_transform(Sequence inner) {
  // The outer promise now owns the inner frame (destroyed when the outer resumes or dies).
  return ChildAwaiter{inner.Release()};
}
}  // namespace detail

}  // namespace vz
