// The liquid kit's components: a particle is a light game object whose body lives in the particle world;
// a spawner carries the render settings of one liquid and draws its particles as one fluid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"

namespace sluice {

class LiquidParticle : public Rigidbody2D {
 public:
  int32_t handle() const { return handle_; }

  Vec2 velocity() const override;
  void SetVelocity(Vec2 v) override;
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force) override;
  Vec2 position() const override;
  void SetGravityScale(float scale) override;
  // Re-reads whether any component of the particle wants contact callbacks.
  void RefreshContactReporting();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  int32_t handle_ = -1;
  Vec2 lastSynced_;
};

// Renders the active particles among its children as one fluid; may also emit drops of its own.
class LiquidSpawner : public Component {
 public:
  Color fillColor{0.2f, 0.5f, 1.0f, 1.0f};
  Color outlineColor{1, 1, 1, 0.76f};
  float alphaCutoff = 0.6f;
  float outlineStrength = 3.5f;
  float influence = 2.6f;  // drawn radius of a particle, in particle radii
  std::vector<std::string> dropTemplates;  // emitted by the spawner itself; empty = none
  float emitRate = 0;                      // drops per second when templates are set
  int sortingOrder = 0;

  void Update() override;
  void Start() override;
  void Deserialize(FieldReader& reader) override;
  bool IsRenderer() const override { return true; }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  // Particle centres of the active children this frame (world units).
  void CollectParticles(std::vector<Vec2>& out) const;

 private:
  int Smoothing(float pixelsPerUnit) const;
  float Pad(float pixelsPerUnit) const;  // how far the picture reaches past the particles, in logical pixels
  // A picture to draw into that no list still shows, with room for the whole screen's.
  void ReservePicture(float pixelsPerUnit);
  float emitAccumulator_ = 0;
  std::vector<Vec2> drawWorld_, drawScreen_;
  std::shared_ptr<std::vector<uint32_t>> drawPixels_;
};

}  // namespace sluice
