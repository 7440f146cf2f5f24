// Input scripts: reading them, and driving a small UI scene through the real
// input path (Input, then the UI's hit test and routing).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The error column leaves out the leading "script menu.txt ", which the loop adds. A bad number is
// quoted back as typed, so "1e300" must come out as written and not as a converted value.
TEST(InputScriptParseTest, BadLinesAreReportedWithTheirFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait", "line 1: expected \"wait SECONDS\""},
      {"wait -1", "line 1: seconds must be a number from 0 to 10000000, not \"-1\""},
      {"wait-real soon", "line 1: seconds must be a number from 0 to 10000000, not \"soon\""},
      {"wait 1e300", "line 1: seconds must be a number from 0 to 10000000, not \"1e300\""},
      {"frames 2.5", "line 1: frames must be a whole number from 0 to 1000000000, not \"2.5\""},
      // Added to the frame counter, this would overflow it.
      {"frames 9223372036854775807",
       "line 1: frames must be a whole number from 0 to 1000000000, not \"9223372036854775807\""},
      {"tap-command", "line 1: expected \"tap-command CMD\""},
      {"tap-object   ", "line 1: expected \"tap-object PATH\""},
      {"key Spcae down", "line 1: unknown key \"Spcae\" (keys are named like Space, E, LeftShift, Up, F1)"},
      {"key F13 down", "line 1: unknown key \"F13\" (keys are named like Space, E, LeftShift, Up, F1)"},
      {"key Space pressed", "line 1: expected down or up, not \"pressed\""},
      {"key Space", "line 1: expected \"key NAME down|up\""},
      {"axis Sideways 0.5",
       "line 1: unknown axis \"Sideways\" (Horizontal, Vertical, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)"},
      {"axis Horizontal 1.5", "line 1: axis value must be from -1 to 1, not \"1.5\""},
      {"joystick 0.5", "line 1: expected \"joystick X Y\""},
      {"joystick 1 1", "line 1: joystick X and Y must lie within the stick's reach (length at most 1)"},
      {"release-all 2", "line 1: expected \"release-all\""},
      {"quit now", "line 1: expected \"quit\""},
      {"Wait 1", "line 1: unknown command \"Wait\""},
      // Comments and blank lines count as lines; the first bad line is the one reported.
      {"# start\n\nwait 1   # a second\r\njump\nwait x", "line 4: unknown command \"jump\""},
  };
  for (const auto& c : cases) {
    // Names the failing row in the output, since the loop shares one pair of expectations between
    // the rows.
    SCOPED_TRACE(c.text);
    std::string error;
    // The file name given to Parse is just a label for the message; the text comes from the table.
    EXPECT_FALSE(InputScript::Parse(c.text, "menu.txt", error));
    EXPECT_EQ(error, std::string("script menu.txt ") + c.error);
  }
}

TEST(InputScriptParseTest, EveryCommandReadsWithItsLineAndArguments) {
  std::string error;
  const auto script = InputScript::Parse(
      "# a tour of every command\n"
      "wait 0.5\n"
      "wait-real 2\n"
      "frames 3\n"
      "tap-command Level Description Play\n"
      "tap-object Canvas/Game Play/Pause   \n"
      "key LeftShift down\n"
      "axis Vertical -0.25\n"
      "joystick 0.6 -0.8\n"
      "release-all\n"
      "quit\n",
      "tour.txt", error);
  // This has to be fatal: the lines below dereference the optional, which is empty when parsing
  // fails.
  ASSERT_TRUE(script) << error;
  using K = ScriptCommand::Kind;
  const auto& c = script->Commands();
  // The comment line leaves no entry behind: eleven lines give ten commands. Being fatal, this
  // check also protects the indexing that follows.
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].kind, K::Wait);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
  EXPECT_EQ(c[2].frames, 3);
  EXPECT_EQ(c[3].text, "Level Description Play");  // commands and paths may hold spaces
  // The three spaces after Play/Pause in the script are trimmed, while the space inside the path
  // stays.
  EXPECT_EQ(c[4].text, "Canvas/Game Play/Pause");
  EXPECT_EQ(c[5].text, "LeftShift");
  EXPECT_TRUE(c[5].down);
  // The parser stores Vertical under the name LeftY, so code that reads a parsed axis command must
  // expect the stick's name. The axis amount travels in value.x.
  EXPECT_EQ(c[6].text, "LeftY");
  EXPECT_FLOAT_EQ(c[6].value.x, -0.25f);
  EXPECT_EQ(c[7].value, glm::vec2(0.6f, -0.8f));
  EXPECT_EQ(c[9].kind, K::Quit);
  EXPECT_EQ(c[9].line, 11);
}

