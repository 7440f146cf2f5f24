// A headless world with input and UI services, a 1280×720 window and helpers
// to build UI trees in code and to press on them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace jp::test {

struct Placement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0};
  glm::vec2 size{100};
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    ui.Install(t.world, input, screen);
  }

  // A canvas for the 1920×1080 reference (two thirds of it in the 1280×720 window).
  Object& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Object& o = t.world.CreateObject(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
  }
  // A rect element under `parent`.
  Object& MakeElement(Object& parent, const std::string& name, const Placement& p = {}) {
    Object& o = t.world.CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetAnchoredPosition(p.position);
    rt.SetSizeDelta(p.size);
    return o;
  }
  // A button with an image, placed by its centre in reference units from the canvas's bottom-left.
  Button& MakeButton(Object& parent, const std::string& name, glm::vec2 centre, glm::vec2 size = {200, 100}) {
    Object& o = MakeElement(parent, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size});
    o.AddComponent<Image>();
    return o.AddComponent<Button>();
  }
  static glm::vec2 Px(glm::vec2 reference) { return reference * (2.0f / 3.0f); }  // reference units → window pixels

  void Press(glm::vec2 px, int id = 0) { input.QueuePointer(id, PointerPhase::Press, px); }
  void Move(glm::vec2 px, int id = 0) { input.QueuePointer(id, PointerPhase::Move, px); }
  void Release(glm::vec2 px, int id = 0) { input.QueuePointer(id, PointerPhase::Release, px); }
  void Tap(glm::vec2 px) {
    Press(px);
    Release(px);
    t.Step();
  }
  void Layout() { ui.UpdateLayout(t.world); }

  TestWorld t;
  ScreenSize screen{1280, 720};
  Input input;
  UiSystem ui;
};

}  // namespace jp::test
