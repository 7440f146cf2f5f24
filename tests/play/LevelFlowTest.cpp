// The level play controller over a level's life: rewards, progression on
// completion, death and respawn, thorn bushes in play, waits that stand still
// while the game is paused, and the pause when the app leaves the foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/animal/AnimalController.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/rewards/CashCollectionControll.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kToast = "Canvas/PromptMessage";
const std::string kToastLabel = "Canvas/PromptMessage/Message";

// The gameplay scene past its description panel, with the tutorial completed.
class LevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
  }
  AnimalController& Animal() { return *g.Gm().ActivePlayer; }

  GameScene g;
};

TEST_F(LevelFlowTest, RewardCoins100TwiceAddsTwoHundredAndShowsThePromptEachTime) {
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    g.Send("RewardCoins100");
    EXPECT_EQ(g.TextAt(kToastLabel), "");  // each call blanks the toast first
    g.Step(3);
    EXPECT_FLOAT_EQ(g.Cash(), 100.0f + 100.0f * press);
    EXPECT_EQ(g.TextAt("Canvas/GamePlay/CashCounter/Text"), std::to_string(100 + 100 * press));
    EXPECT_TRUE(g.IsOn(kToast));
    EXPECT_EQ(g.TextAt(kToastLabel), "COINS REWARDED");
    EXPECT_TRUE(g.IsOn("Canvas/GamePlay/CoinsReward"));
    g.StepSeconds(1);
  }
}

// The reward button's payout starts when the reward shows it, with the amount
// it held before the press; the 200 is written into it afterwards.
TEST_F(LevelFlowTest, TaskRewardCoinsPaysAndSetsTheNextPayoutAfterTheRewardShows) {
  g.SetOn("Canvas/TaskCompleteRewardPanel", true);
  ASSERT_TRUE(g.Tap("TaskRewardCoins"));
  g.Step(3);
  EXPECT_EQ(g.LogCount("ShowAdReward"), 1);
  EXPECT_FLOAT_EQ(g.Cash(), 200);
  EXPECT_EQ(g.TextAt(kToastLabel), "COINS REWARDED");
  EXPECT_TRUE(g.IsOn("Canvas/TaskCompleteRewardPanel/Card/TaskRewarad"));
  CashCollectionControll* effect = CashCollectionControll::instance.Get();
  ASSERT_TRUE(effect);
  EXPECT_EQ(&effect->GetObject(), g.Find("Canvas/TaskCompleteRewardPanel/Card/TaskRewarad"));
  EXPECT_TRUE(effect->Running());
  EXPECT_EQ(effect->pricepercash, 0) << "the payout took the scene's amount, held before the press";
  EXPECT_EQ(effect->totalCash, 200);
}

TEST_F(LevelFlowTest, RespawnReplacesTheAnimalInPlaceWithTheCharacterIdTemplate) {
  PlayerPrefsManager::CharacterID = 2;  // the cub; the lion (selected index 0) is the one playing
  Object& old = Animal().GetObject();
  ASSERT_EQ(old.name, "Lion");
  old.SetPosition({4, 0, 3});
  old.SetRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
  g.Step(2);
  Animal().SetHealth(0);
  g.StepSeconds(3.2f);
  ASSERT_TRUE(g.IsOn("Canvas/RespawnPanel"));
  const glm::vec3 where = old.Position();
  const glm::quat facing = old.Rotation();
  const Ref<Object> oldRef(&old);

  ASSERT_TRUE(g.Tap("RespawnPlayer"));
  AnimalController& fresh = Animal();
  EXPECT_EQ(fresh.GetObject().name, "Cub");
  EXPECT_FALSE(oldRef) << "the old animal is destroyed";
  EXPECT_LT(glm::distance(fresh.GetObject().Position(), where), 0.01f);
  EXPECT_GT(std::abs(glm::dot(fresh.GetObject().Rotation(), facing)), 0.9999f);
  EXPECT_FALSE(g.Gm().IsPlayerDead);
  EXPECT_FALSE(g.IsOn("Canvas/RespawnPanel"));
  g.Step(2);
  EXPECT_EQ(g.TextAt(kToastLabel), "PLAYER RESPAWN");

  // The new animal's health is watched too: dying again starts a new sequence.
  fresh.SetHealth(0);
  g.Step();
  EXPECT_EQ(g.LogCount("player dead"), 2);
}

