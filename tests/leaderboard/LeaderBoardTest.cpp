// The race board: the ranking rules, what each board shows and where its rows
// go, the scoring and its switches, and the finishing table filling rank by
// rank. The boards here are plain objects built in code; the shipped scene's
// boards are checked in tests/play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animal/AnimalController.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/leaderboard/LeaderBoardPlayer.h"
#include "game/leaderboard/LeaderBoardUIPositions.h"
#include "game/leaderboard/RaceFinishLine.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/progress/GameSettings.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAreArray;

constexpr int kRows = 5;  // row objects on each board

// The local Y of row i at start-up, which makes rank slot i: the leader's on top.
float SlotY(int slot) { return 120.0f - 60.0f * static_cast<float>(slot); }

struct Racer {
  std::string name;
  int id;
  int score = 0;
};

// A level controller with its game settings and screens, the race board and
// its two boards; the racers come per test.
class Race {
 public:
  Race() {
    t.world.SetService<Tweens>(&tweens);
    t.world.AddSystem(&tweens);
    settings = std::make_shared<GameSettings>();
    gm = &t.world.CreateObject("GameManager").AddComponent<GameManager>();
    gm->gameSettings = settings;
    ui = &t.world.CreateObject("UiManager").AddComponent<UiManager>();
    resultsButton = &t.world.CreateObject("RaceResultsButton");
    resultsButton->SetActive(false);
    ui->levelComplete.LeaderBoardLevelCompletedButton = resultsButton;
    gm->uiManager = ui;
    board = &t.world.CreateObject("LeaderBoard").AddComponent<LeaderBoard>();
    gm->leaderBoard = board;
    playBoard = &MakeBoard("PlayBoard");
    doneBoard = &MakeBoard("DoneBoard");
    board->LeaderBoardGamePlayPanel = playBoard;
    board->LeaderBoardLevelCompletePanel = doneBoard;
  }
  ~Race() {
    t.world.Quit();
    t.world.RemoveSystem(&tweens);
  }

  // A board with kRows rows shaped as the scene makes them, labels empty.
  LeaderBoardUIPositions& MakeBoard(const std::string& name) {
    Object& o = t.world.CreateObject(name);
    Object& inner = t.world.CreateObject("Rows", &o);
    for (int i = 0; i < kRows; ++i) {
      Object& row = t.world.CreateObject("Row" + std::to_string(i), &inner);
      row.SetLocalPosition({15, SlotY(i), 2});
      t.world.CreateObject("Art", &row);
      t.world.CreateObject("Highlight", &t.world.CreateObject("Own", &row)).SetActive(false);
      t.world.CreateObject("Badge", &row);
      t.world.CreateObject("Star", &t.world.CreateObject("Leader", &row)).SetActive(false);
      for (const char* label : {"Rank", "Name", "Score"}) t.world.CreateObject(label, &row).AddComponent<Text>();
    }
    LeaderBoardUIPositions& positions = o.AddComponent<LeaderBoardUIPositions>();
    positions.LeaderBoardInnerPanel = &inner;
    return positions;
  }

  // Racers in scene order; runs a frame so that the board and the racers have their first run.
  void AddRacers(const std::vector<Racer>& racers) {
    Object& holder = t.world.CreateObject("Racers");
    for (const Racer& r : racers) {
      Object& o = t.world.CreateObject(r.name, &holder);
      LeaderBoardPlayer& p = o.AddComponent<LeaderBoardPlayer>();
      p.Name = r.name;
      p.PlayerId = r.id;
      p.Score = r.score;
      board->AllPlayers.emplace_back(&o);
    }
    t.Step();
  }
  void AddRacers(const std::vector<int>& scores) {
    std::vector<Racer> racers;
    for (std::size_t i = 0; i < scores.size(); ++i)
      racers.push_back({i == 0 ? "YOU" : std::string(1, static_cast<char>('A' + i)), static_cast<int>(i), scores[i]});
    AddRacers(racers);
  }
  // Two seconds of real time bring every row to its slot, gliding or grown in.
  void Settle() { t.StepSeconds(2); }
  // For tests that set the scores themselves.
  void StopScoring() {
    for (const Ref<Object>& r : board->AllPlayers) r->GetComponent<LeaderBoardPlayer>()->CancelInvoke();
  }
  void Switches(bool inPlay, bool atComplete) {
    settings->IsLeaderBoardEnableDuringGamePlay = inPlay;
    settings->IsLeaderBoardEnableAtLevelComplete = atComplete;
  }

