// What the game may know about the device it runs on. The device services
// (engine/device's SystemInfoProvider) fill it from the OS and the GL context and
// hand it to the world as a service; game code reads it through
// world.GetService<SystemInfo>() and never asks the OS itself.
#pragma once

#include <string>

namespace jp {

struct SystemInfo {
  int memoryMB = 0;                // physical memory in megabytes; 0 when unknown
  int processorCount = 0;          // logical processors; 0 when unknown
  std::string graphicsDeviceName;  // GL_RENDERER string as the driver gives it; may be empty
};

}  // namespace jp
