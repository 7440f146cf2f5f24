// One racer of the race board: a name, the index of its row on every board,
// and a score that grows by chance every few seconds of game time. Nothing in
// the game play adds to it, the player's own entry included.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace jp {

class LeaderBoardPlayer : public Component {
 public:
  std::string Name;  // shown in the name column; the player's own entry is "YOU"
  int PlayerId = 0;  // index of this racer's row object on every board
  int Score = 0;     // only CalculateScore changes it

  // Scores the racer 5 s after its first run, then every 3 s of game time.
  void OnFirstRun() override;
  // Adds 0 to 4 points while a board that shows scores is in use.
  void CalculateScore();
};

}  // namespace jp
