// Renders every sound variant and music track of the audio content to WAV files, for listening and
// inspection: sluice_render_audio OUT_DIR [CONTENT_DIR].
#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/audio/clip_bank.h"
#include "engine/audio/wav_writer.h"
#include "engine/scene/content.h"
#include "screens/audio_assistant_data.h"

namespace {

bool WriteClip(sluice::ClipId id, const std::filesystem::path& file) {
  const sluice::AudioClip* clip = sluice::ClipBank::Shared().Get(id);
  if (!clip) return false;
  std::string error;
  auto wav = sluice::WavWriter::Open(file, sluice::kAudioSampleRate, clip->channels, &error);
  if (!wav) {
    std::cerr << "sluice_render_audio: " << error << "\n";
    return false;
  }
  std::vector<int16_t> pcm(clip->samples.size());
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
  wav->Write(pcm);
  std::cout << file.string() << "  " << clip->seconds() << " s\n";
  return wav->Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: sluice_render_audio OUT_DIR [CONTENT_DIR]\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  sluice::Content content(argc == 3 ? argv[2] : SLUICE_CONTENT_DIR);
  const AudioAssistantData data = AudioAssistantData::Load(content, "Audio/AudioAssistantData");
  bool ok = true;
  for (const Sound& sound : data.sounds)
    for (size_t i = 0; i < sound.clips.size(); ++i)
      ok &= WriteClip(sound.clips[i], out / (ToString(sound.name) + "_" + std::to_string(i) + ".wav"));
  for (const MusicTrack& track : data.tracks) ok &= WriteClip(track.track, out / ("music_" + ToString(track.name) + ".wav"));
  return ok ? 0 : 1;
}
