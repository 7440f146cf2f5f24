// The food-hunt mission.
#include "game/missions/FoodHuntManager.h"

#include "engine/anim/Animator.h"
#include "engine/animal/AnimalController.h"
#include "game/play/GameManager.h"

namespace jp {

Ref<FoodHuntManager> FoodHuntManager::Instance;

void FoodHuntManager::PlayerEat() {
  GameManager* gm = GameManager::Instance.Get();
  AnimalController* animal = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!animal) return;
  if (Animator* animator = animal->GetObject().GetComponentInChildren<Animator>()) animator->Play("Eat");
}

}  // namespace jp
