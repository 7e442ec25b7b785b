/*
 * Plays a named clip by starting its ClipTracks throughout the object's subtree and timing their
 * common end. Each track reports how long it will run; the longest time drives one coroutine that
 * calls onClipEnd.
 */
#include "ui/clip_animation.h"

#include <algorithm>

#include "core/yielders.h"
#include "engine/base/log.h"
#include "engine/scene/registry.h"
#include "ui/clip_track.h"

namespace {
// Walks depth first, taking an object's own tracks before those of its children.
void Collect(sluice::GameObject& object, const std::string& clip, std::vector<ClipTrack*>& out) {
  for (auto& c : object.components())
    if (auto* track = dynamic_cast<ClipTrack*>(c.get()); track && std::ranges::find(track->clips, clip) != track->clips.end()) out.push_back(track);
  for (sluice::Transform* child : object.transform().children()) Collect(child->gameObject(), clip, out);
}
}  // namespace

bool ClipAnimation::Play(const std::string& clip) {
  std::vector<ClipTrack*> tracks;
  Collect(gameObject(), clip, tracks);
  // Drops the pending end of an earlier Play, which would otherwise call onClipEnd in the middle
  // of the new run.
  if (ending_) StopCoroutine(ending_);
  float end = 0;
  // An endless track returns -1, which never beats the starting 0, so only finite tracks set the
  // end time.
  for (ClipTrack* track : tracks) end = std::max(end, track->Play());
  if (tracks.empty()) sluice::LogWarning("clip animation: no track of clip '" + clip + "' on '" + gameObject().name + "'");
  ending_ = StartCoroutine(EndAfter(end));
  return !tracks.empty();
}

sluice::Routine ClipAnimation::EndAfter(float seconds) {
  if (seconds > 0) co_await Yielders::Get(seconds);
  if (onClipEnd) onClipEnd();
}

void ClipAnimation::OnEnable() {
  if (!autoPlay.empty()) Play(autoPlay);
}

void ClipAnimation::Deserialize(sluice::FieldReader& r) { r.Field("autoPlay", autoPlay); }
