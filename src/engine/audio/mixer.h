// The mixer: 48 kHz 16-bit stereo out, mixed in float. The game thread only queues commands (play, stop,
// volume, loop, pause, bus volume and mute) through a lock-free queue; the mixing thread (the device's
// callback, or the game loop itself in a run without a device) drains them and mixes. Voices play clips of
// the clip bank by id and belong to a bus (an audio source's channel: its volume and mute apply to all its
// voices). The sum passes a peak limiter with headroom, so loud moments get quieter instead of clipping.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_bank.h"
#include "engine/audio/spsc_queue.h"

namespace sluice {

class WavWriter;

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;
using BusId = int;
inline constexpr BusId kMasterBus = 0;  // always there, never released

class Mixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 64;
  static constexpr int kMaxBuses = 32;
  static constexpr float kLimiterCeiling = 0.92f;  // the loudest sample the limiter lets out

  explicit Mixer(ClipBank& bank = ClipBank::Shared());
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- game thread ----
  // Starts a clip on a bus; returns its voice (never reused), or kNoVoice for an unknown clip. A clip still
  // rendering in the background is not waited for: a device starts it once it is there, and MixFrame
  // (a run that mixes its own frames, where sound must repeat exactly) waits for it before it mixes.
  VoiceId Play(ClipId clip, BusId bus, float volume, bool loop);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  void SetLoop(VoiceId voice, bool loop);
  void SetPaused(VoiceId voice, bool paused);
  // True from Play until the voice ends (a one-shot reaches its end) or is stopped.
  bool IsPlaying(VoiceId voice);

  // A bus of its own (kMasterBus and a log line when all are taken); Release stops its voices.
  BusId CreateBus();
  void ReleaseBus(BusId bus);
  void SetBusVolume(BusId bus, float volume);
  // A muted bus is silent but its voices keep their place.
  void SetBusMute(BusId bus, bool mute);
  void StopBus(BusId bus);

  // Whether a device mixes (set before the device starts); otherwise MixFrame does, at the game's pace.
  void SetDeviceDriven(bool driven) { deviceDriven_ = driven; }
  bool deviceDriven() const { return deviceDriven_; }
  // Everything mixed from now on is also written here (set while no mixing thread runs).
  void SetRecorder(WavWriter* recorder) { recorder_ = recorder; }

  // ---- the mixing thread ----
  // Drains the queued commands and writes out.size() / 2 stereo frames (left, right).
  void Mix(std::span<int16_t> out);

  // ---- game thread, runs without a device ----
  // Mixes the samples of `seconds` of real time (800 frames for 1/60 s) into lastFrame().
  void MixFrame(float seconds);
  std::span<const int16_t> lastFrame() const { return frame_; }

 private:
  struct Command {
    enum class Kind : uint8_t { Play, Stop, Volume, Loop, Pause, BusVolume, BusMute, StopBus } kind;
    VoiceId voice = kNoVoice;
    ClipId clip = kNoClip;
    BusId bus = kMasterBus;
    float value = 0;
    bool flag = false;
  };
  struct Voice {
    VoiceId id = kNoVoice;
    ClipId clipId = kNoClip;
    const PcmClip* clip = nullptr;  // null until the clip's render is published
    BusId bus = kMasterBus;
    size_t position = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };
  struct Bus {
    float volume = 1;
    bool mute = false;
    float gain = 1;  // follows volume (0 when muted) sample by sample, so changes do not click
  };

  void Send(const Command& command);
  void Apply(const Command& command);
  void Retire(Voice& voice);
  void DrainEnded();
  // Stops the voices whose render came out empty and forgets those whose clip has arrived.
  void SettleAwaited();
  Voice* FindVoice(VoiceId id);

  ClipBank& bank_;
  SpscQueue<Command, 4096> commands_;
  SpscQueue<VoiceId, 1024> ended_;  // mixing thread -> game thread: voices that finished by themselves

  // Game-thread state.
  VoiceId nextVoice_ = 1;
  // Voices from Play until they end, in id order (ids only grow). Room for more than the mixer can sound at
  // once, so that playing allocates nothing.
  class LiveVoices {
   public:
    LiveVoices() { ids_.reserve(4 * kMaxVoices); }
    void Add(VoiceId id) { ids_.push_back(id); }
    bool Remove(VoiceId id);
    bool Has(VoiceId id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

   private:
    std::vector<VoiceId> ids_;
  };
  LiveVoices live_;
  struct Awaited {
    VoiceId voice;
    ClipId clip;
  };
  std::vector<Awaited> awaited_;  // voices started before their clip's render was done (room reserved)
  std::array<bool, kMaxBuses> busTaken_{};
  bool warnedFull_ = false;
  double frameCarry_ = 0;
  std::vector<int16_t> frame_;
  bool deviceDriven_ = false;
  WavWriter* recorder_ = nullptr;

  // Mixing-thread state.
  std::array<Voice, kMaxVoices> voices_{};
  std::array<Bus, kMaxBuses> buses_{};
  std::vector<float> scratch_;
  float limiterGain_ = 1;
};

}  // namespace sluice
