// Weak references between scene objects. A Ref knows when its target is destroyed:
// it is then false, and using it logs an error and throws MissingReference, which the
// runtime catches around every hook, listener, sequence step and tween callback.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/object.h"

namespace vz {

struct MissingReference : std::runtime_error {
  using runtime_error::runtime_error;
};

namespace detail {
// Logs the dead or unset reference and throws MissingReference.
[[noreturn]] void ThrowMissingReference(std::string_view type, const Liveness* life);
template <class T>
// T's class name without namespaces, for the log.
std::string_view TypeNameOf() {
  std::string_view p = __PRETTY_FUNCTION__;
  size_t s = p.find("T = ");
  if (s == std::string_view::npos) return "object";
  s += 4;
  size_t e = p.find_first_of(";]", s);
  std::string_view n = p.substr(s, e - s);
  size_t lt = n.find('<');
  size_t colon = n.substr(0, lt).rfind("::");  // the class name without namespaces
  if (colon != std::string_view::npos) n.remove_prefix(colon + 2);
  return n;
}
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) {
      life_ = p->liveness();
      detail::Retain(life_);
    }
  }
  Ref(T& r) : Ref(&r) {}
  Ref(const Ref& o) : p_(o.p_), life_(o.life_) { detail::Retain(life_); }
  Ref(Ref&& o) noexcept : p_(o.p_), life_(o.life_) {
    o.p_ = nullptr;
    o.life_ = nullptr;
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    std::swap(life_, o.life_);
    return *this;
  }
  ~Ref() { detail::Release(life_); }

  explicit operator bool() const { return p_ && life_->alive; }  // set and its target alive
  T* Get() const { return *this ? p_ : nullptr; }                // nullptr when dead, no log
  T* operator->() const { return &Checked(); }                   // dead: logs and throws
  T& operator*() const { return Checked(); }                     // dead: logs and throws
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T& Checked() const {
    if (!*this) detail::ThrowMissingReference(detail::TypeNameOf<T>(), life_);
    return *p_;
  }
  T* p_ = nullptr;
  detail::Liveness* life_ = nullptr;
};

}  // namespace vz
