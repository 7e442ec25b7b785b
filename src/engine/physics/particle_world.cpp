// Particle fluid solver: per substep integrate, sort into a grid, list the contacts, relax density, apply
// viscosity, then resolve contacts with the b2World's fixtures. Work arrays are sorted by cell so neighbour
// loops stay cache-friendly.
#include "engine/physics/particle_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/base/scratch.h"

namespace sluice {
namespace {

constexpr float kTouchSlop = 0.1f;  // of a radius: a particle resting against a wall still counts as touching
constexpr float kCornerCos = 0.7f;  // push directions further apart than about 45 degrees meet in a corner
constexpr float kRestingCos = 0.5f;  // a surface tilted up to 60 degrees from level carries the liquid on it
// Candidates are tested four at a time (SSE, NEON, or plain code where neither is there).
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using LaneIndices = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));
// Per mask of lanes within range: those lanes' offsets, first, and how many there are.
constexpr LaneIndices kListLanes[16] = {{0}, {0}, {1}, {0, 1}, {2}, {0, 2}, {1, 2}, {0, 1, 2},
                                        {3}, {0, 3}, {1, 3}, {0, 1, 3}, {2, 3}, {0, 2, 3}, {1, 2, 3}, {0, 1, 2, 3}};
constexpr int32_t kLaneCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
constexpr LaneIndices kLaneOffsets = {0, 1, 2, 3};
// Per-lane square root, correctly rounded as the scalar one is.
inline Lanes LaneSqrt(Lanes in) {
#if defined(__SSE__)
  return __builtin_ia32_sqrtps(in);
#else
  return Lanes{std::sqrt(in[0]), std::sqrt(in[1]), std::sqrt(in[2]), std::sqrt(in[3])};
#endif
}
// Far from everything: the padding past the last particle, read with a lane group, is nobody's neighbour.
constexpr float kPaddingPosition = 1e18f;

// One bit per lane whose comparison held.
inline int LaneMask(LaneIndices in) {
#if defined(__SSE__)
  return __builtin_ia32_movmskps(reinterpret_cast<Lanes>(in));
#else
  return (in[0] & 1) | (in[1] & 2) | (in[2] & 4) | (in[3] & 8);
#endif
}

// Where a particle centre meets a shape, in the shape's local frame. distance < 0 means the centre is inside.
struct Closest {
  b2Vec2 point;
  b2Vec2 normal;
  float distance;
};

Closest ClosestOnSegment(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 fallbackSide) {
  const b2Vec2 e = b - a;
  const float ee = b2Dot(e, e);
  float t = ee > 0.0f ? b2Dot(p - a, e) / ee : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const b2Vec2 c = a + t * e;
  b2Vec2 d = p - c;
  const float len = d.Length();
  if (len > 1e-6f) return {c, (1.0f / len) * d, len};
  // The centre lies on the segment: push it to the side it came from.
  b2Vec2 n(-e.y, e.x);
  n.Normalize();
  if (b2Dot(n, fallbackSide - a) < 0.0f) n = -n;
  return {c, n, 0.0f};
}

Closest ClosestOnPolygon(b2Vec2 p, const b2PolygonShape& poly) {
  const int n = poly.m_count;
  int best = 0;
  float sep = -b2_maxFloat;
  for (int i = 0; i < n; ++i) {
    const float s = b2Dot(poly.m_normals[i], p - poly.m_vertices[i]);
    if (s > sep) { sep = s; best = i; }
  }
  if (sep <= 0.0f) return {p - sep * poly.m_normals[best], poly.m_normals[best], sep};
  Closest out{p, poly.m_normals[best], b2_maxFloat};
  for (int i = 0; i < n; ++i) {
    const b2Vec2 a = poly.m_vertices[i], b = poly.m_vertices[i + 1 < n ? i + 1 : 0];
    const Closest c = ClosestOnSegment(p, a, b, p);
    if (c.distance < out.distance) out = c;
  }
  return out;
}

// Fraction along o->p where the path of the centre enters the shape, or -1 when it does not.
float EntryOnSegment(b2Vec2 o, b2Vec2 p, b2Vec2 a, b2Vec2 b) {
  const b2Vec2 d = p - o, e = b - a;
  const float denom = b2Cross(d, e);
  if (std::fabs(denom) < 1e-12f) return -1.0f;
  const b2Vec2 ao = a - o;
  const float t = b2Cross(ao, e) / denom;
  const float u = b2Cross(ao, d) / denom;
  return (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) ? t : -1.0f;
}

float EntryOnPolygon(b2Vec2 o, b2Vec2 p, const b2PolygonShape& poly) {
  float enter = 0.0f, exit = 1.0f;
  const b2Vec2 d = p - o;
  bool outside = false;
  for (int i = 0; i < poly.m_count; ++i) {
    const float num = b2Dot(poly.m_normals[i], poly.m_vertices[i] - o);
    const float den = b2Dot(poly.m_normals[i], d);
    if (num < 0.0f) outside = true;
    if (den == 0.0f) {
      if (num < 0.0f) return -1.0f;
    } else if (den < 0.0f) {
      enter = std::max(enter, num / den);
    } else {
      exit = std::min(exit, num / den);
    }
    if (enter > exit) return -1.0f;
  }
  return outside ? enter : -1.0f;
}

float EntryOnCircle(b2Vec2 o, b2Vec2 p, b2Vec2 c, float radius) {
  const b2Vec2 d = p - o, f = o - c;
  const float a = b2Dot(d, d), cc = b2Dot(f, f) - radius * radius;
  if (cc <= 0.0f || a < 1e-12f) return -1.0f;
  const float b = b2Dot(f, d);
  const float disc = b * b - a * cc;
  if (disc < 0.0f) return -1.0f;
  const float t = (-b - std::sqrt(disc)) / a;
  return (t >= 0.0f && t <= 1.0f) ? t : -1.0f;
}

struct FixtureCollector final : b2QueryCallback {
  std::vector<b2Fixture*>* out;
  bool ReportFixture(b2Fixture* fixture) override {
    out->push_back(fixture);
    return true;
  }
};

// Density a particle sees inside a hexagonal packing of the given spacing: the rest density.
float LatticeDensity(float spacing, float h) {
  float rho = 0.0f;
  const int reach = static_cast<int>(h / spacing) + 2;
  for (int j = -reach; j <= reach; ++j) {
    for (int i = -reach; i <= reach; ++i) {
      if (i == 0 && j == 0) continue;
      const float x = (i + 0.5f * j) * spacing, y = j * spacing * 0.8660254f;
      const float q = std::sqrt(x * x + y * y) / h;
      if (q < 1.0f) rho += (1.0f - q) * (1.0f - q);
    }
  }
  return rho;
}

}  // namespace

bool ParticleWorld::FixtureSet::Contains(const b2Fixture* f) const {
  for (int i = 0; i < count; ++i)
    if (items[i] == f) return true;
  return false;
}

void ParticleWorld::FixtureSet::Add(b2Fixture* f) {
  if (count < kCapacity && !Contains(f)) items[count++] = f;
}

ParticleWorld::ParticleWorld(b2World* world, ParticleSettings settings) : world_(world), settings_(settings) {
  assert(world_ != nullptr);
  assert(settings_.radius > 0.0f);
  settings_.interactionRadius = std::max(settings_.interactionRadius, 2.0f);
  settings_.iterations = std::max(settings_.iterations, 1);
  settings_.maxSubstep = std::max(settings_.maxSubstep, 1e-4f);
  h_ = settings_.interactionRadius * settings_.radius;
  invH_ = 1.0f / h_;
  restDensity_ = LatticeDensity(settings_.restSpacing * 2.0f * settings_.radius, h_);
}

int32_t ParticleWorld::Create(const ParticleDef& def) {
  int32_t h;
  if (!freeSlots_.empty()) {
    h = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    h = static_cast<int32_t>(px_.size());
    for (auto* v : {&px_, &py_, &vx_, &vy_, &fx_, &fy_, &invMass_, &gravityScale_, &heldPressure_, &wallNx_, &wallNy_, &wallOffset_})
      v->push_back(0.0f);
    userData_.push_back(0);
    alive_.push_back(0);
    reports_.push_back(0);
    lost_.push_back(0);
    sensorsIn_.emplace_back();
    fixturesTouched_.emplace_back();
  }
  px_[h] = def.position.x;
  py_[h] = def.position.y;
  vx_[h] = def.velocity.x;
  vy_[h] = def.velocity.y;
  fx_[h] = fy_[h] = heldPressure_[h] = wallNx_[h] = wallNy_[h] = 0.0f;
  invMass_[h] = def.mass > 0.0f ? 1.0f / def.mass : 0.0f;
  gravityScale_[h] = def.gravityScale;
  userData_[h] = def.userData;
  alive_[h] = 1;
  reports_[h] = 0;
  lost_[h] = 0;
  sensorsIn_[h].count = 0;
  fixturesTouched_[h].count = 0;
  ++aliveCount_;
  return h;
}

