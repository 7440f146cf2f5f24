// Device facts from the OS; the graphics device name comes from the renderer.
#include "engine/render/SystemInfo.h"

#include <unistd.h>

#include <thread>

namespace jp {

SystemInfo ReadSystemInfo() {
  SystemInfo info;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0)
    info.memoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  return info;
}

}  // namespace jp
