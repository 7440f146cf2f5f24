// Scene-file names, fields and event operations of the level play components
// and of the neighbours the level controller calls.
#include "game/play/PlayTypes.h"

#include "engine/content/Registry.h"
#include "game/cutscenes/CutSceneController.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/TypeText.h"
#include "game/guidance/AnimationsOnly.h"
#include "game/guidance/MovePathTexture.h"
#include "game/guidance/PathDrawScript.h"
#include "game/guidance/PlayerSpawnPosition.h"
#include "game/guidance/PlayerController.h"
#include "game/leaderboard/LeaderBoard.h"
#include "game/leaderboard/LeaderBoardPlayer.h"
#include "game/leaderboard/LeaderBoardUIPositions.h"
#include "game/missions/Cash.h"
#include "game/missions/Coins.h"
#include "game/missions/Collectable.h"
#include "game/missions/FoodHuntManager.h"
#include "game/missions/LevelGoal.h"
#include "game/missions/Markers.h"
#include "game/missions/ThornBush.h"
#include "game/play/GameManager.h"
#include "game/play/UiManager.h"
#include "game/rewards/AutoAdController.h"
#include "game/rewards/CashCollectionControll.h"
#include "game/rewards/OfflineReward.h"
#include "game/rewards/PopUpManager.h"
#include "game/tutorial/TutorialGamePlay.h"

namespace jp {

namespace {

// A text that may be absent: left out or null reads as absent, "" as an empty text.
template <class C>
auto OptionalText(std::optional<std::string> C::*member) {
  return [member](C& c, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      (c.*member).reset();
      return;
    }
    std::string text;
    FieldCodec<std::string>::Read(j, text, ctx);
    c.*member = std::move(text);
  };
}

void RegisterUiManager(ComponentRegistry& registry) {
  auto ui = registry.Add<UiManager>("UiManager");
  ui.Custom("AdPopUp", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    static const std::vector<FieldReader<AdShowPopUp>> fields = {
        RecordField("PathAdpanel", &AdShowPopUp::PathAdpanel),
        RecordField("TaskCompleteRewardPanel", &AdShowPopUp::TaskCompleteRewardPanel),
        RecordField("PathAdButton", &AdShowPopUp::PathAdButton),
        RecordField("TaskCompleteCross", &AdShowPopUp::TaskCompleteCross),
        RecordField("TaskRewarad", &AdShowPopUp::TaskRewarad)};
    ReadRecord(j, u.AdPopUp, fields, ctx, "AdShowPopUp");
  });
  ui.Custom("gamePlay", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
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
        RecordField("healthBar", &GamePlay::healthBar)};
    ReadRecord(j, u.gamePlay, fields, ctx, "GamePlay");
  });
  ui.Custom("levelPaused", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    static const std::vector<FieldReader<LevelPaused>> fields = {RecordField("PausedPanel", &LevelPaused::PausedPanel)};
    ReadRecord(j, u.levelPaused, fields, ctx, "LevelPaused");
  });
  ui.Custom("levelComplete", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    static const std::vector<FieldReader<LevelComplete>> fields = {
        RecordField("panel", &LevelComplete::panel),
        RecordField("CashCollectionControll", &LevelComplete::CashCollectionControll),
        RecordField("textCash", &LevelComplete::textCash),
        RecordField("NextButton", &LevelComplete::NextButton),
        RecordField("HomeButton", &LevelComplete::HomeButton),
        RecordField("LeaderBoardLevelCompletedButton", &LevelComplete::LeaderBoardLevelCompletedButton)};
    ReadRecord(j, u.levelComplete, fields, ctx, "LevelComplete");
  });
  ui.Custom("levelFailed", [](UiManager& u, const nlohmann::json& j, LoadContext& ctx) {
    static const std::vector<FieldReader<LevelFailed>> fields = {RecordField("panel", &LevelFailed::panel)};
    ReadRecord(j, u.levelFailed, fields, ctx, "LevelFailed");
  });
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
  registry.Add<GameManager>("GameManager")
      .Field("gameSettings", &GameManager::gameSettings)
      .Field("leaderBoard", &GameManager::leaderBoard)
      .Field("uiManager", &GameManager::uiManager)
      .Field("tutorialGamePlay", &GameManager::tutorialGamePlay)
      .Field("LevelManager", &GameManager::LevelManager)
      .Field("AllPlayers", &GameManager::AllPlayers)
      .Field("RespawnState", &GameManager::RespawnState)
      .Field("PlayerThirdPersonCMCamera", &GameManager::PlayerThirdPersonCMCamera)
      .Field("PlayerCMBrain", &GameManager::PlayerCMBrain)
      .Op("ButtonsClicked", &GameManager::ButtonsClicked)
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

// The fields every animation-only actor shares; the base's member spelled out for deduction.
template <class T>
TypeBuilder<T> AnimationOnlyFields(TypeBuilder<T> type) {
  type.Field("AnimationInitalPlayDelay", static_cast<float T::*>(&AnimationOnlyActor::AnimationInitalPlayDelay))
      .EnumField("SelectedAnimation", &T::SelectedAnimation, T::Names());
  return type;
}

}  // namespace

