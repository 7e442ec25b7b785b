/*
 * Plays named clips by turning each track into a tween that writes to a transform or an alpha.
 * Deserialize fills the clip list, Start plays the automatic clip, and Play stops whatever runs,
 * resolves the targets and adds one tween per track plus one that times the whole clip and reports
 * its end. Position, scale and rotation are computed from a rest value captured at first touch, so
 * replays don't drift. The tweens point into clips and progress_, so neither may reallocate while
 * a clip plays.
 */
#include "engine/anim/clip_animation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace sluice {
namespace {

// A single number fills both components, so 0.5 becomes {0.5, 0.5}: a uniform scale, or an equal
// offset on x and y. On false, out is left as it was.
bool ReadPair(const nlohmann::json& j, Vec2& out) {
  if (j.is_number()) {
    out = {j.get<float>(), j.get<float>()};
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
  return false;
}

// t is not clamped: OutBack goes above 1 on its way, and the result has to pass b for the
// overshoot to show.
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace

// The end of the latest track: delay plus duration of 0.1 + 0.4 and 0 + 0.3 give 0.5. Without
// tracks it is 0.
float ClipAnimation::Clip::Length() const {
  float length = 0;
  for (const Track& t : tracks) length = std::max(length, t.delay + t.duration);
  return length;
}

// An entry is not updated once made: with a rest x of 100 and an offset from -50 to 0, a replay
// starts at 50 wherever an interrupted play left the object. The pointer goes into rests_, so
// adding another object may invalidate it.
const ClipAnimation::Rest* ClipAnimation::RestOf(GameObject& object) {
  for (const Rest& r : rests_)
    if (r.object.Get() == &object) return &r;
  const Transform& t = object.transform();
  rests_.push_back({Ref<GameObject>(&object), t.localPosition, t.localScale, t.localEulerAngles.z});
  return &rests_.back();
}

// Rotation and Alpha read only x. Alpha is written as an absolute value, to the CanvasGroup first
// and to the UICanvas only when there is no group.
void ClipAnimation::Apply(const Track& track, GameObject& object, float t) {
  const Rest* rest = RestOf(object);
  Transform& transform = object.transform();
  const Vec2 v = Lerp(track.from, track.to, t);
  switch (track.property) {
    case Track::Property::Offset:
      transform.localPosition = {rest->position.x + v.x, rest->position.y + v.y, rest->position.z};
      break;
    case Track::Property::Scale:
      transform.localScale = {rest->scale.x * v.x, rest->scale.y * v.y, rest->scale.z};
      break;
    case Track::Property::Rotation: transform.localEulerAngles.z = rest->rotation + v.x; break;
    case Track::Property::Alpha:
      if (auto* group = object.GetComponent<CanvasGroup>()) group->alpha = v.x;
      else if (auto* canvas = object.GetComponent<UICanvas>()) canvas->alpha = v.x;
      break;
  }
}

// A track whose target is missing is logged and skipped, yet it still counts towards the clip's
// length, and the result is still true.
bool ClipAnimation::Play(const std::string& name) {
  auto clip = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; });
  if (clip == clips.end()) {
    LogWarning("clip animation on '" + gameObject().name + "': no clip '" + name + "'");
    return false;
  }
  Stop();
  current_ = &*clip;
  playing_ = name;
  TweenManager& tweens = engine().tweens();
  // Sized once before the loop, because each tween keeps a pointer to its own element.
  progress_.assign(clip->tracks.size(), 0.0f);
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    const Track& track = clip->tracks[i];
    GameObject* target = FindByPath(&gameObject(), track.target);
    if (!target) {
      LogWarning("clip '" + name + "' on '" + gameObject().name + "': no object '" + track.target + "'");
      continue;
    }
    Apply(track, *target, 0);  // waiting out its delay, a track already shows its first value
    Ref<GameObject> ref(target);
    float* progress = &progress_[i];
    tweens_.push_back(tweens
                          .To([progress] { return *progress; },
                              [this, &track, ref, progress](float t) {
                                *progress = t;
                                // The tween runs linearly from 0 to 1 and the track's curve is
                                // applied here, so progress_ holds plain time.
                                if (GameObject* o = ref.Get()) Apply(track, *o, Evaluate(track.ease, t));
                              },
                              1.0f, std::max(track.duration, 0.0001f))
                          .SetEase(Ease::Linear)
                          .SetDelay(track.delay)
                          .SetUpdate(true)
                          .SetTarget(target->LifeToken()));
  }
  // This tween changes nothing and only marks the clip's end; the floor keeps its length positive
  // even for a clip without tracks.
  end_ = tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, std::max(clip->Length(), 0.0001f))
             .SetUpdate(true)
             .SetTarget(LifeToken())
             .OnComplete([this, name] {
               // State is cleared before the callback, so an onClipEnd that plays another clip
               // doesn't have the new state wiped.
               tweens_.clear();
               current_ = nullptr;
               playing_.clear();
               if (onClipEnd) onClipEnd(name);
             });
  return true;
}

