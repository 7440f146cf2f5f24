// Game time and real time for one world.
#pragma once

#include <cstdint>

namespace jp {

class Time {
 public:
  // A frame never advances time by more than this, so a hitch cannot tunnel physics.
  static constexpr float kMaxDelta = 0.1f;

  // Starts a new frame of `realDelta` seconds (clamped to [0, kMaxDelta]).
  void BeginFrame(float realDelta);

  double GameTime() const { return gameTime_; }      // seconds of game time since start
  double RealTime() const { return realTime_; }      // seconds of real time since start
  float DeltaTime() const { return delta_; }         // this frame's game-time step (0 while paused)
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::int64_t FrameCount() const { return frameCount_; }

  // Fixed-delta mode: every frame lasts exactly this many seconds, whatever the clock says.
  void SetFixedDelta(float seconds) { fixedDelta_ = seconds; }
  float FixedDelta() const { return fixedDelta_; }  // 0 when off
  bool IsFixedDelta() const { return fixedDelta_ > 0; }

 private:
  double gameTime_ = 0;
  double realTime_ = 0;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  float timeScale_ = 1;
  float fixedDelta_ = 0;
  std::int64_t frameCount_ = 0;
};

}  // namespace jp
