#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/frame_profile.h"
#include "engine/base/log.h"
#include "engine/physics/liquid_particle.h"
#include "engine/physics/particle_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {
namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Box2D checks its shapes with asserts: each shape is checked here first, as Box2D will see it, and one it
// would refuse is skipped with a log line. Coordinates are in the body's frame; Box2D is tuned for metres,
// and past this bound float steps are coarser than its tolerances.
constexpr float kMaxShapeCoordinate = 1e5f;
constexpr float kMinPolygonArea = 5e-5f;  // slivers thinner than this do not matter for play
constexpr size_t kMaxPolygonColliderPoints = 64;
constexpr size_t kMaxEdgeColliderPoints = 1024;

bool UsableCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxShapeCoordinate; }
bool UsablePoint(Vec2 p) { return UsableCoordinate(p.x) && UsableCoordinate(p.y); }

// The area b2PolygonShape::Set finds for these points, 0 when it would find none: it welds points closer than
// half a linear slop, wraps the rest in their convex hull (gift wrapping) and measures that. Same float steps
// in the same order, so a polygon passing here is one Box2D takes.
float Box2DPolygonArea(const b2Vec2* vertices, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return 0;
  b2Vec2 ps[b2_maxPolygonVertices];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    bool unique = true;
    for (int j = 0; j < n && unique; ++j)
      unique = b2DistanceSquared(vertices[i], ps[j]) >= (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    if (unique) ps[n++] = vertices[i];
  }
  if (n < 3) return 0;
  int i0 = 0;
  for (int i = 1; i < n; ++i)
    if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
  int hull[b2_maxPolygonVertices];
  int m = 0;
  for (int ih = i0;;) {
    if (m == b2_maxPolygonVertices) return 0;
    hull[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const b2Vec2 r = ps[ie] - ps[hull[m]];
      const b2Vec2 v = ps[j] - ps[hull[m]];
      const float c = b2Cross(r, v);
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return 0;
  for (int i = 0; i < m; ++i)
    if ((ps[hull[(i + 1) % m]] - ps[hull[i]]).LengthSquared() <= b2_epsilon * b2_epsilon) return 0;
  const b2Vec2 s = ps[hull[0]];
  float area = 0;
  for (int i = 0; i < m; ++i) {
    const b2Vec2 p1 = ps[hull[0]] - s;
    const b2Vec2 p2 = ps[hull[i]] - s;
    const b2Vec2 p3 = i + 1 < m ? ps[hull[i + 1]] - s : ps[hull[0]] - s;
    area += 0.5f * b2Cross(p2 - p1, p3 - p1);
  }
  return std::isfinite(area) ? area : 0;
}

// Box2D only takes convex polygons of up to eight points: concave outlines go in as triangles.
bool IsConvex(const std::vector<Vec2>& p) {
  if (p.size() < 3) return false;
  float sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const float c = Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
    if (std::fabs(c) < 1e-9f) continue;
    if (sign == 0) sign = c;
    else if ((c > 0) != (sign > 0)) return false;
  }
  return sign != 0;
}

std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> p) {
  std::vector<std::array<Vec2, 3>> out;
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  if (area < 0) std::reverse(p.begin(), p.end());
  size_t guard = 0;
  while (p.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (Cross(b - a, c - b) <= 1e-9f) continue;
      bool inside = false;
      for (const Vec2& q : p) {
        if (q == a || q == b || q == c) continue;
        if (Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (p.size() == 3 && Cross(p[1] - p[0], p[2] - p[1]) > 1e-9f) out.push_back({p[0], p[1], p[2]});
  return out;
}

// A body turns its shapes the way the object's picture turns. Under a mirrored parent (a negative scale on
// one axis, or a y angle of 180) a positive turn of the object shows as a negative one, and under a negative
// scale on both axes the picture is half a turn round: below any parent with a negative scale the body takes
// the direction the object's x axis is drawn at, and hands a turn back the same way. Elsewhere it is the
// world z angle as the transform sums it.
bool ParentFlips(const Transform& t) {
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    float sx = p->localScale.x;
    if (p->localEulerAngles.y != 0) sx *= std::cos(p->localEulerAngles.y * kDegToRad);
    if (sx < 0 || p->localScale.y < 0) return true;
  }
  return false;
}

float BodyAngle(const Transform& t) {
  if (!ParentFlips(t)) return t.rotationZ() * kDegToRad;
  const float local = t.localEulerAngles.z * kDegToRad;
  const Vec2 axis = t.parent()->LocalToWorld().ApplyVector({std::cos(local), std::sin(local)});
  return std::atan2(axis.y, axis.x);
}

void SetBodyAngle(Transform& t, float radians) {
  if (!ParentFlips(t)) {
    Vec3 e = t.eulerAngles();
    e.z = radians * kRadToDeg;
    t.SetEulerAngles(e);
    return;
  }
  const Vec2 local = t.parent()->LocalToWorld().Inverse().ApplyVector({std::cos(radians), std::sin(radians)});
  t.localEulerAngles.z = std::atan2(local.y, local.x) * kRadToDeg;
}

// The world scale a collider's shapes are built at, mirrors included: plain products down the hierarchy, so
// an unchanged transform gives the same value bit for bit and a check costs no rebuild.
Vec2 ShapeScale(const Transform& t) {
  Vec2 scale{1, 1};
  for (const Transform* p = &t; p; p = p->parent()) {
    float sx = p->localScale.x;
    if (p->localEulerAngles.y != 0) sx *= std::cos(p->localEulerAngles.y * kDegToRad);
    scale = {scale.x * sx, scale.y * p->localScale.y};
  }
  return scale;
}

}  // namespace

// Box2D reports begin contacts inside its step; they are kept and delivered after it.
class Physics::ContactQueue : public b2ContactListener {
 public:
  struct Pending {
    b2Fixture* a;
    b2Fixture* b;
    Vec2 point;
  };
  void BeginContact(b2Contact* contact) override {
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    const Vec2 point = contact->GetManifold()->pointCount > 0 ? FromB2(m.points[0]) : Vec2{};
    pending.push_back({contact->GetFixtureA(), contact->GetFixtureB(), point});
  }
  // A begin contact resolved to its components, so callbacks that destroy colliders cannot leave it dangling.
  struct Delivery {
    Ref<Collider2D> a, b;
    bool trigger;
    Vec2 point;
  };
  // Both lists keep their storage from step to step.
  std::vector<Pending> pending;
  std::vector<Delivery> deliveries;
};

// Replaces Box2D's 16-bit category filter: a pair of fixtures meets when the matrix lets their objects'
// layers collide, so all 32 layers work. Read at the pair's first overlap, and again after a matrix change.
class Physics::LayerFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider2D* ca = Collider2D::FromFixture(a);
    const Collider2D* cb = Collider2D::FromFixture(b);
    return !ca || !cb || Layers::Collide(ca->gameObject().layer, cb->gameObject().layer);
  }
};

