// The race board's ranking and its two layouts.
#include "game/leaderboard/LeaderBoard.h"

#include <charconv>
#include <climits>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaderBoardPlayer.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {

constexpr float kFinishRankEvery = 0.2f;  // game seconds between two ranks of the finishing table
constexpr std::string_view kPlayerName = LeaderBoardPlayer::kPlayerName;

// Children of a row object, by index (see LeaderBoardUIPositions).
constexpr std::size_t kOwnRowHolder = 1;
constexpr std::size_t kFirstPlaceHolder = 3;
constexpr std::size_t kRankLabel = 4;
constexpr std::size_t kNameLabel = 5;
constexpr std::size_t kScoreLabel = 6;

// The child `index` of `row`, or null after a warning (once per row and child).
Object* RowPart(const Component& board, Object& row, std::size_t index) {
  Object* part = row.Child(index);
  if (!part)
    board.GetLog().WarningOnce("board-row-part:" + row.Path() + ":" + std::to_string(index),
                               "race board row " + row.Path() + " has no child " + std::to_string(index) +
                                   "; that part of the row is not shown");
  return part;
}

void SetLabel(Object* part, const std::string& text) {
  if (!part) return;
  if (Text* label = part->GetComponent<Text>()) label->SetText(text);
}

}  // namespace

// --- the ranking ---

void LeaderBoard::OnFirstRun() { AllInfo.assign(AllPlayers.size(), RankRow{}); }

const GameSettings* LeaderBoard::Settings() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->gameSettings.get() : nullptr;
}

int LeaderBoard::ScoreAt(std::size_t index) const {
  Object* racer = AllPlayers[index].Get();
  const LeaderBoardPlayer* player = racer ? racer->GetComponent<LeaderBoardPlayer>() : nullptr;
  return player ? player->Score : INT_MIN;
}

const std::vector<LeaderBoard::RankRow>& LeaderBoard::CalculateRanking() {
  Rank();
  return StoreInformation();
}

