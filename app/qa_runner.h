// Plays a parsed QA script against the running game, one frame at a time.
#pragma once

#include <functional>
#include <vector>

#include "core/scene_request.h"
#include "engine/scene/game_object.h"
#include "qa_script.h"

namespace sluice {
class Engine;
}

class QaRunner {
 public:
  // `screenshot` renders the current frame to a file and returns false with a message on failure.
  QaRunner(std::vector<QaCommand> commands, std::function<bool(const std::string&)> screenshot);

  // A wait that needs game time to pass ends with an error once game time has stood still for this long in
  // unscaled time: far longer than any freeze the game makes on its own (a rewarded video's 6 s), so only a
  // time scale left at 0 gets there, and the script does not hang on it.
  static constexpr double kFrozenSeconds = 120;

  // Runs the commands due before the next frame; false once the script has ended.
  bool BeforeFrame(sluice::Engine& engine);
  int failures() const { return failures_; }
  int errors() const { return errors_; }

 private:
  bool Execute(const QaCommand& c, sluice::Engine& engine);  // false: wait before the next command
  void Fail(const QaCommand& c, const std::string& message);
  // True while the start scene still stands: the command is put back to be run again next frame.
  bool RetryAfterStart(sluice::Engine& engine);
  // Waits before the next command until `scene` has replaced the current one (at most 10 s of game time, so
  // a full-screen ad that freezes the load meanwhile does not count against it).
  void AwaitScene(sluice::Engine& engine, const std::string& scene);
  // A play aid's scene, opened at once through the director and waited for; true (an error) without one.
  bool OpenGameplay(const QaCommand& c, sluice::Engine& engine, SceneRequest request);
  void WatchGameTime(const sluice::Engine& engine);
  bool GameTimeFrozen(const sluice::Engine& engine);
  std::vector<QaCommand> commands_;
  std::function<bool(const std::string&)> screenshot_;
  size_t next_ = 0;
  long waitUntilFrame_ = -1;
  double waitUntilTime_ = -1;
  double waitUntilReal_ = -1;
  bool releasePending_ = false;
  bool loadPending_ = false;
  std::string pendingScene_;                // the scene a play command waits for
  sluice::Ref<sluice::GameObject> leaving_;  // an object of the scene being left: gone once the load is done
  double loadDeadline_ = 0;  // game time
  double lastGameTime_ = 0;
  double gameTimeMovedAt_ = 0;  // unscaled time
  int failures_ = 0;
  int errors_ = 0;
};
