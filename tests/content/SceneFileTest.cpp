// Scene files, templates and data assets: what loads, and the message for what does not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Placement.h"
#include "engine/core/CommandTable.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// A data asset type: the fixture registers it with AddAsset, and Panel points at it through a
// shared const pointer. The initial values here are what a file without "fields" yields, and
// prefab lets one asset pull in a template in turn.
struct Level {
  bool cutScene = false;
  int totalTarget = 0;
  std::string description;
  TemplateRef prefab;
};

// A component with a field of each kind the tests need from the loader: plain values, a vector, a
// list, references, an event, a template and an asset. Its operations only append to calls, so a
// test can read which ones an event ran, in what order and with what argument.
class Panel : public Component {
 public:
  bool open = false;
  int count = 0;
  // The default is not zero, so a test can tell a field left alone from one that was reset.
  float speed = 1.5f;
  std::string label = "none";
  glm::vec3 offset{0};
  std::vector<int> steps;
  // In a file, target and other are both written as an object path such as "Canvas/Play". For
  // target the object itself is the result; for other the loader must also find a Panel on that
  // object, and it reports an error if there is none.
  Ref<Object> target;
  Ref<Panel> other;
  SceneEvent onClick;
  TemplateRef coin;
  std::shared_ptr<const Level> level;
  std::vector<std::string> calls;
  int created = 0;

  // Counts creations, so a test can check that an instantiated object was created once and that a
  // switched-off one has not been created at all.
  void OnCreate() override { ++created; }
  void Show(bool on) { calls.push_back(on ? "Show(true)" : "Show(false)"); }
  void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
  void Add(int n) { calls.push_back("Add(" + std::to_string(n) + ")"); }
  void Ping() { calls.push_back("Ping"); }
  // Has the same signature as Say, but the fixture ties it to the commands Open and Close. An
  // event that names Send is therefore checked for its argument's value while loading, where Say
  // takes whatever string it is given.
  void Send(const std::string& command) { calls.push_back("Send(" + command + ")"); }
};

// Gives each test its own content folder, registry, loader and world. Tests write their files with
// Write, then load a scene through Load or call content directly for templates and assets.
class SceneFileTest : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files. The member content is already constructed when this body runs, so the types are
  // registered after it was handed the registry, but before any test loads a file.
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
        .Op("Ping", &Panel::Ping)
        .Op("Send", &Panel::Send)
        .Commands("Send", {"Open", "Close"});
    // Registered apart from the components: "Level" is the "type" of a whole asset file, not of an
    // entry in an object's component list.
    registry.AddAsset<Level>("Level")
        .Field("cutScene", &Level::cutScene)
        .Field("totalTarget", &Level::totalTarget)
        .Field("description", &Level::description)
        .Field("prefab", &Level::prefab);
  }
  // Removes everything the test wrote, so a later test in the same process, which gets the same
  // folder name, starts without old files.
  ~SceneFileTest() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& file, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens the file. An existing file is replaced. The folder must exist
    // already: the root, scenes/ and templates/ do.
    std::ofstream(dir / file) << text;
  }
  // Loads scenes/s.json; returns the error, or "" on success (roots attached to the world).
  std::string Load(const std::string& text) {
    Write("scenes/s.json", text);
    std::vector<std::unique_ptr<Object>> roots;
    std::string error;
    // The new objects belong to roots, not to the world, until they are attached below. A scene
    // that fails halfway can so be dropped without a trace in the world.
    if (!content.BuildSceneFile("scenes/s.json", t.world, roots, error)) {
      // Checked here so that each test with a failing scene also proves that no half-built objects
      // are handed back.
      EXPECT_TRUE(roots.empty());
      return error;
    }
    // Hands ownership to the world. From here on FindObject can reach the objects by path, and the
    // Ref fields can be compared with what it returns.
    for (auto& r : roots) t.world.Attach(std::move(r));
    return "";
  }

  // The order of these members matters: content is initialised from dir and registry, so both must
  // be declared before it. Destruction runs the other way, so the world goes first, while the
  // registry and the loader still exist.
  std::filesystem::path dir;
  ComponentRegistry registry;
  Content content{dir, registry};
  TestWorld t;
};

