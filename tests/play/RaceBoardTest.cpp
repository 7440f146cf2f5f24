// The race board of the shipped gameplay scene: the player's rank on the board
// during play, the finishing table behind the complete screen's button, and
// the restart from the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/cutscenes/CutSceneController.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/leaderboard/LeaderBoardPlayer.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kPlayBoard = "Canvas/Hud/LeaderBoardGamePlayPanel";
const std::string kTable = "Canvas/LeaderBoardLevelCompletePanel";
const std::string kTableRows = kTable + "/Card/Rows";
const std::string kResultsButton = "Canvas/LevelCompletePanel/Card/LeaderBoardButton";

struct ShownRow {
  std::string rank, name, score;
  bool star, highlight;
  Rect rect;
};

// The rows of a board as the player sees them, top of the screen first.
std::vector<ShownRow> RowsOnScreen(GameScene& g, const std::string& rows) {
  g.engine.ui.UpdateLayout(g.world);
  std::vector<ShownRow> shown;
  const Object* holder = g.Find(rows);
  EXPECT_TRUE(holder) << rows;
  for (std::size_t i = 0; holder && i < holder->ChildCount(); ++i) {
    const Object& row = *holder->Child(i);
    const auto text = [&](std::size_t child) { return row.Child(child)->GetComponent<Text>()->text; };
    shown.push_back({text(4), text(5), text(6), row.Child(3)->Child(0)->ActiveSelf(),
                     row.Child(1)->Child(0)->ActiveSelf(), row.GetComponent<RectTransform>()->ScreenRect()});
  }
  std::sort(shown.begin(), shown.end(), [](const ShownRow& a, const ShownRow& b) { return a.rect.min.y > b.rect.min.y; });
  return shown;
}

