// Pickups that count towards a level's goal, and the level's list of them.
#pragma once

#include <string>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace jp {

class Collectable;

// One per level that has collectables: shrinks as they are taken, prompts at half
// and at the end, and may end the level on the last one.
class CollectableController : public Component {
 public:
  bool IsWinOnCollectables = false;
  std::vector<Ref<Object>> AllCollectables;  // the pickups still in the level
  float WinPanelDelay = 1.5f;                // game seconds from the last pickup to the complete sequence
  // Absent (no text at all) skips its prompt; an empty text shows an empty prompt.
  std::optional<std::string> MessageAtGetHalfCollectables;
  std::optional<std::string> MessageAtGetAllCollectables;
  int TotalCollectables = 0;  // the starting count, taken when first run

  void OnFirstRun() override;

  // Takes `collectable` out of the list after `delay` game seconds (0: next frame)
  // and destroys it; then the prompts, the guide path's next target and the win.
  // The caller starts it.
  Routine RemoveCollectable(Ref<Collectable> collectable, float delay);

 private:
  void AfterRemoval(int left);
};

class Collectable : public Component {
 public:
  Ref<CollectableController> collectableController;  // empty: the pickup only plays its effect
  TemplateRef TriggerParticle;
  Ref<Object> TriggerParticleInstantiatePos;
  std::string PromptMessage = "Excellent Pickup";

  void OnFirstRun() override;
  void OnTriggerEntered(Object& other) override;

  bool Taken() const { return taken_; }

 private:
  bool taken_ = false;  // a pickup counts once, even if the animal enters again before it goes
};

}  // namespace jp
