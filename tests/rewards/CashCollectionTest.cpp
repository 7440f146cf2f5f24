// The cash payout in the gameplay scene: equal shares that end on the exact
// amount, the order and timing of the coins, the task panel's close button,
// the landing sound, later runs, and leaving the screen while coins fly.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/audio/AudioPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/rewards/CashCollectionControll.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string kCashLabel = "Canvas/GamePlay/CashCounter/Text";
const std::string kTarget = "Canvas/GamePlay/CashCounter/CashTarget";
const std::string kCompletePanel = "Canvas/LevelCompletePanel";
const std::string kStart = "Canvas/LevelCompletePanel/Card/Reward/StartingPosition";
const std::string kTaskPanel = "Canvas/TaskCompleteRewardPanel";
constexpr double kFrame = GameScene::kDelta;

std::string Whole(float cash) { return std::to_string(static_cast<int>(cash)); }

// One landing as the player sees it.
struct Landing {
  double time;  // real seconds since the run started
  float cash;   // stored once the share is credited
  std::string label;
};

// Steps frame by frame until the run ends, noting each landing.
std::vector<Landing> FollowRun(GameScene& g, const CashCollectionControll& effect, double started) {
  std::vector<Landing> out;
  std::int32_t landed = effect.index2;
  for (int frame = 0; frame < 300 && effect.Running(); ++frame) {
    g.Step();
    for (; landed < effect.index2; ++landed)
      out.push_back({g.world.time.RealTime() - started, g.Cash(), g.TextAt(kCashLabel)});
  }
  EXPECT_FALSE(effect.Running()) << "the run did not end";
  return out;
}

// A payout of `pieces` plain coins, built beside the scene's own.
CashCollectionControll& MakePayout(GameScene& g, int pieces, bool markers) {
  Object& root = g.world.CreateObject("TestPayout");
  root.SetActive(false);
  CashCollectionControll& effect = root.AddComponent<CashCollectionControll>();
  for (int i = 0; i < pieces; ++i) {
    Object& piece = g.world.CreateObject("Coin" + std::to_string(i), &root);
    piece.SetLocalPosition({40.0f * static_cast<float>(i), 300, 0});
    piece.SetActive(false);
  }
  if (markers) {
    effect.StartingPosition = g.Find(kStart);
    effect.TargetPosition = g.Find(kTarget);
  }
  return effect;
}

CashCollectionControll& CompletePayout(GameScene& g) { return g.CompletePayout(); }

Button& TaskCross(GameScene& g) { return *g.Ui().AdPopUp.TaskCompleteCross.Get(); }

// Completes the level from play and returns once the complete screen's payout has started.
double CompleteLevel(GameScene& g) {
  g.Gm().StartRoutine(g.Gm().LevelComplete(0));
  for (int frame = 0; frame < 5 && !CompletePayout(g).Running(); ++frame) g.Step();
  EXPECT_TRUE(CompletePayout(g).Running());
  return g.world.time.RealTime();
}

