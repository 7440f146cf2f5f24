// Scene objects: hierarchy, switch and transform.
#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace jp {

namespace {
// Brings each angle into 0 up to 360. fmod keeps the sign, so -450 becomes -90 and then 270.
// Values from 359.9995 up become 0, so that rounding noise around zero, such as -0.0001, does not
// read as nearly a full turn.
glm::vec3 WrapDegrees(glm::vec3 d) {
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.0f);
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 359.9995f) d[i] = 0;
  }
  return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Applied to a vector, the rightmost factor acts first: roll about Z, then X, then Y.
  // QuatToEuler relies on this exact order, so the two must change together.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of EulerToQuat (Y * X * Z).
  const glm::mat3 m = glm::mat3_cast(q);
  // glm indexes column first, so m[2][1] is column 2, row 1, which holds -sin(x) for this rotation
  // order.
  const float sx = -m[2][1];
  float x, y, z;
  // Past about 89.2 degrees of pitch cos(x) nears 0, and both atan2 calls in this branch would
  // work on vanishing values. There Y and Z turn about the same axis, so the other branch snaps x
  // to 90 or -90, puts the whole turn in y and sets z to 0.
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return WrapDegrees(glm::degrees(glm::vec3(x, y, z)));
}

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() = default;

void Object::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // A root counts as having a parent that is on once it is in a world and a scene. Under a parent
  // that is off only the object's own flag changes, since its state in the hierarchy stays off
  // either way.
  const bool parentOn = parent_ ? parent_->activeInHierarchy_ : (world_ != nullptr && scene_ != nullptr);
  if (world_ && parentOn && !destroyRequested_) world_->OnObjectSwitched(*this, on);
}

Object* Object::Child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Walks down one name per step: "a/b" takes the first child named a, then its first child named b.
// It does not go back to try a second child named a. An empty path gives this object itself, and a
// missing step gives null.
Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name == part) {
        next = child.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

int Object::SiblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
  } else if (scene_) {
    for (std::size_t i = 0; i < scene_->roots_.size(); ++i)
      if (scene_->roots_[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

Object& Object::AddChildDetached(std::unique_ptr<Object> child) {
  child->parent_ = this;
  // Joining the world prepares the components of the whole subtree, but nothing here switches the
  // child on; that is left to the caller.
  child->SetWorldRecursive(world_, scene_);
  children_.push_back(std::move(child));
  return *children_.back();
}

void Object::SetWorldRecursive(World* world, Scene* scene) {
  world_ = world;
  scene_ = scene;
  if (world)
    for (auto& c : components_) c->Prepare();
  for (auto& child : children_) child->SetWorldRecursive(world, scene);
}

void Object::SetParent(Object* newParent, bool keepWorld) {
  // During a world walk the move is only handed over, so the parent is still the old one when this
  // returns.
  if (world_ && world_->IsWalking()) {
    world_->DeferReparent(*this, newParent, keepWorld);
    return;
  }
  if (newParent == parent_ || newParent == this) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is computed through parent_, so it must be read before parent_ changes.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  const bool wasOn = activeInHierarchy_;

  // Take ownership out of the old place.
  std::unique_ptr<Object> self;
  auto takeFrom = [&](std::vector<std::unique_ptr<Object>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == this) {
        // The list owns this object, so ownership moves out before the erase; erasing a filled
        // entry would destroy the object in the middle of its own method.
        self = std::move(*it);
        list.erase(it);
        return;
      }
  };
  if (parent_) takeFrom(parent_->children_);
  else if (scene_) takeFrom(scene_->roots_);
  if (!self) return;  // not owned by anything we know: leave it alone

  parent_ = newParent;
  if (newParent) {
    SetWorldRecursive(newParent->world_, newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else if (scene_) {
    scene_->roots_.push_back(std::move(self));
  }
  // Without keepWorld the local values stay as they are, and the object takes its place relative
  // to the new parent.
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1);
    // World scale 2 under a parent of scale 4 gives local 0.5. The floor of 1e-6 avoids dividing
    // by zero under a parent scaled to 0.
    Assign(localScale_, worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  if (watcher_) watcher_->ParentChanged();
  // The world hears of the move only if it changed whether the object is on in the hierarchy, for
  // example from a parent that is on to one that is off.
  const bool nowOn = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
  if (world_ && wasOn != nowOn) world_->OnObjectSwitched(*this, nowOn);
}

glm::vec3 Object::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Object::SetLocalEulerAngles(const glm::vec3& degrees) { Assign(localRotation_, EulerToQuat(degrees)); }

glm::mat4 Object::LocalMatrix() const {
  // Builds translate * rotate * scale, so a point is scaled first, then rotated, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Object::WorldMatrix() const {
  // Nothing is cached here: each call multiplies up the whole parent chain.
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Object::Position() const {
  // The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent_ ? glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Object::SetPosition(const glm::vec3& world) {
  Assign(localPosition_, parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(world, 1)) : world);
}

glm::quat Object::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Object::SetRotation(const glm::quat& world) {
  // Undoes the parent's rotation first, because Rotation() multiplies it back on the left;
  // normalizing keeps rounding errors from building up.
  Assign(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world));
}

glm::vec3 Object::EulerAngles() const { return QuatToEuler(Rotation()); }
void Object::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Object::LossyScale() const {
  // A per-axis product that ignores rotation, so it is only approximate under a rotated parent
  // with uneven scale.
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Object::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Object::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Object::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
  const glm::vec3 dir = worldPoint - Position();
  // A point at the object's own position gives no direction to normalize, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Component& Object::AttachComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  if (world_ && world_->IsWalking()) {
    // Taken before the move, which empties the pointer; the component itself stays at the same
    // address.
    Component& c = *component;
    world_->DeferComponent(*this, std::move(component));
    return c;
  }
  components_.push_back(std::move(component));
  Component& c = *components_.back();
  if (world_) world_->OnComponentAttached(c);
  return c;
}

Object* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // The first root with a matching name decides the result; later roots of that name are not
  // tried, even if the rest of the path is missing under it.
  for (const auto& root : roots_)
    if (root->name == first)
      return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
  return nullptr;
}

}  // namespace jp
