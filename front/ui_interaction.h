// The parts of touch handling the runtime leaves to the window: dragging slider
// handles and the inertia of a scroll view after a flick. Both read the touches the
// runtime saw this frame (Input), so scripted and real input behave the same.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/ui.h"

namespace vz::front {

// The value a slider takes for a pointer at screen x: the rect's width is the handle's
// travel, as the runtime maps a tap and as the window draws the handle.
float SliderValueAt(const Slider& s, const Rect& screenRect, float x);

class UiInteraction {
 public:
  // After Runtime::Frame: follows this frame's touches. `dt` is the frame's wall delta.
  void AfterFrame(float dt);
  bool inertiaActive() const { return static_cast<bool>(inertia_.scroll); }
  void Reset();

  float decelerationRate = 0.135f;  // velocity kept after one second, as the phone engine

 private:
  struct SliderDrag {
    int finger;
    Ref<Slider> slider;
  };
  struct ScrollDrag {
    int finger;
    Ref<ScrollRect> scroll;
    Vector2 velocity;  // pixels per second, smoothed
  };
  struct Inertia {
    Ref<ScrollRect> scroll;
    Vector2 velocity;
  };
  std::vector<SliderDrag> sliders_;
  std::vector<ScrollDrag> scrolls_;
  Inertia inertia_;
};

}  // namespace vz::front
