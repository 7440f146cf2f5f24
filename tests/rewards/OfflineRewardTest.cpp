// The welcome-back reward: minutes away into cash, the panels, collecting, the
// moment stored when the app leaves the foreground or quits, and what a first
// run, a second menu start, a clock moved back or a broken stored moment give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/AppFocus.h"
#include "engine/device/Clock.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/progress/DateTimeCode.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/rewards/CashCollectionControll.h"
#include "game/rewards/AwayMoment.h"
#include "game/rewards/OfflineReward.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

constexpr std::int64_t kNow = Clock::kUnixEpochTicks + 1'800'000'000LL * Clock::kTicksPerSecond;
constexpr std::int64_t kZone = 2 * 3600 * Clock::kTicksPerSecond;  // two hours ahead of UTC

class OfflineRewardTest : public ::testing::Test {
 protected:
  OfflineRewardTest() : store(SettingsStore::OpenMemory()) {
    PlayerPrefsManager::UseStore(store.get());
    clock.Freeze(kNow, kZone);
    t.world.SetService<Clock>(&clock);
  }
  ~OfflineRewardTest() override {
    t.world.Quit();
    PlayerPrefsManager::UseStore(nullptr);
  }
  void LeftMinutesAgo(std::int64_t minutes) {
    store->SetString(PlayerPrefsManager::kOfflineTimer,
                     DateTimeText(EncodeLocalDateTime(kNow - minutes * Clock::kTicksPerMinute)));
  }
  // The menu's reward: panels, the amount label and a payout without coins.
  // `newRun`: the first menu start of a run of the app.
  OfflineReward& Start(bool newRun = true) {
    if (newRun) PlayerPrefsManager::IsWelcomeBackChecked = false;
    Object& o = t.world.CreateObject("OfflineReward");
    o.SetActive(false);
    welcome = &t.world.CreateObject("WelcomeBackPanel");
    welcome->SetActive(false);
    menu = &t.world.CreateObject("MainPanel");
    menu->SetActive(false);
    label = &t.world.CreateObject("Amount", welcome).AddComponent<Text>();
    Object& effect = t.world.CreateObject("Payout");
    effect.SetActive(false);
    payout = &effect.AddComponent<CashCollectionControll>();
    OfflineReward& reward = o.AddComponent<OfflineReward>();
    reward.panel = welcome;
    reward.panelMenu = menu;
    reward.textCash = label;
    reward.cashCollectionControll = payout;
    o.SetActive(true);
    t.Step();
    return reward;
  }

  std::unique_ptr<SettingsStore> store;
  Clock clock;
  TestWorld t;
  Object* welcome = nullptr;
  Object* menu = nullptr;
  Text* label = nullptr;
  CashCollectionControll* payout = nullptr;
};