TEST_F(SceneFileTest, FieldsReferencesAndEventsLoad) {
  // The count of 7 differs from the default 0 and from the 4 on Canvas/Root, so the check on the
  // instance below can only pass if the value came from this template.
  Write("templates/coin.json", R"({"object": {"name": "Coin", "components": [{"type": "Panel", "count": 7}]}})");
  Write("level0.json", R"({"type": "Level", "fields": {"totalTarget": 3, "prefab": "templates/coin.json"}})");
  // One scene that uses each kind of field at once. Canvas/Play is switched off but still serves
  // as the target of references and of an event. The three onClick entries cover a fixed string, a
  // fixed integer and a value that arrives when the event fires.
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
  // Must stop the test, since the next line dereferences the pointer.
  ASSERT_NE(root, nullptr);
  Panel& p = *root->GetComponent<Panel>();
  EXPECT_TRUE(p.open);
  EXPECT_EQ(p.count, 4);
  EXPECT_FLOAT_EQ(p.speed, 1.5f);  // the code's default stays when the file leaves it out
  EXPECT_EQ(root->tag, "Animal");
  EXPECT_EQ(p.target.Get(), t.world.FindObject("Canvas/Play"));
  EXPECT_EQ(p.other.Get(), t.world.FindObject("Canvas/Play")->GetComponent<Panel>());
  // Root has no position of its own in the file, so the 1 comes from its parent Canvas at [1, 2,
  // 3]: Position() is in world space.
  EXPECT_FLOAT_EQ(root->Position().x, 1.0f);
  ASSERT_TRUE(p.level);
  EXPECT_EQ(p.level->totalTarget, 3);
  EXPECT_FALSE(p.level->cutScene);

  // Only the entry marked "dynamic" receives the true passed here, giving Show(true). The other
  // two keep the arguments from the file, giving Say(GamePause) and Add(2).
  p.onClick.Fire(&t.world.log, Argument{true});
  Panel& play = *t.world.FindObject("Canvas/Play")->GetComponent<Panel>();
  // The call arrives although Play is switched off: an event reaches its target component whether
  // or not that object is active.
  EXPECT_THAT(play.calls, ::testing::ElementsAre("Say(GamePause)"));
  // Both calls land on the same Panel, so this also pins that the entries run in the order of the
  // file.
  EXPECT_THAT(p.calls, ::testing::ElementsAre("Add(2)", "Show(true)"));
  EXPECT_EQ(play.created, 0);  // switched off: not created yet

  // Two instances of a template are separate copies.
  Object* a = t.world.Instantiate(*p.coin);
  // Reaches the same template file by the other route, through the level asset's prefab, and
  // places the copy. The quaternion has w first, so (1, 0, 0, 0) means no rotation.
  Object* b = t.world.Instantiate(*p.level->prefab, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<Panel>()->count, 7);
  EXPECT_EQ(a->GetComponent<Panel>()->created, 1);
  EXPECT_FLOAT_EQ(b->Position().x, 5.0f);
}

TEST_F(SceneFileTest, TemplateInternalReferencesPointIntoEachCopy) {
  // A path inside a template starts at the template's own root name, here Pair, just as a path in
  // a scene starts at a root object.
  Write("templates/pair.json", R"({"object": {"name": "Pair", "components": [{"type": "Panel", "target": "Pair/Child"}],
    "children": [{"name": "Child"}]}})");
  std::string error;
  TemplateRef tmpl = content.LoadTemplate("templates/pair.json", error);
  ASSERT_TRUE(tmpl) << error;
  Object* a = t.world.Instantiate(*tmpl);
  Object* b = t.world.Instantiate(*tmpl);
  // Both copies were built from one loaded template. If the reference were resolved once and
  // shared, the two targets would be equal and at least one of these two checks would fail.
  EXPECT_EQ(a->GetComponent<Panel>()->target.Get(), a->Child(0));
  EXPECT_EQ(b->GetComponent<Panel>()->target.Get(), b->Child(0));
}

