// Scene-file names, fields and event operations of the mission controllers and the level objects.
#include "game/missions/MissionTypes.h"

#include "engine/content/Registry.h"
#include "game/missions/Cash.h"
#include "game/missions/Coins.h"
#include "game/missions/Collectable.h"
#include "game/missions/CubJourney.h"
#include "game/missions/EatBeetles.h"
#include "game/missions/EatFruit.h"
#include "game/missions/FoodHuntManager.h"
#include "game/missions/HideTheCub.h"
#include "game/missions/LeapManager.h"
#include "game/missions/PrideSeekManager.h"
#include "game/missions/TreeShake.h"
#include "game/missions/WaterColission.h"
#include "game/missions/LevelGoal.h"
#include "game/missions/Markers.h"
#include "game/missions/ThornBush.h"

namespace jp {

namespace {

// A text that may be absent: left out or null reads as absent, "" as an empty text.
template <class C>
auto OptionalText(std::optional<std::string> C::*member) {
  // Builds the reader that Custom takes. The lambda keeps only the member pointer, so one template
  // serves both optional texts of CollectableController.
  return [member](C& c, const nlohmann::json& j, LoadContext& ctx) {
    // Null clears the member instead of leaving it alone, so a text set earlier doesn't survive an
    // explicit null.
    if (j.is_null()) {
      (c.*member).reset();
      return;
    }
    std::string text;
    // The string is read into a local through the ordinary string codec and then moved in. Reading
    // "" therefore leaves the optional holding an empty string, which still counts as present.
    FieldCodec<std::string>::Read(j, text, ctx);
    c.*member = std::move(text);
  };
}

// The five mission controllers: the shared operations, then each one's own.
void RegisterMissionControllers(ComponentRegistry& registry) {
  // The quoted names are what content refers to, and they are separate from the C++ names.
  // Spellings such as "BushesViberate" are part of that format: changing one here alone would cut
  // off content that uses it.
  registry.Add<CubJourney>("CubJourney")
      .Field("PromptText", &CubJourney::PromptText)
      .Field("Bushes", &CubJourney::Bushes)
      .Op("ShowPromptMessage", &CubJourney::ShowPromptMessage)
      .Op("RewardPanel", &CubJourney::RewardPanel)
      .Op("CutScene", &CubJourney::CutScene)
      .Op("HideButton", &CubJourney::HideButton)
      .Op("UnHideButton", &CubJourney::UnHideButton)
      .Op("BushesViberate", &CubJourney::BushesViberate)
      .Op("Levelcomplete", &CubJourney::Levelcomplete);
  // RewardPanel is inherited, so this pointer has the type of a MissionController member, and Op
  // has to accept members of a base class. Run-time state such as FruitCounter and IsCounter is
  // not registered as a field.
  registry.Add<FoodHuntManager>("FoodHuntManager")
      .Field("PromptMessages", &FoodHuntManager::PromptMessages)
      .Field("Trigger", &FoodHuntManager::Trigger)
      .Op("ShowPromptMessage", &FoodHuntManager::ShowPromptMessage)
      .Op("RewardPanel", &FoodHuntManager::RewardPanel)
      .Op("CutScene", &FoodHuntManager::CutScene)
      .Op("HideGamePlay", &FoodHuntManager::HideGamePlay)
      .Op("UnHideGamePlay", &FoodHuntManager::UnHideGamePlay)
      .Op("PlayerEat", &FoodHuntManager::PlayerEat)
      .Op("ClosePanel", &FoodHuntManager::ClosePanel);
  // UnHideGamePlay has two callers: content through this operation, and the delayed call that the
  // mission makes once its reward panel shows.
  registry.Add<PrideSeekManager>("PrideSeekManager")
      .Field("PromptMessages", &PrideSeekManager::PromptMessages)
      .Op("ShowPromptMessage", &PrideSeekManager::ShowPromptMessage)
      .Op("RewardPanel", &PrideSeekManager::RewardPanel)
      .Op("CutScene", &PrideSeekManager::CutScene)
      .Op("HideGamePlay", &PrideSeekManager::HideGamePlay)
      .Op("UnHideGamePlay", &PrideSeekManager::UnHideGamePlay);
  // ShowPromptMessage takes the text itself here, while FoodHuntManager, PrideSeekManager and
  // LeapManager take an index into PromptMessages. That is why this mission registers no message
  // list. LionKingCall is also what the gameplay call button runs.
  registry.Add<HideTheCub>("HideTheCub")
      .Op("ShowPromptMessage", &HideTheCub::ShowPromptMessage)
      .Op("RewardPanel", &HideTheCub::RewardPanel)
      .Op("LionKingCall", &HideTheCub::LionKingCall)
      .Op("HideGamePlayButtons", &HideTheCub::HideGamePlayButtons);
  // HideGamePlay switches the whole gameplay panel off here. The operation of the same name on
  // FoodHuntManager keeps the panel on and hides only its path and jump buttons, so the two are
  // not interchangeable in content.
  registry.Add<LeapManager>("LeapManager")
      .Field("PromptMessages", &LeapManager::PromptMessages)
      .Op("ShowPromptMessage", &LeapManager::ShowPromptMessage)
      .Op("RewardPanel", &LeapManager::RewardPanel)
      .Op("CutScene", &LeapManager::CutScene)
      .Op("HideGamePlay", &LeapManager::HideGamePlay)
      .Op("UnHideGamePlay", &LeapManager::UnHideGamePlay);
}

}  // namespace

void RegisterMissionTypes(ComponentRegistry& registry) {
  RegisterMissionControllers(registry);
  // Although istrigger reads like a flag, it is registered as an operation that content calls, not
  // as a value it sets.
  registry.Add<TreeShake>("TreeShake")
      .Field("fruitRigidbodies", &TreeShake::fruitRigidbodies)
      .Field("BeetlesRigidbodies", &TreeShake::BeetlesRigidbodies)
      .Field("chanceToFall", &TreeShake::chanceToFall)
      .Op("istrigger", &TreeShake::istrigger);
  // Only the effect is set from content; an empty one makes Eat skip the splash. Whether the fruit
  // is eaten or in reach is private run-time state.
  registry.Add<EatFruit>("EatFruit").Field("TriggerParticle", &EatFruit::TriggerParticle);
  // Instance is an ordinary per-beetle link to its coin, so it can be a field. The static Instance
  // of the mission controllers is set in OnCreate and is not registered.
  registry.Add<EatBeetles>("EatBeetles")
      .Field("Instance", &EatBeetles::Instance)
      .Field("TriggerParticle", &EatBeetles::TriggerParticle)
      .Op("CollectCoins", &EatBeetles::CollectCoins);
  registry.Add<WaterColission>("WaterColission");
  // The reached flag is left out because the goal sets it itself when the animal enters.
  registry.Add<LevelGoal>("LevelGoal").Field("Waite", &LevelGoal::Waite);
  registry.Add<ThornBush>("ThornBush").Field("damage", &ThornBush::damage).Field("interval", &ThornBush::interval);
  auto collectables = registry.Add<CollectableController>("CollectableController")
                          .Field("IsWinOnCollectables", &CollectableController::IsWinOnCollectables)
                          .Field("AllCollectables", &CollectableController::AllCollectables)
                          .Field("WinPanelDelay", &CollectableController::WinPanelDelay)
                          .Field("TotalCollectables", &CollectableController::TotalCollectables);
  // These two go through Custom because their type is std::optional: content must be able to tell
  // no message (null) from an empty one ("").
  collectables.Custom("MessageAtGetHalfCollectables", OptionalText(&CollectableController::MessageAtGetHalfCollectables))
      .Custom("MessageAtGetAllCollectables", OptionalText(&CollectableController::MessageAtGetAllCollectables));
  registry.Add<Collectable>("Collectable")
      .Field("collectableController", &Collectable::collectableController)
      .Field("TriggerParticle", &Collectable::TriggerParticle)
      .Field("TriggerParticleInstantiatePos", &Collectable::TriggerParticleInstantiatePos)
      .Field("PromptMessage", &Collectable::PromptMessage);
  registry.Add<Cash>("Cash").Field("ExplosionEffect", &Cash::ExplosionEffect).Op("collectStar", &Cash::collectStar);
  registry.Add<EnemyCoin>("EnemyCoin")
      .Field("CoinPrefab", &EnemyCoin::CoinPrefab)
      .Field("RewardCoins", &EnemyCoin::RewardCoins);
  // Move is open to content as an operation, next to the coin's value as a field.
  registry.Add<EnvironmentCoin>("EnvironmentCoin")
      .Field("CoinValue", &EnvironmentCoin::CoinValue)
      .Op("Move", &EnvironmentCoin::Move);
  registry.Add<PlayerCoin>("PlayerCoin").Field("speed", &PlayerCoin::speed);
  // The last two types have no members to expose, but they still need a registered name so that
  // scene objects can carry them.
  registry.Add<HouseDoorL6>("HouseDoorL6");
  registry.Add<NewBehaviourScript>("NewBehaviourScript");
}

}  // namespace jp
