// The gameplay buttons' command dispatcher: what each command switches, the
// time scale and scene it leaves, the settings it stores, and the click
// feedback that comes before every command.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/animal/AnimalController.h"
#include "engine/render/Camera.h"
#include "game/play/GameManager.h"
#include "game/progress/GameSettings.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

const std::string C = "Canvas/";
const std::string G = "Canvas/GamePlay/";
const std::string H = "Canvas/Hud/";  // the health bar and the race board, shown with the controls
// The complete screen's cash payout starts a frame after its panel shows; its
// coins switch with it and are followed by its own tests.
const std::string kPayout = C + "LevelCompletePanel/Card/CashEffect";

// Game settings with both race boards on or off, whatever the shipped settings say.
void SetRaceBoard(GameScene& g, bool on) {
  auto settings = std::make_shared<GameSettings>();
  settings->IsLeaderBoardEnableDuringGamePlay = on;
  settings->IsLeaderBoardEnableAtLevelComplete = on;
  g.Gm().gameSettings = settings;
}
void EnableRaceBoard(GameScene& g) { SetRaceBoard(g, true); }
void DisableRaceBoard(GameScene& g) { SetRaceBoard(g, false); }

struct CommandCase {
  std::string command;
  std::vector<std::string> before = {};  // commands tapped first, to reach the button
  std::vector<std::string> open = {};    // objects switched on first
  std::set<std::string> turnsOn = {};    // canvas objects the command switches on
  std::set<std::string> turnsOff = {};
  float timeScale = 1;               // afterwards
  int scene = 2;                     // active afterwards; another than 2, or a reload, skips the switch check
  bool reload = false;               // the gameplay scene is loaded anew
  bool direct = false;               // no button sends it: hand it to the dispatcher
  bool play = true;                  // start from play, past the description panel
  float startScale = 1;
  bool tutorialDone = true;  // the gameplay controls show only once the tutorial is completed
  std::function<void(GameScene&)> prepare = {};  // right after the scene started
  std::function<void(GameScene&)> check = {};  // anything else the command must leave
};

std::string Describe(const std::set<std::string>& paths) {
  std::string out;
  for (const std::string& p : paths) out += " " + p;
  return out.empty() ? " (none)" : out;
}