TEST_F(SceneFileTest, TemplateInstanceCanAddComponentsAndChildren) {
  Write("templates/base.json", R"({"object": {"name": "Base", "components": [{"type": "Panel", "count": 1}]}})");
  // This instance renames the root to More, and its own paths use the new name: More/Extra is the
  // child added here, not something in base.json.
  Write("templates/more.json", R"({"object": {"template": "templates/base.json", "name": "More",
    "components": [{"type": "Panel", "count": 2, "target": "More/Extra"}], "children": [{"name": "Extra"}]}})");
  std::string error;
  TemplateRef tmpl = content.LoadTemplate("templates/more.json", error);
  ASSERT_TRUE(tmpl) << error;
  Object* o = t.world.Instantiate(*tmpl);
  const auto panels = o->GetComponents<Panel>();
  // A component listed beside "template" is added even when the template has one of the same type;
  // it does not replace it. The template's own comes first, so the counts run 1, then 2. Changing
  // an existing component is what "fields" is for, as the next test shows.
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0]->count, 1);
  EXPECT_EQ(panels[1]->target.Get(), o->Child(0));
}

// A level places props: template instances that set fields of the template's
// components and turn and size the prop, with references into the level itself.
TEST_F(SceneFileTest, InstanceFieldsOverrideTheTemplatesComponents) {
  Write("templates/prop.json", R"({"object": {"name": "Prop", "rotation": [10, 0, 0],
    "components": [{"type": "Panel", "count": 1, "label": "kept"}],
    "children": [{"name": "Top", "children": [{"name": "Leaf", "components": [{"type": "Panel", "count": 2}]}]}]}})");
  // In a key of "fields" the last part is the component type and what precedes it is a child path
  // below the instance. So "Panel" is on P itself and "Top/Leaf/Panel" is on P/Top/Leaf. The
  // target "Level/Sign" is a path of the scene, not of the template.
  const std::string error = Load(R"({"objects": [{"name": "Level", "children": [
    {"name": "Sign"},
    {"template": "templates/prop.json", "name": "P", "yaw": 90, "scale": 2,
     "fields": {"Panel": {"count": 5, "target": "Level/Sign"}, "Top/Leaf/Panel": {"steps": [3]}}}]}]})");
  ASSERT_EQ(error, "");
  Object* p = t.world.FindObject("Level/P");
  ASSERT_NE(p, nullptr);
  const Panel& root = *p->GetComponent<Panel>();
  EXPECT_EQ(root.count, 5);
  EXPECT_EQ(root.label, "kept");
  EXPECT_EQ(root.target.Get(), t.world.FindObject("Level/Sign"));
  const Panel& leaf = *t.world.FindObject("Level/P/Top/Leaf")->GetComponent<Panel>();
  // Only steps was overridden on the leaf, so the count of 2 from the template must survive.
  EXPECT_EQ(leaf.count, 2);
  EXPECT_THAT(leaf.steps, ::testing::ElementsAre(3));
  // A single number for "scale" sizes all three axes alike.
  EXPECT_EQ(p->LocalScale(), glm::vec3(2));
  // The yaw turns the template's own lean about the world's up axis.
  const glm::vec3 e = p->LocalEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 90, 1e-3);
}

