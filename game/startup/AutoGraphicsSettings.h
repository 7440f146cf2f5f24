// Picks a graphics quality for the device when its scene starts (memory,
// processor count, graphics chip name), applies the matching preset and frame
// rate, then watches the first 10 seconds of game time and drops to the lowest
// quality when the average frame rate stays under 25.
//
// Reads the SystemInfo and Quality services of the world; without a Quality
// service the choice is only logged.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace jp {

class AutoGraphicsSettings : public Component {
 public:
  enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

  QualityLevel DetectQualityLevel();
  void ApplyQualitySettings(QualityLevel level);
  // The frame-rate check: counts frames and game time until 10 s have passed.
  Routine MonitorPerformance();

  void OnFirstRun() override;

  static std::string_view LevelName(QualityLevel level);

 private:
  Routine StartRoutine();
};

}  // namespace jp
