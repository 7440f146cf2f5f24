// What the game may know about the device it runs on. The app fills it (from the
// OS and the GL context) and hands it to the world as a service; game code reads
// it through world.GetService<SystemInfo>() and never asks the OS itself.
#pragma once

#include <string>

namespace jp {

struct SystemInfo {
  int memoryMB = 0;                // physical memory in megabytes; 0 when unknown
  int processorCount = 0;          // logical processors; 0 when unknown
  std::string graphicsDeviceName;  // GL_RENDERER string as the driver gives it; may be empty
};

// Reads memory and processor count from the OS. The graphics device name is
// left empty: take it from Renderer::GraphicsDeviceName() once the renderer is up.
SystemInfo ReadSystemInfo();

}  // namespace jp
