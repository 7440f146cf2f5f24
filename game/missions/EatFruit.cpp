// Eating a fruit.
#include "game/missions/EatFruit.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/ButtonMarker.h"
#include "game/missions/EatBeetles.h"
#include "game/missions/FoodHuntManager.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
// Counts a fruit once, whether a contact or the eat button gets to it first, and keeps the eat and
// attack markers in step with the animal's reach. OnContact and FoodHuntManager::PlayerEat both
// end in Eat, where eaten_ lets a single call through. The trigger callbacks keep inReach_, which
// Eat and InReach read.
constexpr int kCutSceneFruit = 5;
// Must outlast the 0.3 s wait in FoodHuntManager::ShowCutScene, as the fruit owns that routine.
constexpr float kFruitLinger = 1;

}  // namespace

void EatFruit::OnContact(Object& other) {
  if (other.tag == "Animal") Eat();
}

// Its splash comes from a pool (and goes back when done), made before play; every
// fruit the hunt asks for may be eaten before the first splash is over.
void EatFruit::OnFirstRun() { GetWorld().Prewarm(TriggerParticle, kCutSceneFruit); }

void EatFruit::Eat() {
  if (eaten_) return;
  Object& fruit = GetObject();
  if (BoxCollider* box = fruit.GetComponent<BoxCollider>()) box->SetEnabled(false);
  // Set before OutOfReach, so InReach already reads false for this fruit while the markers are
  // worked out.
  eaten_ = true;
  if (inReach_) OutOfReach();
  FoodHuntManager* hunt = FoodHuntManager::Instance.Get();
  if (!hunt) return;
  hunt->FruitCounter += 1;
  // FruitCounter is a float; the cast keeps decimals out of the label.
  const int eaten = static_cast<int>(hunt->FruitCounter);
  if (UiManager* ui = GameManager::CurrentScreens())
    if (Text* counter = Require(ui->gamePlay.AppleCounterText, *ui, "gamePlay.AppleCounterText"))
      counter->SetText("Apple : " + std::to_string(eaten));
  if (hunt->FruitCounter >= kCutSceneFruit) StartRoutine(hunt->ShowCutScene());
  World& world = GetWorld();
  world.Destroy(&fruit, kFruitLinger);
  world.Spawn(TriggerParticle, fruit.Position(), glm::quat(1, 0, 0, 0));
}

void EatFruit::OnTriggerEntered(Object& other) {
  if (other.tag != "Animal") return;
  inReach_ = true;
  // inReach_ is kept even for a hanging fruit, so if it falls while the animal is still inside,
  // InReach turns true without a new entry.
  if (Hanging()) return;
  if (UiManager* ui = GameManager::CurrentScreens()) {
    ShowButtonMarker(*ui, ui->gamePlay.EatButton, true, "gamePlay.EatButton");
    ShowButtonMarker(*ui, ui->gamePlay.AttackButton, false, "gamePlay.AttackButton");
  }
}

void EatFruit::OnTriggerLeft(Object& other) {
  if (other.tag != "Animal") return;
  inReach_ = false;
  OutOfReach();
}

bool EatFruit::Hanging() const {
  const RigidBody* body = GetObject().GetComponent<RigidBody>();
  return body && body->isKinematic;
}

void EatFruit::OutOfReach() {
  if (UiManager* ui = GameManager::CurrentScreens())
    LeftReach<EatFruit, EatBeetles>(GetWorld(), *ui, ui->gamePlay.EatButton, "gamePlay.EatButton",
                                        ui->gamePlay.AttackButton, "gamePlay.AttackButton");
}

}  // namespace jp