void ParticleWorld::ExpectMore(size_t count) {
  expected_ += count;
  const size_t n = px_.size() + expected_;
  for (auto* v : {&px_, &py_, &vx_, &vy_, &fx_, &fy_, &invMass_, &gravityScale_, &heldPressure_, &wallNx_, &wallNy_,
                  &wallOffset_, &predX_, &predY_, &ox_, &oy_, &wvx_, &wvy_, &rho_, &rhoNear_, &weightSum_, &pressure_,
                  &nearPressure_, &held_, &resting_, &coreShiftX_, &coreShiftY_, &wallWeight_})
    GrowScratch(*v, n);
  for (auto* v : {&wx_, &wy_}) GrowScratch(*v, n + kLanes);
  for (auto* v : {&alive_, &reports_, &lost_, &coreMoved_, &coreHeld_}) GrowScratch(*v, n);
  for (auto* v : {&freeSlots_, &slotOf_, &scratchSlot_, &wallParticles_, &lostParticles_}) GrowScratch(*v, n);
  for (auto* v : {&coreMovedList_, &contactStart_}) GrowScratch(*v, n + 1);
  GrowScratch(userData_, n);
  for (auto* v : {&sensorsIn_, &fixturesTouched_}) GrowScratch(*v, n);
  for (auto* v : {&velocity_, &smooth_}) GrowScratch(*v, n);
  GrowScratch(touches_, n);
  GrowScratch(sensorEvents_, n);
  GrowScratch(fixtureEvents_, n);
  GrowScratch(pairEvents_, n);
  GrowScratch(touchingPairs_, n);
  GrowScratch(touchingPairsNext_, n);
  // The grid has at most about max(4096, 4n) cells (BuildGrid), plus a row and a column of rounding.
  const size_t cells = std::max<size_t>(4096, 4 * n) + 2 * static_cast<size_t>(std::sqrt(4.0 * n + 4096)) + 8;
  for (auto* v : {&cellStart_, &cellFill_, &shapeCellStart_, &scratchCell_}) GrowScratch(*v, cells + 1);
  GrowScratch(shapesNear_, cells);
  // The shapes near the liquid: a level's fixtures, each over a handful of cells.
  constexpr size_t kShapes = 512;
  for (auto* v : {&queried_, &ordered_}) GrowScratch(*v, kShapes);
  GrowScratch(shapes_, kShapes);
  GrowScratch(shapeStamp_, kShapes);
  GrowScratch(scratchRanges_, 4 * kShapes);
  GrowScratch(shapeIndex_, 4 * cells);
  // A particle meets a few dozen candidates in its own and the neighbouring cells.
  GrowScratch(contacts_, 32 * n);
  GrowScratch(closePairs_, 32 * n);
}

void ParticleWorld::Destroy(int32_t h) {
  if (!IsAlive(h)) return;
  alive_[h] = 0;
  reports_[h] = 0;
  sensorsIn_[h].count = 0;
  fixturesTouched_[h].count = 0;
  freeSlots_.push_back(h);
  --aliveCount_;
  std::erase_if(sensorEvents_, [h](const ParticleSensorEvent& e) { return e.particle == h; });
  std::erase_if(fixtureEvents_, [h](const ParticleFixtureEvent& e) { return e.particle == h; });
  std::erase_if(pairEvents_, [h](const ParticlePairEvent& e) { return e.a == h || e.b == h; });
  std::erase(lostParticles_, h);
  ForgetTouchingPairs(h);
}

bool ParticleWorld::IsAlive(int32_t h) const {
  return h >= 0 && h < static_cast<int32_t>(alive_.size()) && alive_[h];
}

Vec2 ParticleWorld::GetPosition(int32_t h) const {
  assert(IsAlive(h));
  return {px_[h], py_[h]};
}
void ParticleWorld::SetPosition(int32_t h, Vec2 p) {
  assert(IsAlive(h));
  px_[h] = p.x;
  py_[h] = p.y;
  wallNx_[h] = wallNy_[h] = 0.0f;  // the surface it touched is elsewhere now
}
Vec2 ParticleWorld::GetVelocity(int32_t h) const {
  assert(IsAlive(h));
  return {vx_[h], vy_[h]};
}
void ParticleWorld::SetVelocity(int32_t h, Vec2 v) {
  assert(IsAlive(h));
  vx_[h] = v.x;
  vy_[h] = v.y;
}
void ParticleWorld::ApplyForce(int32_t h, Vec2 f) {
  assert(IsAlive(h));
  fx_[h] += f.x;
  fy_[h] += f.y;
}
void ParticleWorld::SetGravityScale(int32_t h, float scale) {
  assert(IsAlive(h));
  gravityScale_[h] = scale;
}
uint64_t ParticleWorld::GetUserData(int32_t h) const {
  assert(IsAlive(h));
  return userData_[h];
}
void ParticleWorld::SetReportsContacts(int32_t h, bool reports) {
  assert(IsAlive(h));
  reports_[h] = reports ? 1 : 0;
}

void ParticleWorld::AliveHandles(std::vector<int32_t>& out) const {
  out.clear();
  out.reserve(aliveCount_);
  for (int32_t i = 0; i < static_cast<int32_t>(alive_.size()); ++i)
    if (alive_[i]) out.push_back(i);
}

void ParticleWorld::RayCastAll(Vec2 p1, Vec2 p2, std::vector<ParticleRayHit>& out) const {
  out.clear();
  const float r2 = settings_.radius * settings_.radius;
  const Vec2 d = p2 - p1;
  const float a = Dot(d, d);
  for (int32_t i = 0; i < static_cast<int32_t>(alive_.size()); ++i) {
    if (!alive_[i] || lost_[i]) continue;
    const Vec2 f = p1 - Vec2(px_[i], py_[i]);
    const float c = Dot(f, f) - r2;
    if (c <= 0.0f) {
      out.push_back({i, p1, 0.0f});
      continue;
    }
    if (a <= 0.0f) continue;
    const float b = Dot(f, d);
    const float disc = b * b - a * c;
    if (disc < 0.0f) continue;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t >= 0.0f && t <= 1.0f) out.push_back({i, p1 + d * t, t});
  }
  std::sort(out.begin(), out.end(), [](const ParticleRayHit& x, const ParticleRayHit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.particle < y.particle;
  });
}

void ParticleWorld::Step(float dt) {
  sensorEvents_.clear();
  fixtureEvents_.clear();
  pairEvents_.clear();
  lostParticles_.clear();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  const int substeps = std::max(1, static_cast<int>(std::ceil(dt / settings_.maxSubstep - 1e-3f)));
  const float h = dt / substeps;
  const b2Vec2 g = world_->GetGravity();
  for (int s = 0; s < substeps; ++s) Substep(h, g, s == substeps - 1);
  std::fill(fx_.begin(), fx_.end(), 0.0f);
  std::fill(fy_.begin(), fy_.end(), 0.0f);
}

