// Automatic graphics quality: device class from memory, processors and chip
// name; a one-off frame-rate check over the first 10 s of game time.
#include "game/startup/AutoGraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Quality.h"
#include "engine/render/SystemInfo.h"

namespace jp {

namespace {

// A float in the shortest form that reads back as the same value ("60", "24.9").
std::string GeneralFormat(float value) {
  char buffer[32];
  // The shortest form of a float fits well within 32 characters, so the error code is not checked.
  // to_chars writes no terminating zero, hence the string is built from the pointer range.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Case-sensitive, so the caller lowers the chip name first and passes lower-case words.
bool Contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

}  // namespace

std::string_view AutoGraphicsSettings::LevelName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "Low";
    case QualityLevel::Medium: return "Medium";
    case QualityLevel::High: return "High";
  }
  return "Low";
}

// The class's own StartRoutine hides the base one. The inner call creates the coroutine and the
// qualified outer call runs it.
void AutoGraphicsSettings::OnFirstRun() { Component::StartRoutine(StartRoutine()); }

Routine AutoGraphicsSettings::StartRoutine() {
  co_await WaitSeconds{0.5f};
  const QualityLevel level = DetectQualityLevel();
  ApplyQualitySettings(level);
  GetLog().Info("Graphics set to: " + std::string(LevelName(level)));
  // Started after the preset is applied, so the frames counted are drawn with the chosen quality.
  Component::StartRoutine(MonitorPerformance());
}

AutoGraphicsSettings::QualityLevel AutoGraphicsSettings::DetectQualityLevel() {
  const SystemInfo* device = GetWorld().GetService<SystemInfo>();
  // Stands in when the world has no SystemInfo service, so the tests below need no null check.
  const SystemInfo none;
  const SystemInfo& info = device ? *device : none;
  const int memory = info.memoryMB;
  const int processors = info.processorCount;
  std::string gpu = info.graphicsDeviceName;
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  std::transform(gpu.begin(), gpu.end(), gpu.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

  // A renderer that draws on the processor is weaker than any chip: the richest
  // preset would take a tenth of a second a frame until the frame-rate check.
  const bool softwareRenderer = Contains(gpu, "llvmpipe") || Contains(gpu, "softpipe") ||
                                Contains(gpu, "swiftshader") || Contains(gpu, "software");
  const bool weakChip = softwareRenderer || Contains(gpu, "powervr") || Contains(gpu, "mali-400") ||
                        Contains(gpu, "adreno 3");
  const bool commonChip = Contains(gpu, "mali") || Contains(gpu, "adreno") || Contains(gpu, "tegra");
  // The weak test must come first, as "mali-400" also contains "mali" and would otherwise pass as
  // Medium. One poor value is enough for Low: 8000 MB with 4 processors gives Low, while 8000 MB,
  // 8 processors and a "mali-g78" give Medium.
  if (memory <= 2000 || processors < 5 || weakChip) return QualityLevel::Low;
  if (memory <= 4000 || commonChip) return QualityLevel::Medium;
  return QualityLevel::High;
}

void AutoGraphicsSettings::ApplyQualitySettings(QualityLevel level) {
  if (Quality* quality = GetWorld().GetService<Quality>()) {
    switch (level) {
      case QualityLevel::High:
        // High takes the last preset, so appending one changes High alone; Medium and Low are tied
        // to indices 2 and 0.
        quality->SetQualityLevel(quality->PresetCount() - 1, true);
        quality->targetFrameRate = 60;
        break;
      case QualityLevel::Medium:
        quality->SetQualityLevel(2, true);
        quality->targetFrameRate = 45;
        break;
      case QualityLevel::Low:
        quality->SetQualityLevel(0, true);
        quality->targetFrameRate = 30;
        break;
    }
  } else {
    GetLog().WarningOnce("AutoGraphicsSettings:no-quality",
                         "AutoGraphicsSettings: no Quality service in the world; the quality level is not applied");
  }
  GetLog().Info("Applied Quality: " + std::string(LevelName(level)));
}

Routine AutoGraphicsSettings::MonitorPerformance() {
  float timer = 0;
  std::int32_t frameCount = 0;
  while (timer < 10) {
    ++frameCount;
    timer += GetWorld().time.DeltaTime();
    // Yields until the next frame, so each pass counts one frame and adds its duration.
    co_await NextFrame{};
  }
  // The loop ends only once timer has reached 10, so the divisor is never zero.
  const float average = static_cast<float>(frameCount) / timer;
  GetLog().Info("Average FPS over 10s: ", GeneralFormat(average));
  // 240 frames in 10 s average 24 and drop to Low; 250 average exactly 25 and change nothing. The
  // check can lower quality but never raise it, and it runs once per start. The limit lies below
  // Low's target of 30, so a device holding that target passes.
  if (average < 25) {
    GetLog().Warning("Low average FPS detected! Switching to Low Quality.");
    ApplyQualitySettings(QualityLevel::Low);
  }
}

}  // namespace jp
