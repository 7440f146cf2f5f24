// The loading screen.
#include "game/startup/LoadingController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace jp {

// Only one of the two panels is left on, and an unassigned panel is skipped.
void LoadingController::OnCreate() {
  if (Object* circle = CirlceLoadingPanel.Get()) circle->SetActive(IsCircleLoadingEnable);
  if (Object* bar = BarLoadingPanel.Get()) bar->SetActive(!IsCircleLoadingEnable);
}

void LoadingController::OnFirstRun() {
  if (IsSceneLoader) StartRoutine(LoadYourAsyncScene(SceneIndex, WaiteToLoadScene));
}

// Rounds to the nearest whole percent, so 0.375 gives "38%" and 0.995 already reads "100%".
std::string LoadingController::Percentage(float value) {
  return std::to_string(std::lround(static_cast<double>(value) * 100.0)) + "%";
}

void LoadingController::ShowProgress(float fill) {
  // The climb adds whole frames of progress, so its last step can pass the top of the bar.
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (Image* bar = LoadingSlider.Get()) bar->SetFillAmount(fill);
  if (Text* label = LoadingPercentageText.Get()) label->SetText(Percentage(fill));
}

Routine LoadingController::LoadYourAsyncScene(int SceneToLoad, float waite) {
  ShowProgress(0);
  co_await WaitRealSeconds{waite};
  World& world = GetWorld();
  const std::shared_ptr<AsyncOperation> load = world.LoadSceneAsync(SceneToLoad);
  if (load->failed) co_return;  // the world has said why
  // Held before the first pass of the loop, so that the new scene cannot take over while the bar
  // is still climbing.
  load->allowSceneActivation = false;
  float fakeProgress = 0;
  while (!load->isDone) {
    // A load progress of 0.9 counts as a full bar: 0.45 gives a target of 0.5, and 0.9 gives 1.
    const float targetProgress = std::clamp(load->progress / 0.9f, 0.0f, 1.0f);
    // The target stays fixed during this climb; load progress is turned into a new one only on the
    // next outer pass.
    while (fakeProgress < targetProgress) {
      fakeProgress += world.time.DeltaTime() * 0.5f;
      ShowProgress(fakeProgress);
      co_await NextFrame{};
    }
    if (load->progress >= 0.9f) {
      ShowProgress(1);
      co_await WaitSeconds{1};
      load->allowSceneActivation = true;
    } else if (Text* label = LoadingPercentageText.Get()) {
      // The bar has caught up with a slow load: the label keeps showing the bar.
      label->SetText(Percentage(std::min(fakeProgress, 1.0f)));
    }
    co_await NextFrame{};
  }
}

Routine LoadingController::FakeLoad(float Waite, std::function<void(bool)> callback) {
  ShowProgress(0);
  co_await WaitRealSeconds{0};
  Image* bar = LoadingSlider.Get();
  Tweens* tweens = GetWorld().GetService<Tweens>();
  // The callback still gets true here, so a caller waiting for it can go on without a bar.
  if (!bar || !tweens) {
    GetLog().WarningOnce("LoadingController.LoadingSlider", "LoadingController on " + GetObject().name + ": no loading bar to fill");
    if (callback) callback(true);
    co_return;
  }
  // The update handler holds its own references and looks both widgets up at each call, so it
  // skips the label once either is gone.
  Ref<Text> label = LoadingPercentageText;
  Ref<Image> fill = LoadingSlider;
  // The routine ends as soon as the tween is set up; the callback, not the routine's end, tells
  // that the bar is full.
  tweens->Fill(*bar, 1, Waite)
      .SetEase(Ease::Linear)
      .SetRealTime()
      .OnUpdate([label, fill] {
        if (Text* t = label.Get())
          if (Image* b = fill.Get()) t->SetText(Percentage(b->fillAmount));
      })
      .OnComplete([callback = std::move(callback)] {
        if (callback) callback(true);
      });
}

}  // namespace jp
