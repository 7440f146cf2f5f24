// A headless world with physics installed, builders for bodies, and a recorder of
// physics callbacks.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace jp::test {

// Writes "object:callback:other" for every physics callback into a shared journal.
class PhysicsRecorder : public Component {
 public:
  explicit PhysicsRecorder(std::vector<std::string>* journal) : journal_(journal) {}
  void OnTriggerEntered(Object& other) override { Note("entered", other); }
  void OnTriggerLeft(Object& other) override { Note("left", other); }
  void OnContact(Object& other) override { Note("contact", other); }
  void OnTap() override { journal_->push_back(GetObject().name + ":tap"); }

 private:
  void Note(const char* what, Object& other) {
    journal_->push_back(GetObject().name + ":" + what + ":" + other.name + "/" + other.tag);
  }
  std::vector<std::string>* journal_;
};

enum class Motion { Static, Kinematic, Dynamic };

class PhysicsWorld {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {}) : physics(settings) { physics.Install(t.world); }
  ~PhysicsWorld() { physics.Uninstall(t.world); }

  // An object with a recorder, a collider of type C and, unless static, a rigid body;
  // `setup` fills in fields before the object switches on.
  template <class C>
  C& Make(const std::string& name, const glm::vec3& position, Motion motion = Motion::Static,
          const std::string& tag = "Untagged", bool trigger = false,
          const std::function<void(C&, RigidBody*)>& setup = {}) {
    auto o = std::make_unique<Object>(name);
    o->tag = tag;
    o->SetLocalPosition(position);
    o->template AddComponent<PhysicsRecorder>(&journal);
    C& c = o->template AddComponent<C>();
    c.isTrigger = trigger;
    RigidBody* rb = nullptr;
    if (motion != Motion::Static) {
      rb = &o->template AddComponent<RigidBody>();
      rb->isKinematic = motion == Motion::Kinematic;
    }
    if (setup) setup(c, rb);
    t.world.Attach(std::move(o));
    return c;
  }
  BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                   Motion motion = Motion::Static, const std::string& tag = "Untagged", bool trigger = false) {
    return Make<BoxCollider>(name, position, motion, tag, trigger, [&](BoxCollider& b, RigidBody*) { b.size = size; });
  }
  SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius,
                         Motion motion = Motion::Static, const std::string& tag = "Untagged", bool trigger = false) {
    return Make<SphereCollider>(name, position, motion, tag, trigger,
                                [&](SphereCollider& s, RigidBody*) { s.radius = radius; });
  }

  Physics physics;  // outlives the world's objects
  TestWorld t;
  std::vector<std::string> journal;
};

}  // namespace jp::test
