// Where a benchmark's heap allocations come from: while a frame is recorded,
// every operator new notes its call stack in a fixed buffer (no allocation of
// its own); Keep adds the frame's stacks to the tally, or drops them when the
// frame turned out not to be steady. Print lists the stacks seen most often,
// resolved by addr2line, the game's own frames only. Include after
// CountingAllocator.h, in one source file.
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
  static void StartFrame() {
    frameCount_ = 0;
    g_onAllocate = &OnAllocate;
  }
  // Ends the frame's recording; `keep`: tally what it recorded.
  static void EndFrame(bool keep) {
    g_onAllocate = nullptr;
    if (!keep) return;
    for (int i = 0; i < std::min(frameCount_, kFrameStacks); ++i) Tally(frame_[i]);
    if (frameCount_ > kFrameStacks) overflow_ = true;
  }

  // The `count` most frequent stacks with their tallies, innermost call first.
  static void Print(int count, const char* title) {
    g_onAllocate = nullptr;
    Stack* sorted[kStacks];
    int n = 0;
    for (Stack& s : table_)
      if (s.count > 0) sorted[n++] = &s;
    std::sort(sorted, sorted + n, [](const Stack* a, const Stack* b) { return a->count > b->count; });
    std::printf("\n%s: %d distinct stacks%s\n", title, n, overflow_ ? " (some not counted)" : "");
    for (int i = 0; i < std::min(n, count); ++i) {
      std::printf("--- %lld allocations\n", sorted[i]->count);
      // Frame 0 is the hook and 1 operator new: start at the caller.
      for (int f = 2, shown = 0; f < sorted[i]->depth && shown < 6; ++f) shown += PrintFrame(sorted[i]->frames[f]);
    }
  }

 private:
  static constexpr int kFrameStacks = 512;  // a frame that allocates more is no steady frame

  struct Stack {  // the tables are static, so every field starts at zero
    void* frames[kDepth];
    int depth;
    std::uint64_t hash;
    long long count;
  };

  static void OnAllocate(std::size_t) {
    static thread_local bool inside = false;
    if (inside || frameCount_ >= kFrameStacks) {
      ++frameCount_;
      return;
    }
    inside = true;
    Stack& s = frame_[frameCount_++];
    s.depth = backtrace(s.frames, kDepth);
    s.hash = 1469598103934665603ull;
    for (int i = 0; i < s.depth; ++i) s.hash = (s.hash ^ reinterpret_cast<std::uintptr_t>(s.frames[i])) * 1099511628211ull;
    inside = false;
  }

  static void Tally(const Stack& recorded) {
    for (int probe = 0; probe < kStacks; ++probe) {
      Stack& s = table_[(recorded.hash + static_cast<std::uint64_t>(probe)) % kStacks];
      if (s.count == 0) s = recorded, s.count = 0;
      else if (s.hash != recorded.hash) continue;
      ++s.count;
      return;
    }
    overflow_ = true;
  }

  // Prints the game's own frames (not the standard library's or the JSON library's);
  // returns whether it printed one.
  static int PrintFrame(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return 0;
    // A return address points after the call: step back into it for the right line.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof(command), "addr2line -C -f -s -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                  static_cast<unsigned long>(offset));
    std::string function, place;
    if (FILE* p = popen(command, "r")) {
      char line[4096];
      if (std::fgets(line, sizeof(line), p)) function = line;
      if (std::fgets(line, sizeof(line), p)) place = line;
      pclose(p);
    }
    function = function.substr(0, function.find('('));
    if (function.find("jp::") == std::string::npos && !std::getenv("JP_SITES_ALL")) return 0;
    place = place.substr(0, place.find_first_of(" \n"));
    std::printf("    %s  %s\n", function.c_str(), place.c_str());
    return 1;
  }

  static inline Stack table_[kStacks];
  static inline Stack frame_[kFrameStacks];
  static inline int frameCount_ = 0;
  static inline bool overflow_ = false;
};

}  // namespace jp::bench
