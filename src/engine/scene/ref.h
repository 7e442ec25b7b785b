// Non-owning handles that know when their target is gone.
#pragma once

#include <memory>

namespace sluice {

// Every engine object carries a life token; handles watch it, so "missing (never set, or destroyed)"
// is one cheap test.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<void> LifeToken() const { return life_; }
  // Called when the object is destroyed for good: handles report it missing from now on.
  void EndLife() { life_.reset(); }
  bool IsAlive() const { return life_ != nullptr; }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : target_(other.target_), token_(other.token_) {}

  void Reset(T* target = nullptr) {
    target_ = target;
    token_ = target ? static_cast<const Object*>(target)->LifeToken() : std::weak_ptr<void>();
  }
  T* Get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  template <class U>
  friend class Ref;
  T* target_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace sluice