void ParticleWorld::Substep(float dt, b2Vec2 g, bool lastSubstep) {
  const int32_t slots = static_cast<int32_t>(alive_.size());
  slotOf_.clear();
  float minX = b2_maxFloat, minY = b2_maxFloat, maxX = -b2_maxFloat, maxY = -b2_maxFloat;
  float boxMinX = b2_maxFloat, boxMinY = b2_maxFloat, boxMaxX = -b2_maxFloat, boxMaxY = -b2_maxFloat;
  ResizeScratch(predX_, slots);
  ResizeScratch(predY_, slots);
  for (int32_t i = 0; i < slots; ++i) {
    if (!alive_[i] || lost_[i]) continue;
    vx_[i] += dt * (g.x * gravityScale_[i] + fx_[i] * invMass_[i]);
    vy_[i] += dt * (g.y * gravityScale_[i] + fy_[i] * invMass_[i]);
    const float nx = px_[i] + dt * vx_[i], ny = py_[i] + dt * vy_[i];
    if (!InField(px_[i], py_[i]) || !InField(nx, ny)) {
      Lose(i);
      continue;
    }
    slotOf_.push_back(i);
    predX_[i] = nx;
    predY_[i] = ny;
    minX = std::min(minX, nx);
    minY = std::min(minY, ny);
    maxX = std::max(maxX, nx);
    maxY = std::max(maxY, ny);
    boxMinX = std::min(boxMinX, px_[i]);
    boxMinY = std::min(boxMinY, py_[i]);
    boxMaxX = std::max(boxMaxX, px_[i]);
    boxMaxY = std::max(boxMaxY, py_[i]);
  }
  if (slotOf_.empty()) {
    if (lastSubstep) touchingPairs_.clear();
    return;
  }
  BuildGrid(minX, minY, maxX, maxY);
  FindContacts();
  Relax();

  const int32_t n = static_cast<int32_t>(slotOf_.size());
  const float invDt = 1.0f / dt;
  for (int32_t w = 0; w < n; ++w) {
    wvx_[w] = (wx_[w] - ox_[w]) * invDt;
    wvy_[w] = (wy_[w] - oy_[w]) * invDt;
  }
  ApplyViscosity();

  const float margin = settings_.radius + h_;
  GatherShapes(std::min(minX, boxMinX) - margin, std::min(minY, boxMinY) - margin,
               std::max(maxX, boxMaxX) + margin, std::max(maxY, boxMaxY) + margin);
  CollideShapes(lastSubstep);
  KeepCoresApart();

  const float keep = 1.0f / (1.0f + settings_.damping * dt);
  const float maxSpeed2 = settings_.maxSpeed * settings_.maxSpeed;
  for (int32_t w = 0; w < n; ++w) {
    float vx = wvx_[w] * keep, vy = wvy_[w] * keep;
    float s2 = vx * vx + vy * vy;
    // The motion the hard core undid did not happen: a particle it held to less than half the motion its
    // speed claims rests, and does not carry into the next step a speed it never moved at. Capped at the motion
    // it made, the push still launches none; liquid the core only slows (a film down a slope) flows on.
    if (coreHeld_[w]) {
      const float mx = wx_[w] - ox_[w], my = wy_[w] - oy_[w];
      const float made2 = (mx * mx + my * my) * invDt * invDt;
      if (made2 < 0.25f * s2) {
        const float k = std::sqrt(made2 / s2);
        vx *= k;
        vy *= k;
        s2 = made2;
      }
    }
    if (s2 > maxSpeed2) {
      const float k = settings_.maxSpeed / std::sqrt(s2);
      vx *= k;
      vy *= k;
    }
    const int32_t s = slotOf_[w];
    px_[s] = wx_[w];
    py_[s] = wy_[w];
    vx_[s] = vx;
    vy_[s] = vy;
  }
  if (lastSubstep) UpdateEvents();
}

void ParticleWorld::ForgetTouchingPairs(int32_t h) {
  std::erase_if(touchingPairs_, [h](uint64_t key) {
    return static_cast<int32_t>(key >> 32) == h || static_cast<int32_t>(key & 0xffffffffu) == h;
  });
}

bool ParticleWorld::InField(float x, float y) const {
  // False for NaN too.
  return std::fabs(x) <= settings_.fieldLimit && std::fabs(y) <= settings_.fieldLimit;
}

void ParticleWorld::Lose(int32_t h) {
  lost_[h] = 1;
  lostParticles_.push_back(h);
  const float limit = settings_.fieldLimit;
  px_[h] = std::isnan(px_[h]) ? 0.0f : std::clamp(px_[h], -limit, limit);
  py_[h] = std::isnan(py_[h]) ? 0.0f : std::clamp(py_[h], -limit, limit);
  vx_[h] = vy_[h] = 0.0f;
  sensorsIn_[h].count = 0;
  fixturesTouched_[h].count = 0;
  ForgetTouchingPairs(h);
}

// Inlined: it runs for every particle several times a step.
[[gnu::always_inline]] inline int32_t ParticleWorld::CellOf(float x, float y) const {
  // Clamped while still a float: a shape's far or non-finite bound (NaN included) lands in a border cell.
  const auto axis = [](float t, int32_t cells) {
    return t > 0.0f ? static_cast<int32_t>(std::min(t, static_cast<float>(cells - 1))) : 0;
  };
  return axis((y - gridY0_) * invCell_, gridH_) * gridW_ + axis((x - gridX0_) * invCell_, gridW_);
}

// Counting sort of the alive particles by cell (the proxy sort): cells are numbered row by row, so a cell and
// its right neighbour, and the three cells of the row above, are each one contiguous range of the work arrays.
void ParticleWorld::BuildGrid(float minX, float minY, float maxX, float maxY) {
  const int32_t n = static_cast<int32_t>(slotOf_.size());
  // Far-flung particles must not blow up the grid: grow the cells instead (still correct, only slower).
  const float cap = static_cast<float>(std::max<int32_t>(4096, 4 * n));
  const float spanX = maxX - minX + 1e-3f, spanY = maxY - minY + 1e-3f;
  cellSize_ = std::max(h_, std::sqrt(spanX * spanY / cap));
  cellSize_ = std::max({cellSize_, spanX / cap, spanY / cap});
  invCell_ = 1.0f / cellSize_;
  gridX0_ = minX;
  gridY0_ = minY;
  gridW_ = static_cast<int32_t>(spanX * invCell_) + 1;
  gridH_ = static_cast<int32_t>(spanY * invCell_) + 1;
  const int32_t cells = gridW_ * gridH_;

  RefillScratch(cellStart_, cells + 1, 0);
  std::vector<int32_t>& cellOfSlot = scratchCell_;
  ResizeScratch(cellOfSlot, n);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t s = slotOf_[k];
    cellOfSlot[k] = CellOf(predX_[s], predY_[s]);
    ++cellStart_[cellOfSlot[k] + 1];
  }
  for (int32_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  GrowScratch(cellFill_, static_cast<size_t>(cells));
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);

  for (auto* v : {&ox_, &oy_, &wvx_, &wvy_, &rho_, &rhoNear_, &weightSum_, &pressure_, &nearPressure_, &held_, &resting_})
    ResizeScratch(*v, n);
  // The contact search reads positions a lane group at a time, up to kLanes - 1 slots past the last particle.
  for (auto* v : {&wx_, &wy_}) RefillScratch(*v, n + kLanes, kPaddingPosition);
  ResizeScratch(scratchSlot_, n);
  // A surface the liquid can rest on faces up, against gravity.
  const b2Vec2 g = world_->GetGravity();
  const float gLength = g.Length();
  const float upX = gLength > 0.0f ? -g.x / gLength : 0.0f, upY = gLength > 0.0f ? -g.y / gLength : 0.0f;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t s = slotOf_[k];
    const int32_t w = cellFill_[cellOfSlot[k]]++;
    scratchSlot_[w] = s;
    wx_[w] = predX_[s];
    wy_[w] = predY_[s];
    ox_[w] = px_[s];
    oy_[w] = py_[s];
    resting_[w] = wallNx_[s] * upX + wallNy_[s] * upY > kRestingCos ? 1.0f : 0.0f;
  }
  slotOf_.swap(scratchSlot_);
}

namespace {

// Two particles at one point have no direction between them. Moving, they part along their motion, so a
// pour of drops spawned at one spout stays a stream; at rest, along a direction picked from their slots, so
// the outcome repeats from run to run and a clump of several spreads apart instead of moving as one.
b2Vec2 PartingDirection(int32_t slotA, int32_t slotB, b2Vec2 motion) {
  b2Vec2 d = motion;
  if (d.Normalize() < 1e-3f) {
    constexpr float kGoldenAngle = 2.39996323f;
    const uint32_t key = static_cast<uint32_t>(std::min(slotA, slotB)) * 31u + static_cast<uint32_t>(std::max(slotA, slotB));
    const float angle = kGoldenAngle * static_cast<float>(key % 1024u);
    d.Set(std::cos(angle), std::sin(angle));
  }
  return slotA < slotB ? d : -d;
}

}  // namespace

