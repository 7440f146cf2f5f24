// Single tweens through a running world: each kind's values, loops, time scale,
// control, ids, callbacks and what happens when a target goes away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/tween/TweenFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

// One kind of tween, sampled after a number of frames.
struct KindCase {
  // Becomes the last part of the test's name through the lambda at the end of the suite, so it has
  // to be unique in the list and made of letters and digits only.
  const char* name;
  // Makes the tween, and first sets the target's own values where a case needs them. It gets all
  // the targets, and each case uses only what it animates.
  std::function<void(Tweens&, Object& obj, Holder& holder, FakeImage& image)> start;
  // Reduces the result to one float, so positions, angles and colours can all share a single
  // comparison.
  std::function<float(const Object& obj, const Holder& holder, const FakeImage& image)> probe;
  // Frames of 1/60 s, so 15 frames are 0.25 s: a quarter of a 1 s tween and half of a 0.5 s one.
  int frames;
  float expected;
};

class KindTest : public TweenFixture, public ::testing::WithParamInterface<KindCase> {};

// Every case starts from an object at (1, 2, 3) under a parent at (10, 0, 0),
// so world and local values differ.
TEST_P(KindTest, ValueAtTime) {
  Object& parent = Make("Parent", {10, 0, 0});
  // CreateObject is called directly because Make takes no parent.
  Object& obj = t.world.CreateObject("Obj", &parent);
  // Sets the world position, which leaves the local x at 1 - 10 = -9. The LocalMove and
  // MoveOfAChildIsInWorldSpace cases depend on that offset.
  obj.SetPosition({1, 2, 3});
  // The value components sit on the parent, so tweens of the object's transform and tweens of
  // values have separate targets.
  Holder& holder = parent.AddComponent<Holder>();
  FakeImage& image = parent.AddComponent<FakeImage>();
  // The tween is made before any frame has run, so the first stepped frame already counts towards
  // it and N frames mean N/60 s of progress.
  GetParam().start(tweens, obj, holder, image);
  t.Step(GetParam().frames);
  EXPECT_NEAR(GetParam().probe(obj, holder, image), GetParam().expected, 1e-4f);
}

