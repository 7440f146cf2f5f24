// Prop placement in level files: the random variation a prop template allows,
// drawn from the instance's own name so that adding, removing or renaming one
// prop never moves another.
//
// A template file may declare its variation beside its object:
//   {"jitter": {"yaw": [0, 360], "scale": [0.9, 1.35]}, "object": {...}}
// An instance that leaves its yaw (no "yaw"/"rotation") or its size (no "scale")
// open gets them from these ranges; an instance's own "jitter" replaces a range.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace jp {

class Object;

struct PropJitter {
  std::optional<glm::vec2> yaw;    // degrees about +Y, [min, max]; empty: the template's own yaw
  std::optional<glm::vec2> scale;  // factor on the template's scale, [min, max]; empty: its own size

  // The instance's ranges where it gives them, this one's elsewhere.
  PropJitter With(const PropJitter& instance) const;
};

// Reads {"yaw": [min, max], "scale": [min, max]}; throws LoadError with `fieldPath`
// (on entry the path of `j`, such as "jitter") extended to the key at fault.
PropJitter ReadJitter(const nlohmann::json& j, std::string& fieldPath);

// A short stream of numbers in [0, 1) fixed by a name: FNV-1a 64 of the name's
// bytes seeds splitmix64, and each number is the top 53 bits of the next output.
// Spelled out so that a placement tool in any language can show the same prop.
class NameRandom {
 public:
  explicit NameRandom(std::string_view name);
  double Next();

 private:
  std::uint64_t state_;
};

// Gives the object the yaw and size its name draws from `jitter`, leaving what the
// instance pinned. The yaw is drawn first and the size second, whether or not
// either is used, so pinning one does not change the other.
void ApplyJitter(Object& object, const PropJitter& jitter, std::string_view name, bool yawPinned, bool scalePinned);

}  // namespace jp
