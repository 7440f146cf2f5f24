// A sandbox-like jungle level built in code: terrain, a pond, a few hundred
// props (trees, rocks, bushes, grass tufts), a guide path, effects and a camera.
// Used by the render benchmark and the preview tool.
#pragma once

#include "engine/core/World.h"

namespace jp::bench {

struct SandboxOptions {
  int trees = 90;
  int rocks = 60;
  int bushes = 80;
  bool effects = true;
  bool endlessEffects = false;  // effects that never end, for steady benchmark frames
};

// Builds the scene into the world's active scene; returns the number of mesh parts.
int BuildSandbox(World& world, const SandboxOptions& options = {});

}  // namespace jp::bench
