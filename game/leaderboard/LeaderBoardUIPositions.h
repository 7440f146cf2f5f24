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
  // Sends every row to a rank slot: entry i of `slotOfRow` is the slot of the
  // row with id i (-1: it keeps the slot it has). Rows glide there in 0.2 s of
  // real time, so they move while the game is paused, and never over one
  // another: the rows that keep their order glide, and a row that would cross
  // them (a climber where there is a choice) vanishes, takes its slot and
  // grows in there once the others have landed. Nothing happens while no slot
  // changes, so it may be called every frame.
  void GlideRows(const std::vector<int>& slotOfRow, Ease ease);
  // Hides every row: the finishing table before it fills.
  void HideRows();
  // Puts a row at its slot at once and grows it in: the finishing table filling.
  void ShowRow(int id, int slot);
  // Whether a row is drawn at all (a vanished row has no height).
  static bool Shown(const Object& row) { return row.LocalScale().y > 0; }

 private:
  void Vanish(std::size_t id, float growAfter);
  // Rows drawn now, top first, and the ones of them that glide without crossing (`keep_`).
  void ChooseGliders(const std::vector<int>& to);

  std::vector<Tween> rowTweens_;   // the last glide of each row, by id
  std::vector<Tween> growTweens_;  // the last grow of each row, by id
  std::vector<int> slots_;         // the slot each row is headed for, -1 none yet
  // Scratch of GlideRows, kept to allocate nothing once the board has its rows.
  std::vector<int> to_;
  std::vector<std::size_t> shown_;
  std::vector<int> chain_, from_;
  std::vector<bool> keep_;
};

}  // namespace jp
