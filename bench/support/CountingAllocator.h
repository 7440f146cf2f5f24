// Counts heap allocations made by the benchmark process, so a benchmark can
// report how many a steady-state frame makes (the target is 0). Include this
// header in exactly one source file of a benchmark program.
//
// To find where they come from, set jp::bench::g_onAllocate to a function that
// records a call stack (AllocationSites.h does); it runs inside operator new,
// so it must not allocate itself.
#pragma once
// GCC cannot see that these operators pair malloc with free consistently.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace jp::bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Null: nothing but the count. Called on the allocating thread, after the count.
inline void (*g_onAllocate)(std::size_t size) = nullptr;
}  // namespace jp::bench

void* operator new(std::size_t size) {
  jp::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (auto hook = jp::bench::g_onAllocate) hook(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
