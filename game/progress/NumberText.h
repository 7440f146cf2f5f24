// Numbers shown to the player and written to the log in the general number
// format: as many decimals as the value has, none forced ("1", "99.5").
#pragma once

#include <string>

namespace jp {

std::string NumberText(float value);

}  // namespace jp
