// The render module's data: quality presets, the texture library, scene-file
// fields of the render components and their error messages, line points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TexturePaint.h"
#include "engine/render/Textures.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::HasSubstr;

// A level brings its own sun into a scene that has one: the higher priority lights the world.
TEST(LightTest, TheSunIsTheLiveLightOfHighestPriorityAndTheFirstOnATie) {
  TestWorld t;
  Light& scene = t.world.CreateObject("SceneSun").AddComponent<Light>();
  t.world.CreateObject("SameSun").AddComponent<Light>();
  // Both lights have the default priority here, so the one created first wins.
  EXPECT_EQ(FindSun(t.world), &scene);
  Object& levelSun = t.world.CreateObject("LevelSun");
  Light& level = levelSun.AddComponent<Light>();
  level.priority = 1;
  EXPECT_EQ(FindSun(t.world), &level);
  // Switching off the object is enough to take its light out of the choice, even though that light
  // keeps priority 1.
  levelSun.SetActive(false);
  EXPECT_EQ(FindSun(t.world), &scene);
}

TEST(QualityTest, DefaultPresetsRunFromLightestToRichest) {
  Quality q;
  // Stops the test on a short list. With three or more presets, the first and last are different
  // entries, so the strict comparisons below can hold. Presets in between are not compared.
  ASSERT_GE(q.PresetCount(), 3);
  const QualityPreset& low = q.Preset(0);
  const QualityPreset& rich = q.Preset(q.PresetCount() - 1);
  EXPECT_LT(low.resolutionScale, rich.resolutionScale);
  EXPECT_LT(low.msaa, rich.msaa);
  EXPECT_LT(low.effectDensity, rich.effectDensity);
  EXPECT_EQ(low.shadows, ShadowMode::Blob);
  EXPECT_EQ(rich.shadows, ShadowMode::Map);
}

TEST(QualityTest, ExpensiveChangesWaitUntilAskedFor) {
  Quality q;
  // Passing true applies the costly settings too, so Current() starts out fully on preset 0. The
  // held-back checks below compare against that state.
  q.SetQualityLevel(0, true);
  const unsigned before = q.Revision();
  q.SetQualityLevel(q.PresetCount() - 1, false);
  // The revision rises and the new level is reported at once, although part of the change is still
  // held back.
  EXPECT_GT(q.Revision(), before);
  EXPECT_EQ(q.GetQualityLevel(), q.PresetCount() - 1);
  EXPECT_EQ(q.Current().msaa, q.Preset(0).msaa);  // held back
  EXPECT_EQ(q.Current().shadowMapSize, q.Preset(0).shadowMapSize);
  EXPECT_EQ(q.Current().shadows, ShadowMode::Map);  // the cheap part took effect
  // Asking for the level already set must not be a no-op: with true it applies what the earlier
  // call held back.
  q.SetQualityLevel(q.PresetCount() - 1, true);
  EXPECT_EQ(q.Current().msaa, q.Preset(q.PresetCount() - 1).msaa);
}

TEST(QualityTest, OutOfRangeLevelsClampToTheList) {
  Quality q;
  // Levels are indices from 0 to PresetCount() - 1, so with three presets 99 would become 2.
  q.SetQualityLevel(99);
  EXPECT_EQ(q.GetQualityLevel(), q.PresetCount() - 1);
  q.SetQualityLevel(-3);
  EXPECT_EQ(q.GetQualityLevel(), 0);
}

// A 2x1 texture given as pixels: red, then clear.
TextureImage TwoPixels() { return {2, 1, {255, 0, 0, 255, 0, 0, 0, 0}}; }

TEST(TextureLibraryTest, HoldsTheRenderersOwnTexturesAndWhatIsRegistered) {
  TextureLibrary library;
  library.Add("moss", TwoPixels(), TextureWrap::Repeat);
  // This form of Add takes a function that makes the image instead of finished pixels. No wrap
  // mode is passed, and Wrap reports Clamp for it below.
  library.Add("dot", [] { return paint::Shape([](glm::vec2 p) { return paint::Circle(p, {0, 0}, 0.5f); }, 8); });
  // The library's own three names come first, then added ones in the order of registration. The
  // error messages expected at the end of the file list names in this order too.
  EXPECT_THAT(library.Names(), ::testing::ElementsAre("white", "sparkle", "soft_circle", "moss", "dot"));
  for (const std::string& name : library.Names()) {
    TextureImage image;
    ASSERT_TRUE(library.Get(name, image)) << name;
    ASSERT_GT(image.width, 0) << name;
    // Four bytes a pixel: the 2x1 "moss" must hold 2 * 1 * 4 = 8.
    EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4)) << name;
  }
  TextureImage moss;
  library.Get("moss", moss);
  EXPECT_EQ(moss.rgba, TwoPixels().rgba);
  EXPECT_EQ(library.Wrap("moss"), TextureWrap::Repeat);
  EXPECT_EQ(library.Wrap("dot"), TextureWrap::Clamp);
  TextureImage image;
  EXPECT_FALSE(library.Get("no_such_texture", image));
  // A failed Get leaves the caller's empty image empty.
  EXPECT_TRUE(image.rgba.empty());
  EXPECT_FALSE(library.Has("no_such_texture"));
}

