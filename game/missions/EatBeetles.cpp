// Hitting a beetle.
#include "game/missions/EatBeetles.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/missions/ButtonMarker.h"
#include "game/missions/Coins.h"
#include "game/missions/EatFruit.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
constexpr float kBeetleLinger = 0.2f;
// One swipe can hit the beetles of a cluster together, each with its own burst.
constexpr int kBurstsAtOnce = 3;
}  // namespace

// Its burst comes from a pool (and goes back when done), made before play.
void EatBeetles::OnFirstRun() { GetWorld().Prewarm(TriggerParticle, kBurstsAtOnce); }

void EatBeetles::OnTriggerEntered(Object& other) {
  if (other.tag == "Attack" && !hit_) {
    hit_ = true;
    Object& beetle = GetObject();
    if (BoxCollider* box = beetle.GetComponent<BoxCollider>()) box->SetEnabled(false);
    // The coin's flight is for show: the beetle pays its cash itself.
    if (EnvironmentCoin* coin = Instance.Get()) coin->Move();
    CollectCoins();
    if (inReach_) OutOfReach();
    World& world = GetWorld();
    world.Destroy(&beetle, kBeetleLinger);
    world.Spawn(TriggerParticle, beetle.Position(), glm::quat(1, 0, 0, 0));
  }
  if (other.tag == "Animal") {
    inReach_ = true;
    if (UiManager* ui = GameManager::CurrentScreens()) {
      ShowButtonMarker(*ui, ui->gamePlay.AttackButton, true, "gamePlay.AttackButton");
      ShowButtonMarker(*ui, ui->gamePlay.EatButton, false, "gamePlay.EatButton");
    }
  }
}

void EatBeetles::OnTriggerLeft(Object& other) {
  if (other.tag != "Animal") return;
  inReach_ = false;
  OutOfReach();
}

void EatBeetles::OutOfReach() {
  if (UiManager* ui = GameManager::CurrentScreens())
    LeftReach<EatBeetles, EatFruit>(GetWorld(), *ui, ui->gamePlay.AttackButton, "gamePlay.AttackButton",
                                        ui->gamePlay.EatButton, "gamePlay.EatButton");
}

void EatBeetles::CollectCoins() {
  GetLog().Info("1");
  // Stored first, then shown as a whole number.
  if (UiManager* ui = GameManager::CurrentScreens()) ui->AddCashUpdate(1);
}

}  // namespace jp
