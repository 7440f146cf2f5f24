// Recordings: a scripted run recorded and played back into a fresh world ends
// in the same state; broken recordings are refused with their line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/InputScript.h"
#include "app/Recording.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Walks with the axes, jumps a random height on Space, counts the clicks it is sent.
class Walker : public Component {
 public:
  void OnFrame() override {
    Input* input = GetWorld().GetService<Input>();
    const float dt = GetWorld().time.DeltaTime();
    // The position adds up axis times frame time, so it depends on when input came as well as on
    // what it was. An axis change replayed one frame late ends at another place.
    position += glm::vec2(input->GetAxis("Horizontal"), input->GetAxis("Vertical")) * dt;
    // Draws a number just when the key goes down, so the jumps depend on both the seed and the
    // number of presses before them.
    if (input->GetKeyDown("Space")) jumps.push_back(GetWorld().random.Range(0.0f, 2.0f));
  }
  // The frame number is part of the text, so a replayed click that lands on a different frame
  // shows up in the comparison.
  void Clicked(const std::string& command) { clicks.push_back(command + "@" + std::to_string(GetWorld().time.FrameCount())); }

  glm::vec2 position{0};
  std::vector<float> jumps;
  std::vector<std::string> clicks;
};

// One world with input, UI, a button, an on-screen stick and a walker.
struct Playground {
  explicit Playground(std::uint64_t seed) {
    // Seeded before any objects exist, so nothing in the scene can draw from the generator first.
    t.world.random.Seed(seed);
    ui.Install(t.world, input, screen);
    Object& canvas = t.world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    walker = &t.world.CreateObject("Walker").AddComponent<Walker>();
    Button& button = Element(canvas, "Jump", {1700, 200}).AddComponent<Button>();
    // The final true marks this call as a dispatcher command, which is how the script's
    // "tap-command Jump" finds the button.
    button.onClick.AddCall({Ref<Component>(walker), "Clicked", Argument{std::string("Jump")}, false,
                            [](Component& c, const Argument& a) { static_cast<Walker&>(c).Clicked(std::get<std::string>(a)); },
                            true});
    Element(canvas, "Stick", {250, 250}).AddComponent<jp::Joystick>();
  }
  ~Playground() {
    // The world is destroyed after ui and input, which are declared below it, so it has to let go
    // of them first.
    t.world.RemoveSystem(&ui);
    t.world.RemoveSystem(&input);
  }
  Object& Element(Object& parent, const std::string& name, glm::vec2 centre) {
    Object& o = t.world.CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition(centre);
    rt.SetSizeDelta({300, 300});
    o.AddComponent<Image>();
    return o;
  }
  // Everything the run's input decided, as text, to compare runs by.
  std::string State() const {
    std::ostringstream out;
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // positions and jumps.
    out.precision(9);
    out << "frame " << t.world.time.FrameCount() << " at " << walker->position.x << "," << walker->position.y;
    for (const float j : walker->jumps) out << " jump " << j;
    for (const std::string& c : walker->clicks) out << " click " << c;
    return out.str();
  }

  TestWorld t;
  ScreenSize screen{1280, 720};
  Input input;
  UiSystem ui;
  Walker* walker = nullptr;
};