TEST(TextureLibraryTest, RefusesANameTwiceANamelessTextureBadPixelsAndLateAdds) {
  struct Case {
    const char* what;
    std::function<void(TextureLibrary&)> add;
    const char* message;
  };
  // "white" is refused on its first Add because a new library already holds that name. "torn"
  // claims 4x4 pixels, which takes 64 bytes, but brings 4.
  const std::vector<Case> cases = {
      {"a name of its own", [](TextureLibrary& l) { l.Add("moss", TwoPixels()); l.Add("moss", TwoPixels()); },
       "texture \"moss\" is registered twice"},
      {"a name of the engine's", [](TextureLibrary& l) { l.Add("white", TwoPixels()); },
       "texture \"white\" is registered twice"},
      {"no name", [](TextureLibrary& l) { l.Add("", TwoPixels()); }, "a texture needs a name"},
      {"pixels short of the size", [](TextureLibrary& l) { l.Add("torn", TextureImage{4, 4, {0, 0, 0, 0}}); },
       "texture \"torn\": its pixels do not match its size"},
      {"after Prepare", [](TextureLibrary& l) { l.Prepare(); l.Add("late", TwoPixels()); },
       "texture \"late\" is registered after the textures were prepared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new library for each case, so names added or a Prepare call in one case cannot cause the
    // error in the next.
    TextureLibrary library;
    try {
      c.add(library);
      // Reached only if nothing was thrown. An exception that is not a logic_error passes the
      // catch below, and gtest reports it as a failure.
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(TextureLibraryTest, PreparedTexturesAreTheDrawnOnesUnderTheirOwnNames) {
  TextureLibrary library;
  library.Add("moss", TwoPixels());
  library.Prepare();
  library.Prepare();  // a second call starts nothing more
  for (const std::string& name : library.Names()) {
    // Get is called after Prepare and Draw makes the image again, so a prepared picture stored
    // under the wrong name would show up as a difference.
    TextureImage prepared, drawn;
    ASSERT_TRUE(library.Get(name, prepared)) << name;
    ASSERT_TRUE(library.Draw(name, drawn)) << name;
    EXPECT_EQ(prepared.width, drawn.width) << name;
    EXPECT_TRUE(prepared.rgba == drawn.rgba) << name;
  }
  TextureImage image;
  EXPECT_FALSE(library.Get("no_such_texture", image));
}

TEST(MaterialTest, OnlyTheMainTexturePropertyMovesTheOffset) {
  Material m;
  m.SetTextureOffset("_MainTex", {-1.5f, 0});
  // Comes after the "_MainTex" call on purpose: if the property name were ignored, {9, 9} would
  // replace the offset checked below.
  m.SetTextureOffset("_BumpMap", {9, 9});
  EXPECT_EQ(m.offset, glm::vec2(-1.5f, 0));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(-1.5f, 0));
}

TEST(LineRendererTest, PointCountAndOutOfRangeIndicesAreSafe) {
  LineRenderer line;
  // Three points make 0 to 2 the valid indices, so 3 is the first one past the end.
  line.SetPositionCount(3);
  line.SetPosition(1, {1, 2, 3});
  line.SetPosition(3, {9, 9, 9});  // past the end: ignored
  line.SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line.GetPosition(1), glm::vec3(1, 2, 3));
  // Reading outside the range gives the zero vector, not an error.
  EXPECT_EQ(line.GetPosition(7), glm::vec3(0));
  line.SetPositionCount(2);
  EXPECT_EQ(line.PositionCount(), 2);
  line.SetPositionCount(-4);
  EXPECT_EQ(line.PositionCount(), 0);
}

// Writes component JSON into template files in a temporary folder and loads them through Content,
// with the render and UI types registered on one texture library. Each test gets a fresh fixture,
// and the folder is deleted after it.
class RenderSceneFileTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test programs running at the same time from deleting
  // each other's files. The types are registered after content was built on the registry, but
  // before the first Load.
  RenderSceneFileTest()
      : dir(std::filesystem::temp_directory_path() / ("jp-render-" + std::to_string(::getpid()))),
        content(dir, registry) {
    std::filesystem::create_directories(dir / "templates");
    // A texture of the test's own beside the built-in three; the expected error messages list it
    // fourth.
    textures.Add("leaves", TwoPixels(), TextureWrap::Repeat);
    RegisterRenderTypes(registry, textures);
    RegisterUiTypes(registry, textures);  // an image's sprite is a texture name too
  }
  ~RenderSceneFileTest() override { std::filesystem::remove_all(dir); }
  // Puts the text unchanged into the components array, so it must be one JSON object or several
  // separated by commas. The counter gives each call its own file.
  TemplateRef Load(const std::string& components, std::string& error) {
    const std::string file = "templates/t" + std::to_string(counter++) + ".json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadTemplate reads it.
    std::ofstream(dir / file) << R"({"object": {"name": "Prop", "components": [)" << components << "]}}";
    return content.LoadTemplate(file, error);
  }
  // Declaration order matters: content is built from dir and registry, so both come before it. The
  // world comes last and is therefore destroyed first, while the registry and textures still
  // exist.
  std::filesystem::path dir;
  TextureLibrary textures;
  ComponentRegistry registry;
  Content content;
  int counter = 0;
  TestWorld t;
};

TEST_F(RenderSceneFileTest, MeshRendererFieldsReachItsMaterial) {
  std::string error;
  // The JSON is flat, but its fields land in two places: shape and the two flags on the component,
  // the rest in its material.
  TemplateRef tmpl = Load(R"({"type": "MeshRenderer", "shape": "Icosphere", "flatShading": true,
      "color": "#336699", "texture": "leaves", "tiling": [2, 3], "offset": [0.5, 0], "castsBlobShadow": true,
      "blend": "Transparent"})", error);
  ASSERT_TRUE(tmpl) << error;
  Object* o = t.world.Instantiate(*tmpl);
  auto* mr = o->GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  EXPECT_EQ(mr->shape, Shape::Icosphere);
  EXPECT_TRUE(mr->flatShading && mr->castsBlobShadow);
  // The green byte of #336699 is 0x66 = 102, and 102 / 255 = 0.4: channels run from 0 to 1 with no
  // gamma conversion.
  EXPECT_NEAR(mr->material.color.g, 0.4f, 1e-3f);
  EXPECT_EQ(mr->material.texture, "leaves");
  EXPECT_EQ(mr->material.tiling, glm::vec2(2, 3));
  EXPECT_EQ(mr->material.offset, glm::vec2(0.5f, 0));
  EXPECT_EQ(mr->material.blend, BlendMode::Transparent);
}

