// Where a frame's time goes, phase by phase, for `--profile` and the frame-time overlay. Phases add their
// time to the frame in progress; EndFrame keeps each phase's total as one sample. Off by default: then
// nothing is kept and a ScopedPhase costs two clock reads.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace sluice {

enum class Phase { Logic, Physics, Liquid, Draw, Frame };
inline constexpr int kPhaseCount = 5;
inline constexpr const char* kPhaseNames[kPhaseCount] = {"logic", "physics", "liquid", "draw", "frame"};

class FrameProfile {
 public:
  static FrameProfile& Get() {
    static FrameProfile profile;
    return profile;
  }
  void Enable(bool on) {
    enabled_ = on;
    if (on)
      for (auto& s : samples_) s.reserve(1 << 16);
  }
  bool enabled() const { return enabled_; }
  void Add(Phase phase, double ms) { current_[static_cast<int>(phase)] += ms; }
  void EndFrame() {
    for (int i = 0; i < kPhaseCount; ++i) {
      last_[i] = current_[i];
      if (enabled_) samples_[i].push_back(current_[i]);
      current_[i] = 0;
    }
  }
  // The last finished frame's time in the phase, in milliseconds.
  double Last(Phase phase) const { return last_[static_cast<int>(phase)]; }
  double Median(Phase phase) const {
    std::vector<double> v = samples_[static_cast<int>(phase)];
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
  // The longest sample after the first (the first frame loads the start scene, before anything is shown).
  double MaxAfterFirst(Phase phase) const {
    const std::vector<double>& v = samples_[static_cast<int>(phase)];
    return v.size() < 2 ? 0 : *std::max_element(v.begin() + 1, v.end());
  }

 private:
  bool enabled_ = false;
  std::array<double, kPhaseCount> current_{}, last_{};
  std::array<std::vector<double>, kPhaseCount> samples_;
};

// Adds the time from its construction to its end to a phase of the frame in progress.
class ScopedPhase {
 public:
  explicit ScopedPhase(Phase phase) : phase_(phase), start_(std::chrono::steady_clock::now()) {}
  ~ScopedPhase() {
    FrameProfile::Get().Add(phase_,
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }
  ScopedPhase(const ScopedPhase&) = delete;
  ScopedPhase& operator=(const ScopedPhase&) = delete;

 private:
  Phase phase_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace sluice
