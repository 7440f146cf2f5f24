// The cub journey mission.
#include "game/missions/CubJourney.h"

#include "engine/tween/TweenAnimation.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/play/UiManager.h"

namespace jp {

// Drives the cub journey by polling for the level start to show the first instruction, and by
// answering requests to hide or show the path buttons, shake the bushes and complete the level.
// Game state and screens are reached through the base controller's lookups, and a request does
// nothing when they are absent.
Ref<CubJourney> CubJourney::CubJourneyInstance;

namespace {
constexpr float kBushesShakeDelay = 0.5f;
}  // namespace

void CubJourney::OnFrame() {
  // The flag stays set until the level has started, then is cleared, so the instruction shows
  // once.
  if (!IsmessageShow) return;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->IsLevelStart) return;
  ShowPromptMessage(0);
  IsmessageShow = false;
}

void CubJourney::HideButton() {
  UiManager* ui = Screens();
  if (!ui) return;
  SetActive(ui->gamePlay.PathOnButton, false, *ui, "gamePlay.PathOnButton");
  SetActive(ui->gamePlay.PathOffButton, false, *ui, "gamePlay.PathOffButton");
  Level()->IsPathEnable = false;
}

void CubJourney::UnHideButton() {
  UiManager* ui = Screens();
  if (!ui) return;
  SetActive(ui->gamePlay.PathOnButton, true, *ui, "gamePlay.PathOnButton");
  SetActive(ui->gamePlay.PathOffButton, true, *ui, "gamePlay.PathOffButton");
}

void CubJourney::BushesViberate() { Invoke("PlayTweens", kBushesShakeDelay, [this] { PlayTweens(); }); }

void CubJourney::PlayTweens() {
  // A missing bush object, child or animation all end in the one report below.
  Object* bushes = Require(Bushes, *this, "Bushes");
  Object* shaking = bushes ? bushes->Child(0) : nullptr;
  TweenAnimation* shake = shaking ? shaking->GetComponent<TweenAnimation>() : nullptr;
  if (!shake) {
    MissingReference(*this, "Bushes (a TweenAnimation on its first child)");
    return;
  }
  // Restarting plays the shake from its beginning on each request.
  shake->Restart();
}

void CubJourney::Levelcomplete() {
  if (GameManager* gm = Level()) StartRoutine(gm->LevelComplete(0));
}

}  // namespace jp