// Variation comes from each prop's name: another prop added before it leaves it
// where it was, pinned values stay, and every draw lies in the template's range.
TEST_F(SceneFileTest, JitterIsDrawnFromTheInstancesOwnName) {
  Write("templates/tree.json", R"({"jitter": {"yaw": [0, 360], "scale": [0.5, 1.5]}, "object": {"name": "Tree"}})");
  std::vector<std::unique_ptr<Object>> roots;
  // Rewrites the scene with the given children under one root L and rebuilds it. The objects stay
  // in roots and are never attached to the world.
  auto place = [&](const std::string& children) {
    Write("scenes/p.json", R"({"objects": [{"name": "L", "children": [)" + children + "]}]}");
    std::string error;
    // Drops the previous build first, so that index 0, which pose reads, is the newest L.
    roots.clear();
    // ASSERT_TRUE leaves only this lambda, not the test, and needs it to return void. If a failed
    // build left roots empty, roots.at(0) in pose would throw instead of reading past the end.
    ASSERT_TRUE(content.BuildSceneFile("scenes/p.json", t.world, roots, error)) << error;
  };
  auto pose = [&](const std::string& name) {
    const Object* o = roots.at(0)->Find(name);
    // Yaw in degrees and size. One axis is enough for the size, because the scale is the same on
    // all three.
    return std::pair(o->LocalEulerAngles().y, o->LocalScale().x);
  };
  place(R"({"template": "templates/tree.json", "name": "A"}, {"template": "templates/tree.json", "name": "B"})");
  const auto a = pose("A"), b = pose("B");
  EXPECT_NE(a, b);
  // Puts a new prop in front and swaps A and B. Draws that depended on position or on a shared
  // running stream would now change, so the poses are compared for exact equality.
  place(R"({"template": "templates/tree.json", "name": "New"}, {"template": "templates/tree.json", "name": "B"},
           {"template": "templates/tree.json", "name": "A"})");
  EXPECT_EQ(pose("A"), a);
  EXPECT_EQ(pose("B"), b);
  // A pins the yaw and B the scale, each leaving the other value to its draw. C keeps the
  // template's yaw range but narrows the scale to [2, 2], so any draw must give 2.
  place(R"({"template": "templates/tree.json", "name": "A", "yaw": 45},
           {"template": "templates/tree.json", "name": "B", "scale": 3},
           {"template": "templates/tree.json", "name": "C", "jitter": {"scale": [2, 2]}})");
  EXPECT_NEAR(pose("A").first, 45, 1e-3);
  EXPECT_FLOAT_EQ(pose("A").second, a.second);  // pinning the yaw leaves the size's draw alone
  EXPECT_FLOAT_EQ(pose("B").second, 3);
  EXPECT_NEAR(pose("B").first, b.first, 1e-3);
  EXPECT_FLOAT_EQ(pose("C").second, 2);
  for (int i = 0; i < 50; ++i) {
    // A different name in each round, T0 to T49, gives fifty separate draws; repeating one name
    // would only test the same draw again.
    place(R"({"template": "templates/tree.json", "name": "T)" + std::to_string(i) + R"("})");
    const auto [yaw, size] = pose("T" + std::to_string(i));
    // The yaw's upper end is excluded, since 360 is the same direction as 0, while both ends of
    // the size range are accepted.
    EXPECT_TRUE(yaw >= 0 && yaw < 360) << yaw;
    EXPECT_TRUE(size >= 0.5f && size <= 1.5f) << size;
  }
}

// The stream is part of the file format (a placement tool in another language
// shows the same prop), so its first numbers are pinned here.
TEST(NameRandomTest, TheStreamOfANameIsFixed) {
  NameRandom tree("Tree3");
  // Two calls on one generator pin how the stream advances, and the fresh generator below pins how
  // another name starts it. If these values change, jittered props in existing levels move.
  EXPECT_DOUBLE_EQ(tree.Next(), 0.3015329788319364);
  EXPECT_DOUBLE_EQ(tree.Next(), 0.5635312337674078);
  EXPECT_DOUBLE_EQ(NameRandom("Bush0").Next(), 0.5980940930526674);
}

// One scene that must fail: a label that becomes the test's name, the scene's text and the
// complete expected message. The pointers are not copied, so they must refer to literals or static
// strings.
struct BrokenCase {
  const char* what;
  const char* scene;
  const char* message;
};

// Joins the fixture's folder and loader with gtest's parameter, so that TEST_P can call both Load
// and GetParam.
class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

// Objects nested one level deeper than a scene may go.
const char* TooDeepScene() {
  // Static, because the case table keeps only the pointer from c_str(), which must stay valid
  // until the tests run.
  static const std::string scene = [] {
    std::string text = R"({"objects": [)";
    // Each object opens two levels, its brace and its children list. With a limit of 256 that
    // makes 128 objects, or 256 levels, and the outer brace and "objects" list bring it to 258.
    // One object fewer would give exactly 256.
    for (int i = 0; i < kMaxContentDepth / 2; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < kMaxContentDepth / 2; ++i) text += "]}";
    return text + "]}";
  }();
  return scene.c_str();
}

