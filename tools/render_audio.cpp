// Renders every sound variant and music track of the audio content to WAV files, for listening and
// inspection: sluice_render_audio [--content-dir DIR] OUT_DIR (the older OUT_DIR CONTENT_DIR still works).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/clip_bank.h"
#include "engine/audio/wav_writer.h"
#include "engine/base/command_line.h"
#include "engine/scene/content.h"
#include "sound/audio_assistant_data.h"

namespace {

// Clips render in the background: each is waited for before it is written.
bool WriteClip(sluice::ClipId id, const std::filesystem::path& file) {
  const sluice::PcmClip* clip = sluice::ClipBank::Shared().Await(id);
  if (!clip) {
    std::cerr << "sluice_render_audio: " << file.string() << ": the clip rendered empty; not written\n";
    return false;
  }
  std::string error;
  auto wav = sluice::WavWriter::Open(file, sluice::kAudioSampleRate, clip->channels, &error);
  if (!wav) {
    std::cerr << "sluice_render_audio: " << error << "\n";
    return false;
  }
  wav->Write(clip->samples);
  std::cout << file.string() << "  " << clip->seconds() << " s\n";
  return wav->Close();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path requested;
  std::vector<std::string> args;
  // The older spelling OUT_DIR CONTENT_DIR names the folder second.
  if (!sluice::CommandLine().ContentDir(requested).Positionals(args).Parse(argc, argv) || args.empty() ||
      args.size() > (requested.empty() ? 2u : 1u)) {
    std::cerr << "usage: sluice_render_audio [--content-dir DIR] OUT_DIR\n";
    return 2;
  }
  if (args.size() == 2) requested = args[1];
  const auto contentDir = sluice::FindContentDirOrSay(requested, "sluice_render_audio");
  if (!contentDir) return 2;
  const std::filesystem::path out = args[0];
  std::filesystem::create_directories(out);
  sluice::Content content(*contentDir);
  const AudioAssistantData data = AudioAssistantData::Load(content, "Audio/AudioAssistantData");
  bool ok = true;
  for (const Sound& sound : data.sounds)
    for (size_t i = 0; i < sound.clips.size(); ++i)
      ok &= WriteClip(sound.clips[i], out / (ToString(sound.name) + "_" + std::to_string(i) + ".wav"));
  for (const MusicTrack& track : data.tracks) ok &= WriteClip(track.track, out / ("music_" + ToString(track.name) + ".wav"));
  return ok ? 0 : 1;
}
