// Where a benchmark's heap allocations come from: while recording, every
// operator new notes its call stack in a fixed table (no allocation of its
// own); Print lists the stacks seen most often, resolved by addr2line.
// Include after CountingAllocator.h, in one source file.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench/support/CountingAllocator.h"

namespace jp::bench {

class AllocationSites {
 public:
  static constexpr int kDepth = 14;
  static constexpr int kStacks = 4096;

  // The first backtrace() loads the unwinder, which allocates: do it before recording.
  static void Warm() {
    void* frames[kDepth];
    backtrace(frames, kDepth);
  }
  static void Record(bool on) { g_onAllocate = on ? &OnAllocate : nullptr; }

  // The `count` most frequent stacks with their tallies, innermost call first.
  static void Print(int count, const char* title) {
    Record(false);
    Stack* sorted[kStacks];
    int n = 0;
    for (Stack& s : table_)
      if (s.count > 0) sorted[n++] = &s;
    std::sort(sorted, sorted + n, [](const Stack* a, const Stack* b) { return a->count > b->count; });
    std::printf("\n%s: %d distinct stacks%s\n", title, n, overflow_ ? " (table full, some not counted)" : "");
    for (int i = 0; i < std::min(n, count); ++i) {
      std::printf("--- %lld allocations\n", sorted[i]->count);
      // Frame 0 is the hook and 1 operator new: start at the caller.
      for (int f = 2; f < sorted[i]->depth; ++f) PrintFrame(sorted[i]->frames[f]);
    }
  }

 private:
  struct Stack {  // the table is static, so every field starts at zero
    void* frames[kDepth];
    int depth;
    std::uint64_t hash;
    long long count;
  };

  static void OnAllocate(std::size_t) {
    static thread_local bool inside = false;
    if (inside) return;
    inside = true;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    for (int probe = 0; probe < kStacks; ++probe) {
      Stack& s = table_[(h + static_cast<std::uint64_t>(probe)) % kStacks];
      if (s.count == 0) {
        std::memcpy(s.frames, frames, sizeof(frames));
        s.depth = depth;
        s.hash = h;
      } else if (s.hash != h) {
        continue;
      }
      ++s.count;
      inside = false;
      return;
    }
    overflow_ = true;
    inside = false;
  }

  static void PrintFrame(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) {
      std::printf("    %p\n", address);
      return;
    }
    // A return address points after the call: step back into it for the right line.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof(command), "addr2line -C -f -s -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                  static_cast<unsigned long>(offset));
    std::string text;
    if (FILE* p = popen(command, "r")) {
      char line[512];
      while (std::fgets(line, sizeof(line), p)) {
        line[std::strcspn(line, "\n")] = 0;
        text += text.empty() ? line : std::string("  ") + line;
      }
      pclose(p);
    }
    std::printf("    %s\n", text.empty() ? info.dli_fname : text.c_str());
  }

  static inline Stack table_[kStacks];
  static inline bool overflow_ = false;
};

}  // namespace jp::bench