// One component's JSON with a single bad field, and the text its error must contain.
struct BadField {
  const char* component;
  const char* message;
};

class BadRenderFieldTest : public RenderSceneFileTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadRenderFieldTest, NamesTheFieldAndWhatWouldDo) {
  std::string error;
  EXPECT_FALSE(Load(GetParam().component, error));
  // A substring match, so the error may carry more text around the message.
  EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// The shape message breaks off after "Sphere", so shapes may be added behind it. The texture lists
// are closed by their bracket, so another built-in texture means changing both. The Image case
// shows that UI types look names up in the same library.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadRenderFieldTest,
    ::testing::Values(
        BadField{R"({"type": "MeshRenderer", "shape": "Cube"})", "field MeshRenderer.shape: unknown shape \"Cube\" (one of: Box, Sphere"},
        BadField{R"({"type": "MeshRenderer", "texture": "lava"})", "field MeshRenderer.texture: unknown texture \"lava\" (one of: white, sparkle, soft_circle, leaves)"},
        BadField{R"({"type": "Image", "sprite": "lava"})", "field Image.sprite: unknown texture \"lava\" (one of: white, sparkle, soft_circle, leaves)"},
        BadField{R"({"type": "LineRenderer", "alignment": "Up"})", "field LineRenderer.alignment: unknown value \"Up\" (one of: View, Ground)"},
        BadField{R"({"type": "Camera", "fieldOfView": "wide"})", "field Camera.fieldOfView: expected a number"},
        BadField{R"({"type": "Light", "color": "#12"})", "field Light.color: expected a colour"}));

}  // namespace
}  // namespace jp::test
