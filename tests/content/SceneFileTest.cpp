// Scene files, templates and data assets: what loads, and the message for what does not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

struct Level {
  bool cutScene = false;
  int totalTarget = 0;
  std::string description;
  TemplateRef prefab;
};

class Panel : public Component {
 public:
  bool open = false;
  int count = 0;
  float speed = 1.5f;
  std::string label = "none";
  glm::vec3 offset{0};
  std::vector<int> steps;
  Ref<Object> target;
  Ref<Panel> other;
  SceneEvent onClick;
  TemplateRef coin;
  std::shared_ptr<const Level> level;
  std::vector<std::string> calls;
  int created = 0;

  void OnCreate() override { ++created; }
  void Show(bool on) { calls.push_back(on ? "Show(true)" : "Show(false)"); }
  void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
  void Add(int n) { calls.push_back("Add(" + std::to_string(n) + ")"); }
  void Ping() { calls.push_back("Ping"); }
};

class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() : dir(std::filesystem::temp_directory_path() / ("jp-content-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    registry.Add<Panel>("Panel")
        .Field("open", &Panel::open)
        .Field("count", &Panel::count)
        .Field("speed", &Panel::speed)
        .Field("label", &Panel::label)
        .Field("offset", &Panel::offset)
        .Field("steps", &Panel::steps)
        .Field("target", &Panel::target)
        .Field("other", &Panel::other)
        .Field("onClick", &Panel::onClick)
        .Field("coin", &Panel::coin)
        .Field("level", &Panel::level)
        .Op("Show", &Panel::Show)
        .Op("Say", &Panel::Say)
        .Op("Add", &Panel::Add)
        .Op("Ping", &Panel::Ping);
    registry.AddAsset<Level>("Level")
        .Field("cutScene", &Level::cutScene)
        .Field("totalTarget", &Level::totalTarget)
        .Field("description", &Level::description)
        .Field("prefab", &Level::prefab);
  }
  ~SceneFileTest() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir / file) << text;
  }
  // Loads scenes/s.json; returns the error, or "" on success (roots attached to the world).
  std::string Load(const std::string& text) {
    Write("scenes/s.json", text);
    std::vector<std::unique_ptr<Object>> roots;
    std::string error;
    if (!content.BuildSceneFile("scenes/s.json", t.world, roots, error)) {
      EXPECT_TRUE(roots.empty());
      return error;
    }
    for (auto& r : roots) t.world.Attach(std::move(r));
    return "";
  }

  std::filesystem::path dir;
  ComponentRegistry registry;
  Content content{dir, registry};
  TestWorld t;
};

TEST_F(SceneFileTest, FieldsReferencesAndEventsLoad) {
  Write("templates/coin.json", R"({"object": {"name": "Coin", "components": [{"type": "Panel", "count": 7}]}})");
  Write("level0.json", R"({"type": "Level", "fields": {"totalTarget": 3, "prefab": "templates/coin.json"}})");
  const std::string error = Load(R"({"objects": [
    {"name": "Canvas", "position": [1, 2, 3], "children": [
      {"name": "Play", "active": false, "components": [{"type": "Panel"}]},
      {"name": "Root", "tag": "Animal", "components": [{"type": "Panel", "open": true, "count": 4, "label": "x",
        "offset": [1, 2, 3], "steps": [1, 2], "target": "Canvas/Play", "other": "Canvas/Play",
        "coin": "templates/coin.json", "level": "level0.json",
        "onClick": [{"target": "Canvas/Play", "component": "Panel", "op": "Say", "arg": "GamePause"},
                    {"target": "Canvas/Root", "component": "Panel", "op": "Add", "arg": 2},
                    {"target": "Canvas/Root", "component": "Panel", "op": "Show", "dynamic": true}]}]}
    ]}]})");
  ASSERT_EQ(error, "");
  Object* root = t.world.FindObject("Canvas/Root");
  ASSERT_NE(root, nullptr);
  Panel& p = *root->GetComponent<Panel>();
  EXPECT_TRUE(p.open);
  EXPECT_EQ(p.count, 4);
  EXPECT_FLOAT_EQ(p.speed, 1.5f);  // the code's default stays when the file leaves it out
  EXPECT_EQ(root->tag, "Animal");
  EXPECT_EQ(p.target.Get(), t.world.FindObject("Canvas/Play"));
  EXPECT_EQ(p.other.Get(), t.world.FindObject("Canvas/Play")->GetComponent<Panel>());
  EXPECT_FLOAT_EQ(root->Position().x, 1.0f);
  ASSERT_TRUE(p.level);
  EXPECT_EQ(p.level->totalTarget, 3);
  EXPECT_FALSE(p.level->cutScene);

  p.onClick.Fire(&t.world.log, Argument{true});
  Panel& play = *t.world.FindObject("Canvas/Play")->GetComponent<Panel>();
  EXPECT_THAT(play.calls, ::testing::ElementsAre("Say(GamePause)"));
  EXPECT_THAT(p.calls, ::testing::ElementsAre("Add(2)", "Show(true)"));
  EXPECT_EQ(play.created, 0);  // switched off: not created yet

  // Two instances of a template are separate copies.
  Object* a = t.world.Instantiate(*p.coin);
  Object* b = t.world.Instantiate(*p.level->prefab, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<Panel>()->count, 7);
  EXPECT_EQ(a->GetComponent<Panel>()->created, 1);
  EXPECT_FLOAT_EQ(b->Position().x, 5.0f);
}