// Particles share a few parents (their spawners): each parent's frame is worked out once per sync, into
// storage kept from sync to sync.
class Physics::ParentFrames {
 public:
  struct Frame {
    const Transform* parent;
    Affine2 toWorld, toLocal;
  };
  void Clear() { frames_.clear(); }
  void Reserve(size_t parents) { frames_.reserve(parents); }
  const Frame& Of(const Transform* parent) {
    for (const Frame& f : frames_)
      if (f.parent == parent) return f;
    const Affine2 toWorld = parent ? parent->LocalToWorld() : Affine2{};
    frames_.push_back({parent, toWorld, toWorld.Inverse()});
    return frames_.back();
  }

 private:
  std::vector<Frame> frames_;
};

Physics::Physics(Vec2 gravity)
    : world_(std::make_unique<b2World>(ToB2(gravity))),
      particles_(std::make_unique<ParticleWorld>(world_.get())),
      contacts_(std::make_unique<ContactQueue>()),
      layerFilter_(std::make_unique<LayerFilter>()),
      parentFrames_(std::make_unique<ParentFrames>()),
      filteredMatrixVersion_(Layers::matrixVersion()) {
  world_->SetContactListener(contacts_.get());
  world_->SetContactFilter(layerFilter_.get());
  // Room for a busy level's bodies, shapes and contacts: what play switches on or touches lands in storage
  // made with the world.
  constexpr size_t kRoom = 256;
  bodies_.reserve(kRoom);
  shapedColliders_.reserve(kRoom);
  staticBodies_.reserve(kRoom);
  contacts_->pending.reserve(kRoom);
  contacts_->deliveries.reserve(kRoom);
  parentFrames_->Reserve(kRoom);
}

