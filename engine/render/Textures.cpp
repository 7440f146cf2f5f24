// Procedural textures (first cut: names only, plain white).
#include "engine/render/Textures.h"

#include <algorithm>

namespace jp {

const std::vector<std::string>& TextureNames() {
  static const std::vector<std::string> names{
      "white",       "grass",       "bark",        "leaves",       "rock",         "sand",       "path_stripes",
      "coin_face",   "sparkle",     "soft_circle", "circle",       "ring",         "rounded_rect", "panel",
      "hand",        "icon_play",   "icon_pause",  "icon_home",    "icon_restart", "icon_next",  "icon_settings",
      "icon_sound",  "icon_music",  "icon_vibrate", "icon_path",   "icon_jump",    "icon_attack", "icon_eat",
      "icon_call",   "icon_run",    "icon_lock",   "icon_star",    "icon_coin",    "icon_close", "icon_left",
      "icon_right"};
  return names;
}

bool GenerateTexture(std::string_view name, Image& out) {
  out = {};
  const auto& names = TextureNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return false;
  out.width = out.height = 4;
  out.rgba.assign(64, 255);
  return true;
}

float TextureBorder(std::string_view) { return 0; }

}  // namespace jp
