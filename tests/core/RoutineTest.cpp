// Waiting routines and delayed calls: timing, time scale, ownership.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

// Starts coroutines and delayed calls on a component and advances the world to see when they go on
// or end. StartRoutine runs a body up to its first wait; after that t.Step or t.StepSeconds drives
// it, and the tests read flags or step lists that the body fills through pointers. Those targets
// have to outlive the routine. The component has no behaviour of its own and serves as the owner
// whose switching or destruction decides what happens to the waiting work.
class Owner : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // Members are initialised in order of declaration, so t has to stay declared before owner, which
  // is created from it.
  RoutineTest() : owner(t.world.CreateObject("Owner").AddComponent<Owner>()) {}
  std::int64_t Frame() const { return t.world.time.FrameCount(); }
  TestWorld t;
  Owner& owner;
  std::vector<std::string> steps;
};

Routine Steps(std::vector<std::string>* out, World* world) {
  out->push_back("start@" + std::to_string(world->time.FrameCount()));
  co_await NextFrame();
  out->push_back("next@" + std::to_string(world->time.FrameCount()));
  // A wait of zero seconds still gives up the frame: "next" is written in frame 2 and "zero" in
  // frame 3.
  co_await WaitSeconds(0);
  out->push_back("zero@" + std::to_string(world->time.FrameCount()));
}

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenOnceAFrame) {
  t.Step();
  owner.StartRoutine(Steps(&steps, &t.world));
  EXPECT_THAT(steps, ElementsAre("start@1"));
  t.Step(3);
  EXPECT_THAT(steps, ElementsAre("start@1", "next@2", "zero@3"));
}

