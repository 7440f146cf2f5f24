// Where the player's animal starts in a level: once it exists, it is moved to
// this object's position and turned to its rotation.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class PlayerSpawnPosition : public Component {
 public:
  // 0.2 s of game time after the marker first runs.
  void OnFirstRun() override;
  // Places the active player; until there is one, tries again every 0.1 s of game time.
  void SetPlayerSpawnPosition();
};

}  // namespace jp
