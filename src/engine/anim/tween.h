// Tweening: values animated through getter/setter pairs, with easing, loops, delays, sequences and punches.
// A TweenManager owns every live tween; callers hold TweenHandles, which stay safe after the tween died.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/base/math.h"

namespace sluice {

enum class LoopType {
  Restart,      // every cycle runs from the start value to the end value
  Yoyo,         // odd cycles run back from the end value to the start value
  Incremental,  // every cycle adds (end - start) on top of the previous one
};

class TweenCore;

// A weak reference to a tween or sequence. Every call on a handle whose tween is gone (finished, killed,
// never created) is a no-op, so a handle can be kept around freely. Options are chainable and meant to be
// set right after creation, before the first Update.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Alive and not yet finished or killed.
  bool IsActive() const;
  // Stops the tween. With complete = false the value stays where it is and OnComplete does not run; with
  // complete = true it jumps to its final value and OnComplete runs (an endless loop ends its current cycle).
  void Kill(bool complete = false);

  TweenHandle& SetEase(Ease ease);              // default OutQuad
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);  // count -1 loops forever
  TweenHandle& SetDelay(float seconds);         // waited once, before the first cycle
  TweenHandle& SetUpdate(bool unscaledTime);    // true: advances with unscaled (real) time
  TweenHandle& OnComplete(std::function<void()> callback);
  // Binds the tween's life to an object: once the token expires the tween is killed without completing.
  TweenHandle& SetTarget(std::weak_ptr<void> token);

 protected:
  friend class TweenManager;
  friend class Sequence;
  explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<TweenCore> Lock() const { return core_.lock(); }

 private:
  std::weak_ptr<TweenCore> core_;
};

// Tweens laid out on one timeline. Append places an item after everything so far, Join starts it together
// with the previously appended item. A tween added to a sequence leaves the manager's top level: the sequence
// drives it, and its own delay, loops (an endless count plays once here) and OnComplete still apply.
// Sequence loops: Restart and Incremental replay the timeline, Yoyo plays it backwards on odd cycles
// (callbacks fire only when playing forwards).
class Sequence : public TweenHandle {
 public:
  Sequence() = default;

  Sequence& Append(TweenHandle tween);
  Sequence& Join(TweenHandle tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);

 private:
  friend class TweenManager;
  using TweenHandle::TweenHandle;
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Animates from the getter's value at the tween's start (its first update after the delay) to `end`.
  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
  TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  // Oscillates around the start value toward `punch` and back, `vibrato` swings decaying to rest exactly at
  // the start; `elasticity` (0..1) scales the swings past the start to the opposite side.
  TweenHandle Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                    int vibrato = 10, float elasticity = 1);
  Sequence CreateSequence();

  // Advances every top-level tween by its chosen clock. Callbacks may create or kill tweens; tweens created
  // during an Update first advance on the next one.
  void Update(float scaledDt, float unscaledDt);
  void KillAll(bool complete = false);
  // Live top-level tweens and sequences.
  int ActiveCount() const;

 private:
  TweenHandle Add(std::shared_ptr<TweenCore> core);

  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace sluice
