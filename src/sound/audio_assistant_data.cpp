/*
 * Builds the tables of sounds and music tracks from a JSON description. Load walks "sounds" and
 * then "tracks"; the two render helpers parse each description at once, queue its rendering in the
 * shared ClipBank and hand back an id. The tables can thus be complete while clips are still
 * rendering. An entry with an unknown name is reported and skipped, and the rest still loads.
 */
#include "sound/audio_assistant_data.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_json.h"
#include "engine/audio/clip_bank.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/synth.h"
#include "engine/base/log.h"
#include "engine/scene/content.h"

using sluice::AudioJson;
using sluice::ClipBank;
using sluice::ClipId;

namespace {

// A clip is known by its description: the same description renders once per process. Descriptions are read
// here, so a bad one is skipped at once; the rendering itself happens in the background.
ClipId RenderSound(const nlohmann::json& description, const std::string& where) {
  // The prefix keeps a sound and a song with identical text apart in the bank they share.
  const std::string key = "sound:" + description.dump();
  if (const ClipId known = ClipBank::Shared().Find(key)) return known;
  auto sound = sluice::ParseSoundJson(description, where);
  if (!sound) return sluice::kNoClip;
  // The parsed sound is moved into the job, which may run after the JSON is gone.
  return ClipBank::Shared().InternInBackground(key, [sound = std::move(*sound)] { return sluice::RenderSound(sound); });
}

ClipId RenderTrack(sluice::Content& content, const nlohmann::json& track, const std::string& where) {
  std::shared_ptr<const nlohmann::json> song;
  std::string at = where;
  // A string is the content path of a song, anything else the song itself; `at` follows, so parse
  // messages name the song's own file.
  if (track.is_string()) {
    at = track.get<std::string>();
    song = content.LoadJson(at);
    if (!song) return sluice::kNoClip;
  } else {
    song = std::make_shared<const nlohmann::json>(track);
  }
  // Keyed by content, not path: two files holding the same song share one clip.
  const std::string key = "song:" + song->dump();
  if (const ClipId known = ClipBank::Shared().Find(key)) return known;
  auto parsed = sluice::ParseSong(*song, at);
  if (!parsed) return sluice::kNoClip;
  // A song takes tens of milliseconds to render: it renders off the start, and plays once it is done.
  return ClipBank::Shared().InternInBackground(key, [parsed = std::move(*parsed)] { return sluice::RenderSongPcm(parsed); });
}

}  // namespace

// With duplicate names the first entry wins. The pointer leads into `sounds`, so changing that
// vector invalidates it.
const Sound* AudioAssistantData::GetSoundByName(NameSound name) const {
  for (const Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

AudioAssistantData AudioAssistantData::Load(sluice::Content& content, const std::string& path) {
  AudioAssistantData data;
  auto json = content.LoadJson(path);
  if (!json) return data;
  const auto started = std::chrono::steady_clock::now();
  AudioJson root(*json, path);

  const nlohmann::json* sounds = root.Member("sounds");
  for (size_t i = 0; sounds && sounds->is_array() && i < sounds->size(); ++i) {
    // The third entry of "Audio/AudioAssistantData" is reported as
    // "Audio/AudioAssistantData.sounds[2]".
    const std::string where = path + ".sounds[" + std::to_string(i) + "]";
    AudioJson entry((*sounds)[i], where);
    std::string name;
    entry.Text("name", name);
    const auto sound = NameSoundFromString(name);
    if (!sound) {
      entry.Bad("no sound named '" + name + "'; skipped");
      continue;
    }
    Sound s{*sound, {}};
    const nlohmann::json* clips = entry.Member("clips");
    // A clip that fails to parse closes the gap: if the second of three is bad, the third becomes
    // index 1. The sound stays even with no clips, and Shot then plays nothing.
    for (size_t k = 0; clips && clips->is_array() && k < clips->size(); ++k)
      if (ClipId id = RenderSound((*clips)[k], where + ".clips[" + std::to_string(k) + "]")) s.clips.push_back(id);
    data.sounds.push_back(std::move(s));
  }

  const nlohmann::json* tracks = root.Member("tracks");
  for (size_t i = 0; tracks && tracks->is_array() && i < tracks->size(); ++i) {
    const std::string where = path + ".tracks[" + std::to_string(i) + "]";
    AudioJson entry((*tracks)[i], where);
    std::string name;
    entry.Text("name", name);
    const auto music = NameMusicFromString(name);
    // None is refused because PlayMusic takes it as the request for silence.
    if (!music || *music == NameMusic::None) {
      entry.Bad("no music track named '" + name + "'; skipped");
      continue;
    }
    const nlohmann::json* track = entry.Member("track");
    const ClipId id = track ? RenderTrack(content, *track, where + ".track") : sluice::kNoClip;
    if (id == sluice::kNoClip) {
      entry.Bad("no playable track; skipped");
      continue;
    }
    // A name may repeat: PlayMusic draws one of its tracks at random.
    data.tracks.push_back({*music, id});
  }
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  sluice::LogInfo("audio: " + path + " ready in " + std::to_string(static_cast<int>(ms)) + " ms (" +
                  std::to_string(ClipBank::Shared().size()) + " clips in the bank)");
  return data;
}
