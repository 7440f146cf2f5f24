// The animator: state requests, cross-fades, events at their times, and poses
// that read as what they are meant to be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// Builds a bare four-legged model in a headless world, drives its animator by stepping that world,
// and checks the result at three levels: the state name and clock, the blended pose values, and
// the world positions of the parts. The fixture puts the animator on a model that is already
// attached; the creation and scene-file tests build their own objects because the moment of
// attaching matters there. Times are chosen to fall clearly before or after a deadline, never on
// it, as the clock moves in whole frames.
constexpr float kHip = 0.7f;

// A four-legged model laid out like the animal templates: every part a child of
// "Model", legs hanging from the hips with a "Foot" marker at their tips.
Object& BuildQuadruped(World& world, const std::string& name = "Lion") {
  // The tree is assembled detached and handed to the world in one piece, so the returned reference
  // is to an object the world owns.
  auto root = std::make_unique<Object>(name);
  auto model = std::make_unique<Object>("Model");
  // Gives the new part to its parent and returns a reference to it, which lets a caller hang
  // further parts from it.
  auto add = [&](Object& parent, const char* part, glm::vec3 at) -> Object& {
    auto o = std::make_unique<Object>(part);
    o->SetLocalPosition(at);
    return parent.AddChildDetached(std::move(o));
  };
  add(*model, "Body", {0, 0.85f, 0});
  Object& head = add(*model, "Head", {0, 1.0f, 0.6f});
  add(head, "Mouth", {0, -0.1f, 0.2f});
  add(head, "Mane", {0, 0, 0});
  add(head, "Nose", {0, 0, 0.3f});
  add(*model, "Tail", {0, 0.9f, -0.6f});
  const std::pair<const char*, glm::vec3> legs[] = {{"LegFL", {-0.2f, kHip, 0.45f}},
                                                    {"LegFR", {0.2f, kHip, 0.45f}},
                                                    {"LegBL", {-0.2f, kHip, -0.45f}},
                                                    {"LegBR", {0.2f, kHip, -0.45f}}};
  // The inner call makes the leg and the outer one hangs the foot from it. Hip height 0.7 minus
  // 0.7 puts each unposed foot at y = 0, the ground level the pose checks measure against.
  for (const auto& [legName, at] : legs) add(add(*model, legName, at), "Foot", {0, -kHip, 0});
  root->AddChildDetached(std::move(model));
  return world.Attach(std::move(root));
}

// The order of the members matters: they are initialised as declared, so the world must exist
// before the lion is built in it, and the lion before its animator.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : lion(BuildQuadruped(t.world)), animator(lion.AddComponent<Animator>()) {}
  Object& Part(const std::string& path) { return *lion.Find(path); }
  // Counts every warning in the world's log, not just the animator's, so a test that compares it
  // exactly must cause no others.
  int Warnings() const {
    int n = 0;
    for (const auto& line : t.world.log.Lines()) n += line.level == LogLevel::Warning;
    return n;
  }
  TestWorld t;
  Object& lion;
  Animator& animator;
};

TEST_F(AnimatorTest, RequestsTakeKnownStatesAndLogAnUnknownNameOnce) {
  struct Case {
    const char* request;
    const char* expected;
  };
  // A refused request leaves the state before it in place, so both Gallop requests and the
  // lower-case sit still read Run. Three refusals with two distinct names give the two warnings
  // expected below.
  const Case cases[] = {{"Walk", "Walk"}, {"Run", "Run"}, {"Gallop", "Run"}, {"Gallop", "Run"},
                        {"sit", "Run"},   {"Sit", "Sit"}, {"Roar", "Roar"}, {"Eat", "Eat"}};
  for (const Case& c : cases) {
    animator.Play(c.request);
    EXPECT_EQ(animator.CurrentState(), c.expected) << "after Play(" << c.request << ")";
  }
  // One line per unknown name, however often it is asked for; names are case-sensitive.
  EXPECT_EQ(Warnings(), 2);
  EXPECT_THAT(t.LogTexts(), ::testing::Contains(::testing::HasSubstr("no state named \"Gallop\"")));
}

