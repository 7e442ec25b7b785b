// An audio source: a channel on an object, with a clip, a volume, a mute switch and a loop flag, that plays
// its clip and one-shots over it through the engine's mixer. A muted source is silent but keeps playing.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/scene/game_object.h"

namespace sluice {

class AudioSource : public Component {
 public:
  ClipId clip() const { return clip_; }
  // A different clip stops the one playing.
  void SetClip(ClipId clip);
  // Starts the clip from its beginning (stopping it first if it plays).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip over whatever plays, once, at `volumeScale` of the source's volume.
  void PlayOneShot(ClipId clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void StopAll();
  // The clip is playing (not stopped, not paused, not at the end of a one-time play).
  bool isPlaying();

  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  void Deserialize(FieldReader& reader) override;
  void OnDestroy() override;

 private:
  BusId Bus();

  ClipId clip_ = kNoClip;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool paused_ = false;
  VoiceId voice_ = kNoVoice;
  BusId bus_ = -1;
};

}  // namespace sluice
