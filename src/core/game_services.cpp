/*
 * Keeps the set in one function-local static, so a reference from Current sees later Publish and
 * Withdraw calls.
 */
#include "core/game_services.h"

namespace {
GameServices& Running() {
  static GameServices services;
  return services;
}
}  // namespace

const GameServices& GameServices::Current() { return Running(); }
void GameServices::Publish(const GameServices& services) { Running() = services; }
void GameServices::Withdraw() { Running() = {}; }
