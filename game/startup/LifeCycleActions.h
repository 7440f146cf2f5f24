// Fires configured calls at an object's life-cycle moments.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace jp {

class LifeCycleActions : public Component {
 public:
  SceneEvent OnStartEvent;
  SceneEvent OnAwakeEvent;
  SceneEvent OnEnableEvent;
  SceneEvent OnDisableEvent;
  // Which events fire: [0] first run, [1] creation, [2] switched on, [3] switched off.
  // Always exactly four entries.
  std::vector<bool> ShowLifeCycleEvents = std::vector<bool>(4, false);

  void OnCreate() override;
  void OnFirstRun() override;
  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  void FireIf(std::size_t flag, const SceneEvent& event);
};

}  // namespace jp
