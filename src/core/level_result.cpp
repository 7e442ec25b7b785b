#include "core/level_result.h"

namespace {
std::optional<GameOverState>& LastDecided() {
  static std::optional<GameOverState> last;
  return last;
}
LoseCause& LastLoseCause() {
  static LoseCause cause = LoseCause::UNKNOWN;
  return cause;
}
}  // namespace

void LevelResult::Decide(GameOverState state, LoseCause cause) {
  LastDecided() = state;
  LastLoseCause() = state == GameOverState::LOSE ? cause : LoseCause::UNKNOWN;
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
LoseCause LevelResult::LastCause() { return LastLoseCause(); }
void LevelResult::Reset() {
  LastDecided().reset();
  LastLoseCause() = LoseCause::UNKNOWN;
}
