// The gameplay prompt toast: its three modes with their timings, and calls
// that overlap on the one toast.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Text.h"
#include "game/play/GameManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {
namespace {

// Plays scripted timelines of ShowPrompt calls against the toast in a freshly started gameplay
// scene and compares its on/off state, label and height at chosen moments. A timeline holds calls
// and checks, both timed in game seconds, and one loop walks the two lists side by side, frame by
// frame. The calls share one toast object, so later calls in a timeline meet whatever earlier ones
// left running. Both lists must be in ascending time order.
const std::string kToast = "Canvas/PromptMessage";
const std::string kLabel = "Canvas/PromptMessage/Message";

struct Call {
  float at;  // game seconds after the start
  std::string message;
  bool permanent, showAndHide;
  // Trailing defaults let a row in the table leave them out: {0, "Quick", true, false} shows with
  // no delay.
  float delay = 0, stay = 4;
};

// Equal bounds pin a resting toast; a wider range is for a toast caught in mid-slide, where the
// exact height depends on the frame.
struct Check {
  float at;
  bool on;
  std::string label;
  float yMin, yMax;  // the toast's world height
};

struct Timeline {
  std::string name;
  std::vector<Call> calls;
  std::vector<Check> checks;
  std::optional<float> startY = {};  // the toast placed there, off, with a stale label
};

// At each frame the calls due run first, then the checks due, then the frame.
TEST(PromptToast, ModesTimingsAndOverlaps) {
  // World heights at rest. A check at 4.3 s on a slide begun at 4 s is 0.3 / 0.5 = 60% through;
  // linear motion would put the toast at -300, outside -220 to -90, so only an eased start passes.
  const float kShown = 0, kHidden = -500;
  const Timeline timelines[] = {
      {"show and stay",
       {{0, "Find the baobab", true, false}},
       {{0.1f, true, "Find the baobab", kShown, kShown}, {12, true, "Find the baobab", kShown, kShown}}},
      {"show, then hide after the stay and a 0.5 s slide with an ease-in",
       {{0, "COINS REWARDED", false, true, 0, 4}},
       {{0.1f, true, "COINS REWARDED", kShown, kShown},
        {3.95f, true, "COINS REWARDED", kShown, kShown},
        {4.3f, true, "COINS REWARDED", -220, -90},  // past half the slide, less than half the way
        {4.6f, false, "", kHidden, kHidden}}},
      {"the stay is the caller's",
       {{0, "Quick", false, true, 0, 1}},
       {{0.95f, true, "Quick", kShown, kShown}, {1.6f, false, "", kHidden, kHidden}}},
      {"hide, permanent flag set: the label empties at once, the toast slides away",
       {{0, "Find the baobab", true, false}, {1, "ignored", true, true}},
       {{1.25f, true, "", -300, -10}, {1.6f, false, "", kHidden, kHidden}}},
      {"hide, no flag set",
       {{0, "Find the baobab", true, false}, {1, "ignored", false, false}},
       {{1.6f, false, "", kHidden, kHidden}}},
      {"a show-then-hide replaces a permanent message and hides it for good",
       {{0, "Find the baobab", true, false}, {1, "COINS REWARDED", false, true, 0, 4}},
       {{1.1f, true, "COINS REWARDED", kShown, kShown},
        {4.95f, true, "COINS REWARDED", kShown, kShown},
        {5.6f, false, "", kHidden, kHidden},
        {10, false, "", kHidden, kHidden}}},
      {"a delayed call blanks the message at once, takes the empty plate away and shows 3 s later",
       {{0, "Find the baobab", true, false}, {1, "Halfway there", true, false, 3}},
       {{1, false, "", kShown, kShown}, {3.95f, false, "", kShown, kShown}, {4.1f, true, "Halfway there", kShown, kShown}}},
      {"every waiting message keeps its own text, however many wait at once (more than the slots made before play)",
       {{0, "Halfway there", true, false, 3},
        {0.5f, "later 1", true, false, 5}, {0.6f, "later 2", true, false, 5}, {0.7f, "later 3", true, false, 5},
        {0.8f, "later 4", true, false, 5}, {0.9f, "later 5", true, false, 5}, {1.0f, "later 6", true, false, 5},
        {1.1f, "later 7", true, false, 5}, {1.2f, "later 8", true, false, 5}, {1.3f, "later 9", true, false, 5},
        {1.4f, "later 10", true, false, 5}, {1.5f, "later 11", true, false, 5}},
       {{3.1f, true, "Halfway there", kShown, kShown},
        {5.55f, true, "later 1", kShown, kShown},
        {6.25f, true, "later 8", kShown, kShown},
        {6.6f, true, "later 11", kShown, kShown}}},
      {"hide on an off toast moves it out of view and leaves it off and empty",
       {{0, "", true, true}},
       {{0.25f, false, "", -400, -5}, {0.6f, false, "", kHidden, kHidden}},
       120.0f},
  };
  for (const Timeline& t : timelines) {
    SCOPED_TRACE(t.name);
    // A new scene per timeline keeps routines still waiting in one from reaching the next.
    GameScene g;
    g.Start();
    Object* toast = g.Find(kToast);
    ASSERT_TRUE(toast);
    // Done after Start and before the first call, so the hide begins from this height and has a
    // label to clear.
    if (t.startY) {
      toast->SetActive(false);
      glm::vec3 p = toast->Position();
      p.y = *t.startY;
      toast->SetPosition(p);
      g.Find(kLabel)->GetComponent<Text>()->SetText("stale");
    }
    GameManager& gm = g.Gm();
    // Cursors into the two lists. Neither goes back, so an entry out of time order would hold up
    // those behind it.
    std::size_t call = 0, check = 0;
    // The last check ends the run; a call timed after it would not be made.
    for (int frame = 0; check < t.checks.size(); ++frame) {
      // The small addition absorbs float rounding: a product a hair under 1 still counts as 1, so
      // an entry due then is not put off a frame.
      const float now = frame * GameScene::kDelta + 1e-4f;
      for (; call < t.calls.size() && t.calls[call].at <= now; ++call) {
        const Call& c = t.calls[call];
        // A text made for the call and gone after it: the prompt must keep its own.
        gm.StartRoutine(gm.ShowPrompt(std::string(c.message), c.permanent, c.showAndHide, c.delay, c.stay));
      }
      // Runs before the step, so a check at 1 s sees what a call at 1 s did immediately, such as
      // blanking the label.
      for (; check < t.checks.size() && t.checks[check].at <= now; ++check) {
        const Check& k = t.checks[check];
        SCOPED_TRACE("at " + std::to_string(k.at) + " s");
        EXPECT_EQ(toast->ActiveSelf(), k.on);
        EXPECT_EQ(g.TextAt(kLabel), k.label);
        const float y = toast->Position().y;
        EXPECT_GE(y, k.yMin - 0.01f);
        EXPECT_LE(y, k.yMax + 0.01f);
      }
      g.Step();
    }
  }
}

}  // namespace
}  // namespace jp::test
