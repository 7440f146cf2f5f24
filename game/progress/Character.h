// One playable animal of the pride as the main menu shows and sells it.
#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace jp {

struct Character {
  std::string CharacterName = "Character Name";
  int ID = 0;                   // equals its position in the menu's list and the gameplay's player templates
  TemplateRef CharacterPrefab;  // the animal shown on the menu's carousel; may be empty
  int CharacterPrice = 100;     // cash
  std::string CharacterFace;    // sprite name of the face icon; may be empty
  float Feature1 = 0;
  float Feature2 = 0;
  float Feature3 = 0;
};

}  // namespace jp