// Every pair of particles closer than the interaction radius, measured once (one square root per contact),
// with the kernel weight both densities are summed from.
void ParticleWorld::FindContacts() {
  contacts_.clear();
  std::fill(rho_.begin(), rho_.end(), 0.0f);
  std::fill(rhoNear_.begin(), rhoNear_.end(), 0.0f);
  std::fill(weightSum_.begin(), weightSum_.end(), 0.0f);
  const float h2 = h_ * h_;
  const float coincident2 = 1e-8f * h2;
  // Pairs the hard core may have to part this substep: within a pass's push of the core.
  const float coreReach = settings_.hardCore * 2.0f * settings_.radius + CoreShiftLimit();
  const float coreReach2 = coreReach * coreReach;
  const float* x = wx_.data();
  const float* y = wy_.data();
  float* rho = rho_.data();
  float* rhoNear = rhoNear_.data();
  float* weightSum = weightSum_.data();
  float* resting = resting_.data();
  // Three loops: candidates are tested without branches into one list of hits (pairs within range), the hits
  // are measured a lane group at a time, then the sums are added up in the order of the contacts. Each runs
  // through every particle's hits in one go, with no end of a particle's short run to mispredict.
  int32_t* owner = nullptr;     // per hit: the particle it is listed with
  int32_t* other = nullptr;     // per hit: the later particle
  int32_t* nearCore = nullptr;  // per hit: all ones within the hard core's reach
  int32_t hitCount = 0;
  const Lanes h24 = Lanes{} + h2;
  const auto touch = [&](int32_t i, const int32_t (&spans)[2][2]) __attribute__((always_inline)) {
    contactStart_[i] = hitCount;
    const Lanes xi4 = Lanes{} + x[i], yi4 = Lanes{} + y[i];
    const LaneIndices is = LaneIndices{} + i;
    for (const auto& span : spans) {
      // The last group reads past the span (into the padding past the last particle at worst); its lanes
      // beyond the span are masked off.
      const LaneIndices stops = LaneIndices{} + span[1];
      for (int32_t j = span[0]; j < span[1]; j += kLanes) {
        Lanes xj, yj;
        std::memcpy(&xj, x + j, sizeof xj);
        std::memcpy(&yj, y + j, sizeof yj);
        const Lanes dx = xj - xi4, dy = yj - yi4;
        const int mask = LaneMask((dx * dx + dy * dy < h24) & (kLaneOffsets + j < stops));
        const LaneIndices listed = kListLanes[mask] + j;
        std::memcpy(other + hitCount, &listed, sizeof listed);
        std::memcpy(owner + hitCount, &is, sizeof is);
        hitCount += kLaneCount[mask];
      }
    }
  };
  // The candidate ranges of a cell: the rest of its row pair (itself and its right neighbour) and the three
  // cells above.
  const auto ranges = [&](int32_t cx, int32_t cy, int32_t& rowEnd, int32_t& upBegin, int32_t& upEnd) {
    const int32_t c = cy * gridW_ + cx;
    rowEnd = cellStart_[c + (cx + 1 < gridW_ ? 2 : 1)];
    upBegin = upEnd = 0;
    if (cy + 1 < gridH_) {
      const int32_t up = c + gridW_;
      upBegin = cellStart_[up - (cx > 0 ? 1 : 0)];
      upEnd = cellStart_[up + (cx + 1 < gridW_ ? 2 : 1)];
    }
  };
  // Room for every candidate and a lane group more, so the hits are written without a capacity check.
  size_t room = 0;
  for (int32_t cy = 0; cy < gridH_; ++cy) {
    for (int32_t cx = 0; cx < gridW_; ++cx) {
      const int32_t c = cy * gridW_ + cx;
      int32_t rowEnd, upBegin, upEnd;
      ranges(cx, cy, rowEnd, upBegin, upEnd);
      room += static_cast<size_t>(cellStart_[c + 1] - cellStart_[c]) *
              static_cast<size_t>(rowEnd - cellStart_[c] + upEnd - upBegin);
    }
  }
  ResizeScratch(contacts_, room + kLanes);
  ResizeScratch(closePairs_, room + kLanes);
  for (auto* v : {&contactOwner_, &contactOther_, &contactNearCore_}) ResizeScratch(*v, room + kLanes);
  owner = contactOwner_.data();
  other = contactOther_.data();
  nearCore = contactNearCore_.data();
  ResizeScratch(contactStart_, slotOf_.size() + 1);
  for (int32_t cy = 0; cy < gridH_; ++cy) {
    for (int32_t cx = 0; cx < gridW_; ++cx) {
      const int32_t c = cy * gridW_ + cx;
      int32_t rowEnd, upBegin, upEnd;
      ranges(cx, cy, rowEnd, upBegin, upEnd);
      for (int32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) touch(i, {{i + 1, rowEnd}, {upBegin, upEnd}});
    }
  }
  // Each lane is measured as the scalar code would; the lanes past the last hit measure the padding, and their
  // contacts are trimmed.
  const int32_t padIndex = static_cast<int32_t>(slotOf_.size());  // the first padding slot
  const LaneIndices padding = LaneIndices{} + padIndex;
  std::memcpy(owner + hitCount, &padding, sizeof padding);
  std::memcpy(other + hitCount, &padding, sizeof padding);
  const Lanes coincident24 = Lanes{} + coincident2, coreReach24 = Lanes{} + coreReach2, invH4 = Lanes{} + invH_;
  Contact* out = contacts_.data();
  for (int32_t k = 0; k < hitCount; k += kLanes) {
    LaneIndices il, jl;
    std::memcpy(&il, owner + k, sizeof il);
    std::memcpy(&jl, other + k, sizeof jl);
    const Lanes xi = {x[il[0]], x[il[1]], x[il[2]], x[il[3]]};
    const Lanes yi = {y[il[0]], y[il[1]], y[il[2]], y[il[3]]};
    const Lanes xj = {x[jl[0]], x[jl[1]], x[jl[2]], x[jl[3]]};
    const Lanes yj = {y[jl[0]], y[jl[1]], y[jl[2]], y[jl[3]]};
    const Lanes dx = xj - xi, dy = yj - yi;
    const Lanes d2 = dx * dx + dy * dy;
    // A coincident pair has no direction to push along: the hard core parts them, gently, at the end of the
    // step.
    const LaneIndices apart = d2 > coincident24;
    const Lanes d = LaneSqrt(d2);
    const Lanes inv = 1.0f / d;
    const Lanes weight = reinterpret_cast<Lanes>(reinterpret_cast<LaneIndices>(1.0f - d * invH4) & apart);
    const Lanes nx = reinterpret_cast<Lanes>(reinterpret_cast<LaneIndices>(dx * inv) & apart);
    const Lanes ny = reinterpret_cast<Lanes>(reinterpret_cast<LaneIndices>(dy * inv) & apart);
    const Lanes bw01 = __builtin_shufflevector(reinterpret_cast<Lanes>(jl), weight, 0, 4, 1, 5);
    const Lanes bw23 = __builtin_shufflevector(reinterpret_cast<Lanes>(jl), weight, 2, 6, 3, 7);
    const Lanes n01 = __builtin_shufflevector(nx, ny, 0, 4, 1, 5);
    const Lanes n23 = __builtin_shufflevector(nx, ny, 2, 6, 3, 7);
    const Lanes contact[kLanes] = {__builtin_shufflevector(bw01, n01, 0, 1, 4, 5),
                                   __builtin_shufflevector(bw01, n01, 2, 3, 6, 7),
                                   __builtin_shufflevector(bw23, n23, 0, 1, 4, 5),
                                   __builtin_shufflevector(bw23, n23, 2, 3, 6, 7)};
    static_assert(sizeof(Contact) == sizeof(Lanes));
    std::memcpy(out + k, contact, sizeof contact);
    const LaneIndices inCore = d2 < coreReach24;
    std::memcpy(nearCore + k, &inCore, sizeof inCore);
  }
  ResizeScratch(contacts_, static_cast<size_t>(hitCount));
  // Each particle's own sums take its contacts after every earlier particle's and before any later one
  // touches them: the same additions in the same order as summing each particle's run in registers.
  ClosePair* close = closePairs_.data();
  for (int32_t k = 0; k < hitCount; ++k) {
    const int32_t i = owner[k], j = out[k].b;
    *close = {i, j};
    close -= nearCore[k];
    const float weight = out[k].weight;
    const float u2 = weight * weight, u3 = u2 * weight;
    rho[i] += u2;
    rho[j] += u2;
    rhoNear[i] += u3;
    rhoNear[j] += u3;
    weightSum[i] += weight;
    weightSum[j] += weight;
    resting[i] = std::max(resting[i], resting[j]);
    resting[j] = resting[i];
  }
  contactStart_.back() = static_cast<int32_t>(contacts_.size());
  ResizeScratch(closePairs_, static_cast<size_t>(close - closePairs_.data()));
}

