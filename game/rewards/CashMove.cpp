// One cash piece's flight to the counter.
#include "game/rewards/CashMove.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {
constexpr float kGrowFrom = 1.3f;
constexpr float kFlightScale = 1.1f;
constexpr float kGrowSeconds = 0.2f;
constexpr float kPulseScale = 1.25f;
constexpr float kPulseSeconds = 0.5f;

// Looked up afresh on each call, so take-off and landing each cope with a missing manager, screen
// set or target by getting null.
Object* CashTarget() {
  GameManager* gm = GameManager::Instance.Get();
  UiManager* ui = gm ? gm->uiManager.Get() : nullptr;
  return ui ? ui->gamePlay.cashTargetPositon.Get() : nullptr;
}
}  // namespace

void CashMove::OnSwitchOn() {
  World& world = GetWorld();
  Object& piece = GetObject();
  Object* target = CashTarget();
  Tweens* tweens = world.GetService<Tweens>();
  // No counter on screen (a scene without one, or its panel hidden): nothing to fly to.
  if (!target || !target->ActiveInHierarchy() || !tweens) {
    piece.SetActive(false);
    return;
  }
  if (UiSystem* ui = world.GetService<UiSystem>()) {
    // Both ends are laid out before their positions are set or read below. An element that has
    // never been laid out has no proper place yet, and the flight would start or end at the wrong
    // point.
    if (const RectTransform* rect = piece.GetComponent<RectTransform>(); rect && !rect->LaidOut())
      ui->LayOutElement(world, piece);
    if (const RectTransform* rect = target->GetComponent<RectTransform>(); rect && !rect->LaidOut())
      ui->LayOutElement(world, *target);
  }
  piece.SetPosition(startingPosition);
  // Gives 0.35 to 0.55 s, so pieces launched together land at slightly different moments.
  const float seconds = world.random.Range(0.2f, 0.4f) + 0.15f;
  flight_ = tweens->Move(piece, target->Position(), seconds).SetEase(Ease::InSine).SetLink(*this).OnComplete([this] {
    Arrive();
  });
  // Starts at 1.3 and settles to 1.1 within 0.2 s, which is over before even the shortest flight
  // lands.
  piece.SetLocalScale(glm::vec3(kGrowFrom));
  grow_ = tweens->Scale(piece, kFlightScale, kGrowSeconds);
}

// Runs after a normal landing too, since Arrive switches the piece off.
void CashMove::OnSwitchOff() {
  flight_.Kill();
  grow_.Kill();
}

void CashMove::Arrive() {
  if (Object* target = CashTarget()) {
    // The scale is set, not multiplied, so landings in quick succession restart the pulse from
    // 1.25 and do not add up.
    target->SetLocalScale(glm::vec3(kPulseScale));
    if (Tweens* tweens = GetWorld().GetService<Tweens>()) tweens->Scale(*target, 1.0f, kPulseSeconds);
  }
  GetObject().SetActive(false);
}

}  // namespace jp
