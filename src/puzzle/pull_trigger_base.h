// Base of every element the player taps through the pin manager: pins, sliders, wall pins, spawn tubes.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"

class PathCreator;

class Pull_trigger_base : public sluice::Component {
 public:
  PathCreator* Path = nullptr;
  std::vector<sluice::Vec3> List_poitns;

  virtual void OnClick() {}
  // What the snapshot calls this kind ("point", "slide", "wall", "tube").
  virtual const char* KindName() const = 0;

  void Awake() override;
};
