// The app's command line, preference seeding and state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"

namespace jp {
namespace {

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& message) {
  args.insert(args.begin(), "jungle-pride");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  bool exitNow = false;
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), message, exitNow);
}

TEST(OptionsTest, BadOptionsAndValuesGiveOneLineReasons) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // a part of the message
  } cases[] = {
      {{"--frames", "ten"}, "--frames"},
      {{"--nope"}, "--nope"},
      {{"--set-pref", "Music"}, "--set-pref Music: expected KEY=KIND:VALUE"},
      {{"--set-pref", "Music=bool:On"}, "--set-pref Music=bool:On: KIND must be int, float or string"},
      {{"--set-pref", "totalCash=float:lots"}, "\"lots\" is not a number"},
      {{"--set-pref", "TotalCompletedLevels=int:3000000000"}, "is not a 32-bit integer"},
      {{"--fixed-dt", "5"}, "--fixed-dt"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_FALSE(Parse(c.args, message)) << c.reason;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  std::string message;
  auto ok = Parse({"--set-pref", "Sound=string:Off", "--set-pref", "a=int:-3", "--level", "2"}, message);
  ASSERT_TRUE(ok) << message;
  ASSERT_EQ(ok->prefs.size(), 2u);
  EXPECT_EQ(ok->prefs[1].value, "-3");
  EXPECT_EQ(ok->level, 2);
}

TEST(AppRunTest, HeadlessRunSeedsPrefsAndDumpsState) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = (dir / "data").string();
  o.frames = 90;
  o.dumpState = (dir / "dump.json").string();
  o.prefs = {{"totalCash", "float", "250.5"}, {"Music", "string", "Off"}, {"TotalCompletedLevels", "int", "3"}};
  o.level = 1;
  {
    App app(o);
    ASSERT_TRUE(app.Init());
    app.Run();
    EXPECT_EQ(app.Shutdown(), 0);
  }
  std::ifstream in(dir / "dump.json");
  ASSERT_TRUE(in);
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["scene"], 0);
  EXPECT_EQ(dump["frame"], 90);
  EXPECT_EQ(dump["timeScale"], 1.0);
  EXPECT_EQ(dump["store"]["totalCash"]["kind"], "float");
  EXPECT_EQ(dump["store"]["totalCash"]["value"], 250.5);
  EXPECT_EQ(dump["store"]["Music"]["value"], "Off");
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 3);
  EXPECT_EQ(dump["statics"]["CurrentLevel"], 1);
  EXPECT_EQ(dump["log"][0], "Jungle Pride is starting");
  EXPECT_EQ(dump["objects"][0]["path"], "Boot");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
  std::filesystem::remove_all(dir);
}

TEST(AppRunTest, BrokenContentStopsWithTheFileAndField) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-bad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "content" / "scenes");
  std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["scenes/a.json"]})";
  std::ofstream(dir / "content" / "scenes" / "a.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = (dir / "data").string();
  o.contentDir = (dir / "content").string();
  App app(o);
  EXPECT_FALSE(app.Init());
  EXPECT_EQ(app.GetWorld().log.Lines().back().text,
            "cannot load scene 0: scene scenes/a.json, object X, field components[0].type: unknown component type Nope");
  EXPECT_NE(app.Shutdown(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jp
