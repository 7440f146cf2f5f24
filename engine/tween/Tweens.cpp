// The tween service: pooled slots, per-frame playback, sequences and control by id.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace jp {

namespace tween_detail {

// Runs tweens from a pool of slots that never move, reached through handles that hold an index and
// a generation, so a handle to an ended tween finds nothing. Update advances the time of each
// top-level tween, and Run captures the start value, samples the new one and reports to the
// callbacks. A sequence moves a playhead over its items and runs its nested tweens itself.
// Callbacks may kill, restart or make tweens, so a kill only marks the slot, an epoch tells
// running code to stop, and Compact frees slots only while busy_ is zero.
enum class Kind : std::uint8_t {
  Move, MoveY, LocalMove, LocalRotate, Scale, Jump, Shake,  // transform kinds: target is an Object
  FloatRef, FloatFn, Vector4Fn, Property, PropertyColor,    // owned kinds: target is the owner Component
  Sequence,
};
// Dead lies between the other two: the slot can no longer be found, but it keeps its callbacks and
// items until Compact, because one of them may be running.
enum class State : std::uint8_t { Free, Active, Dead };
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

struct SequenceItem {
  double at = 0;      // seconds on the timeline
  double length = 0;  // the tween's delay plus all its loops; 0 for a callback
  std::uint32_t child = kNone;  // kNone: a callback
  std::uint32_t generation = 0;
  std::function<void()> callback;
};

// What a tween needs only at its start, at its end, by id, or for its kind.
struct Cold {
  glm::vec4 end{0};  // as given; a relative end is added to `from` when the tween starts
  std::weak_ptr<const void> linkLife;
  std::function<void(float)> setFloat;
  std::function<void(const glm::vec4&)> setVector;
  TweenFloatTarget* properties = nullptr;  // Property kinds
  std::string property;                    // Property: its name (short names need no allocation)
  // Jump: x height, y jumps. Shake: x vibrato (per second), y randomness (degrees), z fade out (0/1), w points.
  glm::vec4 params{0};
  std::uint64_t seed = 0;  // shake directions

  // Sequences.
  std::int64_t loop = 0;     // the loop the playhead is in
  double head = -1;          // playhead on the timeline; -1 before its first visit
  double timeline = 0;       // one loop, seconds
  double lastStart = 0;      // where Join puts the next tween
  std::vector<SequenceItem> items;
  std::uint32_t parent = kNone;  // the sequence driving this tween

  std::function<float()> getFloat;
  std::function<glm::vec4()> getVector;
  std::function<void()> onStart, onUpdate, onComplete;
  std::string id;
};

// One tween or sequence: what every frame reads, packed together.
struct Slot {
  std::uint32_t generation = 1;
  std::uint32_t epoch = 0;  // bumped by restart, complete and kill: a callback that did one stops its caller
  State state = State::Free;
  Kind kind = Kind::Move;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  std::uint16_t flags = 0;
  std::int32_t loops = 1;  // -1: endless
  float delay = 0;         // seconds
  float duration = 0;      // seconds, one loop
  double elapsed = 0;      // seconds since the (re)start, delay included
  double perSecond = 0;    // 1 / duration (0 for an instant tween): loops per second
  glm::vec4 from{0}, to{0};
  void* target = nullptr;  // Object for the transform kinds, the owner Component for the owned kinds
  float* value = nullptr;  // FloatRef
  std::weak_ptr<const void> targetLife;
  Cold* cold = nullptr;    // its partner in the chunk, set once
  std::uint32_t lane = kNone;  // its entry in its kind's lane while kLaned

  // Generation and epoch are left alone on purpose, since resetting them could make an old handle
  // match the new tween. Callbacks, id and items are not cleared here because Release has already
  // emptied them.
  void PrepareForUse(Kind k) {
    state = State::Active;
    kind = k;
    ease = kDefaultEase;
    loopType = LoopType::Restart;
    flags = kAutoKill;
    loops = 1;
    delay = duration = 0;
    elapsed = perSecond = 0;
    from = to = glm::vec4(0);
    target = nullptr;
    value = nullptr;
    cold->end = cold->params = glm::vec4(0);
    cold->seed = 0;
    cold->loop = 0;
    cold->head = -1;
    cold->timeline = cold->lastStart = 0;
    cold->parent = kNone;
  }
  // Drops what the tween held; capacities stay for the next use.
  void Release() {
    // Clearing the functions destroys whatever they captured, so this must not happen while one of
    // them is running. Only Compact calls it.
    state = State::Free;
    targetLife.reset();
    cold->linkLife.reset();
    cold->setFloat = nullptr;
    cold->setVector = nullptr;
    cold->getFloat = nullptr;
    cold->getVector = nullptr;
    cold->onStart = cold->onUpdate = cold->onComplete = nullptr;
    cold->id.clear();
    cold->items.clear();
    cold->properties = nullptr;
    cold->property.clear();
  }
};

}  // namespace tween_detail

using namespace tween_detail;

// Running tweens of one kind, one array per field, so that a frame advances them
// in one tight loop. The timing is kept exactly as the slot keeps it, so a tween
// that leaves its lane goes on from the same value. Entries join only between
// loops; one that leaves is marked (slot kNone) and the arrays close up after
// the frame, so callbacks may take any tween out of a lane while one is walked.
struct LaneMode {
  std::int32_t loops;  // -1: endless
  Ease ease;
  LoopType loopType;
  std::uint8_t realTime;  // 0 game time, 1 real time: an index into the frame's deltas
};

struct LaneClock {
  std::vector<std::uint32_t> slot;
  std::vector<Kind> kind;
  std::vector<double> played;     // Slot::elapsed less the delay: seconds since the tween started
  std::vector<double> perSecond;  // as Slot::perSecond
  std::vector<LaneMode> mode;
  std::vector<std::weak_ptr<const void>> life;  // the target's (or owner's)
  std::size_t gone = 0;  // entries marked as left

  template <class F>
  void Columns(F f) {
    f(slot), f(kind), f(played), f(perSecond), f(mode), f(life);
  }
  void PushClock(std::uint32_t index, const Slot& s) {
    slot.push_back(index);
    kind.push_back(s.kind);
    played.push_back(s.elapsed - s.delay);
    perSecond.push_back(s.perSecond);
    mode.push_back({s.loops, s.ease, s.loopType, static_cast<std::uint8_t>((s.flags & kRealTime) ? 1 : 0)});
    life.push_back(s.targetLife);
  }
};

// `Out` is where the value goes; `V` the value's type.
template <class Out, class V>
struct Lane : LaneClock {
  std::vector<Out> out;
  std::vector<V> from, span;  // span: end minus start, as the slot's apply computes it

  template <class F>
  void Columns(F f) {
    LaneClock::Columns(f);
    f(out), f(from), f(span);
  }
  void Push(std::uint32_t index, const Slot& s, Out o, V start, V end) {
    PushClock(index, s);
    out.push_back(o);
    from.push_back(start);
    span.push_back(end - start);
  }
  void Reserve(std::size_t n) {
    Columns([n](auto& column) { column.reserve(n); });
  }
};

