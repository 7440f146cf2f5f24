// One board of the race (during play or at level complete): its row objects
// and the height of each rank slot, taken from where the rows stand at start-up.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace jp {

class LeaderBoardUIPositions : public Component {
 public:
  // Parent of the board's row objects. A row's children, by index: 1 holds the
  // highlight of the player's own row (its first child), 3 the first-place
  // marker (its first child), 4 the rank label, 5 the name label, 6 the score
  // label; 0 and 2 are the row's own art.
  Ref<Object> LeaderBoardInnerPanel;
  // Filled by Initialize: the rows in child order (entry i is the row of the
  // racer whose PlayerId is i), and the local Y of each at start-up (entry k is
  // the Y of rank slot k).
  std::vector<Ref<Object>> PlayersUIPosition;
  std::vector<float> PlayersUIYAxis;

  // Records the rows and slots. It appends, so call it once per level.
  void Initialize();

  // The row with this id, or null (warned once) when the board has no such row.
  Object* Row(int id) const;
  // Glides `row` to the height of rank slot `slot` in 0.2 s of real time, so
  // it moves while the game is paused. A glide started earlier on the same row
  // ends first: the newest one decides where the row goes.
  void MoveRow(int id, int slot, Ease ease);

 private:
  std::vector<Tween> rowTweens_;  // the last glide of each row, by id
};

}  // namespace jp
