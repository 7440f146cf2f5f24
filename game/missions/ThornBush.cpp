// Thorn bushes.
#include "game/missions/ThornBush.h"

#include "engine/animal/AnimalController.h"
#include "engine/core/World.h"

namespace jp {

// Hurts one animal at a time: entry stores it and deals the first damage, OnFrame repeats that
// damage once per interval, and leaving clears the stored reference.
void ThornBush::OnTriggerEntered(Object& other) {
  if (other.tag != "Animal") return;
  AnimalController* animal = other.GetComponent<AnimalController>();
  if (!animal || animal->IsDead()) return;
  victim_ = animal;
  animal->Damage(damage);  // the first prick comes at once
  untilNext_ = interval;
}

void ThornBush::OnTriggerLeft(Object& other) {
  if (victim_ && &victim_->GetObject() == &other) victim_.Reset();
}

void ThornBush::OnFrame() {
  AnimalController* animal = victim_.Get();
  if (!animal) return;
  untilNext_ -= GetWorld().time.DeltaTime();
  if (untilNext_ > 0) return;
  // Adding the interval keeps the overshoot: from -0.05 the next wait is 0.70 s.
  untilNext_ += interval;
  if (!animal->IsDead()) animal->Damage(damage);
}

}  // namespace jp
