// Cost of the animal controller on real physics: a frame of animals running
// into walls and over a ramp (sweeps, ground probes, animator), and the heap
// allocations a frame makes (the target is 0).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/CountingAllocator.h"
#include "engine/anim/Animator.h"
#include "engine/animal/AnimalController.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace {

using namespace jp;

// Measures world frames with one or twenty animals steered in slow circles over a floor with two
// walls and a ramp. Box and Animal build the scene, warm-up frames follow, and the timed loop then
// sets each animal's move before running the frame. Allocations are counted from after the
// warm-up, so building the scene stays out of the figure.
void Box(World& world, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
  Object& o = world.CreateObject("Box");
  o.SetLocalPosition(at);
  o.SetLocalEulerAngles(euler);
  o.AddComponent<BoxCollider>().size = size;
}

// The capsule's center is at half its height, 0.6 of 1.2, so its bottom sits at the object's
// origin. Everything but the controller is in place before the object is attached.
AnimalController& Animal(World& world, glm::vec3 at) {
  auto o = std::make_unique<Object>("Lion");
  o->tag = "Animal";
  o->SetLocalPosition(at);
  auto& capsule = o->AddComponent<CapsuleCollider>();
  capsule.radius = 0.45f;
  capsule.height = 1.2f;
  capsule.center = {0, 0.6f, 0};
  o->AddComponent<RigidBody>().isKinematic = true;
  auto model = std::make_unique<Object>("Model");
  for (const char* part : {"Body", "Head", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"})
    model->AddChildDetached(std::make_unique<Object>(part));
  o->AddChildDetached(std::move(model));
  o->AddComponent<Animator>();
  return world.Attach(std::move(o)).AddComponent<AnimalController>();
}

void BM_AnimalsRunning(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Physics physics;
  World world;
  world.time.SetFixedDelta(1.0f / 60);
  physics.Install(world);
  // Centered at -0.5 and 1 high, the floor has its top at y = 0, where the animals start.
  Box(world, {0, -0.5f, 0}, {100, 1, 100});
  Box(world, {0, 1.5f, 12}, {40, 3, 0.5f});
  Box(world, {0, 1.5f, -12}, {40, 3, 0.5f});
  Box(world, {6, 1, 0}, {3, 0.4f, 10}, {-15, 0, 0});
  std::vector<AnimalController*> animals;
  for (int i = 0; i < n; ++i) {
    // Rows of ten: animal 13 is in column 3 of row 1, at x = -8 + 4.8 = -3.2 and z = -4 + 2 = -2.
    AnimalController& a = Animal(world, {-8.0f + 1.6f * static_cast<float>(i % 10), 0, -4.0f + 2.0f * static_cast<float>(i / 10)});
    a.run = true;
    animals.push_back(&a);
  }
  // Lets first-use allocations happen before the count is taken.
  for (int i = 0; i < 30; ++i) world.RunFrame(0);
  const long long before = jp::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    // Each animal turns slowly, so it meets the walls and the ramp.
    const float t = static_cast<float>(frames) / 60.0f;
    for (std::size_t i = 0; i < animals.size(); ++i)
      animals[i]->SetMove({std::sin(t * 0.7f + static_cast<float>(i)), std::cos(t * 0.7f + static_cast<float>(i))});
    world.RunFrame(0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(jp::bench::Allocations() - before) / static_cast<double>(frames));
  // Rate and invert together give elapsed time divided by frames * n, the seconds per animal and
  // frame.
  state.counters["time_per_animal"] = benchmark::Counter(static_cast<double>(frames * n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  world.Quit();
  physics.Uninstall(world);
}
BENCHMARK(BM_AnimalsRunning)->Arg(1)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