void Physics::ExpectParticles(size_t count) {
  particles_->ExpectMore(count);
  liquid_.reserve(particles_->Capacity());
}

Physics::~Physics() {
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

Vec2 Physics::gravity() const { return FromB2(world_->GetGravity()); }
void Physics::SetGravity(Vec2 g) { world_->SetGravity(ToB2(g)); }

void Physics::AddBody(Rigidbody2D* b) { bodies_.push_back(b); }
void Physics::RemoveBody(Rigidbody2D* b) { std::erase(bodies_, b); }

void Physics::AddParticle(LiquidParticle* p) {
  if (p->handle_ < 0) return;
  if (liquid_.size() <= static_cast<size_t>(p->handle_)) liquid_.resize(p->handle_ + 1, nullptr);
  liquid_[p->handle_] = p;
}
void Physics::RemoveParticle(LiquidParticle* p) {
  if (p->handle_ >= 0 && static_cast<size_t>(p->handle_) < liquid_.size()) liquid_[p->handle_] = nullptr;
}

void Physics::TrackShape(Collider2D* c) {
  if (c->shapeIndex_ >= 0) return;
  c->shapeIndex_ = static_cast<int>(shapedColliders_.size());
  shapedColliders_.push_back(c);
}

void Physics::UntrackShape(Collider2D* c) {
  if (c->shapeIndex_ < 0) return;
  Collider2D* last = shapedColliders_.back();
  shapedColliders_[c->shapeIndex_] = last;
  last->shapeIndex_ = c->shapeIndex_;
  shapedColliders_.pop_back();
  c->shapeIndex_ = -1;
}

b2Body* Physics::StaticBodyFor(GameObject& object) {
  for (auto& s : staticBodies_)
    if (s.object.Get() == &object) {
      ++s.users;
      return s.body;
    }
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = ToB2(object.transform().position().xy());
  def.angle = BodyAngle(object.transform());
  b2Body* body = world_->CreateBody(&def);
  staticBodies_.push_back({Ref<GameObject>(&object), body, 1});
  return body;
}

void Physics::ReleaseStaticBody(GameObject& object) {
  for (size_t i = 0; i < staticBodies_.size(); ++i) {
    if (staticBodies_[i].object.Get() != &object) continue;
    if (--staticBodies_[i].users <= 0) {
      world_->DestroyBody(staticBodies_[i].body);
      staticBodies_.erase(staticBodies_.begin() + static_cast<long>(i));
    }
    return;
  }
}

void Physics::SyncTransformsToBodies(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body) continue;
    const Transform& t = rb->transform();
    const Vec2 pos = t.position().xy();
    const float angle = BodyAngle(t);
    if (pos != rb->lastSyncedPosition_ || angle != rb->lastSyncedAngle_) body->SetTransform(ToB2(pos), angle);
    if ((rb->hasMoveTarget_ || rb->hasRotationTarget_) && dt > 0) {
      const Vec2 target = rb->hasMoveTarget_ ? rb->moveTarget_ : pos;
      body->SetLinearVelocity(ToB2((target - pos) / dt));
      if (rb->hasRotationTarget_) body->SetAngularVelocity((rb->rotationTarget_ * kDegToRad - angle) / dt);
    }
  }
  for (auto& s : staticBodies_) {
    GameObject* o = s.object.Get();
    if (!o) continue;
    const Vec2 pos = o->transform().position().xy();
    const float angle = BodyAngle(o->transform());
    const b2Transform& xf = s.body->GetTransform();
    if (xf.p.x != pos.x || xf.p.y != pos.y || s.body->GetAngle() != angle) s.body->SetTransform(ToB2(pos), angle);
  }
  for (Collider2D* c : shapedColliders_)
    if (ShapeScale(c->transform()) != c->builtScale_) c->RebuildShapes();
  ParticleWorld& pw = *particles_;
  ParentFrames& frames = *parentFrames_;
  frames.Clear();
  for (LiquidParticle* p : liquid_) {
    if (!p) continue;
    const Transform& t = p->transform();
    const Vec2 pos = frames.Of(t.parent()).toWorld.Apply(t.localPosition.xy());
    if (pos != p->lastSynced_) pw.SetPosition(p->handle_, pos);
  }
}

