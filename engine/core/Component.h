// A component: one behaviour attached to exactly one scene object, owned by it.
//
// Callbacks, in the order the world runs them (World::RunFrame is the one
// dispatcher; see architecture.md):
//   OnPrepare    once, when the object first joins a world, on or off: the
//                place to reserve buffers.
//   OnCreate     once, when the object is first active in its hierarchy
//                (at load, instantiation, or the first switch-on of an object
//                that started switched off); runs even if the component is off.
//   OnSwitchOn   after OnCreate, and whenever the component becomes live
//                (object on in hierarchy and component enabled).
//   OnFirstRun   once, at the start of the next frame's update phase, before
//                any OnFrame of that frame; only while live.
//   OnFrame      every frame while live, after first run.
//   OnLateFrame  every frame while live, after routines and tweens (camera
//                follow, layout).
//   OnSwitchOff  whenever it stops being live; destroying a live object runs
//                OnSwitchOff, then OnDestroyed.
//   OnDestroyed  once, at the end of the frame the object or component was
//                destroyed in (only for components that were created).
//   OnQuit       once when the app quits.
// Physics and input deliver OnTriggerEntered/Left, OnContact and OnTap during
// the fixed-step phase.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Ref.h"

namespace jp {

class Object;
class World;
class Routine;
class Log;

using RoutineId = std::uint64_t;

// A small dense number per concrete component type, handed out the first time
// a component of that type is asked for it. Component lookups compare these
// instead of casting (see Object::GetComponent).
using ComponentTypeId = std::uint32_t;
ComponentTypeId ComponentTypeIdOf(const std::type_info& type);

// Which per-frame callbacks a component type overrides; only those components
// join the world's every-frame lists.
enum FrameCallback : std::uint8_t { kOnFrame = 1 << 0, kOnLateFrame = 1 << 1 };
template <class T>
constexpr std::uint8_t FrameCallbacksOf();
// Makes a component that knows its per-frame callbacks. Every place that builds
// components by type (Object::AddComponent, the registry) goes through this; a
// component built some other way is taken to have both callbacks.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& GetObject() const { return *object_; }
  World& GetWorld() const;
  Log& GetLog() const;
  const LifeToken& Life() const { return life_; }
  // The concrete type's id (see ComponentTypeIdOf).
  ComponentTypeId TypeId() const {
    if (typeId_ == 0) typeId_ = ComponentTypeIdOf(typeid(*this));
    return typeId_;
  }

  // The component's own switch. Live = own switch on and object on in hierarchy.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsLive() const;
  bool IsCreated() const { return created_; }
  bool HasFirstRun() const { return firstRunDone_; }

  // Waiting routines owned by this component: run at once up to the first wait,
  // end for good when the object is switched off or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls in game time, cancelled when this component is destroyed. They
  // keep running while the object is switched off. A delay of 0 runs next frame.
  void Invoke(std::string_view name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> call);
  void CancelInvoke(std::string_view name);  // all delayed calls of that name
  void CancelInvoke();                      // all of this component's delayed calls
  bool IsInvoking(std::string_view name) const;

  // Lifecycle callbacks (see the order above). OnPrepare: the object is built,
  // its fields set and its children in place; reserve here what playing will
  // need, so that switching on and playing allocate nothing in a steady frame.
  virtual void OnPrepare() {}
  virtual void OnCreate() {}
  virtual void OnSwitchOn() {}
  virtual void OnFirstRun() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnSwitchOff() {}
  virtual void OnDestroyed() {}
  virtual void OnQuit() {}
  // Physics and input callbacks; `other` is the other object of the pair.
  virtual void OnTriggerEntered(Object& other) { (void)other; }
  virtual void OnTriggerLeft(Object& other) { (void)other; }
  virtual void OnContact(Object& other) { (void)other; }
  virtual void OnTap() {}

 private:
  friend class Object;
  friend class World;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  void Prepare() {
    if (prepared_) return;
    prepared_ = true;
    (void)TypeId();  // its first lookup registers the type: before play, not in it
    OnPrepare();
  }

  Object* object_ = nullptr;  // set when added; the object owns this component
  LifeToken life_;
  bool enabled_ = true;
  bool prepared_ = false;
  bool created_ = false;
  bool firstRunDone_ = false;
  bool firstRunQueued_ = false;
  bool switchedOn_ = false;   // OnSwitchOn ran and OnSwitchOff has not yet
  bool destroyRequested_ = false;
  std::uint8_t frameCallbacks_ = kOnFrame | kOnLateFrame;
  std::int32_t frameSlot_ = -1;  // index in the world's every-frame list, -1 when not in it
  std::int32_t lateSlot_ = -1;   // index in the world's late list, -1 when not in it
  mutable ComponentTypeId typeId_ = 0;  // 0 until first asked
};

template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
  static_assert(std::is_base_of_v<Component, T>);
  // A type that does not override a callback names Component's own.
  return (std::is_same_v<decltype(&T::OnFrame), void (Component::*)()> ? 0 : kOnFrame) |
         (std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()> ? 0 : kOnLateFrame);
}

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->frameCallbacks_ = FrameCallbacksOf<T>();
  return component;
}

}  // namespace jp
