// Fires configured calls when something of the given tag walks into this
// object's trigger collider (a tutorial cue, a story beat at a spot in a level).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace jp {

class TriggerActions : public Component {
 public:
  std::string tagFilter = "Animal";  // only objects with this tag; empty: anything
  bool once = true;                  // fire on the first entry only
  SceneEvent OnEnter;

  void OnTriggerEntered(Object& other) override;

 private:
  bool fired_ = false;
};

}  // namespace jp