// Double-density relaxation (Clavet et al. 2005): a density pressure toward the rest density plus an
// always-repulsive near pressure, applied as symmetric position corrections along the contacts
// (momentum-conserving, stable at large steps). Later passes measure the contacts again.
// Each particle also carries a pressure from step to step, raised while it stays denser than at rest and
// fading as it relaxes: the load of a deep pile builds up in it, so the bottom rows keep their spacing,
// beyond the bound the density-divided term alone sets. That pressure acts through its differences between
// neighbours only, as the gradient of a pressure field: it lifts both particles of a pair toward the lower
// one. A pile's load is carried by how it grows with depth, and its size at any one particle pushes nothing:
// summed, as the density pressure is, a deep row's large and nearly even load would turn every small
// disorder of the packing into a push, and the bottom rows would boil. It is held only while the liquid rests
// on something: a particle that neither touches a surface facing up nor reaches one through its neighbours
// (a falling block) drops it at once, for nothing carries that load and its lift would only slow the fall.
// A surface a particle touched counts as its mirror image, a neighbour that does not move: the particle feels
// no gap in its density there and is pushed off the surface as by a neighbour. The crowded layer along a
// floor then shares its load evenly instead of jamming a few pairs into each other.
void ParticleWorld::Relax() {
  const int32_t n = static_cast<int32_t>(slotOf_.size());
  float* x = wx_.data();
  float* y = wy_.data();
  const float k = settings_.stiffness;
  const float kNear = settings_.nearStiffness;
  const float tension = settings_.surfaceTension;
  // stiffness 1 restores the rest density of a lone over-dense particle in one pass.
  const float scale = 0.125f * h_;
  const float gain = settings_.pressureBuildup * scale / restDensity_;
  float* pr = pressure_.data();
  float* pn = nearPressure_.data();
  float* held = held_.data();
  wallParticles_.clear();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t s = slotOf_[i];
    if (wallNx_[s] != 0.0f || wallNy_[s] != 0.0f) wallParticles_.push_back(i);
  }
  ResizeScratch(wallWeight_, wallParticles_.size());
  WeighWalls();
  for (int32_t i = 0; i < n; ++i) {
    const float excess = rho_[i] - restDensity_;
    float& carried = heldPressure_[slotOf_[i]];
    const float keep = excess >= 0.0f ? settings_.pressureKeep : settings_.thinPressureKeep;
    carried = resting_[i] > 0.0f ? std::max(0.0f, keep * carried + gain * excess) : 0.0f;
    held[i] = carried;
  }
  for (int it = 0; it < settings_.iterations; ++it) {
    if (it > 0) {
      MeasureContacts();
      WeighWalls();
    }
    // Dividing by the particle's own density bounds the correction where a pile is squeezed hard.
    for (int32_t i = 0; i < n; ++i) {
      const float excess = rho_[i] - restDensity_;
      const float norm = scale / std::max(rho_[i], restDensity_);
      pr[i] = k * norm * (excess < 0.0f ? tension * excess : excess);
      pn[i] = kNear * norm * rhoNear_[i];
    }
    // Particle a's correction is summed over its run of contacts and taken off its position once every run is
    // done: no contact moves a after its own run (they all lead to later particles), so the result is the one
    // of moving a at the end of its run, from one loop through all the contacts with no end of a run to
    // mispredict.
    RefillScratch(relaxShift_, n, {0.0f, 0.0f});
    Pair* shift = relaxShift_.data();
    const int32_t* owner = contactOwner_.data();
    for (int32_t k = 0, total = contactStart_[n]; k < total; ++k) {
      const Contact& c = contacts_[k];
      const int32_t a = owner[k];
      const float u = c.weight;
      const float apart = u * (pr[a] + pr[c.b]) + u * u * (pn[a] + pn[c.b]);
      const float lift = u * (held[a] - held[c.b]);
      shift[a].x += (apart - lift) * c.nx;
      shift[a].y += (apart - lift) * c.ny;
      x[c.b] += (apart + lift) * c.nx;
      y[c.b] += (apart + lift) * c.ny;
    }
    for (int32_t a = 0; a < n; ++a) {
      x[a] -= shift[a].x;
      y[a] -= shift[a].y;
    }
    // The mirror image has the particle's own pressures, and only the particle moves; its held pressure
    // being the particle's own, it lifts nothing.
    for (size_t k = 0; k < wallParticles_.size(); ++k) {
      const int32_t i = wallParticles_[k], s = slotOf_[i];
      const float u = wallWeight_[k];
      const float disp = 2.0f * (u * pr[i] + u * u * pn[i]);
      x[i] += disp * wallNx_[s];
      y[i] += disp * wallNy_[s];
    }
  }
}

// The mirror image of a particle across its plane lies twice its distance away; its weight joins the densities.
void ParticleWorld::WeighWalls() {
  const float twoInvH = 2.0f * invH_;
  for (size_t k = 0; k < wallParticles_.size(); ++k) {
    const int32_t i = wallParticles_[k], s = slotOf_[i];
    const float distance = std::max(0.0f, wallNx_[s] * wx_[i] + wallNy_[s] * wy_[i] - wallOffset_[s]);
    const float u = std::max(0.0f, 1.0f - distance * twoInvH);
    wallWeight_[k] = u;
    rho_[i] += u * u;
    rhoNear_[i] += u * u * u;
  }
}

// The contacts again at the corrected positions, for a further relaxation pass; a pair that came apart keeps
// its slot with no weight.
void ParticleWorld::MeasureContacts() {
  std::fill(rho_.begin(), rho_.end(), 0.0f);
  std::fill(rhoNear_.begin(), rhoNear_.end(), 0.0f);
  const float h2 = h_ * h_;
  const float coincident2 = 1e-8f * h2;
  const int32_t n = static_cast<int32_t>(slotOf_.size());
  for (int32_t a = 0; a < n; ++a) {
    const float xa = wx_[a], ya = wy_[a];
    float rhoA = rho_[a], nearA = rhoNear_[a];
    for (int32_t k = contactStart_[a], end = contactStart_[a + 1]; k < end; ++k) {
      Contact& c = contacts_[k];
      const float dx = wx_[c.b] - xa, dy = wy_[c.b] - ya;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= h2) {
        c.weight = 0.0f;
        continue;
      }
      if (d2 > coincident2) {
        const float d = std::sqrt(d2);
        c.weight = 1.0f - d * invH_;
        c.nx = dx / d;
        c.ny = dy / d;
      } else {
        c.weight = c.nx = c.ny = 0.0f;
      }
      const float u2 = c.weight * c.weight, u3 = u2 * c.weight;
      rhoA += u2;
      rho_[c.b] += u2;
      nearA += u3;
      rhoNear_[c.b] += u3;
    }
    rho_[a] = rhoA;
    rhoNear_[a] = nearA;
  }
}

b2Vec2 ParticleWorld::AlongSurfaces(int32_t w, b2Vec2 d) const {
  if (shapes_.empty()) return d;
  const Touches& t = touches_[w];
  for (int i = 0; i < t.count; ++i) {
    const float into = b2Dot(d, t.normals[i]);
    if (into < 0.0f) d -= into * t.normals[i];
  }
  return d;
}