TEST(CommandTable, EachCommandSwitchesExactlyItsObjectsAfterTheClickFeedback) {
  const auto opened = [](const std::string LinkSettings::*link) {
    return [link](GameScene& g) {
      ASSERT_EQ(g.platform->links.Opened().size(), 1u);
      EXPECT_EQ(g.platform->links.Opened()[0], g.links.*link);
    };
  };
  const CommandCase cases[] = {
      {.command = "LevelDescriptionPlay",
       .turnsOn = {G.substr(0, G.size() - 1), C + "Hud", H + "LeaderBoardGamePlayPanel", G + "AutoAdPanel", H + "HealthBar"},
       .turnsOff = {C + "LevelDescriptionPanel"},
       .play = false,
       .prepare = EnableRaceBoard,
       .check = [](GameScene& g) { EXPECT_TRUE(g.Gm().IsLevelStart); }},
      {.command = "LevelDescriptionPlay",  // the race board switched off in the game settings
       .turnsOn = {G.substr(0, G.size() - 1), C + "Hud", G + "AutoAdPanel", H + "HealthBar"},
       .turnsOff = {C + "LevelDescriptionPanel"},
       .play = false,
       .prepare = DisableRaceBoard,
       .check =
           [](GameScene& g) {
             EXPECT_TRUE(g.Gm().IsLevelStart);
             EXPECT_TRUE(g.IsOn("PlayerCameraRig"));
             EXPECT_TRUE(g.Find("MainCamera")->GetComponent<Camera>()->Enabled());
           }},
      // A new player gets the tutorial layer with only its joystick instead of the controls.
      {.command = "LevelDescriptionPlay",
       .turnsOn = {C + "TutorialPanel", C + "Hud", H + "LeaderBoardGamePlayPanel", G + "AutoAdPanel", H + "HealthBar"},
       .turnsOff = {C + "LevelDescriptionPanel", C + "TutorialPanel/AttackButton", C + "TutorialPanel/CameraMovePanel",
                    C + "TutorialPanel/JumpButton", C + "TutorialPanel/PathOnButton", C + "TutorialPanel/PauseButton",
                    C + "TutorialPanel/PlayerRunButton", C + "TutorialPanel/SettingsButton"},
       .play = false,
       .tutorialDone = false},
      {.command = "GamePause", .turnsOn = {C + "PausedPanel"}, .timeScale = 0},
      {.command = "Resume", .before = {"GamePause"}, .turnsOff = {C + "PausedPanel"}},
      {.command = "Settings", .turnsOn = {C + "SettingsPanel"}},
      {.command = "BackFromSettings", .before = {"Settings"}, .turnsOff = {C + "SettingsPanel"}},
      {.command = "RateUs", .before = {"Settings"}, .turnsOn = {C + "RateUsPanel"}},
      {.command = "CloseRateUsPanel", .before = {"Settings", "RateUs"}, .turnsOff = {C + "RateUsPanel"}},
      {.command = "RateOnStore", .before = {"Settings", "RateUs"}, .check = opened(&LinkSettings::storePage)},
      {.command = "MoreGames", .before = {"Settings", "RateUs"}, .check = opened(&LinkSettings::developerPage)},
      {.command = "PrivacyPolicy", .before = {"Settings"}, .check = opened(&LinkSettings::privacyPolicy)},
      {.command = "RateHere", .direct = true},
      {.command = "CloseActionPanel", .open = {C + "TaskInstructionPanel"}, .turnsOff = {C + "TaskInstructionPanel"}},
      {.command = "CloseRespawnPanel",
       .open = {C + "RespawnPanel"},
       .turnsOff = {C + "RespawnPanel"},
       .check = [](GameScene& g) { EXPECT_EQ(g.LogCount("PLAYER RESPAWN"), 0); }},
      {.command = "PlayerRun",
       .turnsOn = {G + "PlayerWalkButton"},
       .turnsOff = {G + "PlayerRunButton"},
       .check = [](GameScene& g) { EXPECT_TRUE(g.Gm().ActivePlayer->run); }},
      {.command = "PlayerWalk",
       .before = {"PlayerRun"},
       .turnsOn = {G + "PlayerRunButton"},
       .turnsOff = {G + "PlayerWalkButton"},
       .check = [](GameScene& g) { EXPECT_FALSE(g.Gm().ActivePlayer->run); }},
      {.command = "PlayerAttack"},
      {.command = "PlayerJump"},
      {.command = "PlayerEat"},  // the level has no food-hunt mission
      {.command = "PathOn",
       .turnsOn = {G + "PathOffButton"},
       .turnsOff = {G + "PathOnButton"},
       .check = [](GameScene& g) { EXPECT_TRUE(g.Gm().IsPathEnable); }},
      {.command = "PathOff",
       .before = {"PathOn"},
       .turnsOn = {G + "PathOnButton"},
       .turnsOff = {G + "PathOffButton"},
       .check = [](GameScene& g) { EXPECT_FALSE(g.Gm().IsPathEnable); }},
      {.command = "ShowPathAdPanel", .turnsOn = {C + "PathAdpanel"}},
      {.command = "StartPathAd",
       .before = {"ShowPathAdPanel"},
       .turnsOn = {G + "PathOffButton"},
       .turnsOff = {C + "PathAdpanel", G + "PathOnButton", G + "PathAdButton"},
       .check = [](GameScene& g) { EXPECT_TRUE(g.Gm().IsPathEnable); }},
      {.command = "ClosePathAdsPanel", .before = {"ShowPathAdPanel"}, .turnsOff = {C + "PathAdpanel"}},
      {.command = "CloseTaskRewardPanel",
       .open = {C + "TaskCompleteRewardPanel"},
       .turnsOff = {C + "TaskCompleteRewardPanel"},
       .startScale = 0},
      {.command = "SkipLevel",
       .open = {C + "LevelFailedPanel"},
       .turnsOn = {C + "LevelCompletePanel", kPayout},
       .turnsOff = {C + "LevelFailedPanel"}},
      // The table's first row fills a frame later: before any score has grown,
      // the player leads in the scene's order.
      {.command = "ShowLeaderBoardAtLevelComplete",
       .open = {C + "LevelCompletePanel"},
       .turnsOn = {C + "LeaderBoardLevelCompletePanel", C + "LeaderBoardLevelCompletePanel/Card/Rows/Row0/Leader/Star",
                   C + "LeaderBoardLevelCompletePanel/Card/Rows/Row0/Own/Highlight", kPayout},
       // After completion a restart from the table would start the next level.
       .turnsOff = {C + "LeaderBoardLevelCompletePanel/Card/Restart"},
       .prepare = EnableRaceBoard},
      {.command = "HideLeaderBoardAtLevelComplete",  // the table still fills, out of sight
       .before = {"ShowLeaderBoardAtLevelComplete"},
       .open = {C + "LevelCompletePanel"},
       .turnsOn = {C + "LeaderBoardLevelCompletePanel/Card/Rows/Row0/Leader/Star",
                   C + "LeaderBoardLevelCompletePanel/Card/Rows/Row0/Own/Highlight"},
       .turnsOff = {C + "LeaderBoardLevelCompletePanel"},
       .direct = true,  // the table's own buttons call the race board
       .prepare = EnableRaceBoard},
      {.command = "ShowLeaderBoardAtLevelComplete",  // the race board switched off in the game settings
       .open = {C + "LevelCompletePanel", C + "LevelCompletePanel/Card/LeaderBoardButton"},
       .turnsOn = {kPayout},
       .turnsOff = {C + "LeaderBoardLevelCompletePanel/Card/Restart"},
       .prepare = DisableRaceBoard},
      {.command = "RewardCoins",  // no gameplay reward has that name
       .direct = true,
       .check = [](GameScene& g) { EXPECT_FLOAT_EQ(g.Cash(), 100); }},
      {.command = "NoSuchCommand", .direct = true},
      {.command = "gamepause", .direct = true},  // commands compare case-sensitively
      // The call button belongs to the hide-the-cub mission: this dispatcher knows no "Call".
      {.command = "Call", .direct = true},
      {.command = "Home", .open = {C + "LevelCompletePanel"}, .scene = 1},
      {.command = "Home", .before = {"GamePause"}, .scene = 1},  // the menu undoes the pause at its start
      {.command = "Restart", .before = {"GamePause"}, .reload = true},
      {.command = "Restart", .open = {C + "LevelFailedPanel"}, .reload = true},
      {.command = "Next", .open = {C + "LevelCompletePanel"}, .reload = true},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command + (c.before.empty() ? "" : " after " + c.before.back()));
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, c.tutorialDone ? 1 : 0);
    g.Start();
    if (c.prepare) c.prepare(g);
    if (c.play) {
      ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    }
    for (const std::string& path : c.open) g.SetOn(path, true);
    for (const std::string& command : c.before) ASSERT_TRUE(g.Tap(command));
    g.world.time.SetTimeScale(c.startScale);
    const auto switches = g.CanvasSwitches();
    const std::size_t sounds = g.Sounds().size();
    const std::size_t buzzes = g.Vibrations().size();
    const int starts = g.LogCount("Current level start : 0");

    if (c.direct) {
      g.Send(c.command);
    } else {
      ASSERT_TRUE(g.Tap(c.command));
    }
    g.Step(3);

    const std::vector<std::string> played = g.Sounds();
    ASSERT_GT(played.size(), sounds);
    EXPECT_EQ(played[sounds], "Button");
    ASSERT_EQ(g.Vibrations().size(), buzzes + 1);
    EXPECT_EQ(g.Vibrations().back().milliseconds, 45);
    EXPECT_EQ(g.ActiveScene(), c.scene);
    EXPECT_EQ(g.world.time.TimeScale(), c.timeScale);
    EXPECT_EQ(g.LogCount("Current level start : 0"), starts + (c.reload ? 1 : 0));
    if (c.scene != 2 || c.reload) continue;
    std::set<std::string> on, off;
    for (const auto& [path, was] : switches) {
      const Object* o = g.Find(path);
      ASSERT_TRUE(o) << path;
      if (path.starts_with(kPayout + "/")) continue;
      if (o->ActiveSelf() != was) (was ? off : on).insert(path);
    }
    EXPECT_EQ(on, c.turnsOn) << "switched on:" << Describe(on);
    EXPECT_EQ(off, c.turnsOff) << "switched off:" << Describe(off);
    if (c.check) c.check(g);
  }
}

