// Mouse events for the window tests, in window points (the virtual display has one pixel per
// point), pushed on SDL's queue for the next frame to read.
#pragma once

#include <SDL.h>

#include "engine/math.h"

namespace vz::test_support {

// `motionState` is the button mask a motion event reports held (0: a hover).
inline void PushMouse(Uint32 type, Vector2 p, Uint8 button = SDL_BUTTON_LEFT,
                      Uint32 motionState = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = static_cast<int>(p.y);
    e.motion.state = motionState;
  } else {
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    e.button.button = button;
    e.button.clicks = 1;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

}  // namespace vz::test_support
