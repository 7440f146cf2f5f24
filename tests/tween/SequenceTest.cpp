// Sequences: where append, join, insert and the intervals put things on the
// timeline, callback order, loops, real time, restart and targets that go away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tween/TweenFixture.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SequenceTest : public TweenFixture {
 protected:
  Holder& holder = Make("Holder").AddComponent<Holder>();
  Tween Linear(float& value, float duration) { return tweens.Float(holder, value, 1, duration).SetEase(Ease::Linear); }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  int calls = 0;
  Sequence seq = tweens.NewSequence();
  seq.Append(Linear(a, 1))            // 0 .. 1
      .Join(Linear(b, 0.5f))          // 0 .. 0.5, with a
      .Append(Linear(c, 0.5f))        // 1 .. 1.5
      .Insert(0.25f, Linear(d, 0.2f))  // 0.25 .. 0.45
      .PrependInterval(0.5f)          // everything 0.5 s later
      .AppendInterval(0.25f)
      .AppendCallback([&] { ++calls; });  // at 2.25
  EXPECT_FLOAT_EQ(seq.Duration(), 2.25f);

  struct Sample {
    int frame;
    float a, b, c, d;
    int calls;
  };
  const Sample samples[] = {
      {15, 0, 0, 0, 0, 0},            // 0.25 s: inside the prepended wait
      {45, 0.25f, 0.5f, 0, 0, 0},     // 0.75 s
      {51, 0.35f, 0.7f, 0, 0.5f, 0},  // 0.85 s: the inserted tween is halfway
      {75, 0.75f, 1, 0, 1, 0},        // 1.25 s
      {105, 1, 1, 0.5f, 1, 0},        // 1.75 s
      {130, 1, 1, 1, 1, 0},           // 2.17 s: in the appended wait
      {136, 1, 1, 1, 1, 1},           // 2.27 s: the callback has run, once
      {300, 1, 1, 1, 1, 1},
  };
  int frame = 0;
  for (const Sample& s : samples) {
    t.Step(s.frame - frame);
    frame = s.frame;
    SCOPED_TRACE("frame " + std::to_string(s.frame));
    EXPECT_NEAR(a, s.a, 1e-4f);
    EXPECT_NEAR(b, s.b, 1e-4f);
    EXPECT_NEAR(c, s.c, 1e-4f);
    EXPECT_NEAR(d, s.d, 1e-4f);
    EXPECT_EQ(calls, s.calls);
  }
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksRunInTimelineOrder) {
  float a = 0, b = 0;
  auto note = [this](const char* what) { return [this, what] { journal.push_back(what); }; };
  tweens.NewSequence()
      .OnStart(note("sequence start"))
      .OnComplete(note("sequence complete"))
      .Append(Linear(a, 0.2f).OnStart(note("a start")).OnComplete(note("a complete")))
      .AppendCallback(note("callback"))
      .Append(Linear(b, 0.2f).OnStart(note("b start")).OnComplete(note("b complete")));
  Seconds(1);
  EXPECT_THAT(journal, ElementsAre("sequence start", "a start", "a complete", "callback", "b start", "b complete",
                                   "sequence complete"));
}

struct SequenceLoopCase {
  const char* name;
  int loops;
  LoopType type;
  int frames;
  float value;    // of a 0 -> 1 tween of 1 s after a wait of 0.5 s: a 1.5 s timeline
  int calls;      // of a callback at the end of the timeline
  int completes;  // of the tween
};

