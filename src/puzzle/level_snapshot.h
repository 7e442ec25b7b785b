// The running level as the QA snapshot shows it: state, result, containers, sources and pins.
#pragma once

#include <nlohmann/json.hpp>

// Null when no level is loaded.
nlohmann::json LevelSnapshot();