  LeaderBoardPlayer& Player(const std::string& name) const {
    Object* o = t.world.FindObject("Racers/" + name);
    return *o->GetComponent<LeaderBoardPlayer>();
  }
  void SetScore(const std::string& name, int score) { Player(name).Score = score; }
  int TotalScore() const {
    int sum = 0;
    for (const Ref<Object>& r : board->AllPlayers) sum += r->GetComponent<LeaderBoardPlayer>()->Score;
    return sum;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const Ref<Object>& r : board->AllPlayers) names.push_back(r ? r->name : "(gone)");
    return names;
  }

  static Object& RowOf(const LeaderBoardUIPositions& b, int id) {
    return *b.LeaderBoardInnerPanel->Child(static_cast<std::size_t>(id));
  }
  // A label of a row; "?" when the row has no such child.
  static std::string Label(const Object& row, std::size_t child) {
    const Object* o = row.Child(child);
    return o ? o->GetComponent<Text>()->text : "?";
  }
  static bool Star(const Object& row) { return row.Child(3)->Child(0)->ActiveSelf(); }
  static bool Highlight(const Object& row) { return row.Child(1)->Child(0)->ActiveSelf(); }

  // What each rank slot of a board shows, top to bottom: "rank name score" of
  // the row resting there, "-" for none, "+" when more than one row rests there.
  // Rows must also have kept their local X and Z.
  static std::vector<std::string> Slots(const LeaderBoardUIPositions& b) {
    std::vector<std::string> shown(kRows, "-");
    for (int id = 0; id < kRows; ++id) {
      const Object& row = RowOf(b, id);
      EXPECT_FLOAT_EQ(row.LocalPosition().x, 15);
      EXPECT_FLOAT_EQ(row.LocalPosition().z, 2);
      for (int slot = 0; slot < kRows; ++slot) {
        if (std::fabs(row.LocalPosition().y - SlotY(slot)) > 0.01f) continue;
        std::string& s = shown[static_cast<std::size_t>(slot)];
        s = s == "-" ? Label(row, 4) + " " + Label(row, 5) + " " + Label(row, 6) : "+";
      }
    }
    return shown;
  }
  static int Stars(const LeaderBoardUIPositions& b) {
    int n = 0;
    for (int id = 0; id < kRows; ++id) n += Star(RowOf(b, id)) ? 1 : 0;
    return n;
  }
  int LogCount(const std::string& line) const {
    const auto texts = t.LogTexts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), line));
  }

  TestWorld t;
  Tweens tweens{t.world};
  std::shared_ptr<GameSettings> settings;
  GameManager* gm = nullptr;
  UiManager* ui = nullptr;
  Object* resultsButton = nullptr;
  LeaderBoard* board = nullptr;
  LeaderBoardUIPositions* playBoard = nullptr;
  LeaderBoardUIPositions* doneBoard = nullptr;
};

class RaceBoardTest : public ::testing::Test, public Race {};

TEST(RaceBoardTable, RanksByScoreHighestFirstAndEqualScoresKeepTheSceneOrder) {
  struct Case {
    std::vector<int> scores;  // of YOU, B, C, D in scene order
    std::vector<std::string> order;
  } cases[] = {
      {{0, 0, 0, 0}, {"YOU", "B", "C", "D"}},
      {{1, 2, 3, 4}, {"D", "C", "B", "YOU"}},
      {{3, 5, 3, 5}, {"B", "D", "YOU", "C"}},
      {{5, 4, 4, 1}, {"YOU", "B", "C", "D"}},
      {{2, 9, 2, 2}, {"B", "YOU", "C", "D"}},
      {{0, 0, 0, 7}, {"D", "YOU", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.scores));
    Race f;
    f.AddRacers(c.scores);
    const std::vector<LeaderBoard::RankRow>& table = f.board->CalculateRanking();
    EXPECT_THAT(f.Order(), ElementsAreArray(c.order));
    ASSERT_EQ(table.size(), c.order.size());
    for (std::size_t r = 0; r < table.size(); ++r) {
      const LeaderBoardPlayer& p = f.Player(c.order[r]);
      EXPECT_THAT(table[r], ElementsAreArray({std::to_string(r + 1), p.Name, std::to_string(p.Score),
                                              std::to_string(p.PlayerId)}));
    }
  }
}

