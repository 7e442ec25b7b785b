// One stage of the catalogue: which mode it plays and which level of that mode.
#pragma once

#include <cstdint>

struct StageData {
  enum class StageType : int32_t { Tugline = 0, Ball_Blast = 1 };
  StageType stageType = StageType::Tugline;
  int32_t indexLevelToLoad = 0;
};
