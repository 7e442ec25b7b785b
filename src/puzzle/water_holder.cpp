#include "puzzle/water_holder.h"

#include "core/data_resource.h"
#include "core/game_services.h"
#include "core/user_profile_controller.h"
#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"
#include "puzzle/feedback.h"
#include "sound/audio_assistant.h"

namespace {
sluice::GameObject* At(const std::vector<sluice::Ref<sluice::GameObject>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

// A container full or poisoned before any liquid arrives would decide its level by itself, and negative
// oil would wash poison out.
void ReadThreshold(sluice::FieldReader& r, const char* name, float& value, bool zeroAllowed) {
  float read = value;
  r.Field(name, read);
  if (read > 0 || (zeroAllowed && read == 0))
    value = read;
  else
    r.Bad(name, std::string("must be ") + (zeroAllowed ? "0 or more" : "above 0") + ", got " + std::to_string(read));
}
}  // namespace

void Water_holder::Start() {
  Feedback::Prepare(gameObject(), {FeedbackEvent::CUP_FILL, FeedbackEvent::CUP_FULL, FeedbackEvent::WRONG_COLOUR});
  randomIndexAnimation = sluice::Random::Effects().Range(1, 4);
  isDone = false;
  const int color = static_cast<int>(_Color);
  // Purple is mixed in play (liquid 5), after oil's id.
  if (color >= 0 && color <= 2) IDWater = color + 1;
  else if (_Color == ID_Color::Purple) IDWater = static_cast<int>(LiquidId::purple);
  if (auto* label = Percent_text.Get())
    if (auto* cam = engine().mainCamera()) label->transform().SetPosition(
        {sluice::ScreenToReference(engine(), cam->WorldToScreenPoint(transform().position())), 0});
  if (sluice::GameObject* splash = Parical.Get())
    if (auto* fx = splash->GetComponent<sluice::ParticleEffect>(); fx && color >= 0 && color < std::ssize(Color_list))
      fx->SetStartColor(Color_list[color]);
  if (sluice::GameObject* grow = At(Partical_Grow, color)) _Partical_Grow = grow->GetComponent<sluice::ParticleEffect>();
  if (auto* character = Anim.Get()) {
    if (const GameServices& services = GameServices::Current(); services.director) {
      character->SetSkeletonData(LoadSlimeByColor(static_cast<::ID_Color>(color)));
      const int skin = services.profile ? services.profile->dataPlayer.currentChooseSkinIndex : 0;
      character->initialSkinName = "s" + std::to_string(skin);
    }
    character->Initialize(true);
    if (auto* state = character->state()) Entry = state->SetAnimation(0, idle(), true);
    character->transform().localScale = {0.45f, 0.45f, 0.45f};
  }
}

void Water_holder::Update() {
  quiet_ += engine().time.deltaTime;
  if (measuring() && IsSettled() && !isDone) {
    if (sluice::GameObject* win = At(Partical_win, static_cast<int>(_Color))) win->SetActive(true);
    CheckGrowing();
  }
  if (!_Partical_Grow || !_Partical_Grow->gameObject().activeSelf()) return;
  Time_active_grow -= engine().time.deltaTime;
  _Partical_Grow->SetLooping(Time_active_grow > 0);
}

void Water_holder::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag != "Metaball_liquid") return;
  sluice::GameObject& particle = other.gameObject();
  AudioAssistant::Shot(NameSound::WATER_DROP);
  particle.SetActive(false);
  if (!levelPlaying_) return;
  const sluice::Vec3 where = particle.transform().position();
  const LiquidId arrived = LiquidOf(particle);
  if (arrived == liquid()) {
    if (sluice::GameObject* grow = At(Partical_Grow, static_cast<int>(_Color)); grow && !grow->activeSelf()) {
      grow->SetActive(true);
      if (_Partical_Grow) _Partical_Grow->SetLooping(true);
    }
    const float previous = Time_active_grow;
    Time_active_grow = 1.0f;
    if (previous <= 0 && _Partical_Grow) {
      _Partical_Grow->SetLooping(true);
      _Partical_Grow->gameObject().SetActive(true);
      _Partical_Grow->Play();
    }
    if (sluice::GameObject* splash = Parical.Get()) {
      if (!splash->activeSelf()) splash->transform().SetPosition(where);
      splash->SetActive(true);
    }
    if (auto* body = particle.GetComponent<sluice::Rigidbody2D>()) body->SetVelocity({0, 0});
    const bool wasInBand = measuring() && IsWaterFill();
    CurrentWaterLevel += percent_config;
    ++ownArrivals;
    quiet_ = 0;
    if (measuring() && IsWaterFill() && !wasInBand) AudioAssistant::Shot(NameSound::MARK_REACHED);
    if (IsSettled())
      if (sluice::GameObject* win = At(Partical_win, static_cast<int>(_Color))) win->SetActive(true);
    particle.SetActive(false);
    CheckGrowing();
    Feedback::CupArrival(*this, true);
  } else {
    Poison += arrived == LiquidId::oil ? oilPoison : poison_config;
    ++otherArrivals;
    if (sluice::GameObject* fail = Partical_fail.Get()) {
      if (!fail->activeSelf()) fail->transform().SetPosition(where);
      fail->SetActive(true);
    }
    Feedback::CupArrival(*this, false);
  }
}

void Water_holder::CheckGrowing() {
  if (!IsSettled() || isDone) return;
  IsAnim = true;
  isDone = true;
  auto* character = Anim.Get();
  if (!character || !character->state()) return;
  Entry = character->state()->SetAnimation(0, doneWater(), true);
  if (Entry) Entry->onEnd = [this](sluice::TrackEntry& e) { AnimGrowUP_Complete(&e); };
}

void Water_holder::AnimGrowUP_Complete(sluice::TrackEntry*) { IsAnim = false; }

void Water_holder::Deserialize(sluice::FieldReader& r) {
  r.Field("percent_config", percent_config);
  r.Field("poison_config", poison_config);
  r.Field("Parical", Parical);
  r.Field("Partical_fail", Partical_fail);
  r.Field("Partical_win", Partical_win);
  r.Field("Partical_Grow", Partical_Grow);
  r.Field("Color_list", Color_list);
  r.Field("_Color", _Color, {"Red", "Blue", "Green", "Purple"});
  r.Field("Percent_text", Percent_text);
  r.Field("Anim", Anim);
  ReadThreshold(r, "fullLevel", fullLevel, false);
  ReadThreshold(r, "poisonLimit", poisonLimit, true);
  ReadThreshold(r, "oilPoison", oilPoison, true);
  ReadThreshold(r, "mark", mark, true);
  ReadThreshold(r, "markTolerance", markTolerance, false);
  ReadThreshold(r, "markSettle", markSettle, false);
}
