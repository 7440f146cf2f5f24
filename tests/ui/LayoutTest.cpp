// Layout: anchors, pivots and sizes under a 1280×720 window, the canvas scale
// modes, and positions set by someone other than the layout.
#include <gmock/gmock.h>

#include <functional>

#include "engine/tween/TweenAnimation.h"
#include "tests/ui/UiFixture.h"

namespace jp::test {
namespace {

// Builds small UI trees in reference units, steps the world so that the layout runs, and compares
// the resulting screen rects in window pixels. Px turns the expected reference values into pixels;
// in the 1280×720 window used by most tests the factor is 2/3. Tests that loop over cases build a
// new canvas for each one and switch it off or destroy it afterwards, so cases do not mix. Beyond
// positions, the tests also check the draw order and how much work a layout does. Rects are
// compared to within a hundredth of a pixel.
void ExpectRect(const Rect& got, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(got.min.x, min.x, 0.01f);
  EXPECT_NEAR(got.min.y, min.y, 0.01f);
  EXPECT_NEAR(got.max.x, max.x, 0.01f);
  EXPECT_NEAR(got.max.y, max.y, 0.01f);
}

// A placement literal reads anchor min, anchor max, pivot, anchored position, size delta. The size
// delta is added to the span between the anchors: stretched over 1920 units with -40, the width is
// 1880, from 20 to 1900.
struct LayoutCase {
  const char* name;
  Placement placement;
  Rect reference;  // the expected rect in reference units (1920×1080, origin bottom-left)
};

// The helpers are public because the change functions below reach them through a LayoutTest
// reference. A test class derived from this one may not use protected members through a reference
// to its base.
class LayoutTest : public UiFixture {
 public:
  // The path is relative to the canvas and has to exist, as the result is dereferenced unchecked.
  // Only one object named Canvas should be around when this is used.
  Object& Get(const std::string& path) { return *t.world.FindObject("Canvas/" + path); }
  RectTransform& RectOf(const std::string& path) { return *Get(path).GetComponent<RectTransform>(); }
  Text& Label() { return *Get("Panel/Label").GetComponent<Text>(); }
  void SetWindow(int width, int height) { screen = {width, height}; }
  // Every rect of a tree, switched on or not, in hierarchy order, with its placements so far.
  static void CollectRects(Object& o, std::vector<std::pair<RectTransform*, std::uint64_t>>& out) {
    // An object without a rect adds no entry, but its children are still visited. Parents come
    // before their children.
    if (RectTransform* rt = o.GetComponent<RectTransform>()) out.emplace_back(rt, rt->Placements());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectRects(*o.Child(i), out);
  }
};

TEST_F(LayoutTest, AnchorsPivotsAndSizesPlaceTheRectInTheScaledWindow) {
  // In the bottom bar the anchors span 1920 units and the delta takes off 100, leaving 1820
  // centred on 960: x runs from 50 to 1870. In the last case pivot (1, 0) lies on the centre (960,
  // 540), so the 200 units of width extend left to 760.
  const LayoutCase cases[] = {
      {"centred by default", {}, {{910, 490}, {1010, 590}}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}}, {{20, 30}, {220, 130}}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 150}}, {{1600, 910}, {1900, 1060}}},
      {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {{20, 20}, {1900, 1060}}},
      {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}}, {{50, 10}, {1870, 90}}},
      {"pivot at the right", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {200, 100}}, {{760, 540}, {960, 640}}},
  };
  Object& canvas = MakeCanvas();
  std::vector<Object*> elements;
  for (const LayoutCase& c : cases) elements.push_back(&MakeElement(canvas, c.name, c.placement));
  t.Step();
  EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), 2.0f / 3.0f, 1e-6f);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const RectTransform& rt = *elements[i]->GetComponent<RectTransform>();
    ExpectRect(rt.ScreenRect(), Px(cases[i].reference.min), Px(cases[i].reference.max));
    // The object itself sits at the pivot, in window pixels.
    const Rect& r = cases[i].reference;
    // The pivot is a fraction of the rect, per axis: (1, 1) on the top-right case gives its max
    // corner, (1900, 1060).
    const glm::vec2 pivotAt = r.min + (r.max - r.min) * cases[i].placement.pivot;
    EXPECT_NEAR(elements[i]->Position().x, Px(pivotAt).x, 0.01f);
    EXPECT_NEAR(elements[i]->Position().y, Px(pivotAt).y, 0.01f);
  }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentsRectAndFollowItsScale) {
  Object& canvas = MakeCanvas();
  Object& panel = MakeElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {400, 200}});
  // The panel covers (1060, 640) to (1460, 840). The badge is centred on the middle of its right
  // edge, (1460, 740), and reaches 25 units each way.
  Object& badge = MakeElement(panel, "Badge", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
  // Anchors from 0 to 0.25 with no size delta make a quarter of the panel's 400 units: x from 1060
  // to 1160, at full height.
  Object& fill = MakeElement(panel, "Fill", {{0, 0}, {0.25f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  t.Step();
  ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), Px({1435, 715}), Px({1485, 765}));
  ExpectRect(fill.GetComponent<RectTransform>()->ScreenRect(), Px({1060, 640}), Px({1160, 840}));

  // A punch-scale tween on the panel grows it and its children about its pivot.
  panel.SetLocalScale({2, 2, 1});
  t.Step();
  ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), Px({1060, 640}), Px({1860, 1040}));
  // Doubling about the pivot (1060, 640) moves the right edge's middle to (1860, 840), and the
  // badge itself grows to 100 units, so its min is (1810, 790).
  ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), Px({1810, 790}), Px({1910, 890}));
  // The canvas scale and the panel's own scale multiply: 2/3 × 2 = 4/3.
  EXPECT_NEAR(badge.GetComponent<RectTransform>()->ScreenScale(), 4.0f / 3.0f, 1e-5f);
}

