// Scene-file names, fields and event operations of the cash payout, the offline reward, the offers and the break countdown.
#include "game/rewards/RewardTypes.h"

#include "engine/content/Registry.h"
#include "game/rewards/AutoAdController.h"
#include "game/rewards/CashCollectionControll.h"
#include "game/rewards/CashMove.h"
#include "game/rewards/OfferZone.h"
#include "game/rewards/OfflineReward.h"
#include "game/rewards/PopUpManager.h"

namespace jp {

// Binds the strings that scene files use to C++ members, so renaming a string here cuts off the
// scenes that use it, while renaming a member does not. State that the components work out while
// running, such as the payout's piece counters or its close button, is left out.
void RegisterRewardTypes(ComponentRegistry& registry) {
  // The pieces need no field, because the payout takes the object's children. A scene's totalCash
  // holds for the first run at most, since each finished run sets it to 100.
  registry.Add<CashCollectionControll>("CashCollectionControll")
      .Field("totalCash", &CashCollectionControll::totalCash)
      .Field("StartingPosition", &CashCollectionControll::StartingPosition)
      .Field("TargetPosition", &CashCollectionControll::TargetPosition);
  // FlyFrom overwrites this point before it switches the piece on.
  registry.Add<CashMove>("CashMove").Field("startingPosition", &CashMove::startingPosition);
  registry.Add<OfflineReward>("OfflineReward")
      .Field("panel", &OfflineReward::panel)
      .Field("panelMenu", &OfflineReward::panelMenu)
      .Field("textCash", &OfflineReward::textCash)
      .Field("cashCollectionControll", &OfflineReward::cashCollectionControll)
      .Field("delay", &OfflineReward::delay)
      .Op("CollectOfflineReward", &OfflineReward::CollectOfflineReward);
  // AdSpawnTime from the scene is both the first countdown and the period of later ones.
  // Initialize counts from the seconds left, Reset from a full period.
  registry.Add<AutoAdController>("AutoAdController")
      .Field("AdSpawnTime", &AutoAdController::AdSpawnTime)
      .Field("IsShowPercentage", &AutoAdController::IsShowPercentage)
      .Field("AutoAdPanel", &AutoAdController::AutoAdPanel)
      .Field("TimerText", &AutoAdController::TimerText)
      .Field("FillPercentageText", &AutoAdController::FillPercentageText)
      .Field("AdFiller", &AutoAdController::AdFiller)
      .Field("AlarmBG", &AutoAdController::AlarmBG)
      .Field("IgnorePanels", &AutoAdController::IgnorePanels)
      .Field("BreakCard", &AutoAdController::BreakCard)
      .Field("BreakText", &AutoAdController::BreakText)
      .Field("BreakTexts", &AutoAdController::BreakTexts)
      .Op("Initialize", &AutoAdController::Initialize)
      .Op("Continue", &AutoAdController::Continue)
      .Op("Reset", &AutoAdController::Reset);
  // OfferZone calls ShowPathBtnFn and Collide directly, so a change to either affects zones as
  // well as scene events.
  registry.Add<PopUpManager>("PopUpManager")
      .Field("PathAdPopUp", &PopUpManager::PathAdPopUp)
      .Field("CoinsAdPopUp", &PopUpManager::CoinsAdPopUp)
      .Op("ShowPathBtnFn", &PopUpManager::ShowPathBtnFn)
      .Op("YesBtnfn", &PopUpManager::YesBtnfn)
      .Op("NoBtnfn", &PopUpManager::NoBtnfn)
      .Op("Collide", &PopUpManager::Collide);
  // A new Kind needs a name here and a branch in OnTriggerEntered, which treats everything but
  // Path as the coins offer.
  registry.Add<OfferZone>("OfferZone")
      .EnumField("Offer", &OfferZone::Offer, {{"Path", OfferZone::Kind::Path}, {"Coins", OfferZone::Kind::Coins}});
}

}  // namespace jp
