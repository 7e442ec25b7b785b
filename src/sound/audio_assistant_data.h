// The audio content: music tracks and sound effects by name, each rendered once into the shared clip bank
// from its description in content (content/Audio/AudioAssistantData.json).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "sound/audio_names.h"

namespace sluice {
class Content;
}

struct MusicTrack {
  NameMusic name = NameMusic::None;
  sluice::ClipId track = sluice::kNoClip;
};

struct Sound {
  NameSound name = NameSound::NONE;
  std::vector<sluice::ClipId> clips;  // the variants
};

struct AudioAssistantData {
  std::vector<MusicTrack> tracks;
  std::vector<Sound> sounds;

  // The first Sound of that name, or nullptr.
  const Sound* GetSoundByName(NameSound name) const;

  // Reads the content at `path` and queues every clip for rendering in the background, effects first, in
  // the order listed (a clip rendered before is reused); a clip plays once it is rendered. Entries with
  // bad names or unusable descriptions are skipped with a log line.
  static AudioAssistantData Load(sluice::Content& content, const std::string& path);
};
