// A scene object: name, tag, on/off switch, transform, children and components.
//
// Objects are owned by their scene (roots) or their parent (children); the
// object owns its components. Keep Refs, not raw pointers, across frames.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace jp {

class Scene;
class World;

// Euler degrees applied Z, then X, then Y (yaw last), the usual order for a Y-up
// world: a yaw never tilts the object. QuatToEuler gives degrees in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Told when an object's local transform or its parent changes, so that what is
// derived from them (a UI element's placement) is worked out again only then.
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;  // position, rotation or scale took a new value
  virtual void ParentChanged() = 0;     // moved under another parent (or to the roots)
  // Someone is about to take the transform as a starting point (a tween's start):
  // what the watcher derives it from is applied now, so that a UI element not
  // placed yet starts from its place instead of its parent's centre.
  virtual void BeforeRead() {}

 protected:
  ~TransformWatcher() = default;
};

// Component types that Object::As answers from a table; types past it are cast each time.
inline constexpr std::size_t kKnownComponentTypes = 512;

class Object {
 public:
  explicit Object(std::string name = "Object");
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const LifeToken& Life() const { return life_; }
  World* GetWorld() const { return world_; }
  Scene* GetScene() const { return scene_; }

  std::string name;
  std::string tag = "Untagged";

  // --- switch ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Switches this object; callbacks run at once for the subtree whose state changes.
  void SetActive(bool on);
  bool IsDestroyRequested() const { return destroyRequested_; }

  // --- hierarchy ---
  Object* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Object* Child(std::size_t index) const;  // nullptr when out of range
  // Finds a descendant by a '/'-separated path of names ("Panel/Play").
  Object* Find(std::string_view path) const;
  // Path from the scene root: "Canvas/GamePlay/PathOnButton".
  std::string Path() const;
  // Moves this object under `parent` (nullptr: to its scene's roots), keeping its
  // world position, rotation and scale when `keepWorld` is true. During a walk
  // over the world's objects (World::ForEachObject) the move happens when the
  // walk ends, so that the walk sees every object exactly once.
  void SetParent(Object* parent, bool keepWorld = true);
  // Adds a detached child (built by a template or code) without running callbacks;
  // for building trees before they are attached to a world.
  Object& AddChildDetached(std::unique_ptr<Object> child);
  int SiblingIndex() const;

  // --- transform (local values relative to the parent) ---
  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) { Assign(localPosition_, p); }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) { Assign(localRotation_, glm::normalize(q)); }
  glm::vec3 LocalEulerAngles() const;  // degrees, in [0, 360)
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) { Assign(localScale_, s); }

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;  // world rotation in degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 Forward() const;  // world +Z of this object
  glm::vec3 Right() const;    // world +X
  glm::vec3 Up() const;       // world +Y
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
  // The one watcher told of changes to this transform and parent (null: none).
  // Whoever sets it clears it before it goes.
  void SetTransformWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  TransformWatcher* GetTransformWatcher() const { return watcher_; }

  // --- components ---
  // During a walk over the world's objects (World::ForEachObject) the new
  // component joins its object when the walk ends.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = MakeComponent<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  // Adds a component built elsewhere (the scene loader); callbacks run when live.
  Component& AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = As<T>(*c); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = As<T>(*c)) out.push_back(t);
    return out;
  }
  // `c` as a T, or null. A component type is checked against T once (one cast
  // per pair of concrete type and T); later lookups read the answer by type id.
  template <class T>
  static T* As(Component& c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      // Main thread only, like every object: the answers are kept per T.
      // A fixed table, so that the first lookup of a T in play allocates nothing.
      static std::array<std::int8_t, kKnownComponentTypes> known{};  // by concrete type id: 0 not yet asked, 1 is a T, -1 is not
      const ComponentTypeId id = c.TypeId();
      if (id >= known.size()) return dynamic_cast<T*>(&c);
      if (known[id] == 0) known[id] = dynamic_cast<T*>(&c) ? 1 : -1;
      return known[id] > 0 ? static_cast<T*>(&c) : nullptr;
    } else {
      return dynamic_cast<T*>(&c);  // an interface beside Component: a cross cast
    }
  }
  std::size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(std::size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

 private:
  friend class World;
  friend class Scene;
  friend class Component;

  void SetWorldRecursive(World* world, Scene* scene);
  // Every write to the local transform goes through here, so the watcher hears of each real change.
  template <class V>
  void Assign(V& field, const V& value) {
    if (watcher_ && field != value) {
      field = value;
      watcher_->TransformChanged();
      return;
    }
    field = value;
  }

  LifeToken life_;
  World* world_ = nullptr;   // null while detached (a template being built)
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  TransformWatcher* watcher_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true only while attached to a world and on
  bool destroyRequested_ = false;
  bool keepAcrossLoads_ = false;
};

}  // namespace jp
