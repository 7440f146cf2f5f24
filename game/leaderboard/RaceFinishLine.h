// The race's end in a level: a trigger zone at the level's end that, when the
// player's animal crosses it, shows the finishing table and pauses the game
// (LeaderBoard::RaceFinish), where the player restarts the level or goes on.
// A level whose end is not a place (a closing cut scene) calls Finish from
// its scene event instead.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class RaceFinishLine : public Component {
 public:
  void OnTriggerEntered(Object& other) override;
  // Once per level, and only while the finishing table is in use.
  void Finish();

 private:
  bool finished_ = false;
};

}  // namespace jp