// A 32-bit float store: adding amount / pieces `pieces` times can fall short of
// the amount by a fraction, and the counter would show one cash less.
TEST(CashPayout, CreditsEqualSharesAndEndsOnTheExactAmount) {
  struct Case {
    float start, amount;
    int pieces;
    bool markers;  // start and landing points set; without them the coins land where they settled
  } cases[] = {
      {100, 90, 8, true},  // 11.25 a piece
      {100, 1, 10, true},  // ten times 0.1 makes 100.99998
      {12345, 2, 6, false},
      {0, 3, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.amount << " from " << c.start << " in " << c.pieces);
    GameScene g;
    g.store->SetFloat(PlayerPrefsManager::kTotalCash, c.start);
    g.Start();
    CashCollectionControll& effect = MakePayout(g, c.pieces, c.markers);
    effect.totalCash = c.amount;
    effect.GetObject().SetActive(true);
    EXPECT_FLOAT_EQ(effect.pricepercash, c.amount / static_cast<float>(c.pieces));
    EXPECT_EQ(g.Cash(), c.start) << "nothing is credited before a coin lands";

    const std::vector<Landing> landings = FollowRun(g, effect, g.world.time.RealTime());
    ASSERT_EQ(landings.size(), static_cast<std::size_t>(c.pieces));
    float before = c.start;
    for (const Landing& l : landings) {
      EXPECT_NEAR(l.cash - before, c.amount / static_cast<float>(c.pieces), 2e-3f);
      EXPECT_EQ(l.label, Whole(l.cash));
      before = l.cash;
    }
    EXPECT_EQ(g.Cash(), c.start + c.amount);
    EXPECT_EQ(g.TextAt(kCashLabel), Whole(c.start + c.amount));
    EXPECT_FALSE(effect.GetObject().ActiveSelf());
    EXPECT_EQ(effect.totalCash, 100);
    g.StepSeconds(1.5f);
    EXPECT_EQ(g.Cash(), c.start + c.amount) << "nothing more after the run";
  }
}

// The reward of a fresh store, 90, flies in ten coins of 9: out of the reward
// coin, one after another into the counter, while game time stands still.
TEST(CashPayout, CompleteScreenFliesTheRewardCoinByCoinOnTheSchedule) {
  GameScene g;
  g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  g.Start();
  ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
  CashCollectionControll& effect = CompletePayout(g);
  Object& coins = effect.GetObject();
  ASSERT_EQ(coins.ChildCount(), 10u);
  std::vector<glm::vec2> layout;  // the coins have never been on screen
  for (std::size_t i = 0; i < coins.ChildCount(); ++i)
    layout.push_back(coins.Child(i)->GetComponent<RectTransform>()->AnchoredPosition());
  const double started = CompleteLevel(g);
  g.world.time.SetTimeScale(0);
  ASSERT_EQ(effect.totalCash, 90);
  EXPECT_EQ(effect.pricepercash, 9);
  EXPECT_FALSE(TaskCross(g).interactable);
  const glm::vec3 start = g.Find(kStart)->Position();
  for (std::size_t i = 0; i < coins.ChildCount(); ++i) {
    EXPECT_TRUE(coins.Child(i)->ActiveSelf());
    EXPECT_LT(glm::distance(coins.Child(i)->Position(), start), 1.0f) << "coin " << i << " bursts out of the reward";
  }
  for (std::size_t i = 0; i < coins.ChildCount(); ++i) {
    EXPECT_NEAR(effect.originalPositions[i].x, layout[i].x, 1e-3f) << "coin " << i << " settles in its place";
    EXPECT_NEAR(effect.originalPositions[i].y, layout[i].y, 1e-3f) << "coin " << i << " settles in its place";
  }

  // Each coin goes out of sight where it lands, on the counter, in child order.
  std::vector<double> gone(coins.ChildCount(), -1);
  std::int32_t landed = 0;
  std::vector<Landing> landings;
  const glm::vec3 target = g.Find(kTarget)->Position();
  for (int frame = 0; frame < 200 && effect.Running(); ++frame) {
    std::vector<glm::vec3> at;
    for (std::size_t i = 0; i < coins.ChildCount(); ++i) at.push_back(coins.Child(i)->Position());
    g.Step();
    for (std::size_t i = 0; i < coins.ChildCount(); ++i)
      if (gone[i] < 0 && !coins.Child(i)->ActiveSelf()) {
        gone[i] = g.world.time.RealTime() - started;
        EXPECT_LT(glm::distance(at[i], target), 1.0f) << "coin " << i << " lands on the counter";
      }
    for (; landed < effect.index2; ++landed)
      landings.push_back({g.world.time.RealTime() - started, g.Cash(), g.TextAt(kCashLabel)});
  }
  ASSERT_EQ(landings.size(), 10u);
  for (std::size_t j = 0; j < landings.size(); ++j) {
    SCOPED_TRACE("coin " + std::to_string(j));
    const double due = 1.35 + 0.05 * static_cast<double>(j) + 0.02;  // landing, then the counter's pulse
    EXPECT_NEAR(landings[j].time, due, 2 * kFrame);
    EXPECT_EQ(gone[j], landings[j].time) << "the coin goes when its share is credited";
    EXPECT_FLOAT_EQ(landings[j].cash, 100 + 9.0f * static_cast<float>(j + 1));
    EXPECT_EQ(landings[j].label, Whole(landings[j].cash));
  }
  EXPECT_FALSE(coins.ActiveSelf());
  EXPECT_TRUE(TaskCross(g).interactable);
  EXPECT_EQ(g.LogCount("resetcash"), 1);
  EXPECT_EQ(g.LogCount("deactivate"), 1);
  for (std::size_t i = 0; i < coins.ChildCount(); ++i) {
    EXPECT_FALSE(coins.Child(i)->ActiveSelf());
    EXPECT_EQ(coins.Child(i)->LocalPosition(), effect.originalPositions[i]) << "coin " << i << " is back in the layout";
  }
}