struct Tweens::Lanes {
  Lane<float*, float> values;            // FloatRef: a plain float
  Lane<const Cold*, float> calls;        // FloatFn and Property: through the setter or the property
  // Move, MoveY (its height in x), LocalMove, LocalRotate, Scale: one lane, so that
  // tweens of one object keep the order in which they were made.
  Lane<Object*, glm::vec3> transforms;

  LaneClock& Of(Kind k) {
    switch (k) {
      case Kind::FloatRef: return values;
      case Kind::FloatFn:
      case Kind::Property: return calls;
      default: return transforms;
    }
  }
  template <class F>
  void Each(F f) {
    f(values), f(calls), f(transforms);
  }
};

struct Tweens::Chunk {
  // Room for a few timeline items in every slot up front: which slot a new
  // sequence gets depends on the order tweens ended in, so capacity kept from
  // an earlier use would leave a steady frame allocating now and then.
  static constexpr std::size_t kItemsReserved = 4;
  Chunk() {
    for (std::uint32_t i = 0; i < kChunkSize; ++i) {
      slots[i].cold = &colds[i];
      colds[i].items.reserve(kItemsReserved);
    }
  }
  Slot slots[kChunkSize];
  Cold colds[kChunkSize];
};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The per-frame helpers are worth inlining into the update loop.
#if defined(__GNUC__)
#define JP_TWEEN_HOT [[gnu::always_inline]] inline
#else
#define JP_TWEEN_HOT inline
#endif

// Relies on the order of the enum: a new transform kind must stand before Shake, and an owned kind
// after it.
bool IsTransformKind(Kind k) { return k <= Kind::Shake; }

// A negative duration counts as 0. perSecond is 2.0 for half a second, and its value 0 marks an
// instant tween, which Sample finishes at once without dividing by zero.
void SetDuration(Slot& s, float seconds) {
  s.duration = std::max(0.0f, seconds);
  s.perSecond = s.duration > 0 ? 1.0 / s.duration : 0.0;
}

// Whether the tween's target, owner and link are all still there.
inline bool Alive(const Slot& s) {
  // The flag is needed because a weak_ptr that was never set also reports expired, which would end
  // a tween that has no target or link.
  if ((s.flags & kHasTarget) && s.targetLife.expired()) return false;
  if ((s.flags & kHasLink) && s.cold->linkLife.expired()) return false;
  return true;
}

// Scrambles a number into 64 well-spread bits, the same for the same input, so shake points are
// computed again when needed and not stored. The unsigned multiplications are meant to wrap.
std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Shake point i of n: 0 at both ends, each direction roughly the reverse of the last.
glm::vec3 ShakePoint(const Slot& s, int i, int n) {
  // Zero at both ends makes the shake begin and finish exactly on the start rotation.
  if (i <= 0 || i >= n) return glm::vec3(0);
  const std::uint64_t h = SplitMix(s.cold->seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(i)));
  // 24 bits fit a float exactly, so the quotient cannot round up to 1.
  const float r1 = static_cast<float>(h >> 40) / 16777216.0f;              // [0, 1)
  const float r2 = static_cast<float>((h >> 16) & 0xFFFFFFu) / 16777216.0f;  // [0, 1)
  const float spread = glm::radians(std::clamp(s.cold->params.y, 0.0f, 180.0f));
  // Adding i times pi turns each point about opposite to the one before. A randomness of 90 lets
  // turn and tilt stray by up to 45 degrees either way.
  const float turn = static_cast<float>(i) * kPi + (r1 - 0.5f) * spread;
  const float tilt = (r2 - 0.5f) * spread;
  const glm::vec3 dir(std::cos(tilt) * std::cos(turn), std::sin(tilt), std::cos(tilt) * std::sin(turn));
  // The strength falls in a straight line: with n = 10, point 2 keeps 0.8 of it and point 8 keeps
  // 0.2.
  const float decay = s.cold->params.z > 0 ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
  return glm::vec3(s.cold->end) * dir * decay;
}

// Blends between neighbouring shake points. With n = 10 and e = 0.25, x is 2.5, so the result lies
// halfway between points 2 and 3. At e = 1 the index is held at n - 1 with a fraction of 1, which
// lands on the last point, zero.
glm::vec3 ShakeOffset(const Slot& s, float e) {
  const int n = std::max(2, static_cast<int>(s.cold->params.w));
  const float x = e * static_cast<float>(n);
  const int i = std::min(static_cast<int>(x), n - 1);
  return glm::mix(ShakePoint(s, i, n), ShakePoint(s, i + 1, n), x - static_cast<float>(i));
}

// Keeps `busy_` raised while callbacks may run, so that no slot is released under them.
struct BusyGuard {
  // A counter and not a flag, because guards nest: a callback in Update may complete another
  // tween, and the end of that inner guard must not allow slots to be freed.
  explicit BusyGuard(int& counter) : c(counter) { ++c; }
  ~BusyGuard() { --c; }
  int& c;
};

}  // namespace

// ---------------------------------------------------------------------------
// Handles

Slot* TweenHandle::LiveSlot() const { return owner_ ? owner_->Find(index_, generation_) : nullptr; }

Slot* TweenHandle::EditSlot() const {
  Slot* s = LiveSlot();
  if (s) owner_->Detach(index_);
  return s;
}

bool TweenHandle::IsActive() const { return LiveSlot() != nullptr; }

bool TweenHandle::IsPlaying() const {
  const Slot* s = LiveSlot();
  if (!s || (s->flags & (kPaused | kComplete))) return false;
  // A nested tween advances only with its sequence, so it counts as playing only while the
  // sequence does.
  if (!(s->flags & kNested)) return true;
  const Slot& parent = owner_->At(s->cold->parent);
  return parent.state == State::Active && !(parent.flags & (kPaused | kComplete));
}

bool TweenHandle::IsComplete() const {
  const Slot* s = LiveSlot();
  return s && (s->flags & kComplete);
}

// Clears the pause and nothing else: a complete tween stays complete, because Update skips it
// until a restart.
void TweenHandle::Play() {
  if (Slot* s = LiveSlot()) {
    if (owner_->RefuseNested(*s)) return;
    s->flags &= ~kPaused;
  }
}

void TweenHandle::Pause() {
  if (Slot* s = EditSlot()) {
    if (owner_->RefuseNested(*s)) return;
    s->flags |= kPaused;
  }
}

void TweenHandle::Restart() {
  if (LiveSlot()) owner_->RestartSlot(index_);
}

void TweenHandle::Complete() {
  if (LiveSlot()) owner_->CompleteSlot(index_);
}

void TweenHandle::Kill() {
  if (LiveSlot()) owner_->KillSlot(index_);
}

void TweenHandle::DoSetEase(Ease ease) {
  if (Slot* s = EditSlot()) s->ease = ease;
}

