// Widgets under a finger: button clicks, toggle and slider events (state first,
// then the event with the new value), pointer triggers and the joystick.
#include <gmock/gmock.h>

#include "tests/ui/UiFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

class WidgetTest : public UiFixture {
 protected:
  WidgetTest() : canvas(MakeCanvas()) {}
  Object& canvas;
  std::vector<std::string> journal;
  void Note(SceneEvent& event, const std::string& what) {
    event.AddListener([this, what](const Argument& a) { journal.push_back(what + " " + ArgumentText(a)); });
  }
};

struct ClickCase {
  const char* name;
  glm::vec2 press;    // reference units; the button covers (860..1060, 490..590)
  glm::vec2 release;
  bool interactable;
  int clicks;
};

TEST_F(WidgetTest, AButtonClicksOnlyWhenPressedOnItAndReleasedOverIt) {
  const ClickCase cases[] = {
      {"inside, released inside", {960, 540}, {1000, 560}, true, 1},
      {"inside, dragged off", {960, 540}, {1300, 540}, true, 0},
      {"outside, dragged on", {1300, 540}, {960, 540}, true, 0},
      {"not interactable", {960, 540}, {960, 540}, false, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Button& button = MakeButton(canvas, "Button", {960, 540});
    button.interactable = c.interactable;
    int clicks = 0;
    button.onClick.AddListener([&](const Argument&) { ++clicks; });
    t.Step();
    Press(Px(c.press));
    Move(Px(c.release));
    t.Step();
    EXPECT_EQ(clicks, 0);
    Release(Px(c.release));
    t.Step();
    EXPECT_EQ(clicks, c.clicks);
    button.GetObject().SetActive(false);
  }
}

TEST_F(WidgetTest, ButtonTintShowsPressedAndDisabledAndResetsWhenSwitchedOff) {
  Button& button = MakeButton(canvas, "Button", {960, 540});
  Image& image = *button.TargetImage();
  t.Step();
  EXPECT_EQ(image.tint, button.normalColor);
  Press(Px({960, 540}));
  t.Step();
  EXPECT_EQ(image.tint, button.pressedColor);
  EXPECT_EQ(image.DrawColor(), image.color * button.pressedColor);
  // Switched off under the finger: it lets go, and comes back unpressed.
  button.GetObject().SetActive(false);
  t.Step();
  button.GetObject().SetActive(true);
  Release(Px({960, 540}));
  t.Step();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image.tint, button.normalColor);
  button.SetInteractable(false);
  EXPECT_EQ(image.tint, button.disabledColor);
  button.SetInteractable(true);
  // Its own switch off while on screen (a locked control): disabled look, no clicks.
  button.SetEnabled(false);
  EXPECT_EQ(image.tint, button.disabledColor);
  button.SetEnabled(true);
  EXPECT_EQ(image.tint, button.normalColor);
}

