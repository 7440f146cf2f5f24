// Scene-file names, fields and event operations of the level play controller
// and its screens.
#include "game/play/PlayTypes.h"

#include "engine/content/Registry.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"

namespace jp {

namespace {

// Maps names in scene data to members of UiManager and GameManager: fields that loading fills, and
// operations that events can call. RegisterPlayTypes is the entry point and runs one helper per
// component. Nested screen structs go through custom readers built from record field lists, while
// plain references bind straight to member pointers. Operations that are coroutines are wrapped in
// lambdas that start them on the component. The compiler checks the member pointers but not the
// quoted names, so a renamed string compiles and no longer matches existing scene data.
void RegisterUiManager(ComponentRegistry& registry) {
  auto ui = registry.Add<UiManager>("UiManager");
  // AdPopUp is a struct held by value inside UiManager, so one member pointer cannot reach its
  // inner references; the lambda hands the whole struct to the record reader.
  ui.Custom("AdPopUp", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    // Static, so the list is built on the first load and reused afterwards. It holds only names
    // and member pointers, nothing belonging to one UiManager, so every instance can share it. The
    // spelling TaskRewarad is part of the scene format.
    static const std::vector<FieldReader<AdShowPopUp>> fields = {
        RecordField("PathAdpanel", &AdShowPopUp::PathAdpanel),
        RecordField("TaskCompleteRewardPanel", &AdShowPopUp::TaskCompleteRewardPanel),
        RecordField("PathAdButton", &AdShowPopUp::PathAdButton),
        RecordField("TaskCompleteCross", &AdShowPopUp::TaskCompleteCross),
        RecordField("TaskRewarad", &AdShowPopUp::TaskRewarad)};
    // Fills the struct in place. The scene key is AdPopUp, while the name passed here is that of
    // the struct type, AdShowPopUp.
    ReadRecord(j, u.AdPopUp, fields, ctx, "AdShowPopUp");
  });
  ui.Custom("gamePlay", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    // PathAdButton is also a key of AdShowPopUp; the enclosing record decides which member it
    // fills. Some references may stay empty: UiManager tests levelBar before each use, whereas an
    // empty confetti logs a warning when the target is reached.
    static const std::vector<FieldReader<GamePlay>> fields = {
        RecordField("GamePlaypanel", &GamePlay::GamePlaypanel),
        RecordField("SettingsPanel", &GamePlay::SettingsPanel),
        RecordField("FadePanel", &GamePlay::FadePanel),
        RecordField("confetti", &GamePlay::confetti),
        RecordField("cashTargetPositon", &GamePlay::cashTargetPositon),
        RecordField("textCurrentLevel", &GamePlay::textCurrentLevel),
        RecordField("textNextLevel", &GamePlay::textNextLevel),
        RecordField("textCash", &GamePlay::textCash),
        RecordField("levelBar", &GamePlay::levelBar),
        RecordField("PlayerWalkButton", &GamePlay::PlayerWalkButton),
        RecordField("PlayerRunButton", &GamePlay::PlayerRunButton),
        RecordField("PathOnButton", &GamePlay::PathOnButton),
        RecordField("PathOffButton", &GamePlay::PathOffButton),
        RecordField("PathAdButton", &GamePlay::PathAdButton),
        RecordField("JumpButton", &GamePlay::JumpButton),
        RecordField("AttackButton", &GamePlay::AttackButton),
        RecordField("EatButton", &GamePlay::EatButton),
        RecordField("SkipCutSceneButton", &GamePlay::SkipCutSceneButton),
        RecordField("CallButton", &GamePlay::CallButton),
        RecordField("CoinsReward", &GamePlay::CoinsReward),
        RecordField("AppleCounterText", &GamePlay::AppleCounterText),
        RecordField("levelCounterText", &GamePlay::levelCounterText),
        RecordField("healthBar", &GamePlay::healthBar),
        RecordField("hurtFlash", &GamePlay::hurtFlash)};
    ReadRecord(j, u.gamePlay, fields, ctx, "GamePlay");
  });
  ui.Custom("levelPaused", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    static const std::vector<FieldReader<LevelPaused>> fields = {RecordField("PausedPanel", &LevelPaused::PausedPanel)};
    ReadRecord(j, u.levelPaused, fields, ctx, "LevelPaused");
  });
  ui.Custom("levelComplete", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    // GameComplete stops with a warning if panel is empty, before any reward is displayed.
    // Otherwise CashCollectionControll and textCash receive the same amount, 10 * level + 100:
    // level 3 gives 130.
    static const std::vector<FieldReader<LevelComplete>> fields = {
        RecordField("panel", &LevelComplete::panel),
        RecordField("CashCollectionControll", &LevelComplete::CashCollectionControll),
        RecordField("textCash", &LevelComplete::textCash),
        RecordField("NextButton", &LevelComplete::NextButton),
        RecordField("HomeButton", &LevelComplete::HomeButton),
        RecordField("LeaderBoardLevelCompletedButton", &LevelComplete::LeaderBoardLevelCompletedButton),
        RecordField("StoryComplete", &LevelComplete::StoryComplete)};
    ReadRecord(j, u.levelComplete, fields, ctx, "LevelComplete");
  });
  ui.Custom("levelFailed", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    // The key panel also occurs in LevelComplete, but this list is typed for LevelFailed. If the
    // reference is empty, GameOver still plays its sound, then warns and leaves the mission prompt
    // up.
    static const std::vector<FieldReader<LevelFailed>> fields = {RecordField("panel", &LevelFailed::panel)};
    ReadRecord(j, u.levelFailed, fields, ctx, "LevelFailed");
  });
  // TargetCounter and AddCashUpdate finish within the call, so they bind directly. GameComplete
  // and GameOver return a Routine that must be given to StartRoutine, hence the lambdas; their
  // Float argument is the delay in seconds. TargetCounter also starts GameComplete itself once the
  // ratio reaches 1: with a totalTarget of 4, the third step sets the bar to 0.75 and the fourth
  // ends the level.
  ui.Field("LevelDescriptionPanel", &UiManager::LevelDescriptionPanel)
      .Field("LevelDescriptionText", &UiManager::LevelDescriptionText)
      .Field("RespawnPanel", &UiManager::RespawnPanel)
      .Field("music", &UiManager::music)
      .Field("sound", &UiManager::sound)
      .Field("vibration", &UiManager::vibration)
      .Field("CutSceneStoryPanel", &UiManager::CutSceneStoryPanel)
      .Field("CutSceneStoryText", &UiManager::CutSceneStoryText)
      .Field("TaskInstructionPanel", &UiManager::TaskInstructionPanel)
      .Field("TargetCoin", &UiManager::TargetCoin)
      .Field("CashPieces", &UiManager::CashPieces)
      .Field("PromptMessage", &UiManager::PromptMessage)
      .Field("RateUsPanel", &UiManager::RateUsPanel)
      .Op("TargetCounter", &UiManager::TargetCounter)
      .Op("AddCashUpdate", &UiManager::AddCashUpdate)
      .Op("GameComplete", ArgKind::Float,
          [](UiManager& u, const Argument& a) { u.StartRoutine(u.GameComplete(ArgAs<float>(a))); })
      .Op("GameOver", ArgKind::Float,
          [](UiManager& u, const Argument& a) { u.StartRoutine(u.GameOver(ArgAs<float>(a))); });
}