void TweenHandle::DoSetDelay(float seconds) {
  if (Slot* s = EditSlot()) s->delay = std::max(0.0f, seconds);
}

void TweenHandle::DoSetLoops(int count, LoopType type) {
  if (Slot* s = EditSlot()) {
    s->loops = count == 0 ? 1 : std::max(count, -1);
    s->loopType = type;
  }
}

void TweenHandle::DoSetId(std::string_view id) {
  if (Slot* s = LiveSlot()) s->cold->id.assign(id.data(), id.size());
}

void TweenHandle::DoSetFlag(std::uint16_t flag, bool on) {
  if (Slot* s = EditSlot()) s->flags = on ? (s->flags | flag) : (s->flags & ~flag);
}

void TweenHandle::DoSetLink(const Component& link) {
  if (Slot* s = EditSlot()) {
    s->cold->linkLife = link.Life().Watch();
    s->flags |= kHasLink;
  }
}

void TweenHandle::DoSetCallback(int which, std::function<void()> fn) {
  Slot* s = EditSlot();
  if (!s) return;
  const std::uint16_t flag = static_cast<std::uint16_t>(kOnStart << which);
  s->flags = fn ? (s->flags | flag) : (s->flags & ~flag);
  std::function<void()>& slot = which == 0 ? s->cold->onStart : which == 1 ? s->cold->onUpdate : s->cold->onComplete;
  slot = std::move(fn);
}

// The modes passed to AddToSequence are 0 for the end of the timeline, 1 for the start of the last
// placed tween and 2 for a given time.
Sequence& Sequence::Append(Tween tween) {
  if (owner_) owner_->AddToSequence(index_, generation_, tween, 0, 0);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (owner_) owner_->AddToSequence(index_, generation_, tween, 1, 0);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
  if (owner_) owner_->AddToSequence(index_, generation_, tween, 2, at);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (owner_) owner_->ShiftSequence(index_, generation_, seconds, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (owner_) owner_->ShiftSequence(index_, generation_, seconds, false);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (owner_) owner_->AddCallback(index_, generation_, 0, true, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (owner_) owner_->AddCallback(index_, generation_, at, false, std::move(fn));
  return *this;
}

// The length of one loop, without the sequence's own delay or loop count.
float Sequence::Duration() const {
  const Slot* s = LiveSlot();
  return s ? static_cast<float>(s->cold->timeline) : 0.0f;
}

// ---------------------------------------------------------------------------
// The pool

Tweens::Tweens(World& world, std::size_t capacity) : world_(world), lanes_(std::make_unique<Lanes>()) {
  do Grow();
  while (Capacity() < capacity);
}

Tweens::~Tweens() = default;

// Makes no bounds check: the index must come from this pool, as those in order_, free_ and the
// sequence items do.
Slot& Tweens::At(std::uint32_t index) const { return chunks_[index / kChunkSize]->slots[index % kChunkSize]; }

Slot* Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
  if (index >= Capacity()) return nullptr;
  Slot& s = At(index);
  return s.generation == generation && s.state == State::Active ? &s : nullptr;
}

void Tweens::Grow() {
  const auto base = static_cast<std::uint32_t>(Capacity());
  chunks_.push_back(std::make_unique<Chunk>());
  order_.reserve(Capacity());
  free_.reserve(Capacity());
  attach_.reserve(Capacity());
  ended_.reserve(Capacity());
  lanes_->Each([n = Capacity()](auto& lane) { lane.Reserve(n); });
  for (std::uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);  // lowest index is used first
}

std::uint32_t Tweens::Allocate(std::uint8_t kind) {
  // Compacting while busy could release the slot whose callback is running and shift order_ under
  // the loop in Update, so the pool grows in that case.
  if (free_.empty() && busy_ == 0) Compact();
  if (free_.empty()) Grow();
  const std::uint32_t index = free_.back();
  free_.pop_back();
  At(index).PrepareForUse(static_cast<Kind>(kind));
  order_.push_back(index);
  return index;
}

// Frees the slots killed since the last call, keeping the others in the order they were made.
void Tweens::Compact() {
  if (dead_ == 0) return;
  dead_ = 0;
  std::size_t out = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t index = order_[i];
    Slot& s = At(index);
    if (s.state == State::Dead) {
      s.Release();
      free_.push_back(index);
    } else {
      // Closes the gaps in place: [4, 7, 9] with 7 dead becomes [4, 9]. The order matters because
      // Update plays tweens in it, so of two that write the same value the later made one wins.
      order_[out++] = index;
    }
  }
  order_.resize(out);
}

std::size_t Tweens::ActiveCount() const {
  std::size_t n = 0;
  for (std::uint32_t index : order_)
    if (At(index).state == State::Active) ++n;
  ForEachLaned([&n](std::uint32_t) { ++n; });
  return n;
}

bool Tweens::AnyChildAlive(const Slot& s) const {
  for (const SequenceItem& item : s.cold->items) {
    if (item.child == kNone) continue;
    const Slot& c = At(item.child);
    // The generation must match as well, since the child's slot may have been freed and given to
    // another tween.
    if (c.generation == item.generation && c.state == State::Active && Alive(c)) return true;
  }
  return false;
}

// True tells the caller to return, because the playhead of the sequence decides where a nested
// tween stands. Kill does not ask, so one tween can still be taken out of a sequence.
bool Tweens::RefuseNested(const Slot& s) {
  if (!(s.flags & kNested)) return false;
  world_.log.WarningOnce("tween-nested-control",
                         "tween: pause, play, restart and complete of a tween inside a sequence do nothing; "
                         "control the sequence instead");
  return true;
}

// ---------------------------------------------------------------------------
// Making tweens

Tween Tweens::MakeObjectTween(std::uint8_t kind, Object& target, const glm::vec4& end, float duration) {
  const std::uint32_t index = Allocate(kind);
  Slot& s = At(index);
  s.target = &target;
  // The raw pointer may be used only after Alive has tested this token. The target's value is not
  // read here: that waits for Capture.
  s.targetLife = target.Life().Watch();
  s.flags |= kHasTarget;
  s.cold->end = end;
  SetDuration(s, duration);
  return Tween(this, index, s.generation);
}

Tween Tweens::MakeOwnedTween(std::uint8_t kind, const Component& owner, const glm::vec4& end, float duration) {
  const std::uint32_t index = Allocate(kind);
  Slot& s = At(index);
  // The pointer is only stored. Owned kinds write through their setter, value or properties and
  // never through target.
  s.target = const_cast<Component*>(&owner);
  s.targetLife = owner.Life().Watch();
  s.flags |= kHasTarget;
  s.cold->end = end;
  SetDuration(s, duration);
  return Tween(this, index, s.generation);
}

#define JP_KIND(k) static_cast<std::uint8_t>(Kind::k)

Tween Tweens::Move(Object& target, const glm::vec3& end, float duration) {
  return MakeObjectTween(JP_KIND(Move), target, glm::vec4(end, 0), duration);
}