TEST_F(WidgetTest, ToggleClickChangesTheStateThenFiresWithTheNewValue) {
  Object& o = MakeElement(canvas, "Sound", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}});
  o.AddComponent<Image>();
  Toggle& toggle = o.AddComponent<Toggle>();
  Object& check = MakeElement(o, "Check");
  toggle.graphic = &check;
  toggle.SetIsOnWithoutNotify(true);
  toggle.onValueChanged.AddListener([&](const Argument& a) {
    journal.push_back("isOn=" + std::string(toggle.isOn ? "true" : "false") + " fired " + ArgumentText(a));
  });
  t.Step();
  Tap(Px({960, 540}));
  EXPECT_THAT(journal, ElementsAre("isOn=false fired false"));
  EXPECT_FALSE(check.ActiveSelf());
  Tap(Px({960, 540}));
  EXPECT_THAT(journal, ElementsAre("isOn=false fired false", "isOn=true fired true"));
  EXPECT_TRUE(check.ActiveSelf());

  // Setting the same state fires nothing; setting it without notice fires nothing either.
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_FALSE(check.ActiveSelf());
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndFiresOnlyForNewValues) {
  // 600 reference units wide, from x = 660 to 1260.
  Object& o = MakeElement(canvas, "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60}});
  o.AddComponent<Image>();
  Slider& slider = o.AddComponent<Slider>();
  Object& fill = MakeElement(o, "Fill");
  Object& handle = MakeElement(o, "Handle");
  slider.fillRect = fill.GetComponent<RectTransform>();
  slider.handleRect = handle.GetComponent<RectTransform>();
  slider.onValueChanged.AddListener([&](const Argument& a) {
    journal.push_back("value=" + std::to_string(slider.value) + " fired " + ArgumentText(a));
  });
  t.Step();

  Press(Px({660 + 450, 540}));  // three quarters along
  t.Step();
  EXPECT_FLOAT_EQ(slider.value, 0.75f);
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->AnchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->AnchorMin().x, 0.75f);
  Move(Px({100, 900}));  // dragged past the start, and off the slider: still its finger
  t.Step();
  EXPECT_FLOAT_EQ(slider.value, 0);
  Move(Px({120, 900}));  // still past the start: no new value, no event
  Release(Px({120, 900}));
  t.Step();
  EXPECT_THAT(journal, ElementsAre("value=0.750000 fired " + ArgumentText(0.75f),
                                   "value=0.000000 fired " + ArgumentText(0.0f)));

  journal.clear();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  Tap(Px({660 + 200, 540}));  // a third along: 3.33 rounds to 3
  slider.SetValue(42);         // clamped to the top
  slider.SetValue(10.2f);      // the same value again: no event
  EXPECT_THAT(journal, ElementsAre("value=3.000000 fired " + ArgumentText(3.0f),
                                   "value=10.000000 fired " + ArgumentText(10.0f)));
}

TEST_F(WidgetTest, EventTriggerSendsDownAtThePressAndUpAtTheReleaseWherever) {
  Object& o = MakeElement(canvas, "Run", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150}});
  o.AddComponent<Image>();
  EventTrigger& trigger = o.AddComponent<EventTrigger>();
  Note(trigger.onPointerDown, "down");
  Note(trigger.onPointerUp, "up");
  t.Step();
  Press(Px({960, 540}));
  t.Step();
  EXPECT_THAT(journal, ElementsAre("down none"));
  Release(Px({10, 10}));
  t.Step();
  EXPECT_THAT(journal, ElementsAre("down none", "up none"));

  // Held while the tutorial locks it: the release still comes, so a run started by it stops.
  Press(Px({960, 540}));
  t.Step();
  trigger.SetEnabled(false);
  t.Step();
  EXPECT_THAT(journal, ElementsAre("down none", "up none", "down none", "up none"));
  Release(Px({960, 540}));
  t.Step();
  EXPECT_EQ(journal.size(), 4u);
}

struct StickCase {
  const char* name;
  glm::vec2 drag;  // reference units from the stick's centre
  glm::vec2 output;
};

TEST_F(WidgetTest, JoystickOutputIsTheDragOverItsRadiusCappedAtOne) {
  // Radius 120 reference units = 80 window pixels.
  Object& pad = MakeElement(canvas, "Pad", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400}});
  pad.AddComponent<Image>();
  Joystick& stick = pad.AddComponent<Joystick>();
  Object& knob = MakeElement(pad, "Knob");
  stick.knob = knob.GetComponent<RectTransform>();
  t.Step();
  const StickCase cases[] = {
      {"right to the edge", {120, 0}, {1, 0}},
      {"up to the edge", {0, 120}, {0, 1}},
      {"down-left half way", {-60, 0}, {-0.5f, 0}},
      {"beyond the edge, diagonal", {300, 300}, {0.70710678f, 0.70710678f}},
      {"left, far off the pad", {-900, 0}, {-1, 0}},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Press(Px({300, 300}));
    Move(Px(glm::vec2(300, 300) + c.drag));
    t.Step();
    EXPECT_NEAR(stick.Horizontal(), c.output.x, 1e-4f);
    EXPECT_NEAR(stick.Vertical(), c.output.y, 1e-4f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.output.x, 1e-4f);
    EXPECT_NEAR(input.GetAxis("Vertical"), c.output.y, 1e-4f);
    EXPECT_LE(glm::length(knob.GetComponent<RectTransform>()->AnchoredPosition()), 120.0f + 1e-3f);
    Release(Px(glm::vec2(300, 300) + c.drag));
    t.Step();
    EXPECT_EQ(stick.Output(), glm::vec2(0));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
    EXPECT_EQ(knob.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(0));
  }

  // Disabled mid-drag it drops to 0; while disabled a drag does nothing.
  Press(Px({300, 300}));
  Move(Px({420, 300}));
  t.Step();
  stick.SetEnabled(false);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  Release(Px({420, 300}));
  Press(Px({300, 300}));
  Move(Px({420, 300}));
  t.Step();
  EXPECT_EQ(stick.Output(), glm::vec2(0));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  EXPECT_TRUE(input.WorldTaps().empty());  // its image still blocks
}

