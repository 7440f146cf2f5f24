// The player's spawn marker.
#include "game/guidance/PlayerSpawnPosition.h"

#include "engine/animal/AnimalController.h"
#include "engine/core/Object.h"
#include "game/play/GameManager.h"

namespace jp {

void PlayerSpawnPosition::OnFirstRun() {
  Invoke("SetPlayerSpawnPosition", 0.2f, [this] { SetPlayerSpawnPosition(); });
}

// Keeps rescheduling itself while the level manager or its active player is missing. The first
// successful placement schedules nothing more, so the animal is moved once and is then free to
// walk away from the marker.
void PlayerSpawnPosition::SetPlayerSpawnPosition() {
  GameManager* gm = GameManager::Instance.Get();
  AnimalController* player = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!player) {
    Invoke("SetPlayerSpawnPosition", 0.1f, [this] { SetPlayerSpawnPosition(); });
    return;
  }
  Object& animal = player->GetObject();
  animal.SetPosition(GetObject().Position());
  animal.SetRotation(GetObject().Rotation());
}

}  // namespace jp
