// The routine scheduler and its waits.
#include "engine/core/Routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

namespace {

// Runs coroutines from a per-world list: Start takes a coroutine over and resumes it at once, a
// wait stores its kind and end condition in the promise, and Tick resumes the routines whose wait
// is over. The list owns the frames until Sweep or the destructor destroys them, so stopping a
// routine only sets a flag. A parent and the child it awaits point at each other; ending, stopping
// and sweeping clear those links before Sweep frees a frame. The frame number in lastFrame keeps a
// routine from being resumed twice in one frame.
constexpr double kTimeEpsilon = 1e-5;  // absorbs float drift in summed frame deltas

// Free lists of coroutine frames in 64-byte classes up to 2 KiB. Frames are only
// made and freed on the main thread. Each class starts with a few frames, so that
// a routine that runs once in a while (a level's end) takes one made at start-up.
class FramePool {
 public:
  static constexpr std::size_t kClass = 64;
  static constexpr std::size_t kClasses = 32;
  static constexpr int kMadeAtStart = 4;  // per class: about 124 KiB in all

  FramePool() {
    for (std::size_t cls = 1; cls < kClasses; ++cls)
      for (int i = 0; i < kMadeAtStart; ++i) Give(::operator new(cls * kClass), cls * kClass);
  }

  void* Take(std::size_t size) {
    // Rounds up to whole classes: 100 bytes gives class 2 and a 128-byte block, while 1985 bytes
    // gives class 32 and goes straight to the heap.
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) return ::operator new(size);
    if (Node* n = free_[cls]) {
      free_[cls] = n->next;
      return n;
    }
    return ::operator new(cls * kClass);
  }
  void Give(void* p, std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) {
      ::operator delete(p);
      return;
    }
    // The link is stored in the freed block itself. The size must equal the one passed to Take,
    // because it alone picks the list or the heap.
    Node* n = static_cast<Node*>(p);
    n->next = free_[cls];
    free_[cls] = n;
  }

 private:
  struct Node {
    Node* next;
  };
  std::array<Node*, kClasses> free_{};
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

void Suspend(RoutineHandle h, WaitKind kind) {
  RoutinePromise& p = h.promise();
  p.wait = kind;
  // Tick and Sweep leave a running routine alone, so clearing this is what makes it eligible for
  // them again.
  p.running = false;
}

}  // namespace

// --- promise ---

Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineHandle::from_promise(*this)); }

void* RoutinePromise::operator new(std::size_t size) { return Pool().Take(size); }
void RoutinePromise::operator delete(void* p, std::size_t size) noexcept { Pool().Give(p, size); }

// The coroutine goes on to its final suspend afterwards, so a waiting parent resumes as if the
// child had ended normally.
void RoutinePromise::unhandled_exception() noexcept {
  // A routine that throws ends; the frame loop goes on.
  if (world) world->log.Warning("a routine ended with an exception");
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle h) noexcept {
  RoutinePromise& p = h.promise();
  p.done = true;
  p.running = false;
  RoutinePromise* parent = p.parent;
  p.parent = nullptr;
  if (parent && parent->child == &p) {
    parent->child = nullptr;
    // Hand over to the waiting parent now, unless it already ran this frame or
    // is the one that started us (it then sees `done` on its own).
    const std::int64_t frame = p.world ? p.world->time.FrameCount() : 0;
    // If the parent began waiting in frame 5 and the child ends in frame 9, the parent resumes
    // within frame 9 and is stamped 9, so Tick skips it for the rest of that frame.
    if (!parent->running && !parent->killed && parent->lastFrame != frame) {
      parent->wait = WaitKind::None;
      parent->lastFrame = frame;
      parent->running = true;
      return RoutineHandle::from_promise(*parent);
    }
    parent->wait = WaitKind::None;  // due on its next turn
  }
  return std::noop_coroutine();
}

// --- Routine ---

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// Destroys only a coroutine that was never handed over; Release empties the handle, and the
// scheduler frees the frame from then on.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(RoutineHandle parent) {
  RoutinePromise& pp = parent.promise();
  RoutineHandle child = Release();
  RoutinePromise& cp = child.promise();
  cp.world = pp.world;
  cp.owner = pp.owner;
  cp.parent = &pp;
  pp.child = &cp;
  pp.wait = WaitKind::Child;
  // The list must own the child before it runs: a child that ends at once stays suspended in its
  // frame, so its done flag can still be read below.
  pp.world->GetRoutines().Adopt(child);
  // Run the child at once up to its first wait.
  cp.running = true;
  cp.lastFrame = pp.world->time.FrameCount();
  child.resume();
  if (cp.done) {
    pp.child = nullptr;
    pp.wait = WaitKind::None;
    return false;  // the child finished without waiting: go straight on
  }
  // The parent counts as running up to here, which stops FinalAwaiter from resuming it while it is
  // still being suspended.
  pp.running = false;
  return true;
}

// --- waits ---

void WaitSeconds::await_suspend(RoutineHandle h) const {
  h.promise().until = h.promise().world->time.GameTime() + seconds;
  Suspend(h, WaitKind::GameSeconds);
}