TEST_F(AnimatorTest, PlayingTheCurrentStateAgainKeepsItGoingButRestartBeginsAgain) {
  // Controllers ask for their state every frame; that must not freeze the pose at its start.
  animator.Play("Sit");
  // If Play began the state again, the clock would read about one frame after this loop instead of
  // thirty.
  for (int i = 0; i < 30; ++i) {
    animator.Play("Sit");
    t.Step();
  }
  EXPECT_NEAR(animator.StateTime(), 30 * TestWorld::kDelta, 1e-4);
  // No step follows, so the clock must be back at 0 as soon as the call returns.
  animator.Restart("Sit");
  EXPECT_EQ(animator.StateTime(), 0);
}

TEST(AnimatorCreationTest, AStateAskedForBeforeCreationIsKept) {
  // An actor that starts switched off gets its state before its animator is created.
  TestWorld t;
  auto o = std::make_unique<Object>("Hyena");
  // Switched off before it is attached, so the Play below reaches an animator that has not been
  // created yet. Creation must then keep Sit and not replace it with a default.
  o->SetActive(false);
  Animator& animator = o->AddComponent<Animator>();
  Object& hyena = t.world.Attach(std::move(o));
  animator.Play("Sit");
  hyena.SetActive(true);
  EXPECT_EQ(animator.CurrentState(), "Sit");
}

TEST_F(AnimatorTest, CrossFadeSwitchesStateAtOnceAndEndsInTheNewPose) {
  animator.Play("Walk");
  t.Step(10);
  animator.CrossFade("Sit", 0.5f);
  EXPECT_EQ(animator.CurrentState(), "Sit");
  EXPECT_TRUE(animator.IsInTransition());
  // 0.25 s is the middle of the 0.5 s fade. The bounds are wide so that the shape of the blend may
  // change without breaking the test.
  t.StepSeconds(0.25f);
  // Half-way: the model is between standing (0) and sitting (-35 degrees).
  const float pitch = animator.CurrentPose()[anim::Part::Model].euler.x;
  EXPECT_LT(pitch, -5);
  EXPECT_GT(pitch, -30);
  // 0.25 + 0.3 = 0.55 s, just past the end of the fade.
  t.StepSeconds(0.3f);
  EXPECT_FALSE(animator.IsInTransition());
  anim::PoseSample sit;
  // Computes the pure Sit pose at the same state time and metrics. Equal angles then prove that
  // nothing of Walk is left in the blend.
  anim::Evaluate(anim::State::Sit, animator.StateTime(), animator.Metrics(), sit);
  EXPECT_FLOAT_EQ(animator.CurrentPose()[anim::Part::Model].euler.x, sit[anim::Part::Model].euler.x);
  EXPECT_FLOAT_EQ(animator.CurrentPose()[anim::Part::LegBL].euler.x, sit[anim::Part::LegBL].euler.x);
}

TEST_F(AnimatorTest, ACrossFadeDuringAFadeStartsFromThePoseOnScreen) {
  animator.Play("Idle");
  t.Step();
  animator.CrossFade("Sleep", 0.4f);
  t.StepSeconds(0.2f);
  const float rollThen = animator.CurrentPose()[anim::Part::Model].euler.z;
  // Without a clear roll at this point the comparison after the second fade would prove nothing,
  // so the test stops here.
  ASSERT_GT(rollThen, 10);
  animator.CrossFade("Stand", 0.4f);
  // One frame uses up little of a 0.4 s fade, so most of the roll must remain. A fade that started
  // from the plain standing pose would read close to 0.
  t.Step();
  // No jump back to standing: the roll fades out from where it was.
  EXPECT_GT(animator.CurrentPose()[anim::Part::Model].euler.z, rollThen * 0.8f);
  t.StepSeconds(0.5f);
  EXPECT_EQ(animator.CurrentState(), "Stand");
  EXPECT_NEAR(animator.CurrentPose()[anim::Part::Model].euler.z, 0, 1e-4);
}