// The list of known commands is an optional last argument, and the other parse tests leave it out.
// With it, a misspelt tap-command is refused at parse time, so the good "frames 1" before it does
// not run either.
TEST(InputScriptParseTest, ATapOfACommandNoDispatcherKnowsStopsTheScriptBeforeItRuns) {
  const std::vector<std::string> commands = {"Home", "PathOn"};
  std::string error;
  // The tap-object line passes although "Canvas/PathOn" is not in the list: object paths are not
  // checked against the commands.
  EXPECT_TRUE(InputScript::Parse("tap-command PathOn\ntap-object Canvas/PathOn\n", "s.txt", error, &commands)) << error;
  EXPECT_FALSE(InputScript::Parse("frames 1\ntap-command PathOnn\n", "s.txt", error, &commands));
  EXPECT_EQ(error, "script s.txt line 2: no dispatcher knows the command \"PathOnn\" (they know: Home, PathOn)");
}

// An unreadable file has no line to blame, so the message goes from the file name straight to the
// reason.
TEST(InputScriptParseTest, MissingFileSaysSo) {
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/walk.txt", error));
  EXPECT_EQ(error, "script /nonexistent/walk.txt: cannot read it");
}

// Receives the commands the buttons send, as a scene's command dispatcher does.
class Dispatcher : public Component {
 public:
  // Keeps the order of arrival and any repeats, so a test sees a command that was sent twice or
  // out of turn.
  void ButtonsClicked(const std::string& command) { got.push_back(command); }
  std::vector<std::string> got;
};

// A 1280×720 window with a canvas drawn for 1920×1080, Input and the UI.
class ScriptedScene : public ::testing::Test {
 protected:
  ScriptedScene() {
    // The UI takes the same ScreenSize that stands for the window here. Reference units therefore
    // shrink by 1280/1920 = 2/3 on their way to pixels: (960, 540) is pressed at (640, 360).
    ui.Install(t.world, input, screen);
    canvas = &t.world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    dispatcher = &t.world.CreateObject("Manager").AddComponent<Dispatcher>();
  }
  ~ScriptedScene() override {
    // The world is declared before input and ui and so is destroyed after them. Both systems must
    // be taken out here, or the world would outlive systems it still lists.
    t.world.RemoveSystem(&ui);
    t.world.RemoveSystem(&input);
  }

  Object& Element(const std::string& name, glm::vec2 centre, glm::vec2 size) {
    Object& o = t.world.CreateObject(name, canvas);
    RectTransform& rt = o.AddComponent<RectTransform>();
    // Both anchors sit in the parent's lower left corner, so the anchored position is measured
    // from there and the size delta is the full size.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition(centre);
    rt.SetSizeDelta(size);
    // The Image is what makes the element something a press can land on. The panel test relies on
    // this: its panel has an Image and no button, and still takes the press.
    o.AddComponent<Image>();
    return o;
  }
  // A button at `centre` (reference units) whose click sends `command` to the dispatcher.
  Button& MakeButton(const std::string& name, const std::string& command, glm::vec2 centre = {960, 540}) {
    Button& b = Element(name, centre, {300, 120}).AddComponent<Button>();
    b.onClick.AddCall(Command(command));
    return b;
  }
  // A call of the dispatcher's command table, as the scene loader makes it.
  EventCall Command(const std::string& command) {
    // The handler casts to Dispatcher without a check, so the target must be the dispatcher. The
    // closing true is left out in the sound button of the test below, whose call must not count as
    // a command.
    return {Ref<Component>(dispatcher), "ButtonsClicked", Argument{command}, false,
            [](Component& c, const Argument& a) { static_cast<Dispatcher&>(c).ButtonsClicked(std::get<std::string>(a)); },
            true};
  }

  // Runs a new script to its end (or for `maxFrames`), a frame after each BeforeFrame.
  InputScript::Status Run(const std::string& text, int maxFrames = 600) {
    // Parse errors go to a local string, so the member error holds what BeforeFrame reports.
    std::string parseError;
    script = InputScript::Parse(text, "test.txt", parseError);
    EXPECT_TRUE(script) << parseError;
    // EXPECT_TRUE does not end the function, so an empty optional must be turned away here before
    // it is dereferenced.
    if (!script) return InputScript::Status::Failed;
    // The projector is handed over anew for each script, so a test has to set or clear it before
    // calling Run.
    script->SetProjector(projector);
    return Continue(maxFrames);
  }
  // Goes on with the same script.
  InputScript::Status Continue(int maxFrames = 600) {
    // Events are applied to the world at once, before the Step that follows, so a frame sees the
    // input the script sent just ahead of it.
    const auto emit = [this](const InputEvent& e) { ApplyInputEvent(t.world, e); };
    for (int i = 0; i < maxFrames; ++i) {
      const InputScript::Status status = script->BeforeFrame(t.world, emit, error);
      // No Step follows the final status. A tap at the end of a script therefore has to keep the
      // status at Running until its click has been delivered.
      if (status != InputScript::Status::Running) return status;
      t.Step();
    }
    // Running means that the frame limit ran out. Tests use a small limit on purpose, to look at
    // the scene in the middle of a script.
    return InputScript::Status::Running;
  }