// The mission stops the game when it opens the task reward panel; the reward
// button's coins still fly, and the panel's close button waits for them. The
// HUD has not been on screen yet: the coins still head for the counter's place.
TEST(CashPayout, TaskRewardCloseButtonIsLockedUntilTheLastCoinLands) {
  GameScene g;
  g.Start();
  g.SetOn(kTaskPanel, true);
  g.world.time.SetTimeScale(0);
  ASSERT_FALSE(g.Find(kTarget)->GetComponent<RectTransform>()->LaidOut());
  ASSERT_TRUE(g.Tap("TaskRewardCoins"));
  CashCollectionControll* effect = CashCollectionControll::instance.Get();
  ASSERT_TRUE(effect && effect->Running());
  const glm::vec3 landing = g.Find(kTarget)->Position();
  EXPECT_FALSE(TaskCross(g).interactable);
  EXPECT_FALSE(g.Tap("CloseTaskRewardPanel"));
  g.StepSeconds(1.5f);
  EXPECT_FALSE(g.Tap("CloseTaskRewardPanel")) << "coins are still flying";
  FollowRun(g, *effect, 0);
  EXPECT_TRUE(TaskCross(g).interactable);
  ASSERT_TRUE(g.Tap("CloseTaskRewardPanel"));
  EXPECT_FALSE(g.IsOn(kTaskPanel));
  EXPECT_EQ(g.world.time.TimeScale(), 1);

  g.SetOn("Canvas/GamePlay", true);
  g.Step();
  EXPECT_LT(glm::distance(g.Find(kTarget)->Position(), landing), 0.5f) << "where the counter shows";
}

// Every run ends with the amount at 100: the next run pays that, unless a
// caller writes its own amount first. The coins burst into the same places each time.
TEST(CashPayout, LaterRunsPayOneHundredUnlessTheCallerSetsAnAmount) {
  GameScene g;
  g.Start();
  const double started = CompleteLevel(g);
  CashCollectionControll& effect = CompletePayout(g);
  FollowRun(g, effect, started);
  ASSERT_EQ(g.Cash(), 190);
  const std::vector<glm::vec3> places = effect.originalPositions;
  const std::optional<float> amounts[] = {std::nullopt, 30.0f, std::nullopt};
  float expected = 190;
  for (const std::optional<float>& amount : amounts) {
    SCOPED_TRACE(amount ? std::to_string(*amount) : "no amount set");
    EXPECT_EQ(effect.totalCash, 100);
    if (amount) effect.totalCash = *amount;
    expected += amount.value_or(100);
    effect.GetObject().SetActive(true);
    FollowRun(g, effect, g.world.time.RealTime());
    EXPECT_EQ(g.Cash(), expected);
    EXPECT_EQ(effect.originalPositions, places);
  }
}

