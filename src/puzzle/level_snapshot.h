// The running level as the QA snapshot shows it: state, result, containers, sources, pins and the kinds of
// element it holds.
#pragma once

#include <nlohmann/json.hpp>

namespace sluice {
class GameObject;
}

// Null when no level is loaded.
nlohmann::json LevelSnapshot();
// The names of the kinds of element under a level's root ("pin", "slider", ..., "lava", "mix").
nlohmann::json ElementKinds(const sluice::GameObject& root);
