// Procedural poses of the animal models: the parts an animator moves, the
// built-in states with their lengths, and the pose of each state at a time.
//
// A model is an object tree whose parts are found by child name. Every part
// turns about its own origin, so a leg object sits at the hip and carries its
// shape as a child hanging below it; the head sits at the neck. "Model" is the
// root of the shapes: whole-body moves (lying down, sitting, rearing) turn it,
// never the object that carries the animator, which belongs to the controller.
// Model space: +Z forward, +Y up, origin on the ground under the body.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace jp::anim {

enum class Part : std::uint8_t {
  Model, Body, Head, Mouth, Mane, Tail, LegFL, LegFR, LegBL, LegBR, WingL, WingR, Count
};
constexpr std::size_t kPartCount = static_cast<std::size_t>(Part::Count);
// Child names the animator looks for, indexed by Part.
std::string_view PartName(Part part);

// An offset from a part's rest transform.
struct PartPose {
  glm::vec3 euler{0};   // degrees, applied after the rest rotation (Z, then X, then Y)
  glm::vec3 offset{0};  // metres, in the part's rest frame, added to the rest position
  glm::vec3 scale{1};   // multiplies the rest scale
};

struct PoseSample {
  std::array<PartPose, kPartCount> parts{};
  PartPose& operator[](Part p) { return parts[static_cast<std::size_t>(p)]; }
  const PartPose& operator[](Part p) const { return parts[static_cast<std::size_t>(p)]; }
  void Reset() { parts.fill(PartPose{}); }
};

// out = a + (b - a) * w, part by part.
void Blend(const PoseSample& a, const PoseSample& b, float w, PoseSample& out);

// Measures of a model taken from its rest pose, in model space, so one set of
// poses fits a cub and a grown lion alike.
struct ModelMetrics {
  float hipHeight = 0.6f;   // height of the hind hips above the ground
  float frontZ = 0.4f;      // shoulders (front leg origins), forward of the centre
  float backZ = -0.4f;      // hind hips, behind the centre
  float halfWidth = 0.25f;  // half the body's width
};

// The built-in states. Every animator knows all of them; a model that lacks a
// part simply shows the others move.
enum class State : std::uint8_t {
  Idle, Idle2, Walk, Run, Eat, Death, Sit, Sit1, Sit2, Sit3, Sleep, Jump, Attack, Stand, Roar, Count
};
constexpr std::size_t kStateCount = static_cast<std::size_t>(State::Count);

struct StateInfo {
  std::string_view name;
  float length;  // seconds of one cycle (loops) or of the whole move (one-shots)
  bool loop;     // one-shots hold their last pose
};
const StateInfo& Info(State state);
// The state of that exact (case-sensitive) name, or State::Count.
State FindState(std::string_view name);

// The pose of `state` at `time` seconds after it was entered.
void Evaluate(State state, float time, const ModelMetrics& metrics, PoseSample& out);

}  // namespace jp::anim
