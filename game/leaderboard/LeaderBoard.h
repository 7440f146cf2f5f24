// The race board: ranks the racers by score and moves each racer's row on a
// board to the slot of its rank, on the small board during play and row by row
// on the finishing table at level complete. The level controller initialises
// it at start-up and switches its two panels; the game settings' two race
// switches (through GameManager::Instance) decide what is shown.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "game/leaderboard/LeaderBoardUIPositions.h"
#include "game/play/LevelParts.h"

namespace jp {

struct GameSettings;

class LeaderBoard : public RaceBoard {
 public:
  // One row of the ranking table: rank (1 for the leader), name, score and
  // PlayerId, numbers as decimal text.
  using RankRow = std::array<std::string, 4>;

  bool IsInitialized = false;  // set by Initiallize; the per-frame ranking waits for it
  // The racers, each carrying a LeaderBoardPlayer. The ranking sorts this list
  // in place; it must keep its length during the level.
  std::vector<Ref<Object>> AllPlayers;
  // One row per rank, leader first: 4 rows until first run, then one per racer.
  std::vector<RankRow> AllInfo = std::vector<RankRow>(4);
  Ref<LeaderBoardUIPositions> LeaderBoardGamePlayPanel;       // shown during play
  Ref<LeaderBoardUIPositions> LeaderBoardLevelCompletePanel;  // the finishing table

  void OnFirstRun() override;
  // Re-ranks the board shown during play, while that board is switched on in
  // the settings; its rows and labels change only when the standing does.
  void OnFrame() override;

  // Called once by the level controller at start-up: records the enabled
  // boards, shows the finishing table's button, and with both boards off keeps
  // only the last racer switched on.
  void Initiallize() override;
  // Sorts AllPlayers by score, highest first; racers with equal scores keep
  // their order. Returns the refreshed AllInfo.
  const std::vector<RankRow>& CalculateRanking();
  // Fills AllInfo from the current order of AllPlayers.
  const std::vector<RankRow>& StoreInformation();
  // Lays the ranking out on the board shown during play (nothing is touched
  // while no racer's score or rank has changed since the last time).
  void ShowGamePlayRank();
  // Lays the ranking out on the finishing table one rank every 0.2 s of game
  // time, from the frame after it starts. Started by the level controller.
  Routine ShowGameFinishRank() override;
  // Scene buttons and events: show the finishing table with the ranking of the
  // moment and pause (once a cut scene on screen has ended); restart the
  // level; go on playing without the table.
  void RaceFinish();
  void RaceRestart();
  void RaceContinue();

  static constexpr int kPickupPoints = 5;
  static constexpr int kMissionStepPoints = 10;
  // The player's own racer gains the deed's points (while the race is scored).
  void PlayerDid(RaceDeed deed) override;

  // The scene objects of the two boards, which the level controller switches;
  // empty when a board is not set.
  Ref<Object> GamePlayPanelObject() const override { return PanelObject(LeaderBoardGamePlayPanel); }
  Ref<Object> LevelCompletePanelObject() const override { return PanelObject(LeaderBoardLevelCompletePanel); }

 private:
  Routine OpenFinishingTable();
  static Ref<Object> PanelObject(const Ref<LeaderBoardUIPositions>& panel);
  // The switches of the running level; null without a level controller or settings.
  static const GameSettings* Settings();
  // Score of the racer at `index`; a racer that is gone or carries no
  // LeaderBoardPlayer ranks last.
  int ScoreAt(std::size_t index) const;
  // `rank`, row `r` of a ranking, on `board`: marker, labels and highlight; returns
  // the id of the row it went to, or -1 when the board has no row for it.
  int LayOutRank(LeaderBoardUIPositions& board, const RankRow& rank, std::size_t r);
  // Every rank of AllInfo on `board`, the rows gliding to their slots.
  void LayOutRanking(LeaderBoardUIPositions& board, Ease ease);

  // Sorts AllPlayers by score (see CalculateRanking) without refreshing AllInfo.
  void Rank();
  // Whether the standing (each rank's racer and score) differs from the one
  // the board shown during play last showed; if so, remembers the new one.
  bool StandingChanged();

  std::vector<int> slotOfRow_;  // reused by LayOutRanking
  // What the board shown during play shows: per rank, the racer's id and score
  // (-1 and INT_MIN for a racer that is gone). Empty until first shown.
  std::vector<std::pair<int, int>> shownStanding_;
};

}  // namespace jp
