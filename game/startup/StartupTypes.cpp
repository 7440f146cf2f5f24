// Scene-file registration of the start-up components: automatic graphics
// quality, the loading screen and the scene and event actions.
#include "game/startup/StartupTypes.h"

#include "engine/content/Registry.h"
#include "game/startup/AutoGraphicsSettings.h"
#include "game/startup/CustomActions.h"
#include "game/startup/DebuggerObj.h"
#include "game/startup/LifeCycleActions.h"
#include "game/startup/LoadingController.h"
#include "game/startup/SceneActions.h"
#include "game/startup/ObjectSwitch.h"
#include "game/startup/SceneChange.h"
#include "game/startup/TimeScaleAction.h"
#include "game/startup/TriggerActions.h"

namespace jp {

// Maps the text names used in scene files to component types, their fields and their callable
// operations, so that a scene can set a value or point an event at a method. Each Add call opens
// one type, and the calls chained to it describe that type alone. The strings are the lookup keys:
// a C++ member can be renamed without touching scenes as long as its string stays, odd spellings
// such as CirlceLoadingPanel included.
void RegisterStartupTypes(ComponentRegistry& registry) {
  registry.Add<AutoGraphicsSettings>("AutoGraphicsSettings");

  // The operations are named OnSceneLoaded and OnSceneUnloaded but run FireLoaded and
  // FireUnloaded, which take no arguments; the methods that do carry those names need a Scene.
  registry.Add<SceneActions>("SceneActions")
      .Field("OnLevelLoaded", &SceneActions::OnLevelLoaded)
      .Field("OnLevelUnloaded", &SceneActions::OnLevelUnloaded)
      .Op("OnSceneLoaded", &SceneActions::FireLoaded)
      .Op("OnSceneUnloaded", &SceneActions::FireUnloaded);
  // The mode is written as text, and the two pairs here are the only words mapped to a LoadMode; a
  // further mode needs its own pair before a scene can name it.
  registry.Add<SceneChange>("SceneChange")
      .Field("SceneBuildIndex", &SceneChange::SceneBuildIndex)
      .EnumField("mode", &SceneChange::mode, {{"Single", LoadMode::Single}, {"Additive", LoadMode::Additive}})
      .Op("LoadScene", &SceneChange::LoadScene)
      .Op("UnloadScene", &SceneChange::UnloadScene);
  registry.Add<CustomActions>("CustomActions")
      .Field("DelayTime", &CustomActions::DelayTime)
      .Field("OnCustomEvent", &CustomActions::OnCustomEvent)
      .Op("InvokeCustomEvent", &CustomActions::InvokeCustomEvent);
  registry.Add<LifeCycleActions>("LifeCycleActions")
      .Field("OnStartEvent", &LifeCycleActions::OnStartEvent)
      .Field("OnAwakeEvent", &LifeCycleActions::OnAwakeEvent)
      .Field("OnEnableEvent", &LifeCycleActions::OnEnableEvent)
      .Field("OnDisableEvent", &LifeCycleActions::OnDisableEvent)
      .Custom("ShowLifeCycleEvents", [](LifeCycleActions& a, const nlohmann::json& j, LoadContext& ctx) {
        // Read into a local list first, so that a wrong count throws before the component's own
        // flags change. Position gives the meaning: [true, false, false, true] picks first run and
        // switched off.
        std::vector<bool> flags;
        FieldCodec<std::vector<bool>>::Read(j, flags, ctx);
        if (flags.size() != 4)
          throw LoadError("expected exactly 4 flags (first run, creation, switched on, switched off), found " +
                          std::to_string(flags.size()));
        a.ShowLifeCycleEvents = flags;
      });
  registry.Add<TriggerActions>("TriggerActions")
      .Field("tagFilter", &TriggerActions::tagFilter)
      .Field("once", &TriggerActions::once)
      .Field("OnEnter", &TriggerActions::OnEnter);
  registry.Add<ObjectSwitch>("ObjectSwitch").Op("SetActive", &ObjectSwitch::SetActive);
  registry.Add<TimeScaleAction>("TimeScaleAction").Op("SetTimeScale", &TimeScaleAction::SetTimeScale);
  registry.Add<DebuggerObj>("DebuggerObj").Op("Print", &DebuggerObj::Print);
  registry.Add<LoadingController>("LoadingController")
      .Field("IsCircleLoadingEnable", &LoadingController::IsCircleLoadingEnable)
      .Field("IsSceneLoader", &LoadingController::IsSceneLoader)
      .Field("CirlceLoadingPanel", &LoadingController::CirlceLoadingPanel)
      .Field("BarLoadingPanel", &LoadingController::BarLoadingPanel)
      .Field("WaiteToLoadScene", &LoadingController::WaiteToLoadScene)
      .Field("SceneIndex", &LoadingController::SceneIndex)
      .Field("LoadingSlider", &LoadingController::LoadingSlider)
      .Field("LoadingPercentageText", &LoadingController::LoadingPercentageText)
      .Field("percentage", &LoadingController::percentage);
}

}  // namespace jp