// Pairs closer than the hard core are set apart: however hard a pile presses, its bottom row cannot squeeze
// two particles into one or let one slip past another along a wall. Each pair too close is set half its
// shortfall apart on either side, all from the same positions; a particle moves at most half a radius a pass,
// and never into a surface it touches. Later passes settle what the one before could not move (a push capped,
// or blocked by a wall), among the pairs that were within reach of the core when the contacts were found. The
// push moves positions only, after the velocities are taken, so it never launches a particle; a pair it parts
// only loses the speed at which it was closing in.
void ParticleWorld::KeepCoresApart() {
  const int32_t n = static_cast<int32_t>(slotOf_.size());
  const float core = settings_.hardCore * 2.0f * settings_.radius;
  const float core2 = core * core;
  const float coincident2 = 1e-8f * h_ * h_;
  const float maxShift = CoreShiftLimit();
  float* x = wx_.data();
  float* y = wy_.data();
  RefillScratch(coreHeld_, n, 0);
  if (closePairs_.empty()) return;
  // Each particle's shift is cleared as it is applied, ready for the next pass.
  RefillScratch(coreShiftX_, n, 0.0f);
  RefillScratch(coreShiftY_, n, 0.0f);
  RefillScratch(coreMoved_, n, 0);
  ResizeScratch(coreMovedList_, n + 1);  // a slot past the last particle takes the writes of those already listed
  float* sx = coreShiftX_.data();
  float* sy = coreShiftY_.data();
  uint8_t* moved = coreMoved_.data();
  uint8_t* held = coreHeld_.data();
  int32_t* movedList = coreMovedList_.data();
  const ClosePair* pairs = closePairs_.data();
  const int32_t pairCount = static_cast<int32_t>(closePairs_.size());
  ResizeScratch(coreTooClose_, closePairs_.size());
  int32_t* tooClose = coreTooClose_.data();
  for (int pass = 0; pass < settings_.corePasses; ++pass) {
    // Each particle a push reaches is listed once, without a branch, and moved once after all the pushes.
    int32_t movedCount = 0;
    // The pairs too close are listed first, without a branch: no position moves before the pass ends.
    int32_t tooCloseCount = 0;
    for (int32_t k = 0; k < pairCount; ++k) {
      const ClosePair& c = pairs[k];
      const float dx = x[c.b] - x[c.a], dy = y[c.b] - y[c.a];
      const float d2 = dx * dx + dy * dy;
      tooClose[tooCloseCount] = k;
      tooCloseCount += d2 >= core2 ? 0 : 1;
    }
    for (int32_t m = 0; m < tooCloseCount; ++m) {
      const ClosePair& c = pairs[tooClose[m]];
      const float dx = x[c.b] - x[c.a], dy = y[c.b] - y[c.a];
      const float d2 = dx * dx + dy * dy;
      float d = 0.0f, nx, ny;
      if (d2 > coincident2) {
        d = std::sqrt(d2);
        nx = dx / d;
        ny = dy / d;
      } else {
        const b2Vec2 dir =
            PartingDirection(slotOf_[c.a], slotOf_[c.b], b2Vec2(wvx_[c.a] + wvx_[c.b], wvy_[c.a] + wvy_[c.b]));
        nx = dir.x;
        ny = dir.y;
      }
      // Inelastic: the pair stops closing in, so the velocity the push undoes does not build up step after step.
      // A surface the particle touches takes the part of its change that points into it, as it takes the push:
      // a particle wedged into a corner by its neighbour does not keep a speed it can never move at.
      if (pass == 0) {
        const float closing = (wvx_[c.b] - wvx_[c.a]) * nx + (wvy_[c.b] - wvy_[c.a]) * ny;
        if (closing < 0.0f) {
          const float half = 0.5f * closing;
          const b2Vec2 dvA = AlongSurfaces(c.a, b2Vec2(half * nx, half * ny));
          const b2Vec2 dvB = AlongSurfaces(c.b, b2Vec2(-half * nx, -half * ny));
          wvx_[c.a] += dvA.x;
          wvy_[c.a] += dvA.y;
          wvx_[c.b] += dvB.x;
          wvy_[c.b] += dvB.y;
        }
      }
      const float push = 0.5f * (core - d);
      sx[c.a] -= push * nx;
      sy[c.a] -= push * ny;
      sx[c.b] += push * nx;
      sy[c.b] += push * ny;
      movedList[movedCount] = c.a;
      movedCount += 1 - moved[c.a];
      moved[c.a] = 1;
      movedList[movedCount] = c.b;
      movedCount += 1 - moved[c.b];
      moved[c.b] = 1;
    }
    if (movedCount == 0) return;
    for (int32_t m = 0; m < movedCount; ++m) {
      const int32_t w = movedList[m];
      moved[w] = 0;
      const float len2 = sx[w] * sx[w] + sy[w] * sy[w];
      const float k = len2 > maxShift * maxShift ? maxShift / std::sqrt(len2) : 1.0f;
      b2Vec2 shift(k * sx[w], k * sy[w]);
      sx[w] = sy[w] = 0.0f;
      // Only the part along the surfaces the particle touches is kept. Shorter than the radius, the push cannot
      // carry a centre through any other surface; the next step's contacts settle what reaches into a skin.
      shift = AlongSurfaces(w, shift);
      x[w] += shift.x;
      y[w] += shift.y;
      held[w] = 1;
    }
  }
}

// Radial viscosity between approaching neighbours (linear and quadratic, as in Clavet et al.), then a
// smoothing of each velocity toward the kernel-weighted neighbour average. The contact directions measured
// before the relaxation are close enough.
void ParticleWorld::ApplyViscosity() {
  const int32_t n = static_cast<int32_t>(slotOf_.size());
  const float sigma = settings_.viscosity, beta = settings_.quadraticViscosity;
  ResizeScratch(velocity_, n);
  RefillScratch(smooth_, n, {0.0f, 0.0f});
  for (int32_t i = 0; i < n; ++i) velocity_[i] = {wvx_[i], wvy_[i]};
  Pair* v = velocity_.data();
  Pair* sm = smooth_.data();
  // The contacts of one particle i each lead to a different neighbour: they are all measured against i's
  // velocity at the start of its run, so they do not wait on one another, and i's change is summed in
  // registers.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t end = contactStart_[i + 1];
    if (contactStart_[i] == end) continue;
    const Pair vi = v[i];
    Pair di{0.0f, 0.0f}, si{0.0f, 0.0f};
    for (int32_t k = contactStart_[i]; k < end; ++k) {
      const Contact& c = contacts_[k];
      const float u = c.weight;
      Pair& vj = v[c.b];
      const float dvx = vj.x - vi.x, dvy = vj.y - vi.y;
      si.x += u * dvx;
      si.y += u * dvy;
      sm[c.b].x -= u * dvx;
      sm[c.b].y -= u * dvy;
      // Branch-free: separating pairs get a zero impulse.
      const float inward = std::max(0.0f, -(dvx * c.nx + dvy * c.ny));
      const float f = std::min(1.0f, u * (sigma + beta * inward));
      const float imp = 0.5f * f * inward;
      di.x -= imp * c.nx;
      di.y -= imp * c.ny;
      vj.x += imp * c.nx;
      vj.y += imp * c.ny;
    }
    v[i] = {vi.x + di.x, vi.y + di.y};
    sm[i].x += si.x;
    sm[i].y += si.y;
  }
  const float smoothing = settings_.velocitySmoothing;
  for (int32_t i = 0; i < n; ++i) {
    const float k = smoothing / std::max(weightSum_[i], 1.0f);
    wvx_[i] = v[i].x + k * sm[i].x;
    wvy_[i] = v[i].y + k * sm[i].y;
  }
}

