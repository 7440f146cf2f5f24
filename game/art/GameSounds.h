// The game's sounds and music, registered by name with the engine's clip library.
#pragma once

#include <vector>

#include "engine/audio/ClipLibrary.h"

namespace jp {

// The scores of the sounds below, in that order.
std::vector<Score> GameScores();

// Adds the sounds "Button", "Coin", "GameComplete", "GameOver", "Hurt",
// "LevelFailed" and the looping music "Music". Once per library.
void AddGameSounds(ClipLibrary& library);

}  // namespace jp
