// Whole-game runs driven by input scripts through the real input path, as
// `jungle-pride --headless --input-script FILE` runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/App.h"

namespace jp {
namespace {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("JP_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

class ScenarioTest : public ::testing::Test {
 protected:
  ScenarioTest() : dir_(std::filesystem::temp_directory_path() / ("jp-scenario-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
  }
  ~ScenarioTest() override { std::filesystem::remove_all(dir_); }

  // Runs the game on `script` and returns its state dump.
  nlohmann::json Run(const std::string& script, AppOptions o) {
    o.headless = true;
    o.quiet = true;
    o.dataDir = (dir_ / "data").string();
    o.inputScript = (SourceDir() / "tests" / "scenarios" / script).string();
    o.dumpState = (dir_ / "dump.json").string();
    {
      App app(o);
      EXPECT_TRUE(app.Init());
      app.Run();
      EXPECT_EQ(app.Shutdown(), 0);
    }
    std::ifstream in(dir_ / "dump.json");
    return in ? nlohmann::json::parse(in) : nlohmann::json();
  }

  static bool Active(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return o["active"].get<bool>();
    ADD_FAILURE() << "no object " << path;
    return false;
  }

  std::filesystem::path dir_;
};

TEST_F(ScenarioTest, FirstLevelFromDescriptionToCompleteScreen) {
  AppOptions o;
  o.startScene = 2;
  o.level = 0;
  o.character = 0;
  o.prefs = {{"TutorialCompleted", "int", "1"}};  // the level itself, not its lessons
  const nlohmann::json dump = Run("level0_walk_to_goal.txt", o);
  ASSERT_FALSE(dump.is_null());
  EXPECT_EQ(dump["scene"], 2);
  EXPECT_FALSE(Active(dump, "Canvas/LevelDescriptionPanel"));
  EXPECT_TRUE(Active(dump, "Canvas/LevelCompletePanel"));
  const auto& log = dump["log"];
  auto logged = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(logged("Current level start : 0"));
  EXPECT_TRUE(logged("Goal reached"));
  EXPECT_TRUE(logged("current level : 1"));
  // The second level opens and is the one to play next.
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 1);
  EXPECT_EQ(dump["statics"]["CurrentLevel"], 1);
  for (const auto& o : dump["objects"]) {
    if (o["path"] == "Canvas/LevelCompletePanel/Card/Reward/Text") {
      EXPECT_EQ(o["text"], "90");
    }
  }
}

TEST_F(ScenarioTest, ANewPlayerLearnsTheControlsInTheFirstLevelAndIsSentHome) {
  AppOptions o;
  o.startScene = 2;
  o.level = 0;
  const nlohmann::json dump = Run("tutorial_first_level.txt", o);
  ASSERT_FALSE(dump.is_null());
  EXPECT_EQ(dump["statics"]["TutorialCurrentStep"], 6);
  EXPECT_FALSE(dump["store"].contains("TutorialCompleted"));  // not completed: never stored
  EXPECT_TRUE(Active(dump, "Canvas/LevelCompletePanel"));
  EXPECT_TRUE(Active(dump, "Canvas/LevelCompletePanel/Card/HomeButton/Hand"));
  EXPECT_FALSE(Active(dump, "Canvas/LevelCompletePanel/Card/NextButton/Hand"));
  for (const char* hand : {"PlayerRunButton/Hand", "PathOnButton/Hand", "JumpButton/Hand", "AttackButton/Hand",
                           "CameraMovePanel/Gesture"})
    EXPECT_FALSE(Active(dump, std::string("Canvas/TutorialPanel/") + hand)) << hand;
}

TEST_F(ScenarioTest, MenuLevelRestartSettingsHomeAndBack) {
  AppOptions o;
  o.prefs = {{"TutorialCompleted", "int", "1"}};  // the normal controls, with the pause button
  const nlohmann::json dump = Run("menu_round_trip.txt", o);
  ASSERT_FALSE(dump.is_null());
  EXPECT_EQ(dump["scene"], 2);
  EXPECT_EQ(dump["timeScale"], 1.0);
  EXPECT_EQ(dump["store"]["Music"]["value"], "Off");
  const auto& log = dump["log"];
  EXPECT_EQ(std::count(log.begin(), log.end(), "Current level start : 0"), 3);
  // Both times through the menu's animals and level grid, not a shortcut.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Show Ad"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Level Clicked"), 2);
  EXPECT_TRUE(Active(dump, "Canvas/LevelDescriptionPanel"));
}

// A new player's whole first session on a fresh store (first_session.txt), stopped
// at each of the moments its "# at: NAME" lines mark: the script up to the mark is
// played from the start on a store of its own, and the state there checked.
class FirstSessionTest : public ScenarioTest {
 protected:
  // The session up to the line "# at: `mark`" (the whole of it for an empty mark).
  nlohmann::json PlayUntil(const std::string& mark) {
    std::ifstream in(SourceDir() / "tests" / "scenarios" / "first_session.txt");
    std::string text, line;
    bool found = mark.empty();
    while (std::getline(in, line)) {
      text += line + "\n";
      if (!mark.empty() && line == "# at: " + mark) {
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found) << "first_session.txt has no line \"# at: " << mark << "\"";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::filesystem::path script = dir_ / "first_session_part.txt";
    std::ofstream(script) << text;
    return Run(script.string(), AppOptions{});  // from the start-up scene, as a player starts the game
  }
  // Every hand marker (and the camera lesson's gesture) that shows.
  static std::set<std::string> HandsShown(const nlohmann::json& dump) {
    std::set<std::string> shown;
    for (const auto& o : dump["objects"]) {
      const std::string path = o["path"];
      const bool hand = path.ends_with("/Hand") || path.ends_with("/Gesture");
      if (hand && o["active"].get<bool>()) shown.insert(path);
    }
    return shown;
  }
  static float Cash(const nlohmann::json& dump) { return dump["store"]["totalCash"]["value"].get<float>(); }
};

TEST_F(FirstSessionTest, EachStepShowsOneHandOnThePressThatLeadsOn) {
  const std::string sel = "Canvas/CharacterSelectionPanel/";
  const std::string grid = "Canvas/LevelManagerPanel/Card/LevelsParent/";
  struct Case {
    const char* mark;
    int scene;
    int step;
    std::string hand;  // the one hand marker on screen, "" for none
    std::string page;  // a page that shows there
  } cases[] = {
      {"first-level-complete", 2, 6, "Canvas/LevelCompletePanel/Card/HomeButton/Hand", "Canvas/LevelCompletePanel"},
      {"menu-tutorial-next", 1, 6, sel + "NextCharacterButton/Hand", "Canvas/CharacterSelectionPanel"},
      {"menu-tutorial-buy", 1, 7, sel + "BuyCharacterButton/Hand", "Canvas/CharacterSelectionPanel"},
      {"menu-tutorial-select", 1, 8, sel + "SelectButton/Hand", "Canvas/CharacterSelectionPanel"},
      {"menu-tutorial-level-grid", 1, 9, sel + "NextCharacterSelectionButton/Hand", "Canvas/CharacterSelectionPanel"},
      {"menu-tutorial-second-level", 1, 10, grid + "Level2/Hand", "Canvas/LevelManagerPanel"},
      {"second-level", 2, 10, "", "Canvas/GamePlay"},
      {"second-level-complete", 2, 11, "Canvas/LevelCompletePanel/Card/NextButton/Hand", "Canvas/LevelCompletePanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    const nlohmann::json dump = PlayUntil(c.mark);
    ASSERT_FALSE(dump.is_null());
    EXPECT_EQ(dump["scene"], c.scene);
    EXPECT_EQ(dump["statics"]["TutorialCurrentStep"], c.step);
    EXPECT_EQ(HandsShown(dump), c.hand.empty() ? std::set<std::string>{} : std::set<std::string>{c.hand});
    EXPECT_TRUE(Active(dump, c.page));
    if (c.scene == 1) {
      EXPECT_FALSE(Active(dump, "Canvas/MainMenuePanel")) << "the tutorial keeps to its pages";
    }
    if (c.scene == 2 && c.step == 10) {
      EXPECT_FALSE(Active(dump, "Canvas/TutorialPanel")) << "the second level plays with the normal controls";
    }
  }
}

TEST_F(FirstSessionTest, TheFirstLevelsCashBuysTheSecondAnimal) {
  const nlohmann::json home = PlayUntil("menu-tutorial-buy");
  ASSERT_FALSE(home.is_null());
  const float before = Cash(home);
  EXPECT_FALSE(home["store"].contains("IsCharacterBought1"));
  const nlohmann::json bought = PlayUntil("menu-tutorial-select");
  ASSERT_FALSE(bought.is_null());
  std::ifstream record(SourceDir() / "content" / "data" / "characters" / "lioness.json");
  const float price = nlohmann::json::parse(record)["fields"]["CharacterPrice"].get<float>();
  EXPECT_GT(price, 100) << "more than a new store holds: the first level's cash pays for it";
  EXPECT_EQ(bought["store"]["IsCharacterBought1"]["value"], "true");
  EXPECT_FLOAT_EQ(Cash(bought), before - price);
}

TEST_F(FirstSessionTest, AfterTheSecondLevelPlayLeadsToTheAnimalsAndTheOpenLevels) {
  const nlohmann::json dump = PlayUntil("");
  ASSERT_FALSE(dump.is_null());
  EXPECT_EQ(dump["scene"], 1);
  EXPECT_EQ(dump["store"]["TutorialCompleted"]["value"], 1);
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 2);
  EXPECT_EQ(dump["statics"]["SelectedCharacterIndex"], 1) << "the lioness the tutorial had selected";
  const auto& log = dump["log"];
  EXPECT_EQ(std::count(log.begin(), log.end(), "Tutorial Completed"), 1);
  for (const char* start : {"Current level start : 0", "Current level start : 1", "Current level start : 2"})
    EXPECT_EQ(std::count(log.begin(), log.end(), start), 1) << start;
  EXPECT_EQ(std::count(log.begin(), log.end(), "Show Ad"), 1) << "through the 2-second bar to the animals";
  EXPECT_TRUE(Active(dump, "Canvas/LevelManagerPanel"));
  EXPECT_TRUE(HandsShown(dump).empty());
  // The two levels played and the next one open, the rest locked.
  const std::string grid = "Canvas/LevelManagerPanel/Card/LevelsParent/Level";
  for (int level = 1; level <= 3; ++level) EXPECT_FALSE(Active(dump, grid + std::to_string(level) + "/Lock")) << level;
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (!path.starts_with(grid) || !path.ends_with("/Lock")) continue;
    const int level = std::stoi(path.substr(grid.size()));
    if (level > 3) {
      EXPECT_TRUE(o["active"].get<bool>()) << path;
    }
  }
}

// The story's last two levels, played through from the description panel (after
// the hide-the-cub level's opening cut scene) with the levels before them open.
class StoryLevelTest : public ScenarioTest {
 protected:
  nlohmann::json Play(const std::string& script, int level) {
    AppOptions o;
    o.startScene = 2;
    o.level = level;
    o.character = 0;
    o.prefs = {{"TutorialCompleted", "int", "1"}, {"TotalCompletedLevels", "int", std::to_string(level)}};
    return Run(script, o);
  }
  // The gameplay scene lists the level records that exist from level 0 on
  // without a gap, so a level is in the build once all before it are.
  static bool InBuild(int level) {
    for (int i = 0; i <= level; ++i)
      if (!std::filesystem::exists(SourceDir() / "content" / "data" / "levels" / ("level" + std::to_string(i) + ".json")))
        return false;
    return true;
  }
  static bool Logged(const nlohmann::json& dump, const std::string& line) {
    const auto& log = dump["log"];
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

TEST_F(StoryLevelTest, HideTheCubCallsTheLionKingWhoChasesTheHyenaOff) {
  if (!InBuild(5)) GTEST_SKIP() << "the levels before level 5 are not in the build yet";
  const nlohmann::json dump = Play("level5_hide_the_cub.txt", 5);
  ASSERT_FALSE(dump.is_null());
  EXPECT_TRUE(Active(dump, "Canvas/LevelCompletePanel"));
  EXPECT_FALSE(Active(dump, "Canvas/LeaderBoardLevelCompletePanel"));
  for (const char* line : {"Current level start : 5", "01", "Popup shown!", "Race finished", "levelcomplete cutsceene"})
    EXPECT_TRUE(Logged(dump, line)) << line;
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 6);
  EXPECT_EQ(dump["statics"]["CurrentLevel"], 6);
  EXPECT_FALSE(Active(dump, "Canvas/LevelCompletePanel/Card/StoryComplete"));
  EXPECT_EQ(dump["timeScale"], 1.0);
}

TEST_F(StoryLevelTest, TheLeapCrossesStreamsAndARockToTheLastCompleteScreen) {
  if (!InBuild(6)) GTEST_SKIP() << "the levels before level 6 are not in the build yet";
  const nlohmann::json dump = Play("level6_leap.txt", 6);
  ASSERT_FALSE(dump.is_null());
  EXPECT_TRUE(Active(dump, "Canvas/LevelCompletePanel"));
  EXPECT_FALSE(Active(dump, "Canvas/LevelFailedPanel"));
  for (const char* line : {"Current level start : 6", "ShowAdReward", "Goal reached", "Race finished"})
    EXPECT_TRUE(Logged(dump, line)) << line;
  // The story's end: every level stays open and play wraps to the first level.
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 6);
  EXPECT_EQ(dump["statics"]["CurrentLevel"], 0);
  EXPECT_TRUE(Active(dump, "Canvas/LevelCompletePanel/Card/StoryComplete"));
}

TEST_F(StoryLevelTest, AMissedJumpFallsIntoTheWaterAndFailsTheLeap) {
  if (!InBuild(6)) GTEST_SKIP() << "the levels before level 6 are not in the build yet";
  const nlohmann::json dump = Play("level6_missed_jump.txt", 6);
  ASSERT_FALSE(dump.is_null());
  EXPECT_TRUE(Active(dump, "Canvas/LevelFailedPanel"));
  EXPECT_FALSE(Active(dump, "Canvas/LevelCompletePanel"));
  EXPECT_FALSE(Logged(dump, "Goal reached"));
  // The route tool tells a fall from the dump, before the failed panel shows.
  EXPECT_TRUE(dump["player"]["failing"]);
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 6);  // progress unchanged
  EXPECT_EQ(dump["statics"]["CurrentLevel"], 6);
}

}  // namespace
}  // namespace jp