TEST(CashPayout, LandingSoundNeverCutsItselfOffAndStaysQuietWithSoundOff) {
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    GameScene g;
    g.store->SetString(PlayerPrefsManager::kSound, sound ? "On" : "Off");
    g.Start();
    const double started = CompleteLevel(g);
    const std::vector<Landing> landings = FollowRun(g, CompletePayout(g), started);
    ASSERT_EQ(landings.size(), 10u);
    std::vector<double> clinks;
    for (const PlayRecord& r : g.platform->Recorder()->History())
      if (r.kind == PlayKind::Voice && r.name == "Coin") clinks.push_back(r.realTime - started);
    if (!sound) {
      EXPECT_TRUE(clinks.empty());
      continue;
    }
    const double clip = g.world.GetService<AudioPlayer>()->Clips().Duration("Coin");
    ASSERT_GT(clip, 0.05) << "a clink outlasts the gap between two landings";
    ASSERT_FALSE(clinks.empty());
    EXPECT_NEAR(clinks[0], landings[0].time - 0.02, 2 * kFrame) << "the first coin to land clinks";
    EXPECT_LT(clinks.size(), landings.size());
    for (std::size_t i = 1; i < clinks.size(); ++i) EXPECT_GE(clinks[i] - clinks[i - 1], clip - kFrame);
  }
}

// Whatever takes the screen away while coins fly, the reward is the player's:
// what is still owed is credited at once, and only once.
TEST(CashPayout, LeavingMidRunCreditsWhatIsStillOwedOnce) {
  struct Case {
    std::string way;
    int scene;  // active afterwards
  } cases[] = {{"panel closed", 2}, {"Next", 2}, {"Home", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    GameScene g;
    g.Start();
    CompleteLevel(g);
    g.StepSeconds(1.45f);
    ASSERT_GT(g.Cash(), 100);
    ASSERT_LT(g.Cash(), 190) << "some coins are still flying";
    if (c.way == "panel closed") {
      g.SetOn(kCompletePanel, false);
    } else {
      ASSERT_TRUE(g.Tap(c.way));
    }
    g.Step();
    EXPECT_EQ(g.ActiveScene(), c.scene);
    EXPECT_EQ(g.Cash(), 190);
    g.StepSeconds(2);
    EXPECT_EQ(g.Cash(), 190) << "no coin of the old run lands later";
    if (c.way != "panel closed") continue;

    CashCollectionControll& effect = CompletePayout(g);
    EXPECT_FALSE(effect.Running());
    EXPECT_EQ(effect.totalCash, 100);
    EXPECT_TRUE(TaskCross(g).interactable);
    for (std::size_t i = 0; i < effect.GetObject().ChildCount(); ++i) {
      EXPECT_FALSE(effect.GetObject().Child(i)->ActiveSelf());
      EXPECT_EQ(effect.GetObject().Child(i)->LocalPosition(), effect.originalPositions[i]);
    }
    // Shown again, the panel starts a clean run of the amount left in the payout.
    g.SetOn(kCompletePanel, true);
    g.StepSeconds(3);
    EXPECT_EQ(g.Cash(), 290);
  }
}

// A payout with no coins could never finish; it credits the amount at once.
TEST(CashPayout, WithoutCoinsTheAmountIsCreditedAtOnce) {
  GameScene g;
  g.Start();
  CashCollectionControll& effect = MakePayout(g, 0, true);
  effect.totalCash = 40;
  effect.GetObject().SetActive(true);
  EXPECT_EQ(g.Cash(), 140);
  EXPECT_EQ(g.TextAt(kCashLabel), "140");
  EXPECT_FALSE(effect.Running());
  EXPECT_FALSE(effect.GetObject().ActiveSelf());
  EXPECT_EQ(effect.totalCash, 100);
  EXPECT_TRUE(TaskCross(g).interactable);
}

}  // namespace
}  // namespace jp::test
