// The welcome-back reward's reference moment.
#include "game/rewards/AwayMoment.h"

#include "engine/core/World.h"
#include "engine/device/AppFocus.h"
#include "engine/device/Clock.h"
#include "engine/store/SettingsStore.h"
#include "game/progress/DateTimeCode.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp {

// Writes the current time to the settings store when the app goes to the background, for as long
// as this object lives. The subscribed callback captures this, so the destructor has to end the
// subscription.
AwayMoment::AwayMoment(World& world) : world_(world) {
  if (AppFocus* focus = world_.GetService<AppFocus>())
    focusToken_ = focus->Subscribe([this](bool inForeground) {
      if (!inForeground) Store(world_);
    });
}

AwayMoment::~AwayMoment() {
  // Token 0 stands for no subscription.
  if (focusToken_)
    if (AppFocus* focus = world_.GetService<AppFocus>()) focus->Unsubscribe(focusToken_);
}

void AwayMoment::Store(World& world) {
  Clock* clock = world.GetService<Clock>();
  SettingsStore* store = PlayerPrefsManager::Store();
  // When either is missing, the moment stored earlier stays.
  if (!clock || !store) return;
  store->SetString(PlayerPrefsManager::kOfflineTimer, DateTimeText(EncodeLocalDateTime(clock->UtcNowTicks())));
}

}  // namespace jp
