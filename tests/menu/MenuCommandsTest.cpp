// The menu's command table pressed through its real buttons: which panels each
// command switches (and that it switches nothing else), the click feedback, the
// settings, links and the cash reward; and the two ways "Play" goes on.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/menu/MainMenueManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/menu/MenuSceneFixture.h"

namespace jp::test {
namespace {

// Presses the menu's commands one row at a time, each in a freshly started scene. A row puts its
// page on screen, records every canvas switch, sends the command and compares what flipped with
// the row's expected set. The same sound and vibration are then required whatever the command
// does, even when no command matches. The tests after the table cover stored settings that change
// the feedback, and "Play", whose outcome depends on the stored tutorial flag and unfolds over
// several seconds of stepped time.
struct CommandCase {
  std::string command;
  std::vector<std::pair<std::string, bool>> prepare;  // switches set before the press: the page the button is on
  std::set<std::string> flipped;                       // canvas objects the command switches; nothing else may change
  // Optional extra expectations for the row; an empty function is skipped.
  std::function<void(MenuScene&)> check = {};
  bool viaButton = true;  // false: no button sends it, hand it to the dispatcher
};

// Keeps its own copy of the link, because the parameter is gone when the check runs. Comparing the
// whole list also demands that exactly one link was opened.
std::function<void(MenuScene&)> Opens(std::string link) {
  return [link](MenuScene& m) { EXPECT_EQ(m.platform->links.Opened(), std::vector<std::string>{link}); };
}

// Captures the two pointers and not their text, so both must outlive the table row; string
// literals do. A key that was never written reads as "" and fails against "Off".
std::function<void(MenuScene&)> Stores(const char* key, const char* value) {
  return [key, value](MenuScene& m) { EXPECT_EQ(m.store->GetString(key, ""), value); };
}

// Pairs the snapshots by position, so both must list the same objects in the same order. An object
// created or destroyed in between fails the size check, and the double loop bound then keeps the
// shorter list from being overrun. With the settings panel going from false to true and the rest
// equal, the result is {kSettings}.
std::set<std::string> Changed(const std::vector<std::pair<std::string, bool>>& before,
                              const std::vector<std::pair<std::string, bool>>& after) {
  std::set<std::string> out;
  EXPECT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i] != after[i]) out.insert(after[i].first);
  return out;
}

TEST(MenuCommandsTest, EachCommandSwitchesItsPanelsWithClickFeedback) {
  const std::string toggles = kSettings + "/Card/";
  MenuScene probe;  // for the link settings the fixture reads
  const std::vector<CommandCase> cases = {
      {"Settings", {}, {kSettings}},
      {"BackFromSettings", {{kSettings, true}}, {kSettings}},
      {"BackFromCharacterSelection", {{kMainPage, false}, {kCarousel, true}}, {kMainPage, kCarousel}},
      {"BackFromLevelManager", {{kMainPage, false}, {kLevelPage, true}}, {kLevelPage, kCarousel}},
      {"RateUs", {}, {kRateUs}},
      {"CloseRateUsPanel", {{kRateUs, true}}, {kRateUs}},
      {"RateHere", {{kRateUs, true}}, {}},
      {"RateOnStore", {{kRateUs, true}}, {}, Opens(probe.links.storePage)},
      {"MoreGames", {}, {}, Opens(probe.links.developerPage)},
      {"PrivacyPolicy", {}, {}, Opens(probe.links.privacyPolicy)},
      {"BackFromNotEnoughPanel", {{kNotEnough, true}}, {kNotEnough}},
      {"RewardCoins",
       {{kNotEnough, true}},
       {kNotEnough},
       [](MenuScene& m) {
         // The default 100 plus a reward of 100.
         EXPECT_FLOAT_EQ(m.Cash(), 200);
         EXPECT_EQ(m.TextAt("Canvas/CashCounter/TotalCashText"), "200");
         // Looking at 0.4 s and again at 0.6 s brackets the delay of the prompt: still empty, then
         // shown.
         m.StepSeconds(0.4f);
         EXPECT_EQ(m.Toast(), "");
         m.StepSeconds(0.2f);
         EXPECT_EQ(m.Toast(), "COINS REWARDED");
       }},
      // A toggle sends its command after it has flipped; the command stores the new state.
      {"Music", {{kSettings, true}}, {toggles + "Music/Knob/On"}, Stores(PlayerPrefsManager::kMusic, "Off")},
      {"Sound", {{kSettings, true}}, {toggles + "Sound/Knob/On"}, Stores(PlayerPrefsManager::kSound, "Off")},
      {"Vibration", {{kSettings, true}}, {toggles + "Vibration/Knob/On"}, Stores(PlayerPrefsManager::kVibration, "Off")},
      {"play", {}, {}, {}, false},  // commands match exactly, letter case included
      {"NoSuchCommand", {}, {}, {}, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command);
    MenuScene m;
    // A fresh store would open the settings panel at the start, and "Settings" would then find its
    // panel already on and flip nothing.
    m.store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0);
    m.Start();
    for (const auto& [path, on] : c.prepare) m.SetOn(path, on);
    // Taken after the preparation, so that the prepared switches do not count as changes.
    const auto before = m.CanvasSwitches();
    if (c.viaButton) {
      ASSERT_TRUE(m.Tap(c.command));
    } else {
      // Calling the dispatcher runs no frame, so one is stepped before the switches are compared.
      m.Send(c.command);
      m.Step();
    }
    // Equality of the sets catches both a missing switch and an unexpected one.
    EXPECT_EQ(Changed(before, m.CanvasSwitches()), c.flipped);
    EXPECT_EQ(m.Sounds(), std::vector<std::string>{"Button"});
    ASSERT_EQ(m.Vibrations().size(), 1u);
    EXPECT_EQ(m.Vibrations()[0].milliseconds, 45);
    // Comes last because a check may step time: the reward's prompt switches the toast on, which
    // would spoil the comparison above.
    if (c.check) c.check(m);
  }
}

