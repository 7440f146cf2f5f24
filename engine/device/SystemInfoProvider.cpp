// Device facts for the game.
#include "engine/device/SystemInfoProvider.h"

#include <thread>
#include <unistd.h>

#include "engine/core/World.h"

namespace jp {

// Keeps OS readings, driver name and overrides apart and rebuilds the record from them after each
// change, so the setters can come in any order. The record is rewritten in place: a world that got
// its address from Publish sees later changes, and the provider must outlive that use.
SystemInfoProvider::SystemInfoProvider() : osMemoryMB_(ReadMemoryMB()), osProcessors_(ReadProcessorCount()) {
  Apply();
}

void SystemInfoProvider::SetGraphicsDeviceName(std::string name) {
  driverName_ = std::move(name);
  Apply();
}

void SystemInfoProvider::SetOverrides(SystemInfoOverrides overrides) {
  overrides_ = std::move(overrides);
  Apply();
}

void SystemInfoProvider::Publish(World& world) { world.SetService<SystemInfo>(&info_); }

void SystemInfoProvider::Apply() {
  // A set override wins even when it is 0 or an empty name.
  info_.memoryMB = overrides_.memoryMB.value_or(osMemoryMB_);
  info_.processorCount = overrides_.processorCount.value_or(osProcessors_);
  info_.graphicsDeviceName = overrides_.graphicsDeviceName.value_or(driverName_);
}

int SystemInfoProvider::ReadMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, as long may have 32 bits: 1048576 pages of 4096 bytes make 4096
  // MB.
  const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return mb > 0x7fffffff ? 0x7fffffff : static_cast<int>(mb);
}

int SystemInfoProvider::ReadProcessorCount() { return static_cast<int>(std::thread::hardware_concurrency()); }

}  // namespace jp
