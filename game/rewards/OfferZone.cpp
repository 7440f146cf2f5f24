// An offer met at a place in a level.
#include "game/rewards/OfferZone.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/play/GameManager.h"
#include "game/rewards/PopUpManager.h"

namespace jp {

void OfferZone::OnTriggerEntered(Object& other) {
  if (asked_ || other.tag != "Animal") return;
  // The animal is placed at its start before play; an offer then would stand over the description.
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->InPlay()) return;
  asked_ = true;
  PopUpManager* popups = GetWorld().FindFirst<PopUpManager>();
  if (!popups) {
    GetLog().WarningOnce("offer-zone-no-popups", "object " + GetObject().Path() + ": no PopUpManager in the scene; no offer");
    return;
  }
  if (Offer == Kind::Path) popups->ShowPathBtnFn();
  else popups->Collide();
}

}  // namespace jp