// A setting toggle stores its new state; the toggles start from the stored state.
TEST(CommandTable, SettingTogglesStoreTheirState) {
  struct Case {
    std::string command;
    std::string key;
    std::string stored;  // before the scene starts; empty: the key is absent
    std::string after;   // stored after one tap
  } cases[] = {
      {"Music", "Music", "", "Off"},
      {"Music", "Music", "Off", "On"},
      {"Sound", "Sound", "", "Off"},
      {"Sound", "Sound", "Off", "On"},
      {"Vibration", "vibration", "", "Off"},
      {"Vibration", "vibration", "Off", "On"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " from " + (c.stored.empty() ? "absent" : c.stored));
    GameScene g;
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    if (!c.stored.empty()) g.store->SetString(c.key, c.stored);
    g.Start();
    ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
    ASSERT_TRUE(g.Tap("Settings"));
    ASSERT_TRUE(g.Tap(c.command));
    EXPECT_EQ(g.store->GetString(c.key, "absent"), c.after);
    if (c.key == "Music") {
      EXPECT_EQ(g.platform->Recorder()->MusicMuted(), c.after == "Off");
    }
  }
}

// The feedback reads the stored settings before the command runs, so the tap
// that turns vibration off still buzzes and the one that turns it on does not.
TEST(CommandTable, ClickFeedbackFollowsTheStoredSettings) {
  GameScene g;
  g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  g.Start();
  ASSERT_TRUE(g.Tap("LevelDescriptionPlay"));
  ASSERT_TRUE(g.Tap("Settings"));
  ASSERT_EQ(g.Vibrations().size(), 2u);

  ASSERT_TRUE(g.Tap("Vibration"));  // On -> Off
  EXPECT_EQ(g.Vibrations().size(), 3u);
  ASSERT_TRUE(g.Tap("BackFromSettings"));
  g.Send("NoSuchCommand");
  EXPECT_EQ(g.Vibrations().size(), 3u);
  ASSERT_TRUE(g.Tap("Settings"));
  ASSERT_TRUE(g.Tap("Vibration"));  // Off -> On
  EXPECT_EQ(g.Vibrations().size(), 3u);
  g.Send("NoSuchCommand");
  EXPECT_EQ(g.Vibrations().size(), 4u);

  // Sound off silences the click but not the buzz.
  const std::size_t buttons = g.SoundRecords("Button").size();
  ASSERT_TRUE(g.Tap("Sound"));  // On -> Off: this click still sounds
  EXPECT_EQ(g.SoundRecords("Button").size(), buttons + 1);
  g.Send("RateHere");
  EXPECT_EQ(g.SoundRecords("Button").size(), buttons + 1);
  EXPECT_EQ(g.Vibrations().size(), 6u);
}

}  // namespace
}  // namespace jp::test
