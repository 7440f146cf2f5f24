// Input events as text (recordings) and as calls on the world's services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/AppFocus.h"
#include "engine/platform/InputEvent.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Formats each event, parses the text and compares the two. The floats are chosen to need many
// digits or an exponent, such as 359.99997 and 1e-7, which a short fixed format would round.
TEST(InputEventTest, TextReadsBackAsTheSameEventWithExactFloats) {
  const InputEvent events[] = {
      InputEvent::Pointer(0, PointerPhase::Press, {640.25f, 359.99997f}),
      InputEvent::Pointer(3, PointerPhase::Move, {0.1f, 1e-7f}),
      InputEvent::Pointer(1, PointerPhase::Release, {-2.5f, 1080}),
      InputEvent::KeyEvent("LeftShift", true),
      InputEvent::KeyEvent("Space", false),
      InputEvent::Button("DPadUp", true),
      InputEvent::Axis("LeftY", -0.123456789f),
      InputEvent::ReleaseAllEvent(),
      InputEvent::ScreenEvent(1920, 1080),
      InputEvent::FocusEvent(false),
      InputEvent::FocusEvent(true),
  };
  for (const InputEvent& e : events) {
    const std::string text = FormatInputEvent(e);
    SCOPED_TRACE(text);
    std::string error;
    const std::optional<InputEvent> back = ParseInputEvent(text, error);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(back) << error;
    // The fields are compared whatever the kind, so those an event does not use must come back
    // with their defaults as well.
    EXPECT_EQ(back->kind, e.kind);
    EXPECT_EQ(back->id, e.id);
    EXPECT_EQ(back->phase, e.phase);
    EXPECT_EQ(back->position, e.position);  // bit for bit: a replay must press the same pixel
    EXPECT_EQ(back->name, e.name);
    EXPECT_EQ(back->down, e.down);
    EXPECT_EQ(back->value, e.value);
  }
}

// Pins the exact messages. The cases cover a wrong word count, an unknown word, and numbers that
// parse in part or not as finite values: 1x, nan and inf are refused, so they cannot reach the
// input state.
TEST(InputEventTest, MalformedLinesSayWhatIsWrong) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"", "empty event"},
      {"jump", "unknown event \"jump\""},
      {"pointer 0 press 1", "expected \"pointer ID press|move|release X Y\""},
      {"pointer 0 tap 1 2", "pointer phase must be press, move or release, not \"tap\""},
      {"pointer -1 press 1 2", "pointer needs a finger number and two coordinates"},
      {"pointer 0 press 1 nan", "pointer needs a finger number and two coordinates"},
      {"pointer 0 press 1x 2", "pointer needs a finger number and two coordinates"},
      {"key Space pressed", "expected down or up, not \"pressed\""},
      {"button A", "expected \"button NAME down|up\""},
      {"axis LeftX", "expected \"axis NAME VALUE\""},
      {"axis LeftX inf", "axis value \"inf\" is not a number"},
      {"screen 0 720", "screen size must be two positive whole numbers"},
      {"focus away", "focus must be front or back"},
      {"release-all now", "expected \"release-all\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Declared inside the loop, so a message left by the case before cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ParseInputEvent(c.line, error));
    EXPECT_EQ(error, c.error);
  }
}

// Applies events between frames, as a recording or script does, and reads the results after a
// step. The first half presses and sets, the second releases it all with one event.
TEST(InputEventTest, EventsReachInputScreenAndFocus) {
  TestWorld t;
  Input input;
  ScreenSize screen;
  AppFocus focus;
  t.world.SetService<Input>(&input);
  t.world.SetService<ScreenSize>(&screen);
  t.world.SetService<AppFocus>(&focus);
  // Input is registered twice for two reasons: as a service so that events can find it, and as a
  // system so that Step advances its per-frame state, such as GetKeyDown.
  t.world.AddSystem(&input);
  std::vector<bool> heard;
  // Records each focus change, so the later check proves that exactly one arrived and that it was
  // the loss of focus.
  focus.Subscribe([&](bool front) { heard.push_back(front); });

  ApplyInputEvent(t.world, InputEvent::KeyEvent("Space", true));
  ApplyInputEvent(t.world, InputEvent::Axis("LeftX", 1));
  ApplyInputEvent(t.world, InputEvent::Pointer(0, PointerPhase::Press, {10, 20}));
  ApplyInputEvent(t.world, InputEvent::ScreenEvent(800, 600));
  ApplyInputEvent(t.world, InputEvent::FocusEvent(false));
  t.Step();
  EXPECT_TRUE(input.GetKeyDown("Space"));
  // The event set LeftX, but the game reads Horizontal. The check covers that mapping along with
  // the delivery.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  ASSERT_NE(input.GetTouch(0), nullptr);
  EXPECT_EQ(input.GetTouch(0)->position, glm::vec2(10, 20));
  EXPECT_EQ(screen.width, 800);
  EXPECT_EQ(screen.height, 600);
  EXPECT_THAT(heard, ::testing::ElementsAre(false));

  ApplyInputEvent(t.world, InputEvent::ReleaseAllEvent());
  t.Step();
  EXPECT_FALSE(input.GetKey("Space"));
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  // A released touch stays readable for the frame of its release, so the pointer is still there
  // with its flag set. Game code relies on that frame to see the finger go up.
  ASSERT_NE(input.GetTouch(0), nullptr);
  EXPECT_TRUE(input.GetTouch(0)->releasedThisFrame);
  // The input is declared after the world and so is destroyed before it. Without this call the
  // world would keep a pointer to a dead system.
  t.world.RemoveSystem(&input);
}

}  // namespace
}  // namespace jp::test