// The layout places anew only what changed; these are the changes it must not miss.
TEST_F(LayoutTest, EveryKindOfChangeMovesTheElementAndItsChildrenOnTheNextLayout) {
  struct Case {
    const char* what;
    std::function<void(Object& panel, Object& badge, Object& other)> change;
    glm::vec2 badgeMin;  // reference units, after the change
  };
  // Panel 400×200 with its bottom-left at the centre (960, 540); badge 50×50 centred on its right edge.
  const Case cases[] = {
      {"the parent's anchored position", [](Object& p, Object&, Object&) { p.GetComponent<RectTransform>()->SetAnchoredPosition({100, 0}); },
       {1435, 615}},
      {"the parent's size", [](Object& p, Object&, Object&) { p.GetComponent<RectTransform>()->SetSizeDelta({600, 200}); },
       {1535, 615}},
      {"the parent moved by code", [](Object& p, Object&, Object&) { p.SetLocalPosition(p.LocalPosition() + glm::vec3(0, 100, 0)); },
       {1335, 715}},
      {"the element's own pivot", [](Object&, Object& b, Object&) { b.GetComponent<RectTransform>()->SetPivot({0, 0}); },
       {1360, 640}},
      {"the parent moved while the element was hidden",
       [](Object& p, Object& b, Object&) {
         // The badge is hidden before its parent moves, so the next layout runs without it and the
         // move has to be caught up with once it shows.
         b.SetActive(false);
         p.GetComponent<RectTransform>()->SetAnchoredPosition({0, 100});
       },
       {1335, 715}},
      {"the element moved under another parent", [](Object&, Object& b, Object& o) { b.SetParent(&o, false); },
       {1335 - 400, 615}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& canvas = MakeCanvas();
    Object& panel = MakeElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}});
    Object& other = MakeElement(canvas, "Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-400, 0}, {400, 200}});
    Object& badge = MakeElement(panel, "Badge", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
    // Lets the tree settle, so that the next check confirms a common starting point: the badge's
    // centre at (1360, 640), its min 25 units less on each axis.
    t.Step(2);
    ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), Px({1335, 615}), Px({1385, 665}));
    c.change(panel, badge, other);
    t.Step();
    // Matters only for the case that hid the badge; in the others it is already on. The step
    // before it must come first, or the badge would never miss a layout.
    badge.SetActive(true);
    t.Step();
    ExpectRect(badge.GetComponent<RectTransform>()->ScreenRect(), Px(c.badgeMin), Px(c.badgeMin + glm::vec2(50)));
    canvas.SetActive(false);
  }
}

struct ScaleCase {
  CanvasScale mode;
  float scale;
};