void Physics::SyncBodiesToTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body) continue;
    Transform& t = rb->transform();
    if (body->GetType() == b2_dynamicBody || rb->hasMoveTarget_ || rb->hasRotationTarget_) {
      const Vec3 p = t.position();
      t.SetPosition({FromB2(body->GetPosition()), p.z});
      SetBodyAngle(t, body->GetAngle());
    }
    if (body->GetType() == b2_kinematicBody && (rb->hasMoveTarget_ || rb->hasRotationTarget_)) {
      body->SetLinearVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
    rb->hasMoveTarget_ = rb->hasRotationTarget_ = false;
    rb->lastSyncedPosition_ = t.position().xy();
    rb->lastSyncedAngle_ = BodyAngle(t);
  }
  ParticleWorld& pw = *particles_;
  ParentFrames& frames = *parentFrames_;
  frames.Clear();
  for (LiquidParticle* p : liquid_) {
    if (!p) continue;
    Transform& t = p->transform();
    const Vec2 pos = pw.GetPosition(p->handle_);
    const Vec2 local = frames.Of(t.parent()).toLocal.Apply(pos);
    t.localPosition.x = local.x;
    t.localPosition.y = local.y;
    p->lastSynced_ = pos;
  }
}

// A particle thrown out of any sensible field (or given a non-finite position) leaves play like any other.
void Physics::RetireLostParticles() {
  // A copy: deactivating a particle takes it out of the particle world.
  retiring_.assign(particles_->LostParticles().begin(), particles_->LostParticles().end());
  for (const int32_t handle : retiring_) {
    if (!particles_->IsAlive(handle)) continue;
    auto* particle = reinterpret_cast<LiquidParticle*>(static_cast<uintptr_t>(particles_->GetUserData(handle)));
    if (!particle) {
      particles_->Destroy(handle);
      continue;
    }
    LogWarning("physics: liquid particle '" + particle->gameObject().name +
               "' left the field (position not finite or beyond " + std::to_string(static_cast<long long>(particles_->Settings().fieldLimit)) +
               "); deactivated");
    particle->gameObject().SetActive(false);
  }
}

void Physics::Step(float dt) {
  if (const uint32_t version = Layers::matrixVersion(); version != filteredMatrixVersion_) {
    filteredMatrixVersion_ = version;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  }
  SyncTransformsToBodies(dt);
  contacts_->pending.clear();
  world_->Step(dt, 8, 3);
  {
    ScopedPhase liquidTime(Phase::Liquid);
    particles_->Step(dt);
  }
  SyncBodiesToTransforms();
  RetireLostParticles();
  DeliverContacts();
}

namespace {
template <class Fn>
void ForEachComponent(GameObject& o, Fn fn) {
  // Callbacks may add components: index over a snapshot of the count.
  const size_t n = o.components().size();
  for (size_t i = 0; i < n && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (c->isActiveAndEnabled()) fn(c);
  }
}

void DeliverTrigger(Collider2D* self, Collider2D* other) {
  Ref<Collider2D> selfRef(self), otherRef(other);
  GameObject& o = self->gameObject();
  ForEachComponent(o, [&](Component* c) {
    if (selfRef && otherRef && other->gameObject().activeInHierarchy()) c->OnTriggerEnter2D(*other);
  });
}

void DeliverCollision(Collider2D* self, Collider2D* other, Vec2 point) {
  Ref<Collider2D> selfRef(self), otherRef(other);
  GameObject& o = self->gameObject();
  ForEachComponent(o, [&](Component* c) {
    if (selfRef && otherRef && other->gameObject().activeInHierarchy()) c->OnCollisionEnter2D({other, point});
  });
}

bool Live(Collider2D* c) { return c && c->IsAlive() && c->gameObject().activeInHierarchy(); }
}  // namespace