// The end goes into x, because single-number kinds blend x alone in Apply.
Tween Tweens::MoveY(Object& target, float endY, float duration) {
  return MakeObjectTween(JP_KIND(MoveY), target, glm::vec4(endY, 0, 0, 0), duration);
}

Tween Tweens::LocalMove(Object& target, const glm::vec3& end, float duration) {
  return MakeObjectTween(JP_KIND(LocalMove), target, glm::vec4(end, 0), duration);
}

Tween Tweens::LocalRotate(Object& target, const glm::vec3& endDegrees, float duration) {
  return MakeObjectTween(JP_KIND(LocalRotate), target, glm::vec4(endDegrees, 0), duration);
}

Tween Tweens::Scale(Object& target, const glm::vec3& end, float duration) {
  return MakeObjectTween(JP_KIND(Scale), target, glm::vec4(end, 0), duration);
}

Tween Tweens::Scale(Object& target, float end, float duration) { return Scale(target, glm::vec3(end), duration); }

Tween Tweens::Jump(Object& target, const glm::vec3& end, float height, int jumps, float duration) {
  Tween t = MakeObjectTween(JP_KIND(Jump), target, glm::vec4(end, 0), duration);
  At(t.index_).cold->params = glm::vec4(height, static_cast<float>(std::max(1, jumps)), 0, 0);
  return t;
}

Tween Tweens::ShakeRotation(Object& target, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
  Tween t = MakeObjectTween(JP_KIND(Shake), target, glm::vec4(strength, 0), duration);
  Slot& s = At(t.index_);
  // w stays 0 until Capture knows the final duration and works out the number of shake points.
  s.cold->params = glm::vec4(static_cast<float>(std::max(1, vibrato)), randomness, fadeOut ? 1.0f : 0.0f, 0);
  // Drawn once per tween, so sampling the same moment again, as a restart or a reversed sequence
  // does, gives the same shake.
  s.cold->seed = (static_cast<std::uint64_t>(world_.random.Range(0, INT_MAX)) << 32) ^
           static_cast<std::uint64_t>(world_.random.Range(0, INT_MAX));
  return t;
}

