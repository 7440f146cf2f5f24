#pragma once

// The names a scene's texture fields may take: a material's "texture", an
// image's "sprite". The texture library answers them; a name it lacks fails
// the load with every name it has in the message.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Codec.h"

namespace jp {

class TextureNames {
 public:
  virtual ~TextureNames() = default;
  virtual bool Has(std::string_view name) const = 0;
  virtual const std::vector<std::string>& Names() const = 0;
};

// Reads a texture name: empty (none), or one of `names`; throws LoadError otherwise.
inline void ReadTextureName(const nlohmann::json& j, const TextureNames& names, std::string& out) {
  if (!j.is_string()) ThrowWrongType(j, "a texture name");
  std::string name = j.get<std::string>();
  if (!name.empty() && !names.Has(name)) {
    std::string known;
    for (const std::string& n : names.Names()) known += (known.empty() ? "" : ", ") + n;
    throw LoadError("unknown texture \"" + name + "\" (one of: " + known + ")");
  }
  out = std::move(name);
}

}  // namespace jp
