// The offers of a level: the guide-path offer, open until the player accepts it,
// and the earn-coins offer (the task reward panel), shown once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace jp {

class PopUpManager : public Component {
 public:
  Ref<Object> PathAdPopUp;   // taken from the screens at the first run
  Ref<Object> CoinsAdPopUp;

  void OnFirstRun() override;

  // The scene asks for the path offer.
  void ShowPathBtnFn() { StartRoutine(ShowPathAdPopup()); }
  // The player takes the path: the path-on button comes, the offer button goes.
  void YesBtnfn();
  void NoBtnfn();
  // The scene asks for the earn-coins offer: the panel closes, and opens again
  // next frame while the offer still stands.
  void Collide();

 private:
  Routine ShowPathAdPopup();
  Routine EarnCoinsAdPopup();

  bool isPopUpShow = false;  // the path offer was accepted
};

}  // namespace jp
