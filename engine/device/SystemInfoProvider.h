// Fills the SystemInfo record the game reads (memory, processors, graphics
// device name) from the OS and, once the platform has a GL context, from the
// driver; command-line overrides win over both, so that the automatic quality
// choice can be tried for any device on any machine.
#pragma once

#include <optional>
#include <string>

#include "engine/render/SystemInfo.h"

namespace jp {

class World;

struct SystemInfoOverrides {
  std::optional<int> memoryMB;
  std::optional<int> processorCount;
  std::optional<std::string> graphicsDeviceName;  // --gpu-name
};

class SystemInfoProvider {
 public:
  // Reads memory and processor count from the OS; the device name stays empty
  // until SetGraphicsDeviceName.
  SystemInfoProvider();

  // The GL_RENDERER string of the context (the platform calls it after creating one).
  void SetGraphicsDeviceName(std::string name);
  void SetOverrides(SystemInfoOverrides overrides);

  // The record with overrides applied; stable in memory for the provider's life.
  SystemInfo& Info() { return info_; }
  // Sets the record as the world's SystemInfo service.
  void Publish(World& world);

  static int ReadMemoryMB();        // 0 when the OS does not tell
  static int ReadProcessorCount();  // 0 when the OS does not tell

 private:
  void Apply();

  int osMemoryMB_ = 0;
  int osProcessors_ = 0;
  std::string driverName_;
  SystemInfoOverrides overrides_;
  SystemInfo info_;
};

}  // namespace jp
