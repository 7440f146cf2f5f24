// Input scripts: read, then run for a few frames against a world without UI, where every
// command either does its part or fails with its line.
#include <string>
#include <string_view>

#include "app/InputScript.h"
#include "engine/core/World.h"
#include "fuzz/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::optional<jp::InputScript> script =
      jp::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
  if (!script) return 0;
  jp::World world;
  world.time.SetFixedDelta(1.0f / 60.0f);
  const jp::InputScript::Emit ignore = [](const jp::InputEvent&) {};
  for (int frame = 0; frame < 32; ++frame) {
    if (script->BeforeFrame(world, ignore, error) != jp::InputScript::Status::Running) break;
    world.RunFrame(1.0f / 60.0f);
  }
  return 0;
}
