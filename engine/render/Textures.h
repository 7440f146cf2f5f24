// Textures drawn by our own code, by name: ground and plant surfaces, the guide
// path's stripes, coin faces, effect sprites and the UI's shapes and icons.
// CPU only; the renderer uploads what it is asked for, once. A start that will
// render calls PrepareTextures first, so that every texture is drawn once, on
// worker threads, while the window opens and the first scene loads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jp {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
};

// Known names: "white", "grass", "bark", "leaves", "rock", "sand", "path_stripes",
// "coin_face", "sparkle", "soft_circle", "circle", "ring", "rounded_rect",
// "panel", "hand", "icon_play", "icon_pause", "icon_home", "icon_restart",
// "icon_next", "icon_settings", "icon_sound", "icon_music", "icon_vibrate",
// "icon_path", "icon_jump", "icon_attack", "icon_eat", "icon_call", "icon_run",
// "icon_lock", "icon_star", "icon_coin", "icon_close", "icon_left", "icon_right",
// and the pride's portraits "face_lion", "face_lioness", "face_cub", "face_elder_lion".
// Returns false (and leaves `out` empty) for an unknown name. After
// PrepareTextures, a copy of the prepared image (waiting for its worker if it is
// not drawn yet); before, drawn on the calling thread.
bool GenerateTexture(std::string_view name, TextureImage& out);
// Always draws, on the calling thread.
bool DrawTexture(std::string_view name, TextureImage& out);
// Starts drawing every named texture on worker threads; once per process, later
// calls do nothing. The images stay until the process ends.
void PrepareTextures();
const std::vector<std::string>& TextureNames();

// Nine-slice border of the UI shapes that stretch ("rounded_rect", "panel"),
// as a fraction of the texture size; 0 for the others.
float TextureBorder(std::string_view name);

}  // namespace jp
