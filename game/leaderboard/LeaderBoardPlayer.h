// One racer of the race board: a name, the index of its row on every board,
// and a score. A rival's score grows by chance every few seconds of game time;
// the player's own entry ("YOU") grows with what the player does: the ground
// the player's animal covers, pickups and mission steps (see LeaderBoard).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace jp {

class LeaderBoardPlayer : public Component {
 public:
  static constexpr std::string_view kPlayerName = "YOU";

  std::string Name;  // shown in the name column; the player's own entry is kPlayerName
  int PlayerId = 0;  // index of this racer's row object on every board
  int Score = 0;     // points; never below the scene's start value

  // The player's own entry, named "YOU".
  bool IsPlayer() const;
  // Scores the racer 5 s after its first run, then every 3 s of game time.
  void OnFirstRun() override;
  // The player's own entry: a point for every few metres the player's animal covers.
  void OnFrame() override;
  // A rival gains 0 to 4 points while a board that shows scores is in use; the
  // player's own entry gains nothing by chance.
  void CalculateScore();
  // Adds `points` while a board that shows scores is in use; a huge score tops out.
  void AddPoints(int points);

  // The running level's race board shows scores (during play, or on the finishing table).
  static bool IsScoring();

 private:
  Ref<Object> walker_;       // the animal whose ground is being counted
  glm::vec3 lastAt_{0};      // where it stood at the last frame
  float metres_ = 0;         // covered and not yet turned into points
};

}  // namespace jp