TEST_P(BrokenSceneTest, FailsWithOneMessageAndLeavesNothing) {
  // These helper templates are written for every case, though only some refer to them. Nothing
  // goes wrong until a scene names one, so bad.json and shaky.json do not disturb the other cases.
  Write("templates/bad.json", R"({"object": {"name": "Bad", "components": [{"type": "Nope"}]}})");
  Write("templates/prop.json", R"({"object": {"name": "Prop", "components": [{"type": "Panel"}], "children": [{"name": "Top"}]}})");
  Write("templates/shaky.json", R"({"jitter": {"tilt": [0, 5]}, "object": {"name": "Shaky"}})");
  std::string expected = GetParam().message;
  // This message contains the full path of the test's temporary folder, which is not known when
  // the case table is built, so the table holds a marker that is replaced here.
  if (expected == "MISSING_ASSET")
    expected = "scene scenes/s.json, object A, field Panel.level: asset none.json: cannot open " + (dir / "none.json").string();
  // Compares the whole message, so the file, object path and field it names are pinned too. A
  // scene that loads by mistake returns "" and fails here as well.
  EXPECT_EQ(Load(GetParam().scene), expected) << GetParam().what;
  EXPECT_EQ(t.world.ActiveScene(), nullptr);
}

// The messages locate an error by file, object path and field, with an index inside lists, as in
// Panel.steps[1]. Errors in a template or asset are nested behind the field that named it. The 256
// in the depth message is written out, so it must be edited along with kMaxContentDepth.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"malformed", R"({"objects": [)",
                   "scene scenes/s.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, "
                   "column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or "
                   "a literal"},
        BrokenCase{"number out of range", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "speed": 1e999}]}]})",
                   "scene scenes/s.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing "
                   "'1e999'"},
        BrokenCase{"nested too deep", TooDeepScene(), "scene scenes/s.json: nested deeper than 256 levels"},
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
                   "scene scenes/s.json, object A, field Panel.onClick[0].op: Panel has no operation Pong (it has: Add, Ping, Say, Send, Show)"},
        // A dispatcher's commands are compared exactly; a typo would load and do nothing.
        BrokenCase{"unknown command", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "A", "component": "Panel", "op": "Send", "arg": "open"}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].arg: Panel.Send knows no command \"open\" (it knows: Open, Close)"},
        BrokenCase{"command left out", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "A", "component": "Panel", "op": "Send"}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].arg: Panel.Send needs a command (it knows: Open, Close)"},
        BrokenCase{"command given at run time", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "A", "component": "Panel", "op": "Send", "dynamic": true}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].arg: Panel.Send needs a fixed command, not the value given at run time (it knows: Open, Close)"},
        BrokenCase{"event arg", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick": [{"target": "A", "component": "Panel", "op": "Add", "arg": "two"}]}]}]})",
                   "scene scenes/s.json, object A, field Panel.onClick[0].arg: expected an integer argument, found a string"},
        BrokenCase{"bad template", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "coin": "templates/bad.json"}]}]})",
                   "scene scenes/s.json, object A, field Panel.coin: template templates/bad.json, object Bad, field components[0].type: unknown component type Nope"},
        BrokenCase{"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "level": "none.json"}]}]})",
                   "MISSING_ASSET"},
        BrokenCase{"path escape", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "coin": "../x.json"}]}]})",
                   "scene scenes/s.json, object A, field Panel.coin: template ../x.json: file name \"../x.json\" must stay inside content/"},
        BrokenCase{"override of a missing child", R"({"objects": [{"template": "templates/prop.json", "name": "P", "fields": {"Top/Nope/Panel": {"count": 1}}}]})",
                   "scene scenes/s.json, object P, field fields.Top/Nope/Panel: the template has no child Top/Nope"},
        BrokenCase{"override of a missing component", R"({"objects": [{"template": "templates/prop.json", "name": "P", "fields": {"Top/Panel": {"count": 1}}}]})",
                   "scene scenes/s.json, object P, field fields.Top/Panel: the template has no component Panel on Top"},
        BrokenCase{"override of a wrong value", R"({"objects": [{"name": "L", "children": [{"template": "templates/prop.json", "name": "P", "fields": {"Panel": {"count": "many"}}}]}]})",
                   "scene scenes/s.json, object L/P, field fields.Panel.count: expected an integer, found a string"},
        BrokenCase{"override of an unknown field", R"({"objects": [{"template": "templates/prop.json", "name": "P", "fields": {"Panel": {"colour": 1}}}]})",
                   "scene scenes/s.json, object P, field fields.Panel.colour: Panel has no field colour"},
        BrokenCase{"yaw and rotation", R"({"objects": [{"template": "templates/prop.json", "name": "P", "yaw": 5, "rotation": [0, 5, 0]}]})",
                   "scene scenes/s.json, object P, field yaw: give either yaw or rotation, not both"},
        BrokenCase{"jitter range", R"({"objects": [{"template": "templates/prop.json", "name": "P", "jitter": {"scale": [2, 1]}}]})",
                   "scene scenes/s.json, object P, field jitter.scale: the range must go from its smaller end to its larger end"},
        BrokenCase{"template jitter", R"({"objects": [{"template": "templates/shaky.json", "name": "P"}]})",
                   "scene scenes/s.json, object P, field template: template templates/shaky.json, field jitter.tilt: jitter has no field tilt (it has: scale, yaw)"},
        BrokenCase{"two props of one name", R"({"objects": [{"name": "L", "children": [{"template": "templates/prop.json", "name": "P"}, {"template": "templates/prop.json", "name": "P"}]}]})",
                   "scene scenes/s.json, object L/P, field name: a second instance named P beside another: give each its own name"},
        BrokenCase{"vector size", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                   "scene scenes/s.json, object A, field position: expected a list of 3 numbers, found a list of 2"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a parameter's name, and names must
      // be unique: "event op" becomes event_op. Two labels that differ only in punctuation would
      // collide.
      std::string n = info.param.what;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      // The cast above is needed because isalnum is undefined for negative values, which a plain
      // char can hold.
      return n;
    });

