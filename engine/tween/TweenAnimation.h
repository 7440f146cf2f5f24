// A tween set up in a scene file: one animation of an object's transform, or of
// a component's fill, alpha, colour or other named number, that scene events
// and code play, pause and restart.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace jp {

class TweenAnimation : public Component {
 public:
  // Fill, Fade, Color and Float animate a component of the target that takes
  // tweened values (TweenFloatTarget: an image, a text, a slider).
  enum class Kind { Move, MoveY, LocalMove, LocalRotate, Scale, Jump, ShakeRotation, Fill, Fade, Color, Float };

  Ref<Object> target;  // the animated object; empty: this component's own object
  Kind kind = Kind::Move;
  // Move, MoveY (x), LocalMove, Jump: positions; LocalRotate: Euler degrees; Scale: xyz;
  // ShakeRotation: strength in degrees per axis; Fill, Fade and Float: x; Color: rgba in 0..1.
  glm::vec4 endValue{0, 0, 0, 1};
  std::string property;  // Float: the property's name ("value", "fontSize")
  float duration = 1;  // seconds, one loop
  Ease ease = kDefaultEase;
  float delay = 0;     // seconds
  int loops = 1;       // -1: endless
  LoopType loopType = LoopType::Restart;
  std::string id;      // for RestartById and friends; may be empty
  bool autoplay = true;   // plays from the start each time the object is switched on
  bool realTime = false;  // goes on while the time scale is 0
  bool relative = false;  // endValue is an offset from the start value
  float jumpHeight = 1;   // Jump
  int jumps = 1;          // Jump
  int vibrato = 10;       // ShakeRotation: direction changes per second
  float randomness = 90;  // ShakeRotation: degrees
  bool fadeOut = true;    // ShakeRotation

  // Event-callable operations.
  void Play();      // a paused or not yet played animation plays; a complete one stays complete
  void Pause();
  void Restart();   // from the start, delay included
  void Complete();
  void RestartById(const std::string& tweenId);
  void PauseById(const std::string& tweenId);
  void PlayById(const std::string& tweenId);

  // The tween, made at creation from the fields (paused unless autoplay plays it).
  // Code that sets the fields after adding the component calls Rebuild().
  Tween GetTween() const { return tween_; }
  void Rebuild();

  void OnCreate() override;
  void OnSwitchOn() override;
  void OnDestroyed() override;

 private:
  Tweens* Service();
  bool Build();
  TweenFloatTarget* ValueTarget();
  std::string_view PropertyName() const;
  float ReadProperty(std::string_view name);
  void WriteProperty(std::string_view name, float value);

  Tween tween_;
  Ref<Component> valueOwner_;             // the component behind valueTarget_
  TweenFloatTarget* valueTarget_ = nullptr;
  bool valueSearched_ = false;   // looked for one and found none (warned once)
  bool propertyWarned_ = false;  // the value component lacks the property (warned once)
};

}  // namespace jp
