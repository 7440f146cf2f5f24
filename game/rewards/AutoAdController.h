// The break countdown of a level: a clock, a draining bar, an optional
// percentage, and an alarm in the last ten seconds. When it runs out the break
// is taken (logged) and the countdown starts again, unless one of the ignore
// panels is open, in which case it is put off by 20 s. It counts game time, and
// only while the internet is reachable. The break itself is a card with a tip
// or a line of the pride's story; the game stands still until Continue.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace jp {

class AutoAdController : public Component {
 public:
  float AdSpawnTime = 120;  // seconds left; its value at the first run is the period
  bool IsShowPercentage = false;
  Ref<Object> AutoAdPanel;
  Ref<Text> TimerText;
  Ref<Text> FillPercentageText;
  Ref<Image> AdFiller;
  Ref<Image> AlarmBG;  // its tween animations "Fade" and "ScaleUp" are the alarm
  std::vector<Ref<Object>> IgnorePanels;
  // The break: a card (itself an ignore panel while it shows), its line, and the
  // lines to choose from at random, never the same twice in a row.
  Ref<Object> BreakCard;
  Ref<Text> BreakText;
  std::vector<std::string> BreakTexts;

  void OnFirstRun() override;
  void OnFrame() override;

  // Starts a countdown from the seconds left and resets the panel.
  void Initialize();
  // A full period from now.
  void Reset();
  void UpdateLevelTimer(float totalSeconds);
  // The card's button: the card goes and the game runs on at its speed before the break.
  void Continue();
  bool IsBreakShowing() const { return breakShowing_; }

  // "m:ss" of a number of seconds, halves rounding to even.
  static std::string Clock(float totalSeconds);

 private:
  void FillBar();
  bool IsInternetAvailable() const;
  void PauseAlarm();
  bool AnIgnorePanelIsOpen() const;
  void ShowBreakCard();
  template <class F>
  void ForEachAlarmAnimation(F&& visit);

  float TotalSpawnTime = 0;
  bool IsTimerStart = false;
  bool IsAlarmStart = false;
  bool breakShowing_ = false;
  float timeScaleBeforeBreak_ = 1;
  int lastBreakText_ = -1;
};

}  // namespace jp
