// Counts the physics library's own heap allocations, apart from ours: it allocates
// through its aligned allocator on malloc, which operator new never sees. Include it,
// after CountingAllocator.h, in the one source file of a benchmark program that
// includes that; link the program with PkgConfig::BULLET. The allocation hook of
// CountingAllocator.h hears these too.
#pragma once

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "bench/support/CountingAllocator.h"

namespace jp::bench {

inline std::atomic<long long> g_physicsAllocations{0};
inline long long PhysicsAllocations() { return g_physicsAllocations.load(std::memory_order_relaxed); }

inline void* CountedBulletAlloc(std::size_t size) {
  g_physicsAllocations.fetch_add(1, std::memory_order_relaxed);
  if (auto hook = g_onAllocate) hook(size);
  return std::malloc(size ? size : 1);
}

inline void CountedBulletFree(void* p) { std::free(p); }

// Set before main, ahead of the first physics world.
inline const bool g_bulletCounted = (btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree), true);

}  // namespace jp::bench