TEST(MenuCommandsTest, TheClickDoesNotVibrateWhileVibrationIsOff) {
  MenuScene m;
  m.store->SetString(PlayerPrefsManager::kVibration, "Off");
  m.Start();
  // The settings panel is open here because the store is fresh, so its back button can be pressed.
  ASSERT_TRUE(m.Tap("BackFromSettings"));
  EXPECT_EQ(m.Sounds(), std::vector<std::string>{"Button"});
  EXPECT_TRUE(m.Vibrations().empty());
}

TEST(MenuCommandsTest, MusicOffMutesThePlayingMusicAtOnce) {
  MenuScene m;
  m.Start();
  ASSERT_TRUE(m.Tap("Music"));
  EXPECT_EQ(m.store->GetString(PlayerPrefsManager::kMusic, ""), "Off");
  EXPECT_FALSE(m.platform->Recorder()->Names(PlayKind::MusicMute).empty());
}

TEST(MenuCommandsTest, PlayBeforeTheTutorialLoadsTheFirstLevelWithTheFirstAnimal) {
  MenuScene m;
  m.store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0);
  // Owned, selected and level values all differ from the first animal and level 0, so the resets
  // below cannot pass by accident.
  m.store->SetString(PlayerPrefsManager::CharacterBoughtKey(2), "true");
  PlayerPrefsManager::SelectedCharacterIndex = 2;
  PlayerPrefsManager::CurrentLevel = 5;
  m.Start();
  ASSERT_TRUE(m.Tap("Play"));
  EXPECT_EQ(PlayerPrefsManager::SelectedCharacterIndex, 0);
  EXPECT_EQ(PlayerPrefsManager::CurrentLevel, 0);
  EXPECT_EQ(m.LogCount("Level Clicked"), 1);
  EXPECT_TRUE(m.IsOn(kLoading));
  EXPECT_FALSE(m.IsOn(kCarousel));
  // Long enough for the whole loading screen: about three seconds at 0%, at least two of bar and
  // one at 100%.
  m.StepSeconds(7);
  EXPECT_EQ(m.ActiveScene(), 2);
  EXPECT_EQ(m.LogCount("Current level start : 0"), 1);
}

TEST(MenuCommandsTest, PlayAfterTheTutorialFillsTheBarForTwoSecondsThenShowsTheAnimals) {
  MenuScene m;
  m.store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0);
  m.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  m.Start();
  ASSERT_TRUE(m.Tap("Play"));
  EXPECT_TRUE(m.IsOn(kLoading));
  EXPECT_FALSE(m.IsOn(kMainPage));
  const std::string percent = kLoading + "/BarLoadingPanel/Percentage";
  m.StepSeconds(1);
  // Neither end value after one second shows that the bar moves gradually.
  EXPECT_NE(m.TextAt(percent), "0%");
  EXPECT_NE(m.TextAt(percent), "100%");
  EXPECT_TRUE(m.IsOn(kLoading));
  // Brings the total to 2.05 s, just past the two seconds of the bar.
  m.StepSeconds(1.05f);
  EXPECT_EQ(m.TextAt(percent), "100%");
  EXPECT_TRUE(m.IsOn(kCarousel));
  EXPECT_FALSE(m.IsOn(kLoading));
  EXPECT_EQ(m.LogCount("Show Ad"), 1);
  // This bar leads to another panel of the menu, not to another scene.
  EXPECT_EQ(m.ActiveScene(), 1);
}

}  // namespace
}  // namespace jp::test
