// Every clip the shipped audio content renders, sound variants and songs alike: none carries a DC offset,
// which a speaker would turn into a thump at the clip's start and end and which wastes headroom.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/clip_bank.h"
#include "engine/scene/content.h"
#include "sound/audio_assistant_data.h"

namespace {

struct NamedClip {
  std::string name;
  sluice::ClipId id;
};

TEST(AudioContentTest, NoShippedClipHasADcOffset) {
  sluice::Content content(std::filesystem::path(SLUICE_TEST_DIR) / ".." / "content");
  const AudioAssistantData data = AudioAssistantData::Load(content, "Audio/AudioAssistantData");
  std::vector<NamedClip> clips;
  for (const Sound& sound : data.sounds)
    for (size_t i = 0; i < sound.clips.size(); ++i) clips.push_back({ToString(sound.name) + "_" + std::to_string(i), sound.clips[i]});
  for (const MusicTrack& track : data.tracks) clips.push_back({"music_" + ToString(track.name), track.track});
  ASSERT_GE(clips.size(), 17u);
  for (const NamedClip& c : clips) {
    const sluice::PcmClip* clip = sluice::ClipBank::Shared().Await(c.id);
    ASSERT_NE(clip, nullptr) << c.name;
    for (int channel = 0; channel < clip->channels; ++channel) {
      double sum = 0;
      for (size_t i = channel; i < clip->samples.size(); i += clip->channels) sum += clip->Sample(i);
      const double mean = sum / static_cast<double>(clip->frames());
      EXPECT_LE(std::abs(mean), 0.01) << c.name << " channel " << channel;
    }
  }
}

}  // namespace