struct EventCase {
  const char* state;
  // Seconds from the start of the state; in a looping state the event comes round again at this
  // offset in each loop.
  float time;
  float seconds;     // how long the state plays
  int expected;      // times the event fires
};

// GoogleTest finds this by argument lookup and prints it for a failing case in place of the raw
// bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.state << " event at " << c.time << " s"; }

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, FiresAtItsTimeOncePerLoop) {
  const EventCase& c = GetParam();
  std::vector<double> firedAt;
  AnimationEvent e;
  e.state = c.state;
  e.time = c.time;
  // The listener holds references to the local list and to the fixture's animator, so the world
  // must not be stepped once this test body has returned.
  e.event.AddListener([&](const Argument&) { firedAt.push_back(animator.StateTime()); });
  // The event has to be in place before Play, or one due at time 0 would be missed on entry.
  animator.events.push_back(std::move(e));
  animator.Play(c.state);
  t.StepSeconds(c.seconds);
  // Stops on a wrong count, as the checks below pair each firing with its own loop.
  ASSERT_EQ(static_cast<int>(firedAt.size()), c.expected);
  const float length = anim::Info(anim::FindState(c.state)).length;
  for (std::size_t i = 0; i < firedAt.size(); ++i) {
    // Fired in the frame that reached the time, not before it.
    const double due = c.time + i * length;
    // The small allowance covers rounding in the summed frame times; the upper bound below grants
    // one frame of delay, no more.
    EXPECT_GE(firedAt[i] + 1e-4, due) << "firing " << i;
    EXPECT_LT(firedAt[i], due + TestWorld::kDelta + 1e-4) << "firing " << i;
  }
}

// The playing times stop short of the next firing: 3.1 s of Walk ends before 3.25, and 2.05 s ends
// before 3.0.
INSTANTIATE_TEST_SUITE_P(Events, AnimatorEventTest,
                         ::testing::Values(EventCase{"Walk", 0.25f, 3.1f, 4 - 1},  // 0.25, 1.25, 2.25
                                           EventCase{"Walk", 0.0f, 2.05f, 3},      // on entry, 1.0, 2.0
                                           EventCase{"Run", 0.3f, 0.25f, 0},       // not yet due
                                           EventCase{"Attack", 0.3f, 2.0f, 1},     // a one-shot fires once
                                           EventCase{"Death", 1.2f, 3.0f, 1}),     // at its very end
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the time
                           // is given in hundredths of a second: Walk at 0.25 becomes
                           // Walk_at_25cs.
                           return std::string(info.param.state) + "_at_" +
                                  std::to_string(static_cast<int>(info.param.time * 100)) + "cs";
                         });

TEST_F(AnimatorTest, EventsOfOtherStatesAndOfTheStateFadedOutDoNotFire) {
  int walk = 0, sit = 0;
  AnimationEvent a{"Walk", 0.5f, {}};
  a.event.AddListener([&](const Argument&) { ++walk; });
  AnimationEvent b{"Sit", 0.1f, {}};
  b.event.AddListener([&](const Argument&) { ++sit; });
  animator.events.push_back(std::move(a));
  animator.events.push_back(std::move(b));
  animator.Play("Walk");
  // Stops 0.1 s short of the Walk event. The fade below lasts 0.3 s, so Walk would reach 0.5 while
  // still fading out, and its event must stay silent even then. The Sit event at 0.1 falls inside
  // the same fade and must fire.
  t.StepSeconds(0.4f);
  animator.CrossFade("Sit", 0.3f);
  t.StepSeconds(0.5f);
  EXPECT_EQ(walk, 0);
  EXPECT_EQ(sit, 1);
}