Routine WaitGame(float s, bool* done) {
  co_await WaitSeconds(s);
  *done = true;
}
Routine WaitReal(float s, bool* done) {
  co_await WaitRealSeconds(s);
  *done = true;
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsGoOn) {
  bool game = false, real = false;
  owner.StartRoutine(WaitGame(1.0f, &game));
  owner.StartRoutine(WaitReal(1.0f, &real));
  t.world.time.SetTimeScale(0);
  // At time scale 0 these two seconds count for the real-time wait alone.
  t.StepSeconds(2);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  t.world.time.SetTimeScale(1);
  t.StepSeconds(0.9f);
  EXPECT_FALSE(game);
  // Game time reaches 0.9 + 0.15 = 1.05 s, past the 1 s asked for.
  t.StepSeconds(0.15f);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitSecondsEndsOnTheFrameTheTimeIsReached) {
  bool done = false;
  owner.StartRoutine(WaitGame(0.5f, &done));  // 30 frames of 1/60 s
  t.Step(29);
  EXPECT_FALSE(done);
  t.Step(1);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, SwitchingOwnerOffEndsRoutineForGood) {
  bool done = false;
  owner.StartRoutine(WaitGame(0.1f, &done));
  // Off and on again with no step between them: the switch-off itself ends the routine, so being
  // on again by the next frame does not save it.
  owner.GetObject().SetActive(false);
  owner.GetObject().SetActive(true);
  t.StepSeconds(1);
  EXPECT_FALSE(done);
  EXPECT_EQ(t.world.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingOwnerEndsRoutine) {
  bool done = false;
  owner.StartRoutine(WaitGame(0.1f, &done));
  t.world.Destroy(&owner.GetObject());
  // The destroy lands at the end of the first stepped frame, well before the 0.1 s wait is over.
  t.StepSeconds(1);
  EXPECT_FALSE(done);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsRoutine) {
  bool done = false;
  owner.StartRoutine(WaitGame(0.1f, &done));
  // Disabling the component leaves its object on, and the routine depends on the object's switch.
  owner.SetEnabled(false);
  t.StepSeconds(0.2f);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StartOnSwitchedOffOwnerDoesNothing) {
  bool done = false;
  owner.GetObject().SetActive(false);
  // Id 0 means that nothing was started. A zero wait would have ended within the three steps
  // below, so done also shows that the body did not run on.
  EXPECT_EQ(owner.StartRoutine(WaitGame(0, &done)), 0u);
  t.Step(3);
  EXPECT_FALSE(done);
}

Routine Child(std::vector<std::string>* out) {
  out->push_back("child start");
  co_await WaitSeconds(0.1f);
  out->push_back("child end");
}
Routine Parent(std::vector<std::string>* out) {
  out->push_back("parent start");
  // Awaiting starts the child at once, inside the parent's own step, and the parent goes on when
  // the child has ended.
  co_await Child(out);
  out->push_back("parent after child");
}
Routine InstantChild(std::vector<std::string>* out) {
  out->push_back("instant");
  // Makes this function a coroutine although it has nothing to wait for. Its parent then goes on
  // without a frame in between, so both lines are there before any step.
  co_return;
}
Routine ParentOfInstant(std::vector<std::string>* out) {
  co_await InstantChild(out);
  out->push_back("parent goes on");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  owner.StartRoutine(Parent(&steps));
  EXPECT_THAT(steps, ElementsAre("parent start", "child start"));
  t.StepSeconds(0.2f);
  EXPECT_THAT(steps, ElementsAre("parent start", "child start", "child end", "parent after child"));
  steps.clear();
  owner.StartRoutine(ParentOfInstant(&steps));
  EXPECT_THAT(steps, ElementsAre("instant", "parent goes on"));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  int counter = 0;
  bool done = false;
  // The lambda captures nothing and takes pointers as parameters, because parameters are copied
  // into the coroutine's frame while captures stay in the lambda object.
  auto routine = [](int* c, bool* d) -> Routine {
    co_await WaitUntil{[c] { return *c >= 3; }};
    *d = true;
  };
  owner.StartRoutine(routine(&counter, &done));
  for (int i = 0; i < 3; ++i) {
    t.Step();
    EXPECT_FALSE(done);
    // Raised after the check, so the three steps see 0, 1 and 2. The step after the loop is the
    // first to see 3.
    ++counter;
  }
  t.Step();
  EXPECT_TRUE(done);
}

Routine SelfStopping(Owner* o, std::vector<std::string>* out) {
  out->push_back("a");
  co_await NextFrame();
  o->GetObject().SetActive(false);  // kills this very routine while it runs
  // Still runs, since a coroutine can be stopped only where it waits. The next wait is where it
  // ends.
  out->push_back("b");
  co_await NextFrame();
  out->push_back("never");
}

TEST_F(RoutineTest, RoutineSwitchingItsOwnerOffFinishesItsStepAndStops) {
  owner.StartRoutine(SelfStopping(&owner, &steps));
  t.Step(3);
  EXPECT_THAT(steps, ElementsAre("a", "b"));
}

TEST_F(RoutineTest, StopRoutineById) {
  bool done = false;
  RoutineId id = owner.StartRoutine(WaitGame(0.1f, &done));
  EXPECT_TRUE(t.world.GetRoutines().IsRunning(id));
  owner.StopRoutine(id);
  t.StepSeconds(0.5f);
  EXPECT_FALSE(done);
}

// --- delayed calls ---

TEST_F(RoutineTest, DelayedCallsRunInGameTimeAndNotBeforeNextFrame) {
  std::vector<std::int64_t> frames;
  owner.Invoke("Zero", 0, [&] { frames.push_back(Frame()); });
  owner.Invoke("Half", 0.5f, [&] { frames.push_back(Frame()); });
  // One step of 1/60 s: the zero delay runs in this frame and not inside Invoke, while the other
  // call has most of its 0.5 s left.
  t.Step();
  EXPECT_THAT(frames, ElementsAre(1));
  t.world.time.SetTimeScale(0);
  // Game time stands still here, so the half-second call does not come closer.
  t.StepSeconds(1);
  EXPECT_EQ(frames.size(), 1u);
  t.world.time.SetTimeScale(1);
  t.StepSeconds(0.5f);
  EXPECT_EQ(frames.size(), 2u);
}

TEST_F(RoutineTest, RepeatingCallsAndCancelByName) {
  int ticks = 0;
  owner.InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++ticks; });
  // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Stopping at 0.55 keeps clear of the sixth at
  // 0.6.
  t.StepSeconds(0.55f);
  EXPECT_EQ(ticks, 5);
  EXPECT_TRUE(owner.IsInvoking("Tick"));
  owner.CancelInvoke("Tick");
  t.StepSeconds(0.5f);
  EXPECT_EQ(ticks, 5);
  EXPECT_FALSE(owner.IsInvoking("Tick"));
}

TEST_F(RoutineTest, DelayedCallsSurviveSwitchOffButNotDestroy) {
  int calls = 0;
  owner.Invoke("A", 0.1f, [&] { ++calls; });
  owner.GetObject().SetActive(false);
  // Unlike a routine, a delayed call still runs while its owner's object is off.
  t.StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
  owner.GetObject().SetActive(true);
  owner.Invoke("B", 0.1f, [&] { ++calls; });
  // The object is gone after the next frame, before the 0.1 s are over, so the count stays at 1.
  t.world.Destroy(&owner.GetObject());
  t.StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace jp::test
