// World cash.
#include "game/missions/Cash.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/leaderboard/LeaderBoard.h"

namespace jp {

namespace {
// Coins along a path are taken one after another, each sparkle living about a second.
constexpr int kSparklesAtOnce = 3;
}  // namespace

void Cash::OnFirstRun() { GetWorld().Prewarm(ExplosionEffect, kSparklesAtOnce); }

void Cash::collectStar() {
  Object& cash = GetObject();
  // A scene event may call again after collection (a second trigger entry in the
  // same step): the cash pays once.
  if (!cash.ActiveInHierarchy()) return;
  LeaderBoard::ScorePlayer(LeaderBoard::RaceDeed::Pickup);
  World& world = GetWorld();
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = gm ? gm->uiManager.Get() : nullptr;
  if (!ui) return;
  const Camera* camera = FindActiveCamera(world);
  ui->UpdateCashCountTxt(camera ? camera->WorldToScreenPoint(cash.Position()) : glm::vec3(0), 1);
  if (ExplosionEffect) world.Spawn(ExplosionEffect, cash.Position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
  cash.SetActive(false);
}

}  // namespace jp