TEST(OfflineAmount, IsMinutesTimesAThousandOverThirtySixHundred) {
  struct Case {
    std::int64_t minutes;
    int amount;
  } cases[] = {{-5, 0}, {0, 0}, {3, 0}, {4, 1}, {180, 50}, {1440, 400}, {3'000'000, 833'333}};
  for (const Case& c : cases) EXPECT_EQ(OfflineReward::AmountFor(c.minutes), c.amount) << c.minutes;
}

TEST_F(OfflineRewardTest, TimeAwayOpensThePanelWithItsAmountAndMovesTheMomentOn) {
  struct Case {
    std::int64_t minutes;
    bool panel;
    const char* amount;
  } cases[] = {{180, true, "50"}, {3, false, "0"}, {1440, true, "400"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    LeftMinutesAgo(c.minutes);
    const std::string before = store->GetString(PlayerPrefsManager::kOfflineTimer, "");
    Start();
    EXPECT_EQ(welcome->ActiveSelf(), c.panel);
    EXPECT_EQ(label->text, c.amount);
    EXPECT_EQ(payout->totalCash, std::stof(c.amount));
    // Minutes worth nothing yet keep counting: the moment moves on only with a reward.
    EXPECT_EQ(store->GetString(PlayerPrefsManager::kOfflineTimer, ""),
              c.panel ? DateTimeText(EncodeLocalDateTime(kNow)) : before);
  }
}

TEST_F(OfflineRewardTest, ComingHomeFromALevelIsNoTimeAway) {
  LeftMinutesAgo(1440);
  Start();
  ASSERT_TRUE(welcome->ActiveSelf());
  welcome->SetActive(false);
  clock.Freeze(kNow + 90 * Clock::kTicksPerMinute, kZone);  // an hour and a half of play
  Start(/*newRun=*/false);
  EXPECT_FALSE(welcome->ActiveSelf());
}

TEST_F(OfflineRewardTest, NoTimeAwayShowsTheMenuAndLeavesTheMomentAlone) {
  Start();  // a first run: no moment stored
  EXPECT_FALSE(welcome->ActiveSelf());
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_EQ(label->text, "0");
  EXPECT_FALSE(store->HasKey(PlayerPrefsManager::kOfflineTimer));
  LeftMinutesAgo(-30);  // the clock was moved back
  const std::string future = store->GetString(PlayerPrefsManager::kOfflineTimer, "");
  Start();
  EXPECT_FALSE(welcome->ActiveSelf());
  EXPECT_EQ(store->GetString(PlayerPrefsManager::kOfflineTimer, ""), future);
}

TEST_F(OfflineRewardTest, CollectingPaysOutAndShowsTheMenuHalfASecondLater) {
  LeftMinutesAgo(1440);
  OfflineReward& reward = Start();
  const float before = PlayerPrefsManager::totalCash();
  reward.CollectOfflineReward();  // a payout without coins credits at once
  t.Step();
  EXPECT_FLOAT_EQ(PlayerPrefsManager::totalCash(), before + 400);
  t.StepSeconds(0.3f);
  EXPECT_FALSE(menu->ActiveSelf());
  t.StepSeconds(0.2f);
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(welcome->ActiveSelf());
}

TEST_F(OfflineRewardTest, ABrokenMomentPaysNothing) {
  store->SetString(PlayerPrefsManager::kOfflineTimer, "yesterday");
  Start();
  EXPECT_FALSE(welcome->ActiveSelf());
  EXPECT_THAT(t.LogTexts(), ::testing::Contains("OfflineReward: the stored OfflineTimer \"yesterday\" is not a date; no reward"));
}

// In any scene, not only the menu: the moment follows the app into the background and out at quit.
TEST_F(OfflineRewardTest, TheMomentIsStoredWhenTheAppLeavesTheForegroundAndAtQuit) {
  AppFocus focus;
  t.world.SetService<AppFocus>(&focus);
  const auto stored = [&](std::int64_t minutes) {
    return DateTimeText(EncodeLocalDateTime(kNow + minutes * Clock::kTicksPerMinute));
  };
  {
    AwayMoment moment(t.world);
    clock.Freeze(kNow + 10 * Clock::kTicksPerMinute, kZone);
    focus.SetForeground(false);
    EXPECT_EQ(store->GetString(PlayerPrefsManager::kOfflineTimer, ""), stored(10));
    clock.Freeze(kNow + 20 * Clock::kTicksPerMinute, kZone);
    focus.SetForeground(true);  // coming back stores nothing
    EXPECT_EQ(store->GetString(PlayerPrefsManager::kOfflineTimer, ""), stored(10));
    AwayMoment::Store(t.world);  // what the app does at quit
    EXPECT_EQ(store->GetString(PlayerPrefsManager::kOfflineTimer, ""), stored(20));
  }
  clock.Freeze(kNow + 30 * Clock::kTicksPerMinute, kZone);
  focus.SetForeground(false);  // no listener left behind
  EXPECT_EQ(store->GetString(PlayerPrefsManager::kOfflineTimer, ""), stored(20));
  t.world.SetService<AppFocus>(nullptr);
}

}  // namespace
}  // namespace jp::test