TEST_F(LevelFlowTest, HealthAtZeroTwiceStartsOneDeathAndThePanelOpensAfterThreeGameSeconds) {
  Animal().SetHealth(0);
  g.Step();
  Animal().SetHealth(40);
  Animal().SetHealth(0);
  g.Step();
  EXPECT_EQ(g.LogCount("player dead"), 1);
  EXPECT_TRUE(g.Gm().IsPlayerDead);

  // A second of pause in the middle does not count towards the 3 s.
  g.StepSeconds(1);
  g.world.time.SetTimeScale(0);
  g.StepSeconds(1);
  g.world.time.SetTimeScale(1);
  g.StepSeconds(1.85f);
  EXPECT_FALSE(g.IsOn("Canvas/RespawnPanel"));
  g.StepSeconds(0.2f);
  EXPECT_TRUE(g.IsOn("Canvas/RespawnPanel"));
  EXPECT_EQ(g.LogCount("player dead"), 1);
}

TEST_F(LevelFlowTest, ThornBushHurtsTheAnimalThatWalksIntoItUntilItFaints) {
  // South of the bush at (3, 0, 16), facing it, with the camera behind.
  Animal().GetObject().SetPosition({3, 0, 12.5f});
  g.Step(30);
  ASSERT_FLOAT_EQ(Animal().Health().value, 100);
  g.engine.input.QueueKey("W", true);
  int frames = 0;
  while (Animal().Health().value == 100 && frames++ < 240) g.Step();
  g.engine.input.QueueKey("W", false);
  ASSERT_LT(Animal().Health().value, 100) << "walked " << frames << " frames without a prick";
  EXPECT_GT(Animal().GetObject().Position().z, 13.5f) << "the animal walked north";
  // Standing in the thorns: a prick every 0.75 s until it faints.
  g.StepSeconds(4);
  EXPECT_EQ(Animal().Health().value, 0);
  EXPECT_EQ(g.LogCount("player dead"), 1);
  EXPECT_EQ(g.Find("Canvas/Hud/HealthBar")->GetComponent<Slider>()->value, 0);
  g.StepSeconds(3.1f);
  EXPECT_TRUE(g.IsOn("Canvas/RespawnPanel"));
}

