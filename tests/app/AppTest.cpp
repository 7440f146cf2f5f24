// The app's command line, preference seeding and state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"

namespace jp {
namespace {

// Puts command lines through ParseOptions, then makes whole headless runs of App and reads most
// results back from the JSON state dump. Each run works in a scratch folder named with the process
// id, so test processes running side by side do not collide. The calls go Init, Run, Shutdown, or
// straight to Shutdown when Init fails; Shutdown returns zero for success, and a dump is read only
// after its App is gone.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& message) {
  // Takes the place of argv[0]. It must go in before the pointers below are taken, as an insertion
  // can move the strings.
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
      // An empty folder would mean the player's real store.
      {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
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
  // A repeated --set-pref adds to the list in the order given, so index 1 is a=int:-3, whose value
  // is still text here.
  ASSERT_EQ(ok->prefs.size(), 2u);
  EXPECT_EQ(ok->prefs[1].value, "-3");
  EXPECT_EQ(ok->level, 2);
}

// A short quiet headless run with its store under dir.
AppOptions HeadlessRun(const std::filesystem::path& dir, std::int64_t frames) {
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = (dir / "data").string();
  o.frames = frames;
  return o;
}

TEST(AppRunTest, HeadlessRunSeedsPrefsAndDumpsState) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-" + std::to_string(::getpid()));
  // Process ids come round again, so a folder left by an interrupted run may have this name and
  // hold old preferences.
  std::filesystem::remove_all(dir);
  AppOptions o = HeadlessRun(dir, 90);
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
  // Comparing exactly works because 250.5 has an exact binary form in float and double alike; 0.1
  // would come back changed from a float.
  EXPECT_EQ(dump["store"]["totalCash"]["value"], 250.5);
  EXPECT_EQ(dump["store"]["Music"]["value"], "Off");
  EXPECT_EQ(dump["store"]["TotalCompletedLevels"]["value"], 3);
  EXPECT_EQ(dump["statics"]["CurrentLevel"], 1);
  EXPECT_EQ(dump["log"][0], "Jungle Pride is starting");
  EXPECT_EQ(dump["objects"][0]["path"], "Boot");
  EXPECT_TRUE(dump["player"].is_null()) << "no animal outside a level";
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
  std::filesystem::remove_all(dir);
}

// A file the run was asked to write and could not (here a full disk) is no success.
TEST(AppRunTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-full-" + std::to_string(::getpid()));
  // /dev/full is a Linux device that opens normally but fails each write with a no-space error, so
  // checking only that the file opened would not be enough.
  const std::pair<const char*, std::function<void(AppOptions&)>> outputs[] = {
      {"--dump-state", [](AppOptions& o) { o.dumpState = "/dev/full"; }},
      {"--log-file", [](AppOptions& o) { o.logFile = "/dev/full"; }},
      {"--screenshot", [](AppOptions& o) { o.screenshot = "/dev/full"; }},
  };
  for (const auto& [name, ask] : outputs) {
    SCOPED_TRACE(name);
    AppOptions o = HeadlessRun(dir, 3);
    ask(o);
    App app(o);
    ASSERT_TRUE(app.Init());
    app.Run();
    EXPECT_NE(app.Shutdown(), 0);
  }
  std::filesystem::remove_all(dir);
}

// Store keys and values are any bytes; the dump must still come out, as JSON.
TEST(AppRunTest, BytesThatAreNotUtf8DoNotCostTheDump) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-utf8-" + std::to_string(::getpid()));
  AppOptions o = HeadlessRun(dir, 2);
  o.dumpState = (dir / "dump.json").string();
  {
    App app(o);
    ASSERT_TRUE(app.Init());
    // None of these bytes is valid UTF-8 where it stands: 0xff never occurs, while 0xe9 and 0xc3
    // open a sequence that the end of the string or the following space cuts off.
    app.Store().SetString("Name\xff", "caf\xe9");
    app.GetWorld().log.Info("odd \xc3 byte");
    app.Run();
    EXPECT_EQ(app.Shutdown(), 0);
  }
  std::ifstream in(dir / "dump.json");
  // With exceptions off, the parser returns a discarded value for malformed input, invalid UTF-8
  // included, so the next line can report it as a plain failure.
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  // The bytes ef bf bd are U+FFFD, the replacement character; each bad byte becomes one, in keys
  // as well as values.
  EXPECT_EQ(dump["store"]["Name\xef\xbf\xbd"]["value"], "caf\xef\xbf\xbd");
  EXPECT_NE(std::find(dump["log"].begin(), dump["log"].end(), "odd \xef\xbf\xbd byte"), dump["log"].end());
  std::filesystem::remove_all(dir);
}

// A store that cannot be kept (here its folder is a plain file) is no secret: the menu says so.
TEST(AppRunTest, ThePlayerIsToldOnceThatProgressCannotBeSaved) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-nosave-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "data") << "not a folder";
  AppOptions o = HeadlessRun(dir, 30);
  o.startScene = 1;
  o.dumpState = (dir / "dump.json").string();
  {
    App app(o);
    ASSERT_TRUE(app.Init());
    app.Run();
    // Having no store does not fail the run, unlike an output file that was asked for.
    EXPECT_EQ(app.Shutdown(), 0);
  }
  std::ifstream in(dir / "dump.json");
  const nlohmann::json dump = nlohmann::json::parse(in);
  // The run lasts 30 frames, so a count of one also shows that the notice is not repeated per
  // frame.
  EXPECT_EQ(std::count(dump["log"].begin(), dump["log"].end(), "told the player: progress cannot be saved"), 1);
  bool shown = false;
  for (const auto& object : dump["objects"])
    shown = shown || (object.value("active", false) && object.value("text", "") == "PROGRESS CANNOT BE SAVED");
  EXPECT_TRUE(shown);
  std::filesystem::remove_all(dir);
}

TEST(AppRunTest, BrokenContentStopsWithTheFileAndField) {
  const auto dir = std::filesystem::temp_directory_path() / ("jp-app-bad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "content" / "scenes");
  // Just enough content to reach the error: a build list with one scene, whose only object has a
  // component of an unknown type.
  std::ofstream(dir / "content" / "build.json") << R"({"scenes": ["scenes/a.json"]})";
  std::ofstream(dir / "content" / "scenes" / "a.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  AppOptions o;
  o.headless = true;
  o.quiet = true;
  o.dataDir = (dir / "data").string();
  o.contentDir = (dir / "content").string();
  App app(o);
  EXPECT_FALSE(app.Init());
  // The last log line must lead to the exact spot: components[0].type is the type field of the
  // first entry in X's components.
  EXPECT_EQ(app.GetWorld().log.Lines().back().text,
            "cannot load scene 0: scene scenes/a.json, object X, field components[0].type: unknown component type Nope");
  EXPECT_NE(app.Shutdown(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jp
