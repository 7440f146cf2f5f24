// Scene-authored tween animations.
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

// Turns the authored fields into one paused tween of the world's Tweens service and keeps its
// handle in tween_, which the play, pause, restart and complete operations steer. Build runs at
// creation and again ahead of most operations, so an animation whose service was absent at
// creation can still be made later. The fill, fade, colour and float kinds reach their component
// through ValueTarget, which caches what it finds. Most fields are copied into the tween when it
// is made, so a later edit takes effect only through Rebuild.
Tweens* TweenAnimation::Service() {
  Tweens* tweens = GetWorld().GetService<Tweens>();
  if (!tweens)
    GetLog().WarningOnce("TweenAnimation:no-service",
                         "TweenAnimation on " + GetObject().Path() +
                             ": this world has no Tweens service (SetService<Tweens>); nothing animates");
  return tweens;
}

// A live tween is left as it is, so callers can run this before each operation. False means that
// the service is missing.
bool TweenAnimation::Build() {
  if (tween_.IsActive()) return true;
  Tweens* tweens = Service();
  if (!tweens) return false;
  Object& obj = target ? *target : GetObject();
  const glm::vec3 v(endValue);
  switch (kind) {
    case Kind::Move: tween_ = tweens->Move(obj, v, duration); break;
    // The one number of MoveY is in x, as for Fill, Fade and Float, although it moves the object
    // along y.
    case Kind::MoveY: tween_ = tweens->MoveY(obj, endValue.x, duration); break;
    case Kind::LocalMove: tween_ = tweens->LocalMove(obj, v, duration); break;
    case Kind::LocalRotate: tween_ = tweens->LocalRotate(obj, v, duration); break;
    case Kind::Scale: tween_ = tweens->Scale(obj, v, duration); break;
    case Kind::Jump: tween_ = tweens->Jump(obj, v, jumpHeight, jumps, duration); break;
    case Kind::ShakeRotation:
      tween_ = tweens->ShakeRotation(obj, duration, v, vibrato, randomness, fadeOut);
      break;
    // This component is the owner, not the one written to: both lambdas capture this, and the
    // service checks the owner's life before it runs them.
    case Kind::Fill:
    case Kind::Fade:
    case Kind::Float:
      // The value component is looked up when the tween starts, so it may be added after this one.
      tween_ = tweens->Float(
          *this, [this] { return ReadProperty(PropertyName()); },
          [this](float value) { WriteProperty(PropertyName(), value); }, endValue.x, duration);
      break;
    case Kind::Color:
      tween_ = tweens->Color(
          *this,
          [this] {
            glm::vec4 c;
            for (int i = 0; i < 4; ++i) c[i] = ReadProperty(kColorProperties[i]);
            return c;
          },
          [this](const glm::vec4& c) {
            for (int i = 0; i < 4; ++i) WriteProperty(kColorProperties[i], c[i]);
          },
          endValue, duration);
      break;
  }
  // Kept when complete, so that Restart and RestartById can replay it; it dies with this component.
  tween_.SetEase(ease)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetId(id)
      .SetRealTime(realTime)
      .SetRelative(relative)
      .SetAutoKill(false)
      .SetLink(*this);
  // A new tween is not paused, so without this the next Update would play it even with autoplay
  // off.
  tween_.Pause();
  return true;
}

void TweenAnimation::Rebuild() {
  // Read before the kill, because a handle to a killed tween reports that it is not playing.
  const bool wasPlaying = tween_.IsPlaying();
  tween_.Kill();
  tween_ = Tween();
  valueOwner_.Reset();
  valueTarget_ = nullptr;
  valueSearched_ = false;
  propertyWarned_ = false;
  if (Build() && wasPlaying) tween_.Play();
}

// The component that takes the tweened values, looked up when the tween first needs it.
TweenFloatTarget* TweenAnimation::ValueTarget() {
  // The raw pointer cannot tell whether its component still exists, so it is used only while the
  // Ref beside it tests true.
  if (valueTarget_ && valueOwner_) return valueTarget_;
  valueTarget_ = nullptr;
  if (valueSearched_) return nullptr;  // said once already; a missing target stays missing until Rebuild
  valueSearched_ = true;
  Object& obj = target ? *target : GetObject();
  for (std::size_t i = 0; i < obj.ComponentCount(); ++i) {
    if (auto* found = dynamic_cast<TweenFloatTarget*>(obj.ComponentAt(i))) {
      valueOwner_ = obj.ComponentAt(i);
      valueTarget_ = found;
      // Cleared on success, so that the search runs again if this component goes away later.
      valueSearched_ = false;
      return found;
    }
  }
  GetLog().Warning("TweenAnimation on " + GetObject().Path() + ": object " + obj.Path() +
                   " has no component that takes tweened values (an image, a slider); its animation "
                   "changes nothing");
  return nullptr;
}

std::string_view TweenAnimation::PropertyName() const {
  if (kind == Kind::Fill) return kFillProperty;
  if (kind == Kind::Fade) return kAlphaProperty;
  return property;
}

float TweenAnimation::ReadProperty(std::string_view name) {
  float value = 0;
  TweenFloatTarget* t = ValueTarget();
  // One flag serves all four colour channels, so only the first missing one is named in the log.
  if (t && !t->GetFloat(name, value) && !propertyWarned_) {
    propertyWarned_ = true;
    GetLog().Warning("TweenAnimation on " + GetObject().Path() + ": the component that takes tweened values has no "
                     "property \"" + std::string(name) + "\"; its animation changes nothing");
  }
  return value;
}

void TweenAnimation::WriteProperty(std::string_view name, float value) {
  if (TweenFloatTarget* t = ValueTarget()) t->SetFloat(name, value);
}

void TweenAnimation::Play() {
  if (Build()) tween_.Play();
}

// Needs no Build: with no tween made there is nothing to pause, and an empty handle ignores the
// call.
void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
  if (Build()) tween_.Restart();
}

void TweenAnimation::Complete() {
  if (Build()) tween_.Complete();
}

void TweenAnimation::RestartById(const std::string& tweenId) {
  if (Tweens* tweens = Service()) tweens->RestartById(tweenId);
}

void TweenAnimation::PauseById(const std::string& tweenId) {
  if (Tweens* tweens = Service()) tweens->PauseById(tweenId);
}

void TweenAnimation::PlayById(const std::string& tweenId) {
  if (Tweens* tweens = Service()) tweens->PlayById(tweenId);
}

void TweenAnimation::OnCreate() { Build(); }

void TweenAnimation::OnSwitchOn() {
  // Restart also clears the pause that Build set, which is what starts the first play.
  if (autoplay) Restart();
}

void TweenAnimation::OnDestroyed() { tween_.Kill(); }

}  // namespace jp
