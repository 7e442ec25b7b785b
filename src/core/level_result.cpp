#include "core/level_result.h"

namespace {
std::optional<GameOverState>& LastDecided() {
  static std::optional<GameOverState> last;
  return last;
}
}  // namespace

void LevelResult::Decide(GameOverState state) {
  LastDecided() = state;
  Decided().Invoke(state);
}

Multicast<GameOverState>& LevelResult::Decided() {
  static Multicast<GameOverState> decided;
  return decided;
}

Multicast<GameOverState>& LevelResult::Settled() {
  static Multicast<GameOverState> settled;
  return settled;
}

std::optional<GameOverState> LevelResult::Last() { return LastDecided(); }
void LevelResult::Reset() { LastDecided().reset(); }
