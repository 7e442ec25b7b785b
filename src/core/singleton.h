// Base of a scene controller that exists once per scene, reached through Instant().
#pragma once

#include "engine/scene/engine.h"
#include "engine/scene/ref.h"

template <class T>
class Singleton : public sluice::Component {
 public:
  // The cached controller, or the first one found in the scene when none is cached or it was destroyed.
  static T* Instant() {
    if (!cached_ && sluice::Engine::Exists()) cached_.Reset(sluice::Engine::Get().FindObjectOfType<T>());
    return cached_.Get();
  }

  void Awake() override {
    T* existing = Instant();
    if (existing && existing != static_cast<T*>(this)) {
      engine().Destroy(this);  // a second controller of this kind removes itself
      return;
    }
    cached_.Reset(static_cast<T*>(this));
  }

 private:
  static inline sluice::Ref<T> cached_;
};
