// The animal templates and the sandbox scene as the game loads them: every
// template builds, stands on the ground, carries the parts its animator moves,
// and the player's animals carry what the game relies on.
#include <filesystem>

#include "engine/anim/AnimTypes.h"
#include "engine/animal/AnimalTypes.h"
#include "engine/animal/FollowRig.h"
#include "engine/content/Content.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Textures.h"
#include "game/art/GameTextures.h"
#include "engine/ui/UiTypes.h"
#include "tests/animal/AnimalFixture.h"

namespace jp::test {
namespace {

// Takes JSON from the content folder through the component registry and checks the live objects
// that come out. The fixture registers the component types before any test loads a file; Spawn
// then turns a template into an object in a headless world, and LowestPoint measures its meshes.
// The folder is looked for under JP_SOURCE_DIR, or under the working directory when that is unset.
// One test measures the animals as built, without running a frame, while the other two step the
// world first.
std::filesystem::path ContentDir() {
  const char* source = std::getenv("JP_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

// The lowest point of every shape below `o`, in world space. Primitive shapes
// fit their object's unit box, the capsule a 1 x 2 x 1 one.
void LowestPoint(const Object& o, float& lowest) {
  if (const MeshRenderer* mr = o.GetComponent<MeshRenderer>()) {
    // Half the mesh's height in its own space: a capsule is 2 tall and reaches from -1 to 1, the
    // other shapes from -0.5 to 0.5.
    const float halfY = mr->shape == Shape::Capsule ? 1.0f : 0.5f;
    const glm::mat4 m = o.WorldMatrix();
    // The three low bits of i pick the signs of x, y and z, so i = 5 gives x = 0.5, y = -halfY, z
    // = 0.5.
    for (int i = 0; i < 8; ++i) {
      const glm::vec4 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? halfY : -halfY, i & 4 ? 0.5f : -0.5f, 1};
      // Round shapes reach their box's bottom only at its middle: use the box
      // for boxes and cylinders, the centre line for the rest.
      const bool round = mr->shape == Shape::Sphere || mr->shape == Shape::Icosphere || mr->shape == Shape::Capsule;
      // A unit sphere tilted by 45 degrees has a box corner about 0.71 below its centre though its
      // surface reaches only 0.5 down, so the corner would report feet sunk in the ground.
      const glm::vec4 p = round ? glm::vec4(0, corner.y, 0, 1) : corner;
      lowest = std::min(lowest, (m * p).y);
    }
  }
  for (std::size_t i = 0; i < o.ChildCount(); ++i) LowestPoint(*o.Child(i), lowest);
}

class TemplatesTest : public ::testing::Test {
 protected:
  TemplatesTest() : content(ContentDir(), registry) {
    AddGameTextures(textures);
    RegisterUiTypes(registry, textures);
    RegisterRenderTypes(registry, textures);
    RegisterPhysicsTypes(registry);
    RegisterAnimTypes(registry);
    RegisterAnimalTypes(registry);
  }
  Object* Spawn(const std::string& file, const glm::vec3& at) {
    std::string error;
    TemplateRef t = content.LoadTemplate(file, error);
    // EXPECT, because ASSERT can only return from a void function. A file that fails to load gives
    // null, which callers must check.
    EXPECT_TRUE(t) << error;
    return t ? w.t.world.Instantiate(*t, at, glm::quat(1, 0, 0, 0)) : nullptr;
  }
  TextureLibrary textures;  // the sandbox scene's ground is the game's grass
  ComponentRegistry registry;
  Content content;
  // Declared last so that it is destroyed first, while the content, registry and textures still
  // exist.
  AnimalWorld w;
};

struct TemplateCase {
  const char* file;
  bool player;
  bool fourLegs;
};

TEST_F(TemplatesTest, EveryAnimalBuildsStandsOnTheGroundAndHasItsParts) {
  const TemplateCase cases[] = {
      {"templates/animals/lion.json", true, true},     {"templates/animals/lioness.json", true, true},
      {"templates/animals/cub.json", true, true},      {"templates/animals/elder_lion.json", true, true},
      {"templates/animals/hyena.json", false, true},   {"templates/animals/zebra.json", false, true},
      {"templates/animals/warthog.json", false, true}, {"templates/animals/bird.json", false, false},
  };
  float x = 0;
  for (const TemplateCase& c : cases) {
    // The animals stay in the world until the test ends, so they stand 5 apart, from x = 5 to x =
    // 40.
    Object* animal = Spawn(c.file, {x += 5, 0, 0});
    ASSERT_NE(animal, nullptr) << c.file;
    Animator* animator = animal->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr) << c.file;
    for (anim::Part part : {anim::Part::Model, anim::Part::Body, anim::Part::Head, anim::Part::Tail, anim::Part::LegBL,
                            anim::Part::LegBR})
      EXPECT_TRUE(animator->HasPart(part)) << c.file << " lacks " << anim::PartName(part);
    if (c.fourLegs) {
      EXPECT_TRUE(animator->HasPart(anim::Part::LegFL) && animator->HasPart(anim::Part::LegFR)) << c.file;
      EXPECT_TRUE(animator->HasPart(anim::Part::Mouth)) << c.file;
    }
    // Starts far above anything real; an animal without a single mesh keeps this value and fails
    // the check too.
    float lowest = 1e9f;
    LowestPoint(*animal, lowest);
    EXPECT_NEAR(lowest, 0, 0.04f) << c.file << ": feet above or below the ground";

    AnimalController* controller = animal->GetComponent<AnimalController>();
    EXPECT_EQ(controller != nullptr, c.player) << c.file;
    if (!c.player) continue;
    EXPECT_TRUE(controller->playerControlled) << c.file;
    EXPECT_EQ(animal->tag, "Animal") << c.file;
    ASSERT_TRUE(controller->attackCollider) << c.file;
    EXPECT_EQ(controller->attackCollider->tag, "Attack") << c.file;
    EXPECT_FALSE(controller->attackCollider->ActiveSelf()) << c.file;
    EXPECT_NE(animal->Find("PathStart"), nullptr) << c.file;
  }
}

TEST_F(TemplatesTest, PlayerAnimalsWalkOnTheGroundFromTheirTemplates) {
  w.Ground();
  for (const char* file : {"templates/animals/lion.json", "templates/animals/cub.json"}) {
    // Half a unit up, so that being at y = 0 a second later means it came down and landed.
    Object* animal = Spawn(file, {0, 0.5f, 0});
    ASSERT_NE(animal, nullptr);
    AnimalController& c = *animal->GetComponent<AnimalController>();
    // The templates come player-controlled; this is switched off so that the movement comes from
    // SetMove and not from the input.
    c.playerControlled = false;
    c.SetMove({0, 1});
    w.t.StepSeconds(1);
    EXPECT_NEAR(animal->Position().y, 0, 0.01f) << file;
    EXPECT_GT(animal->Position().z, 1) << file;
    EXPECT_EQ(animal->GetComponent<Animator>()->CurrentState(), "Walk") << file;
    w.t.world.Destroy(animal);
    w.t.Step();
  }
}

TEST_F(TemplatesTest, SandboxSceneLoadsAndPutsTheCameraBehindTheLion) {
  std::vector<std::unique_ptr<Object>> roots;
  std::string error;
  ASSERT_TRUE(content.BuildSceneFile("scenes/sandbox.json", w.t.world, roots, error)) << error;
  // The scene's roots are built detached and join the world here, before the first step.
  for (auto& r : roots) w.t.world.Attach(std::move(r));
  w.t.StepSeconds(1);
  Object* lion = w.t.world.FindObject("Lion");
  ASSERT_NE(lion, nullptr);
  EXPECT_NEAR(lion->Position().y, 0, 0.01f);
  Object* camera = w.t.world.FindObject("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_LT(camera->Position().z, lion->Position().z - 3);
  for (const LogLine& line : w.t.world.log.Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

}  // namespace
}  // namespace jp::test
