#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_writer.h"
#include "engine/base/log.h"

namespace sluice {
namespace {

constexpr int kChunkFrames = 256;
// Bus gains glide toward their targets with this time constant (seconds), so a fade or a mute never clicks.
constexpr float kGainGlide = 0.004f;
// After a loud peak the limiter lets the level back up over roughly this long (seconds).
constexpr float kLimiterRelease = 0.15f;

// Clamping alone would let a NaN through, so anything not finite becomes silence.
float Sanitised(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 0.0f; }

}  // namespace

Mixer::Mixer(ClipBank& bank) : bank_(bank) {
  busTaken_[kMasterBus] = true;
  awaited_.reserve(kMaxVoices);
}

bool Mixer::LiveVoices::Remove(VoiceId id) {
  auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  if (it == ids_.end() || *it != id) return false;
  ids_.erase(it);
  return true;
}

void Mixer::Send(const Command& command) {
  if (commands_.TryPush(command)) {
    warnedFull_ = false;
    return;
  }
  if (!warnedFull_) LogWarning("audio: the mixer's command queue is full; commands dropped");
  warnedFull_ = true;
}

VoiceId Mixer::Play(ClipId clip, BusId bus, float volume, bool loop) {
  DrainEnded();
  const bool ready = bank_.Get(clip) != nullptr;
  // Without a background worker a pending clip renders only when awaited, so it renders here.
  if (!ready && !bank_.Rendering(clip) && !bank_.Await(clip)) return kNoVoice;
  if (bus < 0 || bus >= kMaxBuses) bus = kMasterBus;
  const VoiceId id = nextVoice_++;
  live_.Add(id);
  if (!bank_.Get(clip)) awaited_.push_back({id, clip});
  Send({Command::Kind::Play, id, clip, bus, Sanitised(volume), loop});
  return id;
}

void Mixer::Stop(VoiceId voice) {
  if (!live_.Remove(voice)) return;
  Send({Command::Kind::Stop, voice});
}

void Mixer::SetVolume(VoiceId voice, float volume) {
  if (live_.Has(voice)) Send({Command::Kind::Volume, voice, kNoClip, kMasterBus, Sanitised(volume)});
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
  if (live_.Has(voice)) Send({Command::Kind::Loop, voice, kNoClip, kMasterBus, 0, loop});
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
  if (live_.Has(voice)) Send({Command::Kind::Pause, voice, kNoClip, kMasterBus, 0, paused});
}

bool Mixer::IsPlaying(VoiceId voice) {
  DrainEnded();
  return live_.Has(voice);
}

void Mixer::DrainEnded() {
  VoiceId id;
  while (ended_.TryPop(id)) live_.Remove(id);
  if (!awaited_.empty()) SettleAwaited();
}

void Mixer::SettleAwaited() {
  std::erase_if(awaited_, [&](const Awaited& a) {
    if (bank_.Get(a.clip)) return true;
    if (bank_.Rendering(a.clip)) return false;
    Stop(a.voice);  // the render came out empty: the voice would wait for ever
    return true;
  });
}

BusId Mixer::CreateBus() {
  for (BusId bus = 1; bus < kMaxBuses; ++bus) {
    if (busTaken_[bus]) continue;
    busTaken_[bus] = true;
    return bus;
  }
  LogWarning("audio: every mixer bus is taken; sharing the master bus");
  return kMasterBus;
}

void Mixer::ReleaseBus(BusId bus) {
  if (bus <= kMasterBus || bus >= kMaxBuses || !busTaken_[bus]) return;
  // The order matters: with its voices stopped first, the bus is idle when the volume and mute
  // arrive, so Apply sets its gain to 1 at once and the next owner does not begin with a glide.
  StopBus(bus);
  SetBusVolume(bus, 1);
  SetBusMute(bus, false);
  busTaken_[bus] = false;
}

void Mixer::SetBusVolume(BusId bus, float volume) {
  if (bus >= 0 && bus < kMaxBuses) Send({Command::Kind::BusVolume, kNoVoice, kNoClip, bus, Sanitised(volume)});
}

void Mixer::SetBusMute(BusId bus, bool mute) {
  if (bus >= 0 && bus < kMaxBuses) Send({Command::Kind::BusMute, kNoVoice, kNoClip, bus, 0, mute});
}

void Mixer::StopBus(BusId bus) {
  if (bus < 0 || bus >= kMaxBuses) return;
  // The game thread forgets the bus's voices when the mixer reports them ended.
  Send({Command::Kind::StopBus, kNoVoice, kNoClip, bus});
}

Mixer::Voice* Mixer::FindVoice(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::Retire(Voice& voice) {
  // When the queue is full (the game thread has not looked for a long while) the voice simply stays
  // "playing" for the game until it stops it.
  ended_.TryPush(voice.id);
  voice = Voice{};
}

void Mixer::Apply(const Command& c) {
  using K = Command::Kind;
  switch (c.kind) {
    case K::Play: {
      auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == kNoVoice; });
      Voice voice{c.voice, c.clip, bank_.Get(c.clip), c.bus, 0, c.value, c.flag, false};
      if (free == voices_.end()) {
        Retire(voice);  // no room: the sound is dropped and reported ended at once
        return;
      }
      *free = voice;
      return;
    }
    case K::Stop:
      if (Voice* v = FindVoice(c.voice)) *v = Voice{};
      return;
    case K::Volume:
      if (Voice* v = FindVoice(c.voice)) v->volume = c.value;
      return;
    case K::Loop:
      if (Voice* v = FindVoice(c.voice)) v->loop = c.flag;
      return;
    case K::Pause:
      if (Voice* v = FindVoice(c.voice)) v->paused = c.flag;
      return;
    case K::BusVolume:
    case K::BusMute: {
      Bus& bus = buses_[c.bus];
      if (c.kind == K::BusVolume) bus.volume = c.value;
      else bus.mute = c.flag;
      // Only a bus that is heard needs to glide; an idle one takes its new gain at once.
      const bool heard = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id != kNoVoice && v.bus == c.bus; });
      if (!heard) bus.gain = bus.mute ? 0.0f : bus.volume;
      return;
    }
    case K::StopBus:
      for (Voice& v : voices_)
        if (v.id != kNoVoice && v.bus == c.bus) Retire(v);
      return;
  }
}

