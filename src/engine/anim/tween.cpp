#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/app_config.h"

namespace sluice {

// One playable item: a value tween or a sequence. Time runs in cycles of CycleDuration(); the item renders
// its state for a position inside a cycle, so seeking anywhere on the timeline is stateless for values.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  virtual float CycleDuration() const = 0;
  virtual void Begin() {}
  virtual void Render(float cycleTime, int cycle) = 0;

  int Loops() const { return nested && loops < 0 ? 1 : loops; }
  float Total() const {
    const int n = Loops();
    return n < 0 ? std::numeric_limits<float>::infinity() : n * CycleDuration();
  }
  bool TargetGone() const { return hasTarget && target.expired(); }
  bool Active() const { return !killed && !finished; }

  // Shows the state `t` seconds after the delay; true once t reaches the end of the last cycle.
  bool Seek(float t) {
    const float cd = CycleDuration();
    const int n = Loops();
    if (n >= 0 && t >= Total()) {
      Render(cd, std::max(n, 1) - 1);
      return true;
    }
    if (cd <= 0) {
      Render(0, 0);
      return false;
    }
    const int cycle = static_cast<int>(t / cd);
    Render(t - cycle * cd, cycle);
    return false;
  }

  // Top-level clock: true when the tween reached its end during this step.
  bool Advance(float dt) {
    if (!started) {
      delayElapsed += dt;
      if (delayElapsed < delay) return false;
      dt = delayElapsed - delay;
      Start();
    }
    time += dt;
    return Seek(time);
  }

  // Driven by a parent sequence: `t` is the time since this item's slot on the parent timeline began.
  void SeekInSequence(float t, bool forward) {
    if (t < delay) {
      // Render the start once on the way back, then leave the value to the items that play now.
      if (!resting) Rewind();
      return;
    }
    resting = false;
    if (!started) Start();
    time = t - delay;
    if (!Seek(time)) {
      finished = false;
    } else if (!finished && forward) {
      finished = true;
      if (onComplete) onComplete();
    }
  }

  void Rewind() {
    if (started) Render(0, 0);
    finished = false;
    resting = true;
  }

  void Start() {
    started = true;
    Begin();
  }

  // Jumps to the final state of the last cycle (of the current one when looping forever).
  void RenderEnd() {
    if (!started) Start();
    const float cd = CycleDuration();
    const int n = Loops();
    const int cycle = n >= 0 ? std::max(n, 1) - 1 : (cd > 0 ? static_cast<int>(time / cd) : 0);
    Render(cd, cycle);
  }

  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float delay = 0;
  bool unscaled = false;
  std::function<void()> onComplete;
  std::weak_ptr<void> target;
  bool hasTarget = false;

  bool started = false;
  bool finished = false;
  bool killed = false;
  bool nested = false;  // owned and driven by a sequence
  bool resting = true;  // in a sequence, before its slot: showing its start value
  float delayElapsed = 0;
  float time = 0;  // since the delay ended
};

namespace {

using Vec3Getter = std::function<Vec3()>;
using Vec3Setter = std::function<void(Vec3)>;

class ValueTween : public TweenCore {
 public:
  ValueTween(Vec3Getter getter, Vec3Setter setter, Vec3 end, float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(std::max(duration, 0.0f)) {}

  float CycleDuration() const override { return duration_; }
  void Begin() override { start_ = getter_ ? getter_() : Vec3{}; }
  void Render(float cycleTime, int cycle) override {
    float p = duration_ > 0 ? cycleTime / duration_ : 1.0f;
    const Vec3 delta = end_ - start_;
    float offset = 0;
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1 - p;
    if (loopType == LoopType::Incremental) offset = static_cast<float>(cycle);
    if (setter_) setter_(start_ + delta * (offset + Evaluate(ease, p)));
  }

 private:
  Vec3Getter getter_;
  Vec3Setter setter_;
  Vec3 start_, end_;
  float duration_;
};

class PunchTween : public TweenCore {
 public:
  PunchTween(Vec3Getter getter, Vec3Setter setter, Vec3 punch, float duration, int vibrato, float elasticity)
      : getter_(std::move(getter)), setter_(std::move(setter)), punch_(punch), duration_(std::max(duration, 0.0f)),
        vibrato_(std::max(vibrato, 1)), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
    ease = Ease::Linear;
  }