void ClipAnimation::Stop(bool complete) {
  if (complete && current_) {
    // Progress 1 needs no easing, as each curve ends at exactly 1.
    for (const Track& track : current_->tracks)
      if (GameObject* target = FindByPath(&gameObject(), track.target)) Apply(track, *target, 1);
  }
  for (TweenHandle& t : tweens_) t.Kill();
  tweens_.clear();
  end_.Kill();
  current_ = nullptr;
  playing_.clear();
}

void ClipAnimation::Start() {
  if (!playAutomatically.empty()) Play(playAutomatically);
}

void ClipAnimation::Deserialize(FieldReader& r) {
  r.Field("playAutomatically", playAutomatically);
  nlohmann::json list;
  r.Field("clips", list);
  if (list.is_null()) return;
  if (!list.is_array()) {
    r.Bad("clips", "expected a list of clips");
    return;
  }
  clips.clear();
  for (const nlohmann::json& c : list) {
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
      r.Bad("clips", "a clip needs a \"name\"");
      continue;
    }
    Clip clip{c["name"].get<std::string>(), {}};
    const nlohmann::json tracks = c.contains("tracks") && c["tracks"].is_array() ? c["tracks"] : nlohmann::json::array();
    for (const nlohmann::json& t : tracks) {
      Track track;
      static const std::pair<const char*, Track::Property> properties[] = {
          {"offset", Track::Property::Offset}, {"scale", Track::Property::Scale},
          {"rotation", Track::Property::Rotation}, {"alpha", Track::Property::Alpha}};
      const std::string property =
          t.is_object() && t.contains("property") && t["property"].is_string() ? t["property"].get<std::string>() : "";
      auto known = std::find_if(std::begin(properties), std::end(properties),
                                [&](const auto& p) { return property == p.first; });
      bool unknownEase = false;
      // The contains checks come first because reading a missing key of a const object is not
      // allowed.
      if (known == std::end(properties) || !t.contains("from") || !t.contains("to") || !ReadPair(t["from"], track.from) ||
          !ReadPair(t["to"], track.to)) {
        r.Bad("clips", "clip '" + clip.name + "': a track needs a known \"property\" and numbers \"from\" and \"to\"");
        continue;
      }
      track.property = known->second;
      // value() throws when a key holds the wrong type; that drops this track and keeps the rest
      // of the clip.
      try {
        track.target = t.value("target", "");
        track.delay = t.value("delay", 0.0f);
        track.duration = t.value("duration", 0.3f);
        track.ease = ParseEase(t.value("ease", "OutQuad"), &unknownEase);
      } catch (const nlohmann::json::exception&) {
        r.Bad("clips", "clip '" + clip.name + "': \"target\" and \"ease\" are text, \"delay\" and \"duration\" numbers");
        continue;
      }
      if (unknownEase) r.Bad("clips", "clip '" + clip.name + "': unknown ease; using the default");
      clip.tracks.push_back(track);
    }
    clips.push_back(std::move(clip));
  }
}

}  // namespace sluice
