// The loading screen: a fill bar and a percentage label driven by a real
// asynchronous scene load, or by a fake load that fills over a fixed time. It can
// also start a scene load by itself, so that one scene hands over to the next.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace jp {

class LoadingController : public Component {
 public:
  bool IsCircleLoadingEnable = false;  // the spinning circle instead of the bar
  bool IsSceneLoader = true;           // load SceneIndex by itself at its first run
  Ref<Object> CirlceLoadingPanel;
  Ref<Object> BarLoadingPanel;
  float WaiteToLoadScene = 10;  // real seconds before the self-started load
  int SceneIndex = 1;
  Ref<Image> LoadingSlider;  // the bar (fill 0..1)
  Ref<Text> LoadingPercentageText;
  float percentage = 0;

  void OnCreate() override;
  void OnFirstRun() override;

  // Waits `waite` real seconds, loads the scene with activation held while the
  // bar climbs (at most half its length a second), shows it full for a second,
  // then lets the new scene in.
  Routine LoadYourAsyncScene(int SceneToLoad, float waite);
  // Fills the bar over `Waite` real seconds, then calls `callback(true)`.
  Routine FakeLoad(float Waite, std::function<void(bool)> callback);

  // "37%": the value times 100 with no decimals.
  static std::string Percentage(float value);

 private:
  void ShowProgress(float fill);
};

}  // namespace jp
