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

// What the player made of a decided level: the stars earned (1 to 3 on a win, 0 on a loss) and, for a loss,
// why it was lost.
struct LevelScore {
  int stars = 0;
  LoseCause cause = LoseCause::UNKNOWN;

  // A level decided with no measure of its own (the mini-game): a win is worth every star.
  static LevelScore Whole(GameOverState state);
  // A won level's stars by the share of their own colour in the cup holding the least of it: every cup
  // pure is 3, every cup at least kTwoStarShare its own colour is 2, anything less 1.
  static int StarsForShare(float worstShare);
  static constexpr float kTwoStarShare = 0.95f;
};

class LevelResult {
 public:
  // Gameplay: the level is decided. Kept as Last() even where nobody settles it (a level without a director).
  static void Decide(GameOverState state, std::optional<LevelScore> score = std::nullopt);
  static Multicast<GameOverState>& Decided();  // the director listens
  static Multicast<GameOverState>& Settled();  // the screens listen
  // The last level decided, for the snapshot and tests.
  static std::optional<GameOverState> Last();
  // The score of the last level decided (the whole score for a level that gave none).
  static LevelScore LastScore();
  // Why the last level decided was lost, where its mode knew (UNKNOWN for a win).
  static LoseCause LastCause() { return LastScore().cause; }
  static void Reset();
};
