// The first level in play (tutorial done, description closed), with helpers that
// put level objects in the animal's way.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animal/AnimalController.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/play/GameManager.h"
#include "game/progress/PlayerPrefsManager.h"
#include "tests/play/GameSceneFixture.h"

namespace jp::test {

inline constexpr const char* kToastLabel = "Canvas/PromptMessage/Message";
inline constexpr const char* kCashLabel = "Canvas/GamePlay/CashCounter/Text";

class MissionScene {
 public:
  MissionScene() {
    g.store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
    g.Start();
    EXPECT_TRUE(g.Tap("LevelDescriptionPlay"));
    g.Step(2);
  }
  MissionScene(const MissionScene&) = delete;

  Object& Animal() { return g.Gm().ActivePlayer->GetObject(); }

  // Moves the static trigger `object` onto the animal and lets physics see it.
  void Touch(Object& object) {
    object.SetPosition(Animal().Position());
    for (Collider* c : object.GetComponents<Collider>()) c->SyncTransform();
    g.Step(2);
  }

  TemplateRef Template(const std::string& file) {
    std::string error;
    TemplateRef t = g.content->LoadTemplate(file, error);
    EXPECT_TRUE(t) << error;
    return t;
  }

  // A trigger sphere parked outside the level's walls.
  Object& Parked(const std::string& name, int slot) {
    Object& o = g.world.CreateObject(name);
    o.SetPosition({30.0f + 3.0f * static_cast<float>(slot), 0, -30});
    SphereCollider& c = o.AddComponent<SphereCollider>();
    c.SetIsTrigger(true);
    c.SyncTransform();
    return o;
  }

  GameScene g;
};

}  // namespace jp::test
