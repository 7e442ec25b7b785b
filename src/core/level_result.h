// "Level decided", the one way gameplay ends a level. The level controller and the mini-game raise it when
// the end screen is due; the director settles it (pays the win, advances the stage, stores both together) and
// raises "level settled", which the HUD turns into the game-over screen. Screens show; they never pay.
#pragma once

#include <cstdint>
#include <optional>

#include "core/event_manager.h"

enum class GameOverState : int32_t { WIN = 0, LOSE = 1 };
// Why a level was lost, where the mode knows: the end screen words its message by it.
enum class LoseCause : int32_t { UNKNOWN = 0, OUT_OF_LIQUID = 1, WRONG_COLOUR = 2 };

class LevelResult {
 public:
  // Gameplay: the level is decided. Kept as Last() even where nobody settles it (a level without a director).
  static void Decide(GameOverState state, LoseCause cause = LoseCause::UNKNOWN);
  static Multicast<GameOverState>& Decided();  // the director listens
  static Multicast<GameOverState>& Settled();  // the screens listen
  // The last level decided, for the snapshot and tests.
  static std::optional<GameOverState> Last();
  static LoseCause LastCause();
  static void Reset();
};
