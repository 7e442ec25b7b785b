#include "screens/ui_game_over.h"

#include "core/utils.h"

namespace {
std::optional<GameOverState>& Last() {
  static std::optional<GameOverState> last;
  return last;
}
}  // namespace

void UI_GameOver::OpenGameOver(GameOverState state) {
  Last() = state;
  FunctionHelper::ShowDebug(state == GameOverState::WIN ? "game over: WIN" : "game over: LOSE");
}

std::optional<GameOverState> UI_GameOver::lastOpened() { return Last(); }
void UI_GameOver::Reset() { Last().reset(); }
