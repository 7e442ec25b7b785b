#include "puzzle/laser_fx.h"

#include <cmath>

#include "engine/render/draw_context.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace {
// A pulse covers this share of its pattern length.
constexpr float kPulseShare = 0.35f;
// Beams are drawn far longer than the screen; pulses past this many patterns are never seen.
constexpr int kMaxPulses = 400;
}  // namespace

void LaserFx::Start() { LineRender = GetComponent<sluice::LineRenderer>(); }

void LaserFx::Update() { offset += engine().time.deltaTime * scrollSpeed; }

int LaserFx::SortingOrder() const { return LineRender ? LineRender->sortingOrder + 1 : 0; }

void LaserFx::Draw(sluice::DrawContext& ctx) {
  if (!LineRender || LineRender->positions.size() < 2) return;
  const float phase = offset - std::floor(offset);
  const float width = LineRender->width * 0.6f * ctx.pixelsPerUnit;
  const sluice::Color color = LineRender->endColor.WithAlpha(LineRender->endColor.a * 0.85f);
  float travelled = (phase - 1) * kPatternLength;  // where the first pattern begins, along the line
  int pulses = 0;
  for (size_t i = 1; i < LineRender->positions.size() && pulses < kMaxPulses; ++i) {
    const sluice::Vec2 a = LineRender->positions[i - 1].xy();
    const sluice::Vec2 b = LineRender->positions[i].xy();
    const sluice::Vec2 d = b - a;
    const float len = d.Length();
    if (len <= 0) continue;
    const sluice::Vec2 dir = d * (1 / len);
    // Patterns run from the emitter outwards, so the offset moves them away from it.
    for (float s = travelled; s < len && pulses < kMaxPulses; s += kPatternLength, ++pulses) {
      const float from = std::max(s, 0.0f);
      const float to = std::min(s + kPatternLength * kPulseShare, len);
      if (to <= from) continue;
      const sluice::Vec2 pts[2] = {ctx.worldToScreen.Apply(a + dir * from), ctx.worldToScreen.Apply(a + dir * to)};
      ctx.list.StrokePolyline(pts, width, color);
    }
    travelled = std::fmod(travelled - len, kPatternLength);
  }
}

void LaserFx::Deserialize(sluice::FieldReader& r) {
  r.Field("scrollSpeed", scrollSpeed);
  r.Field("offset", offset);
}
