// Named intro and outro motions made of tweens, in the manner of a legacy animation component: each clip
// moves, scales, turns or fades objects of the subtree from one value to another, every track with its own
// delay, length and easing, and tells `onClipEnd` when its last track has finished. Clips run in unscaled
// time, so they play under a paused game.
//
// Content: "clips": [{"name": "Show", "tracks": [{"target": "Content/Title", "property": "scale",
//   "from": [0, 0], "to": [1, 1], "delay": 0.1, "duration": 0.4, "ease": "OutBack"}, ...]}]
// target: a path of names below this object ("" or "." is the object itself); property: "offset" (pixels or
// units added to the authored position), "scale" (times the authored scale), "rotation" (degrees added to
// the authored z angle) or "alpha" (of the target's CanvasGroup or UICanvas). Numbers or [x, y] pairs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {

class ClipAnimation : public Component {
 public:
  struct Track {
    std::string target;
    enum class Property { Offset, Scale, Rotation, Alpha } property = Property::Offset;
    Vec2 from, to;
    float delay = 0, duration = 0.3f;
    Ease ease = Ease::OutQuad;
  };
  struct Clip {
    std::string name;
    std::vector<Track> tracks;
    float Length() const;
  };

  std::vector<Clip> clips;
  std::string playAutomatically;  // a clip played when the object is first enabled; empty plays nothing
  std::function<void(const std::string& clip)> onClipEnd;

  // Starts a clip from its beginning, stopping the one playing; false for an unknown name.
  bool Play(const std::string& name);
  // Stops the clip playing; with complete, every track jumps to its end value first (no onClipEnd).
  void Stop(bool complete = false);
  bool IsPlaying() const { return end_.IsActive(); }
  const std::string& playingClip() const { return playing_; }

  void Start() override;
  void Deserialize(FieldReader& reader) override;

 private:
  // The authored value of a target, captured the first time a clip touches it.
  struct Rest {
    Ref<GameObject> object;
    Vec3 position, scale;
    float rotation = 0;
  };
  const Rest* RestOf(GameObject& object);
  void Apply(const Track& track, GameObject& object, float t);

  std::vector<Rest> rests_;
  std::vector<TweenHandle> tweens_;
  std::vector<float> progress_;
  TweenHandle end_;
  std::string playing_;
  const Clip* current_ = nullptr;
};

}  // namespace sluice
