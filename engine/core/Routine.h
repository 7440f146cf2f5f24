// Waiting routines: C++20 coroutines that wait in game time, real time, one
// frame, until a condition, or for another routine.
//
//   Routine GameManager::PlayerDeath() {
//     co_await WaitSeconds(3);
//     ...
//   }
//   StartRoutine(PlayerDeath());   // on the component that owns it
//
// A routine does nothing until it is started on an owner component; it then runs
// at once up to its first wait. It ends for good when the owner's object is
// switched off or destroyed. `co_await Other()` starts Other on the same owner
// and waits for it to finish. No routine is resumed twice in one frame, so a wait
// of 0 seconds resumes on the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace jp {

class Component;
class World;
class Routine;
using RoutineId = std::uint64_t;

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Until, Child };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
  World* world = nullptr;
  Component* owner = nullptr;
  RoutineId id = 0;
  WaitKind wait = WaitKind::None;
  double until = 0;                 // game or real time at which the wait is over
  std::function<bool()> condition;  // for WaitKind::Until
  RoutinePromise* child = nullptr;  // the routine this one waits for (WaitKind::Child)
  RoutinePromise* parent = nullptr; // the routine waiting for this one
  std::int64_t lastFrame = -1;      // frame of the last resume
  bool running = false;             // executing right now (between a resume and a suspend)
  bool done = false;                // reached its end
  bool killed = false;              // stopped; never resumed again, freed at the next sweep

  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineHandle h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  // Frames come from a small pool so that starting routines stays cheap.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

class Routine {
 public:
  using promise_type = RoutinePromise;
  explicit Routine(RoutineHandle h) noexcept : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine to a scheduler.
  RoutineHandle Release() noexcept {
    RoutineHandle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // co_await on a routine: starts it on the awaiting routine's owner and waits for it.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(RoutineHandle parent);
  void await_resume() const noexcept {}

 private:
  RoutineHandle handle_;
};

// --- waits ---
// The waits have constructors of their own: `WaitSeconds(delay)` must not rely on
// parenthesised aggregate initialisation, which not every compiler we build with has.
struct WaitSeconds {  // game time: stands still while the time scale is 0
  explicit WaitSeconds(float s) noexcept : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {  // real time: goes on while the game is paused
  explicit WaitRealSeconds(float s) noexcept : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {  // checked once a frame from the next frame on
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h);
  void await_resume() const noexcept {}
};

// The scheduler of one world: owns every started routine's frame.
class Routines {
 public:
  Routines() = default;
  Routines(const Routines&) = delete;
  ~Routines();

  RoutineId Start(World& world, Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(const Component& owner);
  // Resumes every routine whose wait is over; called once per frame.
  void Tick(World& world);
  // Frees the frames of finished and stopped routines.
  void Sweep();
  std::size_t Count() const;
  bool IsRunning(RoutineId id) const;

  // Registers a child started by `co_await`; used by Routine::await_suspend.
  void Adopt(RoutineHandle child);

 private:
  static bool IsDue(const RoutinePromise& p, const World& world);
  void Kill(RoutinePromise& p);

  std::vector<RoutineHandle> list_;
  RoutineId nextId_ = 1;
};

}  // namespace jp