// One broad-phase query per substep; every child shape near the fluid is binned into the particle grid.
void ParticleWorld::GatherShapes(float minX, float minY, float maxX, float maxY) {
  shapes_.clear();
  queried_.clear();
  b2AABB box;
  box.lowerBound.Set(minX, minY);
  box.upperBound.Set(maxX, maxY);
  FixtureCollector collector;
  collector.out = &queried_;
  world_->QueryAABB(&collector, box);
  // Fixtures are resolved in the order they were made (Box2D lists newest first, so walk and reverse):
  // repeatable from run to run, and walls laid down before the pins that move through them come first.
  // A chain reports once per edge; it is kept once.
  ordered_.clear();
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      if (std::find(queried_.begin(), queried_.end(), f) != queried_.end()) ordered_.push_back(f);
  std::reverse(ordered_.begin(), ordered_.end());
  queried_.swap(ordered_);

  for (b2Fixture* f : queried_) {
    b2Body* body = f->GetBody();
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = body->GetTransform();
    ShapeProxy proxy{};
    proxy.fixture = f;
    proxy.body = body;
    proxy.shape = shape;
    proxy.type = shape->GetType();
    proxy.xf = xf;
    proxy.skin = shape->m_radius;
    proxy.center = body->GetWorldCenter();
    proxy.linearVelocity = body->GetLinearVelocity();
    proxy.angularVelocity = body->GetAngularVelocity();
    proxy.sensor = f->IsSensor();
    proxy.dynamic = body->GetType() == b2_dynamicBody;
    const int children = shape->GetChildCount();
    for (int c = 0; c < children; ++c) {
      b2AABB aabb;
      shape->ComputeAABB(&aabb, xf, c);
      if (!b2TestOverlap(aabb, box)) continue;
      if (proxy.type == b2Shape::e_chain) {
        b2EdgeShape edge;
        static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, c);
        proxy.v1 = edge.m_vertex1;
        proxy.v2 = edge.m_vertex2;
      } else if (proxy.type == b2Shape::e_edge) {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        proxy.v1 = edge->m_vertex1;
        proxy.v2 = edge->m_vertex2;
      }
      if (proxy.type == b2Shape::e_circle) proxy.skin = 0.0f;
      shapes_.push_back(proxy);
    }
  }

  // Bin by AABB; cells clamp to the grid, so shapes and particles outside it meet in the border cells.
  const int32_t cells = gridW_ * gridH_;
  const int32_t count = static_cast<int32_t>(shapes_.size());
  RefillScratch(shapeCellStart_, cells + 1, 0);
  RefillScratch(shapeStamp_, count, -1);
  std::vector<int32_t>& ranges = scratchRanges_;
  ResizeScratch(ranges, static_cast<size_t>(count) * 4);
  const float pad = settings_.radius;
  for (int32_t k = 0; k < count; ++k) {
    ShapeProxy& s = shapes_[k];
    b2AABB& aabb = s.bounds;
    if (s.type == b2Shape::e_chain) {
      b2EdgeShape edge;
      edge.SetTwoSided(s.v1, s.v2);
      edge.ComputeAABB(&aabb, s.xf, 0);
    } else {
      s.shape->ComputeAABB(&aabb, s.xf, 0);
    }
    const int32_t lo = CellOf(aabb.lowerBound.x - pad, aabb.lowerBound.y - pad);
    const int32_t hi = CellOf(aabb.upperBound.x + pad, aabb.upperBound.y + pad);
    const int32_t x0 = lo % gridW_, y0 = lo / gridW_, x1 = hi % gridW_, y1 = hi / gridW_;
    ranges[k * 4 + 0] = x0;
    ranges[k * 4 + 1] = y0;
    ranges[k * 4 + 2] = x1;
    ranges[k * 4 + 3] = y1;
    for (int32_t cy = y0; cy <= y1; ++cy)
      for (int32_t cx = x0; cx <= x1; ++cx) ++shapeCellStart_[cy * gridW_ + cx + 1];
  }
  for (int32_t c = 0; c < cells; ++c) shapeCellStart_[c + 1] += shapeCellStart_[c];
  ResizeScratch(shapeIndex_, shapeCellStart_[cells]);
  std::vector<int32_t>& fill = scratchCell_;
  GrowScratch(fill, static_cast<size_t>(cells));
  fill.assign(shapeCellStart_.begin(), shapeCellStart_.end() - 1);
  for (int32_t k = 0; k < count; ++k) {
    for (int32_t cy = ranges[k * 4 + 1]; cy <= ranges[k * 4 + 3]; ++cy)
      for (int32_t cx = ranges[k * 4 + 0]; cx <= ranges[k * 4 + 2]; ++cx) shapeIndex_[fill[cy * gridW_ + cx]++] = k;
  }
  // Cells no shape comes near: a centre there whose step is shorter than a radius stays clear of every shape
  // (see ShapeReach), and skips the search. Border cells also take the centres pushed off the grid, so they
  // always search.
  RefillScratch(shapesNear_, cells, 0);
  for (int32_t cy = 0; cy < gridH_; ++cy)
    for (int32_t cx = 0; cx < gridW_; ++cx)
      if (cx == 0 || cy == 0 || cx == gridW_ - 1 || cy == gridH_ - 1) shapesNear_[cy * gridW_ + cx] = 1;
  for (const ShapeProxy& s : shapes_) {
    const float grow = settings_.radius + ShapeReach(s);
    const int32_t lo = CellOf(s.bounds.lowerBound.x - grow, s.bounds.lowerBound.y - grow);
    const int32_t hi = CellOf(s.bounds.upperBound.x + grow, s.bounds.upperBound.y + grow);
    for (int32_t cy = lo / gridW_; cy <= hi / gridW_; ++cy)
      for (int32_t cx = lo % gridW_; cx <= hi % gridW_; ++cx) shapesNear_[cy * gridW_ + cx] = 1;
  }
}

namespace {

// Fraction along start->end (world) where the particle centre enters the shape, or -1.
float ShapeEntry(const ParticleWorld::ShapeProxy& s, b2Vec2 start, b2Vec2 end) {
  const b2Vec2 a = b2MulT(s.xf, start), b = b2MulT(s.xf, end);
  switch (s.type) {
    case b2Shape::e_circle: {
      const auto* c = static_cast<const b2CircleShape*>(s.shape);
      return EntryOnCircle(a, b, c->m_p, c->m_radius);
    }
    case b2Shape::e_polygon:
      return EntryOnPolygon(a, b, *static_cast<const b2PolygonShape*>(s.shape));
    default:
      return EntryOnSegment(a, b, s.v1, s.v2);
  }
}

// Closest surface point of the shape to a centre, in world space; `from` picks the side of a bare segment.
Closest ShapeClosest(const ParticleWorld::ShapeProxy& s, b2Vec2 p, b2Vec2 from) {
  const b2Vec2 lp = b2MulT(s.xf, p);
  Closest c;
  switch (s.type) {
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(s.shape);
      const b2Vec2 d = lp - circle->m_p;
      const float len = d.Length();
      const b2Vec2 nrm = len > 1e-6f ? (1.0f / len) * d : b2Vec2(0.0f, 1.0f);
      c = {circle->m_p + circle->m_radius * nrm, nrm, len - circle->m_radius};
      break;
    }
    case b2Shape::e_polygon:
      c = ClosestOnPolygon(lp, *static_cast<const b2PolygonShape*>(s.shape));
      break;
    default:
      c = ClosestOnSegment(lp, s.v1, s.v2, b2MulT(s.xf, from));
      break;
  }
  return {b2Mul(s.xf, c.point), b2Mul(s.xf.q, c.normal), c.distance};
}

// A centre inside a polygon leaves through the shallowest face whose way out crosses no other surface and ends
// clear of them all, so a pin jammed down onto liquid that rests on a floor pushes it aside, not through the
// floor. With no such exit it takes the nearest face.
template <class ClearFn>
Closest PolygonExit(const ParticleWorld::ShapeProxy& s, b2Vec2 p, float reach, const Closest& nearest, ClearFn clear) {
  if (clear(nearest.point + reach * nearest.normal)) return nearest;
  const auto& poly = *static_cast<const b2PolygonShape*>(s.shape);
  const b2Vec2 lp = b2MulT(s.xf, p);
  Closest out = nearest;
  float best = b2_maxFloat;
  for (int i = 0; i < poly.m_count; ++i) {
    const float sep = b2Dot(poly.m_normals[i], lp - poly.m_vertices[i]);
    if (-sep >= best) continue;
    const Closest c{b2Mul(s.xf, lp - sep * poly.m_normals[i]), b2Mul(s.xf.q, poly.m_normals[i]), sep};
    if (!clear(c.point + reach * c.normal)) continue;
    best = -sep;
    out = c;
  }
  return out;
}

}  // namespace

// The margin covers rounding in the local-frame tests.
float ParticleWorld::ShapeReach(const ShapeProxy& s) const {
  return settings_.radius * (1.0f + kTouchSlop) * 1.01f + s.skin;
}

// The shapes binned in the cells the centre's path a->b (padded by a radius) touches; `stamp` tells this
// search from earlier ones, so a shape listed in several cells counts once.
ParticleWorld::Candidates ParticleWorld::NearbyShapes(int32_t stamp, b2Vec2 a, b2Vec2 b) {
  Candidates out;
  const float r = settings_.radius;
  const b2Vec2 pathLo = b2Min(a, b), pathHi = b2Max(a, b);
  const int32_t lo = CellOf(pathLo.x - r, pathLo.y - r);
  const int32_t hi = CellOf(pathHi.x + r, pathHi.y + r);
  const int32_t x0 = lo % gridW_, y0 = lo / gridW_, x1 = hi % gridW_, y1 = hi / gridW_;
  for (int32_t cy = y0; cy <= y1; ++cy) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      const int32_t cell = cy * gridW_ + cx;
      for (int32_t e = shapeCellStart_[cell]; e < shapeCellStart_[cell + 1]; ++e) {
        const int32_t k = shapeIndex_[e];
        if (shapeStamp_[k] == stamp) continue;
        shapeStamp_[k] = stamp;
        const b2AABB& box = shapes_[k].bounds;
        const float pad = ShapeReach(shapes_[k]);
        out.inReach |= pathLo.x - pad <= box.upperBound.x && box.lowerBound.x <= pathHi.x + pad &&
                       pathLo.y - pad <= box.upperBound.y && box.lowerBound.y <= pathHi.y + pad;
        if (shapes_[k].sensor) {
          if (out.sensorCount < Candidates::kCapacity) out.sensors[out.sensorCount++] = k;
        } else if (out.solidCount < Candidates::kCapacity) {
          out.solid[out.solidCount++] = k;
        }
      }
    }
  }
  return out;
}

