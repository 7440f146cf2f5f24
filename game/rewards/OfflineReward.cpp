// The welcome-back reward.
#include "game/rewards/OfflineReward.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Clock.h"
#include "engine/store/SettingsStore.h"
#include "game/play/Switch.h"
#include "game/progress/DateTimeCode.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/rewards/CashCollectionControll.h"

namespace jp {

namespace {
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

// Whole units only: 3 minutes give 3000 / 3600 = 0, 4 minutes give 1 and 60 give 16. Zero or
// negative time pays nothing.
int OfflineReward::AmountFor(std::int64_t minutes) {
  if (minutes <= 0) return 0;
  // In 64 bits: years away must not wrap into a debt.
  return static_cast<int>(std::min(minutes * 1000 / 3600, kIntMax));
}

void OfflineReward::OnFirstRun() {
  if (PlayerPrefsManager::IsWelcomeBackChecked) {
    SetActive(panel, false, *this, "panel");
    return;
  }
  // The flag is static, so it outlives this component: when the menu scene is loaded again, the
  // new instance takes the branch above and just closes its panel.
  PlayerPrefsManager::IsWelcomeBackChecked = true;
  WelcomeBack();
}

void OfflineReward::WelcomeBack() {
  Clock* clock = GetWorld().GetService<Clock>();
  SettingsStore* store = PlayerPrefsManager::Store();
  if (!clock || !store) return;
  currentDate = clock->LocalNowTicks();
  // Also serves as the default below: with no stored moment the time away comes out at about zero,
  // so a first start pays nothing.
  const std::string now = DateTimeText(EncodeLocalDateTime(clock->UtcNowTicks()));
  const std::string text = store->GetString(PlayerPrefsManager::kOfflineTimer, now);
  std::int64_t minutes = 0;
  if (const std::optional<std::int64_t> last = ParseDateTimeText(text)) {
    const std::int64_t lastLocal = DecodeToLocalTicks(*last, clock->LocalOffsetTicks());
    // A clock set back gives negative minutes, which AmountFor turns into 0. The limits also keep
    // the later multiplication by 1000 within 64 bits.
    minutes = std::clamp<std::int64_t>((currentDate - lastLocal) / Clock::kTicksPerMinute, -kIntMax, kIntMax);
  } else {
    // An unreadable moment pays nothing and is replaced at the next quit.
    GetLog().Warning("OfflineReward: the stored OfflineTimer \"" + text + "\" is not a date; no reward");
  }
  const int amount = AmountFor(minutes);
  // A few minutes away are worth no cash yet: no panel for nothing, and the minutes keep counting.
  if (amount <= 0) {
    SetActive(panel, false, *this, "panel");
    SetActive(panelMenu, true, *this, "panelMenu");
  } else {
    SetActive(panel, true, *this, "panel");
    // Stored when the panel opens, not when the player collects, so the same minutes are not
    // counted again by a later check.
    store->SetString(PlayerPrefsManager::kOfflineTimer, now);
  }
  // Has to be in place before CollectOfflineReward switches the effect on, because the effect
  // takes its shares from the amount held at that moment.
  if (CashCollectionControll* effect = cashCollectionControll.Get()) effect->totalCash = static_cast<float>(amount);
  if (Text* label = textCash.Get()) label->SetText(std::to_string(amount));
}

void OfflineReward::CollectOfflineReward() {
  if (CashCollectionControll* effect = Require(cashCollectionControll, *this, "cashCollectionControll"))
    effect->GetObject().SetActive(true);
  // The wait does not depend on the payout's progress. If the effect sits inside the panel,
  // closing the panel mid-run makes the effect credit the rest at once.
  Invoke("openMenuPanel", delay, [this] { openMenuPanel(); });
}

void OfflineReward::openMenuPanel() {
  SetActive(panel, false, *this, "panel");
  SetActive(panelMenu, true, *this, "panelMenu");
}

}  // namespace jp
