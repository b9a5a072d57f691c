// Frame time and application settings, read by components during a frame.
#pragma once

namespace vz {

namespace Time {
float deltaTime();  // this frame's game delta (0.02 inside FixedUpdate; 0 while paused)
float unscaledDeltaTime();
float time();          // game time: sum of the deltas, stands still while paused
float unscaledTime();  // wall time of the frames run, unclamped
float fixedTime();
int frameCount();
constexpr float fixedDeltaTime = 0.02f;
constexpr float maximumDeltaTime = 1.0f / 3.0f;
constexpr int maxFixedStepsPerFrame = 8;
}  // namespace Time

namespace Application {
void SetTargetFrameRate(int fps);
int targetFrameRate();  // -1 until set
bool isPaused();
bool isFocused();
void Quit();  // a request: the front/driver sees Runtime::quitRequested() and ends
}  // namespace Application

namespace QualitySettings {
void SetPixelLightCount(int count);
int pixelLightCount();
}  // namespace QualitySettings

}  // namespace vz
