// An engine with a screen of a chosen shape and helpers to build UI trees and drive the pointer.
#pragma once

#include "../engine/engine_fixture.h"
#include "engine/ui/ui.h"

class UIFixture : public EngineFixture {
 protected:
  sluice::GameObject* Canvas(const char* name, int order = 0, sluice::GameObject* parent = nullptr) {
    auto* o = engine().CreateObject(name, parent);
    o->AddComponent<sluice::UICanvas>()->sortingOrder = order;
    return o;
  }
  template <class T = sluice::UIImage>
  T* Element(const char* name, sluice::GameObject* parent, sluice::Vec2 position, sluice::Vec2 size) {
    auto* o = engine().CreateObject(name, parent);
    o->transform().localPosition = {position.x, position.y, 0};
    auto* e = o->AddComponent<T>();
    e->size = size;
    return e;
  }
  // Presses at a reference point, runs a frame, releases at another, runs a frame.
  void Press(sluice::Vec2 reference) {
    engine().input.QueuePointerDown(sluice::ReferenceToScreen(engine(), reference));
    Frames(1);
  }
  void Release(sluice::Vec2 reference) {
    engine().input.QueuePointerUp(sluice::ReferenceToScreen(engine(), reference));
    Frames(1);
  }
};