namespace jp {
namespace {

// An animal pressed against a level's walls, sliding along them, ends inside them: along
// the food hunt's thorn line while the gate is shut (its bushes once left gaps to walk
// through beside the gate), and along the cub journey's south and east edges.
TEST_F(StoryLevelTest, AnAnimalPressedAlongALevelsWallsStaysInside) {
  if (!InBuild(3)) GTEST_SKIP() << "the levels before level 3 are not in the build yet";
  struct Case {
    const char* script;
    int level;
    float minX, maxX, minZ, maxZ;  // where the lion must end (the walls' faces less its radius)
  } cases[] = {
      {"level3_thorn_line.txt", 3, -21.06f, -9.0f, 195.0f, 195.81f},
      {"level2_east_edge.txt", 2, 26.5f, 27.06f, -13.06f, -3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const nlohmann::json dump = Play(c.script, c.level);
    ASSERT_FALSE(dump.is_null());
    const auto& at = dump["player"]["position"];
    ASSERT_TRUE(at.is_array()) << "the dump shows where the animal is";
    const float x = at[0], z = at[2];
    EXPECT_TRUE(x >= c.minX && x <= c.maxX && z >= c.minZ && z <= c.maxZ) << "the lion ended at " << x << ", " << z;
    EXPECT_EQ(std::count(dump["log"].begin(), dump["log"].end(), "Health decrease"), 0) << "nothing pricked it";
    std::filesystem::remove_all(dir_);
  }
}

// Each story level played from its opening cut scene and description panel to the
// complete screen, with the next level opened in the store; and a swim in the river
// that ends on the game-over screen with the progress untouched.
TEST_F(StoryLevelTest, StoryLevelsFromTheDescriptionToTheirEnd) {
  if (!InBuild(4)) GTEST_SKIP() << "the levels before level 2 are not in the build yet";
  struct Case {
    const char* script;
    int level;
    const char* ending;    // the log line of the mission's end
    const char* panel;     // the screen it ends on
    bool completes;        // the next level opens (the run starts with `level` the highest open one)
    bool offer;            // an offer pops up on the way, and the run takes it
    std::optional<std::pair<float, float>> by;  // x, z of the level the animal ends up beside
  } cases[] = {
      {"level2_cub_journey.txt", 2, "levelcomplete cutsceene", "Canvas/LevelCompletePanel", true, false,
       std::pair(-43.5f, 14.0f)},  // home, before Mama
      {"level3_food_hunt.txt", 3, "levelcomplete cutsceene", "Canvas/LevelCompletePanel", true, true, {}},
      {"level4_pride_seek.txt", 4, "levelcomplete cutsceene", "Canvas/LevelCompletePanel", true, false,
       std::pair(-3.0f, 122.0f)},  // the elder
      {"level2_drown.txt", 2, "Enable CutScene", "Canvas/LevelFailedPanel", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    AppOptions o;
    o.startScene = 2;
    o.level = c.level;
    o.character = 0;
    o.prefs = {{"TutorialCompleted", "int", "1"}, {"TotalCompletedLevels", "int", std::to_string(c.level)}};
    const nlohmann::json dump = Run(c.script, o);
    ASSERT_FALSE(dump.is_null());
    const auto& log = dump["log"];
    auto logged = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(logged("Current level start : " + std::to_string(c.level)));
    EXPECT_TRUE(logged("Enable CutScene")) << "the level opens with its cut scene";
    EXPECT_TRUE(logged(c.ending));
    EXPECT_TRUE(Active(dump, c.panel));
    EXPECT_FALSE(Active(dump, "Canvas/LevelDescriptionPanel"));
    EXPECT_EQ(logged("Popup shown!"), c.offer);
    EXPECT_EQ(logged("ShowAdReward"), c.offer);
    EXPECT_FALSE(Active(dump, "Canvas/PromptMessage")) << "no instruction stands over the end screen";
    // The last level of the build wraps the stored count back (every level stays open).
    const std::string next = std::to_string(c.level + 1);
    EXPECT_EQ(logged("TotalCompleted Levels : " + next), c.completes);
    if (!c.completes) {
      EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], c.level) << "failing stores nothing";
    }
    if (c.by) {
      const auto& at = dump["player"]["position"];
      ASSERT_TRUE(at.is_array()) << "the dump shows where the animal is";
      EXPECT_LT(std::hypot(at[0].get<float>() - c.by->first, at[2].get<float>() - c.by->second), 3.0f)
          << "at " << at.dump();
    }
    std::filesystem::remove_all(dir_);
  }
}

}  // namespace
}  // namespace jp

