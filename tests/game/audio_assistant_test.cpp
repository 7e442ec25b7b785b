// The audio controller's rules on the real audio content: the mix window, the cross-fade's timing, the
// stored switches and volumes, and the settings buttons.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/ui/ui.h"
#include "game_fixture.h"
#include "screens/button_sound.h"
#include "screens/mute_button.h"
#include "sound/audio_assistant.h"

namespace {

using sluice::AudioSource;

// Each test builds its own controller with Make, drives it a frame at a time, then judges it by
// its play counts, its sources and the mixer's output.
class AudioAssistantTest : public GameFixture {
 protected:
  // The controller shares its object with two sources, one looping and one not. InitConstant is
  // called by hand before the controller is handed over, so tests that need stored preferences
  // must write them before calling this.
  AudioAssistant& Make() {
    sluice::GameObject* o = Spawn({{"name", "Director"},
                                   {"components", {{{"type", "AudioSource"}, {"loop", true}},
                                                   {{"type", "AudioSource"}},
                                                   {{"type", "AudioAssistant"}}}}});
    auto* audio = o->GetComponent<AudioAssistant>();
    audio->InitConstant();
    return *audio;
  }
  // Goes through the static instance, so Make has to run first. A sound never played has no entry
  // and reads as 0; at() alone would throw for it.
  int Played(NameSound s) {
    const auto& p = AudioAssistant::instance->played();
    return p.count(s) ? p.at(s) : 0;
  }
  // Silence means that every sample of the last mixed frame is exactly 0, so even a faint tail
  // fails. A frame with no samples also passes as silent.
  bool Silent() {
    auto f = engine().mixer().lastFrame();
    return std::all_of(f.begin(), f.end(), [](int16_t s) { return s == 0; });
  }
};

TEST_F(AudioAssistantTest, TheSameSoundTwiceInAFrameSoundsOnceAndTheWindowClearsEveryThirdFrame) {
  Make();
  AudioAssistant::Shot(NameSound::UI_Touch);
  AudioAssistant::Shot(NameSound::UI_Touch);
  AudioAssistant::Shot(NameSound::WIN);  // another name mixes in
  EXPECT_EQ(Played(NameSound::UI_Touch), 1);
  EXPECT_EQ(Played(NameSound::WIN), 1);
  Frames(1);
  EXPECT_FALSE(Silent());

  // The window already holds UI_Touch and is one frame old. The shots at 1 and 2 are therefore
  // swallowed, the third frame clears it, and the shot at 3 counts and starts the next round,
  // giving 3, 6, 9.
  std::vector<int> counted;
  for (int frame = 1; frame <= 9; ++frame) {
    const int before = Played(NameSound::UI_Touch);
    AudioAssistant::Shot(NameSound::UI_Touch);
    if (Played(NameSound::UI_Touch) > before) counted.push_back(frame);
    Frames(1);
  }
  EXPECT_EQ(counted, (std::vector<int>{3, 6, 9}));
}

// A ramp step never exceeds one frame's share of the music volume: no jump at either end of a fade.
TEST_F(AudioAssistantTest, CrossFadeRampsRunSmoothlyBetweenSilenceAndTheMusicVolumeInSixteenFramesEachWay) {
  AudioAssistant& audio = Make();
  AudioSource& music = *audio.music;
  audio.PlayMusic(NameMusic::Menu);
  Frames(40);
  ASSERT_EQ(audio.playingMusic(), NameMusic::Menu);
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
  const sluice::ClipId menu = music.clip();
  // About 0.0533: the volume 0.8 spread over a 0.3 s fade in steps of 0.02 s. The 1e-4 absorbs
  // float rounding.
  const float maxStep = 0.8f * 0.02f / 0.3f + 1e-4f;

  audio.PlayMusic(NameMusic::Game_Play);
  // The requested track is recorded at once, while the old clip is still fading out.
  EXPECT_EQ(audio.currentTrack, NameMusic::Game_Play);
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);  // the fade-out starts where the music stood
  int fadeOut = 0;
  // The clip changing marks the end of the fade-out. The cap of 100 keeps a fade that never ends
  // from hanging the test; the count below then fails instead.
  for (float last = music.volume(); music.clip() == menu && fadeOut < 100; ++fadeOut) {
    Frames(1);
    // The frame that swaps the clip is counted but not compared, so fifteen of the sixteen frames
    // must show a falling volume.
    if (music.clip() == menu) {
      EXPECT_LT(music.volume(), last);
      EXPECT_LE(last - music.volume(), maxStep);
    }
    last = music.volume();
  }
  EXPECT_EQ(fadeOut, 16);
  EXPECT_LE(music.volume(), maxStep);  // it left the old song all but silent
  EXPECT_FALSE(music.isPlaying());  // the new clip waits out the pause before the fade-in
  Frames(1);
  ASSERT_TRUE(music.isPlaying());
  EXPECT_EQ(audio.playingMusic(), NameMusic::Game_Play);
  // Starting from 0 makes the first audible volume obey the step limit too. The loop exits once
  // 0.8 is reached, leaving the volume before the final step in last for the check after it.
  float last = 0;
  int fadeIn = 0;
  for (; music.volume() < 0.8f && fadeIn < 100; ++fadeIn) {
    EXPECT_GE(music.volume(), last);
    EXPECT_LE(music.volume() - last, maxStep);
    last = music.volume();
    Frames(1);
  }
  EXPECT_EQ(fadeIn, 16);
  EXPECT_LE(music.volume() - last, maxStep);  // the last step lands on the volume, it does not jump to it
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);

  // Asking for None fades out, stops the source and drops its clip, yet currentTrack keeps naming
  // the last real tune.
  audio.PlayMusic(NameMusic::None);
  Frames(20);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(music.clip(), sluice::kNoClip);
  EXPECT_EQ(audio.playingMusic(), NameMusic::None);
  EXPECT_EQ(audio.currentTrack, NameMusic::Game_Play);
  EXPECT_TRUE(Silent());
}