void RegisterPlayTypes(ComponentRegistry& registry) {
  RegisterGameManager(registry);
  RegisterUiManager(registry);
  registry.Add<CutSceneManager>("CutSceneManager")
      .Field("CurrentCutSceneIndex", &CutSceneManager::CurrentCutSceneIndex)
      .Field("AllCutScenes", &CutSceneManager::AllCutScenes);
  registry.Add<CutSceneController>("CutSceneController")
      .Field("IsShowCutSceneStoryPanel", &CutSceneController::IsShowCutSceneStoryPanel)
      .Field("IsStartUpCutScene", &CutSceneController::IsStartUpCutScene)
      .Field("IsLevelCompleteCutScene", &CutSceneController::IsLevelCompleteCutScene)
      .Field("CutSceneStory", &CutSceneController::CutSceneStory)
      .Op("SetCutSceneStoryText", &CutSceneController::SetCutSceneStoryText)
      .Op("DestroyCutScene", &CutSceneController::DestroyCutScene);
  registry.Add<TypeText>("TypeText")
      .Field("IsInitializeOnEnable", &TypeText::IsInitializeOnEnable)
      .Field("ignoreTimeScale", &TypeText::ignoreTimeScale)
      .Field("delayTime", &TypeText::delayTime)
      .Op("Initialize", &TypeText::Initialize)
      .Op("StartDialog", &TypeText::StartDialog);
  registry.Add<TutorialGamePlay>("TutorialGamePlay")
      .Field("gameSettings", &TutorialGamePlay::gameSettings)
      .Field("TutorialPanel", &TutorialGamePlay::TutorialPanel)
      .Field("TutorialTriggers", &TutorialGamePlay::TutorialTriggers)
      .Field("PauseButton", &TutorialGamePlay::PauseButton)
      .Field("PlayerWalkButton", &TutorialGamePlay::PlayerWalkButton)
      .Field("PlayerRunButton", &TutorialGamePlay::PlayerRunButton)
      .Field("PathOnButton", &TutorialGamePlay::PathOnButton)
      .Field("PathOffButton", &TutorialGamePlay::PathOffButton)
      .Field("JumpButton", &TutorialGamePlay::JumpButton)
      .Field("AttackButton", &TutorialGamePlay::AttackButton)
      .Field("SettingsButton", &TutorialGamePlay::SettingsButton)
      .Field("JoysticMovePanel", &TutorialGamePlay::JoysticMovePanel)
      .Field("CameraMovePanel", &TutorialGamePlay::CameraMovePanel)
      .Field("StepsDescriptionPanel", &TutorialGamePlay::StepsDescriptionPanel)
      .Field("StepsDescriptionText", &TutorialGamePlay::StepsDescriptionText)
      .Field("StepsInstruciton", &TutorialGamePlay::StepsInstruciton)
      .Op("ActivateStep", &TutorialGamePlay::ActivateStep)
      .Op("Initialize", &TutorialGamePlay::StartInitialize)
      .Op("ShowStepDescription", &TutorialGamePlay::ShowStepDescription)
      .Op("DeActivateHandGestor", &TutorialGamePlay::DeActivateHandGestorAt)
      .Op("ButtonsClicked", &TutorialGamePlay::ButtonsClicked);
  registry.Add<LeaderBoard>("LeaderBoard")
      .Field("AllPlayers", &LeaderBoard::AllPlayers)
      .Field("LeaderBoardGamePlayPanel", &LeaderBoard::LeaderBoardGamePlayPanel)
      .Field("LeaderBoardLevelCompletePanel", &LeaderBoard::LeaderBoardLevelCompletePanel)
      .Op("RaceFinish", &LeaderBoard::RaceFinish)
      .Op("RaceRestart", &LeaderBoard::RaceRestart)
      .Op("RaceContinue", &LeaderBoard::RaceContinue);
  registry.Add<LeaderBoardPlayer>("LeaderBoardPlayer")
      .Field("Name", &LeaderBoardPlayer::Name)
      .Field("PlayerId", &LeaderBoardPlayer::PlayerId)
      .Field("Score", &LeaderBoardPlayer::Score);
  registry.Add<LeaderBoardUIPositions>("LeaderBoardUIPositions")
      .Field("LeaderBoardInnerPanel", &LeaderBoardUIPositions::LeaderBoardInnerPanel);
  registry.Add<PlayerController>("PlayerController").Field("PathDirectionStartPos", &PlayerController::PathDirectionStartPos);
  registry.Add<PathDrawScript>("PathDrawScript")
      .Field("PathDirectionStartPos", &PathDrawScript::PathDirectionStartPos)
      .Field("PathHeightOffset", &PathDrawScript::PathHeightOffset)
      .Op("Initialize", ArgKind::Float,
          [](PathDrawScript& p, const Argument& a) { p.StartRoutine(p.Initialize(ArgAs<float>(a))); });
  registry.Add<MovePathTexture>("MovePathTexture").Field("scrollSpeed", &MovePathTexture::scrollSpeed);
  AnimationOnlyFields(registry.Add<AnimationsOnly>("AnimationsOnly"))
      .Op("AimationChanged", &AnimationsOnly::AimationChanged);
  AnimationOnlyFields(registry.Add<ElderLionAnimations>("ElderLionAnimations"))
      .Op("PlayStandAimation", &ElderLionAnimations::PlayStandAimation);
  registry.Add<PlayerSpawnPosition>("PlayerSpawnPosition")
      .Op("SetPlayerSpawnPosition", &PlayerSpawnPosition::SetPlayerSpawnPosition);
  registry.Add<FoodHuntManager>("FoodHuntManager").Op("PlayerEat", &FoodHuntManager::PlayerEat);
  registry.Add<LevelGoal>("LevelGoal").Field("Waite", &LevelGoal::Waite);
  registry.Add<ThornBush>("ThornBush").Field("damage", &ThornBush::damage).Field("interval", &ThornBush::interval);
  auto collectables = registry.Add<CollectableController>("CollectableController")
                          .Field("IsWinOnCollectables", &CollectableController::IsWinOnCollectables)
                          .Field("AllCollectables", &CollectableController::AllCollectables)
                          .Field("WinPanelDelay", &CollectableController::WinPanelDelay)
                          .Field("TotalCollectables", &CollectableController::TotalCollectables);
  collectables.Custom("MessageAtGetHalfCollectables", OptionalText(&CollectableController::MessageAtGetHalfCollectables))
      .Custom("MessageAtGetAllCollectables", OptionalText(&CollectableController::MessageAtGetAllCollectables));
  registry.Add<Collectable>("Collectable")
      .Field("collectableController", &Collectable::collectableController)
      .Field("TriggerParticle", &Collectable::TriggerParticle)
      .Field("TriggerParticleInstantiatePos", &Collectable::TriggerParticleInstantiatePos)
      .Field("PromptMessage", &Collectable::PromptMessage);
  registry.Add<Cash>("Cash").Field("ExplosionEffect", &Cash::ExplosionEffect).Op("collectStar", &Cash::collectStar);
  registry.Add<EnemyCoin>("EnemyCoin")
      .Field("CoinPrefab", &EnemyCoin::CoinPrefab)
      .Field("RewardCoins", &EnemyCoin::RewardCoins);
  registry.Add<EnvironmentCoin>("EnvironmentCoin")
      .Field("CoinValue", &EnvironmentCoin::CoinValue)
      .Op("Move", &EnvironmentCoin::Move);
  registry.Add<PlayerCoin>("PlayerCoin").Field("speed", &PlayerCoin::speed);
  registry.Add<HouseDoorL6>("HouseDoorL6");
  registry.Add<NewBehaviourScript>("NewBehaviourScript");
  registry.Add<CashCollectionControll>("CashCollectionControll")
      .Field("totalCash", &CashCollectionControll::totalCash)
      .Field("StartingPosition", &CashCollectionControll::StartingPosition)
      .Field("TargetPosition", &CashCollectionControll::TargetPosition);
  registry.Add<OfflineReward>("OfflineReward")
      .Field("panel", &OfflineReward::panel)
      .Field("panelMenu", &OfflineReward::panelMenu)
      .Field("textCash", &OfflineReward::textCash)
      .Field("cashCollectionControll", &OfflineReward::cashCollectionControll)
      .Field("delay", &OfflineReward::delay)
      .Op("CollectOfflineReward", &OfflineReward::CollectOfflineReward);
  registry.Add<AutoAdController>("AutoAdController")
      .Field("AdSpawnTime", &AutoAdController::AdSpawnTime)
      .Field("IsShowPercentage", &AutoAdController::IsShowPercentage)
      .Field("AutoAdPanel", &AutoAdController::AutoAdPanel)
      .Field("TimerText", &AutoAdController::TimerText)
      .Field("FillPercentageText", &AutoAdController::FillPercentageText)
      .Field("AdFiller", &AutoAdController::AdFiller)
      .Field("AlarmBG", &AutoAdController::AlarmBG)
      .Field("IgnorePanels", &AutoAdController::IgnorePanels)
      .Op("Initialize", &AutoAdController::Initialize)
      .Op("Reset", &AutoAdController::Reset);
  registry.Add<PopUpManager>("PopUpManager")
      .Field("PathAdPopUp", &PopUpManager::PathAdPopUp)
      .Field("CoinsAdPopUp", &PopUpManager::CoinsAdPopUp)
      .Op("ShowPathBtnFn", &PopUpManager::ShowPathBtnFn)
      .Op("YesBtnfn", &PopUpManager::YesBtnfn)
      .Op("NoBtnfn", &PopUpManager::NoBtnfn)
      .Op("Collide", &PopUpManager::Collide);
}

}  // namespace jp
