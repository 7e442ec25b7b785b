// A particle fluid that lives beside a b2World: double-density relaxation (Clavet et al. 2005) over a contact
// list built once a step from a cell-sorted grid, with particle-to-fixture contacts against every fixture of
// the world.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace sluice {

struct ParticleDef {
  Vec2 position;
  Vec2 velocity;
  float mass = 1.0f;  // only scales forces (ApplyForce)
  float gravityScale = 1.0f;
  uint64_t userData = 0;  // the engine's back-pointer
};

struct ParticleSettings {
  float radius = 0.08f;  // every particle of one world has the same radius
  // Neighbour interaction range, in particle radii.
  float interactionRadius = 2.4f;
  // Distance between neighbours at rest, in particle diameters; sets the rest density.
  float restSpacing = 0.85f;
  float stiffness = 0.6f;      // pull toward rest density (fraction corrected per iteration)
  float nearStiffness = 0.1f;  // short-range repulsion that keeps particles from clumping
  // Distance in particle diameters that two particles pressed closer are set apart to at the end of a step.
  float hardCore = 0.5f;
  int corePasses = 3;  // hard-core passes per substep
  // Negative pressure allowed at the free surface, as a fraction of the positive one: a little surface tension.
  float surfaceTension = 0.1f;
  // The pressure a particle carries between steps while its liquid rests on something: raised by this much
  // per unit of excess density each step (in the units of stiffness), and the fraction of it kept from one
  // step to the next; a particle thinner than at rest (at the surface) keeps less, and sheds it within a few
  // steps.
  float pressureBuildup = 0.015f;
  float pressureKeep = 0.99f;
  float thinPressureKeep = 0.8f;
  float viscosity = 0.8f;          // linear viscosity between approaching neighbours (per step fraction)
  float quadraticViscosity = 0.2f; // damps fast impacts (splash spray)
  // Pulls each velocity toward its neighbours' average (fraction per substep): calms a resting pile
  // without slowing the liquid as a whole.
  float velocitySmoothing = 0.1f;
  float damping = 1.2f;            // velocity damping per second
  int iterations = 1;              // density relaxation passes per substep (each further one measures again)
  float maxSubstep = 1.0f / 50.0f; // longer steps are split
  float friction = 0.1f;           // tangential velocity removed on fixture contact (0..1)
  float restitution = 0.0f;        // normal velocity kept on fixture contact (0..1)
  float maxSpeed = 50.0f;          // speed cap, so a violent push cannot launch particles
  // Mass per unit area used to push dynamic bodies (two-way coupling); 0 turns coupling off.
  float density = 1.0f;
  // A particle whose position is not finite or lies farther than this from the origin on either axis leaves
  // the simulation (see LostParticles): the grid stays bounded and no NaN reaches a neighbour.
  float fieldLimit = 1e4f;
};

struct ParticleRayHit {
  int32_t particle;
  Vec2 point;
  float fraction;
};
// A particle began to overlap a sensor: its centre entered the sensor fixture.
struct ParticleSensorEvent {
  int32_t particle;
  b2Fixture* fixture;
};
// A reporting particle began touching a solid fixture.
struct ParticleFixtureEvent {
  int32_t particle;
  b2Fixture* fixture;
  Vec2 point;
};
// Two particles began touching (centres closer than one diameter).
struct ParticlePairEvent {
  int32_t a, b;
};

class ParticleWorld {
 public:
  explicit ParticleWorld(b2World* world, ParticleSettings settings = {});

  int32_t Create(const ParticleDef& def);  // returns a handle (slot index); freed slots are reused
  // Makes room for `count` more particles than there are slots now (a level's pooled drops, made before they
  // are poured): their storage and every step's working buffers, so that a pour allocates nothing.
  void ExpectMore(size_t count);
  void Destroy(int32_t handle);            // leaves the simulation at once (events for it are dropped)
  bool IsAlive(int32_t handle) const;
  int32_t Count() const { return aliveCount_; }
  // The particles there is room for without allocating.
  size_t Capacity() const { return px_.capacity(); }

