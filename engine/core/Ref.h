// Non-owning references that know when their target is gone.
//
// Objects and components own a life token; a Ref holds a weak view of it, so a
// reference kept across frames reads as empty once the target has been freed,
// never as dangling memory.
#pragma once

#include <memory>

namespace jp {

// Held by value inside every object and component. Copying a LifeToken gives a
// fresh token: a copy is a different target.
class LifeToken {
 public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }
  std::weak_ptr<const void> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) life_ = target->Life().Watch();
  }
  template <class U>
  Ref(const Ref<U>& other) : target_(other.Get()) {
    if (target_) life_ = target_->Life().Watch();
  }

  // The target, or nullptr once it has been freed (or was never set).
  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace jp