TEST(FadeGainTest, RampsLinearlyFromSilenceToTheFullVolumeOverTheFade) {
  struct Case {
    float elapsed, length, gain;
  };
  // Elapsed time is clamped at both ends: -0.02 gives 0 and 0.31 of 0.3 gives 1, while 0.15 of 0.3
  // gives 0.5. A zero or negative length counts as a finished fade, gain 1, rather than a division
  // by it.
  const Case cases[] = {{0, 0.3f, 0},     {0.15f, 0.3f, 0.5f}, {0.3f, 0.3f, 1},  {0.31f, 0.3f, 1},
                        {-0.02f, 0.3f, 0}, {0.02f, 0.3f, 0.02f / 0.3f},  {0, 0, 1},  {1, -1, 1}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AudioAssistant::FadeGain(c.elapsed, c.length), c.gain) << c.elapsed << " of " << c.length;
}

TEST_F(AudioAssistantTest, MutesAreStoredAtOnceAndMutedMusicRunsOnSilently) {
  AudioAssistant& audio = Make();
  audio.PlayMusic(NameMusic::Menu);
  Frames(40);
  EXPECT_FALSE(Silent());
  audio.MuteMusic();
  audio.MuteSFX();
  {
    // A second store on the same file sees only what has been written out, so reading 1 here shows
    // the switches don't wait for a shutdown.
    auto reopened = sluice::PrefStore::Open(dir_ / "prefs.sqlite3");
    EXPECT_EQ(reopened->GetInt("music_mute"), 1);
    EXPECT_EQ(reopened->GetInt("quite_mod"), 1);
  }
  AudioAssistant::Shot(NameSound::WATER_DROP);
  EXPECT_EQ(Played(NameSound::WATER_DROP), 1);  // a muted channel still counts its sounds
  Frames(3);  // the channels glide to silence over a few milliseconds
  EXPECT_TRUE(Silent());
  // Muting leaves the tune playing, so unmuting needs no new PlayMusic.
  EXPECT_EQ(audio.playingMusic(), NameMusic::Menu);

  // The next start reads the switches back.
  engine().Destroy(&audio.gameObject());
  Frames(1);
  AudioAssistant& again = Make();
  // Nothing has muted this new controller, so its flags can only come from the store. In both,
  // true means muted, and each source has to follow its flag.
  EXPECT_TRUE(again.mute);
  EXPECT_TRUE(again.sfx_mode);
  EXPECT_TRUE(again.music->mute());
  EXPECT_TRUE(again.sfx->mute());
  // MuteMusic is a toggle: called on muted music it unmutes and stores 0.
  again.MuteMusic();
  EXPECT_FALSE(again.music->mute());
  EXPECT_EQ(sluice::PlayerPrefs::GetInt("music_mute"), 0);
}