namespace jp {
namespace {

// A script steered along a route (tests/scenarios/routes/) is made from it by
// scripts/qa/steer_route.py: a route edited without making its script again
// leaves a script that says what made it but no longer follows the route's legs.
TEST(RouteScriptTest, EachRoutesScriptFollowsItsLegsInOrder) {
  const std::filesystem::path routes = SourceDir() / "tests" / "scenarios" / "routes";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(routes)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++seen;
    std::ifstream in(entry.path());
    const nlohmann::json route = nlohmann::json::parse(in);
    std::ifstream script(SourceDir() / "tests" / "scenarios" / route["script"].get<std::string>());
    ASSERT_TRUE(script) << "no script " << route["script"];
    std::vector<std::string> comments;
    std::string line;
    bool made = false;
    while (std::getline(script, line)) {
      if (line.starts_with("# Made by scripts/qa/steer_route.py")) made = true;
      if (line.starts_with("# ")) comments.push_back(line.substr(2));
    }
    EXPECT_TRUE(made) << "the script does not say the route made it";
    auto at = comments.begin();
    for (const auto& leg : route["legs"]) {
      at = std::find(at, comments.end(), leg["landmark"].get<std::string>());
      EXPECT_NE(at, comments.end()) << "leg " << leg["landmark"] << " is missing or out of order: "
                                    << "run scripts/qa/steer_route.py on the route";
      if (at == comments.end()) break;
    }
  }
  EXPECT_GT(seen, 0) << "no routes in " << routes;
}

}  // namespace
}  // namespace jp