Tween Tweens::ShakeRotation(Object& target, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::Float(const Component& owner, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
  Tween t = MakeOwnedTween(JP_KIND(FloatFn), owner, glm::vec4(end, 0, 0, 0), duration);
  Slot& s = At(t.index_);
  s.cold->getFloat = std::move(get);
  s.cold->setFloat = std::move(set);
  return t;
}

// The number must live as long as the owner, since only the owner's life is watched.
Tween Tweens::Float(const Component& owner, float& value, float end, float duration) {
  Tween t = MakeOwnedTween(JP_KIND(FloatRef), owner, glm::vec4(end, 0, 0, 0), duration);
  At(t.index_).value = &value;
  return t;
}

Tween Tweens::Color(const Component& owner, std::function<glm::vec4()> get,
                    std::function<void(const glm::vec4&)> set, const glm::vec4& end, float duration) {
  Tween t = MakeOwnedTween(JP_KIND(Vector4Fn), owner, end, duration);
  Slot& s = At(t.index_);
  s.cold->getVector = std::move(get);
  s.cold->setVector = std::move(set);
  return t;
}

Tween Tweens::Property(const Component& owner, TweenFloatTarget& target, std::string_view property, float end,
                       float duration) {
  Tween t = MakeOwnedTween(JP_KIND(Property), owner, glm::vec4(end, 0, 0, 0), duration);
  Cold& c = *At(t.index_).cold;
  // Kept as a raw pointer and not watched: it must stay valid for as long as the owner lives.
  c.properties = &target;
  c.property.assign(property.data(), property.size());
  return t;
}

Tween Tweens::PropertyColor(const Component& owner, TweenFloatTarget& target, const glm::vec4& end, float duration) {
  Tween t = MakeOwnedTween(JP_KIND(PropertyColor), owner, end, duration);
  At(t.index_).cold->properties = &target;
  return t;
}

Sequence Tweens::NewSequence() {
  const std::uint32_t index = Allocate(JP_KIND(Sequence));
  return Sequence(this, index, At(index).generation);
}

#undef JP_KIND

// ---------------------------------------------------------------------------
// Building sequences

void Tweens::AddToSequence(std::uint32_t seq, std::uint32_t generation, const Tween& tween, int mode, float at) {
  Slot* s = Find(seq, generation);
  if (!s) return;
  if (s->flags & kCaptured) {
    world_.log.Warning("tween sequence: a sequence cannot change once it has started; the tween plays on its own");
    return;
  }
  // A handle from another service is turned away, because its index would name an unrelated slot
  // here.
  Slot* c = tween.owner_ == this ? Find(tween.index_, tween.generation_) : nullptr;
  if (!c) {
    world_.log.Warning("tween sequence: the tween to add has already ended (or belongs to another world)");
    return;
  }
  if (c->flags & kNested) {
    world_.log.Warning("tween sequence: the tween is already in a sequence");
    return;
  }
  if (c->flags & kCaptured) {
    world_.log.Warning("tween sequence: the tween has already started; it plays on its own");
    return;
  }
  // An endless child has no length to place on the timeline: with loops = -1 the product below
  // would even be negative.
  if (c->loops < 0) {
    world_.log.Warning("tween sequence: endless loops inside a sequence play once");
    c->loops = 1;
  }
  // A delay of 0.5 and three loops of 1 second take up 3.5 seconds.
  const double length = c->delay + static_cast<double>(c->duration) * c->loops;
  double start = 0;
  // Append a tween of 2 seconds, join one of 3 and append a third: they start at 0, 0 and 3,
  // because the join stretches the timeline but leaves lastStart at 0.
  if (mode == 0) {
    start = s->cold->timeline;
    s->cold->lastStart = start;
  } else if (mode == 1) {
    start = s->cold->lastStart;
  } else {
    start = std::max(0.0f, at);
    s->cold->lastStart = start;
  }
  // An earlier pause has to go: it would make IsPlaying answer false, and Play refuses to clear it
  // on a nested tween.
  c->flags = static_cast<std::uint16_t>((c->flags | kNested) & ~kPaused);
  c->cold->parent = seq;
  c->elapsed = 0;
  s->cold->items.push_back({start, length, tween.index_, tween.generation_, {}});
  // Takes the larger value, because an inserted or joined tween may end before the present end.
  s->cold->timeline = std::max(s->cold->timeline, start + length);
  s->flags |= kHadChildren;
}

void Tweens::AddCallback(std::uint32_t seq, std::uint32_t generation, float at, bool append,
                         std::function<void()> fn) {
  Slot* s = Find(seq, generation);
  if (!s) return;
  if (s->flags & kCaptured) {
    world_.log.Warning("tween sequence: a sequence cannot change once it has started; the callback is dropped");
    return;
  }
  // lastStart is not touched, so a Join after a callback still lines up with the last placed
  // tween.
  const double when = append ? s->cold->timeline : std::max(0.0f, at);
  s->cold->items.push_back({when, 0, kNone, 0, std::move(fn)});
  s->cold->timeline = std::max(s->cold->timeline, when);
}

void Tweens::ShiftSequence(std::uint32_t seq, std::uint32_t generation, float seconds, bool prepend) {
  Slot* s = Find(seq, generation);
  if (!s) return;
  if (s->flags & kCaptured) {
    world_.log.Warning("tween sequence: a sequence cannot change once it has started; the interval is dropped");
    return;
  }
  const double d = std::max(0.0f, seconds);
  // Everything moves together: items at 0 and 2 with 1 second put in front stand at 1 and 3, and
  // lastStart moves along so that a later Join still meets its partner.
  if (prepend) {
    for (SequenceItem& item : s->cold->items) item.at += d;
    s->cold->lastStart += d;
  }
  s->cold->timeline += d;
}

// ---------------------------------------------------------------------------
// Playback

bool Tweens::Same(std::uint32_t index, std::uint32_t generation, std::uint32_t epoch) const {
  const Slot& s = At(index);
  // The generation shows that the tween was killed or its slot reused. The epoch shows a restart
  // or completion, which keeps the generation but makes the caller's time stale.
  return s.generation == generation && s.epoch == epoch && s.state == State::Active;
}

void Tweens::Capture(Slot& s) {
  Object* o = IsTransformKind(s.kind) ? static_cast<Object*>(s.target) : nullptr;
  if (o)
    if (TransformWatcher* watcher = o->GetTransformWatcher()) watcher->BeforeRead();
  switch (s.kind) {
    case Kind::Move:
    case Kind::Jump: s.from = glm::vec4(o->Position(), 0); break;
    case Kind::MoveY: s.from = glm::vec4(o->Position().y, 0, 0, 0); break;
    case Kind::LocalMove: s.from = glm::vec4(o->LocalPosition(), 0); break;
    case Kind::LocalRotate: s.from = glm::vec4(o->LocalEulerAngles(), 0); break;
    case Kind::Scale: s.from = glm::vec4(o->LocalScale(), 0); break;
    case Kind::Shake: {
      const glm::quat q = o->LocalRotation();
      s.from = glm::vec4(q.x, q.y, q.z, q.w);
      s.cold->params.w = std::max(2.0f, std::round(s.cold->params.x * s.duration));
      break;
    }
    case Kind::FloatRef: s.from = glm::vec4(*s.value, 0, 0, 0); break;
    case Kind::FloatFn: s.from = glm::vec4(s.cold->getFloat ? s.cold->getFloat() : 0.0f, 0, 0, 0); break;
    case Kind::Vector4Fn: s.from = s.cold->getVector ? s.cold->getVector() : glm::vec4(0); break;
    case Kind::Property: s.cold->properties->GetFloat(s.cold->property, s.from.x); break;
    case Kind::PropertyColor:
      for (int i = 0; i < 4; ++i) s.cold->properties->GetFloat(kColorProperties[i], s.from[i]);
      break;
    case Kind::Sequence: break;
  }
  s.to = (s.flags & kRelative) ? s.from + s.cold->end : s.cold->end;
  s.flags |= kCaptured;
}

// Writes the value at `t` seconds into the tween (after its delay). True when t is at or past its end.
JP_TWEEN_HOT bool Tweens::Sample(Slot& s, double t) {
  const double cycles = t * s.perSecond;  // loops played so far, with the fraction of the current one
  std::int64_t k = 0;
  double u = 1;
  bool done = false;
  // With a duration of 2 and 3 loops, t = 5 gives 2.5 cycles: loop 2, halfway. At t = 6 the tween
  // is done and stays at the end of loop 2, where the plain split would give the start of a loop
  // 3.
  if (s.perSecond <= 0 || (s.loops > 0 && cycles >= s.loops)) {
    done = true;
    // The last loop's number still matters: a Yoyo of 2 loops ends with k = 1, which is back at
    // the start value.
    k = s.loops > 0 ? s.loops - 1 : 0;
  } else {
    k = static_cast<std::int64_t>(cycles);  // t >= 0: truncation is floor
    u = cycles - static_cast<double>(k);
  }
  // Odd loops mirror the time before easing, so the way back retraces the way out exactly.
  const double p = (s.loopType == LoopType::Yoyo && (k & 1)) ? 1 - u : u;
  // An incremental loop adds one whole span per finished loop: from 0 to 10 with an eased value of
  // 0.5, loop 2 gives f = 2.5 and a value of 25.
  Apply(s, EaseAt(s.ease, static_cast<float>(p)),
        s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f);
  return done;
}

JP_TWEEN_HOT void Tweens::Apply(Slot& s, float eased, float increments) {
  const float f = eased + increments;
  // For owned kinds the pointer is really a Component, so o may be used only in the transform
  // cases.
  Object* o = static_cast<Object*>(s.target);
  // Each kind computes only the components it uses: this runs for every tween every frame.
  const auto v3 = [&s, f] { return glm::vec3(s.from) + (glm::vec3(s.to) - glm::vec3(s.from)) * f; };
  // f is not held to 0..1, so incremental loops and eases that overshoot can pass the end value.
  const auto v1 = [&s, f] { return s.from.x + (s.to.x - s.from.x) * f; };
  switch (s.kind) {
    case Kind::Move: o->SetPosition(v3()); break;
    case Kind::MoveY: {
      // Only y is replaced, so x and z stay free for other code or another tween to move.
      glm::vec3 p = o->Position();
      p.y = v1();
      o->SetPosition(p);
      break;
    }
    case Kind::LocalMove: o->SetLocalPosition(v3()); break;
    case Kind::LocalRotate: o->SetLocalEulerAngles(v3()); break;
    case Kind::Scale: o->SetLocalScale(v3()); break;
    case Kind::Jump: {
      // Uses eased and not f, so loop increments carry the path onward without adding hops. With 2
      // jumps and eased = 0.25, along and arc are both 0.5 and the factor 4 * 0.5 * 0.5 is 1: the
      // full height. At the end of each hop it is 0.
      const float along = eased * s.cold->params.y;  // jumps completed so far, with the fraction of the current one
      const float arc = along - std::floor(along);
      glm::vec3 p = v3();
      p.y += s.cold->params.x * 4 * arc * (1 - arc);
      o->SetPosition(p);
      break;
    }
    case Kind::Shake: {
      // The constructor takes w first, while Capture stored x, y, z, w.
      const glm::quat start(s.from.w, s.from.x, s.from.y, s.from.z);
      // The offset is applied to the captured rotation each time, so no error builds up over
      // frames. The clamp keeps an overshooting ease within the shake points.
      o->SetLocalRotation(start * EulerToQuat(ShakeOffset(s, std::clamp(eased, 0.0f, 1.0f))));
      break;
    }
    case Kind::FloatRef: *s.value = v1(); break;
    case Kind::FloatFn:
      if (s.cold->setFloat) s.cold->setFloat(v1());
      break;
    case Kind::Vector4Fn:
      if (s.cold->setVector) s.cold->setVector(s.from + (s.to - s.from) * f);
      break;
    case Kind::Property: s.cold->properties->SetFloat(s.cold->property, v1()); break;
    case Kind::PropertyColor: {
      const glm::vec4 c = s.from + (s.to - s.from) * f;
      for (int i = 0; i < 4; ++i) s.cold->properties->SetFloat(kColorProperties[i], c[i]);
      break;
    }
    case Kind::Sequence: break;
  }
}

// Plays a tween to `t` seconds after its delay, with its callbacks. False when a
// callback killed, restarted or completed it.
bool Tweens::Run(std::uint32_t index, double t, bool nested) {
  Slot& s = At(index);  // slots never move, even when a callback makes new tweens
  const std::uint32_t generation = s.generation;
  const std::uint32_t epoch = s.epoch;
  if (!(s.flags & kStarted)) {
    // A restart clears kStarted but not kCaptured, so onStart runs again while the first start
    // value is kept.
    if (!(s.flags & kCaptured)) Capture(s);
    s.flags |= kStarted;
    if (s.flags & kOnStart) {
      s.cold->onStart();
      if (!Same(index, generation, epoch)) return false;
    }
  }
  const bool done = Sample(s, t);
  // A nested tween is not ended on completion, because its sequence may loop or run backwards and
  // need it again.
  return Report(index, generation, epoch, done, /*mayKill=*/!nested);
}

// After a tween or sequence moved: its update callback, then, the first time it is
// done, its completion callback and (unless a sequence owns it) its end. False
// when a callback killed, restarted or completed it.
bool Tweens::Report(std::uint32_t index, std::uint32_t generation, std::uint32_t epoch, bool done, bool mayKill) {
  Slot& s = At(index);
  if (s.flags & kOnUpdate) {
    s.cold->onUpdate();
    if (!Same(index, generation, epoch)) return false;
  }
  if (done && !(s.flags & kComplete)) {
    // Set before the callback, so that the callback sees the tween as complete and the completion
    // is not reported twice.
    s.flags |= kComplete;
    if (s.flags & kOnComplete) {
      s.cold->onComplete();
      if (!Same(index, generation, epoch)) return false;
    }
    // Without kAutoKill the slot stays active and complete, ready for a restart.
    if (mayKill && (s.flags & kAutoKill)) KillSlot(index);
  }
  return true;
}

// Splits the time into a loop number and a position, then moves the playhead through each loop
// boundary on the way, so a long frame still visits the items it jumped over. With a timeline of 2
// seconds, t = 5 gives loop 2 at position 1.
bool Tweens::RunSequence(std::uint32_t index, double t) {
  Slot& s = At(index);
  const std::uint32_t generation = s.generation;
  const std::uint32_t epoch = s.epoch;
  if (!(s.flags & kStarted)) {
    s.flags |= kStarted | kCaptured;
    if (s.flags & kOnStart) {
      s.cold->onStart();
      if (!Same(index, generation, epoch)) return false;
    }
  }
  const double d = s.cold->timeline;
  bool done = false;
  std::int64_t loop = 0;
  double pos = 0;
  // A timeline without length is finished after one visit at position 0, whatever the loop count,
  // even an endless one. This also keeps the division below from meeting zero.
  if (d <= 0) {
    done = true;
  } else if (s.loops > 0 && t >= d * s.loops) {
    done = true;
    loop = s.loops - 1;
    // The last loop rests on its end, not on the start of one that will not be played.
    pos = d;
  } else {
    loop = static_cast<std::int64_t>(std::floor(t / d));
    pos = std::clamp(t - static_cast<double>(loop) * d, 0.0, d);
  }
  const bool yoyo = s.loopType == LoopType::Yoyo;
  // Counts the boundaries crossed in this call. Past 1000 the loop number jumps by an even amount,
  // so odd and even loops keep their places and a yoyo keeps its direction.
  int passes = 0;
  while (s.cold->loop < loop) {
    const bool backward = yoyo && (s.cold->loop & 1);
    // Finishes the current loop before the next begins: at the end of the timeline, or at 0 on a
    // yoyo's way back.
    if (!MoveHead(index, backward ? 0 : d)) return false;
    ++s.cold->loop;
    // A yoyo turns round where it stands. The other loop types put the children back to their
    // start values, and the head at -1 lets items at time 0 be visited again.
    if (!yoyo) {
      RewindChildren(s);
      s.cold->head = -1;
    }
    // A very short timeline crossed many times in one frame: skip whole pairs of loops.
    if (++passes > 1000 && loop - s.cold->loop > 2) s.cold->loop += ((loop - s.cold->loop) / 2) * 2;
  }
  // On a yoyo's way back the position is mirrored: 0.5 into a timeline of 2 puts the head at 1.5.
  if (!MoveHead(index, yoyo && (loop & 1) ? d - pos : pos)) return false;
  return Report(index, generation, epoch, done, /*mayKill=*/true);
}

// Moves a sequence's playhead to `head`, visiting what lies between: forwards in
// timeline order, backwards in reverse order.
bool Tweens::MoveHead(std::uint32_t index, double head) {
  Slot& s = At(index);
  const std::uint32_t generation = s.generation;
  const std::uint32_t epoch = s.epoch;
  const double p = s.cold->head;
  const std::size_t n = s.cold->items.size();  // items never change once the sequence has started
  if (head >= p) {
    for (std::size_t i = 0; i < n; ++i) {
      SequenceItem& item = s.cold->items[i];
      if (item.child == kNone) {
        // The old position is excluded and the new one included, so a callback runs once per
        // crossing. Moving from 1 to 2 runs one at 2 but not one at 1, and the first head of -1
        // lets one at 0 run.
        if (p < item.at && item.at <= head && item.callback) {
          item.callback();
          if (!Same(index, generation, epoch)) return false;
        }
      } else if (head >= item.at && p < item.at + item.length) {
        // The time is capped at the item's length, so a tween that the head jumped past still
        // lands on its end value and completes.
        if (!VisitChild(index, i, std::min(head - item.at, item.length), true)) return false;
      }
    }
  } else {
    // When two tweens drive the same value, the reverse order makes the earlier one write last, so
    // its start value is what remains.
    for (std::size_t i = n; i-- > 0;) {
      SequenceItem& item = s.cold->items[i];
      if (item.child == kNone) {
        // The mirror of the forward rule: a callback exactly at the turning point ran on arrival
        // and does not run again as the head leaves.
        if (head <= item.at && item.at < p && item.callback) {
          item.callback();
          if (!Same(index, generation, epoch)) return false;
        }
      } else if (head < item.at + item.length && p > item.at) {
        if (!VisitChild(index, i, std::max(head - item.at, 0.0), false)) return false;
      }
    }
  }
  // Stored only after all visits succeed. The early returns skip it, so they do not overwrite the
  // -1 that a restart from a callback has set.
  s.cold->head = head;
  return true;
}

// Puts one tween of a sequence at `local` seconds from its place on the timeline.
bool Tweens::VisitChild(std::uint32_t seq, std::size_t item, double local, bool forward) {
  Slot& s = At(seq);
  const std::uint32_t generation = s.generation;
  const std::uint32_t epoch = s.epoch;
  const SequenceItem& it = s.cold->items[item];
  Slot& c = At(it.child);
  // A child that was killed on its own is passed over, and the rest of the sequence goes on.
  if (c.generation != it.generation || c.state != State::Active) return true;
  if (!Alive(c)) {
    KillSlot(it.child);
    return true;
  }
  // The child's own delay is part of its place on the timeline, so until it has passed t is
  // negative and nothing is written going forward.
  const double t = local - c.delay;
  if (t < 0 || (!forward && t <= 0)) {
    // Going back through its start: show the start value and let it start again.
    if (!forward && (c.flags & kCaptured)) {
      Sample(c, 0);
      c.flags &= ~(kStarted | kComplete);
    }
    return true;
  }
  // Run's answer is ignored because it concerns the child: a callback that kills only the child
  // must not stop the sequence. What counts is whether the sequence itself is unchanged.
  Run(it.child, t, true);
  return Same(seq, generation, epoch);
}

void Tweens::RewindChildren(Slot& seq) {
  // Goes from last to first for the same reason as a backward move: the earliest tween's start
  // value must be the one left standing.
  for (std::size_t i = seq.cold->items.size(); i-- > 0;) {
    const SequenceItem& item = seq.cold->items[i];
    if (item.child == kNone) continue;
    Slot& c = At(item.child);
    if (c.generation != item.generation || c.state != State::Active) continue;
    if (!Alive(c)) {
      KillSlot(item.child);
      continue;
    }
    if (c.flags & kCaptured) Sample(c, 0);
    // kCaptured is kept, so the next loop sets out from the same start values and does not read
    // the target again.
    c.flags &= ~(kStarted | kComplete);
  }
}

void Tweens::KillSlot(std::uint32_t index) {
  Slot& s = At(index);
  if (s.state != State::Active) return;
  Detach(index);
  s.state = State::Dead;
  if (++s.generation == 0) s.generation = 1;
  ++s.epoch;
  ++dead_;
  if (s.kind != Kind::Sequence) return;
  for (const SequenceItem& item : s.cold->items) {
    if (item.child == kNone) continue;
    const Slot& c = At(item.child);
    if (c.generation == item.generation && c.state == State::Active) KillSlot(item.child);
  }
}

void Tweens::RestartSlot(std::uint32_t index) {
  Slot& s = At(index);
  if (s.state != State::Active || RefuseNested(s)) return;
  Detach(index);
  if (!Alive(s)) {
    KillSlot(index);
    return;
  }
  ++s.epoch;
  s.elapsed = 0;
  s.flags &= ~(kPaused | kComplete | kStarted);
  if (s.kind == Kind::Sequence) {
    RewindChildren(s);
    s.cold->head = -1;
    s.cold->loop = 0;
  } else if (s.flags & kCaptured) {
    Sample(s, 0);
  }
}

void Tweens::CompleteSlot(std::uint32_t index) {
  Slot& s = At(index);
  if (s.state != State::Active || RefuseNested(s) || (s.flags & kComplete)) return;
  Detach(index);
  if (!Alive(s)) {
    KillSlot(index);
    return;
  }
  BusyGuard busy(busy_);
  ++s.epoch;
  s.flags &= ~kPaused;
  const double loopLength = s.kind == Kind::Sequence ? s.cold->timeline : s.duration;
  if (s.loops < 0) {
    // An endless tween ends with the loop it is in.
    const double t = std::max(0.0, s.elapsed - s.delay);
    const double loopsSoFar = loopLength > 0 ? std::floor(t / loopLength) + 1 : 1;
    s.loops = static_cast<std::int32_t>(std::min(loopsSoFar, static_cast<double>(INT_MAX)));
  }
  const double total = loopLength * s.loops;
  s.elapsed = s.delay + total;
  if (s.kind == Kind::Sequence) RunSequence(index, total);
  else Run(index, total, false);
}

void Tweens::AfterRoutines(World& world) { Update(world.time.DeltaTime(), world.time.UnscaledDeltaTime()); }

// ---------------------------------------------------------------------------
// Lanes

namespace {

// One frame of a lane: each entry's value is sampled exactly as Sample would,
// then `write(i, f)` puts it in place (f: the eased fraction plus finished
// increments). An entry that ends writes its last value in its place and goes
// to `ended`; one that lost its target goes there untouched. `write` may run
// callers' code, which may take entries out (marking them) but never adds any,
// so the loop reads the arrays afresh each time.
template <class L, class End, class Write>
JP_TWEEN_HOT void Advance(L& lane, const double (&deltas)[2], End end, Write write) {
  const std::size_t n = lane.slot.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = lane.slot[i];
    if (index == kNone) continue;
    if (lane.life[i].expired()) {
      end(index);
      continue;
    }
    const LaneMode m = lane.mode[i];
    const double t = lane.played[i] + deltas[m.realTime];
    lane.played[i] = t;
    const double cycles = t * lane.perSecond[i];
    if (m.loops > 0 && cycles >= m.loops) {
      end(index);
      const std::int64_t last = m.loops - 1;
      const bool atStart = m.loopType == LoopType::Yoyo && (last & 1);
      write(i, (atStart ? 0.0f : 1.0f) + (m.loopType == LoopType::Incremental ? static_cast<float>(last) : 0.0f));
      continue;
    }
    const auto k = static_cast<std::int64_t>(cycles);  // cycles >= 0: truncation is floor
    const double u = cycles - static_cast<double>(k);
    const double p = (m.loopType == LoopType::Yoyo && (k & 1)) ? 1 - u : u;
    write(i, EaseAt(m.ease, static_cast<float>(p)) +
                 (m.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f));
  }
}

}  // namespace

