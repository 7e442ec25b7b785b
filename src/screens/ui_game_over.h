// The game-over screen's entry point, as both modes call it when a level is decided.
#pragma once

#include <cstdint>
#include <optional>

enum class GameOverState : int32_t { WIN = 0, LOSE = 1 };

class UI_GameOver {
 public:
  // Opens the game-over layer in the given state. The result is kept so the level's snapshot shows it.
  static void OpenGameOver(GameOverState state);
  static std::optional<GameOverState> lastOpened();
  static void Reset();
};
