// The relay from gameplay buttons to the player's animal.
#include "engine/animal/PlayerAnimalActions.h"

#include "engine/animal/AnimalController.h"
#include "engine/core/World.h"

namespace jp {

// Each button call searches the world's objects afresh and forwards to the animal found, so no
// pointer is kept that could outlive it; with none found the press is dropped.
AnimalController* PlayerAnimalActions::Player() const {
  AnimalController* found = nullptr;
  GetWorld().ForEachObject([&](Object& o) {
    // Returning only skips this object while the walk goes on, so testing `found` is what keeps
    // the first match.
    if (found || !o.ActiveInHierarchy()) return;
    if (AnimalController* c = o.GetComponent<AnimalController>(); c && c->playerControlled && c->IsLive()) found = c;
  });
  return found;
}

void PlayerAnimalActions::Jump() {
  if (AnimalController* a = Player()) a->Jump();
}
void PlayerAnimalActions::Attack() {
  if (AnimalController* a = Player()) a->Attack();
}
void PlayerAnimalActions::Eat() {
  if (AnimalController* a = Player()) a->Eat();
}
void PlayerAnimalActions::SetRun(bool on) {
  if (AnimalController* a = Player()) a->SetRun(on);
}
void PlayerAnimalActions::ToggleRun() {
  if (AnimalController* a = Player()) a->ToggleRun();
}

}  // namespace jp