// Only tweens whose frame needs nothing but their value join a lane.
bool Tweens::MayLane(const Slot& s) const {
  switch (s.kind) {
    case Kind::FloatRef:
    case Kind::FloatFn:
    case Kind::Property:
    case Kind::MoveY:
    case Kind::Move:
    case Kind::LocalMove:
    case Kind::LocalRotate:
    case Kind::Scale: break;
    default: return false;
  }
  constexpr std::uint16_t kBlocking = kNested | kPaused | kComplete | kOnUpdate | kHasLink | kLaned;
  return s.state == State::Active && (s.flags & kStarted) && (s.flags & kHasTarget) && !(s.flags & kBlocking) &&
         s.perSecond > 0;
}

void Tweens::Attach(std::uint32_t index) {
  Slot& s = At(index);
  if (!MayLane(s)) return;
  LaneClock& clock = lanes_->Of(s.kind);
  s.lane = static_cast<std::uint32_t>(clock.slot.size());
  s.flags |= kLaned;
  switch (s.kind) {
    case Kind::FloatRef: lanes_->values.Push(index, s, s.value, s.from.x, s.to.x); break;
    case Kind::FloatFn:
    case Kind::Property: lanes_->calls.Push(index, s, s.cold, s.from.x, s.to.x); break;
    default:
      lanes_->transforms.Push(index, s, static_cast<Object*>(s.target), glm::vec3(s.from), glm::vec3(s.to));
      break;
  }
}