// The probes share the signature of KindCase::probe, so the case list can name them directly.
// Parameters a probe does not read stay unnamed.
float WorldX(const Object& o, const Holder&, const FakeImage&) { return o.Position().x; }
float WorldY(const Object& o, const Holder&, const FakeImage&) { return o.Position().y; }
float WorldZ(const Object& o, const Holder&, const FakeImage&) { return o.Position().z; }
// Reads 10 less than WorldX for the same place, because of the parent at x = 10. A move to world x
// 21 is at world x 11 halfway, which is local x 1.
float LocalX(const Object& o, const Holder&, const FakeImage&) { return o.LocalPosition().x; }
float Yaw(const Object& o, const Holder&, const FakeImage&) { return o.LocalEulerAngles().y; }
float ScaleX(const Object& o, const Holder&, const FakeImage&) { return o.LocalScale().x; }
float HeldValue(const Object&, const Holder& h, const FakeImage&) { return h.value; }
float Fill(const Object&, const Holder&, const FakeImage& i) { return i.fill; }
float Green(const Object&, const Holder&, const FakeImage& i) { return i.color.g; }
float Alpha(const Object&, const Holder&, const FakeImage& i) { return i.color.a; }

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        KindCase{"Move",
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Move(o, {11, 2, 3}, 1).SetEase(Ease::Linear); },
                 WorldX, 15, 3.5f},
        KindCase{"MoveInSine",  // 1 + 10 (1 - cos(pi / 4))
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Move(o, {11, 2, 3}, 0.5f).SetEase(Ease::InSine); },
                 WorldX, 15, 3.9289322f},
        KindCase{"MoveYOnlyHeight",  // 2 + (-502) * 0.5^2
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.MoveY(o, -500, 0.5f).SetEase(Ease::InQuad); },
                 WorldY, 15, -123.5f},
        KindCase{"MoveYLeavesXAlone",
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) {
                   tw.Move(o, {5, 2, 3}, 0.5f).SetEase(Ease::Linear);  // runs before the height tween each frame
                   // The height tween has to write y alone. If it wrote back a whole position
                   // remembered from its own start, x would return to 1 instead of reaching 1 + 4
                   // * 0.5 = 3.
                   tw.MoveY(o, -500, 0.5f);
                 },
                 WorldX, 15, 3.0f},
        KindCase{"MoveYSetsTheHeightBesideAMove",  // 2 + (-502) * 0.5; the move made first writes first
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) {
                   tw.Move(o, {5, 2, 3}, 0.5f).SetEase(Ease::Linear);
                   // Both tweens touch y: the move keeps writing 2 and this one overwrites it.
                   // Were the order reversed, the probe would read 2 and not -249. The move ends
                   // on exactly the sampled frame, so its final write is covered too.
                   tw.MoveY(o, -500, 1).SetEase(Ease::Linear);
                 },
                 WorldY, 30, -249.0f},
        KindCase{"LocalMove",  // local x from -9 to 1
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.LocalMove(o, {1, 0, 0}, 1).SetEase(Ease::Linear); },
                 LocalX, 30, -4.0f},
        KindCase{"MoveOfAChildIsInWorldSpace",
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Move(o, {21, 2, 3}, 1).SetEase(Ease::Linear); },
                 LocalX, 30, 1.0f},
        KindCase{"LocalRotate",
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) {
                   // Half of the 60 degree turn after 30 of 60 frames. The parent is not rotated,
                   // so only the object's own yaw is involved.
                   tw.LocalRotate(o, {0, 60, 0}, 1).SetEase(Ease::Linear);
                 },
                 Yaw, 30, 30.0f},
        KindCase{"ScaleDefaultEaseIsOutQuad",  // 1 + 2 * 0.75
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Scale(o, 3, 1); }, ScaleX, 30, 2.5f},
        KindCase{"ScaleEnd", [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Scale(o, 3, 0.4f); }, ScaleX, 30, 3.0f},
        KindCase{"JumpTopOfTheArc",  // halfway along (2, 2.05, 4) plus the height
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) {
                   // 18 of 36 frames is the middle of the single arc: the straight line from y 2
                   // to 2.1 gives 2.05 and the full jump height of 1 comes on top.
                   tw.Jump(o, {3, 2.1f, 5}, 1, 1, 0.6f).SetEase(Ease::Linear);
                 },
                 WorldY, 18, 3.05f},
        KindCase{"JumpLandsOnTheEnd",
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Jump(o, {3, 2.1f, 5}, 1, 1, 0.6f); }, WorldY, 40,
                 2.1f},
        KindCase{"JumpEndZ", [](Tweens& tw, Object& o, Holder&, FakeImage&) { tw.Jump(o, {3, 2.1f, 5}, 1, 1, 0.6f); },
                 WorldZ, 40, 5.0f},
        KindCase{"TwoJumpsTouchDownHalfway",
                 [](Tweens& tw, Object& o, Holder&, FakeImage&) {
                   // Two arcs share the 1 s, so at 0.5 s the first has just landed. Its height is
                   // back to 0 and only the straight line remains: 2 + (4 - 2) * 0.5 = 3.
                   tw.Jump(o, {1, 4, 3}, 1, 2, 1).SetEase(Ease::Linear);
                 },
                 WorldY, 30, 3.0f},
        KindCase{"FloatField",
                 [](Tweens& tw, Object&, Holder& h, FakeImage&) { tw.Float(h, h.value, 1, 2).SetEase(Ease::Linear); },
                 HeldValue, 60, 0.5f},
        KindCase{"FloatGetterSetterRelative",  // 10 + 4 * 0.25
                 [](Tweens& tw, Object&, Holder& h, FakeImage&) {
                   // A start value other than 0 is what separates a relative end from an absolute
                   // one: relative runs 10 to 14 and reads 11 at a quarter, absolute would run 10
                   // to 4 and read 8.5.
                   h.value = 10;
                   tw.Float(h, [&h] { return h.value; }, [&h](float v) { h.value = v; }, 4, 1)
                       .SetEase(Ease::Linear)
                       .SetRelative();
                 },
                 HeldValue, 15, 11.0f},
        KindCase{"FillLinear",
                 [](Tweens& tw, Object&, Holder&, FakeImage& i) { tw.Fill(i, 0.5f, 0.1f).SetEase(Ease::Linear); }, Fill,
                 3, 0.75f},
        KindCase{"Fade", [](Tweens& tw, Object&, Holder&, FakeImage& i) { tw.Fade(i, 0, 1).SetEase(Ease::Linear); },
                 Alpha, 15, 0.75f},
        KindCase{"NamedProperty",
                 [](Tweens& tw, Object&, Holder&, FakeImage& i) {
                   // The field is reached by name through FakeImage::Find, which maps "value" to
                   // the image's own float and not to the Holder's. A quarter of the way from 0 to
                   // 8 is 2.
                   tw.Property(i, i, "value", 8, 1).SetEase(Ease::Linear);
                 },
                 [](const Object&, const Holder&, const FakeImage& i) { return i.value; }, 15, 2.0f},
        KindCase{"Color",
                 [](Tweens& tw, Object&, Holder&, FakeImage& i) {
                   // The default colour is white, whose green is already at the end value.
                   // Starting from red makes green travel from 0 to 1, so 0.5 halfway shows that
                   // it moved.
                   i.color = {1, 0, 0, 1};
                   tw.Color(i, glm::vec4(1, 1, 1, 0), 1).SetEase(Ease::Linear);
                 },
                 Green, 30, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- loops ---

struct LoopCase {
  const char* name;
  // Total number of runs, the first included; -1 repeats without end.
  int loops;
  LoopType type;
  Ease ease;
  int frames;
  float expected;  // value of a 0 -> 10 tween of 1 s
};

class LoopTest : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValueAtTime) {
  Holder& h = Make("H").AddComponent<Holder>();
  // The field starts at 0, so the value is 10 times the eased progress, plus 10 for each finished
  // loop when the type is Incremental.
  tweens.Float(h, h.value, 10, 1).SetEase(GetParam().ease).SetLoops(GetParam().loops, GetParam().type);
  t.Step(GetParam().frames);
  EXPECT_NEAR(h.value, GetParam().expected, 1e-3f);
}

