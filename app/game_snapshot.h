// The state snapshot the QA driver dumps and checks: frame, time, scene, profile, prefs, analytics, level.
#pragma once

#include <nlohmann/json.hpp>

namespace sluice {
class Engine;
}

nlohmann::json GameSnapshot(sluice::Engine& engine);
