// The shaking fruit tree.
#include "game/missions/TreeShake.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/missions/EatBeetles.h"
#include "game/missions/EatFruit.h"
#include "game/missions/FoodHuntManager.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
// A tap starts two shakes on the tree's first child, and their completion callbacks release the
// listed bodies and give them the component that handles eating. The tap also disables the box
// collider, which OnTap checks on entry, so a tree with a collider shakes once and then waits for
// istrigger. Both callbacks walk the same lists on every shake, so they must cope with bodies that
// are gone or have already fallen.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeDegrees = 1.8f;
constexpr int kShakeVibrato = 90;
constexpr float kShakeRandomness = 90;
constexpr float kFruitPushMin = 5, kFruitPushMax = 12;
constexpr float kBeetlePushMin = 3, kBeetlePushMax = 8;

// Lets a body fall with a downward push of a random strength.
void Drop(RigidBody& body, float strength) {
  // The switch comes before the push because a kinematic body does not respond to forces.
  body.SetKinematic(false);
  body.AddForce({0, -strength, 0}, ForceMode::Impulse);
}
}  // namespace

void TreeShake::OnTap() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->IsLevelStart) return;
  Object& tree = GetObject();
  // Only a disabled collider blocks the tap; a tree with no box collider gets through.
  if (BoxCollider* box = tree.GetComponent<BoxCollider>(); box && !box->Enabled()) return;
  Tweens* tweens = GetWorld().GetService<Tweens>();
  Object* crown = tree.Child(0);
  if (!tweens || !crown) {
    GetLog().WarningOnce("tree-crown", "object " + tree.Path() + ": the tree has no first child to shake");
    return;
  }
  // Two shakes of the same kind: the first drops the fruits, the second the beetles.
  tweens->ShakeRotation(*crown, kShakeSeconds, kShakeDegrees, kShakeVibrato, kShakeRandomness, true)
      .SetLink(*this)
      .OnComplete([this] { FallFruits(); });
  tweens->ShakeRotation(*crown, kShakeSeconds, kShakeDegrees, kShakeVibrato, kShakeRandomness, true)
      .SetLink(*this)
      .OnComplete([this] { FallBeetles(); });
  // Disarming waits until the crown has been found, so a tree that could not shake stays armed.
  if (BoxCollider* box = tree.GetComponent<BoxCollider>()) box->SetEnabled(false);
  FoodHuntManager* hunt = FoodHuntManager::Instance.Get();
  if (!hunt) return;
  hunt->HideGamePlay();
  UiManager* ui = gm->uiManager.Get();
  Object* attack = ui ? Require(ui->gamePlay.AttackButton, *ui, "gamePlay.AttackButton") : nullptr;
  if (TweenAnimation* pulse = attack ? attack->GetComponent<TweenAnimation>() : nullptr) pulse->Play();
}

void TreeShake::istrigger() {
  if (BoxCollider* box = GetObject().GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void TreeShake::FallFruits() {
  World& world = GetWorld();
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = gm ? gm->uiManager.Get() : nullptr;
  for (const Ref<RigidBody>& fruit : fruitRigidbodies) {
    RigidBody* body = fruit.Get();
    if (!body) continue;  // eaten and gone
    Drop(*body, world.random.Range(kFruitPushMin, kFruitPushMax));
    Object& o = body->GetObject();
    // A fruit from an earlier shake is still in the list and is pushed again, but must not get a
    // second EatFruit.
    if (!o.GetComponent<EatFruit>()) o.AddComponent<EatFruit>();
    if (ui) SetActive(ui->gamePlay.EatButton, true, *ui, "gamePlay.EatButton");
  }
}

void TreeShake::FallBeetles() {
  World& world = GetWorld();
  for (const Ref<RigidBody>& beetle : BeetlesRigidbodies) {
    RigidBody* body = beetle.Get();
    if (!body) continue;  // hit and gone
    // With a chance of 0.8, a draw of 0.79 drops the beetle and 0.8 leaves it, to be drawn again
    // at the next shake.
    if (!(world.random.Value() < chanceToFall)) continue;  // stays in the tree this time
    Drop(*body, world.random.Range(kBeetlePushMin, kBeetlePushMax));
    Object& o = body->GetObject();
    if (!o.GetComponent<EatBeetles>()) o.AddComponent<EatBeetles>();
  }
}

}  // namespace jp
