/*
 * Colours both ends of a teleport pair and lays a row of dots between them, all once in Start. The
 * exit comes from the Tele_hole on the same object, and the colour from this link's position among
 * the links the engine finds.
 */
#include "puzzle/tele_link.h"

#include <cmath>

#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/tele_hole.h"

namespace {
// Clear of each end's ring, in world units.
constexpr float kRingClearance = 0.65f;

// Searches direct children only; null means no such child or no shape on it, and the callers then
// skip the painting.
sluice::ShapeRenderer* ShapeOf(sluice::GameObject& end, const char* child) {
  for (sluice::Transform* t : end.transform().children())
    if (t->gameObject().name == child) return t->gameObject().GetComponent<sluice::ShapeRenderer>();
  return nullptr;
}
}  // namespace

void TeleLink::Start() {
  auto* hole = GetComponent<Tele_hole>();
  sluice::GameObject* exit = hole ? hole->Hole_out.Get() : nullptr;
  if (!exit || palette.empty()) {
    sluice::LogWarning("teleport link '" + gameObject().name + "' has no exit or no colours");
    return;
  }
  size_t index = 0;
  for (TeleLink* other : engine().FindObjectsOfType<TeleLink>()) {
    if (other == this) break;
    ++index;
  }
  // The index wraps: with three colours, the fourth link (index 3) takes the first one again.
  const sluice::Color colour = palette[index % palette.size()];
  if (auto* ring = ShapeOf(gameObject(), "Ring")) ring->color = colour;
  if (auto* ring = ShapeOf(*exit, "Ring")) ring->color = colour;
  if (auto* core = ShapeOf(*exit, "Core")) core->color = sluice::Lerp(colour, {1, 1, 1, 1}, 0.55f);
  const sluice::Vec2 from = transform().position().xy(), to = exit->transform().position().xy();
  const sluice::Vec2 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Counts the gaps that fit between the two clearances: ends 4.5 apart leave 3.2, which at a
  // spacing of 0.5 gives 6 gaps and so 7 dots.
  const int dots = static_cast<int>((length - 2 * kRingClearance) / dotSpacing);
  sluice::Transform* level = transform().parent();
  // Testing dots > 0 keeps the divisions by dots below from dividing by zero; ends too close for a
  // single gap get no line.
  for (int i = 0; i <= dots && dots > 0; ++i) {
    // A fraction of the whole distance: at length 4.5 the dots run from 0.65 to 3.85, evenly
    // stretched to fill the space.
    const float t = (kRingClearance + i * (length - 2 * kRingClearance) / dots) / length;
    sluice::GameObject* dot = engine().CreateObject("LinkDot", level ? &level->gameObject() : nullptr);
    dot->transform().SetPosition({from.x + d.x * t, from.y + d.y * t, 0});
    auto* shape = dot->AddComponent<sluice::ShapeRenderer>();
    shape->shape = sluice::ShapeKind::Circle;
    shape->radius = dotRadius * (1 + static_cast<float>(i) / dots);
    shape->color = colour.WithAlpha(0.85f);
    shape->outlineColor = {1, 1, 1, 0.8f};
    shape->outlineWidth = 0.025f;
    shape->sortingOrder = 2;
  }
}

void TeleLink::Deserialize(sluice::FieldReader& r) {
  r.Field("palette", palette);
  r.Field("dotSpacing", dotSpacing);
  r.Field("dotRadius", dotRadius);
}
