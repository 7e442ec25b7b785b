/*
 * Reads particle effect descriptions from JSON, simulates them and turns the living particles into
 * filled outlines. Loading checks the whole tree of layers up front, and the simulation relies on
 * those checks. An EffectInstance flattens the tree into a list of layers that point into the
 * shared description; Play arms them, Update moves particles and then emits new ones through Emit
 * and Spawn, and BuildShapes draws what is alive. The layers share one random generator, so the
 * same seed and the same steps repeat the same effect.
 */
#include "engine/anim/effect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/json_fields.h"

namespace sluice {

using nlohmann::json;
using namespace json_fields;

namespace {

// The root has depth 0, so layers may nest four levels below it; this bounds the recursion of
// LoadDef and AddLayers.
constexpr int kMaxLayerDepth = 4;

// Missing optional fields keep their defaults, and a bad one throws a ContentError that names its
// path. Each nested layer is a full description read by the same function.
EffectDef LoadDef(const json& value, const std::string& path, int depth) {
  const json& j = Object(value, path);
  EffectDef def;
  def.duration = Number(j, "duration", path, def.duration);
  // With a duration of zero, a looping layer would use up no time per cycle and the loop in Update
  // would not end.
  if (def.duration <= 0) throw ContentError(Path(path, "duration") + ": must be positive");
  def.looping = Bool(j, "looping", path, def.looping);
  def.rate = Number(j, "rate", path, def.rate);
  if (def.rate < 0) throw ContentError(Path(path, "rate") + ": must not be negative");
  if (j.contains("bursts")) {
    const std::string p = Path(path, "bursts");
    const json& bursts = Array(j["bursts"], p);
    for (size_t i = 0; i < bursts.size(); ++i) {
      const std::string bp = Path(p, i);
      const json& b = Object(bursts[i], bp);
      Burst burst{Number(b, "time", bp, 0), static_cast<int>(RequiredNumber(b, "count", bp))};
      if (burst.time < 0 || burst.count < 0) throw ContentError(bp + ": time and count must not be negative");
      def.bursts.push_back(burst);
    }
    // Emit walks the bursts with a single index, which works only when they are in time order.
    std::stable_sort(def.bursts.begin(), def.bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
  }
  Range(j, "lifetime", path, def.lifetimeMin, def.lifetimeMax);
  // BuildShapes divides a particle's age by its lifetime.
  if (def.lifetimeMin <= 0) throw ContentError(Path(path, "lifetime") + ": must be positive");
  Range(j, "speed", path, def.speedMin, def.speedMax);
  Range(j, "startSize", path, def.startSizeMin, def.startSizeMax);
  // Without "endSize", particles head for the largest start size: with a startSize of 4 to 8, one
  // born at 4 grows to 8 and one born at 8 stays.
  def.endSize = Number(j, "endSize", path, def.startSizeMax);
  if (def.startSizeMin < 0 || def.endSize < 0) throw ContentError(path + ": sizes must not be negative");
  Range(j, "startRotation", path, def.startRotationMin, def.startRotationMax);
  Range(j, "spin", path, def.spinMin, def.spinMax);

  if (j.contains("shape")) {
    const std::string p = Path(path, "shape");
    const json& s = Object(j["shape"], p);
    const std::string type = RequiredString(s, "type", p);
    if (type == "point") {
      def.shape = EmitterShape::Point;
    } else if (type == "circle") {
      def.shape = EmitterShape::Circle;
      def.radius = RequiredNumber(s, "radius", p);
    } else if (type == "cone") {
      // Direction and spread are in degrees here; Spawn converts them to radians.
      def.shape = EmitterShape::Cone;
      def.direction = Number(s, "direction", p, def.direction);
      def.spread = Number(s, "spread", p, def.spread);
      def.radius = Number(s, "radius", p, 0);
    } else {
      throw ContentError(Path(p, "type") + ": unknown emission shape \"" + type + "\" (point, circle or cone)");
    }
    if (def.radius < 0) throw ContentError(Path(p, "radius") + ": must not be negative");
  }
  if (j.contains("gravity")) def.gravity = ParsePoint(j["gravity"], Path(path, "gravity"));
  def.drag = Number(j, "drag", path, 0);
  if (def.drag < 0) throw ContentError(Path(path, "drag") + ": must not be negative");

  // Spawn picks from this list and subtracts one from its size, so it must hold at least one
  // colour. "colors" replaces "startColor" rather than adding to it, and an empty list is refused.
  def.startColors = {ColorField(j, "startColor", path, Color{})};
  if (j.contains("colors")) {
    const std::string p = Path(path, "colors");
    const json& colors = Array(j["colors"], p);
    if (colors.empty()) throw ContentError(p + ": needs at least one colour");
    def.startColors.clear();
    for (size_t i = 0; i < colors.size(); ++i) def.startColors.push_back(ParseColor(colors[i], Path(p, i)));
  }
  // When absent, endColor stays unset and Spawn fades each particle to its own start colour with
  // zero alpha.
  if (j.contains("endColor")) def.endColor = ParseColor(j["endColor"], Path(path, "endColor"));

  const std::string particle = String(j, "particle", path, "circle");
  if (particle == "circle") def.particle = ParticleShape::Circle;
  else if (particle == "square") def.particle = ParticleShape::Square;
  else if (particle == "star") def.particle = ParticleShape::Star;
  else if (particle == "drop") def.particle = ParticleShape::Drop;
  else if (particle == "cross") def.particle = ParticleShape::Cross;
  else throw ContentError(Path(path, "particle") + ": unknown particle shape \"" + particle + "\"");

  // The fraction is cut off before the check, so 0.5 becomes 0 and is refused.
  def.maxParticles = static_cast<int>(Number(j, "maxParticles", path, static_cast<float>(def.maxParticles)));
  if (def.maxParticles < 1) throw ContentError(Path(path, "maxParticles") + ": must be at least 1");

  if (j.contains("layers")) {
    const std::string p = Path(path, "layers");
    if (depth >= kMaxLayerDepth) throw ContentError(p + ": layers nest too deep");
    const json& layers = Array(j["layers"], p);
    for (size_t i = 0; i < layers.size(); ++i) def.layers.push_back(LoadDef(layers[i], Path(p, i), depth + 1));
  }
  return def;
}

// The most points AppendShape gives one particle (a circle's and a cross's).
constexpr size_t kMostParticlePoints = 12;

// Appends one closed outline in the effect's own space; size is the full width of a circle or
// square, and rotation is in radians. No shape may add more than kMostParticlePoints, the figure
// buffers are reserved with.
void AppendShape(std::vector<Vec2>& points, ParticleShape shape, Vec2 center, float size, float rotation) {
  const float r = size * 0.5f;
  const auto add = [&](Vec2 local) { points.push_back(center + Rotate(local, rotation)); };
  switch (shape) {
    case ParticleShape::Circle:
      AppendEllipse(points, center, {r, r}, 0, 12);
      break;
    case ParticleShape::Square:
      for (const Vec2 p : {Vec2{-r, -r}, Vec2{r, -r}, Vec2{r, r}, Vec2{-r, r}}) add(p);
      break;
    case ParticleShape::Star:
      // Ten corners 36 degrees apart, starting at +y and alternating between the outer and inner
      // radius: a size of 10 gives 5 and 2.25.
      for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float radius = i % 2 == 0 ? r : r * 0.45f;
        add({std::cos(a) * radius, std::sin(a) * radius});
      }
      break;
    case ParticleShape::Drop:
      // Rounded base at the centre, tip ahead along +x (the rotation follows the motion).
      add({r * 2, 0});
      // Nine points from 90 to 270 degrees form the half circle behind the centre; with the tip
      // that makes ten.
      for (int i = 0; i <= 8; ++i) {
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 8;
        add({std::cos(a) * r, std::sin(a) * r});
      }
      break;
    case ParticleShape::Cross: {
      const float w = r * 0.35f;
      for (const Vec2 p : {Vec2{-w, r}, Vec2{w, r}, Vec2{w, w}, Vec2{r, w}, Vec2{r, -w}, Vec2{w, -w},
                           Vec2{w, -r}, Vec2{-w, -r}, Vec2{-w, -w}, Vec2{-r, -w}, Vec2{-r, w}, Vec2{-w, w}}) {
        add(p);
      }
      break;
    }
  }
}

}  // namespace

// Both kinds of failure end as a null result, with the text in error when one is given, so a
// caller doesn't get a partly filled description.
std::shared_ptr<EffectDef> EffectDef::Load(const json& json, std::string* error) {
  try {
    return std::make_shared<EffectDef>(LoadDef(json, "", 0));
  } catch (const ContentError& e) {
    if (error) *error = e.what();
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("malformed effect data: ") + e.what();
  }
  return nullptr;
}

std::shared_ptr<EffectDef> EffectDef::LoadFile(const std::string& path, std::string* error) {
  return LoadJsonFile(path, error, &EffectDef::Load);
}

// A seed of 0 is replaced because xorshift would return 0 from it for ever.
EffectInstance::EffectInstance(std::shared_ptr<const EffectDef> def, uint32_t seed)
    : def_(std::move(def)), rng_(seed == 0 ? 0x9E3779B9u : seed) {
  AddLayers(*def_);
  // The drawing's scratch grows to the largest effect made, now rather than at its first frame on screen.
  size_t most = 0;
  for (const Layer& layer : layers_) most += static_cast<size_t>(std::max(layer.def->maxParticles, 0));
  ScratchShapes<EffectInstance>().Reserve(most, kMostParticlePoints);
}

namespace {
// The most particles a layer can hold at once, looping or not: what the rate makes over the longest
// lifetime, and every burst of the cycles that lifetime spans.
int PeakParticles(const EffectDef& def) {
  int perCycle = 0;
  for (const Burst& burst : def.bursts) perCycle += std::max(burst.count, 0);
  const float life = std::max(def.lifetimeMax, def.lifetimeMin);
  // The extra cycle covers a lifetime that starts partway through one. With a lifetime of 1.5, a
  // duration of 1, a rate of 10 and one burst of 5, that is 3 cycles and a peak of 15 + 15 + 1 =
  // 31.
  const float cycles = def.duration > 0 ? std::ceil(life / def.duration) + 1 : 1;
  const float peak = std::max(def.rate, 0.0f) * life + static_cast<float>(perCycle) * cycles + 1;
  // Capped while still a float, since converting a value too large for int is undefined.
  return std::clamp(static_cast<int>(std::min(peak, 1e6f)), 0, std::max(def.maxParticles, 0));
}
}  // namespace

// Adds a description before its children, depth first, which is also the order BuildShapes draws
// in. The stored pointer stays valid because def_ keeps the whole tree alive.
void EffectInstance::AddLayers(const EffectDef& def) {
  Layer layer;
  layer.def = &def;
  // Copied so that SetLooping changes this instance and not the shared description.
  layer.looping = def.looping;
  // Room for the layer's peak now, so playing it again and again never grows the list mid-game.
  layer.particles.reserve(static_cast<size_t>(PeakParticles(def)));
  layers_.push_back(std::move(layer));
  for (const EffectDef& child : def.layers) AddLayers(child);
}

float EffectInstance::Random() {
  // xorshift32: tiny, seedable, and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a value from 0
  // up to but not including 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Restarts each layer's clock but keeps living particles and the random state, so a replay
// overlaps the last one and differs from it.
void EffectInstance::Play() {
  for (Layer& layer : layers_) {
    layer.time = 0;
    layer.pending = 0;
    layer.nextBurst = 0;
    layer.emitting = true;
  }
}

// Living particles move on and die at their own time; Clear removes them at once.
void EffectInstance::Stop() {
  for (Layer& layer : layers_) layer.emitting = false;
}

void EffectInstance::Clear() {
  for (Layer& layer : layers_) {
    layer.emitting = false;
    layer.particles.clear();
  }
}

// Overrides the setting of nested layers too. Given false, an emitting layer finishes its current
// cycle first.
void EffectInstance::SetLooping(bool looping) {
  for (Layer& layer : layers_) layer.looping = looping;
}

bool EffectInstance::IsPlaying() const {
  return std::any_of(layers_.begin(), layers_.end(), [](const Layer& l) { return l.emitting; });
}

// Stays true after Stop until the last particle has died, whereas IsPlaying turns false at once.
bool EffectInstance::IsAlive() const {
  return std::any_of(layers_.begin(), layers_.end(),
                     [](const Layer& l) { return l.emitting || !l.particles.empty(); });
}

// Affects only particles spawned from now on, since Spawn stores the colours in each particle.
void EffectInstance::SetStartColor(Color color) { startColor_ = color; }
void EffectInstance::ClearStartColor() { startColor_.reset(); }

int EffectInstance::ParticleCount() const {
  int n = 0;
  for (const Layer& layer : layers_) n += static_cast<int>(layer.particles.size());
  return n;
}

// The pointers lead into the layers' own lists, so use them before the next Update or Clear.
std::vector<const Particle*> EffectInstance::AllParticles() const {
  std::vector<const Particle*> out;
  for (const Layer& layer : layers_) {
    for (const Particle& p : layer.particles) out.push_back(&p);
  }
  return out;
}

// Moves the existing particles first, so those spawned in this step start at age 0 and are not
// moved until the next.
void EffectInstance::Update(float dt) {
  if (dt <= 0) return;
  for (Layer& layer : layers_) {
    const EffectDef& def = *layer.def;
    for (Particle& p : layer.particles) {
      p.age += dt;
      p.velocity += def.gravity * dt;
      // This form stays above zero for any step: a drag of 2 over 0.5 seconds halves the velocity,
      // where 1 - drag * dt would reach 0 and then reverse it.
      if (def.drag > 0) p.velocity *= 1.0f / (1.0f + def.drag * dt);
      p.position += p.velocity * dt;
      p.rotation += p.spin * dt;
    }
    // Dead particles go before emission, so their places count as free under maxParticles.
    std::erase_if(layer.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    float remaining = dt;
    // Splits the step at cycle ends: with a duration of 1, a time of 0.9 and a step of 0.3, it
    // emits for 0.9 to 1 and then, if looping, for 0 to 0.2.
    while (layer.emitting && remaining > 0) {
      const float from = layer.time;
      const float to = std::min(def.duration, from + remaining);
      Emit(layer, from, to);
      remaining -= to - from;
      layer.time = to;
      if (to < def.duration) break;
      if (!layer.looping) {
        layer.emitting = false;
        break;
      }
      // pending is not reset, so a fraction of a particle carries over into the next cycle.
      layer.time = 0;
      layer.nextBurst = 0;
    }
  }
}

void EffectInstance::Emit(Layer& layer, float from, float to) {
  const EffectDef& def = *layer.def;
  // Carries the fraction from step to step: at a rate of 10 and steps of 0.016, each adds 0.16, so
  // the seventh reaches 1.12, emits one particle and keeps 0.12.
  layer.pending += def.rate * (to - from);
  const int fromRate = static_cast<int>(layer.pending);
  layer.pending -= static_cast<float>(fromRate);
  int count = fromRate;
  // nextBurst makes each burst fire once per cycle. One timed after the duration doesn't fire, as
  // to stops there.
  while (layer.nextBurst < def.bursts.size() && def.bursts[layer.nextBurst].time <= to) {
    count += def.bursts[layer.nextBurst].count;
    ++layer.nextBurst;
  }
  Spawn(layer, count);
}

// Changing the order or number of the Random calls changes how every seed looks.
void EffectInstance::Spawn(Layer& layer, int count) {
  const EffectDef& def = *layer.def;
  // Particles beyond the limit are dropped, not postponed.
  count = std::min(count, def.maxParticles - static_cast<int>(layer.particles.size()));
  for (int i = 0; i < count; ++i) {
    Particle p;
    Vec2 offset;
    float angle = 0;
    switch (def.shape) {
      case EmitterShape::Point:
        angle = Random(0, 2 * kPi);
        break;
      case EmitterShape::Circle: {
        angle = Random(0, 2 * kPi);
        // The square root spreads particles evenly over the area: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the disc.
        offset = Vec2{std::cos(angle), std::sin(angle)} * (def.radius * std::sqrt(Random()));
        break;
      }
      case EmitterShape::Cone: {
        // Half the spread lies on either side: direction 90 and spread 30 give 75 to 105 degrees.
        // The offset runs sideways to that angle, up to radius each way.
        angle = (def.direction + Random(-0.5f, 0.5f) * def.spread) * kDegToRad;
        offset = Vec2{std::cos(angle + kPi / 2), std::sin(angle + kPi / 2)} * (def.radius * Random(-1, 1));
        break;
      }
    }
    // The emitter's position is added only at birth, so moving it later leaves these particles
    // where they are.
    p.position = position_ + offset;
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * Random(def.speedMin, def.speedMax);
    p.lifetime = Random(def.lifetimeMin, def.lifetimeMax);
    p.startSize = Random(def.startSizeMin, def.startSizeMax);
    p.rotation = Random(def.startRotationMin, def.startRotationMax) * kDegToRad;
    p.spin = Random(def.spinMin, def.spinMax) * kDegToRad;
    // Drawn even when startColor_ overrides it, so setting a colour doesn't shift the random
    // sequence.
    const size_t pick = std::min(def.startColors.size() - 1,
                                 static_cast<size_t>(Random() * static_cast<float>(def.startColors.size())));
    p.startColor = startColor_ ? *startColor_ : def.startColors[pick];
    const Color end = def.endColor ? *def.endColor : p.startColor.WithAlpha(0);
    // An override keeps its own hue for the whole life and takes only the alpha of the normal end
    // colour.
    p.endColor = startColor_ ? startColor_->WithAlpha(end.a) : end;
    layer.particles.push_back(p);
  }
}

// Appends to out, moving the shapes from a temporary buffer filled by the other overload.
void EffectInstance::BuildShapes(const Affine2& toScreen, std::vector<VectorShape>& out) const {
  ShapeBuffer shapes;
  BuildShapes(toScreen, shapes);
  for (VectorShape& shape : shapes.Shapes()) out.push_back(std::move(shape));
}

void EffectInstance::BuildShapes(const Affine2& toScreen, ShapeBuffer& out) const {
  size_t most = 0;
  for (const Layer& layer : layers_) most += static_cast<size_t>(layer.def->maxParticles);
  out.Reserve(most, kMostParticlePoints);
  for (const Layer& layer : layers_) {
    const EffectDef& def = *layer.def;
    for (const Particle& p : layer.particles) {
      const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      const float size = Lerp(p.startSize, def.endSize, t);
      const Color color = Lerp(p.startColor, p.endColor, t);
      // Skipped before Next, so an invisible particle takes no shape from the buffer.
      if (size <= 0 || color.a <= 0) continue;
      // A moving drop points along its velocity; one at rest falls back to its own rotation.
      const float rotation = def.particle == ParticleShape::Drop && p.velocity.LengthSquared() > 0
                                 ? std::atan2(p.velocity.y, p.velocity.x)
                                 : p.rotation;
      VectorShape& shape = out.Next();
      AppendShape(shape.points, def.particle, p.position, size, rotation);
      // Transforming the finished outline, not just its centre, lets the scale and any flip of
      // toScreen apply to the shape and its heading.
      for (Vec2& point : shape.points) point = toScreen.Apply(point);
      shape.fill = color;
    }
  }
}

}  // namespace sluice
