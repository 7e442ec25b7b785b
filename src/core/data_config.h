// Game-wide constants.
#pragma once

#include <map>
#include <string>
#include <vector>

// Holds fixed amounts and volumes plus two lookup tables. The size of the skin table matters
// beyond lookup: DataPlayer takes its size minus one, 14 here, as the highest skin index it
// accepts from the store.
struct DataConfig {
  static constexpr int AMOUNT_DIAMOND_BONUS_1_LVL = 5;
  static constexpr int AMOUNT_DIAMOND_TO_SKIP_LVL = 100;
  static constexpr float MUSIC_BG_VOLUME_MAX = 0.8f;
  static constexpr float MUSIC_VOLUME_MAX = 0.5f;
  static inline const std::vector<std::string> UPDATE_VERSION_NEED_CHANGE = {"1.1"};
  // Skin id → skin index.
  static inline const std::map<int, int> HASH_ID_SKIN = {
      {100, 0}, {101, 1}, {102, 2},  {103, 3},  {104, 4},  {105, 5},  {106, 6}, {107, 7},
      {108, 8}, {109, 9}, {110, 10}, {111, 11}, {112, 12}, {113, 13}, {114, 14}};
};
