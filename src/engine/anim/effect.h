// Particle effects: an EffectDef loaded from content and a deterministic EffectInstance that simulates and
// draws it in world units (y up).
//
// Content format (one JSON object; every field optional):
//   "duration" (s, one emission cycle), "looping", "rate" (particles per second), "bursts": [{"time", "count"}],
//   "lifetime", "speed", "startSize", "startRotation" (degrees), "spin" (degrees/s): a number or [min, max];
//   "shape": {"type": "point"} | {"type": "circle", "radius"} | {"type": "cone", "direction", "spread", "radius"}
//     point emits every way, circle spawns inside the disc moving outward, cone moves within `spread`
//     degrees around `direction` (degrees, 90 = up);
//   "gravity": [x, y], "drag" (1/s), "endSize", "startColor", "colors": [colour, ...] (one picked per
//   particle), "endColor" (defaults to the start colour, transparent), "particle": circle | square | star |
//   drop (points along its motion) | cross, "maxParticles", "layers": [EFFECT, ...] played alongside.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/vector_shape.h"
#include "engine/base/math.h"

namespace sluice {

class DrawList;

enum class EmitterShape { Point, Circle, Cone };
enum class ParticleShape { Circle, Square, Star, Drop, Cross };

struct Burst {
  float time = 0;
  int count = 0;
};

struct EffectDef {
  float duration = 1;
  bool looping = false;
  float rate = 0;
  std::vector<Burst> bursts;  // sorted by time
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 1, speedMax = 1;
  EmitterShape shape = EmitterShape::Point;
  float radius = 0;
  float direction = 90, spread = 30;  // degrees, cone only
  Vec2 gravity;
  float drag = 0;
  float startSizeMin = 0.1f, startSizeMax = 0.1f;
  float endSize = 0.1f;
  float startRotationMin = 0, startRotationMax = 0;
  float spinMin = 0, spinMax = 0;
  std::vector<Color> startColors{Color{}};
  std::optional<Color> endColor;
  ParticleShape particle = ParticleShape::Circle;
  int maxParticles = 500;
  std::vector<EffectDef> layers;

  // Null on bad data, with a message naming the faulty field in *error.
  static std::shared_ptr<EffectDef> Load(const nlohmann::json& json, std::string* error);
  static std::shared_ptr<EffectDef> LoadFile(const std::string& path, std::string* error);
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, lifetime = 1;
  float startSize = 0.1f;
  float rotation = 0, spin = 0;  // radians, radians/s
  Color startColor, endColor;
};

// A playing effect. Deterministic: the same seed and the same Update steps give the same particles.
// Created stopped; Play() starts it.
class EffectInstance {
 public:
  EffectInstance(std::shared_ptr<const EffectDef> def, uint32_t seed);
  // Starts the random sequence afresh (an instance built ahead of its first show takes its seed then).
  void Reseed(uint32_t seed) { rng_ = seed == 0 ? 0x9E3779B9u : seed; }

  // Restarts emission from t = 0; particles already out live on.
  void Play();
  // Stops emitting; particles already out live out their lives.
  void Stop();
  // Stops emitting and removes every particle at once (an effect put away for re-use).
  void Clear();
  // One emission cycle of the root layer, seconds.
  float Duration() const { return def_ ? def_->duration : 0; }
  // Not looping: the current cycle finishes, then emission stops.
  void SetLooping(bool looping);
  bool IsPlaying() const;  // still emitting
  bool IsAlive() const;    // emitting or particles left

  // Replaces every layer's start colours; the end colour keeps its alpha but takes this colour.
  void SetStartColor(Color color);
  void ClearStartColor();
  // Where new particles spawn, in the effect's world space.
  void SetPosition(Vec2 position) { position_ = position; }
  Vec2 Position() const { return position_; }

  void Update(float dt);

  void BuildShapes(const Affine2& toScreen, std::vector<VectorShape>& out) const;
  void BuildShapes(const Affine2& toScreen, ShapeBuffer& out) const;
  void Draw(const Affine2& toScreen, DrawList& out) const { DrawBuiltShapes(*this, toScreen, out); }

  int ParticleCount() const;
  // Every layer's particles, root first, in the order the layers nest.
  std::vector<const Particle*> AllParticles() const;

 private:
  struct Layer {
    const EffectDef* def = nullptr;
    std::vector<Particle> particles;
    float time = 0;
    float pending = 0;  // fractional particles owed by the emission rate
    size_t nextBurst = 0;
    bool emitting = false;
    bool looping = false;
  };

  void AddLayers(const EffectDef& def);
  void Emit(Layer& layer, float from, float to);
  void Spawn(Layer& layer, int count);
  float Random();
  float Random(float min, float max) { return min + (max - min) * Random(); }

  std::shared_ptr<const EffectDef> def_;
  std::vector<Layer> layers_;
  std::optional<Color> startColor_;
  Vec2 position_;
  uint32_t rng_;
};

}  // namespace sluice
