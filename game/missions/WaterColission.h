// Water: the player's animal walking in fails the level a second later.
#pragma once

#include "engine/core/Component.h"

namespace jp {

class WaterColission : public Component {
 public:
  void OnTriggerEntered(Object& other) override;

 private:
  bool drowned_ = false;  // the level fails once, however often the animal splashes in
};

}  // namespace jp
