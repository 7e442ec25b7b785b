// Cached wait objects for timed routines: one per distinct number of seconds, created on first use.
#pragma once

#include <map>

#include "engine/scene/routine.h"

class Yielders {
 public:
  static const sluice::WaitForSeconds& Get(float seconds) {
    auto [it, added] = scaled().try_emplace(seconds, sluice::WaitForSeconds{seconds});
    return it->second;
  }
  static const sluice::WaitForSecondsRealtime& GetRealTime(float seconds) {
    auto [it, added] = real().try_emplace(seconds, sluice::WaitForSecondsRealtime{seconds});
    return it->second;
  }

 private:
  static std::map<float, sluice::WaitForSeconds>& scaled() {
    static std::map<float, sluice::WaitForSeconds> cache;
    return cache;
  }
  static std::map<float, sluice::WaitForSecondsRealtime>& real() {
    static std::map<float, sluice::WaitForSecondsRealtime> cache;
    return cache;
  }
};