// True when the centre at p keeps a radius (and skin) from every solid shape listed.
bool ParticleWorld::Clear(const Candidates& near, b2Vec2 p) const {
  for (int c = 0; c < near.solidCount; ++c) {
    const ShapeProxy& s = shapes_[near.solid[c]];
    if (ShapeClosest(s, p, p).distance < (settings_.radius + s.skin) * (1.0f - 1e-4f)) return false;
  }
  return true;
}

// Per particle: stop the centre's path at the first surface it would cross (no tunnelling, however fast), then
// push it out of every shape it overlaps. Two rounds settle corners, where one push can cross another wall.
void ParticleWorld::CollideShapes(bool recordEvents) {
  if (shapes_.empty()) {
    for (int32_t s : slotOf_) {
      wallNx_[s] = wallNy_[s] = 0.0f;
      if (recordEvents) sensorsIn_[s].count = fixturesTouched_[s].count = 0;
    }
    return;
  }
  const int32_t n = static_cast<int32_t>(slotOf_.size());
  ResizeScratch(touches_, n);
  const float r = settings_.radius;
  const float particleMass = settings_.density * b2_pi * r * r;
  const float shortStep2 = r * r;
  for (int32_t w = 0; w < n; ++w) {
    const int32_t slot = slotOf_[w];
    const b2Vec2 start(ox_[w], oy_[w]);
    b2Vec2 p(wx_[w], wy_[w]);
    b2Vec2 v(wvx_[w], wvy_[w]);
    Touches& touches = touches_[w];
    touches.count = 0;
    wallNx_[slot] = wallNy_[slot] = 0.0f;
    if ((p - start).LengthSquared() < shortStep2 && !shapesNear_[CellOf(p.x, p.y)]) {
      if (recordEvents) sensorsIn_[slot].count = fixturesTouched_[slot].count = 0;
      continue;
    }
    const Candidates near = NearbyShapes(w, start, p);
    if (!near.inReach) {
      if (recordEvents) sensorsIn_[slot].count = fixturesTouched_[slot].count = 0;
      continue;
    }
    const int solidCount = near.solidCount, sensorCount = near.sensorCount;
    const int32_t* solid = near.solid;
    const int32_t* sensors = near.sensors;

    float nearest = b2_maxFloat;  // the surface nearest the centre among those it touches
    FixtureSet touchedNow;
    const bool reports = recordEvents && reports_[slot];
    int pushes = 0;
    b2Vec2 firstPush(0.0f, 0.0f);
    bool inCorner = false;
    for (int round = 0; round < 2 && solidCount > 0; ++round) {
      bool moved = false;
      float first = 2.0f;
      for (int c = 0; c < solidCount; ++c) {
        const float t = ShapeEntry(shapes_[solid[c]], start, p);
        if (t >= 0.0f && t < first) first = t;
      }
      if (first <= 1.0f) {
        const b2Vec2 d = p - start;
        const float len = d.Length();
        p = start + (first - (len > 0.0f ? std::min(first, 1e-4f / len) : 0.0f)) * d;
        moved = true;
      }
      for (int c = 0; c < solidCount; ++c) {
        const ShapeProxy& s = shapes_[solid[c]];
        const float reach = r + s.skin;
        Closest hit = ShapeClosest(s, p, start);
        if (hit.distance < 0.0f && s.type == b2Shape::e_polygon)
          hit = PolygonExit(s, p, reach, hit, [&](b2Vec2 exit) {
            for (int o = 0; o < solidCount; ++o)
              if (solid[o] != solid[c] && ShapeEntry(shapes_[solid[o]], p, exit) >= 0.0f) return false;
            return Clear(near, exit);
          });
        if (hit.distance >= reach * (1.0f + kTouchSlop)) continue;
        if (touches.count < Touches::kCapacity) touches.normals[touches.count++] = hit.normal;
        if (hit.distance - s.skin < nearest) {
          nearest = hit.distance - s.skin;
          wallNx_[slot] = hit.normal.x;
          wallNy_[slot] = hit.normal.y;
          wallOffset_[slot] = b2Dot(hit.normal, hit.point + s.skin * hit.normal);
        }
        if (reports && !touchedNow.Contains(s.fixture)) {
          if (!fixturesTouched_[slot].Contains(s.fixture))
            fixtureEvents_.push_back({slot, s.fixture, {hit.point.x, hit.point.y}});
          touchedNow.Add(s.fixture);
        }
        if (hit.distance >= reach) continue;
        p = hit.point + reach * hit.normal;
        moved = true;
        if (pushes++ == 0) firstPush = hit.normal;
        else if (b2Dot(firstPush, hit.normal) < kCornerCos) inCorner = true;
        // Velocity relative to the surface: no approach, a little friction, and no speed injected by the
        // position push (a teleported pin shoves liquid aside without launching it).
        const b2Vec2 arm = hit.point - s.center;
        const b2Vec2 vb = s.linearVelocity + b2Vec2(-s.angularVelocity * arm.y, s.angularVelocity * arm.x);
        const b2Vec2 vr = v - vb;
        const float vn = b2Dot(vr, hit.normal);
        if (vn < 0.0f) {
          const b2Vec2 vt = vr - vn * hit.normal;
          const b2Vec2 vNew = vb + (1.0f - settings_.friction) * vt - (settings_.restitution * vn) * hit.normal;
          if (s.dynamic && particleMass > 0.0f) s.body->ApplyLinearImpulse(particleMass * (v - vNew), hit.point, true);
          v = vNew;
        }
      }
      if (!moved) break;
    }
    // Pushed out of a concave corner, every centre would land on the one point where the surfaces meet. A
    // particle that began the step clear of the surfaces stays where it was instead.
    if (inCorner && Clear(near, start)) p = start;
    wx_[w] = p.x;
    wy_[w] = p.y;
    wvx_[w] = v.x;
    wvy_[w] = v.y;
    if (recordEvents) {
      FixtureSet sensorsNow;
      for (int c = 0; c < sensorCount; ++c) {
        const ShapeProxy& s = shapes_[sensors[c]];
        if (!s.shape->TestPoint(s.xf, p) || sensorsNow.Contains(s.fixture)) continue;
        if (!sensorsIn_[slot].Contains(s.fixture)) sensorEvents_.push_back({slot, s.fixture});
        sensorsNow.Add(s.fixture);
      }
      sensorsIn_[slot] = sensorsNow;
      if (reports_[slot]) fixturesTouched_[slot] = touchedNow;
    }
  }
}

void ParticleWorld::UpdateEvents() {
  touchingPairsNext_.clear();
  const float touch2 = 4.0f * settings_.radius * settings_.radius;
  bool anyReports = false;
  for (int32_t s : slotOf_) anyReports |= reports_[s] != 0;
  if (anyReports) {
    for (int32_t i = 0; i < static_cast<int32_t>(slotOf_.size()); ++i) {
      for (int32_t k = contactStart_[i]; k < contactStart_[i + 1]; ++k) {
        const int32_t j = contacts_[k].b;
        const int32_t a = slotOf_[i], b = slotOf_[j];
        if (!reports_[a] && !reports_[b]) continue;
        const float dx = wx_[j] - wx_[i], dy = wy_[j] - wy_[i];
        if (dx * dx + dy * dy >= touch2) continue;
        const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
        touchingPairsNext_.push_back((static_cast<uint64_t>(lo) << 32) | hi);
      }
    }
    std::sort(touchingPairsNext_.begin(), touchingPairsNext_.end());
    for (uint64_t key : touchingPairsNext_) {
      if (!std::binary_search(touchingPairs_.begin(), touchingPairs_.end(), key))
        pairEvents_.push_back({static_cast<int32_t>(key >> 32), static_cast<int32_t>(key & 0xffffffffu)});
    }
  }
  touchingPairs_.swap(touchingPairsNext_);
}

}  // namespace sluice
