// The running mini-game stage as the QA snapshot shows it: state, result, the living balls, the character
// and the pools.
#pragma once

#include <nlohmann/json.hpp>

// Null when no mini-game stage is loaded.
nlohmann::json MiniGameSnapshot();
