// The whole app, headless: a scripted run recorded with --record and played
// back with --replay into a fresh store writes the same --dump-state; script
// faults end the run with their line and a non-zero exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"

namespace jp::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary directory for its stores, dumps, scripts and recordings, and runs
// the app in-process, so that the exit code and the dump can be checked directly.
class AppReplayTest : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests do not share files. Removing the directory first
  // clears what an aborted earlier run may have left, which a store would otherwise read as saved
  // data.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("jp-app-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A headless run on the small board scene, with its own store.
  AppOptions Options(const std::string& name) const {
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    // Without the variable the path is relative, so the tests must then be started from the source
    // root.
    const char* source = std::getenv("JP_SOURCE_DIR");
    o.contentDir = std::string(source ? source : ".") + "/tests/platform/data/board";
    // Store and dump are named after the run. Two runs in one test therefore share nothing but
    // what the test passes on, such as the recording.
    o.dataDir = (dir_ / name).string();
    o.dumpState = (dir_ / (name + ".json")).string();
    return o;
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (dir_ / name).string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the app opens the file.
    std::ofstream(path) << text;
    return path;
  }
  // Returns the exit code as a process would. Shutdown also runs after a failed Init, and a failed
  // Init whose Shutdown reports 0 is turned into 1, so that it cannot pass for success.
  static int Run(AppOptions options) {
    App app(std::move(options));
    if (!app.Init()) {
      const int code = app.Shutdown();
      return code == 0 ? 1 : code;
    }
    app.Run();
    return app.Shutdown();
  }
  // Parsing throws if the dump is missing or broken, which fails the test. Call it after Run, as
  // the dump is written by the run.
  static nlohmann::json Dump(const AppOptions& o) { return nlohmann::json::parse(std::ifstream(o.dumpState)); }

  fs::path dir_;
};

// The expected 54 frames add up at 60 a second: 3, then 15 for 0.25 s, 30 for 0.5 s and 2 make 50,
// and the two taps take two frames each for press and release.
TEST_F(AppReplayTest, AReplayWritesTheSameDumpAsTheRecordedRun) {
  AppOptions recorded = Options("recorded");
  recorded.seed = 5;
  recorded.prefs = {{"Sound", "string", "Off"}};
  recorded.inputScript = Write("board.txt",
                               "frames 3\n"
                               "tap-object Canvas/Go\n"
                               "wait 0.25\n"
                               "tap-object Canvas/Stop\n"
                               "wait 0.5\n"
                               "key Space down\n"
                               "frames 2\n");
  recorded.record = (dir_ / "run.rec").string();
  ASSERT_EQ(Run(recorded), 0);

  AppOptions replayed = Options("replayed");
  replayed.replay = recorded.record;
  replayed.seed = 99;  // the recording's own setup wins over the command line
  ASSERT_EQ(Run(replayed), 0);

  const nlohmann::json a = Dump(recorded), b = Dump(replayed);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["frame"], 54);
  EXPECT_THAT(a["log"], ::testing::ElementsAre("Go", "Stop", "half a second after Go"));
  // The replayed run was given no prefs and has its own store, so this value can only have come
  // out of the recording.
  EXPECT_EQ(b["store"]["Sound"]["value"], "Off");
}

// The fault shows up while running: the two frames are played, then the tap finds no target. The
// run ends with exit code 1, and the dump is still written with the message as its last log entry.
TEST_F(AppReplayTest, AScriptThatCannotGoOnEndsTheRunWithItsLine) {
  AppOptions o = Options("blocked");
  o.inputScript = Write("bad.txt", "frames 2\ntap-command Home\n");
  EXPECT_EQ(Run(o), 1);
  const nlohmann::json dump = Dump(o);
  EXPECT_EQ(dump["frame"], 2);
  EXPECT_EQ(dump["log"].back(),
            "script " + o.inputScript + " line 2: tap-command Home: no switched-on button or toggle sends \"Home\"");
}

TEST_F(AppReplayTest, AScriptWithABadLineRunsNothing) {
  AppOptions o = Options("syntax");
  o.inputScript = Write("typo.txt", "tap-object Canvas/Go\nwiat 1\n");
  EXPECT_EQ(Run(o), 2);
  EXPECT_EQ(Dump(o)["frame"], 0);
}

TEST_F(AppReplayTest, AHeadlessScreenshotIsDrawnOnAnOffscreenContext) {
  AppOptions o = Options("shot");
  o.frames = 3;
  o.screenshot = (dir_ / "shot.png").string();
  ASSERT_EQ(Run(o), 0);
  std::ifstream png(o.screenshot, std::ios::binary);
  // The eight bytes of the PNG signature. Binary mode matters because they contain line-end bytes,
  // which a text stream may translate.
  std::string magic(8, '\0');
  png.read(magic.data(), 8);
  EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
  EXPECT_GT(fs::file_size(o.screenshot), 1000u);
}

// Both would drive the input, so the app refuses the pair with exit code 2, the same code as for a
// script with a bad line.
TEST_F(AppReplayTest, ScriptAndReplayTogetherAreRefused) {
  AppOptions o = Options("both");
  o.inputScript = Write("s.txt", "frames 1\n");
  o.replay = Write("r.rec", "jungle-pride input recording 1\nevents\nend 1\n");
  EXPECT_EQ(Run(o), 2);
}

}  // namespace
}  // namespace jp::test
