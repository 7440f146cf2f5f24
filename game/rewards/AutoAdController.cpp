// The break countdown.
#include "game/rewards/AutoAdController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Reachability.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace jp {

namespace {

// Counts a break timer down frame by frame and, when it runs out, shows a card that stops game
// time until Continue. OnFirstRun keeps the starting seconds as the period, which the bar and
// percentage divide by, so it must come before Initialize. Initialize arms the timer; OnFrame then
// takes off time and passes through UpdateLevelTimer to FillBar, which decides whether the break
// is due.
std::string Percent(float value) { return std::to_string(static_cast<long>(std::nearbyint(value))) + " %"; }

}  // namespace

void AutoAdController::OnFirstRun() { TotalSpawnTime = AdSpawnTime; }

std::string AutoAdController::Clock(float totalSeconds) {
  long minutes = static_cast<long>(std::floor(totalSeconds / 60));
  // The remainder keeps the sign of the seconds left; halves go to the even neighbour
  // (the default rounding mode).
  long seconds = static_cast<long>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
  // 119.7 seconds gives minute 1 and a remainder that rounds to 60; the carry makes it "2:00"
  // instead of "1:60".
  if (seconds == 60) {
    minutes += 1;
    seconds = 0;
  }
  std::string secs = std::to_string(seconds);
  if (secs.size() < 2) secs.insert(0, 1, '0');
  return std::to_string(minutes) + ":" + secs;
}

template <class F>
void AutoAdController::ForEachAlarmAnimation(F&& visit) {
  Image* alarm = AlarmBG.Get();
  if (!alarm) return;
  Object& o = alarm->GetObject();
  for (std::size_t i = 0; i < o.ComponentCount(); ++i)
    if (auto* animation = dynamic_cast<TweenAnimation*>(o.ComponentAt(i))) visit(*animation);
}

void AutoAdController::PauseAlarm() {
  ForEachAlarmAnimation([](TweenAnimation& animation) { animation.Pause(); });
  if (Image* alarm = AlarmBG.Get()) {
    // Pausing can leave the image halfway through a fade or growth, so colour and scale are put
    // back by hand.
    alarm->color = glm::vec4(1, 0, 0, 1);
    alarm->GetObject().SetLocalScale(glm::vec3(1));
  }
}

void AutoAdController::Initialize() {
  if (IsShowPercentage)
    if (Text* label = FillPercentageText.Get()) label->GetObject().SetActive(true);
  IsAlarmStart = false;
  PauseAlarm();
  if (Text* clock = TimerText.Get()) clock->SetText(Percent(AdSpawnTime / TotalSpawnTime * 100));
  if (Image* bar = AdFiller.Get()) bar->SetFillAmount(1);
  IsTimerStart = true;
  if (Object* panel = AutoAdPanel.Get()) panel->SetActive(true);
}

void AutoAdController::Reset() {
  IsTimerStart = false;
  AdSpawnTime = TotalSpawnTime;
  Initialize();
}

bool AutoAdController::IsInternetAvailable() const {
  Reachability* reachability = GetWorld().GetService<Reachability>();
  // A missing service counts as offline, which holds the countdown.
  return reachability && reachability->Current() != NetworkReachability::NotReachable;
}

void AutoAdController::OnFrame() {
  if (!IsTimerStart || !IsInternetAvailable()) return;
  if (TotalSpawnTime <= 0) {
    // A period of nothing cannot count down: say so once instead of dividing by it.
    GetLog().WarningOnce("AutoAdController.period." + GetObject().Path(),
                         "AutoAdController on " + GetObject().Path() + ": AdSpawnTime must be above 0");
    return;
  }
  AdSpawnTime -= GetWorld().time.DeltaTime();
  UpdateLevelTimer(AdSpawnTime);
}

// The argument only feeds the clock text; the alarm and the bar read AdSpawnTime.
void AutoAdController::UpdateLevelTimer(float totalSeconds) {
  if (Text* clock = TimerText.Get()) clock->SetText(Clock(totalSeconds));
  // The flag lets the animations restart once per countdown; restarting them each frame would hold
  // them at their beginning.
  if (AdSpawnTime <= 10 && !IsAlarmStart) {
    ForEachAlarmAnimation([](TweenAnimation& animation) {
      if (animation.id == "Fade" || animation.id == "ScaleUp") animation.Restart();
    });
    IsAlarmStart = true;
  }
  FillBar();
}

void AutoAdController::FillBar() {
  // With 30 of 120 seconds left, p is 25.
  const float p = AdSpawnTime / TotalSpawnTime * 100;
  if (Text* label = FillPercentageText.Get()) label->SetText(Percent(p));
  if (Image* bar = AdFiller.Get())
    if (Tweens* tweens = GetWorld().GetService<Tweens>())
      tweens->Fill(*bar, AdSpawnTime / TotalSpawnTime, 0.1f).SetEase(Ease::Linear);
  if (p > 0) return;
  if (AnIgnorePanelIsOpen()) {
    AdSpawnTime = 20;
    return;
  }
  AdSpawnTime = TotalSpawnTime;
  IsTimerStart = false;
  // The next countdown is armed before the card shows, but it counts game time and so stands still
  // while the card holds the time scale at 0.
  Initialize();
  GetLog().Info("Show Interstitial AD");
  ShowBreakCard();
}

bool AutoAdController::AnIgnorePanelIsOpen() const {
  if (breakShowing_ || (BreakCard && BreakCard->ActiveSelf())) return true;
  for (const Ref<Object>& panel : IgnorePanels)
    if (panel && panel->ActiveSelf()) return true;
  return false;
}

void AutoAdController::ShowBreakCard() {
  Object* card = BreakCard.Get();
  if (!card) return;
  if (Text* line = BreakText.Get(); line && !BreakTexts.empty()) {
    const int n = static_cast<int>(BreakTexts.size());
    // A repeat is avoided by drawing from one fewer and stepping over the last line: with 4 lines
    // and last 1, draws 0, 1, 2 become 0, 2, 3.
    int pick = GetWorld().random.Range(0, n > 1 && lastBreakText_ >= 0 ? n - 1 : n);
    if (n > 1 && lastBreakText_ >= 0 && pick >= lastBreakText_) ++pick;
    lastBreakText_ = pick;
    line->SetText(BreakTexts[static_cast<std::size_t>(pick)]);
  }
  // Must be read before the scale is set to 0. FillBar shows no second card while one is up, so
  // the saved value is not overwritten with 0.
  timeScaleBeforeBreak_ = GetWorld().time.TimeScale();
  GetWorld().time.SetTimeScale(0);
  breakShowing_ = true;
  card->SetActive(true);
}

void AutoAdController::Continue() {
  // A repeated call must not put an old time scale over the current one.
  if (!breakShowing_) return;
  breakShowing_ = false;
  if (Object* card = BreakCard.Get()) card->SetActive(false);
  GetWorld().time.SetTimeScale(timeScaleBeforeBreak_);
}

}  // namespace jp
