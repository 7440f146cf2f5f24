// The autoplay bot: the whole story from a fresh store, played through the
// on-screen controls only; the same run twice; a level it cannot finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AutoplayHints.h"

namespace jp {
namespace {

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("JP_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

struct Outcome {
  int exitCode = -1;
  std::vector<AutoplayLevelResult> results;
  std::string table;
  nlohmann::json dump;
};

// One headless run of the game in `dir` (its store and its dump live there).
Outcome PlayGame(AppOptions o, const std::filesystem::path& dir) {
  o.headless = true;
  o.quiet = true;
  o.seed = 7;
  o.dataDir = (dir / "data").string();
  o.dumpState = (dir / "dump.json").string();
  Outcome out;
  {
    App app(o);
    if (app.Init()) app.Run();
    if (const Autoplay* bot = app.GetAutoplay()) {
      out.results = bot->Results();
      out.table = bot->Table();
    }
    out.exitCode = app.Shutdown();
  }
  std::ifstream in(dir / "dump.json");
  if (in) out.dump = nlohmann::json::parse(in);
  return out;
}

// The bot's own lines, which a replay of its input cannot have.
nlohmann::json WithoutBotLines(nlohmann::json dump) {
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : dump["log"])
    if (line.get<std::string>().rfind("autoplay: ", 0) != 0) log.push_back(line);
  dump["log"] = log;
  return dump;
}

// The story is the longest run of CI, so one test plays it and checks the
// three things it proves: every level can be finished from a fresh store, the
// bot acts through input events alone, and the same seed plays the same game.
TEST(AutoplayStory, EveryLevelIsFinishedThroughInputAloneAndTheSameWayTwice) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  AppOptions o;
  o.autoplay = true;
  o.record = (dir / "bot.rec").string();
  const Outcome first = PlayGame(o, dir / "first");

  EXPECT_EQ(first.exitCode, 0) << first.table;
  ASSERT_FALSE(first.results.empty());
  for (const AutoplayLevelResult& r : first.results) {
    EXPECT_TRUE(r.finished) << "level " << r.level << ": " << r.why << "\n" << first.table;
    EXPECT_GT(r.gameTime, 0) << r.level;
  }
  // The first start's settings and the first level's lessons were gone through, not skipped.
  EXPECT_EQ(first.dump["store"]["IsShowSettingsPanel"]["value"], 0);
  EXPECT_GE(first.dump["statics"]["TutorialCurrentStep"].get<int>(), 6);
  if (first.results.size() > 1) {
    // Past the first level the menu tutorial (a second animal bought) and the tutorial's end were played too.
    EXPECT_EQ(first.dump["store"]["TutorialCompleted"]["value"], 1);
    EXPECT_EQ(first.dump["store"]["IsCharacterBought1"]["value"], "true");
  }

