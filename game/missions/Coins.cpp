// Coin boxes, coins and the coin collector.
#include "game/missions/Coins.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"
#include "game/progress/NumberText.h"
#include "game/leaderboard/LeaderBoard.h"

namespace jp {

// Runs a coin from box to counter. A collector entering a box starts a routine that throws coins
// one after another; a thrown coin has no collision until its jump ends, then falls as a solid
// body. Its first contact with something other than a coin freezes it and makes it a trigger
// again, ready to be collected. Collecting hides the body and flies a screen image to the counter
// icon, and the arrival pays the cash and destroys the coin.
Ref<PlayerCoin> PlayerCoin::PlayerCoinInstance;

namespace {

// Must outlast the throwing, since the routine runs on the box: 10 coins at 0.1 s leave within
// about 1 s, while much more than 20 would not all get out in 2 s.
constexpr float kBoxLifetime = 2;      // the box goes, and its burst with it, this long after bursting
constexpr float kCoinInterval = 0.1f;  // between thrown coins
// Ten loops of 60 degrees turn a coin 600 degrees in 1 s, longer than its jump of 0.5 to 0.7 s, so
// it is still turning when it starts to drop.
constexpr float kSpinStep = 60;        // degrees about the vertical per spin loop
constexpr float kSpinLoopSeconds = 0.1f;
constexpr int kSpinLoops = 10;
constexpr float kThrowHeight = 1;
constexpr float kFlightSeconds = 0.4f;
constexpr float kFlightScale = 0.8f;
constexpr float kPulseScale = 1.25f;
constexpr float kPulseSeconds = 0.5f;

bool IsCollector(const Object& other) { return other.GetComponent<PlayerCoin>() != nullptr; }

}  // namespace

// --- collector ---

void PlayerCoin::OnFirstRun() { PlayerCoinInstance = this; }

void PlayerCoin::OnFrame() {
  const Input* input = GetWorld().GetService<Input>();
  if (!input || speed == 0) return;
  const float step = speed * GetWorld().time.DeltaTime();
  Object& self = GetObject();
  const glm::vec3 local(input->GetAxis("Horizontal") * step, 0, input->GetAxis("Vertical") * step);
  // The step is turned by the object's rotation, so the vertical axis moves it along its own z
  // direction, not the world's.
  if (local != glm::vec3(0)) self.SetPosition(self.Position() + self.Rotation() * local);
}

// --- coin box ---

void EnemyCoin::OnTriggerEntered(Object& other) {
  if (!IsCollector(other)) return;
  // With the collider off, a second entry cannot burst the box again while it waits to be
  // destroyed.
  if (Collider* collider = GetObject().GetComponent<Collider>()) collider->SetEnabled(false);
  StartRoutine(InstantiateCoins());
  GetWorld().Destroy(&GetObject(), kBoxLifetime);
}

Routine EnemyCoin::InstantiateCoins() {
  World& world = GetWorld();
  for (int i = 0; i < RewardCoins; ++i) {
    if (!CoinPrefab) co_return;
    if (Object* coin = world.Instantiate(*CoinPrefab, GetObject().Position(), glm::quat(1, 0, 0, 0))) Throw(*coin);
    co_await WaitSeconds{kCoinInterval};
  }
}

void EnemyCoin::Throw(Object& coin) {
  World& world = GetWorld();
  Ref<Collider> collider = coin.GetComponent<Collider>();
  // Keeps the coin from touching anything or being collected in mid-jump; the completion callback
  // switches it back on.
  if (collider) collider->SetEnabled(false);
  Tweens* tweens = world.GetService<Tweens>();
  if (!tweens) return;
  tweens->LocalRotate(coin, {0, kSpinStep, 0}, kSpinLoopSeconds).SetLoops(kSpinLoops, LoopType::Incremental);
  const glm::vec3 from = coin.Position();
  const glm::vec3 to = from + glm::vec3(world.random.Range(-1.0f, 1.0f), 0.1f, world.random.Range(-1.0f, 1.0f));
  Ref<RigidBody> body = coin.GetComponent<RigidBody>();
  // The callback holds Refs and reads them again on arrival, because the coin may be gone before
  // the jump ends.
  tweens->Jump(coin, to, kThrowHeight, 1, world.random.Range(0.5f, 0.7f)).OnComplete([collider, body] {
    // Thrown out: now it drops and lands.
    if (Collider* c = collider.Get()) {
      c->SetEnabled(true);
      // Solid for the fall, so that the ground stops it; OnContact turns it back into a trigger.
      c->SetIsTrigger(false);
    }
    if (RigidBody* b = body.Get()) b->SetUseGravity(true);
  });
}

// --- coin ---

void EnvironmentCoin::OnFirstRun() {
  Object& self = GetObject();
  CoinCanvas = self.Child(1);
  CoinImage = CoinCanvas ? CoinCanvas->Child(0) : nullptr;
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = gm ? gm->uiManager.Get() : nullptr;
  Target = ui ? ui->TargetCoin : Ref<Object>();
}

void EnvironmentCoin::OnContact(Object& other) {
  Object& self = GetObject();
  if (other.name == self.name) return;  // coins falling on coins keep falling
  // Kinematic stops the fall where the coin landed, and the trigger below lets the collector pass
  // through and reach OnTriggerEntered.
  if (RigidBody* body = self.GetComponent<RigidBody>()) body->SetKinematic(true);
  if (Collider* collider = self.GetComponent<Collider>()) collider->SetIsTrigger(true);
  self.SetEulerAngles({0, 0, 0});
}

void EnvironmentCoin::OnTriggerEntered(Object& other) {
  // IsCoinGet is tested before payOnArrival_ is set, so touching a coin already sent off by an
  // outside Move() does not make that flight pay.
  if (!IsCollector(other) || IsCoinGet) return;
  LeaderBoard::ScorePlayer(LeaderBoard::RaceDeed::Pickup);
  payOnArrival_ = true;
  Move();
}

void EnvironmentCoin::Move() {
  if (IsCoinGet) return;
  IsCoinGet = true;
  Object& self = GetObject();
  if (Object* body = self.Child(0)) body->SetActive(false);
  Object* canvas = Require(CoinCanvas, *this, "CoinCanvas");
  if (!canvas) return;
  canvas->SetActive(true);
  Object* image = Require(CoinImage, *this, "CoinImage");
  if (!image) return;
  World& world = GetWorld();
  if (const Camera* camera = FindActiveCamera(world)) {
    const glm::vec3 onScreen = camera->WorldToScreenPoint(self.Position());
    // The image takes the coin's screen x and y but keeps its own z, as the end point does below,
    // so the flight stays at one depth.
    image->SetPosition({onScreen.x, onScreen.y, image->Position().z});
  }
  Object* target = Require(Target, *this, "Target");
  Tweens* tweens = world.GetService<Tweens>();
  if (!target || !tweens) return;
  glm::vec3 end = target->Position();
  end.z = image->Position().z;
  // The callback captures this, so the tween is linked to the component.
  tweens->Move(*image, end, kFlightSeconds).SetEase(Ease::InSine).SetLink(*this).OnComplete([this] { AnimateCoins(); });
  tweens->Scale(*image, kFlightScale, kFlightSeconds);
}

void EnvironmentCoin::AnimateCoins() {
  if (Object* target = Target.Get()) {
    // The scale is set, not multiplied, so coins arriving close together restart the pulse at 1.25
    // and do not enlarge the icon further.
    target->SetLocalScale(glm::vec3(kPulseScale));
    if (Tweens* tweens = GetWorld().GetService<Tweens>()) tweens->Scale(*target, 1.0f, kPulseSeconds);
  }
  GetLog().Info("CoinValue : " + NumberText(CoinValue));
  if (payOnArrival_) {
    GameManager* gm = GameManager::Instance.Get();
    if (UiManager* ui = gm ? gm->uiManager.Get() : nullptr) ui->AddCashUpdate(CoinValue);
  }
  GetWorld().Destroy(&GetObject());
}

}  // namespace jp
