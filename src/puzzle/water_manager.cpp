#include "puzzle/water_manager.h"

#include <algorithm>

#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/liquid.h"
#include "puzzle/liquid_symbol.h"

namespace {
const char* const kColorNames[] = {"red", "blue", "green", "oild", "purple", "lava"};

// The spawner has to sit on the first child; with no child, or no spawner on it, the result is
// null.
sluice::LiquidSpawner* SpawnerOf(const sluice::Component& source) {
  sluice::Transform* first = source.transform().GetChild(0);
  return first ? first->gameObject().GetComponent<sluice::LiquidSpawner>() : nullptr;
}

void TakeParticle(WaterManager& source, sluice::GameObject& particle) {
  SetLiquid(particle, source.liquid());
  particle.name = std::to_string(source._IDWater);
  if (auto* sprite = particle.GetComponent<sluice::SpriteRenderer>()) sprite->color = source.GetColor();
  if (source.weight != 1)
    if (auto* body = particle.GetComponent<sluice::LiquidParticle>()) body->SetGravityScale(source.weight);
  source.Waters.emplace_back(&particle);
}
}  // namespace

void WaterManager::Awake() {
  // The source pours its own drops: the kit must never emit for it.
  if (auto* spawner = SpawnerOf(*this)) spawner->dropTemplates.clear();
}

void WaterManager::Start() {
  const int color = static_cast<int>(Color);
  if (color >= 0 && color <= 5) _IDWater = color + 1;
  sluice::Transform* spawnerObject = transform().GetChild(0);
  if (auto* spawner = SpawnerOf(*this)) {
    spawner->fillColor = GetColor();
    // Lava glows at its rim, so it never reads as an orange water; a heavy liquid has a dark one.
    spawner->outlineColor = liquid() == LiquidId::lava ? sluice::Color{1, 0.93f, 0.3f, 0.95f}
                            : weight > 1               ? sluice::Color{0.1f, 0.16f, 0.12f, 0.9f}
                                                       : sluice::Color{1, 1, 1, 0.76f};
    spawner->alphaCutoff = 0.6f;
    spawner->outlineStrength = 3.5f;
    auto* pattern = spawner->gameObject().AddComponent<LiquidPattern>();
    pattern->liquid = liquid();
    pattern->sortingOrder = spawner->sortingOrder + 1;
  } else {
    sluice::LogWarning("source '" + gameObject().name + "' has no liquid spawner as its first child");
  }
  if (!spawnerObject) return;
  const std::vector<sluice::Transform*> children = spawnerObject->children();
  for (sluice::Transform* child : children) TakeParticle(*this, child->gameObject());
  engine().physics().ExpectParticles(0);  // the working buffers for the liquid placed in the level
}

sluice::Color WaterManager::GetColor() const {
  // A negative value turns into a huge index here, so it ends up white like a colour past the end
  // of the list.
  const size_t index = static_cast<size_t>(Color);
  if (index < Color_list.size()) return Color_list[index];
  return {1, 1, 1, 1};
}

sluice::GameObject* WaterManager::SpawWater(const std::string& dropTemplate) {
  sluice::Transform* spawnerObject = transform().GetChild(0);
  if (!spawnerObject) return nullptr;
  sluice::GameObject* drop = TakePrewarmed(dropTemplate);
  if (drop) drop->transform().SetParent(spawnerObject, false);
  else drop = engine().Instantiate(dropTemplate, &spawnerObject->gameObject());
  if (!drop) return nullptr;
  // A fresh drop starts at the spawner with no rotation; its body follows the transform at the next step.
  drop->transform().localPosition = {};
  drop->transform().localEulerAngles = {};
  drop->SetActive(true);
  TakeParticle(*this, *drop);
  return drop;
}

void WaterManager::Prewarm(const std::string& dropTemplate, int count) {
  if (count <= 0 || dropTemplate.empty()) return;
  if (!holder_.Get()) {
    sluice::GameObject* holder = engine().CreateObject(gameObject().name + " drops");
    holder->SetActive(false);
    holder_ = sluice::Ref<sluice::GameObject>(holder);
  }
  auto pool = std::find_if(pools_.begin(), pools_.end(), [&](const DropPool& p) { return p.dropTemplate == dropTemplate; });
  if (pool == pools_.end()) pool = pools_.insert(pools_.end(), DropPool{dropTemplate, {}});
  pool->drops.reserve(pool->drops.size() + static_cast<size_t>(count));
  Waters.reserve(Waters.size() + static_cast<size_t>(count));
  if (sluice::Transform* spawnerObject = transform().GetChild(0)) spawnerObject->ReserveChildren(spawnerObject->childCount() + count);
  engine().physics().ExpectParticles(static_cast<size_t>(count));  // each drop a particle, once poured
  for (int i = 0; i < count; ++i) {
    // Built under the inactive holder, a drop wakes only when it is poured.
    sluice::GameObject* drop = engine().Instantiate(dropTemplate, holder_.Get());
    if (!drop) return;
    drop->SetActive(false);
    SetLiquid(*drop, LiquidId::none);  // the source's own liquid is given at the pour
    pool->drops.emplace_back(drop);
  }
}

sluice::GameObject* WaterManager::TakePrewarmed(const std::string& dropTemplate) {
  for (DropPool& pool : pools_) {
    if (pool.dropTemplate != dropTemplate) continue;
    while (!pool.drops.empty()) {
      sluice::GameObject* drop = pool.drops.back().Get();
      pool.drops.pop_back();
      if (drop && !drop->isDestroying()) return drop;
    }
  }
  return nullptr;
}

float WaterManager::LostRatio() const {
  if (Waters.empty()) return 0;
  int lost = 0;
  for (const auto& ref : Waters) {
    const sluice::GameObject* p = ref.Get();
    if (!p || !p->activeInHierarchy() || LiquidOf(*p) != liquid()) ++lost;
  }
  return static_cast<float>(lost) / static_cast<float>(Waters.size());
}

bool WaterManager::IsGameOver() const {
  if (DelayEndGame) return false;
  if (Waters.empty()) return fedByReaction;
  return LostRatio() > 0.95f;
}

void WaterManager::Deserialize(sluice::FieldReader& r) {
  r.Field("Color_list", Color_list);
  r.Field("Color", Color, {kColorNames[0], kColorNames[1], kColorNames[2], kColorNames[3], kColorNames[4], kColorNames[5]});
  r.Field("DelayEndGame", DelayEndGame);
  float w = weight;
  r.Field("weight", w);
  if (w > 0 && w <= 10) weight = w;
  else r.Bad("weight", "must be above 0 and at most 10, got " + std::to_string(w));
}