class SequenceLoopTest : public SequenceTest, public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoopTest, ValueAtTime) {
  float a = 0;
  int calls = 0, completes = 0;
  tweens.NewSequence()
      .Append(Linear(a, 1).OnComplete([&] { ++completes; }))
      .PrependInterval(0.5f)
      .AppendCallback([&] { ++calls; })
      .SetLoops(GetParam().loops, GetParam().type);
  t.Step(GetParam().frames);
  EXPECT_NEAR(a, GetParam().value, 1e-4f);
  EXPECT_EQ(calls, GetParam().calls);
  EXPECT_EQ(completes, GetParam().completes);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SequenceLoopTest,
    ::testing::Values(SequenceLoopCase{"RestartRewindsDuringTheWait", 2, LoopType::Restart, 105, 0, 1, 1},
                      SequenceLoopCase{"RestartSecondLoop", 2, LoopType::Restart, 150, 0.5f, 1, 1},
                      SequenceLoopCase{"RestartEnd", 2, LoopType::Restart, 200, 1, 2, 2},
                      SequenceLoopCase{"YoyoGoesBack", 2, LoopType::Yoyo, 120, 0.5f, 1, 1},
                      SequenceLoopCase{"YoyoBackInTheWait", 2, LoopType::Yoyo, 165, 0, 1, 1},
                      SequenceLoopCase{"YoyoThirdLoopCompletesAgain", 3, LoopType::Yoyo, 300, 1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The cash burst: a piece jumps to the start point, then a real-time sequence
// moves it back to its place after a stagger, while game time stands still.
TEST_F(SequenceTest, RealTimeSequenceReadsStartValuesWhenItReachesThem) {
  Object& piece = Make("Piece", {10, 0, 0});
  const glm::vec3 place = piece.Position();
  Sequence seq = tweens.NewSequence().SetRealTime();
  piece.SetPosition({0, 0, 0});
  seq.Append(tweens.Move(piece, place, 0.4f).SetEase(Ease::InSine).OnComplete([&] { journal.push_back("settled"); }));
  seq.PrependInterval(2 * 0.025f);
  t.world.time.SetTimeScale(0);
  Seconds(0.25);  // 0.2 s into the move
  EXPECT_NEAR(piece.Position().x, 10 * (1 - std::cos(glm::quarter_pi<float>())), 1e-3f);
  Seconds(0.25);
  EXPECT_EQ(piece.Position(), place);
  EXPECT_THAT(journal, ElementsAre("settled"));
}

TEST_F(SequenceTest, RestartByIdRewindsTheSequence) {
  float a = 0;
  int starts = 0;
  tweens.NewSequence().SetId("Cash").Append(Linear(a, 1).OnStart([&] { ++starts; }));
  Seconds(0.5);
  EXPECT_EQ(tweens.RestartById("Cash"), 1);
  EXPECT_EQ(a, 0);
  Seconds(0.25);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
  EXPECT_EQ(starts, 2);
}

TEST_F(SequenceTest, ASequenceWhoseTweensLostTheirTargetsEndsSilently) {
  Object& p1 = Make("P1");
  Object& p2 = Make("P2");
  Sequence seq = tweens.NewSequence().OnComplete([&] { journal.push_back("complete"); });
  seq.Append(tweens.Move(p1, {1, 0, 0}, 0.5f))
      .Append(tweens.Move(p2, {1, 0, 0}, 0.5f))
      .AppendCallback([&] { journal.push_back("callback"); });
  Seconds(0.25);
  t.world.Destroy(&p1);
  t.world.Destroy(&p2);
  Seconds(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweens) {
  float a = 0;
  Tween inner = Linear(a, 1);
  Sequence seq = tweens.NewSequence().Append(inner);
  Seconds(0.25);
  seq.Kill();
  EXPECT_FALSE(inner.IsActive());
  Seconds(0.25);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarning) {
  float a = 0, b = 0;
  Tween inner = Linear(a, 1);
  Sequence seq = tweens.NewSequence().Append(inner);
  t.Step(1);
  seq.Append(Linear(b, 1));  // too late: it plays on its own
  inner.Pause();             // the sequence drives it
  Seconds(0.5);
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  EXPECT_NEAR(a, 31.0f / 60, 1e-4f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  const std::string log = ::testing::PrintToString(t.LogTexts());
  EXPECT_THAT(log, HasSubstr("a sequence cannot change once it has started"));
  EXPECT_THAT(log, HasSubstr("control the sequence instead"));
}

}  // namespace
}  // namespace jp::test
