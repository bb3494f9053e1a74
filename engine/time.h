// Frame time. Fixed steps run on scaled time through an accumulator: time scale 0 stops them,
// 0.01 slows them. Inside FixedUpdate, deltaTime reads fixedDeltaTime.
#pragma once
#include <cstdint>

namespace eng {
struct Time {
  static inline float deltaTime = 0;           // scaled frame time (fixedDeltaTime inside a fixed step)
  static inline float unscaledDeltaTime = 0;   // real frame time
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  static inline float maximumDeltaTime = 1.f / 3.f;  // a long frame never runs more than this much scaled time
  static inline double time = 0;               // scaled seconds since start-up
  static inline double unscaledTime = 0;
  static inline double fixedTime = 0;
  static inline double realtimeSinceStartup = 0;
  static inline int64_t frameCount = 0;
  static inline bool inFixedStep = false;
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedStep = false;
  }
};
}  // namespace eng
