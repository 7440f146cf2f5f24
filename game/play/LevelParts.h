// What the level controller and its screens ask of the pieces that live in the
// game folders above play: the tutorial, the race board, the cut scenes, the
// guide path, the eating mission and the cash payout. Each piece's class derives
// from its part here, so play names none of those folders and the game
// libraries form no loop; the pieces still reach the controller through
// GameManager::Instance.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace jp {

// The gameplay tutorial (TutorialGamePlay).
class LevelTutorial : public Component {
 public:
  // Stores the step, whatever it is, and applies what that step does.
  virtual void ActivateStep(int steps) = 0;
  // Its layer of controls is on screen: the level is played through it.
  virtual bool ControlsShown() const = 0;
};

// The race board (LeaderBoard).
class RaceBoard : public Component {
 public:
  // What the player does that counts in the race, besides the ground covered.
  enum class RaceDeed { Pickup, MissionStep };
  // The player's own racer gains the deed's points (while the race is scored).
  virtual void PlayerDid(RaceDeed deed) = 0;
  // The same on the running level's board; nothing without a level or a board.
  static void ScorePlayer(RaceDeed deed);
  virtual void Initiallize() = 0;
  virtual Ref<Object> GamePlayPanelObject() const = 0;
  virtual Ref<Object> LevelCompletePanelObject() const = 0;
  // Fills the finishing table rank by rank; the caller starts it.
  virtual Routine ShowGameFinishRank() = 0;
};

// The cut-scene switcher (CutSceneManager).
class CutScenes : public Component {
 public:
  virtual Routine EnableCutScene(int index) = 0;
  virtual Routine DisableCutScene(int index) = 0;
  // The cut scene switched on last.
  virtual int CurrentCutScene() const = 0;
  // That cut scene is on screen now.
  virtual bool IsShowing() const = 0;
};

// The guide path to the current target (PathDrawScript).
class GuidePath : public Component {
 public:
  // Waits `delay` seconds, then lays the path; the caller starts it.
  virtual Routine Initialize(float delay) = 0;
};

// A mission in which the player's animal eats (FoodHuntManager); found on the
// mission's object beside the mission's own component base.
class EatMission {
 public:
  virtual ~EatMission() = default;
  virtual void PlayerEat() = 0;
};

// A level object that hurts or ends the animal where it stands (ThornBush, the
// water): a respawn never puts the animal inside one. Its component derives from
// this as well as from Component.
class Hazard {
 public:
  virtual ~Hazard() = default;
};

// One cash piece that flies from a screen point to the cash counter (CashMove).
class CashPiece : public Component {
 public:
  // Switches the piece on to fly from `screenPoint` (UI world position, pixels).
  virtual void FlyFrom(const glm::vec3& screenPoint) = 0;
};

// The flying-cash payout (CashCollectionControll).
class CashPayout : public Component {
 public:
  // The payout created last; reads as empty once it is gone.
  static Ref<CashPayout> latest;
  // The amount the next run pays out.
  virtual void SetAmount(float cash) = 0;
};

}  // namespace jp
