// Collectables.
#include "game/missions/Collectable.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/leaderboard/LeaderBoard.h"

namespace jp {

namespace {
constexpr float kHalfPromptDelay = 3;
constexpr float kPromptStay = 4;
constexpr float kPathDelay = 0.2f;
constexpr int kClosingCutScene = 1;
constexpr float kClosingCutSceneDelay = 2;
}  // namespace

// Its effect comes from a pool (and goes back when done), made before play.
void Collectable::OnFirstRun() { GetWorld().Prewarm(TriggerParticle, 1); }

// Sets the flag first, then scores, vibrates and plays the effect whether or not a controller is
// set. The list, the prompts and the win are left to the controller's RemoveCollectable.
void Collectable::OnTriggerEntered(Object& other) {
  if (taken_ || other.tag != "Animal") return;
  taken_ = true;
  LeaderBoard::ScorePlayer(LeaderBoard::RaceDeed::Pickup);
  World& world = GetWorld();
  if (GameManager* gm = GameManager::Instance.Get()) gm->PlayVibration();
  if (TriggerParticle) {
    const glm::vec3 at = TriggerParticleInstantiatePos ? TriggerParticleInstantiatePos->Position() : GetObject().Position();
    world.Spawn(TriggerParticle, at, glm::quat(1, 0, 0, 0));
  }
  // With no controller the pickup stays in the world, and since taken_ is never reset it does not
  // react again.
  CollectableController* controller = collectableController.Get();
  if (!controller) return;
  if (GameManager* gm = GameManager::Instance.Get())
    StartRoutine(gm->ShowPrompt(PromptMessage, true, false, 0, kPromptStay));
  StartRoutine(controller->RemoveCollectable(Ref<Collectable>(this), 0));
}

// Fixed here because the list shrinks later, and AfterRemoval needs the starting count to find the
// halfway point.
void CollectableController::OnFirstRun() { TotalCollectables = static_cast<int>(AllCollectables.size()); }

Routine CollectableController::RemoveCollectable(Ref<Collectable> collectable, float delay) {
  if (delay > 0)
    co_await WaitSeconds{delay};
  else
    co_await NextFrame{};
  // Resolved only after the wait, since the pickup may have been destroyed in the meantime.
  Collectable* pickup = collectable.Get();
  if (!pickup) co_return;
  Object& object = pickup->GetObject();
  // Only a pickup still on the list counts: a second removal of the same one
  // would show the prompts and win the level twice.
  const auto it = std::find_if(AllCollectables.begin(), AllCollectables.end(),
                               [&](const Ref<Object>& entry) { return entry.Get() == &object; });
  if (it == AllCollectables.end()) co_return;
  AllCollectables.erase(it);
  GetWorld().Destroy(&object);
  AfterRemoval(static_cast<int>(AllCollectables.size()));
}

// `left` is the list size after the removal. The routines start on the controller, not on the
// pickup just destroyed.
void CollectableController::AfterRemoval(int left) {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  // Integer division rounds down: of 5 pickups, the prompt comes when 2 are left, after the third.
  // With a total of 1, half is 0, so the last pickup takes this branch first and the closing
  // message shows only if the half message is absent.
  if (left == TotalCollectables / 2 && MessageAtGetHalfCollectables)
    StartRoutine(gm->ShowPrompt(*MessageAtGetHalfCollectables, false, true, kHalfPromptDelay, kPromptStay));
  else if (left == 0 && MessageAtGetAllCollectables)
    StartRoutine(gm->ShowPrompt(*MessageAtGetAllCollectables, false, true, 0, kPromptStay));
  StartRoutine(gm->FindTargetPath(kPathDelay));
  if (!IsWinOnCollectables || left != 0) return;
  // A negative level turns into a huge unsigned value, so the bounds check below rejects it too.
  const std::size_t level = static_cast<std::size_t>(PlayerPrefsManager::CurrentLevel);
  const bool closingCut = level < gm->LevelManager.size() && gm->LevelManager[level] &&
                          gm->LevelManager[level]->IsCutSceneEnableAtLevelComplete;
  // One ending or the other: WinPanelDelay counts only without a closing cut scene, which has its
  // own delay.
  if (closingCut)
    StartRoutine(gm->ShowCutScene(kClosingCutScene, kClosingCutSceneDelay));
  else
    StartRoutine(gm->LevelComplete(WinPanelDelay));
}

}  // namespace jp