void Mixer::Mix(std::span<int16_t> out) {
  Command command;
  while (commands_.TryPop(command)) Apply(command);

  static const float glide = 1.0f - std::exp(-kChunkFrames / (kGainGlide * kAudioSampleRate));
  static const float release = 1.0f - std::exp(-1.0f / (kLimiterRelease * kAudioSampleRate));
  const size_t totalFrames = out.size() / kChannels;
  std::array<float, kChunkFrames * kChannels> sum;
  std::array<float, kMaxBuses> gainStart;
  std::array<float, kMaxBuses> gainStep;
  for (size_t done = 0; done < totalFrames;) {
    const int n = static_cast<int>(std::min<size_t>(kChunkFrames, totalFrames - done));
    sum.fill(0.0f);
    for (int b = 0; b < kMaxBuses; ++b) {
      Bus& bus = buses_[b];
      const float target = bus.mute ? 0.0f : bus.volume;
      float next = bus.gain + (target - bus.gain) * glide;
      if (std::abs(target - next) < 1e-4f) next = target;
      gainStart[b] = bus.gain;
      gainStep[b] = (next - bus.gain) / n;
      bus.gain = next;
    }
    for (Voice& voice : voices_) {
      if (voice.id == kNoVoice || voice.paused) continue;
      if (!voice.clip && !(voice.clip = bank_.Get(voice.clipId))) continue;  // still rendering: starts when done
      const PcmClip& clip = *voice.clip;
      const size_t frames = clip.frames();
      const int16_t* samples = clip.samples.data();
      const float start = gainStart[voice.bus] * (1.0f / PcmClip::kScale);
      const float step = gainStep[voice.bus] * (1.0f / PcmClip::kScale);
      for (int i = 0; i < n; ++i) {
        if (voice.position >= frames) {
          if (!voice.loop) break;
          voice.position = 0;
        }
        const float gain = voice.volume * (start + step * i);
        if (clip.channels == 2) {
          sum[2 * i] += samples[2 * voice.position] * gain;
          sum[2 * i + 1] += samples[2 * voice.position + 1] * gain;
        } else {
          const float s = samples[voice.position] * gain;
          sum[2 * i] += s;
          sum[2 * i + 1] += s;
        }
        ++voice.position;
      }
      if (!voice.loop && voice.position >= frames) Retire(voice);
    }
    // Peak limiter: instant attack, slow release. The output never exceeds the ceiling, and a loud sum
    // keeps its shape (quieter) rather than being flattened.
    for (int i = 0; i < n; ++i) {
      const float peak = std::max(std::abs(sum[2 * i]), std::abs(sum[2 * i + 1]));
      const float wanted = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
      if (wanted < limiterGain_) limiterGain_ = wanted;
      else limiterGain_ += (wanted - limiterGain_) * release;
      for (int c = 0; c < kChannels; ++c) {
        const float s = std::clamp(sum[2 * i + c] * limiterGain_, -kLimiterCeiling, kLimiterCeiling);
        out[(done + i) * kChannels + c] = static_cast<int16_t>(std::lround(s * 32767.0f));
      }
    }
    done += n;
  }
  if (out.size() % kChannels) out.back() = 0;
  if (recorder_) recorder_->Write(out.first(totalFrames * kChannels));
}

void Mixer::MixFrame(float seconds) {
  // Mixing at the game's pace must sound the same however fast renders are: a voice's clip is there before
  // the frame that starts it is mixed.
  for (const Awaited& a : awaited_) bank_.Await(a.clip);
  DrainEnded();
  frameCarry_ += std::max(0.0f, seconds) * kAudioSampleRate;
  const long frames = std::lround(frameCarry_);
  frameCarry_ -= static_cast<double>(frames);
  frame_.assign(static_cast<size_t>(frames) * kChannels, 0);
  Mix(frame_);
}

}  // namespace sluice
