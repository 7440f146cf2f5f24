// The water hazard.
#include "game/missions/WaterColission.h"

#include "engine/core/Object.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
constexpr float kFailureDelay = 1;

bool IsOn(const Ref<Object>& o) { return o && o->ActiveInHierarchy(); }
}  // namespace

void WaterColission::OnTriggerEntered(Object& other) {
  if (drowned_ || other.tag != "Animal") return;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  // A level that has already ended (complete or failed in other water) stays as it ended.
  if (UiManager* ui = gm->uiManager.Get(); ui && (IsOn(ui->levelComplete.panel) || IsOn(ui->levelFailed.panel))) return;
  drowned_ = true;
  StartRoutine(gm->LevelFailed(kFailureDelay));
}

}  // namespace jp
