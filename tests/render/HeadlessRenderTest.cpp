// Frames drawn offscreen and read back: a known scene (sky, ground, a coloured
// box, a UI image and a label) must show each of them where it belongs, on every
// quality preset, so that a black, empty or misplaced frame fails. Also batching,
// culling, texture scrolling and screenshots. Skips (with the reason) only where
// no GLES 3 context can be made.
#include <GLES3/gl3.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Water.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Builds small scenes in a test world, lets the real renderer draw them and judges the result by
// the colour of chosen pixels. A test picks a preset, adds its camera, parts and UI with the
// fixture's helpers, then calls Frame, which steps the world and copies the picture into pixels;
// Pixel looks only at that copy, so a change to the scene shows after the next Frame. The GL
// context is shared by the tests of a suite, while the world, the services and the renderer are
// new for each test. Expected positions come either from UI coordinates, which equal frame pixels
// here, or from the camera's own projection.
constexpr int kWidth = 320, kHeight = 180;

// Four white columns, then four black: stripes across a line that scrolls along U.
TextureImage Stripes() {
  // Every byte starts at 255, and the loop clears only red, green and blue of columns 4 to 7, so
  // the black stripes stay opaque.
  TextureImage image{8, 1, std::vector<std::uint8_t>(8 * 4, 255)};
  for (int x = 4; x < 8; ++x)
    for (int c = 0; c < 3; ++c) image.rgba[static_cast<std::size_t>(x * 4 + c)] = 0;
  return image;
}

// The engine's own textures and the stripes; what a test names besides is unknown.
const TextureLibrary& TestTextures() {
  // Built on first use and never deleted, so the reference handed to each test's Renderer stays
  // valid for the whole run.
  static const TextureLibrary* library = [] {
    auto* l = new TextureLibrary;
    l->Add("stripes", Stripes(), TextureWrap::RepeatAlong);
    return l;
  }();
  return *library;
}

