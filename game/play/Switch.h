// Switching a scene reference on or off, where a missing reference is the
// scene's fault: it ends the step, with one warning naming the object and field.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace jp {

// Warns once that `field` of `owner` is not set. Returns false for use in guards.
bool MissingReference(const Component& owner, std::string_view field);

// Switches `target` to `on`; false (with the warning) when the reference is empty.
bool SetActive(const Ref<Object>& target, bool on, const Component& owner, std::string_view field);

// The target, or null after warning that it is missing.
template <class T>
T* Require(const Ref<T>& ref, const Component& owner, std::string_view field) {
  T* t = ref.Get();
  if (!t) MissingReference(owner, field);
  return t;
}

}  // namespace jp
