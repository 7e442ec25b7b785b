// Owned-item entries of the profile; a skin is owned when its quantity is above 0.
#pragma once

#include <cstdint>

#include "core/utils.h"

class AbsItemInventory {
 public:
  virtual ~AbsItemInventory() = default;
  int32_t id = 0;
  int32_t quantity = 0;
  virtual void Init() {}
  virtual void AddQuantity(int inputQuantity) { quantity = Utils::AddSaturated(quantity, inputQuantity); }
};

class SkinInventory : public AbsItemInventory {};