  float CycleDuration() const override { return duration_; }
  void Begin() override { start_ = getter_ ? getter_() : Vec3{}; }
  void Render(float cycleTime, int) override {
    const float p = Evaluate(ease, duration_ > 0 ? cycleTime / duration_ : 1.0f);
    float swing = std::sin(kPi * static_cast<float>(vibrato_) * p);
    if (swing < 0) swing *= elasticity_;
    // (1 - p) decays the swings and makes the last frame land exactly on the start value.
    if (setter_) setter_(start_ + punch_ * (swing * (1 - p)));
  }

 private:
  Vec3Getter getter_;
  Vec3Setter setter_;
  Vec3 start_, punch_;
  float duration_;
  int vibrato_;
  float elasticity_;
};

}  // namespace

class SequenceCore : public TweenCore {
 public:
  struct Item {
    float start = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };

  float CycleDuration() const override { return duration_; }

  void Render(float cycleTime, int cycle) override {
    if (cycle != cycle_) {
      if (cycle > cycle_) {
        if (cycle_ >= 0) Play(duration_);
        // A long step that skips whole cycles still completes each once, so callbacks are never lost.
        for (int c = cycle_ + 1; c < cycle; ++c) {
          StartCycle(c);
          Play(duration_);
        }
      }
      StartCycle(cycle);
    }
    Play(cycleTime);
  }

  void Add(Item item, bool join) {
    item.start = join ? lastStart_ : duration_;
    if (item.tween) {
      item.tween->nested = true;
      duration_ = std::max(duration_, item.start + item.tween->delay + item.tween->Total());
    }
    lastStart_ = item.start;
    items_.push_back(std::move(item));
  }
  void AddInterval(float seconds) { duration_ += std::max(seconds, 0.0f); }

 private:
  bool Backwards(int cycle) const { return loopType == LoopType::Yoyo && cycle % 2 == 1; }

  void StartCycle(int cycle) {
    cycle_ = cycle;
    position_ = Backwards(cycle) ? std::numeric_limits<float>::infinity() : -1;
    if (Backwards(cycle)) return;
    // Rewind later items first so the earliest item's start value is the one left showing.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (Live(*it)) it->tween->Rewind();
    }
  }

  void Play(float cycleTime) {
    const bool forward = !Backwards(cycle_);
    const float t = forward ? cycleTime : duration_ - cycleTime;
    // Items not reached yet rewind first, latest first; then the rest play in timeline order, so the
    // value an earlier item hands on is overwritten by the item playing now.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (Live(*it) && t - it->start < it->tween->delay) it->tween->SeekInSequence(t - it->start, forward);
    }
    for (Item& item : items_) {
      if (item.tween) {
        if (Live(item) && t - item.start >= item.tween->delay) item.tween->SeekInSequence(t - item.start, forward);
      } else if (forward && item.callback && item.start > position_ && item.start <= cycleTime) {
        item.callback();
      }
    }
    position_ = cycleTime;
  }

  static bool Live(Item& item) {
    if (!item.tween || item.tween->killed) return false;
    if (item.tween->TargetGone()) {
      item.tween->killed = true;
      return false;
    }
    return true;
  }

  std::vector<Item> items_;
  float duration_ = 0;
  float lastStart_ = 0;
  int cycle_ = -1;
  float position_ = -1;  // last rendered position in the current cycle, for firing callbacks once
};

bool TweenHandle::IsActive() const {
  const auto core = Lock();
  return core && core->Active();
}