// Back to its slot (and the end of the update order), timing included.
void Tweens::Detach(std::uint32_t index) {
  Slot& s = At(index);
  if (!(s.flags & kLaned)) return;
  LaneClock& clock = lanes_->Of(s.kind);
  s.elapsed = s.delay + clock.played[s.lane];
  clock.slot[s.lane] = kNone;
  clock.life[s.lane].reset();
  ++clock.gone;
  s.flags &= ~kLaned;
  s.lane = kNone;
  order_.push_back(index);
}

void Tweens::RunLanes(float gameDelta, float realDelta) {
  const double deltas[2] = {gameDelta, realDelta};
  ended_.clear();
  const auto end = [this](std::uint32_t index) {
    const Slot& s = At(index);
    ended_.push_back({index, s.generation, s.epoch});
  };
  Lanes& l = *lanes_;
  Advance(l.values, deltas, end, [&v = l.values](std::size_t i, float f) { *v.out[i] = v.from[i] + v.span[i] * f; });
  Advance(l.calls, deltas, end, [&c = l.calls](std::size_t i, float f) {
    const float value = c.from[i] + c.span[i] * f;
    const Cold& cold = *c.out[i];
    if (c.kind[i] == Kind::Property) cold.properties->SetFloat(cold.property, value);
    else if (cold.setFloat) cold.setFloat(value);
  });
  Advance(l.transforms, deltas, end, [&t = l.transforms](std::size_t i, float f) {
    const glm::vec3 value = t.from[i] + t.span[i] * f;
    Object* o = t.out[i];
    switch (t.kind[i]) {
      case Kind::Move: o->SetPosition(value); break;
      case Kind::MoveY: {
        glm::vec3 p = o->Position();
        p.y = value.x;
        o->SetPosition(p);
        break;
      }
      case Kind::LocalMove: o->SetLocalPosition(value); break;
      case Kind::LocalRotate: o->SetLocalEulerAngles(value); break;
      default: o->SetLocalScale(value); break;
    }
  });
  // Their ends go on in their slots: the completion callback and the kill, unless
  // a callback killed, restarted or completed them meanwhile.
  for (const Ended& e : ended_) {
    if (!Same(e.index, e.generation, e.epoch)) continue;
    Detach(e.index);
    if (!Alive(At(e.index))) KillSlot(e.index);
    else Report(e.index, e.generation, e.epoch, /*done=*/true, /*mayKill=*/true);
  }
}

