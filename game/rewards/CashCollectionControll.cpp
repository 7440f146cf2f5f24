// The flying-cash payout.
#include "game/rewards/CashCollectionControll.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

Ref<CashCollectionControll> CashCollectionControll::instance;

namespace {

constexpr float kBurstSeconds = 0.35f;   // out of the start point into the layout
constexpr float kFlightSeconds = 1.0f;   // from the layout to the counter
constexpr float kStagger = 0.025f;       // between pieces, on the way out and again on the way in
constexpr float kPulseScale = 1.1f;      // the counter's scale when a piece lands
constexpr float kPulseSeconds = 0.02f;
constexpr float kAmountAfterRun = 100;

UiManager* GameplayScreens() {
  GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->uiManager.Get() : nullptr;
}

}  // namespace

void CashCollectionControll::LayOut(Object* element) {
  const RectTransform* rect = element ? element->GetComponent<RectTransform>() : nullptr;
  if (!rect || rect->LaidOut()) return;
  if (UiSystem* ui = GetWorld().GetService<UiSystem>()) ui->LayOutElement(GetWorld(), *element);
}

Tweens* CashCollectionControll::Service() {
  Tweens* tweens = GetWorld().GetService<Tweens>();
  if (!tweens)
    GetLog().WarningOnce("cash-effect-no-tweens", "cash effect " + GetObject().Path() +
                                                      ": the world has no tween service; the amount is credited at once");
  return tweens;
}

void CashCollectionControll::OnPrepare() {
  const auto count = static_cast<std::size_t>(PieceCount());
  originalPositions.reserve(count);
  sequences_.reserve(3 * count);  // burst, flight and pulse of each piece
}

void CashCollectionControll::OnSwitchOn() {
  index = 0;
  index1 = 0;
  index2 = 0;
  const std::int32_t count = PieceCount();
  runTotal_ = totalCash;
  paid_ = 0;
  running_ = true;
  sequences_.clear();
  Tweens* tweens = count > 0 ? Service() : nullptr;
  if (!tweens) {
    if (count == 0)
      GetLog().WarningOnce("cash-effect-no-pieces:" + GetObject().Path(),
                           "cash effect " + GetObject().Path() + " has no pieces; the amount is credited at once");
    originalPositions.clear();
    pricepercash = totalCash;
    CreditUpTo(1);
    Finish();
    return;
  }

  // A piece or marker that has never been on screen (the first run; the counter
  // of a HUD not shown yet) has no layout, so its place would read wrong.
  for (std::int32_t i = 0; i < count; ++i) LayOut(Piece(i));
  LayOut(StartingPosition.Get());
  LayOut(TargetPosition.Get());

  originalPositions.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    originalPositions.push_back(Piece(i)->LocalPosition());
    GetLog().Info("1");
  }
  for (std::int32_t j = 0; j < count; ++j) BurstOut(*tweens, *Piece(j), j);
  pricepercash = totalCash / static_cast<float>(count);

  if (UiManager* ui = GameplayScreens()) Cross = ui->AdPopUp.TaskCompleteCross;
  if (Button* cross = Cross.Get()) cross->SetInteractable(false);
}

void CashCollectionControll::BurstOut(Tweens& tweens, Object& piece, std::int32_t j) {
  const glm::vec3 place = piece.Position();
  piece.SetActive(true);
  piece.SetPosition(StartingPosition ? StartingPosition->Position() : place);
  mySequence = tweens.NewSequence().SetRealTime().SetLink(*this);
  mySequence.Append(tweens.Move(piece, place, kBurstSeconds)
                        .SetEase(Ease::InSine)
                        .SetRealTime()
                        .SetLink(*this)
                        .OnComplete([this] { SendToCounter(); }));
  mySequence.PrependInterval(static_cast<float>(j) * kStagger);
  sequences_.push_back(mySequence);
  ++index;
}

