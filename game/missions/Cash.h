// World cash: one unit of cash, collected by a scene event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace jp {

class Cash : public Component {
 public:
  TemplateRef ExplosionEffect;  // spawned on collection, 1 unit up, from a pool; it goes back when done

  void OnFirstRun() override;

  // Pays one unit and switches the cash off. Cash already switched off pays nothing.
  void collectStar();
};

}  // namespace jp