TEST_F(RaceBoardTest, EqualScoresKeepTheOrderOfTheLastRanking) {
  AddRacers(std::vector<int>{0, 1, 0});
  board->CalculateRanking();
  EXPECT_THAT(Order(), ElementsAreArray({"B", "YOU", "C"}));
  SetScore("YOU", 1);  // level with B, who got ahead first
  SetScore("C", 1);
  board->CalculateRanking();
  EXPECT_THAT(Order(), ElementsAreArray({"B", "YOU", "C"}));
  SetScore("C", 2);
  board->CalculateRanking();
  EXPECT_THAT(Order(), ElementsAreArray({"C", "B", "YOU"}));
}

TEST_F(RaceBoardTest, GamePlayBoardPutsEachRacerInTheSlotOfItsRank) {
  Switches(true, true);
  AddRacers(std::vector<int>{7, 3, 9, 1, 5});
  StopScoring();
  board->Initiallize();
  Settle();
  EXPECT_THAT(Slots(*playBoard), ElementsAreArray({"1 C 9", "2 YOU 7", "3 E 5", "4 B 3", "5 D 1"}));
  EXPECT_EQ(Stars(*playBoard), 1);
  EXPECT_TRUE(Star(RowOf(*playBoard, 2)));
  EXPECT_TRUE(Highlight(RowOf(*playBoard, 0)));

  // The player takes the lead, then falls to last: the star follows the
  // leader, the player's highlight stays with the player's row.
  SetScore("YOU", 20);
  Settle();
  EXPECT_THAT(Slots(*playBoard), ElementsAreArray({"1 YOU 20", "2 C 9", "3 E 5", "4 B 3", "5 D 1"}));
  EXPECT_TRUE(Star(RowOf(*playBoard, 0)));
  SetScore("YOU", 0);
  Settle();
  EXPECT_THAT(Slots(*playBoard), ElementsAreArray({"1 C 9", "2 E 5", "3 B 3", "4 D 1", "5 YOU 0"}));
  EXPECT_EQ(Stars(*playBoard), 1);
  EXPECT_TRUE(Star(RowOf(*playBoard, 2)));
  for (int id = 0; id < kRows; ++id) EXPECT_EQ(Highlight(RowOf(*playBoard, id)), id == 0) << "row " << id;
  // The finishing table is not touched during play.
  EXPECT_EQ(Label(RowOf(*doneBoard, 2), 5), "");
}

// Most frames of a race change no score: the board then writes no label and moves no row.
TEST_F(RaceBoardTest, GamePlayBoardTouchesItsRowsOnlyWhenTheStandingChanges) {
  Switches(true, false);
  AddRacers(std::vector<int>{7, 3, 9});
  StopScoring();
  board->Initiallize();
  Settle();
  Object& youRow = RowOf(*playBoard, 0);
  youRow.Child(6)->GetComponent<Text>()->SetText("stale");  // written over by someone else
  t.Step(5);
  EXPECT_EQ(Label(youRow, 6), "stale");
  SetScore("B", 4);  // a new score, no new order
  t.Step();
  EXPECT_EQ(Label(youRow, 6), "7");
  EXPECT_EQ(Label(RowOf(*playBoard, 1), 6), "4");
  SetScore("B", 8);  // a new order
  Settle();
  EXPECT_THAT(Slots(*playBoard), ElementsAreArray({"1 C 9", "2 B 8", "3 YOU 7", "  ", "  "}));  // two rows without racers
}