  Vec2 GetPosition(int32_t handle) const;
  void SetPosition(int32_t handle, Vec2 position);  // teleport
  Vec2 GetVelocity(int32_t handle) const;
  void SetVelocity(int32_t handle, Vec2 velocity);
  void ApplyForce(int32_t handle, Vec2 force);  // Newtons, integrated over the next Step: dv = F/m*dt
  void SetGravityScale(int32_t handle, float scale);
  uint64_t GetUserData(int32_t handle) const;
  void SetReportsContacts(int32_t handle, bool reports);  // wants ParticlePairEvent / ParticleFixtureEvent

  // Steps the fluid by dt using the b2World's gravity. Call it right after b2World::Step with the same dt.
  void Step(float dt);

  // Events of the last Step (begin only: an overlap/touch that did not exist at the previous step).
  const std::vector<ParticleSensorEvent>& SensorEvents() const { return sensorEvents_; }
  const std::vector<ParticleFixtureEvent>& FixtureEvents() const { return fixtureEvents_; }
  const std::vector<ParticlePairEvent>& PairEvents() const { return pairEvents_; }
  // Particles that left the field during the last Step. They stay alive but still, at a finite position,
  // until their owner destroys them.
  const std::vector<int32_t>& LostParticles() const { return lostParticles_; }

  // Every alive particle whose circle the segment p1->p2 crosses, nearest first.
  void RayCastAll(Vec2 p1, Vec2 p2, std::vector<ParticleRayHit>& out) const;
  // Fills handles of alive particles (any order), for drawing.
  void AliveHandles(std::vector<int32_t>& out) const;
  float Radius() const { return settings_.radius; }
  const ParticleSettings& Settings() const { return settings_; }

 // Internal to the solver; public only so the contact helpers in the .cpp can take it.
  // One child shape of a fixture near the fluid this step, with its body's motion for contact velocities.
  struct ShapeProxy {
    b2Fixture* fixture;
    b2Body* body;
    const b2Shape* shape;
    b2Shape::Type type;
    b2Transform xf;
    b2Vec2 v1, v2;  // the segment of an edge, or of one child of a chain (local)
    float skin;     // Box2D's polygon radius around polygons and edges
    b2Vec2 center;  // body centre of mass (world)
    b2Vec2 linearVelocity;
    float angularVelocity;
    b2AABB bounds;  // of the child shape (world), skin included
    bool sensor;
    bool dynamic;
  };

 private:
  // Fixtures a particle touches or overlaps; a handful at once is plenty for liquid.
  struct FixtureSet {
    static constexpr int kCapacity = 6;
    b2Fixture* items[kCapacity];
    int count = 0;
    bool Contains(const b2Fixture* f) const;
    void Add(b2Fixture* f);
  };

  void Substep(float dt, b2Vec2 gravity, bool lastSubstep);
  void BuildGrid(float minX, float minY, float maxX, float maxY);
  void FindContacts();
  void MeasureContacts();
  void Relax();
  void WeighWalls();
  void ApplyViscosity();
  void KeepCoresApart();
  // d without its parts into the surfaces work index w touched this substep.
  b2Vec2 AlongSurfaces(int32_t w, b2Vec2 d) const;
  float CoreShiftLimit() const { return 0.5f * settings_.radius; }  // how far the hard core moves a particle a pass
  void GatherShapes(float minX, float minY, float maxX, float maxY);
  void CollideShapes(bool recordEvents);
  // Shapes near a particle's path, split into solids and sensors.
  struct Candidates {
    static constexpr int kCapacity = 32;
    int32_t solid[kCapacity], sensors[kCapacity];
    int solidCount = 0, sensorCount = 0;
    bool inReach = false;  // some shape's bounds come within touching distance of the path
  };
  Candidates NearbyShapes(int32_t stamp, b2Vec2 a, b2Vec2 b);
  // How far from a shape's bounds a centre can still touch it (within the touch slop) or lie in it; a path
  // that keeps farther cannot cross it either.
  float ShapeReach(const ShapeProxy& s) const;
  // Outward normals of the surfaces a particle touched in this step's contacts.
  struct Touches {
    static constexpr int kCapacity = 4;
    b2Vec2 normals[kCapacity];
    int count = 0;
  };
  bool Clear(const Candidates& near, b2Vec2 p) const;
  void UpdateEvents();
  int32_t CellOf(float x, float y) const;
  bool InField(float x, float y) const;
  void Lose(int32_t handle);
  void ForgetTouchingPairs(int32_t handle);

