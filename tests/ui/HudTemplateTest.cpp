// The sandbox HUD template: it loads through the registry, lays out in a
// 1280×720 window, and each control's scene event reaches the status label.
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/content/Content.h"
#include "engine/content/TextureNames.h"
#include "engine/ui/UiTypes.h"
#include "tests/ui/UiFixture.h"

namespace jp::test {
namespace {

// Runs the template from file to finished HUD: the registry is filled, Content reads the JSON, the
// world instantiates it and one step lays it out. The test then works in window pixels, taking
// every tap point from a control's own screen rect. Results are read back from the one status
// label, which each control overwrites, so each text has to be checked before the next control is
// used.
class HudTemplateTest : public UiFixture {
 protected:
  // The comma expression registers the UI types first and then yields the registry, so Content is
  // built on a registry that already knows them.
  HudTemplateTest() : content(std::filesystem::path(Source()) / "content", (RegisterUiTypes(registry, textures), registry)) {}
  static const char* Source() {
    const char* dir = std::getenv("JP_SOURCE_DIR");
    return dir ? dir : ".";
  }
  // Gives null when the template does not load. The step runs the layout, without which the rects
  // read by Centre would not be placed yet.
  Object* Load() {
    std::string error;
    TemplateRef hud = content.LoadTemplate("templates/ui/hud_sandbox.json", error);
    EXPECT_EQ(error, "");
    if (!hud) return nullptr;
    Object* root = t.world.Instantiate(*hud);
    t.Step();
    return root;
  }
  glm::vec2 Centre(const std::string& path) {
    return t.world.FindObject(path)->GetComponent<RectTransform>()->ScreenRect().Center();
  }
  std::string Status() { return t.world.FindObject("HudSandbox/StatusPanel/Status")->GetComponent<Text>()->text; }

  struct NoTextures : TextureNames {  // the sandbox draws plain rects
    bool Has(std::string_view) const override { return false; }
    const std::vector<std::string>& Names() const override { return names; }
    std::vector<std::string> names;
  } textures;
  // Has to stay above content: members are initialised in declaration order, and content's
  // initialiser uses both textures and this.
  ComponentRegistry registry;
  Content content;
};

TEST_F(HudTemplateTest, EveryControlAnswersOnTheStatusLabel) {
  ASSERT_NE(Load(), nullptr);
  // Anchored to the window's corners: the jump button sits 220 reference units in from the bottom-right.
  EXPECT_NEAR(Centre("HudSandbox/JumpButton").x, 1280 - 220 * 2.0f / 3.0f, 0.01f);
  // The scale is 720 / 1080 = 2/3, so 220 reference units become about 146.67 pixels.
  EXPECT_NEAR(Centre("HudSandbox/JumpButton").y, 220 * 2.0f / 3.0f, 0.01f);

  // A script could press every button and toggle at its centre.
  for (const ClickTarget& c : ui.ClickTargets()) {
    SCOPED_TRACE(c.object->name);
    EXPECT_TRUE(c.interactable);
    EXPECT_EQ(ui.ElementAt(c.centre).target, c.button ? static_cast<PointerTarget*>(c.button) : c.toggle);
    // Stops the test here when the count is wrong, since the next line indexes the first call.
    ASSERT_EQ(c.clickEvent->Calls().size(), 1u);
    EXPECT_EQ(c.clickEvent->Calls()[0].operation, "Text.SetText");
  }

  Tap(Centre("HudSandbox/JumpButton"));
  EXPECT_EQ(Status(), "<b>Jump</b> <color=#E8A33D>pressed</color>");

  Object& check = *t.world.FindObject("HudSandbox/SoundToggle/Check");
  EXPECT_TRUE(check.ActiveSelf());
  Tap(Centre("HudSandbox/SoundToggle"));
  EXPECT_FALSE(t.world.FindObject("HudSandbox/SoundToggle")->GetComponent<Toggle>()->isOn);
  EXPECT_FALSE(check.ActiveSelf());
  EXPECT_EQ(Status(), "<b>Sound</b> <color=#E8A33D>toggled</color>");

  const Rect track = t.world.FindObject("HudSandbox/VolumeSlider")->GetComponent<RectTransform>()->ScreenRect();
  // Three tenths along the track's measured width should give the value 3, wherever the template
  // puts the slider.
  Tap({track.min.x + track.Size().x * 0.3f, track.Center().y});
  EXPECT_EQ(t.world.FindObject("HudSandbox/VolumeSlider")->GetComponent<Slider>()->value, 3);
  EXPECT_EQ(Status(), "<b>Volume</b> <color=#E8A33D>changed</color>");

  Press(Centre("HudSandbox/Joystick"));
  // The press is still down during the move and the step, so the axis is read while the stick is
  // held.
  Move(Centre("HudSandbox/Joystick") + glm::vec2(-200, 0));
  t.Step();
  EXPECT_NEAR(input.GetAxis("Horizontal"), -1, 1e-4f);
  EXPECT_TRUE(input.WorldTaps().empty());
}

}  // namespace
}  // namespace jp::test