void Physics::DeliverContacts() {
  // Resolve everything to components first: callbacks may destroy fixtures and particles.
  auto& deliveries = contacts_->deliveries;
  deliveries.clear();
  for (auto& p : contacts_->pending) {
    Collider2D* a = Collider2D::FromFixture(p.a);
    Collider2D* b = Collider2D::FromFixture(p.b);
    if (a && b) deliveries.push_back({a, b, p.a->IsSensor() || p.b->IsSensor(), p.point});
  }
  contacts_->pending.clear();
  auto particleCollider = [this](int32_t handle) -> Collider2D* {
    if (handle < 0 || static_cast<size_t>(handle) >= liquid_.size() || !liquid_[handle]) return nullptr;
    return liquid_[handle]->GetComponent<Collider2D>();
  };
  for (const auto& e : particles_->SensorEvents()) {
    Collider2D* sensor = Collider2D::FromFixture(e.fixture);
    Collider2D* particle = particleCollider(e.particle);
    if (sensor && particle) deliveries.push_back({sensor, particle, true, particles_->GetPosition(e.particle)});
  }
  for (const auto& e : particles_->FixtureEvents()) {
    Collider2D* solid = Collider2D::FromFixture(e.fixture);
    Collider2D* particle = particleCollider(e.particle);
    if (solid && particle) deliveries.push_back({solid, particle, false, e.point});
  }
  for (const auto& e : particles_->PairEvents()) {
    Collider2D* a = particleCollider(e.a);
    Collider2D* b = particleCollider(e.b);
    if (a && b) deliveries.push_back({a, b, false, (particles_->GetPosition(e.a) + particles_->GetPosition(e.b)) * 0.5f});
  }
  for (auto& d : deliveries) {
    Collider2D* a = d.a.Get();
    Collider2D* b = d.b.Get();
    if (!Live(a) || !Live(b)) continue;
    if (d.trigger) {
      DeliverTrigger(a, b);
      if (Live(a) && Live(b)) DeliverTrigger(b, a);
    } else {
      DeliverCollision(a, b, d.point);
      if (Live(a) && Live(b)) DeliverCollision(b, a, d.point);
    }
  }
  deliveries.clear();  // lets go of the colliders' life tokens
}

