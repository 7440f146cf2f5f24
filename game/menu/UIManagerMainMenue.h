// The main menu's pages, overlays and widgets, as the menu controller switches
// and fills them; sets the three settings toggles from the store when it first runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace jp {

class UIManagerMainMenue : public Component {
 public:
  // --- pages (one at a time) and overlays ---
  Ref<Object> MainMenuePanel;
  Ref<Object> SettingsPanel;
  Ref<Object> CharacterSelectionPanel;
  Ref<Object> LevelManagerPanel;
  Ref<Object> NotEnoughPanel;
  Ref<Object> RateUsPanel;
  Ref<Object> LoadingPanel;
  // --- the carousel ---
  Ref<Slider> Feature1;
  Ref<Slider> Feature2;
  Ref<Slider> Feature3;
  Ref<Object> CharacterPriceBG;
  Ref<Text> CharacterPriceText;
  Ref<Text> CharacterNameText;
  Ref<Object> CharacterSelectionBottomFaces;
  Ref<Object> BuyCharacterButton;
  Ref<Object> NextCharacterSelectionButton;
  Ref<Object> NextCharacterButton;
  Ref<Object> PreviousCharacterButton;
  Ref<Object> SelectButton;  // its second child carries the "SELECT" / "SELECTED" label
  // --- settings ---
  Ref<Toggle> music;
  Ref<Toggle> sound;
  Ref<Toggle> vibration;
  Ref<Object> PromptMessage;  // the toast; its second child carries the message label
  Ref<Text> TotalCashText;

  void OnFirstRun() override { Initilize(); }
  // The toggles show the stored settings; nothing is sent or stored.
  void Initilize();
};

}  // namespace jp
