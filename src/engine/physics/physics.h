// 2D physics on Box2D 2.4 (one world unit = one metre) with the liquid kit's particles beside it.
// Colliders without a rigid body of their own (on the object or a parent) sit on a static body that follows
// the object's transform. Begin contacts are queued during the step and delivered after it.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/layers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {

class ParticleWorld;
class Rigidbody2D;
class Collider2D;
class LiquidParticle;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
};

class Physics {
 public:
  explicit Physics(Vec2 gravity = {0, -9.81f});
  ~Physics();

  b2World& world() { return *world_; }
  ParticleWorld& particles() { return *particles_; }
  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  // Every collider crossed by the ray within `distance`, nearest first; liquid particles included;
  // triggers are not hit. `layerMask` filters by the colliders' object layers.
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                       uint32_t layerMask = 0xFFFFFFFFu);

  // One fixed step: push moved transforms to bodies, step bodies and liquid, pull dynamic bodies back,
  // then deliver the step's begin contacts.
  void Step(float dt);

  // Registration by the components.
  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);
  void AddParticle(LiquidParticle* particle);
  // Room for `count` more particles than there are now, in the liquid and here (ParticleWorld::ExpectMore).
  void ExpectParticles(size_t count);
  void RemoveParticle(LiquidParticle* particle);
  b2Body* StaticBodyFor(GameObject& object);
  void ReleaseStaticBody(GameObject& object);
  // Colliders on a body, whose shapes follow their object's scale from step to step.
  void TrackShape(Collider2D* collider);
  void UntrackShape(Collider2D* collider);

 private:
  class ContactQueue;
  class LayerFilter;
  class ParentFrames;
  // `dt` is the step about to be taken: moves asked for by MovePosition/MoveRotation arrive within it.
  void SyncTransformsToBodies(float dt);
  void SyncBodiesToTransforms();
  void RetireLostParticles();
  void DeliverContacts();
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ParticleWorld> particles_;
  std::unique_ptr<ContactQueue> contacts_;
  std::unique_ptr<LayerFilter> layerFilter_;
  std::unique_ptr<ParentFrames> parentFrames_;
  std::vector<int32_t> retiring_;
  uint32_t filteredMatrixVersion_ = 0;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> shapedColliders_;
  std::vector<LiquidParticle*> liquid_;  // indexed by particle handle
  struct StaticBody {
    Ref<GameObject> object;
    b2Body* body;
    int users;
  };
  std::vector<StaticBody> staticBodies_;
};

enum class RigidbodyType { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A rigid body on Box2D; liquid particles derive from it so game code treats both alike.
class Rigidbody2D : public Component {
 public:
  RigidbodyType bodyType = RigidbodyType::Dynamic;
  float mass = 1.0f;  // the body's mass, whatever the size of its colliders
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool fixedRotation = false;
  bool bullet = false;

  virtual Vec2 velocity() const;
  virtual void SetVelocity(Vec2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  virtual void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  virtual Vec2 position() const;
  // Moves the body during the next physics step (kinematic: by velocity, so it pushes what it meets).
  void MovePosition(Vec2 target);
  void MoveRotation(float degrees);
  virtual void SetGravityScale(float scale);
  void SetMass(float m) {
    mass = m;
    ApplyMass();
  }

  b2Body* body() const { return body_; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(FieldReader& reader) override;

 private:
  friend class Physics;
  friend class Collider2D;
  void CreateBody();
  void ApplyMass();
  b2Body* body_ = nullptr;
  bool hasMoveTarget_ = false;
  Vec2 moveTarget_;
  bool hasRotationTarget_ = false;
  float rotationTarget_ = 0;
  Vec2 lastSyncedPosition_;
  float lastSyncedAngle_ = 0;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;
  float friction = 0.2f;
  float bounciness = 0.0f;

  Rigidbody2D* attachedRigidbody() const;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  static Collider2D* FromFixture(const b2Fixture* fixture);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(FieldReader& reader) override;
  // Rebuilds the fixtures after a change of shape or trigger flag. A change of the object's scale (its own or
  // a parent's) needs no call: the shapes are rebuilt at the next physics step.
  void Rebuild();

 protected:
  // Adds this collider's shapes (in the body's frame given by `toBody`) to `body`.
  virtual void BuildShapes(b2Body* body, const Affine2& toBody, float scale) = 0;
  b2Fixture* AddFixture(b2Body* body, const b2Shape& shape);

 private:
  friend class Physics;
  friend class Rigidbody2D;
  void CreateFixtures();
  void DestroyFixtures();
  // Builds the shapes on the owner body at the object's present scale.
  void BuildOnOwner();
  // The same body, shapes built anew (the scale changed).
  void RebuildShapes();
  // Lets go of the owner body without touching it (it is being destroyed, its fixtures with it).
  void ForgetBody();
  std::vector<b2Fixture*> fixtures_;
  b2Body* ownerBody_ = nullptr;
  bool usesStaticBody_ = false;
  Vec2 builtScale_;
  int shapeIndex_ = -1;  // in the physics world's list of tracked colliders
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void Deserialize(FieldReader& reader) override;

 protected:
  void BuildShapes(b2Body* body, const Affine2& toBody, float scale) override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  void Deserialize(FieldReader& reader) override;

 protected:
  void BuildShapes(b2Body* body, const Affine2& toBody, float scale) override;
};

// A closed outline of any shape; concave outlines are split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  void Deserialize(FieldReader& reader) override;

 protected:
  void BuildShapes(b2Body* body, const Affine2& toBody, float scale) override;
};

// An open chain of segments (a wall or a floor of any shape); `loop` closes it.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  bool loop = false;
  void Deserialize(FieldReader& reader) override;

 protected:
  void BuildShapes(b2Body* body, const Affine2& toBody, float scale) override;
};

}  // namespace sluice