std::vector<RaycastHit2D> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  const float len = direction.Length();
  if (len < 1e-9f || distance <= 0) return hits;
  const Vec2 end = origin + direction * (distance / len);
  struct Collect : b2RayCastCallback {
    std::vector<RaycastHit2D>* hits;
    uint32_t mask;
    float distance;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      if (f->IsSensor()) return -1;
      Collider2D* c = Collider2D::FromFixture(f);
      if (!c || !(mask & Layers::Bit(c->gameObject().layer))) return -1;
      hits->push_back({c, FromB2(p), FromB2(n), fraction * distance, fraction});
      return 1;  // keep going: every hit is wanted
    }
  } collect;
  collect.hits = &hits;
  collect.mask = layerMask;
  collect.distance = distance;
  world_->RayCast(&collect, ToB2(origin), ToB2(end));
  std::vector<ParticleRayHit> particleHits;
  particles_->RayCastAll(origin, end, particleHits);
  for (const auto& h : particleHits) {
    if (h.particle < 0 || static_cast<size_t>(h.particle) >= liquid_.size() || !liquid_[h.particle]) continue;
    Collider2D* c = liquid_[h.particle]->GetComponent<Collider2D>();
    if (!c || !(layerMask & Layers::Bit(c->gameObject().layer))) continue;
    hits.push_back({c, h.point, (origin - h.point) * (1.0f / std::max(1e-6f, Distance(origin, h.point))),
                    h.fraction * distance, h.fraction});
  }
  // One collider can be crossed by several of its fixtures: keep its nearest hit.
  std::stable_sort(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  std::vector<RaycastHit2D> unique;
  for (auto& h : hits)
    if (std::none_of(unique.begin(), unique.end(), [&](auto& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  return unique;
}

// ---- Rigidbody2D ----

namespace {
// A body made or dropped gathers its colliders into a list kept between calls, so a pooled object
// switched on and off allocates nothing. Taken out while in use: a nested call starts a list of its own.
std::vector<Collider2D*>& SpareColliderList() {
  static thread_local std::vector<Collider2D*> spare;
  return spare;
}
std::vector<Collider2D*> TakeColliderList() {
  std::vector<Collider2D*> list = std::move(SpareColliderList());
  list.clear();
  return list;
}
void ReturnColliderList(std::vector<Collider2D*> list) {
  if (list.capacity() > SpareColliderList().capacity()) SpareColliderList() = std::move(list);
}
}  // namespace

void Rigidbody2D::Awake() { engine().physics().AddBody(this); }

void Rigidbody2D::CreateBody() {
  if (body_) return;
  b2BodyDef def;
  def.type = bodyType == RigidbodyType::Dynamic ? b2_dynamicBody
             : bodyType == RigidbodyType::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody;
  def.position = ToB2(transform().position().xy());
  def.angle = BodyAngle(transform());
  def.gravityScale = gravityScale;
  def.linearDamping = linearDrag;
  def.angularDamping = angularDrag;
  def.fixedRotation = fixedRotation;
  def.bullet = bullet;
  body_ = engine().physics().world().CreateBody(&def);
  body_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  lastSyncedPosition_ = transform().position().xy();
  lastSyncedAngle_ = def.angle;
  // Colliders already enabled on this object or its children move onto the new body.
  std::vector<Collider2D*> colliders = TakeColliderList();
  gameObject().GetComponentsInChildren<Collider2D>(colliders);
  for (Collider2D* c : colliders)
    if (c->attachedRigidbody() == this && c->isActiveAndEnabled()) c->Rebuild();
  ReturnColliderList(std::move(colliders));
  ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  b2MassData md;
  body_->GetMassData(&md);
  const float shapeMass = md.mass;
  md.mass = mass > 0 ? mass : 1.0f;
  if (md.I <= 0) md.I = md.mass * 0.1f;
  // Box2D asserts unless the inertia about the centre of mass stays positive: a light shape off the body's
  // origin given a larger mass would break that, so its own inertia scales with the mass instead.
  if (!(md.I - md.mass * b2Dot(md.center, md.center) > 0))
    md.I = shapeMass > 0 ? md.I * (md.mass / shapeMass) : md.mass * (0.1f + b2Dot(md.center, md.center));
  body_->SetMassData(&md);
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() {
  if (!body_) return;
  b2Body* gone = std::exchange(body_, nullptr);
  engine().physics().world().DestroyBody(gone);  // its fixtures go with it
  std::vector<Collider2D*> colliders = TakeColliderList();
  gameObject().GetComponentsInChildren<Collider2D>(colliders, true);
  for (Collider2D* c : colliders)
    if (c->ownerBody_ == gone) c->ForgetBody();
  ReturnColliderList(std::move(colliders));
}

void Rigidbody2D::OnDestroy() {
  OnDisable();
  engine().physics().RemoveBody(this);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2{}; }
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity(ToB2(v));
}
float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0; }
void Rigidbody2D::SetAngularVelocity(float d) {
  if (body_) body_->SetAngularVelocity(d * kDegToRad);
}
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) body_->ApplyForceToCenter(ToB2(force), true);
  else body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}
