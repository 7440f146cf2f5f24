// The vibration service: buzzes the device for a number of milliseconds.
//
// The motor is whatever the platform found (a phone's vibrator, a gamepad's
// rumble); without one, as in headless runs and tests, each request is
// recorded instead so that tests can check what would have buzzed. Callers
// check the stored "vibration" setting themselves; this service does not.
#pragma once

#include <vector>

namespace jp {

class Log;
class Time;

class VibrationMotor {
 public:
  virtual ~VibrationMotor() = default;
  // Starts a buzz of `milliseconds`, replacing one in progress. False when no
  // device could buzz (nothing is plugged in); not an error.
  virtual bool Rumble(int milliseconds) = 0;
};

struct VibrationRecord {
  int milliseconds = 0;
  double realTime = 0;  // seconds of the world's real time at the request
};

class Vibration {
 public:
  // Longer requests are cut to this, so a bad scene value cannot buzz for minutes.
  static constexpr int kMaxMilliseconds = 5000;

  // Both must outlive the service; `time` stamps the records.
  Vibration(const Time& time, Log& log);

  // Prepares the service; the game calls it at scene start. Our motors need no
  // preparation, so it only marks the service as used.
  void Init() { initialised_ = true; }
  bool Initialised() const { return initialised_; }

  // A request of 0 ms or less does nothing (with a warning, once).
  void Vibrate(int milliseconds);

  // Non-owning; null records instead of buzzing.
  void SetMotor(VibrationMotor* motor) { motor_ = motor; }
  // What was asked for while no motor was set, in order.
  const std::vector<VibrationRecord>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  const Time& time_;
  Log& log_;
  VibrationMotor* motor_ = nullptr;
  std::vector<VibrationRecord> history_;
  bool initialised_ = false;
};

}  // namespace jp