TEST_F(LayoutTest, ScaleModesSizeTheUiAndAnchorsKeepItAtTheWindowEdges) {
  // This window is narrower in shape than the reference, so the two ratios differ: 1280 / 1920 is
  // about 0.667 and 1024 / 1080 about 0.948. Fit is expected to use the smaller one and so equals
  // MatchWidth here.
  screen = {1280, 1024};
  const ScaleCase cases[] = {
      {CanvasScale::Fit, 1280.0f / 1920.0f},
      {CanvasScale::MatchHeight, 1024.0f / 1080.0f},
      {CanvasScale::MatchWidth, 1280.0f / 1920.0f},
      {CanvasScale::PixelSize, 1.0f},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Object& canvas = MakeCanvas();
    canvas.GetComponent<Canvas>()->scaleMode = c.mode;
    Object& corner = MakeElement(canvas, "Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    Layout();
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-5f);
    // The element hangs by its top-right corner from the window's, so only its min depends on the
    // scale: at PixelSize it is (1180, 924).
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), glm::vec2(1280, 1024) - 100 * c.scale,
               {1280, 1024});
    canvas.SetActive(false);
  }
}

TEST_F(LayoutTest, APositionSetFromOutsideIsKeptAndAnchoredPositionFollowsIt) {
  Object& canvas = MakeCanvas();
  Object& marker = MakeElement(canvas, "Marker");
  RectTransform& rt = *marker.GetComponent<RectTransform>();
  t.Step();
  // Game code puts a marker on a screen point (a tween would do the same every frame).
  rt.SetScreenPosition({100, 100});
  t.Step();
  EXPECT_EQ(rt.ScreenRect().Center(), glm::vec2(100, 100));
  // Pixel 100 is 100 / (2/3) = 150 reference units from the window's edge. The anchors are at the
  // canvas centre, so the offset is 150 - 960 = -810, and 150 - 540 = -390 vertically.
  EXPECT_NEAR(rt.AnchoredPosition().x, 150 - 960, 1e-3f);
  EXPECT_NEAR(rt.AnchoredPosition().y, 150 - 540, 1e-3f);

  // From then on the anchors carry it: a bigger window scales its offset from the centre.
  screen = {1920, 1080};
  // The scale is now 1, so the kept offset of -810 from 960 puts the centre at pixel 150 instead
  // of 100.
  t.Step();
  EXPECT_NEAR(rt.ScreenRect().Center().x, 150, 1e-3f);
  EXPECT_NEAR(rt.ScreenRect().Center().y, 150, 1e-3f);

  // Writing anchoredPosition wins over the object's position.
  marker.SetPosition({5, 5, 0});
  rt.SetAnchoredPosition({0, 0});
  t.Step();
  EXPECT_EQ(rt.ScreenRect().Center(), glm::vec2(960, 540));
}

// A landing marker on a HUD that has not been shown yet reads its true place,
// the same one the layout gives it once the HUD shows, and nothing is drawn.
TEST_F(LayoutTest, AnElementUnderAHiddenPanelCanBePlacedBeforeItShows) {
  Object& canvas = MakeCanvas();
  Object& hud = MakeElement(canvas, "Hud", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Object& counter = MakeElement(hud, "Counter", {{1, 1}, {1, 1}, {1, 1}, {-250, -30}, {300, 90}});
  Object& target = MakeElement(counter, "Target", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {46, 0}, {10, 10}});
  Object& loose = t.world.CreateObject("Loose", &counter);  // no rect: nothing to place
  // Switched off before the first step, so no layout has reached anything below it; the assertion
  // after the step makes sure of that.
  hud.SetActive(false);
  t.Step();
  ASSERT_FALSE(target.GetComponent<RectTransform>()->LaidOut());

  // The result tells whether there was a rect to place. The whole chain of hidden parents has to
  // be worked out for it, as none of them has been laid out.
  EXPECT_TRUE(ui.LayOutElement(t.world, target));
  EXPECT_FALSE(ui.LayOutElement(t.world, loose));
  const glm::vec3 placed = target.Position();
  // The counter's right edge is at 1920 - 250 = 1670 and its left edge at 1370; 46 further is
  // 1416, or 944 pixels. Vertically, the middle of its left edge is 1080 - 30 - 45 = 1005, or 670
  // pixels.
  EXPECT_NEAR(placed.x, Px({1920 - 250 - 300 + 46, 0}).x, 0.01f);
  EXPECT_NEAR(placed.y, Px({0, 1080 - 30 - 45}).y, 0.01f);
  for (const UiDrawItem& item : ui.DrawList()) EXPECT_NE(item.rect, target.GetComponent<RectTransform>());

  hud.SetActive(true);
  t.Step();
  // Compared exactly: showing the HUD must not shift the element even slightly from the place
  // already handed out.
  EXPECT_EQ(target.Position(), placed);
}