// Frame 75 is 0.25 s into the second loop. Yoyo plays the ease backwards in time, so out-quad is
// read at 0.75: 1 - 0.25^2 = 0.9375, giving 9.375. Easing afresh from 10 down to 0 would give
// 5.625 instead. The endless case runs 100.25 s and still has to land on a quarter of a loop, 2.5,
// so it also catches drift in the loop count.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(LoopCase{"RestartSecondLoop", 3, LoopType::Restart, Ease::Linear, 90, 5},
                      LoopCase{"RestartEndsAtTheEnd", 3, LoopType::Restart, Ease::Linear, 200, 10},
                      LoopCase{"YoyoRunsBack", 2, LoopType::Yoyo, Ease::Linear, 75, 7.5f},
                      LoopCase{"YoyoReversesTheEaseInTime", 2, LoopType::Yoyo, Ease::OutQuad, 75, 9.375f},
                      LoopCase{"YoyoEndsAtTheStart", 2, LoopType::Yoyo, Ease::Linear, 200, 0},
                      LoopCase{"IncrementalAddsEachLoop", 3, LoopType::Incremental, Ease::Linear, 150, 25},
                      LoopCase{"IncrementalEnd", 3, LoopType::Incremental, Ease::Linear, 300, 30},
                      LoopCase{"EndlessKeepsGoing", -1, LoopType::Restart, Ease::Linear, 6015, 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The coin spin: 0 -> 60 degrees in 0.1 s, repeated 10 times, each repetition adding on.
TEST_F(TweenFixture, IncrementalCoinSpinTurns600Degrees) {
  Object& coin = Make("Coin");
  // No ease is set, so each repetition follows the default out-quad, which is at 0.75 when half
  // its time has passed.
  Tween spin = tweens.LocalRotate(coin, {0, 60, 0}, 0.1f).SetLoops(10, LoopType::Incremental);
  Seconds(0.25);  // loop 2, halfway with out-quad: 120 + 60 * 0.75
  EXPECT_NEAR(coin.LocalEulerAngles().y, 165, 1e-2);
  Seconds(0.3);  // 0.55 s: 300 + 45
  EXPECT_NEAR(coin.LocalEulerAngles().y, 345, 1e-2);
  // 63 frames are needed for 1.05 s in total, just past the ten loops of 0.1 s.
  Seconds(0.5);
  EXPECT_FALSE(spin.IsActive());
  EXPECT_NEAR(coin.LocalEulerAngles().y, 240, 1e-2);  // 600 = one full turn + 240
}

// --- time ---

TEST_F(TweenFixture, GameTimeStopsAtTimeScaleZeroAndRealTimeGoesOn) {
  Holder& h = Make("H").AddComponent<Holder>();
  // The tweens hold references to these locals, so they have to live for as long as frames are
  // stepped.
  float game = 0, real = 0, delayed = 0;
  tweens.Float(h, game, 1, 1).SetEase(Ease::Linear);
  tweens.Float(h, real, 1, 1).SetEase(Ease::Linear).SetRealTime();
  // The 0.5 s delay is spent exactly while the game is paused, so the value is still 0 at the
  // first check and has 0.75 s of progress at the second.
  tweens.Float(h, delayed, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetRealTime();
  // Set before the first frame, so the game-time tween gets no time at all and can be compared
  // with exactly 0.
  t.world.time.SetTimeScale(0);
  Seconds(0.5);
  EXPECT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  EXPECT_NEAR(delayed, 0, 1e-4f);  // a real-time delay also runs while paused
  t.world.time.SetTimeScale(1);
  Seconds(0.75);
  EXPECT_NEAR(game, 0.75f, 1e-4f);
  // Exact, because 1.25 s of real time have passed and the tween has written its end value.
  EXPECT_EQ(real, 1);
  EXPECT_NEAR(delayed, 0.75f, 1e-4f);
}

TEST_F(TweenFixture, StartValuesAreReadWhenTheDelayEnds) {
  Object& toast = Make("Toast", {0, 0, 0});
  tweens.MoveY(toast, -500, 0.5f).SetEase(Ease::InQuad).SetDelay(1);
  Seconds(0.5);
  // Had the start been read when the tween was made, the height would later be 0 - 500 * 0.25 =
  // -125. Read after the delay it is 100 - 600 * 0.25 = -50.
  toast.SetPosition({0, 100, 0});  // moved by someone else while the tween waits
  Seconds(0.75);                    // 0.25 s into the tween
  EXPECT_NEAR(toast.Position().y, 100 - 600 * 0.25f, 1e-2f);
}

// --- callbacks ---

TEST_F(TweenFixture, CallbacksRunStartThenUpdatesThenComplete) {
  Holder& h = Make("H").AddComponent<Holder>();
  // A negative time cannot come from the clock, so a start callback that does not run fails the
  // check below.
  double startedAt = -1;
  tweens.Float(h, h.value, 1, 0.1f)
      .SetDelay(0.2f)
      .OnStart([&] {
        journal.push_back("start");
        startedAt = t.world.time.GameTime();
      })
      .OnUpdate([&] { journal.push_back(h.value == 1 ? "update at end" : "update"); })
      .OnComplete([&] { journal.push_back("complete"); });
  Seconds(1);
  // Stops the test here if too few entries arrived, since the lines below index from the end of
  // the journal.
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal.front(), "start");
  EXPECT_EQ(journal[journal.size() - 2], "update at end");  // the last value is written before complete
  EXPECT_EQ(journal.back(), "complete");
  // Skips the first entry and the last two, which are checked above. Adding 2 to i, rather than
  // subtracting from the unsigned size, cannot wrap around.
  for (std::size_t i = 1; i + 2 < journal.size(); ++i) EXPECT_EQ(journal[i], "update");
  // The start may come at most one frame after the delay ends; the small allowance below 0.2 is
  // for rounding in the summed frame times.
  EXPECT_GE(startedAt, 0.2 - 1e-6);
  EXPECT_LT(startedAt, 0.2 + 1.0 / kFps);
}

TEST_F(TweenFixture, ATweenMadeInACallbackStartsNextFrame) {
  Object& toast = Make("Toast", {0, -500, 0});
  std::vector<float> heights;
  // 0.01 s is shorter than one frame of about 0.0167 s, so a single step runs the tween to its end
  // and calls the callback, which makes the next tween during that same update.
  tweens.MoveY(toast, 0, 0.01f).SetEase(Ease::InQuad).OnComplete([&] {
    tweens.MoveY(toast, -500, 0.5f).SetEase(Ease::InQuad).SetDelay(0.1f).OnComplete([&] {
      journal.push_back("hidden");
    });
  });
  t.Step(1);
  EXPECT_EQ(toast.Position().y, 0);  // the 0.01 s show ended within the first frame
  // Six frames use up exactly the 0.1 s delay. If the frame that made the tween had counted, it
  // would be one frame into its move, about 500 * (1/30)^2 = 0.56 below 0, far outside the
  // tolerance.
  Seconds(0.1);
  EXPECT_NEAR(toast.Position().y, 0, 1e-3f);  // the hide counts its delay from the next frame on
  // Brings the total to 0.7 s, past the 0.1 s delay and the 0.5 s move.
  Seconds(0.6);
  EXPECT_THAT(journal, ElementsAre("hidden"));
  EXPECT_EQ(toast.Position().y, -500);
}

// --- control ---

TEST_F(TweenFixture, PausePlayCompleteAndKill) {
  Holder& h = Make("H").AddComponent<Holder>();
  float a = 0, b = 0, c = 0;
  Tween ta = tweens.Float(h, a, 1, 1).SetEase(Ease::Linear);
  Tween tb = tweens.Float(h, b, 1, 1).SetEase(Ease::Linear).OnComplete([&] { journal.push_back("b complete"); });
  Tween tc = tweens.Float(h, c, 1, 1).SetEase(Ease::Linear).OnComplete([&] { journal.push_back("c complete"); });
  Seconds(0.25);
  ta.Pause();
  // Takes effect inside the call: the end value is written, the completion callback runs and the
  // tween is freed without another frame.
  tb.Complete();
  // Unlike Complete, this writes nothing and runs no callback, so "c complete" stays out of the
  // journal.
  tc.Kill();
  EXPECT_FALSE(ta.IsPlaying());
  // A paused tween is still alive; only IsPlaying tells it apart from a running one.
  EXPECT_TRUE(ta.IsActive());
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_FALSE(tc.IsActive());
  Seconds(0.5);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
  EXPECT_NEAR(c, 0.25f, 1e-4f);  // a killed tween leaves the value where it was
  ta.Play();
  Seconds(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-4f);  // paused time does not count
  EXPECT_THAT(journal, ElementsAre("b complete"));
}

TEST_F(TweenFixture, AHandleOfAnEndedTweenDoesNotReachTheTweenInItsSlot) {
  Holder& h = Make("H").AddComponent<Holder>();
  float a = 0, b = 0;
  Tween old = tweens.Float(h, a, 1, 0.1f);
  Seconds(0.5);  // ended and freed
  // Made after the first tween was freed, so it can take over that tween's slot.
  Tween now = tweens.Float(h, b, 1, 1).SetEase(Ease::Linear);
  // All three calls go through the outdated handle and must do nothing. If one reached the new
  // tween, it would be paused, held back for 5 s or killed, and b would not be at 0.5 below.
  old.Pause();
  old.SetDelay(5);
  old.Kill();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(now.IsPlaying());
  Seconds(0.5);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
}

TEST_F(TweenFixture, RestartByIdRestartsEveryTweenWithThatIdIncludingItsDelay) {
  Holder& h = Make("H").AddComponent<Holder>();
  float fadeA = 0, fadeB = 0, other = 0;
  tweens.Float(h, fadeA, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetId("Fade");
  // Finishes after 0.25 s. Without SetAutoKill(false) it would be freed then, and the restart by
  // id would find one tween instead of two.
  Tween kept = tweens.Float(h, fadeB, 1, 0.25f).SetEase(Ease::Linear).SetId("Fade").SetAutoKill(false);
  tweens.Float(h, other, 1, 2).SetEase(Ease::Linear).SetId("ScaleUp");
  Seconds(1);
  EXPECT_NEAR(fadeA, 0.5f, 1e-4f);
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_EQ(tweens.RestartById("Fade"), 2);
  EXPECT_EQ(fadeA, 0);  // back to the start value at once
  EXPECT_EQ(fadeB, 0);
  Seconds(0.25);
  EXPECT_EQ(fadeA, 0);  // waiting out the same 0.5 s delay again
  EXPECT_EQ(fadeB, 1);
  // 0.75 s after the restart: 0.5 s of delay and 0.25 s of movement. The tween with the other id
  // has run 1.75 s of its 2 s without a break, hence 0.875.
  Seconds(0.5);
  EXPECT_NEAR(fadeA, 0.25f, 1e-4f);
  EXPECT_NEAR(other, 0.875f, 1e-4f);  // another id is left alone
  EXPECT_EQ(tweens.RestartById("Missing"), 0);
}

TEST_F(TweenFixture, PauseAndPlayById) {
  Holder& h = Make("H").AddComponent<Holder>();
  float a = 0;
  tweens.Float(h, a, 1, 1).SetEase(Ease::Linear).SetId("Bar");
  Seconds(0.25);
  // The calls by id return how many tweens they acted on.
  EXPECT_EQ(tweens.PauseById("Bar"), 1);
  Seconds(0.25);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
  tweens.PlayById("Bar");
  Seconds(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_EQ(tweens.KillById("Bar"), 1);
  // No frame is stepped in between: a killed tween leaves the count at once.
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// --- targets that go away ---

TEST_F(TweenFixture, ADestroyedTargetEndsItsTweenSilently) {
  Object& model = Make("Model");
  Tween grow = tweens.Scale(model, 1, 0.4f)
                   .OnUpdate([&] { journal.push_back("update"); })
                   .OnComplete([&] { journal.push_back("complete"); });
  // Gets the tween past its start, so the destroy hits one that is already running.
  t.Step(1);
  t.world.Destroy(&model);
  t.Step(1);  // the destroy happens at the end of this frame
  // Updates up to and including the frame of the destroy are legitimate; only what comes later
  // must stay silent.
  journal.clear();
  Seconds(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(grow.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, AGoneOwnerOrLinkEndsItsTweenSilently) {
  Object& panel = Make("Panel");
  Holder& owner = panel.AddComponent<Holder>();
  Holder& link = Make("Controller").AddComponent<Holder>();
  Object& piece = Make("Piece");
  float written = 0;
  int setterCalls = 0;
  // Neither function touches the owner, so the tween could go on writing without it. It ends only
  // because the service notices that the owner is gone.
  Tween fill = tweens.Float(owner, [] { return 0.0f; }, [&](float v) {
        written = v;
        ++setterCalls;
      }, 1, 1);
  // The piece itself survives; the link alone ties this tween's life to the controller.
  Tween fly = tweens.Move(piece, {10, 0, 0}, 1).SetLink(link).OnComplete([&] { journal.push_back("landed"); });
  Seconds(0.25);
  t.world.Destroy(&owner);
  t.world.Destroy(&link);
  // Lets the destroys take effect. The two readings are taken after it because the tweens may
  // still write during this frame.
  t.Step(1);
  const int callsBefore = setterCalls;
  const glm::vec3 stoppedAt = piece.Position();
  Seconds(1);
  EXPECT_EQ(setterCalls, callsBefore);
  EXPECT_LT(written, 1);
  EXPECT_EQ(piece.Position(), stoppedAt);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(fly.IsActive());
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenFixture, KillTweensOfAnObject) {
  Object& face = Make("Face");
  Object& other = Make("Other");
  tweens.Scale(face, 1.2f, 0.2f);
  tweens.Move(face, {1, 0, 0}, 0.2f);
  Tween keep = tweens.Scale(other, 2, 0.2f);
  // No frame has run yet, so this also covers tweens that have not started. The return value
  // counts the killed ones, and the tween of the other object is left out.
  EXPECT_EQ(tweens.KillTweensOf(face), 2);
  EXPECT_TRUE(keep.IsActive());
}

// --- running tweens: after their first frame they advance in their kind's arrays ---

// A change through the handle of a tween that has been running for a while.
struct ChangeCase {
  const char* name;
  std::function<void(Tween&)> change;
  // Applied after the change and before the next frame, so it rules the whole second half.
  float timeScale;  // for the second half
  float expected;   // a linear 0 -> 1 tween of 1 s, changed after 0.25 s and read at 0.5 s
};

class RunningChangeTest : public TweenFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RunningChangeTest, TakesEffectFromItsPlace) {
  Holder& h = Make("H").AddComponent<Holder>();
  Tween tw = tweens.Float(h, h.value, 1, 1).SetEase(Ease::Linear);
  Seconds(0.25);
  // By now the tween has run 15 frames and stands at 0.25.
  GetParam().change(tw);
  t.world.time.SetTimeScale(GetParam().timeScale);
  Seconds(0.25);
  EXPECT_NEAR(h.value, GetParam().expected, 1e-4f);
}

// A changed setting applies to the whole elapsed time, not from the moment of the change: at 0.5 s
// in-quad gives 0.5^2 = 0.25, and with yoyo loops the tween is still in its first loop at 0.5.
// Restart goes back to 0 and then gains 0.25 s.
INSTANTIATE_TEST_SUITE_P(
    Changes, RunningChangeTest,
    ::testing::Values(ChangeCase{"Nothing", [](Tween&) {}, 1, 0.5f},
                      ChangeCase{"Ease", [](Tween& tw) { tw.SetEase(Ease::InQuad); }, 1, 0.25f},
                      ChangeCase{"YoyoLoopsOfAShorterTween", [](Tween& tw) { tw.SetLoops(3, LoopType::Yoyo); }, 1, 0.5f},
                      ChangeCase{"GameTimeStops", [](Tween&) {}, 0, 0.25f},
                      ChangeCase{"RealTimeGoesOn", [](Tween& tw) { tw.SetRealTime(); }, 0, 0.5f},
                      ChangeCase{"Pause", [](Tween& tw) { tw.Pause(); }, 1, 0.25f},
                      ChangeCase{"Restart", [](Tween& tw) { tw.Restart(); }, 1, 0.25f},
                      ChangeCase{"Complete", [](Tween& tw) { tw.Complete(); }, 1, 1.0f},
                      ChangeCase{"Kill", [](Tween& tw) { tw.Kill(); }, 1, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, AnUpdateCallbackGivenToARunningTweenRunsEveryFrame) {
  Holder& h = Make("H").AddComponent<Holder>();
  Tween tw = tweens.Float(h, h.value, 1, 1);
  Seconds(0.25);
  int updates = 0;
  // Given between two frames, so the next frame is the first to call it: 0.25 s is 15 frames and
  // 15 calls.
  tw.OnUpdate([&] { ++updates; });
  Seconds(0.25);
  EXPECT_EQ(updates, 15);
}

TEST_F(TweenFixture, ControlByIdAndTargetReachesRunningTweens) {
  Object& face = Make("Face");
  // The holder sits on the same object that KillTweensOf is given below. That call still returns
  // 2, so tweens owned by a component are not counted as tweens of its object.
  Holder& h = face.AddComponent<Holder>();
  float a = 0, b = 0;
  tweens.Scale(face, 2, 1);
  tweens.Move(face, {1, 0, 0}, 1);
  tweens.Float(h, a, 1, 1).SetEase(Ease::Linear).SetId("Bar");
  tweens.Float(h, b, 1, 1).SetEase(Ease::Linear).SetId("Bar").OnComplete([&] { journal.push_back("b"); });
  Seconds(0.25);
  EXPECT_EQ(tweens.ActiveCount(), 4u);
  EXPECT_EQ(tweens.KillTweensOf(face), 2);
  EXPECT_EQ(tweens.PauseById("Bar"), 2);
  Seconds(0.25);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
  EXPECT_EQ(tweens.PlayById("Bar"), 2);
  Seconds(0.25);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  // The values are at 0.5 here. Completing by id writes both ends, runs b's callback and frees the
  // tweens within the call.
  EXPECT_EQ(tweens.CompleteById("Bar"), 2);
  EXPECT_EQ(a, 1);
  EXPECT_THAT(journal, ElementsAre("b"));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Setters and completion callbacks run while the arrays are walked; what they do
// to the tweens beside them holds, and no tween runs twice in a frame.
TEST_F(TweenFixture, CallbacksMayEndOrChangeTheTweensRunningBesideThem) {
  Holder& h = Make("H").AddComponent<Holder>();
  float shortOne = 0, victim = 0, paused = 0, late = 0;
  int lateWrites = 0;
  // Made before the short tween, so in frame 30 both of these have already advanced to 0.5 when
  // its callback kills one and pauses the other.
  Tween victimTween = tweens.Float(h, victim, 1, 1).SetEase(Ease::Linear);
  Tween pausedTween = tweens.Float(h, paused, 1, 1).SetEase(Ease::Linear);
  tweens.Float(h, shortOne, 1, 0.5f).OnComplete([&] {
    victimTween.Kill();
    pausedTween.Pause();
    // Adds a tween to the service in the middle of its update. It must not be advanced in that
    // same frame, which the write count of 0 checks.
    tweens.Float(h, [] { return 0.0f; }, [&](float v) {
          late = v;
          ++lateWrites;
        }, 1, 1).SetEase(Ease::Linear);
  });
  // Declared before it is assigned because the setter captures the handle by reference and uses it
  // later, once the tween is running.
  Tween selfPausing;
  int setterCalls = 0;
  selfPausing = tweens.Float(h, [] { return 0.0f; }, [&](float) {
        // Pauses the tween from inside its own write in frame 20. The count stays at 20 through
        // all 45 frames only if the pause is not overwritten when the setter returns.
        if (++setterCalls == 20) selfPausing.Pause();
      }, 1, 1);
  Seconds(0.5);
  EXPECT_FALSE(victimTween.IsActive());
  EXPECT_NEAR(victim, 0.5f, 1e-4f);
  EXPECT_NEAR(paused, 0.5f, 1e-4f);
  EXPECT_EQ(lateWrites, 0);  // made by a callback: starts next frame
  Seconds(0.25);
  EXPECT_NEAR(paused, 0.5f, 1e-4f);
  EXPECT_EQ(lateWrites, 15);
  EXPECT_NEAR(late, 0.25f, 1e-4f);
  EXPECT_EQ(setterCalls, 20);
  EXPECT_FALSE(selfPausing.IsPlaying());
}

// --- rotation shake ---

TEST_F(TweenFixture, ShakeStaysWithinItsStrengthFadesAndReturnsToTheStart) {
  Object& tree = Make("Tree");
  // A start away from zero rotation makes returning to the start different from being reset to no
  // rotation.
  tree.SetLocalEulerAngles({0, 30, 0});
  const glm::quat start = tree.LocalRotation();
  std::vector<float> angles;  // degrees away from the start, per frame
  Tween shake = tweens.ShakeRotation(tree, 0.5f, 1.8f, 90, 90, true).SetEase(Ease::Linear).OnUpdate([&] {
    // The rotation that leads from the start to the current pose, so the starting yaw of 30
    // degrees drops out of the measured angle.
    const glm::quat d = glm::inverse(start) * tree.LocalRotation();
    // A unit quaternion holds the sine of half the angle in its vector part and the cosine in w.
    // Both q and -q describe the same rotation, so the absolute value of w picks the shorter way
    // round. atan2 stays accurate for angles this small, where an arc cosine of w near 1 would
    // lose digits.
    angles.push_back(glm::degrees(2 * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w))));
  });
  Seconds(1);
  EXPECT_FALSE(shake.IsActive());
  // 0.5 s at 60 frames per second, with one update per frame. The test stops on a mismatch because
  // the checks below need the samples.
  ASSERT_EQ(angles.size(), 30u);
  float early = 0, late = 0, most = 0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    most = std::max(most, angles[i]);
    if (i < 8) early = std::max(early, angles[i]);
    // Leaves out the last sample, which is the return to the start and would say nothing about the
    // fading.
    if (i >= 22 && i + 1 < angles.size()) late = std::max(late, angles[i]);
  }
  EXPECT_GT(early, 0.5f);                        // it does shake
  // The extra 0.01 degrees allow for rounding in the float quaternions.
  EXPECT_LE(most, 1.81f);                        // never beyond the strength
  EXPECT_LT(late, 0.5f * early);                 // and fades out
  EXPECT_LT(angles.back(), 1e-3f);               // back where it started
}

TEST(TweenShakeTest, TheSameSeedShakesTheSameWay) {
  // Each call builds its own world and service, so nothing carries over from the first run. This
  // is why the test does not use the fixture.
  auto run = [] {
    TestWorld t;
    Tweens tweens(t.world);
    t.world.AddSystem(&tweens);
    Object& tree = t.world.CreateObject("Tree");
    tweens.ShakeRotation(tree, 0.5f, 1.8f, 90, 90);
    std::vector<float> w;
    // 20 frames are a third of a second, so every sample falls inside the 0.5 s shake.
    for (int i = 0; i < 20; ++i) {
      t.Step(1);
      w.push_back(tree.LocalRotation().x);
    }
    // The world holds a pointer to the service, and the service is destroyed first because it was
    // declared last, so it is taken out beforehand.
    t.world.RemoveSystem(&tweens);
    return w;
  };
  // Compared without a tolerance: the same inputs have to give identical floats in every frame.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace jp::test
