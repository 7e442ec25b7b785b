/*
 * Ties scene objects to the particle solver and draws the result as one liquid. A particle
 * component holds a handle to a body in the particle world: enabling creates the body and
 * registers it with physics, disabling undoes both, and the motion calls in between go through
 * that handle. The spawner adds drops as its own children, and each draw gathers the active
 * children that have a body, maps them to the screen and rasterises them into a quarter-resolution
 * image for the draw list.
 */
#include "engine/physics/liquid_particle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/physics/particle_world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/metaball_raster.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {

void LiquidParticle::Awake() {
  if (!GetComponent<Collider2D>()) gameObject().AddComponent<CircleCollider2D>();
}

void LiquidParticle::OnEnable() {
  // A handle of zero or more means the body exists, so a repeated enable cannot create a second
  // one.
  if (handle_ >= 0) return;
  ParticleDef def;
  def.position = transform().position().xy();
  def.mass = mass;
  def.gravityScale = gravityScale;
  // The body carries this component's address, so it must not outlive the component; OnDestroy
  // runs OnDisable for that reason.
  def.userData = reinterpret_cast<uintptr_t>(this);
  ParticleWorld& world = engine().physics().particles();
  handle_ = world.Create(def);
  lastSynced_ = def.position;
  engine().physics().AddParticle(this);
  // Has to follow Create, which starts every body with reporting off, and needs the handle to be
  // set.
  RefreshContactReporting();
}

void LiquidParticle::OnDisable() {
  if (handle_ < 0) return;
  engine().physics().RemoveParticle(this);
  engine().physics().particles().Destroy(handle_);
  // The world reuses freed slots, so a kept handle could later address another particle. It also
  // makes the OnDisable call from OnDestroy harmless after a normal disable.
  handle_ = -1;
}

void LiquidParticle::OnDestroy() { OnDisable(); }

void LiquidParticle::RefreshContactReporting() {
  if (handle_ < 0) return;
  bool wants = false;
  for (auto& c : gameObject().components()) wants = wants || c->WantsParticleContacts();
  engine().physics().particles().SetReportsContacts(handle_, wants);
}

Vec2 LiquidParticle::velocity() const {
  return handle_ >= 0 ? engine().physics().particles().GetVelocity(handle_) : Vec2{};
}
void LiquidParticle::SetVelocity(Vec2 v) {
  if (handle_ >= 0) engine().physics().particles().SetVelocity(handle_, v);
}
void LiquidParticle::AddForce(Vec2 force, ForceMode2D mode) {
  if (handle_ < 0) return;
  ParticleWorld& w = engine().physics().particles();
  // A force is collected and spent over the next step; any other mode changes the velocity at
  // once, so 2 on a mass of 0.5 adds 4.
  if (mode == ForceMode2D::Force) w.ApplyForce(handle_, force);
  else w.SetVelocity(handle_, w.GetVelocity(handle_) + force / (mass > 0 ? mass : 1.0f));
}
Vec2 LiquidParticle::position() const {
  return handle_ >= 0 ? engine().physics().particles().GetPosition(handle_) : transform().position().xy();
}
void LiquidParticle::SetGravityScale(float s) {
  gravityScale = s;
  if (handle_ >= 0) engine().physics().particles().SetGravityScale(handle_, s);
}

void LiquidSpawner::Update() {
  if (dropTemplates.empty() || emitRate <= 0) return;
  // The fraction left over carries to the next frame: 30 drops per second over 0.05 s gives 1.5,
  // so one drop now and 0.5 kept.
  emitAccumulator_ += engine().time.deltaTime * emitRate;
  while (emitAccumulator_ >= 1) {
    emitAccumulator_ -= 1;
    const auto& path = dropTemplates[Random::Gameplay().Range(0, static_cast<int>(dropTemplates.size()))];
    // Parenting the drop to the spawner is what gets it drawn, as CollectParticles looks only at
    // direct children.
    if (GameObject* drop = engine().Instantiate(path, &gameObject())) drop->transform().localPosition = {};
  }
}

void LiquidSpawner::CollectParticles(std::vector<Vec2>& out) const {
  for (Transform* child : transform().children()) {
    const GameObject& o = child->gameObject();
    if (!o.activeSelf()) continue;
    if (auto* p = o.GetComponent<LiquidParticle>(); p && p->handle() >= 0) out.push_back(child->position().xy());
  }
}

namespace {
constexpr float kImageScale = 0.25f;  // field resolution: a quarter of the logical pixels
}  // namespace

int LiquidSpawner::Smoothing(float pixelsPerUnit) const {
  // The field is smoothed over about half the spacing of particles at rest: the surface of resting liquid reads
  // as one even line.
  return std::max(
      1, static_cast<int>(std::lround(0.85f * engine().physics().particles().Radius() * pixelsPerUnit * kImageScale)));
}

