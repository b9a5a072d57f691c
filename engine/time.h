// Frame time and application settings, read by components during a frame.
#pragma once

namespace vz {

namespace Time {
float deltaTime();          // this frame's game delta (0.02 inside FixedUpdate; 0 while paused)
float unscaledDeltaTime();  // the wall time since the last frame, unclamped
float time();               // game time: sum of the deltas, stands still while paused
float unscaledTime();       // wall time of the frames run, unclamped
float fixedTime();          // game time of the physics steps
int frameCount();           // frames run so far
constexpr float fixedDeltaTime = 0.02f;
constexpr float maximumDeltaTime = 1.0f / 3.0f;
constexpr int maxFixedStepsPerFrame = 8;
}  // namespace Time

namespace Application {
void SetTargetFrameRate(int fps);  // the window paces its frames to it
int targetFrameRate();             // -1 until set
bool isPaused();                   // the game is in the background
bool isFocused();                  // the game has the focus
void Quit();  // a request: the front/driver sees Runtime::quitRequested() and ends
}  // namespace Application

namespace QualitySettings {
void SetPixelLightCount(int count);  // a display setting, kept for the game to read
int pixelLightCount();               // 4 until set
}  // namespace QualitySettings

}  // namespace vz
