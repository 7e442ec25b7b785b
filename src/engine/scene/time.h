// Game time: scaled time drives gameplay and physics, unscaled time keeps the UI alive when paused.
#pragma once

namespace sluice {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  float fixedDeltaTime = kFixedDeltaTime;
  long frameCount = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;  // while physics-step hooks run, deltaTime reads as the fixed step
};

}  // namespace sluice