// Pieces settle in child order (equal durations, growing stagger), so the piece
// that just settled is the next one not yet sent.
void CashCollectionControll::SendToCounter() {
  const std::int32_t k = index1;
  Object* piece = Piece(k);
  Tweens* tweens = Service();
  ++index1;
  if (!piece || !tweens) {
    Land();
    return;
  }
  const glm::vec3 end = TargetPosition ? TargetPosition->Position() : piece->Position();
  mySequence = tweens->NewSequence().SetRealTime().SetLink(*this);
  mySequence
      .Append(tweens->Move(*piece, end, kFlightSeconds)
                  .SetEase(Ease::InSine)
                  .SetRealTime()
                  .SetLink(*this)
                  .OnComplete([this] { Land(); }))
      .Append(tweens->Scale(*piece, glm::vec3(1), kFlightSeconds).SetRealTime());
  mySequence.PrependInterval(static_cast<float>(k) * kStagger);
  sequences_.push_back(mySequence);
}

void CashCollectionControll::Land() {
  if (AudioSource* clink = GetObject().GetComponent<AudioSource>())
    if (!clink->IsPlaying() && PlayerPrefsManager::sound()) clink->Play();
  Tweens* tweens = Service();
  if (!tweens) {
    Landed();
    return;
  }
  // The counter pulses: it jumps up in size and shrinks back before the share is credited.
  Object* counter = TargetPosition ? TargetPosition->Parent() : nullptr;
  mySequence = tweens->NewSequence().SetRealTime().SetLink(*this);
  if (counter) {
    counter->SetLocalScale(glm::vec3(kPulseScale));
    mySequence.Append(tweens->Scale(*counter, glm::vec3(1), kPulseSeconds).SetRealTime());
  } else {
    mySequence.AppendInterval(kPulseSeconds);
  }
  mySequence.AppendCallback([this] { Landed(); });
  sequences_.push_back(mySequence);
}

void CashCollectionControll::Landed() {
  if (Object* piece = Piece(index2)) piece->SetActive(false);
  ++index2;
  CreditUpTo(index2);
  if (index2 >= static_cast<std::int32_t>(originalPositions.size())) Finish();
}

// The store is a 32-bit float, so adding `pricepercash` N times can fall short
// of the amount by a fraction and show one cash less. Each landing instead
// brings what the store gained from this run up to its share of the amount.
void CashCollectionControll::CreditUpTo(std::int32_t landed) {
  const double pieces = originalPositions.empty() ? 1.0 : static_cast<double>(originalPositions.size());
  const double owed = static_cast<double>(runTotal_) * static_cast<double>(landed) / pieces;
  Credit(static_cast<float>(owed - paid_));
}

void CashCollectionControll::Credit(float value) {
  const float before = PlayerPrefsManager::totalCash();
  if (UiManager* ui = GameplayScreens()) {
    ui->AddCashUpdate(value);
  } else {
    // No gameplay screens (the scene is being torn down, or this scene has none):
    // the cash still reaches the store.
    PlayerPrefsManager::SettotalCash(before + value);
  }
  paid_ += static_cast<double>(PlayerPrefsManager::totalCash()) - static_cast<double>(before);
}

void CashCollectionControll::Finish() {
  GetLog().Info("resetcash");
  for (std::size_t i = 0; i < originalPositions.size(); ++i)
    if (Object* piece = Piece(static_cast<std::int32_t>(i))) {
      piece->SetLocalPosition(originalPositions[i]);
      piece->SetActive(false);
    }
  totalCash = kAmountAfterRun;
  GetLog().Info("deactivate");
  running_ = false;
  GetObject().SetActive(false);
  if (AudioSource* clink = GetObject().GetComponent<AudioSource>()) clink->Pause();
  if (Button* cross = Cross.Get()) cross->SetInteractable(true);
}

void CashCollectionControll::OnSwitchOff() {
  if (!running_) return;
  for (Sequence& s : sequences_) s.Kill();
  sequences_.clear();
  CreditUpTo(static_cast<std::int32_t>(originalPositions.size()));
  Finish();
}

}  // namespace jp
