/*
 * Blends the frame rate and phase times into running averages on each sample and copies those to a
 * second set of numbers at intervals. Drawing reads only that copy, so the text holds still
 * between refreshes. Sampling does not depend on whether the panel is visible.
 */
#include "engine/render/frame_time_overlay.h"

#include <cstdio>

namespace sluice {
namespace {

constexpr Phase kShown[4] = {Phase::Logic, Phase::Physics, Phase::Liquid, Phase::Draw};
constexpr double kSmoothing = 0.1;  // the weight of the newest frame
constexpr double kRefreshSeconds = 0.25;  // the numbers shown change this often, so they can be read

}  // namespace

void FrameTimeOverlay::Sample(const FrameProfile& profile, double frameSeconds) {
  const double fps = frameSeconds > 0 ? 1.0 / frameSeconds : 0;
  // The first sample is taken whole, as blending up from zero would take many frames; after that
  // 60 fps followed by one 30 fps frame gives 57.
  const double k = sampled_ ? kSmoothing : 1.0;
  fps_ += (fps - fps_) * k;
  for (int i = 0; i < 4; ++i) phaseMs_[i] += (profile.Last(kShown[i]) - phaseMs_[i]) * k;
  sinceShown_ += frameSeconds;
  if (!sampled_ || sinceShown_ >= kRefreshSeconds) {
    shownFps_ = fps_;
    for (int i = 0; i < 4; ++i) shownMs_[i] = phaseMs_[i];
    sinceShown_ = 0;
  }
  sampled_ = true;
}

void FrameTimeOverlay::AppendTo(DrawList& list) const {
  if (!visible_) return;
  constexpr float kLeft = 24, kTop = 24, kLine = 40, kWidth = 330;
  list.FillRoundedRect({kLeft, kTop, kWidth, kLine * 5 + 24}, 12, {0, 0, 0, 0.6f});
  char line[48];
  // Reads the shared line buffer, so a row must be formatted before this is called for it.
  auto text = [&](int row) {
    DrawText label;
    label.text = line;
    label.position = {kLeft + 16, kTop + 12 + kLine * (row + 0.5f)};
    label.size = 30;
    label.color = {1, 1, 1, 1};
    label.align = TextAlign::Left;
    list.AddText(std::move(label));
  };
  std::snprintf(line, sizeof line, "%.0f fps", shownFps_);
  text(0);
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, "%-8s %6.2f ms", kPhaseNames[static_cast<int>(kShown[i])], shownMs_[i]);
    text(i + 1);
  }
}

}  // namespace sluice