TEST(RaceBoardGlide, RowsNeverOverlapWhileTheyGlideToTheirNewSlots) {
  // Rows are 50 high on slots 60 apart. Each case sets new scores (a second set
  // a few frames later lands in the middle of the first glide).
  constexpr float kRowHeight = 50;
  struct Case {
    const char* what;
    std::vector<int> start, next;
    int secondAfter;  // frames; 0: none
    std::vector<int> second;
  } cases[] = {
      {"the last climbs to the top", {5, 4, 3, 2, 1}, {5, 4, 3, 2, 9}, 0, {}},
      {"the leader falls to the bottom", {5, 4, 3, 2, 1}, {0, 4, 3, 2, 1}, 0, {}},
      {"two neighbours swap", {5, 4, 3, 2, 1}, {5, 3, 4, 2, 1}, 0, {}},
      {"the order turns over", {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, 0, {}},
      {"two falling rows cross", {9, 8, 5, 4, 3}, {0, 1, 5, 4, 3}, 0, {}},
      {"a new order in the middle of a glide", {5, 4, 3, 2, 1}, {0, 4, 3, 2, 9}, 4, {0, 9, 3, 8, 1}},
      {"back again in the middle of a glide", {5, 4, 3, 2, 1}, {5, 4, 3, 2, 9}, 3, {5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Race f;
    f.Switches(true, false);
    f.AddRacers(c.start);
    f.StopScoring();
    f.board->Initiallize();
    f.Settle();
    // Racers are looked up by their scene order, which the ranking sorts: keep the first order.
    std::vector<Ref<Object>> sceneOrder = f.board->AllPlayers;
    auto setByScene = [&](const std::vector<int>& scores) {
      for (std::size_t i = 0; i < scores.size(); ++i) sceneOrder[i]->GetComponent<LeaderBoardPlayer>()->Score = scores[i];
    };
    setByScene(c.next);
    int worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
      if (c.secondAfter > 0 && frame == c.secondAfter) setByScene(c.second);
      f.t.Step();
      for (int a = 0; a < kRows; ++a)
        for (int b = a + 1; b < kRows; ++b) {
          const Object& ra = Race::RowOf(*f.playBoard, a);
          const Object& rb = Race::RowOf(*f.playBoard, b);
          if (!LeaderBoardUIPositions::Shown(ra) || !LeaderBoardUIPositions::Shown(rb)) continue;
          const float gap = std::fabs(ra.LocalPosition().y - rb.LocalPosition().y);
          const float reach = kRowHeight * (ra.LocalScale().y + rb.LocalScale().y) / 2;
          if (gap < reach - 0.01f) {
            ++worst;
            ADD_FAILURE() << "frame " << frame << ": rows " << a << " and " << b << " overlap (" << gap << " apart)";
          }
        }
      if (worst > 3) break;
    }
    // In the end every row is back in full, in the slot of its rank.
    const std::vector<int>& last = c.secondAfter > 0 ? c.second : c.next;
    std::vector<std::pair<int, int>> ranked;  // (score, scene index), ties in scene order
    for (std::size_t i = 0; i < last.size(); ++i) ranked.push_back({last[i], static_cast<int>(i)});
    std::stable_sort(ranked.begin(), ranked.end(), [](auto x, auto y) { return x.first > y.first; });
    for (int slot = 0; slot < kRows; ++slot) {
      const Object& row = Race::RowOf(*f.playBoard, ranked[static_cast<std::size_t>(slot)].second);
      EXPECT_FLOAT_EQ(row.LocalPosition().y, SlotY(slot)) << "slot " << slot;
      EXPECT_FLOAT_EQ(row.LocalScale().y, 1) << "slot " << slot;
    }
  }
}

TEST_F(RaceBoardTest, WhilePausedTheBoardReRanksAndItsRowsMoveButScoresStandStill) {
  Switches(true, true);
  AddRacers(std::vector<int>{0, 0, 0, 0, 0});
  board->Initiallize();
  t.world.time.SetTimeScale(0);
  t.StepSeconds(20);
  EXPECT_EQ(TotalScore(), 0);
  SetScore("D", 4);
  Settle();
  EXPECT_THAT(Slots(*playBoard), ElementsAreArray({"1 D 4", "2 YOU 0", "3 B 0", "4 C 0", "5 E 0"}));
}

TEST_F(RaceBoardTest, ScoresGrowFiveSecondsAfterFirstRunThenEveryThreeOfGameTime) {
  Switches(true, true);
  AddRacers(std::vector<int>{0, 0, 0, 0, 0});
  board->Initiallize();
  // Seconds of game time since the racers' first run, and whether the scores
  // changed over the second before.
  struct Step {
    float at;
    bool changed;
    float timeScale = 1;
  } steps[] = {{1, false},     {4.9f, false},        {5.1f, true},         {7.9f, false}, {8.1f, true},
               {10.9f, false}, {11.1f, true},        {11.1f, false, 0},    {13.9f, false}, {14.1f, true}};
  float now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    const int before = TotalScore();
    t.world.time.SetTimeScale(s.timeScale);
    if (s.timeScale == 0) {
      t.StepSeconds(30);  // paused right before the next scoring: it waits
    } else {
      t.StepSeconds(s.at - now);
      now = s.at;
    }
    EXPECT_EQ(TotalScore() != before, s.changed);
  }
}

TEST_F(RaceBoardTest, EachScoringAddsZeroToFourPointsToARivalAndNothingToThePlayer) {
  Switches(false, true);
  AddRacers({{"YOU", 0, 0}, {"ZURI", 1, 0}});
  LeaderBoardPlayer& rival = Player("ZURI");
  std::set<int> gains;
  for (int i = 0; i < 400; ++i) {
    const int before = rival.Score;
    rival.CalculateScore();
    gains.insert(rival.Score - before);
    Player("YOU").CalculateScore();
  }
  EXPECT_THAT(gains, ElementsAreArray({0, 1, 2, 3, 4}));
  EXPECT_EQ(Player("YOU").Score, 0);
}

TEST(RaceBoardTable, ThePlayersScoreGrowsWithWhatThePlayerDoes) {
  struct Case {
    const char* name;
    bool scored;  // the finishing table is switched on
    std::vector<glm::vec3> path;  // where the animal stands, one frame each
    int pickups, missionSteps;
    int score;
  } cases[] = {
      {"standing still", true, std::vector<glm::vec3>(600, glm::vec3(0)), 0, 0, 0},
      // 0.1 m a frame (6 m/s) over 12.5 m: two points, the rest carried on.
      {"running on", true, {}, 0, 0, 2},
      {"a jump up and down in place", true, {{0, 0, 0}, {0, 1.5f, 0}, {0, 3, 0}, {0, 1.5f, 0}, {0, 0, 0}}, 0, 0, 0},
      // Put down 20 m away by the spawn marker, then two steps.
      {"placed far away", true, {{0, 0, 0}, {20, 0, 0}, {20, 0, 0.1f}, {20, 0, 0.2f}}, 0, 0, 0},
      {"pickups and mission steps", true, {}, 2, 1, 2 + 2 * LeaderBoard::kPickupPoints + LeaderBoard::kMissionStepPoints},
      {"no race shown", false, {}, 1, 1, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path.empty())
      for (int f = 0; f <= 125; ++f) c.path.push_back({0, 0, 0.1f * static_cast<float>(f)});
    Race f;
    f.Switches(false, c.scored);
    f.AddRacers({{"YOU", 0, 0}, {"ZURI", 1, 0}});
    Object& animal = f.t.world.CreateObject("Lion");
    f.gm->ActivePlayer = &animal.AddComponent<AnimalController>();
    for (const glm::vec3& at : c.path) {
      animal.SetPosition(at);
      f.t.Step();
    }
    for (int i = 0; i < c.pickups; ++i) LeaderBoard::ScorePlayer(LeaderBoard::RaceDeed::Pickup);
    for (int i = 0; i < c.missionSteps; ++i) LeaderBoard::ScorePlayer(LeaderBoard::RaceDeed::MissionStep);
    EXPECT_EQ(f.Player("YOU").Score, c.score);
  }
}

TEST(RaceBoardTable, TheSwitchesDecideWhatIsRecordedShownAndScored) {
  struct Case {
    const char* name;
    bool inPlay, atComplete;
    bool initialise;  // Initiallize has run (the level controller's start-up)
    bool scoresGrow;
    std::size_t playRows, doneRows;  // rows each board recorded
    bool button;                     // the finishing table's button on the complete screen
    bool racersOn;                   // all racers on; otherwise only the last one
  } cases[] = {
      {"both", true, true, true, true, kRows, kRows, true, true},
      {"play only", true, false, true, true, kRows, 0, false, true},
      {"play only, before start-up", true, false, false, false, 0, 0, false, true},
      {"finish only", false, true, true, true, 0, kRows, true, true},
      // The finishing table ranks the whole level: scores grow before any board shows.
      {"finish only, before start-up", false, true, false, true, 0, 0, false, true},
      {"neither", false, false, true, false, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Race f;
    f.Switches(c.inPlay, c.atComplete);
    f.AddRacers(std::vector<int>{0, 0, 0, 0, 0});
    if (c.initialise) f.board->Initiallize();
    f.t.StepSeconds(9);
    EXPECT_EQ(f.TotalScore() > 0, c.scoresGrow);
    EXPECT_EQ(f.playBoard->PlayersUIPosition.size(), c.playRows);
    EXPECT_EQ(f.playBoard->PlayersUIYAxis.size(), c.playRows);
    EXPECT_EQ(f.doneBoard->PlayersUIPosition.size(), c.doneRows);
    EXPECT_EQ(f.resultsButton->ActiveSelf(), c.button);
    for (std::size_t i = 0; i < f.board->AllPlayers.size(); ++i)
      EXPECT_EQ(f.board->AllPlayers[i]->ActiveSelf(), c.racersOn || i + 1 == f.board->AllPlayers.size()) << i;
    // The board during play is laid out only when it is switched on and started.
    EXPECT_EQ(Race::Label(Race::RowOf(*f.playBoard, 0), 5) == "YOU", c.inPlay && c.initialise);
  }
}

TEST_F(RaceBoardTest, FinishTableFillsOneRankEveryFifthOfASecondFromTheNextFrame) {
  Switches(false, true);
  AddRacers(std::vector<int>{4, 8, 6, 2, 0});
  board->Initiallize();
  gm->StartRoutine(board->ShowGameFinishRank());
  // The frame (counted from the start) on which each row got its name, in rank order.
  const std::vector<int> rankOrder = {1, 2, 0, 3, 4};  // ids of B, C, YOU, D, E
  std::vector<int> filledAt(kRows, -1);
  for (int frame = 0; frame <= 70; ++frame) {
    if (frame == 30) t.world.time.SetTimeScale(0);  // paused between two ranks: the table waits
    if (frame == 50) t.world.time.SetTimeScale(1);
    for (int id = 0; id < kRows; ++id)
      if (filledAt[static_cast<std::size_t>(id)] < 0 && !Label(RowOf(*doneBoard, id), 5).empty())
        filledAt[static_cast<std::size_t>(id)] = frame;
    t.Step();
  }
  std::vector<int> frames;
  for (int id : rankOrder) frames.push_back(filledAt[static_cast<std::size_t>(id)]);
  EXPECT_THAT(frames, ElementsAreArray({1, 13, 25, 57, 69}));
  t.StepSeconds(0.3f);
  EXPECT_THAT(Slots(*doneBoard), ElementsAreArray({"1 B 8", "2 C 6", "3 YOU 4", "4 D 2", "5 E 0"}));
  EXPECT_EQ(Stars(*doneBoard), 1);
  EXPECT_TRUE(Highlight(RowOf(*doneBoard, 0)));
}

TEST_F(RaceBoardTest, FinishTableKeepsTheRankingItStartedFillingWith) {
  // Scores go on growing at level complete; one that changes while the table
  // fills must not put two rows in one slot or leave a racer out.
  Switches(true, true);
  AddRacers(std::vector<int>{5, 4, 3, 2, 1});
  board->Initiallize();
  gm->StartRoutine(board->ShowGameFinishRank());
  t.Step(2);
  SetScore("E", 100);
  t.StepSeconds(1.5f);
  EXPECT_THAT(Slots(*doneBoard), ElementsAreArray({"1 YOU 5", "2 B 4", "3 C 3", "4 D 2", "5 E 1"}));
  EXPECT_EQ(Stars(*doneBoard), 1);
  // The board during play shows the new lead.
  Settle();
  EXPECT_EQ(Slots(*playBoard)[0], "1 E 100");
}

TEST(RaceBoardTable, FinishTableLogsFirstPlaceOncePerRankWhenThePlayerLeads) {
  struct Case {
    const char* name;
    std::vector<Racer> racers;
    int lines;
  } cases[] = {
      {"the player leads", {{"YOU", 0, 9}, {"B", 1, 3}, {"C", 2, 1}}, 3},
      {"the player leads under another id", {{"B", 0, 3}, {"C", 1, 1}, {"YOU", 2, 9}}, 3},
      {"the racer with id 0 leads", {{"B", 0, 9}, {"C", 1, 1}, {"YOU", 2, 3}}, 3},
      {"a rival leads", {{"YOU", 0, 3}, {"B", 1, 9}, {"C", 2, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Race f;
    f.Switches(false, true);
    f.AddRacers(c.racers);
    f.board->Initiallize();
    f.gm->StartRoutine(f.board->ShowGameFinishRank());
    f.t.StepSeconds(1);
    EXPECT_EQ(f.LogCount("Player is on 1ST POSITION"), c.lines);
  }
}

TEST_F(RaceBoardTest, RaceFinishPausesOnTheTableAndRaceContinueGoesOn) {
  Switches(true, true);
  AddRacers(std::vector<int>{3, 7, 1, 0, 5});
  StopScoring();
  board->Initiallize();
  Object& table = doneBoard->GetObject();
  table.SetActive(false);
  board->RaceFinish();
  EXPECT_TRUE(table.ActiveSelf());
  EXPECT_EQ(t.world.time.TimeScale(), 0);
  // Game time stands still, yet the table shows the race as it ended.
  Settle();
  EXPECT_THAT(Slots(*doneBoard), ElementsAreArray({"1 B 7", "2 E 5", "3 YOU 3", "4 C 1", "5 D 0"}));
  EXPECT_EQ(Stars(*doneBoard), 1);
  board->RaceContinue();
  EXPECT_FALSE(table.ActiveSelf());
  EXPECT_EQ(t.world.time.TimeScale(), 1);
}

TEST_F(RaceBoardTest, BrokenBoardContentSkipsOnlyWhatIsMissing) {
  Switches(true, true);
  // A racer whose id has no row, a row without its marker and labels, a racer that is gone.
  AddRacers({{"YOU", 0, 5}, {"FAR", 9, 4}, {"B", 1, 1}, {"GONE", 3, 3}, {"E", 4, 2}});
  Object& rowB = RowOf(*playBoard, 1);
  for (std::size_t i = 3; i < rowB.ChildCount(); ++i) t.world.Destroy(rowB.Child(i));
  t.world.Destroy(t.world.FindObject("Racers/GONE"));
  t.Step();
  board->Initiallize();
  Settle();
  EXPECT_THAT(Order(), ElementsAreArray({"YOU", "FAR", "E", "B", "(gone)"}));
  const Object& you = RowOf(*playBoard, 0);
  const Object& e = RowOf(*playBoard, 4);
  EXPECT_NEAR(you.LocalPosition().y, SlotY(0), 0.01);
  EXPECT_EQ(Label(you, 5), "YOU");
  EXPECT_NEAR(e.LocalPosition().y, SlotY(2), 0.01);
  EXPECT_EQ(Label(e, 4) + " " + Label(e, 5), "3 E");
  EXPECT_NEAR(rowB.LocalPosition().y, SlotY(3), 0.01);  // moved to its rank all the same
  int warnings = 0;
  for (const LogLine& line : t.world.log.Lines())
    warnings += line.level == LogLevel::Warning && line.text.find("ace") != std::string::npos ? 1 : 0;
  EXPECT_GE(warnings, 3) << ::testing::PrintToString(t.LogTexts());
}

TEST(RaceBoardTable, TheFinishLineEndsTheRaceOnceWhenTheAnimalCrossesIt) {
  struct Case {
    const char* name;
    bool tableOn;
    const char* tag;
    bool finishes;
  } cases[] = {
      {"the player's animal", true, "Animal", true},
      {"something else", true, "Untagged", false},
      {"no finishing table", false, "Animal", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Race f;
    f.Switches(true, c.tableOn);
    f.AddRacers(std::vector<int>{0, 0});
    f.board->Initiallize();
    Object& table = f.doneBoard->GetObject();
    table.SetActive(false);
    RaceFinishLine& line = f.t.world.CreateObject("Finish").AddComponent<RaceFinishLine>();
    Object& crosser = f.t.world.CreateObject("Crosser");
    crosser.tag = c.tag;
    line.OnTriggerEntered(crosser);
    EXPECT_EQ(table.ActiveSelf(), c.finishes);
    EXPECT_EQ(f.t.world.time.TimeScale(), c.finishes ? 0 : 1);
    if (!c.finishes) continue;
    f.board->RaceContinue();
    line.OnTriggerEntered(crosser);  // back over the line: the race is over already
    EXPECT_FALSE(table.ActiveSelf());
    EXPECT_EQ(f.t.world.time.TimeScale(), 1);
  }
}

}  // namespace
}  // namespace jp::test