TEST_F(SceneFileTest, TemplateInternalReferencesPointIntoEachCopy) {
  Write("templates/pair.json", R"({"object": {"name": "Pair", "components": [{"type": "Panel", "target": "Pair/Child"}],
    "children": [{"name": "Child"}]}})");
  std::string error;
  TemplateRef tmpl = content.LoadTemplate("templates/pair.json", error);
  ASSERT_TRUE(tmpl) << error;
  Object* a = t.world.Instantiate(*tmpl);
  Object* b = t.world.Instantiate(*tmpl);
  EXPECT_EQ(a->GetComponent<Panel>()->target.Get(), a->Child(0));
  EXPECT_EQ(b->GetComponent<Panel>()->target.Get(), b->Child(0));
}

TEST_F(SceneFileTest, TemplateInstanceCanAddComponentsAndChildren) {
  Write("templates/base.json", R"({"object": {"name": "Base", "components": [{"type": "Panel", "count": 1}]}})");
  Write("templates/more.json", R"({"object": {"template": "templates/base.json", "name": "More",
    "components": [{"type": "Panel", "count": 2, "target": "More/Extra"}], "children": [{"name": "Extra"}]}})");
  std::string error;
  TemplateRef tmpl = content.LoadTemplate("templates/more.json", error);
  ASSERT_TRUE(tmpl) << error;
  Object* o = t.world.Instantiate(*tmpl);
  const auto panels = o->GetComponents<Panel>();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0]->count, 1);
  EXPECT_EQ(panels[1]->target.Get(), o->Child(0));
}

struct BrokenCase {
  const char* what;
  const char* scene;
  const char* message;
};

class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, FailsWithOneMessageAndLeavesNothing) {
  Write("templates/bad.json", R"({"object": {"name": "Bad", "components": [{"type": "Nope"}]}})");
  std::string expected = GetParam().message;
  if (expected == "MISSING_ASSET")
    expected = "scene scenes/s.json, object A, field Panel.level: asset none.json: cannot open " + (dir / "none.json").string();
  EXPECT_EQ(Load(GetParam().scene), expected) << GetParam().what;
  EXPECT_EQ(t.world.ActiveScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"malformed", R"({"objects": [)",
                   "scene scenes/s.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, "
                   "column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or "
                   "a literal"},
        BrokenCase{"unknown type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Buton"}]}]}]})",
                   "scene scenes/s.json, object A/B, field components[0].type: unknown component type Buton"},
        BrokenCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "colour": 1}]}]})",
                   "scene scenes/s.json, object A, field Panel.colour: Panel has no field colour"},
        BrokenCase{"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "count": "3"}]}]})",
                   "scene scenes/s.json, object A, field Panel.count: expected an integer, found a string"},
        // A price of 2147483648 must not come out as a debt.
        BrokenCase{"integer out of range", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "count": 2147483648}]}]})",
                   "scene scenes/s.json, object A, field Panel.count: expected an integer from -2147483648 to "
                   "2147483647, found 2147483648"},
        BrokenCase{"list element", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "steps": [1, 2.5]}]}]})",
                   "scene scenes/s.json, object A, field Panel.steps[1]: expected an integer, found a number"},
        BrokenCase{"dangling object", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "target": "A/Gone"}]}]})",
                   "scene scenes/s.json, object A, field Panel.target: no object A/Gone in this file"},
        BrokenCase{"missing component", R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Panel", "other": "A/B"}]}]})",
                   "scene scenes/s.json, object A, field Panel.other: no component Panel on that object"},
        BrokenCase{"event target", R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Panel", "onClick": [{"target": "A/B", "component": "Panel", "op": "Ping"}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].target: no component Panel on that object"},
        BrokenCase{"event op", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "A", "component": "Panel", "op": "Pong"}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].op: Panel has no operation Pong (it has: Add, Ping, Say, Show)"},
        BrokenCase{"event arg", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "A", "component": "Panel", "op": "Add", "arg": "two"}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].arg: expected an integer argument, found a string"},
        BrokenCase{"bad template", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "coin": "templates/bad.json"}]}]})",
                   "scene scenes/s.json, object A, field Panel.coin: template templates/bad.json, object Bad, field components[0].type: unknown component type Nope"},
        BrokenCase{"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "level": "none.json"}]}]})",
                   "MISSING_ASSET"},
        BrokenCase{"path escape", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "coin": "../x.json"}]}]})",
                   "scene scenes/s.json, object A, field Panel.coin: template ../x.json: file name \"../x.json\" must stay inside content/"},
        BrokenCase{"vector size", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                   "scene scenes/s.json, object A, field position: expected a list of 3 numbers, found a list of 2"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(SceneFileTest, AssetDefaultsAndTypeMismatch) {
  Write("plain.json", R"({"type": "Level"})");
  std::string error;
  auto level = content.LoadAsset<Level>("plain.json", error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->totalTarget, 0);
  EXPECT_EQ(level->prefab, nullptr);
  Write("wrong.json", R"({"type": "Level", "fields": {"totalTarget": true}})");
  EXPECT_FALSE(content.LoadAsset<Level>("wrong.json", error));
  EXPECT_EQ(error, "asset wrong.json, field totalTarget: expected an integer, found a boolean");
}

}  // namespace
}  // namespace jp::test

namespace jp::test {
namespace {

// "type" names the component in a file, so a field of that name could never be
// read: registering one fails at once instead of being silently unreachable.
TEST(RegistryTest, AFieldCalledTypeIsRefusedWhenRegistered) {
  ComponentRegistry registry;
  auto panel = registry.Add<Panel>("Panel");
  EXPECT_THROW(panel.Field("type", &Panel::label), std::logic_error);
  EXPECT_NO_THROW(panel.Field("caption", &Panel::label));
}

}  // namespace
}  // namespace jp::test
