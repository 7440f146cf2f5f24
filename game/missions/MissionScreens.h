// What the story missions share on the gameplay screens: the screens of the
// running level, and the first half of the task reward panel.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace jp {

class UiManager;

// The running level's screens; null without a level controller.
UiManager* MissionScreens();

// Hides the gameplay panel, keeps the task reward panel's close button
// (`cross`) from taking presses until the payout ends, and runs `panelShow` as
// the mission's delayed call "PanelShow" a second of game time later.
void OpenTaskRewardPanel(Component& mission, Ref<Button>& cross, std::function<void()> panelShow);

}  // namespace jp