// A hand that swipes sideways from its own place, offset in its parent: its move
// starts where the layout puts it, whether its panel shows with the canvas or later.
TEST_F(LayoutTest, AMoveTweenStartsWhereTheLayoutPlacesTheElement) {
  Tweens tweens(t.world);
  t.world.SetService<Tweens>(&tweens);
  t.world.AddSystem(&tweens);
  struct Case {
    const char* what;
    bool panelShownLater;
    bool handShownLater;
  };
  const Case cases[] = {
      {"shown with the canvas", false, false},
      {"its panel shown later", true, false},
      {"shown later in a shown panel", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& canvas = MakeCanvas();
    Object& panel = MakeElement(canvas, "Panel", {{0.5f, 0}, {1, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    if (c.panelShownLater) panel.SetActive(false);
    Object& holder = MakeElement(panel, "Holder", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-120, 210}, {160, 160}});
    Object& hand = MakeElement(holder, "Hand", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 90}, {160, 160}});
    if (c.handShownLater) hand.SetActive(false);
    TweenAnimation& swipe = hand.AddComponent<TweenAnimation>();
    swipe.kind = TweenAnimation::Kind::LocalMove;
    swipe.endValue = {150, 0, 0, 0};
    // The end value is a distance from the start, so a start taken before the layout had placed
    // the hand would shift the whole path.
    swipe.relative = true;
    swipe.duration = 1;
    swipe.ease = Ease::Linear;
    swipe.Rebuild();
    // One step passes while the panel or hand is still off. Switching both on afterwards changes
    // nothing for the one that was already on.
    if (c.panelShownLater || c.handShownLater) {
      t.Step();
      panel.SetActive(true);
      hand.SetActive(true);
    }
    // The panel spans x 960 to 1920 and y 0 to 864, so its centre is (1440, 432). The holder's and
    // the hand's offsets are added to that, giving (1020, 732), or pixel (680, 488).
    const glm::vec2 start = Px({1440 - 120 - 300, 432 + 210 + 90});
    for (const float seconds : {0.0f, 0.5f, 1.0f}) {
      SCOPED_TRACE(seconds);
      // Thirty steps make half a second; the first check takes a single step so that the hand is
      // placed.
      t.Step(seconds == 0 ? 1 : 30);
      const glm::vec2 at = hand.GetComponent<RectTransform>()->ScreenRect().Center();
      // The hand covers 100 pixels a second, about 1.67 per step. The tolerance of 2 leaves room
      // for the one extra step taken at the start; y does not move, so it is held tightly.
      EXPECT_NEAR(at.x, start.x + Px({150 * seconds, 0}).x, 2.0f);
      EXPECT_NEAR(at.y, start.y, 0.01f);
    }
    t.world.Destroy(&canvas);
    t.Step();
  }
  // The tween system is a local of this test while the world belongs to the fixture, so the world
  // has to drop it before the function returns.
  t.world.RemoveSystem(&tweens);
}

TEST_F(LayoutTest, DrawListIsBackToFrontAcrossCanvasesAndSkipsWhatIsOff) {
  // The canvas with the higher sort order is made first, so listing canvases in order of creation
  // would fail the test.
  Object& top = MakeCanvas("Top", 5);
  Object& bottom = MakeCanvas("Bottom", 0);
  Object& a = MakeElement(top, "A");
  a.AddComponent<Image>();
  // Both on one object: the image has to come before the text, or it would cover it.
  a.AddComponent<Text>();
  Object& b = MakeElement(bottom, "B");
  b.AddComponent<Image>();
  Object& bChild = MakeElement(b, "BChild");
  bChild.AddComponent<Image>();
  Object& hidden = MakeElement(bottom, "Hidden");
  hidden.AddComponent<Image>();
  hidden.SetActive(false);
  Object& offImage = MakeElement(bottom, "OffImage");
  offImage.AddComponent<Image>().SetEnabled(false);
  // An object without a rect cuts off its subtree: the image below it has a rect of its own, yet
  // is expected to be missing from the list.
  Object& loose = t.world.CreateObject("NoRect", &bottom);
  MakeElement(loose, "UnderNoRect").AddComponent<Image>();
  t.Step();
  std::vector<std::string> order;
  for (const UiDrawItem& item : ui.DrawList())
    order.push_back(item.rect->GetObject().name + (item.text ? ":text" : ":image"));
  EXPECT_THAT(order, ::testing::ElementsAre("B:image", "BChild:image", "A:image", "A:text"));
}

