// The gameplay scene's screens: every panel, button and label the level
// controller, missions, cut scenes, tutorial and rewards switch, grouped by
// screen; the cash label updates, the level progress bar and the two
// end-of-level sequences.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/play/LevelParts.h"

namespace jp {

struct AdShowPopUp {
  Ref<Object> PathAdpanel;
  Ref<Object> TaskCompleteRewardPanel;
  Ref<Object> PathAdButton;
  Ref<Button> TaskCompleteCross;
  Ref<Object> TaskRewarad;
};

struct GamePlay {
  Ref<Object> GamePlaypanel;
  Ref<Object> SettingsPanel;
  Ref<Object> FadePanel;
  Ref<Object> confetti;
  Ref<Object> cashTargetPositon;
  Ref<Text> textCurrentLevel;
  Ref<Text> textNextLevel;
  Ref<Text> textCash;
  Ref<Slider> levelBar;  // may be absent
  Ref<Object> PlayerWalkButton;
  Ref<Object> PlayerRunButton;
  Ref<Object> PathOnButton;
  Ref<Object> PathOffButton;
  Ref<Object> PathAdButton;
  Ref<Object> JumpButton;
  Ref<Object> AttackButton;
  Ref<Object> EatButton;
  Ref<Object> SkipCutSceneButton;
  Ref<Object> CallButton;
  Ref<Object> CoinsReward;
  Ref<Text> AppleCounterText;
  Ref<Text> levelCounterText;
  Ref<Slider> healthBar;  // the player's "Health"; may be absent. Shown while the level is played, tutorial or not
  Ref<Image> hurtFlash;   // a screen-wide tint that flashes when the animal is hurt; may be absent
};

struct LevelPaused {
  Ref<Object> PausedPanel;
};

struct LevelComplete {
  Ref<Object> panel;
  Ref<CashPayout> CashCollectionControll;
  Ref<Text> textCash;
  Ref<Object> NextButton;
  Ref<Object> HomeButton;
  Ref<Object> LeaderBoardLevelCompletedButton;
  // Shown when the last level of the story was completed; may be empty.
  Ref<Object> StoryComplete;
};

struct LevelFailed {
  Ref<Object> panel;
};

class UiManager : public Component {
 public:
  AdShowPopUp AdPopUp;
  GamePlay gamePlay;
  LevelPaused levelPaused;
  LevelComplete levelComplete;
  LevelFailed levelFailed;
  Ref<Object> LevelDescriptionPanel;
  Ref<Text> LevelDescriptionText;
  Ref<Object> RespawnPanel;
  Ref<Toggle> music;
  Ref<Toggle> sound;
  Ref<Toggle> vibration;
  Ref<Object> CutSceneStoryPanel;
  Ref<Text> CutSceneStoryText;
  Ref<Object> TaskInstructionPanel;
  Ref<Object> TargetCoin;
  Ref<Object> PromptMessage;  // the toast; its second child carries the message label
  Ref<Object> RateUsPanel;
  // Parent of the one-coin pieces (CashMove) that fly from a picked-up coin to the
  // counter; may be empty (the cash is paid all the same).
  Ref<Object> CashPieces;

  void OnFirstRun() override;

  void TargetCounter();
  // Adds `Price` to the stored cash, and sends a cash piece from `position` (the
  // picked-up coin's screen point) to the counter when one is free.
  void UpdateCashCountTxt(glm::vec3 position, int Price);
  void AddCashUpdate(float value);
  Routine GameComplete(float delay);
  Routine GameOver(float delay);

 private:
  void ShowCash(float cash);
  // Slides a standing instruction away when the level has ended.
  void HideMissionPrompt();
};

}  // namespace jp
