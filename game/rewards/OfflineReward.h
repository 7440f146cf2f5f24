// The welcome-back reward: time away from the game (since the last quit, or
// the last such reward) turns into cash, shown on a panel and paid out through
// the cash effect when the player collects.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace jp {

class CashCollectionControll;

class OfflineReward : public Component {
 public:
  Ref<Object> panel;      // the welcome-back panel with the amount and a collect button
  Ref<Object> panelMenu;  // shown instead when there is nothing, and after collecting
  Ref<Text> textCash;
  Ref<CashCollectionControll> cashCollectionControll;
  float delay = 0.5f;            // game seconds from collecting to the menu panel
  std::int64_t currentDate = 0;  // local ticks of the last check

  // The welcome-back check, at the first menu start of a run of the app: coming
  // home from a level is no time away. (The reference moment is stored by
  // AwayMoment whenever the app leaves the foreground or quits.)
  void OnFirstRun() override;

  void CollectOfflineReward();
  void openMenuPanel();

  // Cash for a number of whole minutes away: minutes x 1000 / 3600, truncated
  // (about 16.7 an hour, 400 a day).
  static int AmountFor(std::int64_t minutes);

 private:
  void WelcomeBack();
};

}  // namespace jp
