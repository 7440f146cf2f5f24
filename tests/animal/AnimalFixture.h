// A headless world with real physics, input and UI, static scenery builders, and an
// animal laid out like the player templates (controller, animator, capsule on a
// kinematic body, an attack trigger child).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/animal/AnimalController.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace jp::test {

class AnimalWorld {
 public:
  AnimalWorld() {
    physics.Install(t.world);
    ui.Install(t.world, input, screen);
  }
  ~AnimalWorld() {
    t.world.RemoveSystem(&ui);
    t.world.RemoveSystem(&input);
    physics.Uninstall(t.world);
  }

  // A static box; `euler` in degrees.
  Object& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
              const glm::vec3& euler = glm::vec3(0)) {
    auto o = std::make_unique<Object>(name);
    o->SetLocalPosition(position);
    o->SetLocalEulerAngles(euler);
    o->AddComponent<BoxCollider>().size = size;
    return t.world.Attach(std::move(o));
  }
  // Flat ground whose top is at y = 0.
  Object& Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
  // A ramp rising towards +Z at `degrees`, starting at z = `startZ` on the ground.
  Object& Ramp(float degrees, float startZ, float length = 12) {
    const float a = glm::radians(degrees);
    const float thick = 0.4f;
    // Centre chosen so that the top face's lower edge lies on the ground at startZ.
    const glm::vec3 along{0, std::sin(a), std::cos(a)};
    const glm::vec3 up{0, std::cos(a), -std::sin(a)};
    const glm::vec3 centre = glm::vec3(0, 0, startZ) + along * (length / 2) - up * (thick / 2);
    return Box("Ramp", centre, {6, thick, length}, {-degrees, 0, 0});
  }

  AnimalController& Animal(const glm::vec3& position, const std::function<void(AnimalController&)>& setup = {}) {
    auto o = std::make_unique<Object>("Lion");
    o->tag = "Animal";
    o->SetLocalPosition(position);
    auto& capsule = o->AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.1f;
    capsule.center = {0, 0.55f, 0};
    o->AddComponent<RigidBody>().isKinematic = true;
    o->AddComponent<Animator>();
    auto attack = std::make_unique<Object>("AttackZone");
    attack->tag = "Attack";
    attack->SetLocalPosition({0, 0.6f, 0.9f});
    auto& zone = attack->AddComponent<SphereCollider>();
    zone.radius = 0.5f;
    zone.isTrigger = true;
    o->AddChildDetached(std::move(attack));
    AnimalController& c = o->AddComponent<AnimalController>();
    if (setup) setup(c);
    t.world.Attach(std::move(o));
    return c;
  }

  Physics physics;  // the services outlive the world's objects
  Input input;
  ScreenSize screen;
  UiSystem ui;
  TestWorld t;
};

}  // namespace jp::test
