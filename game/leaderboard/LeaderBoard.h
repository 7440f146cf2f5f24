// The race board: the player's rank among rival animals, during play and on
// the level-complete screen. The level controller lays it out at start-up and
// switches its two panels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace jp {

class LeaderBoard : public Component {
 public:
  bool IsInitialized = false;
  Ref<Object> LeaderBoardGamePlayPanel;
  Ref<Object> LeaderBoardLevelCompletePanel;

  void Initiallize();
  // The finishing ranks on the level-complete board.
  Routine FinishingRank();

  const Ref<Object>& GamePlayPanelObject() const { return LeaderBoardGamePlayPanel; }
  const Ref<Object>& LevelCompletePanelObject() const { return LeaderBoardLevelCompletePanel; }
};

}  // namespace jp
