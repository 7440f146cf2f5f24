// The input service: frame edges of keys and buttons, the combined axes,
// gameplay actions, and which presses become world taps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

class InputTest : public ::testing::Test {
 protected:
  // Registered both ways: as a service the input can be looked up through the world, and as a
  // system it takes in its queued events on each t.Step().
  InputTest() {
    t.world.SetService<Input>(&input);
    t.world.AddSystem(&input);
  }
  TestWorld t;
  Input input;
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndAQuickTapIsNotLost) {
  input.QueueKey("Space", true);
  t.Step();
  EXPECT_TRUE(input.GetKeyDown("Space"));
  EXPECT_TRUE(input.GetKey("Space"));
  // Key repeat from the platform is no new press.
  input.QueueKey("Space", true);
  t.Step();
  EXPECT_FALSE(input.GetKeyDown("Space"));
  EXPECT_TRUE(input.GetKey("Space"));
  input.QueueKey("Space", false);
  t.Step();
  EXPECT_TRUE(input.GetKeyUp("Space"));
  EXPECT_FALSE(input.GetKey("Space"));
  t.Step();
  EXPECT_FALSE(input.GetKeyUp("Space"));

  // Down and up between two frames: both edges show in the next frame.
  input.QueueKey("E", true);
  // Both events wait in the queue, so the tap survives although the key is up again before any
  // frame has run.
  input.QueueKey("E", false);
  t.Step();
  EXPECT_TRUE(input.GetKeyDown("E"));
  EXPECT_TRUE(input.GetKeyUp("E"));
  EXPECT_TRUE(input.GetActionDown("Eat"));
  // The tap leaves nothing behind: one frame later the key is neither held nor newly down.
  t.Step();
  EXPECT_FALSE(input.GetKey("E"));
  EXPECT_FALSE(input.GetKeyDown("E"));
}

TEST_F(InputTest, NothingChangesBeforeTheNextFrame) {
  input.QueueKey("W", true);
  input.QueueGamepadButton("A", true);
  // Queue calls only store the event; the getters go on answering from the last frame until a step
  // applies it.
  EXPECT_FALSE(input.GetKey("W"));
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
  EXPECT_FALSE(input.GetGamepadButton("A"));
  t.Step();
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  EXPECT_TRUE(input.GetGamepadButtonDown("A"));
}

struct AxisCase {
  const char* name;
  std::vector<const char*> keys;
  // Fed through the gamepad axes LeftX and LeftY, so the dead zone applies to it; the joystick
  // pair is set directly.
  glm::vec2 stick;
  glm::vec2 joystick;
  float horizontal;
  float vertical;
};

TEST_F(InputTest, AxesCombineKeysStickAndJoystickClampedToOne) {
  // The sources add up per axis, then clamp to the range -1 to 1. In "all three" the horizontal is
  // 0.3 + 0.2 = 0.5 and the vertical is -1 + 0.5 + 0.2 = -0.3; D with joystick 0.7 would be 1.7
  // and comes out as 1.
  const AxisCase cases[] = {
      {"nothing", {}, {0, 0}, {0, 0}, 0, 0},
      {"D and W", {"D", "W"}, {0, 0}, {0, 0}, 1, 1},
      {"arrows", {"Left", "Down"}, {0, 0}, {0, 0}, -1, -1},
      {"A and D cancel", {"A", "D"}, {0, 0}, {0, 0}, 0, 0},
      {"D and Right count once", {"D", "Right"}, {0, 0}, {0, 0}, 1, 0},
      {"stick", {}, {0.5f, -0.25f}, {0, 0}, 0.5f, -0.25f},
      {"stick inside its dead zone", {}, {0.1f, -0.1f}, {0, 0}, 0, 0},
      {"joystick", {}, {0, 0}, {-0.6f, 0.8f}, -0.6f, 0.8f},
      {"key plus joystick clamps", {"D"}, {0, 0}, {0.7f, 0}, 1, 0},
      {"joystick against key", {"A"}, {0, 0}, {0.25f, 0}, -0.75f, 0},
      {"all three", {"S"}, {0.3f, 0.5f}, {0.2f, 0.2f}, 0.5f, -0.3f},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new input for each case, so no held key or stick value carries over from the case before.
    Input fresh;
    t.world.SetService<Input>(&fresh);
    for (const char* k : c.keys) fresh.QueueKey(k, true);
    fresh.QueueGamepadAxis("LeftX", c.stick.x);
    fresh.QueueGamepadAxis("LeftY", c.stick.y);
    fresh.SetJoystickAxes(c.joystick);
    // The fresh input is not a system of the world, so its frame update has to be called by hand.
    fresh.BeforeFrame(t.world);
    EXPECT_NEAR(fresh.GetAxis("Horizontal"), c.horizontal, 1e-5f);
    EXPECT_NEAR(fresh.GetAxis("Vertical"), c.vertical, 1e-5f);
  }
  EXPECT_EQ(input.GetAxis("Sideways"), 0);
}