// Drops the entries marked as left, keeping the others in order.
void Tweens::CloseLanes() {
  lanes_->Each([this](auto& lane) {
    if (lane.gone == 0) return;
    lane.gone = 0;
    std::size_t out = 0;
    const std::size_t n = lane.slot.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (lane.slot[i] == kNone) continue;
      if (out != i) {
        lane.Columns([i, out](auto& column) { column[out] = std::move(column[i]); });
        At(lane.slot[out]).lane = static_cast<std::uint32_t>(out);
      }
      ++out;
    }
    lane.Columns([out](auto& column) { column.resize(out); });
  });
}

template <class Fn>
void Tweens::ForEachLaned(Fn fn) const {
  lanes_->Each([&fn](const LaneClock& lane) {
    const std::size_t n = lane.slot.size();  // entries never join outside an update
    for (std::size_t i = 0; i < n; ++i)
      if (lane.slot[i] != kNone) fn(lane.slot[i]);
  });
}

// ---------------------------------------------------------------------------
// The frame

void Tweens::Update(float gameDelta, float realDelta) {
  {
    BusyGuard busy(busy_);
    const std::size_t count = order_.size();  // tweens made by callbacks start next frame
    CloseLanes();
    RunLanes(gameDelta, realDelta);
    attach_.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t index = order_[i];
      Slot& s = At(index);
      if (s.state != State::Active || (s.flags & kNested)) continue;
      if (!Alive(s) || ((s.flags & kHadChildren) && !AnyChildAlive(s))) {
        KillSlot(index);
        continue;
      }
      if (s.flags & (kPaused | kComplete)) continue;
      s.elapsed += (s.flags & kRealTime) ? realDelta : gameDelta;
      if (s.elapsed < s.delay) continue;
      if (s.kind == Kind::Sequence) RunSequence(index, s.elapsed - s.delay);
      else if (Run(index, s.elapsed - s.delay, false) && MayLane(s)) attach_.push_back(index);
    }
    // Into the lanes, and out of the update order.
    for (const std::uint32_t index : attach_) Attach(index);
    if (!attach_.empty()) {
      std::erase_if(order_, [this](std::uint32_t index) { return (At(index).flags & kLaned) != 0; });
      attach_.clear();
    }
    CloseLanes();
  }
  if (busy_ == 0) Compact();
}

// ---------------------------------------------------------------------------
// Control by id and by target

// Tweens that leave a lane on the way join the end of the update order: the count
// taken first keeps them from being visited twice.
template <class Fn>
int Tweens::ForEachWithId(std::string_view id, Fn fn) {
  int n = 0;
  const auto visit = [&](std::uint32_t index) {
    const Slot& s = At(index);
    if (s.state != State::Active || (s.flags & kNested) || s.cold->id != id) return;
    fn(index);
    ++n;
  };
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) visit(order_[i]);
  ForEachLaned(visit);
  return n;
}

int Tweens::RestartById(std::string_view id) {
  return ForEachWithId(id, [this](std::uint32_t i) { RestartSlot(i); });
}

int Tweens::PauseById(std::string_view id) {
  return ForEachWithId(id, [this](std::uint32_t i) {
    Detach(i);
    At(i).flags |= kPaused;
  });
}

int Tweens::PlayById(std::string_view id) {
  return ForEachWithId(id, [this](std::uint32_t i) { At(i).flags &= ~kPaused; });
}

int Tweens::KillById(std::string_view id) {
  return ForEachWithId(id, [this](std::uint32_t i) { KillSlot(i); });
}

int Tweens::CompleteById(std::string_view id) {
  return ForEachWithId(id, [this](std::uint32_t i) { CompleteSlot(i); });
}

int Tweens::KillTweensOf(const Object& target) {
  int n = 0;
  const auto visit = [&](std::uint32_t index) {
    const Slot& s = At(index);
    if (s.state == State::Active && IsTransformKind(s.kind) && s.target == &target) {
      KillSlot(index);
      ++n;
    }
  };
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) visit(order_[i]);
  ForEachLaned(visit);
  return n;
}

void Tweens::KillAll() {
  ForEachLaned([this](std::uint32_t index) { KillSlot(index); });
  for (std::size_t i = 0; i < order_.size(); ++i) KillSlot(order_[i]);
  if (busy_ == 0) Compact();
}

}  // namespace jp
