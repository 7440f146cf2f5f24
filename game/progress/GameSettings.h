// Game-wide switches shared by the level controller, the menu and the tutorials.
#pragma once

namespace jp {

struct GameSettings {
  bool IsLeaderBoardEnableDuringGamePlay = true;
  bool IsLeaderBoardEnableAtLevelComplete = true;
  bool IsShowCharacterSelectionBottomFaces = true;
  bool IsTutorialCompletedForTestingOnly = false;
  bool IsAllLevelsCompeletedForTestingOnly = false;
};

}  // namespace jp