// A steady frame places nothing; a change places exactly the elements it moves
// (the changed one and everything under it), and the draw list is made again
// only when what is drawn changed.
TEST_F(LayoutTest, OnlyWhatAChangeMovesIsLaidOutAgain) {
  struct Case {
    const char* what;
    std::function<void(LayoutTest&)> change;
    std::vector<std::string> placed;  // in hierarchy order
    // Separate from placed because the two are independent: moving a panel leaves the same items
    // in the same order, while switching an element off changes the list without placing anything.
    bool drawListRemade;
  };
  const Case cases[] = {
      {"nothing", [](LayoutTest&) {}, {}, false},
      {"a panel's anchors",
       [](LayoutTest& f) { f.RectOf("Panel").SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f}); },
       {"Panel", "Badge", "Dot", "Label"}, false},
      {"an anchor set to what it is", [](LayoutTest& f) { f.RectOf("Panel").SetAnchorMin({0.5f, 0.5f}); }, {}, false},
      {"a badge's pivot", [](LayoutTest& f) { f.RectOf("Panel/Badge").SetPivot({0, 0}); }, {"Badge", "Dot"}, false},
      {"a label's text", [](LayoutTest& f) { f.Label().SetText("Go on"); }, {"Label"}, false},
      {"a label's text set to what it is", [](LayoutTest& f) { f.Label().SetText("Go"); }, {}, false},
      {"an element moved by code",
       [](LayoutTest& f) { f.Get("Other").SetLocalPosition(f.Get("Other").LocalPosition() + glm::vec3(5, 0, 0)); },
       {"Other", "Child"}, false},
      {"a tween's punch scale", [](LayoutTest& f) { f.Get("Panel/Badge").SetLocalScale({1.2f, 1.2f, 1}); },
       {"Badge", "Dot"}, false},
      {"a marker put on a screen point", [](LayoutTest& f) { f.RectOf("Panel/Badge/Dot").SetScreenPosition({10, 10}); },
       {"Dot"}, false},
      {"an element switched off", [](LayoutTest& f) { f.Get("Other/Child").SetActive(false); }, {}, true},
      {"an image switched off", [](LayoutTest& f) { f.Get("Panel/Badge").GetComponent<Image>()->SetEnabled(false); },
       {}, true},
      {"an element moved under another parent",
       [](LayoutTest& f) { f.Get("Other/Child").SetParent(&f.Get("Panel"), false); }, {"Child"}, true},
      {"the window", [](LayoutTest& f) { f.SetWindow(1920, 1080); },
       {"Canvas", "Panel", "Badge", "Dot", "Label", "Other", "Child"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the window case, which leaves 1920×1080 behind, so each case starts at the same size
    // wherever it stands in the table.
    screen = {1280, 720};
    Object& canvas = MakeCanvas();
    Object& panel = MakeElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}});
    Object& badge = MakeElement(panel, "Badge", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
    badge.AddComponent<Image>();
    MakeElement(badge, "Dot", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    MakeElement(panel, "Label").AddComponent<Text>().SetText("Go");
    MakeElement(MakeElement(canvas, "Other"), "Child").AddComponent<Image>();
    // The first step places the new tree and the second has to find nothing left to do. Without
    // that baseline, leftover work would be counted as caused by the change.
    t.Step(2);
    ASSERT_EQ(ui.LastLayout().placed, 0) << "a steady frame placed something";
    // Taken before the change, so a rect that gets a new parent is still tracked by its pointer
    // and listed at its old place in the order.
    std::vector<std::pair<RectTransform*, std::uint64_t>> before;
    CollectRects(canvas, before);

    c.change(*this);
    t.Step();
    std::vector<std::string> placed;
    for (const auto& [rect, count] : before)
      if (rect->Placements() != count) placed.push_back(rect->GetObject().name);
    EXPECT_THAT(placed, ::testing::ElementsAreArray(c.placed));
    // The counters above show which rects of this canvas were placed; the total also has to match,
    // so nothing outside the list may have been placed.
    EXPECT_EQ(ui.LastLayout().placed, static_cast<int>(c.placed.size()));
    EXPECT_EQ(ui.LastLayout().drawListRemade, c.drawListRemade);
    t.Step();
    EXPECT_EQ(ui.LastLayout().placed, 0) << "the frame after the change placed something again";
    EXPECT_FALSE(ui.LastLayout().drawListRemade);
    // Destroyed rather than switched off, since Get finds objects by the canvas's name and the
    // next case makes another with the same one.
    t.world.Destroy(&canvas);
    t.Step();
  }
}

}  // namespace
}  // namespace jp::test