void LeaderBoard::Rank() {
  // A bubble sort that swaps only a lower score ahead of a higher one, so
  // racers with equal scores keep the order of the last ranking (at first the
  // scene's). It stops after a pass without a swap.
  const std::size_t n = AllPlayers.size();
  for (std::size_t pass = 0; pass + 1 < n; ++pass) {
    bool swapped = false;
    for (std::size_t j = 0; j + 1 < n - pass; ++j) {
      if (ScoreAt(j) < ScoreAt(j + 1)) {
        std::swap(AllPlayers[j], AllPlayers[j + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

bool LeaderBoard::StandingChanged() {
  bool changed = shownStanding_.size() != AllPlayers.size();
  shownStanding_.resize(AllPlayers.size());
  for (std::size_t r = 0; r < AllPlayers.size(); ++r) {
    Object* racer = AllPlayers[r].Get();
    const LeaderBoardPlayer* player = racer ? racer->GetComponent<LeaderBoardPlayer>() : nullptr;
    const std::pair<int, int> now = player ? std::pair(player->PlayerId, player->Score) : std::pair(-1, INT_MIN);
    if (shownStanding_[r] != now) {
      shownStanding_[r] = now;
      changed = true;
    }
  }
  return changed;
}

const std::vector<LeaderBoard::RankRow>& LeaderBoard::StoreInformation() {
  // Sized here too, so a ranking asked for before first run stays inside the table.
  if (AllInfo.size() != AllPlayers.size()) AllInfo.resize(AllPlayers.size());
  for (std::size_t r = 0; r < AllPlayers.size(); ++r) {
    RankRow& row = AllInfo[r];
    Object* racer = AllPlayers[r].Get();
    const LeaderBoardPlayer* player = racer ? racer->GetComponent<LeaderBoardPlayer>() : nullptr;
    row[0] = std::to_string(r + 1);
    if (!player) {
      GetLog().WarningOnce("race-racer:" + std::to_string(r),
                           "object " + GetObject().Path() + ", field AllPlayers: a racer is gone or carries no "
                           "LeaderBoardPlayer; it ranks last and shows on no board");
      row[1].clear();
      row[2] = "0";
      row[3] = "-1";
      continue;
    }
    row[1] = player->Name;
    row[2] = std::to_string(player->Score);
    row[3] = std::to_string(player->PlayerId);
  }
  return AllInfo;
}

// --- start-up ---

void LeaderBoard::Initiallize() {
  const GameSettings* settings = Settings();
  const bool inPlay = settings && settings->IsLeaderBoardEnableDuringGamePlay;
  const bool atComplete = settings && settings->IsLeaderBoardEnableAtLevelComplete;
  if (inPlay)
    if (LeaderBoardUIPositions* board = Require(LeaderBoardGamePlayPanel, *this, "LeaderBoardGamePlayPanel"))
      board->Initialize();
  if (atComplete)
    if (LeaderBoardUIPositions* board = Require(LeaderBoardLevelCompletePanel, *this, "LeaderBoardLevelCompletePanel")) {
      board->Initialize();
      // A table without a button to open it would never be seen, and a button without one opens nothing.
      if (GameManager* gm = GameManager::Instance.Get())
        if (UiManager* ui = Require(gm->uiManager, *gm, "uiManager"))
          SetActive(ui->levelComplete.LeaderBoardLevelCompletedButton, true, *ui,
                    "levelComplete.LeaderBoardLevelCompletedButton");
    }
  if (!inPlay && !atComplete)
    for (std::size_t i = 0; i + 1 < AllPlayers.size(); ++i)
      if (Object* racer = AllPlayers[i].Get()) racer->SetActive(false);
  IsInitialized = true;
}

// --- the layouts ---

int LeaderBoard::LayOutRank(LeaderBoardUIPositions& board, const RankRow& rank, std::size_t r) {
  int id = -1;
  std::from_chars(rank[3].data(), rank[3].data() + rank[3].size(), id);
  Object* row = board.Row(id);
  if (!row) return -1;
  if (Object* holder = RowPart(board, *row, kFirstPlaceHolder))
    if (Object* marker = RowPart(board, *holder, 0)) marker->SetActive(r == 0);
  SetLabel(RowPart(board, *row, kRankLabel), rank[0]);
  SetLabel(RowPart(board, *row, kNameLabel), rank[1]);
  SetLabel(RowPart(board, *row, kScoreLabel), rank[2]);
  // Set once and never cleared: the player's row stays marked wherever it moves.
  if (rank[1] == kPlayerName)
    if (Object* holder = RowPart(board, *row, kOwnRowHolder))
      if (Object* highlight = RowPart(board, *holder, 0)) highlight->SetActive(true);
  return id;
}

void LeaderBoard::LayOutRanking(LeaderBoardUIPositions& board, Ease ease) {
  slotOfRow_.assign(board.PlayersUIPosition.size(), -1);
  for (std::size_t r = 0; r < AllInfo.size(); ++r)
    if (const int id = LayOutRank(board, AllInfo[r], r); id >= 0) slotOfRow_[static_cast<std::size_t>(id)] = static_cast<int>(r);
  board.GlideRows(slotOfRow_, ease);
}

void LeaderBoard::OnFrame() {
  const GameSettings* settings = Settings();
  if (IsInitialized && settings && settings->IsLeaderBoardEnableDuringGamePlay) ShowGamePlayRank();
}

void LeaderBoard::ShowGamePlayRank() {
  Rank();
  // A steady race touches no label and no row: most frames no score changes.
  if (!StandingChanged()) return;
  StoreInformation();
  if (LeaderBoardUIPositions* board = Require(LeaderBoardGamePlayPanel, *this, "LeaderBoardGamePlayPanel"))
    LayOutRanking(*board, kDefaultEase);
}

Routine LeaderBoard::ShowGameFinishRank() {
  // The routine runs on the level controller; the board may go first.
  const Ref<LeaderBoard> self(this);
  co_await WaitSeconds(0);
  if (!self) co_return;
  CalculateRanking();
  // The table shows the ranking of the moment it starts filling: scores that
  // change while it fills must not put two rows in one slot or leave one out.
  const std::vector<RankRow> ranking = AllInfo;
  const Ref<LeaderBoardUIPositions> board = LeaderBoardLevelCompletePanel;
  if (!Require(board, *this, "LeaderBoardLevelCompletePanel")) co_return;
  const bool playerLeads = !ranking.empty() && (ranking[0][1] == kPlayerName || ranking[0][3] == "0");
  // Rows not filled yet stay away: the table is never read with a stale or blank row in it.
  board->HideRows();
  for (std::size_t r = 0; r < ranking.size(); ++r) {
    if (!self || !board) co_return;
    board->ShowRow(LayOutRank(*board, ranking[r], r), static_cast<int>(r));
    if (playerLeads) GetLog().Info("Player is on 1ST POSITION");
    co_await WaitSeconds(kFinishRankEvery);
  }
}

// --- scene buttons ---

Ref<Object> LeaderBoard::PanelObject(const Ref<LeaderBoardUIPositions>& panel) {
  LeaderBoardUIPositions* board = panel.Get();
  return board ? Ref<Object>(&board->GetObject()) : Ref<Object>();
}

namespace {
bool CutSceneShowing() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm && gm->CutSceneShowing();
}
}  // namespace

void LeaderBoard::RaceFinish() { StartRoutine(OpenFinishingTable()); }

Routine LeaderBoard::OpenFinishingTable() {
  // A race that ends during a cut scene waits for its last line: the table
  // over the story would cut it off and pause it there.
  if (CutSceneShowing()) co_await WaitUntil([] { return !CutSceneShowing(); });
  SetActive(LevelCompletePanelObject(), true, *this, "LeaderBoardLevelCompletePanel");
  GetWorld().time.SetTimeScale(0);
  // The table must show the race as it ended: game time now stands still, so
  // the rank-by-rank filling of ShowGameFinishRank would never run. The rows
  // glide in real time.
  CalculateRanking();
  if (LeaderBoardUIPositions* board = Require(LeaderBoardLevelCompletePanel, *this, "LeaderBoardLevelCompletePanel"))
    LayOutRanking(*board, Ease::Linear);
}

void LeaderBoard::PlayerDid(RaceDeed deed) {
  const int points = deed == RaceDeed::Pickup ? kPickupPoints : kMissionStepPoints;
  for (const Ref<Object>& racer : AllPlayers)
    if (LeaderBoardPlayer* player = racer ? racer->GetComponent<LeaderBoardPlayer>() : nullptr; player && player->IsPlayer())
      player->AddPoints(points);
}

void LeaderBoard::RaceRestart() {
  GetWorld().time.SetTimeScale(1);
  GetWorld().ReloadActiveScene();
}

void LeaderBoard::RaceContinue() {
  GetWorld().time.SetTimeScale(1);
  SetActive(LevelCompletePanelObject(), false, *this, "LeaderBoardLevelCompletePanel");
}

}  // namespace jp
