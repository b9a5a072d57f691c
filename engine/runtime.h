// The frame loop. The window (front/) and the script driver (driver/) own one Runtime
// and call Frame() once per frame. One frame, in order:
//   1 scene load applied (Boot, async replacement)   2 pending Start
//   3 FixedUpdate steps of 0.02 s (at most 8)         4 input becomes visible, taps
//   5 Update   6 sequences resume   7 tweens advance   8 LateUpdate
//   9 events posted from other threads                10 destructions, then a sync scene load
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace vz {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchPoint {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin top-left
  Vector2 deltaPosition;  // since the previous frame
  float deltaTime = 0;    // since its last change
  TouchPhase phase = TouchPhase::Began;
};

namespace detail {
struct World;
}

class Runtime {
 public:
  Runtime();   // becomes Runtime::Current(); one at a time
  ~Runtime();  // destroys every object (no OnApplicationQuit: call Quit() for that)
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  static Runtime& Current();  // no runtime: logs and throws std::logic_error
  static Runtime* CurrentOrNull();  // the current runtime, or null when there is none

  void Boot(std::string_view firstScene);  // applied at step 1 of the next Frame
  void Frame(float wallDeltaSeconds);      // does nothing while paused
  // Game-side application events. Each is sent only on a change.
  void SetPaused(bool paused);  // OnApplicationPause; the front sends focus(false) first
  void SetFocus(bool focused);  // OnApplicationFocus
  // OnApplicationQuit to everything, then destroys every object (persistent set too).
  // Boot may be called again afterwards (the driver's restart).
  void Quit();
  bool quitRequested() const;  // Application::Quit() was called by the game
  bool paused() const;         // SetPaused(true) is in force

  // Input for the next frame (visible at step 4).
  // Either hand over the whole touch list yourself (phases included, used once)...
  void SetTouches(std::vector<TouchPoint> touches);
  // ...or report fingers and let the runtime derive phases, deltas and times.
  void TouchDown(int fingerId, Vector2 screenPos);  // a finger lands (Began)
  void TouchMove(int fingerId, Vector2 screenPos);  // a finger down moves (Moved)
  void TouchUp(int fingerId, Vector2 screenPos);    // a finger lifts (Ended)
  void PressBack();             // one press of the back key, seen by the next frame
  void SetBackHeld(bool held);  // the back key is held down (or released)
  void SetScreenSize(Vector2 pixels);  // default 1080 x 1920
  // Text typed into the focused InputField (a tap on a field focuses it).
  void TypeText(std::string_view utf8);
  void SubmitText();  // ends the edit of the focused field (onEndEdit)

  // Thread hand-over: queued from any thread, run on the main thread at step 9.
  static void PostToMainThread(std::function<void()> fn);

  detail::World& world() { return *world_; }  // the scene state this runtime owns

 private:
  std::unique_ptr<detail::World> world_;
  Runtime* previous_ = nullptr;
};

namespace Input {
int touchCount();                   // fingers on the screen this frame
const TouchPoint& GetTouch(int i);  // out of range: logs and returns a cancelled touch
bool backPressed();                 // pressed this frame
// This frame's press for one handler: true the first time it is asked for in a frame with a
// press, false after, so that one press is handled once.
bool UseBack();
bool backHeld();      // the back key is down this frame
Vector2 screenSize();  // the screen's size in pixels, as last set
}  // namespace Input

// The phone engine's Screen: the screen's size in whole pixels.
namespace Screen {
int width();   // screen width in whole pixels
int height();  // screen height in whole pixels
}  // namespace Screen

// Canvas taps move at most this many pixels between press and release.
constexpr float kTapSlopPixels = 10.0f;

}  // namespace vz