// Checks that `shown` lists `ranking` from the top, one row under the other,
// with the star on the leader and the highlight on the player only.
void ExpectRanking(const std::vector<ShownRow>& shown, const std::vector<LeaderBoard::RankRow>& ranking) {
  ASSERT_EQ(shown.size(), ranking.size());
  for (std::size_t r = 0; r < shown.size(); ++r) {
    SCOPED_TRACE("rank " + std::to_string(r + 1));
    EXPECT_EQ(shown[r].rank, std::to_string(r + 1));
    EXPECT_EQ(shown[r].name, ranking[r][1]);
    EXPECT_EQ(shown[r].score, ranking[r][2]);
    EXPECT_EQ(shown[r].star, r == 0);
    EXPECT_EQ(shown[r].highlight, shown[r].name == "YOU");
    if (r > 0) {
      EXPECT_LE(shown[r].rect.max.y, shown[r - 1].rect.min.y) << "overlaps the row above";
    }
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(RaceBoardInScene, DuringPlayTheBoardListsTheRacersByRankBesideTheControls) {
  GameScene g;
  g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  g.Start();
  ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
  g.StepSeconds(12);  // three scorings
  const LeaderBoard& board = g.Board();
  ExpectRanking(RowsOnScreen(g, kPlayBoard + "/Rows"), board.AllInfo);
  // The rivals score by chance; the player, standing still, does not.
  for (const auto& row : board.AllInfo) {
    if (row[1] == "YOU") EXPECT_EQ(row[2], "0");
    else EXPECT_GT(std::stoi(row[2]), 0) << row[1];
  }

  const Rect panel = g.Find(kPlayBoard)->GetComponent<RectTransform>()->ScreenRect();
  const ScreenSize* screen = g.world.GetService<ScreenSize>();
  EXPECT_GE(panel.min.x, 0);
  EXPECT_GE(panel.min.y, 0);
  EXPECT_LE(panel.max.x, screen->width);
  EXPECT_LE(panel.max.y, screen->height);
  for (const ClickTarget& control : g.engine.ui.ClickTargets())
    EXPECT_FALSE(Overlap(panel, control.screenRect)) << "the board covers " << control.object->Path();
  // Presses on the board reach the camera drag area beneath.
  EXPECT_EQ(g.engine.ui.ElementAt((panel.min + panel.max) / 2.0f).element, g.Find("Canvas/GamePlay/CameraDragArea"));
}

TEST(RaceBoardInScene, TheCompleteScreenOpensTheFinishingTableRankByRank) {
  GameScene g;
  g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  g.Start();
  ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
  g.StepSeconds(5.5f);
  g.Send("SkipLevel");
  g.Step(3);
  ASSERT_TRUE(g.IsOn(kResultsButton));
  ASSERT_TRUE(g.Tap("ShowLeaderBoardAtLevelComplete"));
  EXPECT_TRUE(g.IsOn(kTable));
  // The table is the ranking of the moment it opened, which the board during
  // play still shows (the next scoring is at 8 s).
  const std::vector<LeaderBoard::RankRow> ranking = g.Board().AllInfo;
  const auto filled = [&g] {
    const std::vector<ShownRow> shown = RowsOnScreen(g, kTableRows);
    return std::count_if(shown.begin(), shown.end(), [](const ShownRow& r) { return !r.name.empty(); });
  };
  EXPECT_EQ(filled(), 0);  // it fills from the next frame on
  g.Step();
  EXPECT_EQ(filled(), 1);
  g.StepSeconds(1.2f);
  ExpectRanking(RowsOnScreen(g, kTableRows), ranking);
  EXPECT_EQ(g.LogCount("Player is on 1ST POSITION"), ranking[0][1] == "YOU" ? 5 : 0);

  // The level is over: the table offers only the way back to the complete screen.
  EXPECT_FALSE(g.IsOn(kTable + "/Card/Restart"));
  ASSERT_TRUE(g.TapObject(kTable + "/Card/Continue"));
  EXPECT_FALSE(g.IsOn(kTable));
  EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
}

// A race that ends while the closing cut scene still tells its story: the table
// opens over the complete screen once the cut scene is over, ended or skipped.
TEST(RaceBoardInScene, ARaceEndedDuringTheClosingCutSceneOpensItsTableAfterIt) {
  for (const bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped" : "played to its end");
    GameScene g;
    g.Start();
    g.Send("LevelDescriptionPlay");
    g.StepSeconds(1);
    CutSceneManager* cuts = g.world.FindFirst<CutSceneManager>();
    ASSERT_NE(cuts, nullptr);
    Object& scene = g.world.CreateObject("Closing");
    scene.SetActive(false);
    CutSceneController& cut = scene.AddComponent<CutSceneController>();
    cut.IsLevelCompleteCutScene = true;
    cuts->AllCutScenes = {Ref<Object>(&scene)};
    g.Gm().StartRoutine(g.Gm().ShowCutScene(0, 0));
    g.Step(3);
    ASSERT_TRUE(scene.ActiveSelf());

    g.Board().RaceFinish();
    g.StepSeconds(1);
    EXPECT_FALSE(g.IsOn(kTable)) << "the table waits for the story's end";
    EXPECT_EQ(g.world.time.TimeScale(), 1) << "the cut scene plays on";
    if (skipped) {
      EXPECT_TRUE(g.Tap("SkipCutScene"));
    } else {
      cut.DestroyCutScene();
    }
    g.StepSeconds(0.3f);
    EXPECT_FALSE(g.IsOn("Canvas/SkipCutSceneButton"));
    EXPECT_FALSE(g.IsOn("Canvas/CutSceneStoryPanel"));
    EXPECT_TRUE(g.IsOn(kTable));
    EXPECT_EQ(g.world.time.TimeScale(), 0);
    ASSERT_TRUE(g.TapObject(kTable + "/Card/Continue"));
    EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
  }
}

TEST(RaceBoardInScene, AtTheRaceEndTheTableWaitsAndItsButtonsGoOnOrRestartWithTheStartScores) {
  GameScene g;
  g.Start();
  g.Send("LevelDescriptionPlay");
  g.StepSeconds(6);
  g.Board().RaceFinish();
  EXPECT_TRUE(g.IsOn(kTable));
  EXPECT_EQ(g.world.time.TimeScale(), 0);
  const std::vector<LeaderBoard::RankRow> ranking = g.Board().AllInfo;
  g.StepSeconds(1);  // paused, but the rows come up in real time
  ExpectRanking(RowsOnScreen(g, kTableRows), ranking);
  ASSERT_TRUE(g.TapObject(kTable + "/Card/Continue"));
  EXPECT_FALSE(g.IsOn(kTable));
  EXPECT_EQ(g.world.time.TimeScale(), 1);

  g.StepSeconds(1);
  g.Board().RaceFinish();
  ASSERT_TRUE(g.TapObject(kTable + "/Card/Restart"));
  g.Step(2);
  EXPECT_EQ(g.LogCount("Current level start : 0"), 2);
  EXPECT_EQ(g.world.time.TimeScale(), 1);
  EXPECT_FALSE(g.IsOn(kTable));
  for (const Ref<Object>& racer : g.Board().AllPlayers)
    EXPECT_EQ(racer->GetComponent<LeaderBoardPlayer>()->Score, 0) << racer->name;
}

}  // namespace
}  // namespace jp::test