void TweenHandle::Kill(bool complete) {
  const auto core = Lock();
  if (!core || !core->Active()) return;
  if (!complete) {
    core->killed = true;
    return;
  }
  core->RenderEnd();
  core->finished = true;
  if (core->onComplete) core->onComplete();
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (const auto core = Lock()) core->ease = AppConfig::reducedMotion ? Calm(ease) : ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (const auto core = Lock()) {
    core->loops = count < 0 ? -1 : count;
    core->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (const auto core = Lock()) core->delay = std::max(seconds, 0.0f);
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  if (const auto core = Lock()) core->unscaled = unscaledTime;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (const auto core = Lock()) core->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetTarget(std::weak_ptr<void> token) {
  if (const auto core = Lock()) {
    core->target = std::move(token);
    core->hasTarget = true;
  }
  return *this;
}

namespace {

// A tween belongs to one timeline only, and never to itself.
bool CanAdopt(const std::shared_ptr<TweenCore>& self, const std::shared_ptr<TweenCore>& child) {
  return self && child && child != self && !child->nested && child->Active();
}

}  // namespace

Sequence& Sequence::Append(TweenHandle tween) {
  const auto self = std::static_pointer_cast<SequenceCore>(Lock());
  const auto child = tween.Lock();
  if (CanAdopt(self, child)) self->Add({0, child, nullptr}, false);
  return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
  const auto self = std::static_pointer_cast<SequenceCore>(Lock());
  const auto child = tween.Lock();
  if (CanAdopt(self, child)) self->Add({0, child, nullptr}, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (const auto self = std::static_pointer_cast<SequenceCore>(Lock())) self->AddInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (const auto self = std::static_pointer_cast<SequenceCore>(Lock())) self->Add({0, nullptr, std::move(callback)}, false);
  return *this;
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Add(std::shared_ptr<TweenCore> core) {
  tweens_.push_back(core);
  return TweenHandle(core);
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                             float duration) {
  return Add(std::make_shared<ValueTween>(
      [g = std::move(getter)] { return Vec3(g ? g() : 0.0f, 0, 0); },
      [s = std::move(setter)](Vec3 v) { if (s) s(v.x); }, Vec3(end, 0, 0), duration));
}

TweenHandle TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                             float duration) {
  return Add(std::make_shared<ValueTween>(
      [g = std::move(getter)] { return Vec3(g ? g() : Vec2{}, 0); },
      [s = std::move(setter)](Vec3 v) { if (s) s(v.xy()); }, Vec3(end, 0), duration));
}

TweenHandle TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                             float duration) {
  return Add(std::make_shared<ValueTween>(std::move(getter), std::move(setter), end, duration));
}

TweenHandle TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                                float duration, int vibrato, float elasticity) {
  // Reduced motion: the punch keeps its time (what waits on it still waits) but does not move.
  if (AppConfig::reducedMotion) punch = {0, 0, 0};
  return Add(std::make_shared<PunchTween>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity));
}

Sequence TweenManager::CreateSequence() {
  auto core = std::make_shared<SequenceCore>();
  tweens_.push_back(core);
  return Sequence(std::weak_ptr<TweenCore>(core));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  // Index loop over the count at entry: callbacks may append new tweens, which wait for the next Update.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    const std::shared_ptr<TweenCore> core = tweens_[i];
    if (!core->Active() || core->nested) continue;
    if (core->TargetGone()) {
      core->killed = true;
      continue;
    }
    if (core->Advance(core->unscaled ? unscaledDt : scaledDt)) {
      core->finished = true;
      if (core->onComplete) core->onComplete();
    }
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& core) { return !core->Active() || core->nested; });
}

void TweenManager::KillAll(bool complete) {
  const auto all = tweens_;
  for (const auto& core : all) {
    if (!core->nested) TweenHandle(core).Kill(complete);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& core) { return !core->Active() || core->nested; });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& core) {
    return core->Active() && !core->nested && !core->TargetGone();
  }));
}

}  // namespace sluice