void WaitRealSeconds::await_suspend(RoutineHandle h) const {
  // This clock sums unscaled frame steps capped at 0.1 s, so a two-second hitch brings the wait
  // only 0.1 s closer.
  h.promise().until = h.promise().world->time.RealTime() + seconds;
  Suspend(h, WaitKind::RealSeconds);
}

void NextFrame::await_suspend(RoutineHandle h) const { Suspend(h, WaitKind::Frame); }

void WaitUntil::await_suspend(RoutineHandle h) {
  // The condition moves into the promise because IsDue only sees the promise.
  h.promise().condition = std::move(condition);
  Suspend(h, WaitKind::Until);
}

// --- scheduler ---

Routines::~Routines() {
  for (RoutineHandle h : list_)
    if (h) h.destroy();
}

RoutineId Routines::Start(World& world, Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  RoutineHandle h = routine.Release();
  RoutinePromise& p = h.promise();
  p.world = &world;
  p.owner = &owner;
  // A routine started on a component whose object is off ends at once.
  if (!owner.GetObject().ActiveInHierarchy()) {
    world.log.Warning("routine not started: object " + owner.GetObject().Path() + " is switched off");
    h.destroy();
    return 0;
  }
  p.id = nextId_++;
  list_.push_back(h);
  // Stamping the frame before the first run keeps a zero-length wait from being resumed by Tick
  // later in this same frame.
  p.lastFrame = world.time.FrameCount();
  p.running = true;
  h.resume();
  return p.id;
}

void Routines::Adopt(RoutineHandle child) {
  child.promise().id = nextId_++;
  list_.push_back(child);
}

// Only marks and unlinks the routine, so it can be called on one that is executing. A waiting
// parent becomes due on its next turn, and a child it was waiting for runs on without a parent.
void Routines::Kill(RoutinePromise& p) {
  if (p.killed || p.done) return;
  p.killed = true;
  if (p.parent && p.parent->child == &p) {
    p.parent->child = nullptr;
    p.parent->wait = WaitKind::None;
  }
  p.parent = nullptr;
  if (p.child && p.child->parent == &p) p.child->parent = nullptr;
  p.child = nullptr;
}

// Ids start at 1, so the 0 that Start returns on failure matches no routine.
void Routines::Stop(RoutineId id) {
  for (RoutineHandle h : list_)
    if (h && h.promise().id == id) Kill(h.promise());
}

void Routines::StopAllOf(const Component& owner) {
  for (RoutineHandle h : list_)
    if (h && h.promise().owner == &owner) Kill(h.promise());
}

bool Routines::IsDue(const RoutinePromise& p, const World& world) {
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
      return true;
    case WaitKind::GameSeconds:
      // Without the tolerance, a clock that sums to 2.999999 would miss a wait ending at 3 and
      // cost one more frame.
      return world.time.GameTime() + kTimeEpsilon >= p.until;
    case WaitKind::RealSeconds:
      return world.time.RealTime() + kTimeEpsilon >= p.until;
    case WaitKind::Until:
      // An empty condition counts as met.
      return !p.condition || p.condition();
    case WaitKind::Child:
      return p.child == nullptr;
  }
  return true;
}

void Routines::Tick(World& world) {
  const std::int64_t frame = world.time.FrameCount();
  const std::size_t count = list_.size();  // routines started during the pass wait their turn
  for (std::size_t i = 0; i < count; ++i) {
    RoutineHandle h = list_[i];
    if (!h) continue;
    RoutinePromise& p = h.promise();
    if (p.killed || p.done || p.running || p.lastFrame == frame) continue;
    if (!IsDue(p, world)) continue;
    // These are set before the resume because the routine stores its next wait while it runs;
    // clearing them afterwards would wipe that wait.
    p.lastFrame = frame;
    p.running = true;
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
  }
}

void Routines::Sweep() {
  for (RoutineHandle& h : list_) {
    if (!h) continue;
    RoutinePromise& p = h.promise();
    // A stopped routine that is still executing keeps its frame until a later sweep finds it
    // suspended.
    if ((p.done || p.killed) && !p.running) {
      if (p.parent && p.parent->child == &p) {
        p.parent->child = nullptr;
        p.parent->wait = WaitKind::None;
      }
      if (p.child && p.child->parent == &p) p.child->parent = nullptr;
      h.destroy();
      h = {};
    }
  }
  std::erase_if(list_, [](RoutineHandle h) { return !h; });
}

std::size_t Routines::Count() const {
  return static_cast<std::size_t>(std::count_if(list_.begin(), list_.end(), [](RoutineHandle h) {
    return h && !h.promise().done && !h.promise().killed;
  }));
}

// True for a waiting routine as well as for one that is executing.
bool Routines::IsRunning(RoutineId id) const {
  return std::any_of(list_.begin(), list_.end(), [id](RoutineHandle h) {
    return h && h.promise().id == id && !h.promise().done && !h.promise().killed;
  });
}

}  // namespace jp
