// Hit testing: the top-most element takes a press, panels block, and what is
// switched off, non-interactable or no raycast target takes nothing.
#include <gmock/gmock.h>

#include "tests/ui/UiFixture.h"

namespace jp::test {
namespace {

class HitTest : public UiFixture {
 protected:
  HitTest() {
    // The popup canvas is made first: its sort order, not its age, puts it on top.
    Object& popup = MakeCanvas("Popup", 1);
    Object& hud = MakeCanvas("Hud", 0);

    Object& backdrop = MakeElement(hud, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    backdrop.AddComponent<Image>().raycastTarget = false;
    MakeButton(hud, "Jump", {300, 300});
    Button& attack = MakeButton(hud, "Attack", {380, 300});
    Object& label = MakeElement(attack.GetObject(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    label.AddComponent<Text>().text = "Attack";
    // Glow lies under Icon: an earlier sibling, so Icon is the one hit.
    MakeElement(attack.GetObject(), "Glow", {{0, 0}, {0.3f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<Image>();
    Object& icon = MakeElement(attack.GetObject(), "Icon", {{0, 0}, {0.3f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    icon.AddComponent<Image>();
    MakeButton(hud, "Locked", {800, 300}).interactable = false;
    MakeButton(hud, "Hidden", {1100, 300}).GetObject().SetActive(false);
    MakeButton(hud, "Disabled", {1400, 300}).SetEnabled(false);
    MakeButton(hud, "Ghost", {1700, 300}).TargetImage()->raycastTarget = false;
    MakeElement(hud, "Pad", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 700}, {300, 300}}).AddComponent<Joystick>();
    MakeButton(hud, "Behind", {1400, 800});

    Object& panel = MakeElement(popup, "Panel", {{0, 0}, {0, 0}, {0, 0}, {1000, 600}, {800, 400}});
    panel.AddComponent<Image>();
    MakeButton(panel, "Close", {700, 300});  // (1700, 900) on the canvas
    t.Step();
  }
};

struct HitCase {
  glm::vec2 at;         // reference units
  const char* element;  // "" for none
  const char* target;   // "" for none
};

TEST_F(HitTest, TopMostElementTakesThePressAndOnlyUntakenPressesReachTheWorld) {
  const HitCase cases[] = {
      {{220, 300}, "Jump", "Jump"},
      {{450, 300}, "Attack", "Attack"},   // through the label, which is no raycast target
      {{300, 300}, "Icon", "Attack"},     // the later sibling's icon covers Jump; the press goes up to Attack
      {{800, 300}, "Locked", ""},         // non-interactable: swallowed, no click, no tap
      {{1100, 300}, "", ""},              // switched-off object
      {{1400, 300}, "Disabled", ""},      // switched-off button: its image still blocks
      {{1700, 300}, "", ""},              // image is no raycast target
      {{300, 700}, "Pad", "Pad"},         // a joystick's invisible drag area
      {{1400, 800}, "Panel", ""},         // the popup panel blocks the button below it
      {{1700, 900}, "Close", "Close"},
      {{960, 100}, "", ""},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.at.x << "," << c.at.y);
    const UiHit hit = ui.ElementAt(Px(c.at));
    EXPECT_EQ(hit.element ? hit.element->name : "", c.element);
    EXPECT_EQ(hit.target ? hit.target->GetObject().name : "", c.target);
    Tap(Px(c.at));
    EXPECT_EQ(input.WorldTaps().size(), std::string(c.element).empty() ? 1u : 0u);
  }
}

TEST_F(HitTest, ScriptsSeeWhichLiveButtonsAPressAtTheirCentreWouldReach) {
  std::vector<std::string> live, reachable;
  for (const ClickTarget& c : ui.ClickTargets()) {
    live.push_back(c.object->name);
    if (c.interactable && ui.ElementAt(c.centre).target == static_cast<PointerTarget*>(c.button)) reachable.push_back(c.object->name);
  }
  EXPECT_THAT(live, ::testing::ElementsAre("Jump", "Attack", "Locked", "Ghost", "Behind", "Close"));
  EXPECT_THAT(reachable, ::testing::ElementsAre("Attack", "Close"));

  const ClickTarget close = ui.ClickTargetOf(*t.world.FindObject("Popup/Panel/Close"));
  EXPECT_EQ(close.centre, Px({1700, 900}));
  EXPECT_EQ(close.clickEvent, &close.button->onClick);
}

TEST_F(HitTest, ARotatedElementIsHitInsideItsTurnedShapeOnly) {
  Object& hud = *t.world.FindObject("Hud");
  Button& bar = MakeButton(hud, "Bar", {960, 540}, {600, 60});
  bar.GetObject().SetLocalEulerAngles({0, 0, 90});
  Layout();
  EXPECT_EQ(ui.ElementAt(Px({960, 800})).target, &bar);      // along the turned bar
  EXPECT_EQ(ui.ElementAt(Px({1200, 540})).element, nullptr);  // where it lay before turning
}

}  // namespace
}  // namespace jp::test