class HeadlessRenderTest : public ::testing::Test {
 protected:
  // A failure here is not reported as one: the context goes back to null, the reason stays in
  // contextError_, and SetUp turns the pair into a skip for each test.
  static void SetUpTestSuite() {
    context_ = new OffscreenContext;
    if (!context_->Create(kWidth, kHeight, *contextError_)) {
      delete context_;
      context_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete context_;
    context_ = nullptr;
  }

  void SetUp() override {
    // The skip leaves SetUp at once, so nothing below touches GL without a context.
    if (!context_) GTEST_SKIP() << "no GLES 3 context on this machine, so no frame to check: " << *contextError_;
    std::string error;
    ASSERT_TRUE(renderer.Init(kWidth, kHeight, &error)) << error;
    t.world.SetService<Quality>(&quality);
    t.world.SetService<ScreenSize>(&screen);
    t.world.SetService<UiSystem>(&ui);
    t.world.AddSystem(&ui);
    t.world.AddSystem(&renderer);
  }
  // GoogleTest calls this after a skipped or failed SetUp too, so Shutdown also has to cope with a
  // renderer whose Init never ran or did not succeed.
  void TearDown() override { renderer.Shutdown(); }

  // Angles are in degrees, and a positive x tilts the view down: {90, 0, 0} looks straight at the
  // ground.
  Camera& AddCamera(glm::vec3 at, glm::vec3 euler) {
    Object& o = t.world.CreateObject("Camera");
    o.SetPosition(at);
    o.SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
  MeshRenderer& AddPart(Shape shape, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
    Object& o = t.world.CreateObject("Part");
    o.SetPosition(at);
    o.SetLocalScale(scale);
    return o.AddComponent<MeshRenderer>(shape, color);
  }
  Object& AddCanvas() {
    Object& root = t.world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    // One canvas unit is one frame pixel, which lets the tests use the same numbers for placing UI
    // and for reading pixels.
    root.AddComponent<Canvas>().scaleMode = CanvasScale::PixelSize;
    return root;
  }
  Object& AddUi(Object& canvas, const char* name, glm::vec2 at, glm::vec2 size) {
    Object& o = t.world.CreateObject(name, &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    // With anchors and pivot in the lower-left corner, at is the rect's own lower-left pixel. A
    // badge at {8, 8} of size {40, 40} covers pixels 8 to 47 both ways, so (20, 20) lies inside
    // it.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return o;
  }

  // Pixel (x, y) of the last frame, origin bottom-left.
  glm::ivec4 Pixel(int x, int y) {
    // Four bytes a pixel, rows from the bottom up: (20, 20) starts at byte (20 * 320 + 20) * 4 =
    // 25680. The row length is kWidth and nothing is range-checked, so this works only for frames
    // of the standard size and coordinates inside them.
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  void Frame(int frames = 1) {
    t.Step(frames);
    int w = 0, h = 0;
    // A failed ASSERT returns from Frame only; the calling test is marked as failed but carries on
    // with whatever pixels holds.
    ASSERT_TRUE(renderer.ReadPixels(pixels, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }

  static OffscreenContext* context_;
  static std::string* contextError_;
  TestWorld t;
  Quality quality;
  ScreenSize screen{kWidth, kHeight};
  UiSystem ui;
  Renderer renderer{TestTextures()};
  std::vector<std::uint8_t> pixels;
};

OffscreenContext* HeadlessRenderTest::context_ = nullptr;
std::string* HeadlessRenderTest::contextError_ = new std::string;

::testing::AssertionResult Dominant(glm::ivec4 px, int channel, const char* what) {
  // The two remaining colour channels, wrapping round: for blue (2) they are 0 and 1.
  const int other1 = px[(channel + 1) % 3], other2 = px[(channel + 2) % 3];
  // The lead of 25 leaves room for shading that differs between presets, while a black, white or
  // grey pixel fails whichever channel is asked for.
  if (px[channel] > other1 + 25 && px[channel] > other2 + 25) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": pixel (" << px.r << ", " << px.g << ", " << px.b << ") is not "
                                       << (channel == 0 ? "red" : channel == 1 ? "green" : "blue");
}

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in Test a second time.
class KnownSceneTest : public HeadlessRenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(KnownSceneTest, ShowsSkyGroundBoxAndUiWhereTheyBelong) {
  quality.SetQualityLevel(GetParam());
  // Over the 6 units to the box the line of sight drops 6 * tan(10°), about 1.06, to a height of
  // 0.94. The box centred at height 1 therefore appears near the middle, with sky above and ground
  // below.
  Camera& cam = AddCamera({0, 2, -6}, {10, 0, 0});
  cam.skyTopColor = {0.2f, 0.4f, 0.95f, 1};
  cam.skyHorizonColor = {0.3f, 0.5f, 0.95f, 1};
  Object& sun = t.world.CreateObject("Sun");
  sun.SetEulerAngles({50, 30, 0});
  Light& light = sun.AddComponent<Light>();
  // Fog would blend distant ground and sky towards another colour and blur the colour checks.
  light.fog = false;
  AddPart(Shape::Plane, {0, 0, 0}, {60, 1, 60}, {0.2f, 0.75f, 0.2f, 1});
  MeshRenderer& box = AddPart(Shape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.95f, 0.1f, 0.1f, 1});
  box.castsBlobShadow = true;
  Object& canvas = AddCanvas();
  AddUi(canvas, "Badge", {8, 8}, {40, 40}).AddComponent<Image>().color = {1, 0, 1, 1};
  Text& label = AddUi(canvas, "Label", {200, 140}, {110, 34}).AddComponent<Text>();
  label.text = "<b>Hi</b> there";
  label.fontSize = 24;
  label.color = {1, 1, 1, 1};
  Frame(2);

  EXPECT_TRUE(Dominant(Pixel(kWidth / 2, kHeight - 4), 2, "sky at the top"));
  EXPECT_TRUE(Dominant(Pixel(kWidth / 2, 6), 1, "ground at the bottom"));
  // Asked only after Frame, since the camera has the window's size once a frame has been drawn.
  const glm::vec3 boxOnScreen = cam.WorldToScreenPoint({0, 1, 0});
  EXPECT_TRUE(Dominant(Pixel(static_cast<int>(boxOnScreen.x), static_cast<int>(boxOnScreen.y)), 0, "the box"));
  const glm::ivec4 badge = Pixel(20, 20);
  EXPECT_GT(badge.r, 230);
  EXPECT_LT(badge.g, 30);
  EXPECT_GT(badge.b, 230);
  // Counts nearly white pixels in the label's rect. The sky behind has a green of at most 0.5,
  // about 128, so 235 picks out the letters alone. The rect holds 110 * 34 = 3740 pixels, and half
  // of that, 1870, is the limit above which it counts as a solid block.
  int bright = 0;
  for (int y = 140; y < 174; ++y)
    for (int x = 200; x < 310; ++x) bright += Pixel(x, y).g > 235;
  EXPECT_GT(bright, 40) << "the label's white letters are missing";
  EXPECT_LT(bright, 110 * 34 / 2) << "the label is a white block, not letters";
  EXPECT_GT(renderer.Stats().drawCalls, 3);
}

// One run for each preset from 0 to 3, named after the preset; GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryPreset, KnownSceneTest, ::testing::Range(0, 4),
                         [](const auto& info) { return Quality().Preset(info.param).name; });

// A window that nobody takes screenshots of gets its frames drawn straight into
// its own frame buffer, through every way the 3D view gets there (scaled, multisampled).
class UnkeptFrameTest : public HeadlessRenderTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnkeptFrameTest, IsDrawnWholeIntoThePresentTargetAndCannotBeReadBack) {
  quality.SetQualityLevel(GetParam());
  // A framebuffer of the test's own plays the window, so that what the renderer presents can be
  // read with plain GL calls.
  GLuint color = 0, depth = 0, window = 0;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
  glGenFramebuffers(1, &window);
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  renderer.SetPresentTarget(window);
  renderer.KeepFrames(false);

  Camera& cam = AddCamera({0, 2, -6}, {10, 0, 0});
  cam.skyTopColor = cam.skyHorizonColor = {0.2f, 0.4f, 0.95f, 1};
  AddPart(Shape::Plane, {0, 0, 0}, {60, 1, 60}, {0.2f, 0.75f, 0.2f, 1});
  AddPart(Shape::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {0.95f, 0.1f, 0.1f, 1});
  Object& canvas = AddCanvas();
  AddUi(canvas, "Badge", {8, 8}, {40, 40}).AddComponent<Image>().color = {1, 0, 1, 1};
  t.Step(2);

  // Sized before the read because glReadPixels writes 320 * 180 * 4 = 230400 bytes through a bare
  // pointer. Filling the fixture's buffer lets Pixel work here as it does after Frame, and the
  // zeros make a read that delivers nothing fail the colour checks.
  pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, window);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_TRUE(Dominant(Pixel(kWidth / 2, kHeight - 4), 2, "sky at the top"));
  const glm::vec3 boxOnScreen = cam.WorldToScreenPoint({0, 1, 0});
  EXPECT_TRUE(Dominant(Pixel(static_cast<int>(boxOnScreen.x), static_cast<int>(boxOnScreen.y)), 0, "the box"));
  EXPECT_GT(Pixel(20, 20).b, 230) << "the UI is missing";
  EXPECT_LT(Pixel(20, 20).g, 30) << "the UI is missing";

  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // Without a kept frame both ways of getting at the picture must refuse, and the screenshot must
  // say why.
  EXPECT_FALSE(renderer.ReadPixels(rgba, w, h));
  std::string error;
  EXPECT_FALSE(renderer.SaveScreenshot("/tmp/unkept.png", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("not kept"));

  // The renderer lets go of the framebuffer before it is deleted. The GL objects belong to the
  // context that later tests share, so they have to be freed here; the body uses only EXPECT, so a
  // failed check does not skip this.
  renderer.SetPresentTarget(0);
  renderer.KeepFrames(true);
  glDeleteFramebuffers(1, &window);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, UnkeptFrameTest, ::testing::Range(0, 4),
                         [](const auto& info) { return Quality().Preset(info.param).name; });

TEST_F(HeadlessRenderTest, OnBlobPresetsAPartFlaggedForItCastsASoftShadowUnderItself) {
  quality.SetQualityLevel(0);
  ASSERT_EQ(quality.Current().shadows, ShadowMode::Blob);
  Camera& cam = AddCamera({0, 8, 0}, {90, 0, 0});
  cam.useSkyGradient = false;
  // Unlit, so the floor has the same brightness all over and a darker spot can only come from a
  // blob. That is what allows the exact comparison beside the ball.
  AddPart(Shape::Plane, {0, 0, 0}, {60, 1, 60}, {0.8f, 0.8f, 0.8f, 1}).material.unlit = true;
  // A long body lying along X, a metre up: its blob is an oval along it.
  MeshRenderer& body = AddPart(Shape::Capsule, {0, 1, 0}, {0.5f, 0.8f, 0.5f}, {0.9f, 0.6f, 0.2f, 1});
  body.GetObject().SetEulerAngles({0, 0, 90});
  body.castsBlobShadow = true;
  body.blobShadowSize = 1;
  MeshRenderer& ball = AddPart(Shape::Sphere, {3, 1, 0}, glm::vec3(0.4f), {0.9f, 0.6f, 0.2f, 1});
  Frame();
  // Both points lie on the floor just outside their part as the camera sees it. The ray from
  // height 8 to z = 0.32 passes the body's height of 1 at 0.32 * 7 / 8 = 0.28 from its axis, so it
  // reads the floor and not the body.
  const glm::vec3 besideBody = cam.WorldToScreenPoint({0.3f, 0, 0.32f});
  const glm::vec3 besideBall = cam.WorldToScreenPoint({3.3f, 0, 0.3f});
  const glm::vec3 open = cam.WorldToScreenPoint({-3, 0, 2});
  const int ground = Pixel(static_cast<int>(open.x), static_cast<int>(open.y)).g;
  EXPECT_LT(Pixel(static_cast<int>(besideBody.x), static_cast<int>(besideBody.y)).g, ground - 40)
      << "no shadow beside the flagged part";
  EXPECT_EQ(Pixel(static_cast<int>(besideBall.x), static_cast<int>(besideBall.y)).g, ground)
      << "a part not flagged for it casts a blob";
  (void)ball;
}

TEST_F(HeadlessRenderTest, WithoutACameraTheUiStillDraws) {
  Object& canvas = AddCanvas();
  AddUi(canvas, "Badge", {100, 50}, {60, 60}).AddComponent<Image>().color = {0, 1, 1, 1};
  Frame();
  // An exact match: UI colours reach the frame without lighting or any other change.
  EXPECT_EQ(Pixel(130, 80), glm::ivec4(0, 255, 255, 255));
  EXPECT_LT(Pixel(10, 10).g, 60);
}

// The bounds of a label's green letters inside a window region (x0, y0 inclusive, x1, y1 exclusive);
// an empty box (x1 < x0) when there are none.
struct Ink {
  // Starts inside out, so the first letter pixel replaces all four bounds: after a single pixel at
  // (12, 30) the box is 12 to 12 by 30 to 30, with a width and height of 1. Both ends are
  // inclusive, and x1 still at -1 means no letter was found.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  int Height() const { return y1 - y0 + 1; }
  int Width() const { return x1 - x0 + 1; }
};

TEST_F(HeadlessRenderTest, TheTextScaleGrowsEveryLabelAndALongLabelShrinksToStayInsideItsRect) {
  Object& canvas = AddCanvas();
  struct Label {
    const char* text;
    glm::vec2 at, size;
    bool wrapping;
  };
  const Label labels[] = {
      {"Hi", {10, 100}, {140, 70}, false},                         // room to grow
      {"Go", {10, 20}, {140, 70}, true},                           // room to grow, wrapping
      {"A caption far too long", {170, 120}, {140, 30}, false},    // one line, too wide
      {"A hint that wraps onto more lines than fit", {170, 20}, {140, 60}, true},  // too tall
  };
  for (const Label& l : labels) {
    Text& text = AddUi(canvas, l.text, l.at, l.size).AddComponent<Text>();
    text.text = l.text;
    text.fontSize = 26;
    text.color = {0, 1, 0, 1};
    text.wrapping = l.wrapping;
    text.alignment = TextAlignment::MiddleCenter;
  }
  // The margin looks beyond the rect, so letters that spill over are measured instead of cut off.
  // Pixel does not check its range: with a margin of 8 the labels reach at most x = 317 and y =
  // 177, just inside the 320 by 180 frame. Moving a label or widening the margin has to keep to
  // that.
  auto inkOf = [&](const Label& l, int margin) {
    Ink ink;
    for (int y = static_cast<int>(l.at.y) - margin; y < static_cast<int>(l.at.y + l.size.y) + margin; ++y)
      for (int x = static_cast<int>(l.at.x) - margin; x < static_cast<int>(l.at.x + l.size.x) + margin; ++x) {
        const glm::ivec4 p = Pixel(x, y);
        if (p.g > 150 && p.r < 100) ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x), std::max(ink.y1, y)};
      }
    return ink;
  };
  // Measured before any SetTextScale call, as the reference for both scales.
  std::vector<Ink> normal;
  Frame();
  for (const Label& l : labels) normal.push_back(inkOf(l, 8));
  for (float scale : {0.85f, 1.25f}) {
    ui.SetTextScale(scale);
    Frame();
    for (std::size_t i = 0; i < 2; ++i) {
      const Ink ink = inkOf(labels[i], 8);
      // Letters 20 pixels high at normal size must measure 25 at scale 1.25, give or take 2.4.
      EXPECT_NEAR(ink.Height(), normal[i].Height() * scale, normal[i].Height() * 0.12f) << labels[i].text << " at " << scale;
    }
    for (std::size_t i = 2; i < 4; ++i) {
      const Label& l = labels[i];
      const Ink ink = inkOf(l, 8);
      // An empty box would pass the two upper-bound checks below, so a vanished label is caught
      // first.
      ASSERT_GE(ink.x1, 0) << l.text << " vanished at " << scale;
      EXPECT_GE(ink.x0, l.at.x - 1) << l.text << " at " << scale;
      EXPECT_LE(ink.x1, l.at.x + l.size.x) << l.text << " at " << scale;
      EXPECT_GE(ink.y0, l.at.y - 1) << l.text << " at " << scale;
      EXPECT_LE(ink.y1, l.at.y + l.size.y) << l.text << " at " << scale;
      // More than 84 of the 140 pixels must be used, so shrinking a label to almost nothing does
      // not count as fitting.
      EXPECT_GT(ink.Width(), l.size.x * 0.6f) << l.text << " shrank more than it had to at " << scale;
    }
  }
}

// Each image is 100 pixels square with its lower edge at y = 40, so a quarter fill is 25 pixels
// deep: x from 10 to 34 for the horizontal one, y from 40 to 64 for the vertical one. The probes
// sit well to either side of those edges.
TEST_F(HeadlessRenderTest, AFilledImageShowsOnlyItsFill) {
  Object& canvas = AddCanvas();
  for (auto [name, x, method] : {std::tuple{"H", 10, FillMethod::Horizontal}, std::tuple{"V", 110, FillMethod::Vertical},
                                 std::tuple{"R", 210, FillMethod::Radial360}}) {
    Image& img = AddUi(canvas, name, {static_cast<float>(x), 40}, {100, 100}).AddComponent<Image>();
    img.type = ImageType::Filled;
    img.fillMethod = method;
    img.fillAmount = 0.25f;
    img.color = {1, 1, 0, 1};
  }
  Frame();
  auto yellow = [&](int x, int y) { return Pixel(x, y).r > 200 && Pixel(x, y).g > 200 && Pixel(x, y).b < 60; };
  EXPECT_TRUE(yellow(20, 90));   // horizontal: the left quarter
  EXPECT_FALSE(yellow(60, 90));
  EXPECT_TRUE(yellow(160, 50));  // vertical: the bottom quarter
  EXPECT_FALSE(yellow(160, 100));
  // Radial from the bottom, clockwise: a quarter turn covers the lower-left part.
  EXPECT_TRUE(yellow(225, 55));
  // Seen from the centre at (260, 90), these are the lower-right and upper-left quarters, which
  // the turn has not reached.
  EXPECT_FALSE(yellow(295, 55));
  EXPECT_FALSE(yellow(225, 125));
}

TEST_F(HeadlessRenderTest, PartsWithTheSameMeshAndMaterialShareADrawAndHiddenOnesAreSkipped) {
  // This preset uses blob shadows and no part here asks for one, so shadows add nothing to the
  // counts.
  quality.SetQualityLevel(0);
  AddCamera({0, 20, -30}, {35, 0, 0});
  for (int i = 0; i < 200; ++i)
    AddPart(Shape::Box, {static_cast<float>(i % 20) - 10, 0.5f, static_cast<float>(i / 20)}, glm::vec3(0.6f),
            {0.8f, 0.6f, 0.3f, 1});
  for (int i = 0; i < 30; ++i) AddPart(Shape::Icosphere, {static_cast<float>(i) - 15, 0.5f, -5}, glm::vec3(1), {0.3f, 0.6f, 0.2f, 1});
  for (int i = 0; i < 25; ++i) AddPart(Shape::Box, {0, 0, -60.0f - static_cast<float>(i)}, glm::vec3(1), {1, 1, 1, 1});  // behind
  // Same shape and colour as the grid, so if it were drawn it would join that batch; only the
  // instance count would show it.
  AddPart(Shape::Box, {0, 0, 0}, glm::vec3(1), {0.8f, 0.6f, 0.3f, 1}).visible = false;
  Frame();
  // 200 boxes and 30 rocks. The 25 boxes at z = -60 and beyond lie behind the camera, which stands
  // at z = -30 and looks towards +z.
  EXPECT_EQ(renderer.Stats().instances, 230);
  EXPECT_LE(renderer.Stats().drawCalls, 3);  // sky, boxes, rocks
}

TEST_F(HeadlessRenderTest, ScrollingTheMainTextureOffsetMovesALinesStripes) {
  Camera& cam = AddCamera({0, 6, 0}, {90, 0, 0});
  cam.useSkyGradient = false;
  cam.clearColor = {0, 0, 0, 1};
  Object& path = t.world.CreateObject("Path");
  LineRenderer& line = path.AddComponent<LineRenderer>();
  line.alignment = LineAlignment::Ground;
  line.width = 1.5f;
  line.material.texture = "stripes";
  line.material.color = {1, 1, 1, 1};
  line.material.blend = BlendMode::Opaque;
  line.SetPositions({{-6, 0, 0}, {6, 0, 0}});
  Frame();
  std::vector<int> before;
  // Sixty samples along the middle row, which the line crosses because the camera looks straight
  // down on it.
  for (int x = 40; x < 280; x += 4) before.push_back(Pixel(x, kHeight / 2).r);
  // Half the texture is four of its eight columns, so white and black change places.
  line.GetMaterial().SetTextureOffset("_MainTex", {0.5f, 0});
  Frame();
  int changed = 0;
  for (int x = 40, i = 0; x < 280; x += 4, ++i) changed += std::abs(Pixel(x, kHeight / 2).r - before[static_cast<std::size_t>(i)]) > 40;
  EXPECT_GT(changed, 10) << "the stripes did not move with the texture offset";
  const auto [lo, hi] = std::minmax_element(before.begin(), before.end());
  // Shows that the line had light and dark parts to begin with, so the changes counted above are
  // stripes moving.
  EXPECT_GT(*hi - *lo, 80) << "no stripes along the line at all";
}

// Two stretches of a stream laid end to end with an overlap, seen from above: the join
// must look like the water either side of it (no pale shore across the stream, no
// overlap blended twice), while the sides keep their pale shore.
TEST_F(HeadlessRenderTest, StreamStretchesJoinWithoutASeam) {
  quality.SetQualityLevel(0);
  Camera& cam = AddCamera({0, 12, 0}, {90, 0, 0});
  cam.useSkyGradient = false;
  cam.clearColor = {0.3f, 0.25f, 0.1f, 1};
  // Each stretch is 10 long, so they cover x from -9.5 to 0.5 and from -0.5 to 9.5 and overlap for
  // one unit around the join at 0.
  for (float x : {-4.5f, 4.5f}) {
    Object& o = t.world.CreateObject("Stretch");
    o.SetPosition({x, 0, 0});
    Water& w = o.AddComponent<Water>();
    w.size = {10, 4};
    w.openEnds = true;
  }
  Frame();
  auto at = [&](glm::vec3 world) {
    const glm::vec3 p = cam.WorldToScreenPoint(world);
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The water is 4 wide, so z = 1.9 is 0.1 from its edge, inside the shore.
  const glm::ivec4 open = at({-4.5f, 0, 0}), join = at({0, 0, 0}), side = at({-4.5f, 0, 1.9f});
  // With no water at all the join and the open stretch would both show the backdrop and match. The
  // backdrop's blue is only about 25, so 100 proves that water was drawn.
  ASSERT_GT(open.b, 100) << "no water drawn over the brown backdrop";
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(join[c], open[c], 8) << "channel " << c << " at the join";
  EXPECT_GT(side.r, open.r + 20) << "the side has no pale shore";
}

TEST_F(HeadlessRenderTest, SavesTheFrameAsAPngOfTheWindowSize) {
  AddCamera({0, 2, -6}, {10, 0, 0});
  Frame();
  // The process id keeps test runs going on at the same time from overwriting each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("jp-shot-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(renderer.SaveScreenshot(file.string(), &error)) << error;
  std::ifstream in(file, std::ios::binary);
  // A PNG begins with an 8-byte signature that has "PNG" at bytes 1 to 3, then the header chunk's
  // length and type, so width and height stand at bytes 16 and 20. The zeroed buffer makes a file
  // that cannot be read fail the checks.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
  // PNG numbers have the high byte first: 0, 0, 1, 64 is 256 + 64 = 320.
  const auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), kWidth);
  EXPECT_EQ(be32(20), kHeight);
  std::filesystem::remove(file);

