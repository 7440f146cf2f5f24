// The cost of one physics step in a sandbox-like scene: 60 bodies dropped onto the
// ground inside 4 trigger volumes, and a kinematic capsule walking a circle through them.
// Reports our heap allocations per step (Bullet's own pools use malloc and are not counted).
// Compares trigger pairs that only test for overlap with triggers read from contact
// manifolds (the usual setup).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/CountingAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace jp {
namespace {

class Sandbox {
 public:
  // withTriggers false leaves the zones out, for the cost of the bodies alone.
  Sandbox(bool skipContacts, bool withTriggers = true) : physics(Settings(skipContacts)) {
    world.time.SetFixedDelta(1.0f / 60.0f);
    physics.Install(world);
    Object& ground = world.CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {60, 1, 60};
    ground.GetComponent<BoxCollider>()->SyncTransform();

    // Four zones, each holding a pile of 15 bodies: boxes and spheres, dropped in layers.
    const glm::vec2 zones[4] = {{-10, -10}, {10, -10}, {-10, 10}, {10, 10}};
    for (const glm::vec2& z : zones) {
      if (withTriggers) {
        Object& zone = world.CreateObject("Zone");
        zone.SetPosition({z.x, 2, z.y});
        BoxCollider& trigger = zone.AddComponent<BoxCollider>();
        trigger.size = {8, 4, 8};
        trigger.SetIsTrigger(true);
        trigger.SyncTransform();
      }
      for (int i = 0; i < 15; ++i) {
        auto o = std::make_unique<Object>("Crate");
        const glm::vec3 p(z.x + static_cast<float>(i % 3) * 1.2f - 1.2f, 1.0f + static_cast<float>(i / 3) * 1.1f,
                          z.y + static_cast<float>((i / 3) % 2) * 0.6f - 0.3f);
        o->SetPosition(p);
        if (i % 2) o->AddComponent<SphereCollider>().radius = 0.45f;
        else o->AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        o->AddComponent<RigidBody>();
        starts.push_back(p);
        bodies.push_back(&world.Attach(std::move(o)));
      }
    }
    Object& walker = world.CreateObject("Animal");
    walker.tag = "Animal";
    CapsuleCollider& capsule = walker.AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    walker.AddComponent<RigidBody>().isKinematic = true;
    walker.GetComponent<RigidBody>()->SetKinematic(true);
    capsule.SyncTransform();
    animal = &walker;
  }

  // One fixed step; the walker circles through all four piles every 8 s, and every 2 s
  // the bodies are dropped again so the scene never settles into sleep.
  void Step() {
    ++steps;
    const float angle = static_cast<float>(steps) * World::kFixedStep * 0.785f;
    animal->SetPosition({14 * std::cos(angle), 0.9f, 14 * std::sin(angle)});
    if (steps % 100 == 0)
      for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetPosition(starts[i]);
    physics.FixedStep(world, World::kFixedStep);
  }

  static PhysicsSettings Settings(bool skipContacts) {
    PhysicsSettings s;
    s.triggersSkipContacts = skipContacts;
    return s;
  }

  Physics physics;  // outlives the world
  World world;
  std::vector<Object*> bodies;
  std::vector<glm::vec3> starts;
  Object* animal = nullptr;
  long steps = 0;
};

// Arg 0: triggers read from contact manifolds; 1: overlap tests only; 2: no trigger zones.
void BM_SandboxStep(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Sandbox sandbox(mode != 0, mode != 2);
  for (int i = 0; i < 300; ++i) sandbox.Step();  // past the first falls; buffers at their size
  const long long before = bench::Allocations();
  long long steps = 0;
  for (auto _ : state) {
    sandbox.Step();
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(steps);
  static const char* kLabels[] = {"triggers build contact manifolds", "triggers test overlap only", "no triggers"};
  state.SetLabel(kLabels[mode]);
  state.counters["colliders"] = static_cast<double>(sandbox.physics.ColliderCount());
}
BENCHMARK(BM_SandboxStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Sandbox sandbox(true);
  for (int i = 0; i < 50; ++i) sandbox.Step();
  RaycastHit hit;
  float x = -20;
  for (auto _ : state) {
    x = x > 20 ? -20 : x + 0.37f;
    benchmark::DoNotOptimize(sandbox.physics.Raycast({{x, 20, -10}, {0, -1, 0}}, 50, hit));
  }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kNanosecond);

void BM_CapsuleSweep(benchmark::State& state) {
  Sandbox sandbox(true);
  for (int i = 0; i < 50; ++i) sandbox.Step();
  RaycastHit hit;
  QueryFilter filter;
  filter.ignore = sandbox.animal;
  for (auto _ : state) {
    // A character's probe ahead: its capsule lifted a step height off the ground.
    const glm::vec3 p = sandbox.animal->Position() + glm::vec3(0, 0.2f, 0);
    benchmark::DoNotOptimize(
        sandbox.physics.CapsuleCast(p - glm::vec3(0, 0.5f, 0), p + glm::vec3(0, 0.5f, 0), 0.4f, {1, 0, 0}, 2, hit, filter));
  }
}
BENCHMARK(BM_CapsuleSweep)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace jp

BENCHMARK_MAIN();
