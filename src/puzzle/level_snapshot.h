// The running level as the QA snapshot shows it: state, result, containers, sources, pins, the figures who
// must stay dry and the kinds of element the level holds.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sluice {
class GameObject;
}

// Null when no level is loaded.
nlohmann::json LevelSnapshot();

// The kinds of element below `root` by their content names ("pin", "slider", "fire", "lava", ...), each once,
// sorted.
std::vector<std::string> LevelElementKinds(const sluice::GameObject& root);