Vec2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : transform().position().xy(); }
void Rigidbody2D::MovePosition(Vec2 target) {
  hasMoveTarget_ = true;
  moveTarget_ = target;
}
void Rigidbody2D::MoveRotation(float degrees) {
  hasRotationTarget_ = true;
  rotationTarget_ = degrees;
}
void Rigidbody2D::SetGravityScale(float s) {
  gravityScale = s;
  if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::Deserialize(FieldReader& r) {
  r.Field("bodyType", bodyType, {"Dynamic", "Kinematic", "Static"});
  r.Field("mass", mass);
  r.Field("gravityScale", gravityScale);
  r.Field("linearDrag", linearDrag);
  r.Field("angularDrag", angularDrag);
  r.Field("fixedRotation", fixedRotation);
  r.Field("bullet", bullet);
}

// ---- Colliders ----

Collider2D* Collider2D::FromFixture(const b2Fixture* f) {
  return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

void Collider2D::OnEnable() { CreateFixtures(); }
void Collider2D::OnDisable() { DestroyFixtures(); }
void Collider2D::OnDestroy() { DestroyFixtures(); }

void Collider2D::Rebuild() {
  DestroyFixtures();
  if (isActiveAndEnabled()) CreateFixtures();
}

b2Fixture* Collider2D::AddFixture(b2Body* body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.isSensor = isTrigger;
  def.friction = friction;
  def.restitution = bounciness;
  def.density = 1.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2Fixture* f = body->CreateFixture(&def);
  fixtures_.push_back(f);
  return f;
}

void Collider2D::CreateFixtures() {
  if (ownerBody_) return;
  Rigidbody2D* rb = attachedRigidbody();
  if (dynamic_cast<LiquidParticle*>(rb)) return;  // a particle's shape is the particle itself
  if (rb && rb->isActiveAndEnabled()) {
    if (!rb->body_) return;  // the body adds its colliders when it is created
    ownerBody_ = rb->body_;
    usesStaticBody_ = false;
  } else {
    if (!UsablePoint(transform().position().xy()) || !std::isfinite(BodyAngle(transform()))) {
      LogWarning("physics: collider on '" + gameObject().name +
                 "' sits at no finite position within the physics bound; skipped");
      return;
    }
    ownerBody_ = engine().physics().StaticBodyFor(gameObject());
    usesStaticBody_ = true;
  }
  // Kept on its body while enabled, even with no shape (scaled to nothing, say): a change of scale builds it anew.
  engine().physics().TrackShape(this);
  BuildOnOwner();
}

void Collider2D::BuildOnOwner() {
  builtScale_ = ShapeScale(transform());
  auto* rb = usesStaticBody_ ? nullptr : reinterpret_cast<Rigidbody2D*>(ownerBody_->GetUserData().pointer);
  // An object scaled to nothing has no shape until it grows back (a pop-in starts there).
  if (builtScale_.x != 0 && builtScale_.y != 0) {
    const Transform& frame = rb ? rb->transform() : transform();
    const Affine2 toBody = Affine2::Rotation(-BodyAngle(frame)) * Affine2::Translation(-frame.position().xy()) *
                           transform().LocalToWorld();
    BuildShapes(ownerBody_, toBody, toBody.UniformScale());
  }
  if (rb) rb->ApplyMass();
}

void Collider2D::RebuildShapes() {
  for (b2Fixture* f : fixtures_) ownerBody_->DestroyFixture(f);
  fixtures_.clear();
  BuildOnOwner();
}

void Collider2D::DestroyFixtures() {
  if (ownerBody_) {
    for (b2Fixture* f : fixtures_) ownerBody_->DestroyFixture(f);
    if (usesStaticBody_) engine().physics().ReleaseStaticBody(gameObject());
  }
  ForgetBody();
}

void Collider2D::ForgetBody() {
  if (ownerBody_) engine().physics().UntrackShape(this);
  fixtures_.clear();
  ownerBody_ = nullptr;
  usesStaticBody_ = false;
}

void Collider2D::Deserialize(FieldReader& r) {
  r.Field("isTrigger", isTrigger);
  r.Field("offset", offset);
  r.Field("friction", friction);
  r.Field("bounciness", bounciness);
}

void CircleCollider2D::Deserialize(FieldReader& r) {
  Collider2D::Deserialize(r);
  r.Field("radius", radius);
}
void CircleCollider2D::BuildShapes(b2Body* body, const Affine2& toBody, float scale) {
  const Vec2 centre = toBody.Apply(offset);
  const float r = radius * scale;
  if (!UsablePoint(centre) || !UsableCoordinate(r)) {
    LogWarning("physics: circle collider on '" + gameObject().name +
               "' has a centre or radius that is not finite or lies past the physics bound; skipped");
    return;
  }
  b2CircleShape s;
  s.m_p = ToB2(centre);
  s.m_radius = std::max(0.005f, r);
  AddFixture(body, s);
}

void BoxCollider2D::Deserialize(FieldReader& r) {
  Collider2D::Deserialize(r);
  r.Field("size", size);
}
void BoxCollider2D::BuildShapes(b2Body* body, const Affine2& toBody, float) {
  const Vec2 h = size * 0.5f;
  b2Vec2 v[4];
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  bool usable = true;
  for (int i = 0; i < 4; ++i) {
    const Vec2 corner = toBody.Apply(offset + corners[i]);
    usable = usable && UsablePoint(corner);
    v[i] = ToB2(corner);
  }
  if (!usable || Box2DPolygonArea(v, 4) < kMinPolygonArea) {
    LogWarning("physics: box collider on '" + gameObject().name +
               "' has no area Box2D can take, or a size or offset past the physics bound; skipped");
    return;
  }
  b2PolygonShape s;
  s.Set(v, 4);
  AddFixture(body, s);
}

void PolygonCollider2D::Deserialize(FieldReader& r) {
  Collider2D::Deserialize(r);
  r.Field("points", points);
}
void PolygonCollider2D::BuildShapes(b2Body* body, const Affine2& toBody, float) {
  if (points.size() < 3 || points.size() > kMaxPolygonColliderPoints) {
    LogWarning("physics: polygon collider on '" + gameObject().name + "' needs 3 to " +
               std::to_string(kMaxPolygonColliderPoints) + " points; skipped");
    return;
  }
  std::vector<Vec2> p;
  for (Vec2 q : points) p.push_back(toBody.Apply(offset + q));
  if (!std::all_of(p.begin(), p.end(), UsablePoint)) {
    LogWarning("physics: polygon collider on '" + gameObject().name +
               "' has points that are not finite or lie past the physics bound; skipped");
    return;
  }
  auto addConvex = [&](const Vec2* pts, int n) {
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = ToB2(pts[i]);
    if (Box2DPolygonArea(v, n) < kMinPolygonArea) return;  // a sliver, too thin to matter
    b2PolygonShape s;
    s.Set(v, n);
    AddFixture(body, s);
  };
  if (p.size() <= b2_maxPolygonVertices && IsConvex(p)) addConvex(p.data(), static_cast<int>(p.size()));
  else
    for (auto& tri : Triangulate(p)) addConvex(tri.data(), 3);
  if (fixtures().empty())
    LogWarning("physics: polygon collider on '" + gameObject().name + "' has no area Box2D can take; skipped");
}

void EdgeCollider2D::Deserialize(FieldReader& r) {
  Collider2D::Deserialize(r);
  r.Field("points", points);
  r.Field("loop", loop);
}
void EdgeCollider2D::BuildShapes(b2Body* body, const Affine2& toBody, float) {
  if (points.size() > kMaxEdgeColliderPoints) {
    LogWarning("physics: edge collider on '" + gameObject().name + "' has more than " +
               std::to_string(kMaxEdgeColliderPoints) + " points; skipped");
    return;
  }
  // Box2D asserts on neighbours within a linear slop of each other: such points merge into one.
  auto tooClose = [](b2Vec2 a, b2Vec2 b) { return b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop; };
  std::vector<b2Vec2> v;
  for (Vec2 q : points) {
    const Vec2 p = toBody.Apply(offset + q);
    if (!UsablePoint(p)) {
      LogWarning("physics: edge collider on '" + gameObject().name +
                 "' has points that are not finite or lie past the physics bound; skipped");
      return;
    }
    if (!v.empty() && tooClose(v.back(), ToB2(p))) continue;
    v.push_back(ToB2(p));
  }
  if (loop)
    while (v.size() > 1 && tooClose(v.back(), v.front())) v.pop_back();
  // Box2D's chains are solid on one side of their winding: a mirror reverses the winding, so the points go in
  // reversed to keep the solid side where the art has it.
  if (toBody.a * toBody.d - toBody.b * toBody.c < 0) std::reverse(v.begin(), v.end());
  if (v.size() < 2 || (loop && v.size() < 3)) {
    LogWarning("physics: edge collider on '" + gameObject().name + "' needs more points");
    return;
  }
  b2ChainShape s;
  if (loop) s.CreateLoop(v.data(), static_cast<int>(v.size()));
  else s.CreateChain(v.data(), static_cast<int>(v.size()), v.front() + (v.front() - v[1]),
                     v.back() + (v.back() - v[v.size() - 2]));
  AddFixture(body, s);
}

}  // namespace sluice
