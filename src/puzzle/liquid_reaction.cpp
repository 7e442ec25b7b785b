/*
 * Changes liquids that touch: lava and water leave a stone, and two chosen liquids become a third.
 * Lava_harden handles its own contacts, while Liquid_mixing passes a particle's contacts to the
 * Liquid_mix on the product's source. Each fixed step Liquid_mix first attaches reporters to newly
 * poured particles, then spreads the change to neighbours of those turned before. Meet and Spread
 * both end in Turn, which queues the particle in `frontier_` for the next spread.
 */
#include "puzzle/liquid_reaction.h"

#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/water_manager.h"
#include "sound/audio_assistant.h"

namespace {
// The order follows the LiquidId values, from none at 0 to lava at 6.
const std::initializer_list<const char*> kLiquidNames = {"none", "red", "blue", "green", "oil", "purple", "lava"};
// A reaction sounds at most this often, however many particles meet in one splash.
constexpr float kSoundGap = 0.12f;
// Centres this close touch (a particle diameter and a little).
constexpr float kTouch = 0.2f;

bool IsLiquid(const sluice::GameObject& o) { return o.tag == "Metaball_liquid" && o.activeInHierarchy(); }
}  // namespace

bool HardensWithLava(LiquidId other) { return IsWater(other); }

// Tells what `touched` becomes, or `none` for no change. With red and blue making purple, red
// touched by blue or purple turns purple; red touched by red or green stays, and so does purple
// whatever touches it.
LiquidId MixedLiquid(LiquidId touched, LiquidId toucher, LiquidId first, LiquidId second, LiquidId product) {
  const bool input = touched == first || touched == second;
  if (!input || touched == toucher) return LiquidId::none;
  if (toucher == product || toucher == first || toucher == second) return product;
  return LiquidId::none;
}

void Lava_harden::OnCollisionEnter2D(const sluice::Collision2D& collision) {
  if (!collision.collider) return;
  sluice::GameObject& water = collision.gameObject();
  sluice::GameObject& lava = gameObject();
  // The active test also limits each lava particle to one stone: once a pair is switched off,
  // further contacts of either particle in the same step stop here.
  if (!IsLiquid(water) || !IsLiquid(lava) || LiquidOf(lava) != LiquidId::lava || !HardensWithLava(LiquidOf(water))) return;
  const sluice::Vec2 at = (lava.transform().position().xy() + water.transform().position().xy()) * 0.5f;
  water.SetActive(false);
  lava.SetActive(false);
  // The stone stays with the level: under the lava's source, beside (not among) its particles.
  sluice::Transform* spawner = transform().parent();
  sluice::GameObject* parent = spawner && spawner->parent() ? &spawner->parent()->gameObject() : nullptr;
  sluice::GameObject* piece = engine().Instantiate(stone, parent);
  if (!piece) return;
  piece->transform().SetPosition({at.x, at.y, 0});
  AudioAssistant::Shot(NameSound::STONE_HISS);
}

void Lava_harden::Deserialize(sluice::FieldReader& r) { r.Field("stone", stone); }

void Liquid_mixing::OnCollisionEnter2D(const sluice::Collision2D& collision) {
  if (Liquid_mix* m = mix.Get(); m && collision.collider) m->Meet(gameObject(), collision.gameObject());
}

void Liquid_mix::Awake() {
  source_ = GetComponent<WaterManager>();
  if (!source_) sluice::LogWarning("mix '" + gameObject().name + "' is not on a liquid source; it mixes nothing");
  else source_->fedByReaction = true;
}

void Liquid_mix::Start() {
  if (first == second || first == product() || second == product())
    sluice::LogWarning("mix '" + gameObject().name + "' needs two liquids other than its own; it mixes nothing");
  // The product's own source is watched too, because its particles turn the inputs they touch.
  for (WaterManager* s : engine().FindObjectsOfType<WaterManager>(true))
    if (s->liquid() == first || s->liquid() == second || s == source_) watched_.push_back({sluice::Ref<WaterManager>(s), 0});
  Watch();
}