// A floating stick covers a large area: its centre is wherever the thumb lands in it, inside
// the ring or not; the ring jumps there and follows a thumb that slides out past the radius.
TEST_F(WidgetTest, FloatingJoystickCentresWhereTheThumbLandsAndFollowsIt) {
  // The area: 800 x 600 reference units from the bottom-left corner; the ring rests at (300, 300).
  Object& area = MakeElement(canvas, "Area", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {800, 600}});
  area.AddComponent<Image>();
  Joystick& stick = area.AddComponent<Joystick>();
  stick.fixedCentre = false;
  Object& ring = MakeElement(area, "Ring", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {240, 240}});
  Object& knob = MakeElement(ring, "Knob");
  stick.ring = ring.GetComponent<RectTransform>();
  stick.knob = knob.GetComponent<RectTransform>();
  t.Step();
  struct Case {
    const char* name;
    glm::vec2 press;  // reference units
    glm::vec2 drag;   // from the press
    glm::vec2 output;
    glm::vec2 ringAt;  // the ring's anchored position while held
  };
  const Case cases[] = {
      {"on the ring's centre", {300, 300}, {60, 0}, {0.5f, 0}, {300, 300}},
      {"beside the ring", {600, 450}, {0, -120}, {0, -1}, {600, 450}},
      {"beside the ring, a small push", {650, 150}, {-30, 30}, {-0.25f, 0.25f}, {650, 150}},
      {"slid out past the edge", {300, 300}, {420, 0}, {1, 0}, {600, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(Px(c.press));
    t.Step();
    EXPECT_EQ(stick.Output(), glm::vec2(0)) << "landing alone does not move the animal";
    Move(Px(c.press + c.drag));
    t.Step();
    EXPECT_NEAR(stick.Horizontal(), c.output.x, 1e-3f);
    EXPECT_NEAR(stick.Vertical(), c.output.y, 1e-3f);
    const glm::vec2 ringAt = ring.GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(ringAt.x, c.ringAt.x, 0.5f);
    EXPECT_NEAR(ringAt.y, c.ringAt.y, 0.5f);
    Release(Px(c.press + c.drag));
    t.Step();
    EXPECT_EQ(stick.Output(), glm::vec2(0));
    EXPECT_EQ(ring.GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(300, 300)) << "back in its place";
  }

  // Sliding back after following: the output is measured from the dragged centre.
  Press(Px({300, 300}));
  Move(Px({720, 300}));  // the centre is dragged to 600
  t.Step();
  Move(Px({540, 300}));
  t.Step();
  EXPECT_NEAR(stick.Horizontal(), -0.5f, 1e-3f);
  Release(Px({540, 300}));
  t.Step();

  // A press outside the area is not the stick's.
  Press(Px({1500, 300}));
  Move(Px({1600, 300}));
  t.Step();
  EXPECT_EQ(stick.Output(), glm::vec2(0));
  Release(Px({1600, 300}));
  t.Step();
}

TEST_F(WidgetTest, TwoFingersWorkTwoWidgetsAtOnce) {
  Object& pad = MakeElement(canvas, "Pad", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400}});
  pad.AddComponent<Image>();
  Joystick& stick = pad.AddComponent<Joystick>();
  Button& jump = MakeButton(canvas, "Jump", {1700, 300});
  int jumps = 0;
  jump.onClick.AddListener([&](const Argument&) { ++jumps; });
  t.Step();
  Press(Px({300, 300}), 1);
  Move(Px({300, 420}), 1);
  Press(Px({1700, 300}), 2);
  Release(Px({1700, 300}), 2);
  t.Step();
  EXPECT_EQ(jumps, 1);
  EXPECT_NEAR(stick.Vertical(), 1, 1e-4f);
}

}  // namespace
}  // namespace jp::test