TEST_F(AnimatorTest, AnEventThatAsksForAnotherStateTakesEffect) {
  AnimationEvent e{"Attack", 0.6f, {}};
  // Play is called here from within the animator's own update. The rest of that update must not
  // put Attack back.
  e.event.AddListener([&](const Argument&) { animator.Play("Idle"); });
  animator.events.push_back(std::move(e));
  animator.Play("Attack");
  t.StepSeconds(0.7f);
  EXPECT_EQ(animator.CurrentState(), "Idle");
}

// What a player sees: each state read from the model's world transforms.
struct PoseCase {
  const char* state;
  float at;  // seconds into the state
  // Shown in the failure message, to say in words what the check looks for.
  const char* what;
  std::function<bool(Object& lion)> holds;
};

// Reads world space, so a tilt or drop of Model counts in the position of every part below it. The
// path must exist, as the result of Find is used unchecked.
glm::vec3 WorldOf(Object& lion, const char* path) { return lion.Find(path)->Position(); }
glm::vec3 ForwardOf(Object& lion, const char* path) { return lion.Find(path)->Forward(); }
// Takes the bare leg name: LegFL becomes Model/LegFL/Foot. A height of 0 is the ground.
float FootY(Object& lion, const char* leg) { return WorldOf(lion, (std::string("Model/") + leg + "/Foot").c_str()).y; }

TEST_F(AnimatorTest, PosesShowWhatTheirNamesSay) {
  const PoseCase cases[] = {
      {"Idle", 1.0f, "all four feet on the ground",
       [](Object& l) {
         for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
           if (std::abs(FootY(l, leg)) > 0.03f) return false;
         return true;
       }},
      {"Walk", 0.25f, "front feet apart, diagonal pairs together",
       [](Object& l) {
         const float fl = WorldOf(l, "Model/LegFL/Foot").z, fr = WorldOf(l, "Model/LegFR/Foot").z;
         // The back feet are measured from their hips at z = -0.45, so a positive value means
         // swung forward.
         const float bl = WorldOf(l, "Model/LegBL/Foot").z - -0.45f, br = WorldOf(l, "Model/LegBR/Foot").z - -0.45f;
         // Both front hips are at z = 0.45, so fl - fr is the stride itself. A product above 0
         // means that the two feet of a diagonal pair are swung to the same side of their hips:
         // +0.2 and +0.2 give 0.04, while +0.2 and -0.2 give -0.04.
         return std::abs(fl - fr) > 0.3f && (fl - 0.45f) * br > 0 && (fr - 0.45f) * bl > 0;
       }},
      {"Run", 0.15f, "legs swing wider than a walk",
       [](Object& l) { return std::abs(WorldOf(l, "Model/LegFL/Foot").z - 0.45f) > 0.4f; }},
      {"Eat", 0.4f, "nose down, front feet still on the ground",
       [](Object& l) {
         // Forward has length 1, so -0.8 is a head pointing steeply down. The nose starts at a
         // height of 1.0.
         return ForwardOf(l, "Model/Head").y < -0.8f && WorldOf(l, "Model/Head/Nose").y < 0.65f &&
                std::abs(FootY(l, "LegFL")) < 0.05f;
       }},
      {"Death", 1.2f, "lying on its side",
       [](Object& l) {
         // An up vector with almost no height means a roll of about 90 degrees, to either side.
         // The body must come down from 0.85 but stay above 0.1, so that it does not sink into the
         // ground.
         return std::abs(l.Find("Model")->Up().y) < 0.1f && WorldOf(l, "Model/Body").y < 0.45f &&
                WorldOf(l, "Model/Body").y > 0.1f;
       }},
      {"Sleep", 2.0f, "lying on its side",
       [](Object& l) { return std::abs(l.Find("Model")->Up().y) < 0.1f && WorldOf(l, "Model/Body").y < 0.45f; }},
      {"Sit", 1.0f, "on its haunches: chest up, rump low, front feet down",
       [](Object& l) {
         // The 35 degree sitting pitch gives a forward height of sin 35 = 0.57, above the 0.4
         // asked for. The rear hip must drop from 0.7 to below 0.4.
         return ForwardOf(l, "Model").y > 0.4f && WorldOf(l, "Model/LegBL").y < 0.4f &&
                std::abs(FootY(l, "LegFL")) < 0.05f && FootY(l, "LegBL") > -0.1f;
       }},
      {"Sit3", 1.0f, "on its belly",
       [](Object& l) { return WorldOf(l, "Model/Body").y < 0.5f && std::abs(l.Find("Model")->Up().y) > 0.95f; }},
      {"Stand", 1.0f, "reared up on the hind legs",
       [](Object& l) {
         // 0.75 is the sine of about 49 degrees, steeper than sitting.
         return ForwardOf(l, "Model").y > 0.75f && std::abs(FootY(l, "LegBL")) < 0.05f && FootY(l, "LegFL") > 0.5f;
       }},
      {"Roar", 1.0f, "head up, mouth open, mane swollen",
       [](Object& l) {
         // The mouth is read in local angles, so raising the head does not count as opening it.
         return ForwardOf(l, "Model/Head").y > 0.4f && l.Find("Model/Head/Mouth")->LocalEulerAngles().x > 25 &&
                l.Find("Model/Head/Mane")->LocalScale().x > 1.1f;
       }},
      {"Attack", 0.15f, "a forepaw raised high",
       [](Object& l) { return FootY(l, "LegFL") > 0.5f; }},
      {"Jump", 0.15f, "crouched before the leap",
       [](Object& l) { return WorldOf(l, "Model/Body").y < 0.8f; }},
  };
  for (const PoseCase& c : cases) {
    // All cases share one lion, so each pose must also undo what the one before left behind.
    // Restart sets the clock to 0, which makes the time advanced below the exact state time.
    animator.Restart(c.state);
    animator.Advance(c.at);
    EXPECT_TRUE(c.holds(lion)) << c.state << " at " << c.at << " s: " << c.what;
  }
}