TEST_F(AudioAssistantTest, StoredVolumesBecomeTheDefaultsUnlessExactlyZero) {
  struct Case {
    float stored;  // negative: nothing stored
    float music;
    float sfx;
  };
  // With nothing stored the volumes are 0.8 and 0.5. A stored 0.3 is replaced by those same
  // defaults, and only 0 survives as it is.
  for (const Case c : {Case{-1, 0.8f, 0.5f}, Case{0.3f, 0.8f, 0.5f}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.stored);
    // Clears what the previous case stored, since the first case depends on the keys being absent.
    sluice::PlayerPrefs::DeleteAll();
    if (c.stored >= 0) {
      sluice::PlayerPrefs::SetFloat(AudioAssistant::KEY_MUSIC_VOLUME, c.stored);
      sluice::PlayerPrefs::SetFloat(AudioAssistant::KEY_SFX_VOLUME, c.stored);
    }
    AudioAssistant& audio = Make();
    EXPECT_FLOAT_EQ(audio.musicVolume(), c.music);
    EXPECT_FLOAT_EQ(audio.sfxVolume(), c.sfx);
    EXPECT_FLOAT_EQ(audio.music->volume(), c.music);
    EXPECT_FLOAT_EQ(audio.sfx->volume(), c.sfx);
    // A volume of zero is kept apart from the mute switch, which stays off.
    EXPECT_FALSE(audio.mute);
    engine().Destroy(&audio.gameObject());
    Frames(1);
  }
}

TEST_F(AudioAssistantTest, EveryNamedSoundAndBothTunesHaveClips) {
  AudioAssistant& audio = Make();
  // Walks the enum by number from 1 to STEAM_HISS, so a sound numbered beyond that is not checked
  // until the bound moves.
  for (int s = 1; s <= static_cast<int>(NameSound::STEAM_HISS); ++s) {
    const Sound* sound = audio.audioData.GetSoundByName(static_cast<NameSound>(s));
    ASSERT_NE(sound, nullptr) << ToString(static_cast<NameSound>(s));
    EXPECT_FALSE(sound->clips.empty());
  }
  EXPECT_GE(audio.audioData.GetSoundByName(NameSound::WATER_DROP)->clips.size(), 4u);
  for (NameMusic m : {NameMusic::Menu, NameMusic::Game_Play}) {
    auto track = std::find_if(audio.audioData.tracks.begin(), audio.audioData.tracks.end(),
                              [&](const MusicTrack& t) { return t.name == m; });
    ASSERT_NE(track, audio.audioData.tracks.end()) << ToString(m);
    const float seconds = sluice::ClipBank::Shared().Await(track->track)->seconds();
    EXPECT_GE(seconds, 16.0f);
    EXPECT_LE(seconds, 30.0f);
  }
}

TEST_F(AudioAssistantTest, MuteButtonShowsItsLookAndTapsBeforeTogglingAndButtonSoundTaps) {
  AudioAssistant& audio = Make();
  sluice::GameObject* on = Spawn({{"name", "On"}});
  sluice::GameObject* off = Spawn({{"name", "Off"}});
  sluice::GameObject* b = Spawn({{"name", "Sfx"}, {"components", {{{"type", "UIButton"}}, {{"type", "ButtonSound"}}}}});
  Frames(1);
  auto* mute = b->AddComponent<MuteButton>();
  mute->typeVolumeButton = TypeVolumeButton::SFX;
  mute->objOn.Reset(on);
  mute->objOff.Reset(off);
  // The button's fields were filled in after the component was added, so it is switched off and on
  // to make it apply them.
  b->SetActive(false);
  b->SetActive(true);  // refreshes on activation
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());

  b->GetComponent<sluice::UIButton>()->Click();  // ButtonSound's tap, then the mute button's own
  EXPECT_EQ(Played(NameSound::UI_Touch), 1);  // both in one window: heard once
  // The click muted the effects, so the two looks swap and the switch is stored, all within the
  // call and with no frame run.
  EXPECT_TRUE(audio.sfx_mode);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  EXPECT_EQ(sluice::PlayerPrefs::GetInt("quite_mod"), 1);
}

}  // namespace
