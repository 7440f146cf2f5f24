// Effect burst simulation: plain integration on the CPU, particles sized once per
// Play. It draws its randomness from its own generator seeded by place and frame,
// so effects never shift the game's random sequence (a quality preset that halves
// the particles must not change where the coins fall).
#include "engine/render/EffectBurst.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Quality.h"

namespace jp {

namespace {

// SplitMix64: tiny, good enough for visual scatter.
struct Scatter {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
  float Signed() { return Unit() * 2 - 1; }
};

std::uint64_t SeedFrom(const glm::vec3& p, std::int64_t frame) {
  std::uint32_t bits[3];
  std::memcpy(bits, &p, sizeof bits);
  return (static_cast<std::uint64_t>(bits[0]) * 73856093u) ^ (static_cast<std::uint64_t>(bits[1]) * 19349663u) ^
         (static_cast<std::uint64_t>(bits[2]) * 83492791u) ^ (static_cast<std::uint64_t>(frame) << 32);
}

// A unit vector within `angle` degrees of `axis`, uniform over the cap.
glm::vec3 InCone(const glm::vec3& axis, float angle, Scatter& rng) {
  const float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
  const float cosT = 1 - rng.Unit() * (1 - cosMax);
  const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
  const float phi = rng.Unit() * 6.2831853f;
  const glm::vec3 local{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
  const glm::quat toAxis = glm::rotation(glm::vec3(0, 1, 0), axis);
  return toAxis * local;
}

}  // namespace

// A quality preset only thins the particles out, so `count` is the most a Play needs.
void EffectBurst::OnPrepare() { particles_.reserve(static_cast<std::size_t>(std::max(count, 0))); }

void EffectBurst::OnSwitchOn() {
  if (playOnSwitchOn) Play();
}

void EffectBurst::Play() {
  World& world = GetWorld();
  const Object& object = GetObject();
  float density = 1;
  if (const auto* quality = world.GetService<Quality>()) density = quality->Current().effectDensity;
  const int n = std::max(count > 0 ? 1 : 0, static_cast<int>(std::lround(static_cast<float>(count) * density)));

  Scatter rng{SeedFrom(object.Position(), world.time.FrameCount())};
  glm::vec3 axis = object.Rotation() * direction;
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
  const glm::vec3 origin = object.Position();

  particles_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    const glm::vec3 dir = InCone(axis, spreadAngle, rng);
    p.position = origin + (emitRadius > 0 ? InCone(glm::vec3(0, 1, 0), 180, rng) * emitRadius * rng.Unit() : glm::vec3(0));
    p.velocity = dir * speed * (1 + speedJitter * rng.Signed());
    p.lifetime = std::max(0.05f, lifetime * (1 + lifetimeJitter * rng.Signed()));
    p.startSize = startSize * (1 + sizeJitter * rng.Signed());
    p.color = colors.empty() ? material.color : colors[static_cast<std::size_t>(rng.Next() % colors.size())];
    p.axis = InCone(glm::vec3(0, 1, 0), 180, rng);
    p.angle = rng.Unit() * 360;
    p.spin = spinSpeed * rng.Signed();
    p.age = 0;
    p.delay = n > 1 ? emitDuration * static_cast<float>(i) / static_cast<float>(n - 1) : 0;
  }
  playing_ = n > 0;
  if (!playing_ && destroyWhenDone) Finish();
}

void EffectBurst::Finish() {
  // A copy from World::Spawn goes back to its pool for the next burst.
  World& world = GetWorld();
  if (!world.Despawn(GetObject())) world.Destroy(&GetObject());
}

int EffectBurst::AliveCount() const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.age < p.lifetime; }));
}

void EffectBurst::OnFrame() {
  if (!playing_) return;
  World& world = GetWorld();
  const float dt = useRealTime ? world.time.UnscaledDeltaTime() : world.time.DeltaTime();
  if (dt <= 0) return;
  const float damping = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  bool anyAlive = false;
  for (Particle& p : particles_) {
    if (p.age >= p.lifetime) continue;
    anyAlive = true;
    if (p.delay > 0) {
      p.delay -= dt;
      continue;
    }
    p.velocity.y += gravity * dt;
    p.velocity *= damping;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    p.age += dt;
  }
  if (!anyAlive) {
    playing_ = false;
    if (destroyWhenDone) Finish();
  }
}

}  // namespace jp