  {
    SCOPED_TRACE("its recorded fingers, played back without the bot, leave the game as the bot did");
    AppOptions replay;
    replay.replay = o.record;
    const Outcome played = PlayGame(replay, dir / "replay");
    EXPECT_EQ(played.exitCode, 0);
    EXPECT_EQ(WithoutBotLines(first.dump), played.dump);
  }
  {
    SCOPED_TRACE("the same seed and frame time give the same table and the same state");
    AppOptions again;
    again.autoplay = true;
    again.fixedDt = 1.0f / 60.0f;
    const Outcome second = PlayGame(again, dir / "second");
    EXPECT_EQ(second.table, first.table);
    EXPECT_EQ(second.dump, first.dump);
  }
  std::filesystem::remove_all(dir);
}

// Lifts the first object of `node`'s tree that is the level's goal (an
// instance of the goal template, or one carrying a LevelGoal) far out of the
// animal's reach. False when there is none.
bool LiftGoalOutOfReach(nlohmann::json& node) {
  if (!node.contains("children")) return false;
  for (auto& child : node["children"]) {
    bool goal = child.value("template", "") == "templates/missions/goal.json";
    for (const auto& c : child.value("components", nlohmann::json::array())) goal = goal || c.value("type", "") == "LevelGoal";
    if (!goal) {
      if (LiftGoalOutOfReach(child)) return true;
      continue;
    }
    nlohmann::json at = child.value("position", nlohmann::json::array({0, 0, 0}));
    at[1] = at[1].get<float>() + 15;
    child["position"] = at;
    return true;
  }
  return false;
}

TEST(AutoplayLimit, AGoalOutOfReachEndsTheRunWithWhereTheBotWasStuck) {
  // The content with the first level's goal high in the air.
  const auto dir = std::filesystem::temp_directory_path() / ("jp-autoplay-walled-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto content = dir / "content";
  std::filesystem::create_directories(dir);
  std::filesystem::copy(SourceDir() / "content", content, std::filesystem::copy_options::recursive);
  std::string levelFile;
  {
    std::ifstream in(content / "data/levels/level0.json");
    levelFile = nlohmann::json::parse(in)["fields"]["levelPreb"].get<std::string>();
  }
  nlohmann::json level;
  {
    std::ifstream in(content / levelFile);
    level = nlohmann::json::parse(in);
  }
  ASSERT_TRUE(LiftGoalOutOfReach(level["object"])) << levelFile << " has no LevelGoal";
  std::ofstream(content / levelFile) << level.dump(1);

  AppOptions o;
  o.autoplay = true;
  o.autoplayLimit = 20;
  o.contentDir = content.string();
  o.startScene = 2;
  o.level = 0;
  o.prefs = {{"TutorialCompleted", "int", "1"}};
  const Outcome out = PlayGame(o, dir);
  std::filesystem::remove_all(dir);

  EXPECT_NE(out.exitCode, 0);
  ASSERT_FALSE(out.results.empty());
  EXPECT_FALSE(out.results[0].finished);
  const std::string& why = out.results[0].why;
  EXPECT_NE(why.find("level 0 not finished after 20 s: stuck at ("), std::string::npos) << why;
  EXPECT_NE(why.find(") heading for "), std::string::npos) << why;
  EXPECT_NE(out.table.find("NOT FINISHED"), std::string::npos) << out.table;
  bool logged = false;
  for (const auto& line : out.dump["log"]) logged = logged || line.get<std::string>() == "autoplay: gave up: " + why;
  EXPECT_TRUE(logged);
}

TEST(AutoplayHintsTest, StepLinesAreReadOrRefusedWithTheReason) {
  struct Case {
    const char* line;
    bool ok;
    AutoplayStep::Kind kind;
    const char* target;
    float number;         // the radius, or the seconds of a wait
    const char* refusal;  // a part of the message
  } cases[] = {
      {"reach Tree", true, AutoplayStep::Kind::Reach, "Tree", 1.5f, ""},
      {"reach Props/Rock 3", true, AutoplayStep::Kind::Reach, "Props/Rock", 3, ""},
      {"leap Ledge 0.5", true, AutoplayStep::Kind::Leap, "Ledge", 0.5f, ""},
      {"reach -3.5,40 2", true, AutoplayStep::Kind::Reach, "-3.5,40", 2, ""},
      {"tap Tree", true, AutoplayStep::Kind::Tap, "Tree", 0, ""},
      {"press PlayerEat", true, AutoplayStep::Kind::Press, "PlayerEat", 0, ""},
      {"wait 2.5", true, AutoplayStep::Kind::Wait, "", 2.5f, ""},
      {"", false, {}, "", 0, "an empty step"},
      {"fly Tree", false, {}, "", 0, "unknown step \"fly\""},
      {"reach", false, {}, "", 0, "expected \"reach PATH [RADIUS]\""},
      {"reach Tree -1", false, {}, "", 0, "radius must be a number"},
      {"reach Tree 0", false, {}, "", 0, "radius must be a number"},
      {"tap", false, {}, "", 0, "expected \"tap PATH\""},
      {"press", false, {}, "", 0, "expected \"press COMMAND\""},
      {"wait soon", false, {}, "", 0, "expected \"wait SECONDS\""},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<AutoplayStep> step = ParseAutoplayStep(c.line, error);
    ASSERT_EQ(step.has_value(), c.ok) << c.line << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.line << ": " << error;
      continue;
    }
    EXPECT_EQ(step->kind, c.kind) << c.line;
    EXPECT_EQ(step->target, c.target) << c.line;
    using K = AutoplayStep::Kind;
    const float number = step->kind == K::Wait                               ? step->seconds
                         : step->kind == K::Reach || step->kind == K::Leap ? step->radius
                                                                            : 0;
    EXPECT_FLOAT_EQ(number, c.number) << c.line;
    // A target of two numbers is a point of the level, anything else an object path.
    EXPECT_EQ(step->point.has_value(), std::string(c.target).find(',') != std::string::npos) << c.line;
  }
}

}  // namespace
}  // namespace jp