TEST_F(SceneFileTest, AssetDefaultsAndTypeMismatch) {
  // With no "fields" at all the asset still loads, and each member keeps the value from the
  // struct.
  Write("plain.json", R"({"type": "Level"})");
  std::string error;
  auto level = content.LoadAsset<Level>("plain.json", error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->totalTarget, 0);
  EXPECT_EQ(level->prefab, nullptr);
  Write("wrong.json", R"({"type": "Level", "fields": {"totalTarget": true}})");
  // On failure the result is null and the reason is in error. A JSON true is not taken as the
  // integer 1.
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
  // The same member under another name is accepted, which shows that only the name was refused,
  // and that the registration can go on after the throw.
  EXPECT_NO_THROW(panel.Field("caption", &Panel::label));
}

TEST(RegistryTest, CommandsBelongToAStringOperationAndAreListedOnce) {
  ComponentRegistry registry;
  auto panel = registry.Add<Panel>("Panel").Op("Add", &Panel::Add).Op("Send", &Panel::Send);
  // Add takes an integer, so it cannot carry a command name; the next line refuses an operation
  // that was not registered. Both are mistakes in code, so they throw instead of returning an
  // error text as bad files do.
  EXPECT_THROW(panel.Commands("Add", {"Open"}), std::logic_error);
  EXPECT_THROW(panel.Commands("Missing", {"Open"}), std::logic_error);
  // The name Open stands once in each of two groups. The table refuses it all the same, so names
  // must be unique across the whole table, not just within one group.
  EXPECT_THROW(CommandTable<Panel>({{{"Open", [](Panel&) {}}}, {{"Open", [](Panel&) {}}}}), std::logic_error);
}

}  // namespace
}  // namespace jp::test
