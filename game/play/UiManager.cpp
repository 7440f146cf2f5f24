// The gameplay screens.
#include "game/play/UiManager.h"

#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "game/play/GameManager.h"
#include "game/play/Switch.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

namespace {
// Cash is shown as its whole number, truncated toward zero.
std::string WholeCash(float cash) { return std::to_string(static_cast<std::int32_t>(cash)); }
}  // namespace

void UiManager::OnFirstRun() {
  if (Toggle* t = music.Get()) t->SetIsOnWithoutNotify(PlayerPrefsManager::music());
  if (Toggle* t = sound.Get()) t->SetIsOnWithoutNotify(PlayerPrefsManager::sound());
  if (Toggle* t = vibration.Get()) t->SetIsOnWithoutNotify(PlayerPrefsManager::vibration());
  const int level = GameManager::Instance ? GameManager::Instance->currentLevel() : -1;
  if (Text* t = gamePlay.textCurrentLevel.Get()) t->SetText(std::to_string(level + 1));
  if (Text* t = gamePlay.textNextLevel.Get()) t->SetText(std::to_string(level + 2));
  if (Slider* bar = gamePlay.levelBar.Get()) bar->SetValue(0);
  ShowCash(PlayerPrefsManager::totalCash());
}

void UiManager::ShowCash(float cash) {
  if (Text* t = gamePlay.textCash.Get()) t->SetText(WholeCash(cash));
}

void UiManager::UpdateCashCountTxt(glm::vec3 position, int Price) {
  AddCashUpdate(static_cast<float>(Price));
  Object* pieces = CashPieces.Get();
  if (!pieces) return;
  // The first piece not already in flight; with all of them flying the coin is paid without one.
  for (std::size_t i = 0; Object* piece = pieces->Child(i); ++i) {
    CashPiece* flight = piece->GetComponent<CashPiece>();
    if (!flight || piece->ActiveSelf()) continue;
    flight->FlyFrom(glm::vec3(position.x, position.y, 0));
    return;
  }
}

void UiManager::AddCashUpdate(float value) {
  // The store is written before the label, so the label never shows unstored cash.
  PlayerPrefsManager::SettotalCash(PlayerPrefsManager::totalCash() + value);
  ShowCash(PlayerPrefsManager::totalCash());
}

void UiManager::TargetCounter() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  gm->achiveTarget += 1;
  RaceBoard::ScorePlayer(RaceBoard::RaceDeed::MissionStep);
  const float ratio = static_cast<float>(gm->achiveTarget) / static_cast<float>(gm->totalTarget);
  if (Slider* bar = gamePlay.levelBar.Get()) bar->SetValue(ratio);
  if (ratio >= 1) {
    SetActive(gamePlay.confetti, true, *this, "gamePlay.confetti");
    StartRoutine(GameComplete(1));
  }
}

Routine UiManager::GameComplete(float delay) {
  co_await WaitSeconds(delay);
  GameManager::PlayNamedSound(GetWorld(), "GameComplete");
  if (!SetActive(levelComplete.panel, true, *this, "levelComplete.panel")) co_return;
  HideMissionPrompt();
  // Completing the last level wraps play to the first one (the progression has
  // run by now): that is the story's end, and the screen says so.
  const GameManager* gm = GameManager::Instance.Get();
  const bool storyDone = gm && gm->LevelManager.size() > 1 && PlayerPrefsManager::CurrentLevel == 0;
  if (Object* story = levelComplete.StoryComplete.Get()) story->SetActive(storyDone);
  const int level = GameManager::Instance ? GameManager::Instance->currentLevel() : -1;
  const int reward = 10 * level + 100;
  if (CashPayout* cash = levelComplete.CashCollectionControll.Get()) cash->SetAmount(static_cast<float>(reward));
  if (Text* t = levelComplete.textCash.Get()) t->SetText(std::to_string(reward));
}

Routine UiManager::GameOver(float delay) {
  co_await WaitSeconds(delay);
  GameManager::PlayNamedSound(GetWorld(), "GameOver");
  if (SetActive(levelFailed.panel, true, *this, "levelFailed.panel")) HideMissionPrompt();
}

void UiManager::HideMissionPrompt() {
  // A mission's instruction stays up until replaced; on an end screen it would
  // cover the buttons and tell the player to do what no longer can be done.
  if (GameManager* gm = GameManager::Instance.Get()) StartRoutine(gm->ShowPrompt("", false, false, 0, 0));
}

}  // namespace jp
