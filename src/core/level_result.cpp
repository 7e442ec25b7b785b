/*
 * Remembers the latest decision and its score in function-local statics and tells the listeners.
 * Decide stores both before it invokes them, so a listener can already read Last and LastScore for
 * the level just ended.
 */
#include "core/level_result.h"

#include <cmath>

namespace {
std::optional<GameOverState>& LastDecided() {
  static std::optional<GameOverState> last;
  return last;
}
LevelScore& LastScored() {
  static LevelScore score;
  return score;
}
}  // namespace

LevelScore LevelScore::Whole(GameOverState state) { return {state == GameOverState::WIN ? 3 : 0}; }

int LevelScore::StarsForShare(float worstShare) {
  // NaN or an infinite share counts as pure and gives 3 stars; 0.96 gives 2 and 0.94 gives 1.
  if (!std::isfinite(worstShare) || worstShare >= 1) return 3;
  return worstShare >= kTwoStarShare ? 2 : 1;
}

void LevelResult::Decide(GameOverState state, std::optional<LevelScore> score) {
  LastDecided() = state;
  LastScored() = score.value_or(LevelScore::Whole(state));
  // A win never carries a cause, even when the caller's score came with one.
  if (state == GameOverState::WIN) LastScored().cause = LoseCause::UNKNOWN;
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
LevelScore LevelResult::LastScore() { return LastScored(); }
// Clears only the decision and score; subscribers of both lists stay.
void LevelResult::Reset() {
  LastDecided().reset();
  LastScored() = {};
}
