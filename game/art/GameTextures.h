// The game's textures, registered by name with the engine's texture library.
#pragma once

#include "engine/render/Textures.h"

namespace jp {

// Adds every texture the game's scenes and code name: "grass", "bark",
// "leaves", "rock", "sand", "path_stripes", "coin_face", "circle", "ring",
// "rounded_rect", "panel", "hand", the icons "icon_play", "icon_pause",
// "icon_home", "icon_restart", "icon_next", "icon_settings", "icon_sound",
// "icon_music", "icon_vibrate", "icon_path", "icon_jump", "icon_attack",
// "icon_eat", "icon_call", "icon_run", "icon_lock", "icon_star", "icon_coin",
// "icon_close", "icon_left", "icon_right", and the pride's portraits
// "face_lion", "face_lioness", "face_cub", "face_elder_lion". Once per library.
void AddGameTextures(TextureLibrary& library);

}  // namespace jp