void RegisterGameManager(ComponentRegistry& registry) {
  // The command names accepted by ButtonsClicked come from the dispatcher's own table, so a
  // command added there needs no second list here. LevelComplete and LevelFailed are routines and
  // are started on the GameManager.
  registry.Add<GameManager>("GameManager")
      .Field("gameSettings", &GameManager::gameSettings)
      .Field("leaderBoard", &GameManager::leaderBoard)
      .Field("uiManager", &GameManager::uiManager)
      .Field("IsTaskComplete", &GameManager::IsTaskComplete)
      .Field("tutorialGamePlay", &GameManager::tutorialGamePlay)
      .Field("LevelManager", &GameManager::LevelManager)
      .Field("AllPlayers", &GameManager::AllPlayers)
      .Field("RespawnState", &GameManager::RespawnState)
      .Field("PlayerThirdPersonCMCamera", &GameManager::PlayerThirdPersonCMCamera)
      .Field("PlayerCMBrain", &GameManager::PlayerCMBrain)
      .Op("ButtonsClicked", &GameManager::ButtonsClicked)
      .Commands("ButtonsClicked", GameManager::Commands().Names())
      .Op("GiveRewards", &GameManager::GiveRewards)
      .Op("SetMusic", &GameManager::SetMusic)
      .Op("SetSound", &GameManager::SetSound)
      .Op("SetVibration", &GameManager::SetVibration)
      .Op("OpenLink", &GameManager::OpenLink)
      .Op("PlaySound", &GameManager::PlaySound)
      .Op("PlayVibration", &GameManager::PlayVibration)
      .Op("RestartTween", &GameManager::RestartTween)
      .Op("LevelCompleteTest", &GameManager::LevelCompleteTest)
      .Op("PlayerHealthSliderChange", &GameManager::PlayerHealthSliderChange)
      .Op("LevelComplete", ArgKind::Float,
          [](GameManager& g, const Argument& a) { g.StartRoutine(g.LevelComplete(ArgAs<float>(a))); })
      .Op("LevelFailed", ArgKind::Float,
          [](GameManager& g, const Argument& a) { g.StartRoutine(g.LevelFailed(ArgAs<float>(a))); })
      .Op("ShowFadePanel", &GameManager::ShowFadePanel)
      .Op("IsActivatePlayerCamera", &GameManager::IsActivatePlayerCamera);
}

}  // namespace

// The helpers above are local to this source, so a further component type needs its own call here
// to be registered.
void RegisterPlayTypes(ComponentRegistry& registry) {
  RegisterGameManager(registry);
  RegisterUiManager(registry);
}

}  // namespace jp
