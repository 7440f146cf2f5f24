// Effect bursts: short-lived sprites or small meshes that fly out, fall, spin and
// fade, then the effect destroys its own object, or gives it back to its pool
// when World::Spawn made it. Pickup sparkles, a coin-box burst, a fruit splash
// and confetti are templates made of one of these (content/templates/effects/*.json);
// spawn one with World::Spawn (pooled) or World::Instantiate.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace jp {

struct Particle {
  glm::vec3 position{0};  // world space
  glm::vec3 velocity{0};  // metres per second
  glm::vec4 color{1};
  glm::vec3 axis{0, 1, 0};  // spin axis of mesh particles
  float angle = 0;          // degrees
  float spin = 0;           // degrees per second
  float age = 0;            // seconds
  float lifetime = 1;       // seconds; the particle is dead once age reaches it
  float startSize = 0.2f;
  float delay = 0;          // seconds before it appears (spread emission)
};

class EffectBurst : public Renderable {
 public:
  EffectBurst() { material.texture = "sparkle"; material.blend = BlendMode::Transparent; material.unlit = true; }

  int count = 20;               // particles at density 1 (scaled by the quality preset's effect density)
  float emitDuration = 0;       // seconds over which they appear; 0 = all at once
  float lifetime = 0.8f;        // seconds
  float lifetimeJitter = 0.25f; // fraction of lifetime, +/-
  float speed = 3;              // metres per second
  float speedJitter = 0.5f;     // fraction of speed, +/-
  glm::vec3 direction{0, 1, 0}; // in the object's space
  float spreadAngle = 60;       // degrees from `direction`; 180 = every direction
  float emitRadius = 0;         // metres; particles start anywhere in this sphere
  float gravity = -6;           // metres per second squared along world Y
  float drag = 0;               // per second; slows particles down
  float startSize = 0.25f;      // metres
  float sizeJitter = 0.3f;      // fraction, +/-
  float endSize = 0;            // fraction of startSize at the end of life
  float fadeOut = 0.4f;         // last fraction of life during which alpha falls to 0
  float spinSpeed = 0;          // degrees per second, random sign and amount up to this
  std::vector<glm::vec4> colors;// each particle picks one; empty = material colour
  bool sprites = true;          // camera-facing textured quads; false = `shape` meshes
  Shape shape = Shape::Box;
  glm::vec3 meshScale{1, 1, 1};  // of mesh particles, times their size (flat chips for confetti)
  bool useRealTime = false;     // goes on while the game is paused (UI celebrations)
  bool destroyWhenDone = true;  // destroys (or despawns) the object once the last particle is gone
  bool playOnSwitchOn = true;

  // Starts (or restarts) the burst at the object's current position.
  void Play();
  bool IsPlaying() const { return playing_; }
  int AliveCount() const;
  const std::vector<Particle>& Particles() const { return particles_; }

  void OnPrepare() override;
  void OnSwitchOn() override;
  void OnFrame() override;

 private:
  void Finish();
  std::vector<Particle> particles_;  // reserved before play, sized once per Play
  bool playing_ = false;
};

}  // namespace jp