  b2World* world_;
  ParticleSettings settings_;
  float h_ = 0, invH_ = 0, restDensity_ = 0;

  // Slot arrays, indexed by handle.
  std::vector<float> px_, py_, vx_, vy_, fx_, fy_, invMass_, gravityScale_;
  std::vector<float> heldPressure_;  // the pressure each particle carries into the next step
  // The surface each particle touched at the end of its last step, as a plane (unit normal, offset along it);
  // a zero normal when it touched none.
  std::vector<float> wallNx_, wallNy_, wallOffset_;
  std::vector<uint64_t> userData_;
  std::vector<uint8_t> alive_, reports_, lost_;
  std::vector<int32_t> freeSlots_;
  std::vector<FixtureSet> sensorsIn_, fixturesTouched_;
  int32_t aliveCount_ = 0;
  size_t expected_ = 0;  // particles ExpectMore has made room for

  // Grown without zeroing: the contact search and the hard core write each slot they keep and trim the rest.
  template <class T>
  struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UninitializedAllocator<U>;
    };
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(p)) U;
      else ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  // Two particles within the interaction radius, listed with the first: the later one's work index b, weight
  // 1 - d/h, unit direction from the first to b.
  struct Contact {
    int32_t b;
    float weight, nx, ny;
  };

  // Work arrays of one substep, alive particles sorted by grid cell. Every buffer is kept between steps, so a
  // steady step allocates nothing.
  std::vector<int32_t> slotOf_;
  std::vector<float> predX_, predY_;  // slot-indexed prediction, before sorting
  std::vector<int32_t> scratchSlot_, scratchCell_, scratchRanges_;
  std::vector<float> wx_, wy_, ox_, oy_, wvx_, wvy_, rho_, rhoNear_, weightSum_;
  std::vector<float> pressure_, nearPressure_, held_, coreShiftX_, coreShiftY_;  // held_: heldPressure_ by work index
  // 1 for a particle that rests on something: it touched a surface facing up at the end of its last step, or
  // has a contact to one that rests (spread while the contacts are listed, from the bottom of the grid up).
  std::vector<float> resting_;
  std::vector<int32_t> wallParticles_;  // work indices of the particles with a plane
  std::vector<float> wallWeight_;       // and the kernel weight of their mirror image
  struct Pair {
    float x, y;
  };
  std::vector<Pair> velocity_, smooth_;
  std::vector<Pair> relaxShift_;  // each particle's correction from its own contacts, in a relaxation pass
  std::vector<uint8_t> coreMoved_;
  std::vector<uint8_t> coreHeld_;  // 1 for a particle the hard core moved this substep
  std::vector<int32_t> coreMovedList_;
  std::vector<int32_t> coreTooClose_;  // indices into closePairs_ of the pairs a pass pushes
  struct ClosePair {
    int32_t a, b;
  };
  // The contacts found within reach of the hard core.
  std::vector<ClosePair, UninitializedAllocator<ClosePair>> closePairs_;
  std::vector<Touches> touches_;
  std::vector<int32_t> cellStart_, cellFill_;
  // The contacts of work index a are contacts_[contactStart_[a] .. contactStart_[a + 1]).
  std::vector<Contact, UninitializedAllocator<Contact>> contacts_;
  std::vector<int32_t> contactStart_;
  std::vector<int32_t, UninitializedAllocator<int32_t>> contactOwner_, contactOther_, contactNearCore_;  // per hit
  int32_t gridW_ = 0, gridH_ = 0;
  float gridX0_ = 0, gridY0_ = 0, cellSize_ = 0, invCell_ = 0;

  // Shapes near the fluid this substep, binned into the same grid.
  std::vector<ShapeProxy> shapes_;
  std::vector<int32_t> shapeCellStart_, shapeIndex_, shapeStamp_;
  std::vector<uint8_t> shapesNear_;  // per cell: a centre in it may reach a shape (see GatherShapes)
  std::vector<b2Fixture*> queried_, ordered_;

  std::vector<ParticleSensorEvent> sensorEvents_;
  std::vector<ParticleFixtureEvent> fixtureEvents_;
  std::vector<ParticlePairEvent> pairEvents_;
  std::vector<int32_t> lostParticles_;
  std::vector<uint64_t> touchingPairs_, touchingPairsNext_;
};

}  // namespace sluice
