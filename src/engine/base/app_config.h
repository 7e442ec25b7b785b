// Where this run keeps its files and how its local services behave; set once by the program at start-up.
#pragma once

#include <filesystem>

namespace sluice {

struct AppConfig {
  static inline std::filesystem::path dataDir;  // empty: nothing is written (unit tests)
  static inline int analyticsDependencyStatus = 0;  // what the local analytics check reports; 0 = available
  static inline bool headless = false;
  static inline bool reducedMotion = false;  // the player asked for no shaking, bouncing or long motion
};

}  // namespace sluice