class RecordingTest : public ::testing::Test {
 protected:
  // Runs after failed tests too, and removing a file that was not written is no error.
  void TearDown() override { std::filesystem::remove(file_); }
  // ctest runs these cases side by side, so each one gets its own file.
  std::string file_ = (std::filesystem::temp_directory_path() /
                       ("jp-recording-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
                          .string();
};

TEST_F(RecordingTest, ReplayOfARecordedRunEndsInTheSameState) {
  // Mixes what a replay could get wrong: a key and the stick driving the same axis, waits by time
  // and by frames, presses of different length, a tap and a release of everything.
  const char* kScript =
      "frames 5\n"
      "key D down\n"
      "joystick 0.3 0.9\n"
      "wait 0.5\n"
      "key Space down\nframes 1\nkey Space up\n"
      "tap-command Jump\n"
      "joystick -1 0\n"
      "frames 7\n"
      "key Space down\nframes 2\nkey Space up\n"
      "release-all\n"
      "frames 3\n";
  std::string recorded;
  {
    Playground run(77);
    std::string error;
    auto script = InputScript::Parse(kScript, "walk.txt", error);
    ASSERT_TRUE(script) << error;
    RecordingHeader header;
    // Must match the seed given to the Playground above; the replay learns it from this header
    // alone.
    header.seed = 77;
    header.fixedDelta = TestWorld::kDelta;
    InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(file_, header, error)) << error;
    // Records under the current frame number before applying, in the gap before Step. The replay
    // applies its events in that same gap, so they meet the same frame.
    const auto emit = [&](const InputEvent& e) {
      recorder.Record(run.t.world.time.FrameCount(), e);
      ApplyInputEvent(run.t.world, e);
    };
    // Recorded like other input, so the replay sets up the same screen size before its first
    // frame.
    emit(InputEvent::ScreenEvent(1280, 720));
    while (script->BeforeFrame(run.t.world, emit, error) == InputScript::Status::Running) run.t.Step();
    ASSERT_EQ(error, "");
    // Writes the closing frame count. The replay needs it to run on through the last frames, in
    // which no event falls.
    ASSERT_TRUE(recorder.Finish(run.t.world.time.FrameCount(), error)) << error;
    recorded = run.State();
  }
  // Two empty runs would match as well, so first make sure that a click and a jump did happen.
  EXPECT_THAT(recorded, ::testing::HasSubstr("click Jump@"));
  EXPECT_THAT(recorded, ::testing::HasSubstr(" jump "));

  std::string error;
  auto replay = InputReplay::Load(file_, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->Header().seed, 77u);
  EXPECT_EQ(replay->Header().fixedDelta, TestWorld::kDelta);
  Playground again(replay->Header().seed);
  while (replay->BeforeFrame(again.t.world)) again.t.Step();
  EXPECT_EQ(again.State(), recorded);

  // A different seed, same input: the jumps differ, so the comparison has teeth.
  auto replay2 = InputReplay::Load(file_, error);
  Playground other(78);
  while (replay2->BeforeFrame(other.t.world)) other.t.Step();
  EXPECT_NE(other.State(), recorded);
}

TEST_F(RecordingTest, HeaderAndFrameTimesReadBack) {
  RecordingHeader header;
  // Too large for 32 bits, so a reader that narrows the seed would fail here.
  header.seed = 123456789012345ull;
  header.startScene = 2;
  header.level = 3;
  header.prefs = {"Music=string:Off", "totalCash=float:250.5"};
  header.clockStart = Clock::FromUnixSeconds(1704067200);
  // Five hours behind UTC, in ticks; a negative offset has to survive the round trip.
  header.clockOffset = -5 * 60 * Clock::kTicksPerMinute;
  header.offline = true;
  InputRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(file_, header, error)) << error;
  recorder.RecordDelta(0, 0.016f);
  recorder.Record(1, InputEvent::KeyEvent("Space", true));
  // A third of 0.1 has no short decimal form. The exact comparison below therefore shows that
  // frame times are written with enough digits to come back bit for bit.
  recorder.RecordDelta(1, 0.1f / 3);
  ASSERT_TRUE(recorder.Finish(2, error));
  auto replay = InputReplay::Load(file_, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->Header().seed, header.seed);
  EXPECT_EQ(replay->Header().startScene, 2);
  EXPECT_EQ(replay->Header().level, 3);
  // Left unset above, and it must read back as unset and not as some default value.
  EXPECT_FALSE(replay->Header().character);
  EXPECT_EQ(replay->Header().prefs, header.prefs);
  EXPECT_EQ(replay->Header().clockStart, header.clockStart);
  EXPECT_EQ(replay->Header().clockOffset, header.clockOffset);
  EXPECT_TRUE(replay->Header().offline);
  // The header set no fixed delta, so it reads back as 0, and the frame times come from the
  // recorded deltas instead.
  EXPECT_EQ(replay->Header().fixedDelta, 0.0f);
  EXPECT_EQ(replay->Delta(0), 0.016f);
  EXPECT_EQ(replay->Delta(1), 0.1f / 3);
  EXPECT_EQ(replay->Frames(), 2);
}