TEST_F(InputTest, ActionsPressedThisFrameFollowTheBindingTable) {
  input.QueueKey("Space", true);
  input.QueueGamepadButton("Start", true);
  input.QueueKey("LeftShift", true);
  t.Step();
  // Start was queued before LeftShift, yet Run comes before Pause: the order is that of the
  // bindings, not of the presses.
  EXPECT_THAT(input.ActionsPressed(), ElementsAre("Jump", "Run", "Pause"));
  t.Step();
  EXPECT_TRUE(input.ActionsPressed().empty());
  EXPECT_TRUE(input.GetAction("Run"));  // still held
  EXPECT_FALSE(input.GetActionDown("Run"));

  input.Bindings().BindKey("Roar", "R");
  input.Bindings().Unbind("Pause");
  input.QueueKey("R", true);
  input.QueueKey("P", true);
  input.QueueKey("Escape", true);
  t.Step();
  EXPECT_THAT(input.ActionsPressed(), ElementsAre("Back", "Roar"));
  // Start has been held since the first frame, so this is false only because Unbind dropped the
  // gamepad button too.
  EXPECT_FALSE(input.GetAction("Pause"));
}

// Takes presses inside x < 100 only, and notes every event it sees.
class LeftStrip : public PointerHandler {
 public:
  // Returning true claims a press for the UI; false lets it become a world tap. The event is noted
  // first, so refused ones are in the list too.
  bool HandlePointer(World&, const PointerEvent& e) override {
    seen.push_back(e);
    return e.position.x < 100;
  }
  std::vector<PointerEvent> seen;
};

TEST_F(InputTest, PressesTheUiDoesNotTakeBecomeWorldTaps) {
  LeftStrip ui;
  input.SetPointerHandler(&ui);
  input.QueuePointer(0, PointerPhase::Press, {50, 10});
  input.QueuePointer(0, PointerPhase::Release, {60, 10});
  input.QueuePointer(1, PointerPhase::Press, {500, 300});
  t.Step();
  EXPECT_THAT(input.WorldTaps(), ElementsAre(glm::vec2(500, 300)));
  // The handler is offered the events of both fingers, including the press it refuses.
  EXPECT_EQ(ui.seen.size(), 3u);
  ASSERT_NE(input.GetTouch(1), nullptr);
  EXPECT_TRUE(input.GetTouch(1)->pressedThisFrame);
  // A lifted finger stays listed for the frame of its release, so that its end can still be seen.
  EXPECT_TRUE(input.GetTouch(0)->releasedThisFrame);

  // Moves and releases are never taps; the finger that came up is gone next frame.
  input.QueuePointer(1, PointerPhase::Move, {520, 300});
  t.Step();
  EXPECT_TRUE(input.WorldTaps().empty());
  EXPECT_EQ(input.GetTouch(0), nullptr);
  EXPECT_EQ(input.GetTouch(1)->position, glm::vec2(520, 300));
  // The press position stays where the finger came down, while the position follows the move.
  EXPECT_EQ(input.GetTouch(1)->pressPosition, glm::vec2(500, 300));

  // With no UI at all every press is a tap.
  input.SetPointerHandler(nullptr);
  // This is the spot the strip claimed earlier, so only the missing handler makes it a tap.
  input.QueuePointer(2, PointerPhase::Press, {50, 10});
  t.Step();
  EXPECT_THAT(input.WorldTaps(), ElementsAre(glm::vec2(50, 10)));
}

TEST_F(InputTest, StrayEventsAndLostFocusLeaveNoFingerDown) {
  LeftStrip ui;
  input.SetPointerHandler(&ui);
  // A mouse moving with no button down, and a release with no press, are no touches.
  input.QueuePointer(0, PointerPhase::Move, {10, 10});
  input.QueuePointer(0, PointerPhase::Release, {10, 10});
  t.Step();
  EXPECT_TRUE(ui.seen.empty());
  EXPECT_TRUE(input.Touches().empty());

  // Two presses of one finger: the first is released before the second starts.
  input.QueuePointer(0, PointerPhase::Press, {10, 10});
  input.QueuePointer(0, PointerPhase::Press, {20, 10});
  t.Step();
  // Two queued presses give three events: press, an added release, press. The assert also guards
  // the indexing below.
  ASSERT_EQ(ui.seen.size(), 3u);
  EXPECT_EQ(ui.seen[1].phase, PointerPhase::Release);
  // The added release carries the finger's last position, not that of the new press at x 20.
  EXPECT_EQ(ui.seen[1].position, glm::vec2(10, 10));

  // Finger 0 is still down from its second press; clearing the list leaves only what the release
  // of everything sends.
  ui.seen.clear();
  input.QueueKey("W", true);
  t.Step();
  input.QueueReleaseAll();
  t.Step();
  EXPECT_TRUE(input.GetKeyUp("W"));
  EXPECT_FALSE(input.GetKey("W"));
  ASSERT_EQ(ui.seen.size(), 1u);
  EXPECT_EQ(ui.seen[0].phase, PointerPhase::Release);
  // One more frame is needed, because the released finger is still listed in the frame of its
  // release.
  t.Step();
  EXPECT_TRUE(input.Touches().empty());
}

TEST_F(InputTest, UnknownGamepadAxisIsReportedOnce) {
  input.QueueGamepadAxis("Throttle", 1);
  // Twice in one frame and once in a later one: the report must not repeat within a frame or
  // across frames.
  input.QueueGamepadAxis("Throttle", 1);
  t.Step();
  input.QueueGamepadAxis("Throttle", 1);
  t.Step();
  const auto texts = t.LogTexts();
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& s) { return s.find("unknown gamepad axis") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace jp::test
