// A thorn bush: hurts the player's animal while it pushes through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/play/LevelParts.h"

namespace jp {

class AnimalController;

class ThornBush : public Component, public Hazard {
 public:
  float damage = 20;      // "Health" taken per prick
  float interval = 0.75f; // seconds of game time between pricks while inside

  void OnTriggerEntered(Object& other) override;
  void OnTriggerLeft(Object& other) override;
  void OnFrame() override;

 private:
  Ref<AnimalController> victim_;
  float untilNext_ = 0;
};

}  // namespace jp