void Liquid_mix::FixedUpdate() {
  Watch();
  Spread();
}

LiquidId Liquid_mix::product() const { return source_ ? source_->liquid() : LiquidId::none; }

// Every particle a watched source owns, poured since the last look included, reports its meetings to us.
void Liquid_mix::Watch() {
  for (Watched& w : watched_) {
    WaterManager* s = w.source.Get();
    if (!s) continue;
    // `seen` lasts between calls, so with 30 seen and 40 listed just entries 30 to 39 are visited.
    // This counts on the list growing at its end.
    for (; w.seen < s->Waters.size(); ++w.seen) {
      sluice::GameObject* p = s->Waters[w.seen].Get();
      if (!p || p->GetComponent<Liquid_mixing>()) continue;
      p->AddComponent<Liquid_mixing>()->mix.Reset(this);
    }
  }
}

void Liquid_mix::Spread() {
  if (frontier_.empty() || !source_) return;
  // A contact is reported when it begins, so particles already resting against one that turns need
  // this pass. The swap lets Turn fill `frontier_` while `spreading_` is read, and the change
  // moves on one ring of neighbours per step.
  spreading_.swap(frontier_);
  frontier_.clear();
  for (Watched& w : watched_) {
    WaterManager* s = w.source.Get();
    // Turn appends to our source's list, so looping over that list here would invalidate the loop.
    if (!s || s == source_) continue;
    for (auto& ref : s->Waters) {
      sluice::GameObject* p = ref.Get();
      if (!p || !IsLiquid(*p) || (LiquidOf(*p) != first && LiquidOf(*p) != second)) continue;
      const sluice::Vec2 at = p->transform().position().xy();
      for (auto& turned : spreading_) {
        const sluice::GameObject* t = turned.Get();
        if (t && IsLiquid(*t) && sluice::Distance(at, t->transform().position().xy()) <= kTouch) {
          Turn(*p);
          break;
        }
      }
    }
  }
  spreading_.clear();
}

void Liquid_mix::Meet(sluice::GameObject& a, sluice::GameObject& b) {
  if (!source_ || !IsLiquid(a) || !IsLiquid(b)) return;
  const LiquidId la = LiquidOf(a), lb = LiquidOf(b), made = product();
  // Both outcomes are settled before either particle changes. If the other particle reports the
  // same meeting, both already hold the product and nothing more happens.
  const bool turnA = MixedLiquid(la, lb, first, second, made) == made;
  const bool turnB = MixedLiquid(lb, la, first, second, made) == made;
  if (turnA) Turn(a);
  if (turnB) Turn(b);
  // The gap limits the sound alone: after one at 1.00 s, a meeting at 1.05 s still turns its
  // particles but is silent.
  if ((turnA || turnB) && engine().time.time - lastSound_ >= kSoundGap) {
    lastSound_ = engine().time.time;
    AudioAssistant::Shot(NameSound::MIX_BLOOP);
  }
}

// The particle becomes ours: our liquid, name and colour, drawn with our fluid, counted among our particles
// (its old source keeps it, as lost).
void Liquid_mix::Turn(sluice::GameObject& particle) {
  SetLiquid(particle, product());
  particle.name = std::to_string(source_->_IDWater);
  if (auto* sprite = particle.GetComponent<sluice::SpriteRenderer>()) sprite->color = source_->GetColor();
  if (sluice::Transform* spawner = transform().GetChild(0)) particle.transform().SetParent(spawner, true);
  // A particle that arrives without a reporter gets one here, so that it can pass the change on at
  // later contacts.
  if (!particle.GetComponent<Liquid_mixing>()) particle.AddComponent<Liquid_mixing>()->mix.Reset(this);
  source_->Waters.emplace_back(&particle);
  frontier_.emplace_back(&particle);
  ++mixed_;
}

void Liquid_mix::Deserialize(sluice::FieldReader& r) {
  r.Field("first", first, kLiquidNames);
  r.Field("second", second, kLiquidNames);
}