// With a particle radius of 0.1, influence 2.6 and 100 pixels per unit, Smoothing gives 2 field
// pixels, so the pad is 26 + 4 + 16 = 46.
float LiquidSpawner::Pad(float pixelsPerUnit) const {
  const float radiusPx = engine().physics().particles().Radius() * influence * pixelsPerUnit;
  return radiusPx + 4 + 2.0f * static_cast<float>(Smoothing(pixelsPerUnit)) / kImageScale;
}

void LiquidSpawner::ReservePicture(float pixelsPerUnit) {
  // The last frame's image is free again once the list that showed it was cleared.
  if (!drawPixels_ || drawPixels_.use_count() > 1) drawPixels_ = std::make_shared<std::vector<uint32_t>>();
  // Room for the whole screen's picture at once: the liquid's bounds grow as it spreads.
  const Vec2 screenSize = engine().logicalSize();
  const float pad = Pad(pixelsPerUnit);
  // Matches the largest bounds Draw can keep after clamping: the screen plus a pad on each side.
  ReserveMetaballs(static_cast<int>((screenSize.x + 2 * pad) * kImageScale) + 1,
                   static_cast<int>((screenSize.y + 2 * pad) * kImageScale) + 1, *drawPixels_);
}

void LiquidSpawner::Start() {
  // The picture's storage before the liquid first shows (a pour's), through the camera it will be drawn by.
  if (const Camera* camera = engine().mainCamera()) ReservePicture(camera->PixelsPerUnit());
}

void LiquidSpawner::Draw(DrawContext& ctx) {
  // Every buffer is the spawner's own and kept across frames, so a steady frame draws without allocating.
  std::vector<Vec2>& world = drawWorld_;
  world.clear();
  // Room for every particle the liquid has made room for (a pour's drops among them).
  const size_t room = engine().physics().particles().Capacity();
  world.reserve(room);
  drawScreen_.reserve(room);
  CollectParticles(world);
  if (world.empty()) return;
  const float radiusPx = engine().physics().particles().Radius() * influence * ctx.pixelsPerUnit;
  const int smoothing = Smoothing(ctx.pixelsPerUnit);
  // Inverted bounds, so the first point sets both corners.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  std::vector<Vec2>& screen = drawScreen_;
  screen.clear();
  for (Vec2 p : world) {
    const Vec2 s = ctx.worldToScreen.Apply(p);
    screen.push_back(s);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  const float pad = Pad(ctx.pixelsPerUnit);
  lo = lo - Vec2{pad, pad};
  hi = hi + Vec2{pad, pad};
  const Vec2 screenSize = engine().logicalSize();
  // Particles up to a pad outside the screen can still show at its edge. Liquid wholly beyond that
  // leaves an empty box and is skipped below.
  lo = {std::max(lo.x, -pad), std::max(lo.y, -pad)};
  hi = {std::min(hi.x, screenSize.x + pad), std::min(hi.y, screenSize.y + pad)};
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  const int w = std::max(1, static_cast<int>((hi.x - lo.x) * kImageScale));
  const int h = std::max(1, static_cast<int>((hi.y - lo.y) * kImageScale));
  // From here the centres are in field pixels relative to the clamped corner: x = 120 with lo.x =
  // 20 becomes 25.
  for (Vec2& s : screen) s = (s - lo) * kImageScale;
  MetaballLayer layer;
  layer.centers = screen;
  layer.radius = radiusPx * kImageScale;
  layer.fill = fillColor;
  layer.outline = outlineColor;
  layer.alphaCutoff = alphaCutoff;
  layer.outlineStrength = outlineStrength;
  layer.smoothing = smoothing;
  ReservePicture(ctx.pixelsPerUnit);
  RasterizeMetaballs(std::span<const MetaballLayer>(&layer, 1), w, h, *drawPixels_);
  DrawImage image;
  image.pixels = drawPixels_;
  image.width = w;
  image.height = h;
  // Uses the truncated size, not the bounds, so a field pixel stays exactly 4 logical pixels wide:
  // 101 wide gives w = 25, drawn 100 wide.
  image.destination = {lo.x, lo.y, w / kImageScale, h / kImageScale};
  ctx.list.AddImage(std::move(image));
}

void LiquidSpawner::Deserialize(FieldReader& r) {
  r.Field("fillColor", fillColor);
  r.Field("outlineColor", outlineColor);
  r.Field("alphaCutoff", alphaCutoff);
  r.Field("outlineStrength", outlineStrength);
  r.Field("influence", influence);
  r.Field("dropTemplates", dropTemplates);
  r.Field("emitRate", emitRate);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace sluice
