// Component plumbing: switch, routines and delayed calls go to the owner's world.
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace jp {

// Numbers component types and passes a component's requests on to the world of its object.
// Routines and delayed calls are kept by that world and started in the component's name, which
// lets StopAllRoutines and CancelInvoke name whose to end. Without an object or world,
// StartRoutine returns 0, IsInvoking is false and the stop, invoke and cancel requests do nothing.
ComponentTypeId ComponentTypeIdOf(const std::type_info& type) {
  // Component types are used from the main thread only, like the objects themselves.
  static std::unordered_map<std::type_index, ComponentTypeId> ids;
  // The size is read before the insertion, so the first type gets 1, the second 2, and a known
  // type keeps its number.
  auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<ComponentTypeId>(ids.size() + 1));
  return it->second;
}

// Checks neither pointer, so the routine and delayed-call methods test both first.
World& Component::GetWorld() const { return *object_->GetWorld(); }
Log& Component::GetLog() const { return GetWorld().log; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the world is told, so IsLive already uses the new switch during
  // OnComponentEnabled.
  enabled_ = on;
  if (object_ && object_->GetWorld()) object_->GetWorld()->OnComponentEnabled(*this, on);
}

bool Component::IsLive() const {
  return enabled_ && !destroyRequested_ && object_ && object_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->GetWorld()) return 0;
  return GetWorld().GetRoutines().Start(GetWorld(), *this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (object_ && object_->GetWorld()) GetWorld().GetRoutines().Stop(id);
}

void Component::StopAllRoutines() {
  if (object_ && object_->GetWorld()) GetWorld().GetRoutines().StopAllOf(*this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
  InvokeRepeating(name, delay, -1.0f, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float interval, std::function<void()> call) {
  if (!object_ || !object_->GetWorld()) return;
  World& world = GetWorld();
  // A negative delay counts as 0: at game time 10, a delay of 2.5 gives 12.5 and one of -1 gives
  // 10.
  world.GetDelayedCalls().Add(*this, name, world.time.GameTime() + std::max(0.0f, delay), interval,
                              world.time.FrameCount(), std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
  if (object_ && object_->GetWorld()) GetWorld().GetDelayedCalls().Cancel(*this, name);
}

void Component::CancelInvoke() {
  if (object_ && object_->GetWorld()) GetWorld().GetDelayedCalls().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
  return object_ && object_->GetWorld() && object_->GetWorld()->GetDelayedCalls().Has(*this, name);
}

}  // namespace jp