  EXPECT_FALSE(renderer.SaveScreenshot("/no/such/folder/shot.png", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("/no/such/folder/shot.png"));
}

TEST_F(HeadlessRenderTest, AResizedWindowGetsFramesOfItsNewSize) {
  quality.SetQualityLevel(0);  // a scaled view, where a one-pixel change may not change the view's size
  AddCamera({0, 2, -6}, {10, 0, 0});
  Object& canvas = AddCanvas();
  AddUi(canvas, "Badge", {0, 0}, {30, 30}).AddComponent<Image>().color = {1, 0, 1, 1};
  Frame();
  for (glm::ivec2 size : {glm::ivec2(322, 180), glm::ivec2(323, 180), glm::ivec2(200, 300)}) {
    renderer.Resize(size.x, size.y);
    // The renderer and the ScreenSize service are told separately and must agree. The world holds
    // the address of screen, so assigning to it is enough.
    screen = {size.x, size.y};
    t.Step();
    // Frame and Pixel assume the standard size, so this test reads into its own buffer and uses
    // the actual width as row length.
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
    ASSERT_EQ(glm::ivec2(w, h), size);
    // The green byte of pixel (10, 10), which is 0 in the magenta badge; at width 322 it is byte
    // (10 * 322 + 10) * 4 + 1 = 12921.
    EXPECT_EQ(rgba[(10 * static_cast<std::size_t>(w) + 10) * 4 + 1], 0) << "the UI badge is not where it belongs";
    // The last column is where a view still drawn at the old, narrower width would leave a gap.
    for (int x : {100, w - 1})
      EXPECT_GT(rgba[(static_cast<std::size_t>(h - 2) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 2], 150)
          << "no sky at column " << x << " of " << w;
  }
  renderer.Resize(kWidth, kHeight);
}

TEST_F(HeadlessRenderTest, CamerasLearnTheWindowSize) {
  Camera& cam = AddCamera({0, 0, 0}, {0, 0, 0});
  Frame();
  EXPECT_EQ(cam.pixelSize, glm::vec2(kWidth, kHeight));
}

TEST_F(HeadlessRenderTest, AnUnknownTextureDrawsWhiteAndWarnsOnce) {
  AddCamera({0, 2, -6}, {10, 0, 0});
  AddPart(Shape::Box, {0, 1, 0}, glm::vec3(1), {1, 1, 1, 1}).material.texture = "lava";
  // Several frames, so a warning repeated per frame would show; ElementsAre accepts exactly one
  // log line.
  Frame(3);
  EXPECT_THAT(t.LogTexts(), ::testing::ElementsAre("Renderer: no texture named \"lava\"; drawing it plain white"));
}

}  // namespace
}  // namespace jp::test
