// The tween service: tweens and sequences of one world, updated once a frame
// after routines, in game time or real time.
//
//   Tweens tweens(world);
//   world.SetService<Tweens>(&tweens);
//   world.AddSystem(&tweens);
//   tweens.Move(coin, end, 0.4f).SetEase(Ease::InSine).OnComplete([this] { Arrive(); });
//
// Rules every tween follows:
// - Start values are read when the tween starts (after its delay), not when it is made.
// - A tween made before the tween phase of a frame gets that frame's whole delta;
//   one made by a tween callback starts on the next frame.
// - A tween whose target object or owner component is gone, or whose link
//   component (SetLink) is gone, ends silently: it writes nothing and calls nothing.
// - A finished tween is freed and its handle reads as dead, unless SetAutoKill(false)
//   keeps it (complete, restartable) until it is killed or its target goes.
// - A steady frame allocates nothing: slots are pooled and reused, and callbacks
//   are set once when a tween is made. The pool grows (allocates) only when more
//   tweens are alive at once than ever before.
// - Once a value or transform tween is running on its own (no update callback, no
//   link, not in a sequence), it moves from its slot into the arrays of its kind,
//   which one tight loop advances; any change made through its handle takes it
//   back to its slot for the next frame. Those tweens advance before the others.
// - The service must outlive the scenes whose components hold its handles
//   (TweenAnimation kills its tween when destroyed): quit or unload them first.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

namespace jp {

class Tweens;

namespace tween_detail {
struct Slot;
enum Flag : std::uint16_t {
  kPaused = 1 << 0,
  kComplete = 1 << 1,
  kStarted = 1 << 2,     // OnStart ran in this play from the beginning
  kCaptured = 1 << 3,    // start values have been read (once per tween)
  kRealTime = 1 << 4,
  kRelative = 1 << 5,
  kAutoKill = 1 << 6,
  kNested = 1 << 7,      // driven by a sequence
  kHasLink = 1 << 8,
  kHasTarget = 1 << 9,
  kOnStart = 1 << 10,
  kOnUpdate = 1 << 11,
  kOnComplete = 1 << 12,
  kHadChildren = 1 << 13,  // a sequence that was given tweens
  kLaned = 1 << 14,        // advanced in its kind's arrays; the slot's timing is stale
};
}  // namespace tween_detail

// What every handle can do. A handle is a small value (service, slot index,
// generation); every call on a dead handle does nothing and every query reads false.
class TweenHandle {
 public:
  // Not killed and not ended. A tween kept by SetAutoKill(false) stays active when complete.
  bool IsActive() const;
  // Active, not paused and not complete; a tween waiting out its delay is playing.
  bool IsPlaying() const;
  bool IsComplete() const;
  explicit operator bool() const { return IsActive(); }

  void Play();   // resumes a paused tween; a complete one stays complete (Restart replays it)
  void Pause();
  // From the beginning, delay included: values go back to the start values read at its first start.
  void Restart();
  // Jumps to the end (an endless tween to the end of its current loop) and runs its callbacks.
  void Complete();
  // Ends it at once; calls nothing.
  void Kill();

 protected:
  TweenHandle() = default;
  TweenHandle(Tweens* owner, std::uint32_t index, std::uint32_t generation)
      : owner_(owner), index_(index), generation_(generation) {}
  tween_detail::Slot* LiveSlot() const;  // null when dead
  // LiveSlot for a change: the tween's timing is back in its slot.
  tween_detail::Slot* EditSlot() const;

  void DoSetEase(Ease ease);
  void DoSetDelay(float seconds);
  void DoSetLoops(int count, LoopType type);
  void DoSetId(std::string_view id);
  void DoSetFlag(std::uint16_t flag, bool on);
  void DoSetLink(const Component& link);
  void DoSetCallback(int which, std::function<void()> fn);

  Tweens* owner_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;