TEST_F(RecordingTest, AReplaysClockStartsAtTheRecordedInstantAndMovesWithTheWorld) {
  const std::int64_t start = Clock::FromUnixSeconds(1704067200);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the session loads it.
  std::ofstream(file_) << "jungle-pride input recording 1\nseed 1\nfixed-dt 0.02\nclock " << start << " 3600\n"
                       << "events\nend 10\n";
  InputSession session;
  std::string error;
  ASSERT_TRUE(session.Load({"", "", file_, {}}, error)) << error;
  Clock clock;
  session.StartClock(clock, /*stepped=*/false);  // a replay steps the clock anyway
  EXPECT_EQ(clock.UtcNowTicks(), start);
  EXPECT_EQ(clock.LocalOffsetTicks(), 3600);
  TestWorld t;
  // The same step as the file's fixed-dt, so the world and the recording agree on how long a frame
  // is.
  t.world.time.SetFixedDelta(0.02f);
  PlatformLoop loop(t.world);
  while (session.BeforeFrame(t.world, loop, error) == InputSession::Next::Run) {
    t.Step();
    // Called after Step so that the clock can follow the time this frame took.
    session.AfterFrame(t.world);
  }
  EXPECT_EQ(t.world.time.FrameCount(), 10);
  // Ten frames of 0.02 s are 0.2 s. The margin of 10 ticks takes up the rounding of 0.02 as a
  // float.
  EXPECT_NEAR(static_cast<double>(clock.UtcNowTicks() - start), 0.2 * Clock::kTicksPerSecond, 10);
}

TEST(InputReplayTest, BrokenRecordingsAreRefusedWithTheirLine) {
  const std::string head = "jungle-pride input recording 1\nseed 1\nfixed-dt 0.02\nevents\n";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "line 1: the file is empty"},
      {"some other file\n", "line 1: not an input recording (the first line should be \"jungle-pride input recording 1\")"},
      {"jungle-pride input recording 1\nspeed 2\n", "line 2: unknown setting \"speed\""},
      {"jungle-pride input recording 1\nseed -3\n", "line 2: bad value for seed: \"-3\""},
      {"jungle-pride input recording 1\nclock 12\n", "line 2: bad value for clock: \"12\""},
      {"jungle-pride input recording 1\noffline yes\n", "line 2: bad value for offline: \"yes\""},
      {head + "0 key Space down\n", "line 5: the recording has no \"end\" line (was the recorded run cut short?)"},
      {head + "4 key Space down\n2 key Space up\nend 5\n", "line 6: frame 2 comes after frame 4"},
      {head + "x key Space down\n", "line 5: expected a frame number from 0 to 1000000000, not \"x\""},
      // Numbers that would size a buffer or overflow the clock.
      {"jungle-pride input recording 1\nfixed-dt 0\nevents\n9200000000000000000 delta 0.02\nend 9200000000000000000\n",
       "line 4: expected a frame number from 0 to 1000000000, not \"9200000000000000000\""},
      {head + "end 5000000000\n", "line 5: \"end\" needs the frame count, at least the last event's frame and at most 1000000000"},
      {"jungle-pride input recording 1\nclock 9223372036854775807 0\n",
       "line 2: bad value for clock: \"9223372036854775807 0\""},
      {"jungle-pride input recording 1\nclock 638396640000000000 9223372036854775807\n",
       "line 2: bad value for clock: \"638396640000000000 9223372036854775807\""},
      {"jungle-pride input recording 1\nfixed-dt 1e30\n", "line 2: bad value for fixed-dt: \"1e30\""},
      {head + "1 key Space sideways\nend 3\n", "line 5: expected down or up, not \"sideways\""},
      {head + "1 delta 0.02\nend 3\n", "line 5: frame times are only listed without a fixed delta"},
      {head + "9 key Space down\nend 3\n", "line 6: \"end\" needs the frame count, at least the last event's frame and at most 1000000000"},
      {head + "end 3\n1 key Space down\n", "line 6: nothing may follow \"end\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // Parse works on text in memory; "run.rec" merely names the source in the message, which
    // starts with "replay" where scripts say "script".
    EXPECT_FALSE(InputReplay::Parse(c.text, "run.rec", error));
    EXPECT_EQ(error, std::string("replay run.rec ") + c.error);
  }
}

}  // namespace
}  // namespace jp::test
