// The whole game behind a script session, one runtime frame per driver frame: what a test
// that plays the game through the driver hands the session.
#pragma once

#include "driver/session.h"
#include "engine/runtime.h"
#include "scenes/registry.h"

namespace vz::test_support {

inline driver::SessionHooks GameHooks() {
  driver::SessionHooks hooks;
  hooks.registerScenes = [] { scenes::RegisterGameScenes(); };
  hooks.firstScene = scenes::FirstScene();
  hooks.runFrame = [](float dt) {
    Runtime::Current().Frame(dt);
    return true;
  };
  return hooks;
}

}  // namespace vz::test_support