  friend class Tweens;
};

// The settings shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  Self& SetEase(Ease ease) { DoSetEase(ease); return Me(); }
  // Seconds before the tween starts; Restart waits it out again.
  Self& SetDelay(float seconds) { DoSetDelay(seconds); return Me(); }
  // `count` loops in all (1 = play once, -1 = endless).
  Self& SetLoops(int count, LoopType type = LoopType::Restart) { DoSetLoops(count, type); return Me(); }
  // For RestartById, PauseById, PlayById, KillById.
  Self& SetId(std::string_view id) { DoSetId(id); return Me(); }
  // Real time goes on while the time scale is 0; game time (the default) stops.
  Self& SetRealTime(bool on = true) { DoSetFlag(tween_detail::kRealTime, on); return Me(); }
  // Whether the tween is freed when it completes (default true).
  Self& SetAutoKill(bool on) { DoSetFlag(tween_detail::kAutoKill, on); return Me(); }
  // Also ends silently when `link` is gone (a component whose state the callbacks touch).
  Self& SetLink(const Component& link) { DoSetLink(link); return Me(); }
  // After its delay, once per play from the beginning.
  Self& OnStart(std::function<void()> fn) { DoSetCallback(0, std::move(fn)); return Me(); }
  // After each frame's new value is written.
  Self& OnUpdate(std::function<void()> fn) { DoSetCallback(1, std::move(fn)); return Me(); }
  // When the last loop ends (not when killed, not when its target is gone).
  Self& OnComplete(std::function<void()> fn) { DoSetCallback(2, std::move(fn)); return Me(); }

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  // The end value is an offset from the start value read when the tween starts.
  Tween& SetRelative(bool on = true) {
    DoSetFlag(tween_detail::kRelative, on);
    return *this;
  }

 private:
  using TweenOptions<Tween>::TweenOptions;
  friend class Tweens;
};

// A timeline of tweens, waits and callbacks. Build it before it starts (in the
// frame it is made); set each tween's delay, duration and loops before adding it.
// The sequence then drives its tweens: their own pause, play and ids do not apply.
// Yoyo loops run the timeline backwards (callbacks fire in both directions);
// Incremental loops of a sequence act as Restart.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  Sequence& Append(Tween tween);                // at the end of the timeline
  Sequence& Join(Tween tween);                  // at the start of the last appended or inserted tween
  Sequence& Insert(float at, Tween tween);      // at `at` seconds
  Sequence& PrependInterval(float seconds);     // a wait at the start: everything moves later
  Sequence& AppendInterval(float seconds);      // a wait at the end
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);
  float Duration() const;  // of one loop, in seconds

 private:
  using TweenOptions<Sequence>::TweenOptions;
  friend class Tweens;
};

class Tweens : public System {
 public:
  // `capacity`: slots made up front; more are added in blocks when needed.
  explicit Tweens(World& world, std::size_t capacity = 256);
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  ~Tweens() override;

  // System: advances game-time tweens by the frame's game delta, real-time ones by the unscaled delta.
  void AfterRoutines(World& world) override;
  void Update(float gameDelta, float realDelta);

