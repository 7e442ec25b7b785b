/*
 * Flies a group of gems from an object to the gem counter and releases the amount piece by piece
 * as they land. Launch makes every initialised gem display hold the full amount, then gives each
 * gem a start, a bend, a delay and a share. Update moves the gems, and LandGem passes each share
 * to the displays that were holding. The flight destroys its own object once no gem is left in the
 * air.
 */
#include "ui/gem_flight.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "sound/audio_assistant.h"
#include "ui/data_user_show_value.h"

namespace {

// Quadratic curve from a to c, pulled towards b without reaching it.
sluice::Vec2 Bezier(sluice::Vec2 a, sluice::Vec2 b, sluice::Vec2 c, float t) {
  const float u = 1 - t;
  return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

}  // namespace

DataUserShowValue* GemFlight::GemCounterOf(const std::vector<sluice::Ref<BaseDataUserUIShow>>& displays) {
  for (const auto& display : displays) {
    auto* counter = dynamic_cast<DataUserShowValue*>(display.Get());
    // Takes the first visible gem counter; displays of other types or values are passed over.
    if (counter && counter->userDataType == USER_DATA_SIMPLE::DIAMOND && counter->gameObject().activeInHierarchy())
      return counter;
  }
  return nullptr;
}

void GemFlight::Launch(const sluice::GameObject& from, DataUserShowValue* counter, int amount, float delay) {
  if (amount <= 0) return;
  if (!counter || !counter->gameObject().activeInHierarchy()) {
    // With no visible counter nothing flies or is held back; only the coin sound plays, without
    // the delay.
    AudioAssistant::Shot(NameSound::MONEY_COLLECT);
    return;
  }
  sluice::Engine& engine = from.engine();
  sluice::GameObject* root = engine.CreateObject("GemFlight");
  auto* canvas = root->AddComponent<sluice::UICanvas>();
  canvas->sortingOrder = kFlightOrder;
  canvas->blocksRaycasts = false;
  auto* flight = root->AddComponent<GemFlight>();
  flight->counter_ = sluice::Ref<DataUserShowValue>(counter);
  for (DataUserShowValue* display : engine.FindObjectsOfType<DataUserShowValue>()) {
    if (display->userDataType != USER_DATA_SIMPLE::DIAMOND || !display->isInited) continue;
    display->Hold(amount);
    flight->holding_.emplace_back(display);
  }
  // One gem per 5 of the amount, but at least 3: an amount of 10 gives 3 gems.
  const int count = std::clamp(amount / 5, 3, kMaxGems);
  const sluice::Vec2 start = sluice::ScreenCentre(from);
  auto& random = sluice::Random::Effects();
  for (int i = 0; i < count; ++i) {
    Gem gem;
    gem.object = sluice::Ref<sluice::GameObject>(engine.Instantiate(kGemTemplate, root));
    gem.start = start + sluice::Vec2{random.Range(-60.0f, 60.0f), random.Range(-40.0f, 40.0f)};
    gem.bend = {random.Range(-160.0f, 160.0f), random.Range(-260.0f, -120.0f)};
    gem.delay = delay + kStagger * static_cast<float>(i);
    // Differences of rounded running totals, so the shares add up to exactly the amount: 10 over 3
    // gems gives 3, 3 and 4.
    gem.share = amount * (i + 1) / count - amount * i / count;
    // Hidden until its own delay has passed; Update switches it on.
    if (sluice::GameObject* o = gem.object.Get()) o->SetActive(false);
    flight->gems_.push_back(gem);
  }
}

void GemFlight::Update() {
  time_ += engine().time.unscaledDeltaTime;
  DataUserShowValue* counter = counter_.Get();
  const sluice::Vec2 end = counter ? counter->LandingPoint() : sluice::Vec2{};
  bool flying = false;
  for (Gem& gem : gems_) {
    if (gem.landed) continue;
    const float t = (time_ - gem.delay) / kTravelSeconds;
    sluice::GameObject* object = gem.object.Get();
    // Losing the counter or the gem's object lands the gem early, so its share is still released.
    if (!counter || !counter->gameObject().activeInHierarchy() || !object || t >= 1) {
      LandGem(gem);
      continue;
    }
    // Set before the delay check, so gems still waiting to start keep the flight alive.
    flying = true;
    if (t < 0) continue;
    object->SetActive(true);
    // Smoothstep: slow at both ends, and 0.5 at the halfway time.
    const float eased = t * t * (3 - 2 * t);
    const sluice::Vec2 bend = (gem.start + end) * 0.5f + gem.bend;
    const sluice::Vec2 at = sluice::ScreenToReference(engine(), Bezier(gem.start, bend, end, eased));
    object->transform().SetPosition({at.x, at.y, 0});
    // The scale starts at 0.7, is 1.1 halfway and ends at 0.5.
    const float scale = 0.7f + 0.5f * std::sin(sluice::kPi * t) - 0.2f * t;
    object->transform().localScale = {scale, scale, 1};
  }
  if (!flying) engine().Destroy(&gameObject());
}

void GemFlight::LandGem(Gem& gem) {
  gem.landed = true;
  if (sluice::GameObject* object = gem.object.Get()) object->SetActive(false);
  for (const auto& ref : holding_)
    if (DataUserShowValue* display = ref.Get()) display->Land(gem.share);
  // One coin sound per flight, on the first landing.
  if (!rang_) AudioAssistant::Shot(NameSound::MONEY_COLLECT);
  rang_ = true;
}

// Cut short: the display gets the rest at once, without the coin of a landing nobody saw.
void GemFlight::OnDestroy() {
  // Set first, because LandGem would otherwise play the sound. After a normal finish every gem has
  // landed and the loop does nothing.
  rang_ = true;
  for (Gem& gem : gems_)
    if (!gem.landed) LandGem(gem);
}