TEST_F(AnimatorTest, PlaybackSpeedScalesTheGait) {
  animator.speed = 2;
  animator.Play("Walk");
  t.StepSeconds(0.5f);
  // Half a second at double speed is 1 s, one full Walk loop. The value reads 1 there and does not
  // wrap to 0.
  EXPECT_NEAR(animator.NormalizedTime(), 1.0f, 0.02f);
}

TEST(AnimatorSceneTest, EventsAndOperationsLoadFromASceneFile) {
  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("jp-anim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the content reads it.
  std::ofstream(dir / "scenes/s.json") << R"({"objects": [{"name": "Lion", "components": [
    {"type": "Animator", "defaultState": "Sit", "events": [
      {"state": "Sit", "time": 0.5, "event": [{"target": "Lion", "component": "Animator", "op": "CrossFade", "arg": "Roar"}]}]}]}]})";
  ComponentRegistry registry;
  // The loader finds the Animator type by name, so it must be registered before the scene is
  // built.
  RegisterAnimTypes(registry);
  Content content(dir, registry);
  TestWorld t;
  std::vector<std::unique_ptr<Object>> roots;
  std::string error;
  // Stops on failure, since the first root is used right after.
  ASSERT_TRUE(content.BuildSceneFile("scenes/s.json", t.world, roots, error)) << error;
  // The scene comes back as detached roots; moving this one into the world hands over its
  // ownership.
  Animator& animator = *t.world.Attach(std::move(roots[0])).GetComponent<Animator>();
  EXPECT_EQ(animator.CurrentState(), "Sit");
  t.StepSeconds(0.45f);
  EXPECT_EQ(animator.CurrentState(), "Sit");
  // 0.45 + 0.1 = 0.55 s passes the event at 0.5, and the fade it starts is at most a few frames
  // old when checked.
  t.StepSeconds(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Roar");
  EXPECT_TRUE(animator.IsInTransition());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jp::test