  // --- tweens of a scene object's transform ---
  Tween Move(Object& target, const glm::vec3& end, float duration);        // world position
  Tween MoveY(Object& target, float endY, float duration);                 // world height only; X and Z stay free
  Tween LocalMove(Object& target, const glm::vec3& end, float duration);
  // Local rotation as Euler degrees, interpolated as written: 0 -> 600 turns more than once.
  Tween LocalRotate(Object& target, const glm::vec3& endDegrees, float duration);
  Tween Scale(Object& target, const glm::vec3& end, float duration);       // local scale
  Tween Scale(Object& target, float end, float duration);
  // World position along `jumps` arcs of `height` to `end`; the ease shapes the
  // time along the path, and the arcs touch down exactly at their ends.
  Tween Jump(Object& target, const glm::vec3& end, float height, int jumps, float duration);
  // Shakes the local rotation around its start value and returns to it. `strength`:
  // degrees per axis; `vibrato`: direction changes per second; `randomness`: degrees
  // by which each new direction may stray from the reverse of the last; `fadeOut`:
  // the swing shrinks to nothing towards the end. Random draws come from world.random.
  Tween ShakeRotation(Object& target, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
  Tween ShakeRotation(Object& target, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

  // --- tweens of any value, owned by a component (they end with it) ---
  // Callables that capture at most two pointers are stored without allocating.
  Tween Float(const Component& owner, std::function<float()> get, std::function<void(float)> set, float end,
              float duration);
  // `value` must live as long as `owner` (a field of it, typically).
  Tween Float(const Component& owner, float& value, float end, float duration);
  Tween Color(const Component& owner, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
              const glm::vec4& end, float duration);
  // A named property of a component that takes tweened values ("fillAmount", a
  // slider's "value"); the name is copied. The tween ends with `owner`, which is
  // usually the target itself.
  Tween Property(const Component& owner, TweenFloatTarget& target, std::string_view property, float end,
                 float duration);
  // The four colour properties ("color.r" .. "color.a") together.
  Tween PropertyColor(const Component& owner, TweenFloatTarget& target, const glm::vec4& end, float duration);
  template <class C>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<TweenFloatTarget, C>
  Tween Fill(C& image, float end, float duration) {
    return Property(image, image, kFillProperty, end, duration);
  }
  template <class C>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<TweenFloatTarget, C>
  Tween Fade(C& image, float alpha, float duration) {
    return Property(image, image, kAlphaProperty, alpha, duration);
  }
  template <class C>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<TweenFloatTarget, C>
  Tween Color(C& image, const glm::vec4& end, float duration) {
    return PropertyColor(image, image, end, duration);
  }

  Sequence NewSequence();

  // --- by id (tweens and sequences at the top level; tweens inside a sequence are its own) ---
  // Restarts every active tween with this id, delay included and unchanged. Returns how many.
  int RestartById(std::string_view id);
  int PauseById(std::string_view id);
  int PlayById(std::string_view id);
  int KillById(std::string_view id);
  int CompleteById(std::string_view id);
  // Kills every tween whose target is `target`.
  int KillTweensOf(const Object& target);
  void KillAll();

  std::size_t ActiveCount() const;
  std::size_t Capacity() const { return chunks_.size() * kChunkSize; }

 private:
  friend class TweenHandle;
  friend class Sequence;
  static constexpr std::uint32_t kChunkSize = 256;
  struct Chunk;
  struct Lanes;

  tween_detail::Slot& At(std::uint32_t index) const;
  tween_detail::Slot* Find(std::uint32_t index, std::uint32_t generation) const;
  std::uint32_t Allocate(std::uint8_t kind);
  void Grow();
  void Compact();
  Tween MakeObjectTween(std::uint8_t kind, Object& target, const glm::vec4& end, float duration);
  Tween MakeOwnedTween(std::uint8_t kind, const Component& owner, const glm::vec4& end, float duration);
  bool AnyChildAlive(const tween_detail::Slot& s) const;
  bool RefuseNested(const tween_detail::Slot& s);

  // Playback (see Tweens.cpp).
  bool Same(std::uint32_t index, std::uint32_t generation, std::uint32_t epoch) const;
  void Capture(tween_detail::Slot& s);
  bool Sample(tween_detail::Slot& s, double t);
  void Apply(tween_detail::Slot& s, float eased, float increments);
  bool Run(std::uint32_t index, double t, bool nested);
  bool RunSequence(std::uint32_t index, double t);
  bool Report(std::uint32_t index, std::uint32_t generation, std::uint32_t epoch, bool done, bool mayKill);
  bool MoveHead(std::uint32_t index, double head);
  bool VisitChild(std::uint32_t seq, std::size_t item, double local, bool forward);
  void RewindChildren(tween_detail::Slot& seq);
  // The arrays of running tweens (see Tweens.cpp).
  bool MayLane(const tween_detail::Slot& s) const;
  void Attach(std::uint32_t index);
  void Detach(std::uint32_t index);
  void RunLanes(float gameDelta, float realDelta);
  void CloseLanes();
  template <class Fn>
  void ForEachLaned(Fn fn) const;
  void KillSlot(std::uint32_t index);
  void RestartSlot(std::uint32_t index);
  void CompleteSlot(std::uint32_t index);
  void AddToSequence(std::uint32_t seq, std::uint32_t generation, const Tween& tween, int mode, float at);
  void AddCallback(std::uint32_t seq, std::uint32_t generation, float at, bool append, std::function<void()> fn);
  void ShiftSequence(std::uint32_t seq, std::uint32_t generation, float seconds, bool prepend);
  template <class Fn>
  int ForEachWithId(std::string_view id, Fn fn);

  World& world_;
  std::vector<std::unique_ptr<Chunk>> chunks_;  // chunks never move, so a running callback never moves
  std::vector<std::uint32_t> order_;            // live slots not in a lane, in the order they were made (or left one)
  std::vector<std::uint32_t> free_;             // slots ready for reuse
  std::unique_ptr<Lanes> lanes_;                // running tweens, not in order_
  std::vector<std::uint32_t> attach_;           // slots that join the lanes at the end of this update
  struct Ended {
    std::uint32_t index, generation, epoch;
  };
  std::vector<Ended> ended_;  // laned tweens that ended or lost their target this frame
  std::size_t dead_ = 0;  // killed slots not yet released
  int busy_ = 0;  // callbacks may be running: killed slots are not released until it is 0
};

}  // namespace jp
