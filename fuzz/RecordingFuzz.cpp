// Input recordings: read, then the frame times and events of the first frames replayed
// into a bare world.
#include <string>

#include "app/Recording.h"
#include "engine/core/World.h"
#include "fuzz/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::optional<jp::InputReplay> replay =
      jp::InputReplay::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.rec", error);
  if (!replay) return 0;
  jp::World world;
  for (int frame = 0; frame < 32 && replay->BeforeFrame(world); ++frame)
    world.RunFrame(replay->Delta(world.time.FrameCount()));
  return 0;
}