// Coming back in place inside the thorns that killed it would kill the animal
// again without a single input: a respawn moves it to the nearest safe point.
TEST(Respawn, NeverInsideAThornBushAndNoFartherFromWhereTheAnimalFellThanNeeded) {
  // The first level's ThornBush2 at (3, 0, 16): 4 m wide (x), 1.4 m deep (z).
  struct Case {
    const char* where;
    glm::vec3 fell;
    float maxMove;  // metres
    int side;       // the side of the bush it comes back on: +1 north, -1 south, 0 either
  } cases[] = {
      {"in the middle of the bush", {3, 0, 16}, 2.0f, 0},
      {"at its north edge", {3, 0, 16.5f}, 1.5f, +1},
      {"at its south edge", {4, 0, 15.5f}, 1.5f, -1},
      {"beside it", {3, 0, 18.5f}, 0.01f, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    Object& old = g.Gm().ActivePlayer->GetObject();
    old.SetPosition(c.fell);
    g.Step(2);
    g.Gm().ActivePlayer->SetHealth(0);
    g.StepSeconds(3.2f);
    const glm::vec3 fell = old.Position();
    ASSERT_TRUE(g.Tap("RespawnPlayer"));
    AnimalController& fresh = *g.Gm().ActivePlayer;
    const glm::vec3 back = fresh.GetObject().Position();
    EXPECT_LE(glm::distance(back, fell), c.maxMove);
    if (c.side != 0) {
      EXPECT_GT((back.z - 16) * static_cast<float>(c.side), 0) << "back on the near side";
    }
    g.StepSeconds(2);
    EXPECT_FLOAT_EQ(fresh.Health().value, fresh.Health().maximum) << "not a prick after the respawn";
    EXPECT_EQ(g.LogCount("player dead"), 1);
  }
}

// Dying must never come as a surprise: every loss of health shows and is heard.
TEST_F(LevelFlowTest, AHurtFlashesTheScreenShakesTheBarPlaysHurtAndBuzzes) {
  g.store->SetString(PlayerPrefsManager::kVibration, "On");
  Image& flash = *g.Ui().gamePlay.hurtFlash;
  Object& bar = g.Ui().gamePlay.healthBar->GetObject();
  ASSERT_TRUE(bar.ActiveInHierarchy());
  EXPECT_FLOAT_EQ(flash.color.a, 0);
  const std::size_t buzzes = g.Vibrations().size();
  Animal().SetHealth(80);
  g.Step(3);
  EXPECT_EQ(g.SoundRecords("Hurt").size(), 1u);
  ASSERT_EQ(g.Vibrations().size(), buzzes + 1);
  EXPECT_GT(g.Vibrations().back().milliseconds, 45) << "longer than a button's click";
  EXPECT_GT(flash.color.a, 0.2f);
  EXPECT_GT(std::abs(bar.EulerAngles().z), 0.5f);
  g.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(flash.color.a, 0);
  EXPECT_NEAR(bar.EulerAngles().z, 0, 1e-3f) << "the bar comes to rest";
  // Health that comes back is no hurt; with vibration off a hurt only shows and sounds.
  Animal().SetHealth(90);
  g.Step(3);
  EXPECT_EQ(g.SoundRecords("Hurt").size(), 1u);
  EXPECT_FLOAT_EQ(flash.color.a, 0);
  g.store->SetString(PlayerPrefsManager::kVibration, "Off");
  Animal().SetHealth(50);
  g.Step(3);
  EXPECT_EQ(g.SoundRecords("Hurt").size(), 2u);
  EXPECT_EQ(g.Vibrations().size(), buzzes + 1);
  EXPECT_GT(flash.color.a, 0.2f);
}

TEST_F(LevelFlowTest, LevelCompleteWaitsInGameTimeSoAPauseHoldsItBack) {
  g.Gm().StartRoutine(g.Gm().LevelComplete(2));
  ASSERT_TRUE(g.Tap("GamePause"));
  g.StepSeconds(5);
  EXPECT_FALSE(g.IsOn("Canvas/LevelCompletePanel"));
  EXPECT_TRUE(g.SoundRecords("GameComplete").empty());
  EXPECT_EQ(g.LogCount("current level : 1"), 0);

  ASSERT_TRUE(g.Tap("Resume"));
  g.StepSeconds(1.8f);
  EXPECT_FALSE(g.IsOn("Canvas/LevelCompletePanel"));
  g.StepSeconds(0.3f);
  EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
  EXPECT_EQ(g.LogCount("current level : 1"), 1);
}

// A mission's standing instruction would cover the end screen's buttons.
TEST(LevelEnd, AStandingInstructionSlidesAwayWhenTheLevelEnds) {
  for (const bool completed : {true, false}) {
    SCOPED_TRACE(completed ? "complete" : "failed");
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    GameManager& gm = g.Gm();
    gm.StartRoutine(gm.ShowPrompt("Jump over the stream!", true, false, 0, 4));
    g.StepSeconds(1);
    ASSERT_EQ(g.TextAt(kToastLabel), "Jump over the stream!");
    // Asked for before the end, due after it (a mission's prompt delay): it stays away.
    gm.StartRoutine(gm.ShowPrompt("Mama! You found her.", true, false, 1.5f, 4));
    gm.StartRoutine(completed ? gm.LevelComplete(0) : gm.LevelFailed(0));
    g.StepSeconds(3);
    EXPECT_TRUE(g.IsOn(completed ? "Canvas/LevelCompletePanel" : "Canvas/LevelFailedPanel"));
    EXPECT_FALSE(g.IsOn(kToast));
    EXPECT_EQ(g.TextAt(kToastLabel), "");
  }
}

// Keys and the pause key act on the level only while it is played, whatever a
// mission does with IsLevelStart (hide the cub clears it as soon as play starts).
TEST(InPlay, KeysMoveTheAnimalAndPauseOnlyInPlay) {
  struct Case {
    const char* name;
    bool start;  // the description's PLAY pressed
    std::function<void(GameScene&)> then;
    bool moves;
    bool pauses;
  } cases[] = {
      {"the description panel", false, [](GameScene&) {}, false, false},
      {"play", true, [](GameScene&) {}, true, true},
      {"play, with IsLevelStart cleared by a mission", true, [](GameScene& g) { g.Gm().IsLevelStart = false; }, true,
       true},
      {"a cut scene (the controls are off)", true, [](GameScene& g) { g.SetOn("Canvas/GamePlay", false); }, false,
       false},
      {"the settings panel", true, [](GameScene& g) { ASSERT_TRUE(g.Tap("Settings")); }, false, false},
      {"the path offer", true, [](GameScene& g) { g.Send("ShowPathAdPanel"); }, false, false},
      {"the complete screen", true,
       [](GameScene& g) {
         g.Gm().StartRoutine(g.Gm().LevelComplete(0));
         g.Step();
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    g.Step(30);  // the animal settles on the ground
    if (c.start) { ASSERT_TRUE(g.Tap("LevelDescriptionPlay")); }
    c.then(g);
    Object& animal = g.Gm().ActivePlayer->GetObject();
    const glm::vec3 before = animal.Position();
    g.engine.input.QueueKey("W", true);
    g.StepSeconds(0.5f);
    g.engine.input.QueueKey("W", false);
    g.Step();
    EXPECT_EQ(glm::distance(animal.Position(), before) > 0.3f, c.moves);
    g.engine.input.QueueKey("P", true);
    g.Step();
    g.engine.input.QueueKey("P", false);
    g.Step();
    EXPECT_EQ(g.IsOn("Canvas/PausedPanel"), c.pauses);
  }
}

// A mission may hide the controls for its reward panel and not bring them back
// (hide the cub): closing the panel gives them back while the level goes on.
TEST_F(LevelFlowTest, ClosingTheTaskRewardPanelGivesTheControlsBack) {
  g.SetOn("Canvas/GamePlay", false);
  g.SetOn("Canvas/TaskCompleteRewardPanel", true);
  g.world.time.SetTimeScale(0);
  EXPECT_FALSE(g.Gm().InPlay());
  ASSERT_TRUE(g.Tap("CloseTaskRewardPanel"));
  EXPECT_EQ(g.world.time.TimeScale(), 1);
  EXPECT_TRUE(g.IsOn("Canvas/GamePlay"));
  EXPECT_TRUE(g.Gm().InPlay());
}

TEST_F(LevelFlowTest, GoingToTheBackgroundPausesOnlyALevelInPlay) {
  // On the complete screen the level is over: nothing to pause.
  g.SetOn("Canvas/LevelCompletePanel", true);
  g.platform->focus.SetForeground(false);
  EXPECT_EQ(g.world.time.TimeScale(), 1);
  EXPECT_FALSE(g.IsOn("Canvas/PausedPanel"));
  g.platform->focus.SetForeground(true);
  g.SetOn("Canvas/LevelCompletePanel", false);

  g.platform->focus.SetForeground(false);
  EXPECT_EQ(g.world.time.TimeScale(), 0);
  EXPECT_TRUE(g.IsOn("Canvas/PausedPanel"));
  g.platform->focus.SetForeground(true);
  EXPECT_EQ(g.world.time.TimeScale(), 0) << "coming back leaves the pause to the player";
  ASSERT_TRUE(g.Tap("Resume"));
  EXPECT_EQ(g.world.time.TimeScale(), 1);
}

TEST(BackgroundPause, NotWhileTheDescriptionPanelShows) {
  GameScene g;
  g.Start();
  g.platform->focus.SetForeground(false);
  g.Step();
  EXPECT_EQ(g.world.time.TimeScale(), 1);
  EXPECT_FALSE(g.IsOn("Canvas/PausedPanel"));
  EXPECT_TRUE(g.IsOn("Canvas/LevelDescriptionPanel"));
}

// Progression on completion, with L level records.
TEST(LevelProgression, CompletionAdvancesTheLevelAndTheStoredOpenCount) {
  struct Case {
    int levels;
    int current;         // CurrentLevel when the level completes
    int stored;          // TotalCompletedLevels before
    int storedAfter;
    int currentAfter;
    const char* logged;  // "current level : N"; null: no progression lines
    const char* loggedTotal;
    bool storyComplete = false;  // the complete screen says the story is finished
  } cases[] = {
      {5, 0, 0, 1, 1, "current level : 1", "TotalCompleted Levels : 1"},
      {5, 2, 2, 3, 3, "current level : 3", "TotalCompleted Levels : 3"},
      // The highest level wraps play to the first and keeps every level open: the story's end.
      {5, 4, 4, 4, 0, "current level : 5", "TotalCompleted Levels : 5", true},
      // A single level is no story.
      {1, 0, 0, 0, 0, "current level : 1", "TotalCompleted Levels : 1"},
      // A replay below the highest open level leaves the stored count alone.
      {6, 2, 5, 5, 3, nullptr, nullptr},
      {5, 0, 3, 3, 1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("levels " + std::to_string(c.levels) + ", level " + std::to_string(c.current) + ", stored " +
                 std::to_string(c.stored));
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    GameManager& gm = g.Gm();
    gm.LevelManager.resize(c.levels, gm.LevelManager.front());
    PlayerPrefsManager::CurrentLevel = c.current;
    g.store->SetInt(PlayerPrefsManager::kTotalCompletedLevels, c.stored);
    // A crash may come between any two writes: none may open a level that does not exist.
    std::vector<int> written;
    const int token = g.store->Subscribe([&](std::string_view key) {
      if (key == PlayerPrefsManager::kTotalCompletedLevels)
        written.push_back(g.store->GetInt(PlayerPrefsManager::kTotalCompletedLevels, -1));
    });
    gm.StartRoutine(gm.LevelComplete(0));
    g.Step(3);
    g.store->Unsubscribe(token);
    for (int value : written) EXPECT_LE(value, c.levels - 1);
    EXPECT_EQ(g.store->GetInt(PlayerPrefsManager::kTotalCompletedLevels, -1), c.storedAfter);
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel, c.currentAfter);
    const std::vector<std::string> log = g.world.log.Texts();
    const auto progressLines = std::count_if(log.begin(), log.end(), [](const std::string& line) {
      return line.starts_with("current level : ") || line.starts_with("TotalCompleted Levels : ");
    });
    if (c.logged) {
      EXPECT_EQ(g.LogCount(c.logged), 1);
      EXPECT_EQ(g.LogCount(c.loggedTotal), 1);
      EXPECT_EQ(progressLines, 2);
    } else {
      EXPECT_EQ(progressLines, 0);
    }
    EXPECT_TRUE(g.IsOn("Canvas/LevelCompletePanel"));
    EXPECT_EQ(g.IsOn("Canvas/LevelCompletePanel/Card/StoryComplete"), c.storyComplete);
  }
}

// Completing a tutorial level moves the tutorial on; a completed tutorial stays as it is.
TEST(LevelProgression, CompletionMovesTheTutorialOn) {
  struct Case {
    int completed;  // stored TutorialCompleted
    int step;       // TutorialCurrentStep when the level completes
    int stepAfter;
    int completedAfter;
  } cases[] = {{0, 5, 6, 0}, {0, 10, 11, 1}, {0, 7, 7, 0}, {1, 5, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("completed " + std::to_string(c.completed) + ", step " + std::to_string(c.step));
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, c.completed);
    g.Start();
    PlayerPrefsManager::TutorialCurrentStep = c.step;
    g.Gm().StartRoutine(g.Gm().LevelComplete(0));
    g.Step(3);
    EXPECT_EQ(PlayerPrefsManager::TutorialCurrentStep, c.stepAfter);
    EXPECT_EQ(PlayerPrefsManager::IsTutorialCompleted(), c.completedAfter);
    EXPECT_EQ(g.LogCount("Tutorial Completed"), c.step == 10 && c.completed == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace jp::test
