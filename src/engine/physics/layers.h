// Named physics layers and the collision matrix between them: 32 layers, "Default" is 0, and every pair
// collides unless the matrix ignores it. One table for the process: each engine loads it from its content
// (`Data/PhysicsLayers.json`) when it starts; layers first met elsewhere in content are added as they come.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace sluice {

class Content;

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr const char* kContentPath = "Data/PhysicsLayers";

  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static int Add(std::string_view name);           // returns the index (existing or new)
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  // The layer's bit in a layer mask; no bit for a number outside 0..31.
  static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

  // Whether colliders on layers `a` and `b` collide (touch and report contacts). Out-of-range layers
  // collide with everything.
  static bool Collide(int a, int b);
  static void IgnoreCollision(int a, int b, bool ignore = true);
  // The layers `layer` collides with, as a mask.
  static uint32_t CollisionMask(int layer);
  // Bumped at every change of the matrix, so the physics world can filter its live contacts again.
  static uint32_t matrixVersion();

  // "Default" alone, every pair colliding.
  static void Reset();
  // Reset, then `{"layers": ["Default", ...names in index order...], "ignore": [["A", "B"], ...]}`.
  // Bad entries (not a name, a name twice, past 32 layers, a pair naming an unlisted layer) are skipped
  // with a log line; `where` names the source in it.
  static void Load(const nlohmann::json& description, std::string_view where);
  // Load from the content's `Data/PhysicsLayers.json`; Reset alone when the content has none.
  static void LoadFromContent(Content& content);
};

}  // namespace sluice
