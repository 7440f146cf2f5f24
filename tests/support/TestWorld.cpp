// The headless test world.
#include "tests/support/TestWorld.h"

namespace jp::test {

TestWorld::TestWorld() {
  world.time.SetFixedDelta(kDelta);
  world.random.Seed(12345);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame(kDelta);
}

void TestWorld::StepSeconds(float seconds) {
  // The 1e-6 margin keeps rounding in the summed frame times from adding an extra frame; zero or
  // negative seconds run none.
  const double end = world.time.RealTime() + seconds - 1e-6;
  while (world.time.RealTime() < end) world.RunFrame(kDelta);
}

}  // namespace jp::test