  // Declared first so that it is destroyed last: input and ui are installed in this world, and
  // canvas and dispatcher point to objects in it.
  TestWorld t;
  ScreenSize screen{1280, 720};
  Input input;
  UiSystem ui;
  Object* canvas = nullptr;
  Dispatcher* dispatcher = nullptr;
  // Empty unless a test sets it, and then tap-object can reach UI elements but no world objects.
  InputScript::Projector projector;
  std::optional<InputScript> script;
  std::string error;
};

// The buttons lie apart (Home is pressed at (200, 200), Play at (640, 360)), so the order in the
// dispatcher shows that both taps found their own button. The second tap is the last command and
// its click must still arrive before Finished.
TEST_F(ScriptedScene, TapCommandPressesTheButtonThatSendsIt) {
  MakeButton("Home", "Home", {300, 300});
  MakeButton("Play", "Play");
  EXPECT_EQ(Run("tap-command Play\nframes 1\ntap-command Home\n"), InputScript::Status::Finished);
  EXPECT_THAT(dispatcher->got, ElementsAre("Play", "Home"));
}

TEST_F(ScriptedScene, TapCommandLooksOnlyAtCommandsOfADispatcher) {
  // A button that only plays the sound "Play" does not send the command "Play".
  Button& sound = Element("Sound", {300, 300}, {300, 120}).AddComponent<Button>();
  // The argument is the same text as the command, and the target is even the dispatcher. What
  // differs is the method name and the missing last flag, so matching on the argument alone would
  // wrongly press this button.
  sound.onClick.AddCall({Ref<Component>(dispatcher), "PlaySound", Argument{std::string("Play")}, false,
                         [](Component&, const Argument&) {}});
  EXPECT_EQ(Run("tap-command Play"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: tap-command Play: no switched-on button or toggle sends \"Play\"");
}

TEST_F(ScriptedScene, TapCommandFlipsAToggleThatSendsIt) {
  Toggle& toggle = Element("Music", {960, 540}, {120, 120}).AddComponent<Toggle>();
  toggle.isOn = true;
  toggle.onValueChanged.AddCall(Command("Music"));
  EXPECT_EQ(Run("tap-command Music"), InputScript::Status::Finished);
  // One tap must flip the toggle exactly once; a press and a release that both counted would leave
  // it on again.
  EXPECT_FALSE(toggle.isOn);
  EXPECT_THAT(dispatcher->got, ElementsAre("Music"));
}

// The panel's 800×600 covers the whole 300×120 button. The script asks who would receive the press
// before sending it, so it fails with the name of the covering object, and neither of the two gets
// a click.
TEST_F(ScriptedScene, TapCommandFailsWhenAPanelWouldTakeThePress) {
  MakeButton("Play", "Play");
  Element("Panel", {960, 540}, {800, 600});  // drawn after the button, so over it
  EXPECT_EQ(Run("frames 2\ntap-command Play\n"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 2: tap-command Play: the press at (640, 360) on Canvas/Play would go to "
                   "Canvas/Panel instead");
  EXPECT_THAT(dispatcher->got, IsEmpty());
}

// The two cases fail with different messages: a greyed button is found and named, while a button
// on an inactive object counts as not there at all.
TEST_F(ScriptedScene, TapCommandFailsForNoButtonOrAGreyedOne) {
  MakeButton("Play", "Play").interactable = false;
  Button& hidden = MakeButton("Next", "Next");
  hidden.GetObject().SetActive(false);
  EXPECT_EQ(Run("tap-command Play"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: tap-command Play: Canvas/Play sends it but is not interactable");
  EXPECT_EQ(Run("tap-command Next"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: tap-command Next: no switched-on button or toggle sends \"Next\"");
  // Exact and case-sensitive, as the dispatchers compare.
  MakeButton("Restart", "Restart");
  EXPECT_EQ(Run("tap-command restart"), InputScript::Status::Failed);
  EXPECT_THAT(dispatcher->got, IsEmpty());
}

// The world runs 60 frames a second, so 0.5 s of real time is 30 frames, and the frame counter
// goes on at time scale 0. A wait on game time gets no nearer to its end meanwhile.
TEST_F(ScriptedScene, GameTimeWaitsStandStillWhilePausedAndRealTimeWaitsGoOn) {
  t.world.time.SetTimeScale(0);
  EXPECT_EQ(Run("wait-real 0.5\nquit", 60), InputScript::Status::Quit);
  EXPECT_EQ(t.world.time.FrameCount(), 30);
  EXPECT_EQ(Run("wait 0.5\nquit", 120), InputScript::Status::Running);  // still waiting after 120 frames
  // Nothing in the script can resume the game, so the wait gives up after 30 s with its line.
  EXPECT_EQ(Run("frames 1\nwait 0.5\nquit", 60 * 31), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 2: wait cannot end: game time has stood still (time scale 0) for 30 s; "
                   "use wait-real while paused");
  t.world.time.SetTimeScale(1);
  // The earlier scripts ran in the same world and have already moved the counter, so the count is
  // taken as a difference: 30 frames for the wait and 10 for "frames 10" make 40.
  const auto before = t.world.time.FrameCount();
  EXPECT_EQ(Run("wait 0.5\nframes 10\nquit"), InputScript::Status::Quit);
  EXPECT_EQ(t.world.time.FrameCount() - before, 40);
}

// The end of a script lets go of nothing: the first script has finished, yet D and the axis are
// still held when they are read. It takes the second script to set them back.
TEST_F(ScriptedScene, KeysAndAxesHoldUntilChanged) {
  EXPECT_EQ(Run("key D down\naxis Vertical 0.5\nframes 1"), InputScript::Status::Finished);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);
  EXPECT_EQ(Run("key D up\naxis Vertical 0\nframes 1"), InputScript::Status::Finished);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(ScriptedScene, JoystickDragsTheOnScreenStick) {
  Object& pad = Element("Joystick", {300, 300}, {300, 300});
  jp::Joystick& stick = pad.AddComponent<jp::Joystick>();
  // One frame is enough to send the first joystick command and step the world, which leaves the
  // stick held for the checks. (0.6, -0.8) has length 1, the very edge of the allowed reach.
  EXPECT_EQ(Run("joystick 0.6 -0.8\nframes 1\njoystick 0 0\nframes 1", /*maxFrames=*/1), InputScript::Status::Running);
  EXPECT_NEAR(stick.Horizontal(), 0.6f, 1e-4f);
  EXPECT_NEAR(stick.Vertical(), -0.8f, 1e-4f);
  // The on-screen stick feeds the same axis that the game reads from keys and pads.
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-4f);
  // Takes up the same script where it stopped, so "joystick 0 0" now brings the stick back to its
  // centre.
  EXPECT_EQ(Continue(), InputScript::Status::Finished);
  EXPECT_EQ(stick.Output(), glm::vec2(0));
  pad.SetActive(false);
  EXPECT_EQ(Run("joystick 1 0"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: joystick: no on-screen joystick is switched on");
}

TEST_F(ScriptedScene, TapObjectPressesUiCentresAndProjectedWorldPoints) {
  MakeButton("Play", "Play");
  Object& tree = t.world.CreateObject("Tree");
  tree.SetPosition({2, 0, 5});
  projector = [](World&, const glm::vec3& p) -> std::optional<glm::vec3> { return glm::vec3(p.x * 100, 50, p.z); };
  EXPECT_EQ(Run("tap-object Canvas/Play"), InputScript::Status::Finished);
  EXPECT_THAT(dispatcher->got, ElementsAre("Play"));
  // Stops after a single frame, while the tap is still under way, to read the world taps of that
  // frame.
  EXPECT_EQ(Run("tap-object Tree", /*maxFrames=*/1), InputScript::Status::Running);
  EXPECT_THAT(input.WorldTaps(), ElementsAre(glm::vec2(200, 50)));  // nothing of the UI is there: a world tap

  tree.SetPosition({2, 0, -5});
  EXPECT_EQ(Run("tap-object Tree"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: tap-object Tree: it is behind the camera");
  EXPECT_EQ(Run("tap-object Rock"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: tap-object Rock: no object at that path");
  projector = nullptr;
  // Back in front of the camera, so that the missing projector is the one reason left for the next
  // failure.
  tree.SetPosition({2, 0, 5});
  EXPECT_EQ(Run("tap-object Tree"), InputScript::Status::Failed);
  EXPECT_EQ(error, "script test.txt line 1: tap-object Tree: it is no UI element and no camera is switched on");
}

}  // namespace
}  // namespace jp::test
