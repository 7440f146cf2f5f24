// Prop placement: name-seeded variation of template instances.
#include "engine/content/Placement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Codec.h"
#include "engine/core/Object.h"

namespace jp {

// Turns a jitter description in JSON into checked ranges and applies them to an object. ReadJitter
// parses the ranges, With lays an instance's over a template's one by one, and ApplyJitter maps
// the draws of a NameRandom linearly onto them. The generator lives only for one call, so equal
// names and ranges give equal draws in whatever order objects are handled.
PropJitter PropJitter::With(const PropJitter& instance) const {
  PropJitter out = *this;
  if (instance.yaw) out.yaw = instance.yaw;
  if (instance.scale) out.scale = instance.scale;
  return out;
}

PropJitter ReadJitter(const nlohmann::json& j, std::string& fieldPath) {
  if (!j.is_object()) ThrowWrongType(j, "an object {\"yaw\": [min, max], \"scale\": [min, max]}");
  const std::string base = fieldPath;
  PropJitter out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Extended before the checks, so a throw leaves the path at the bad key, such as jitter.yaw;
    // only success restores it.
    fieldPath = base + "." + it.key();
    glm::vec2 range;
    if (it.key() != "yaw" && it.key() != "scale") throw LoadError("jitter has no field " + it.key() + " (it has: scale, yaw)");
    ReadFloats(it.value(), &range[0], 2);
    // Equal ends pass and fix the value: [90, 90] gives 90 whatever the draw.
    if (range[0] > range[1]) throw LoadError("the range must go from its smaller end to its larger end");
    if (it.key() == "scale" && range[0] <= 0) throw LoadError("a size factor must be above 0");
    (it.key() == "yaw" ? out.yaw : out.scale) = range;
  }
  fieldPath = base;
  return out;
}

NameRandom::NameRandom(std::string_view name) : state_(14695981039346656037ull) {
  for (const char c : name) {
    state_ ^= static_cast<unsigned char>(c);
    state_ *= 1099511628211ull;
  }
}

double NameRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void ApplyJitter(Object& object, const PropJitter& jitter, std::string_view name, bool yawPinned, bool scalePinned) {
  if (!jitter.yaw && !jitter.scale) return;
  NameRandom random(name);
  const double yawDraw = random.Next();
  const double scaleDraw = random.Next();
  if (jitter.yaw && !yawPinned) {
    const float yaw = jitter.yaw->x + static_cast<float>(yawDraw) * (jitter.yaw->y - jitter.yaw->x);
    // The yaw turns the template's own pose about the world's up axis, so a
    // template that leans its prop keeps the lean.
    object.SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * object.LocalRotation());
  }
  if (jitter.scale && !scalePinned) {
    const float factor = jitter.scale->x + static_cast<float>(scaleDraw) * (jitter.scale->y - jitter.scale->x);
    // Multiplies the scale already set, so a second call would compound it. A draw of 0.5 on [0.9,
    // 1.35] gives 0.9 + 0.5 * 0.45 = 1.125.
    object.SetLocalScale(object.LocalScale() * factor);
  }
}

}  // namespace jp
