/*
 * Turns puzzle events into sound and drawn motion. Content is parsed into a FeedbackConfig with at
 * most one cue per event; Fire looks the cue up, plays its sound and hands it to the
 * FeedbackTarget on the object. Play copies the cue and restarts its clock, and Update then works
 * out scale, offset and flash from the age of that cue, so a new cue replaces the motion of the
 * one before. CupArrival sits on top and decides which cup event, if any, an arrival is worth.
 */
#include "puzzle/feedback.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/json_fields.h"
#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/base/app_config.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/water_holder.h"
#include "sound/audio_assistant.h"

namespace {

namespace jf = sluice::json_fields;

// Names stand in the order of the enum, because the index is cast to and from FeedbackEvent; a new
// event needs its name at the same place and a higher kFeedbackEvents.
constexpr std::array<const char*, kFeedbackEvents> kEventNames = {"PIN_PULL", "PIN_PUSH",  "SLIDER_PULL",
                                                                  "WALL_PULL", "CUP_FILL", "CUP_FULL",
                                                                  "WRONG_COLOUR"};
constexpr int kReactionTrack = 1;  // over the character's own animation on track 0

float NonNegative(const nlohmann::json& o, std::string_view key, const std::string& path, float fallback) {
  const float v = jf::Number(o, key, path, fallback);
  if (v < 0) throw jf::ContentError(jf::Path(path, key) + ": must be 0 or more");
  return v;
}

// Throws ContentError at the first bad field, naming its path, so a cue is taken whole or not at
// all. A field left out keeps the default from FeedbackCue.
FeedbackCue ParseCue(const nlohmann::json& o, const std::string& path) {
  jf::Object(o, path);
  FeedbackCue cue;
  if (const std::string sound = jf::String(o, "sound", path); !sound.empty()) {
    cue.sound = NameSoundFromString(sound);
    if (!cue.sound) throw jf::ContentError(jf::Path(path, "sound") + ": no sound named '" + sound + "'");
  }
  cue.volume = NonNegative(o, "volume", path, cue.volume);
  if (cue.volume > 1) throw jf::ContentError(jf::Path(path, "volume") + ": must be 1 or less");
  cue.pitchRises = jf::Bool(o, "pitchRises", path, cue.pitchRises);
  cue.squash = jf::Number(o, "squash", path, cue.squash);
  // The drawn scale is 1 + squash by 1 - squash at the peak, so a value of 1 or -1 would flatten
  // the target to nothing and one beyond would mirror it.
  if (cue.squash <= -1 || cue.squash >= 1) throw jf::ContentError(jf::Path(path, "squash") + ": must lie between -1 and 1");
  cue.squashTime = NonNegative(o, "squashTime", path, cue.squashTime);
  cue.shake = NonNegative(o, "shake", path, cue.shake);
  cue.shakeTime = NonNegative(o, "shakeTime", path, cue.shakeTime);
  if (o.contains("flash")) cue.flash = jf::ParseColor(o["flash"], jf::Path(path, "flash"));
  cue.flashRadius = NonNegative(o, "flashRadius", path, cue.flashRadius);
  cue.flashTime = NonNegative(o, "flashTime", path, cue.flashTime);
  cue.flashHeight = jf::Number(o, "flashHeight", path, cue.flashHeight);
  cue.puff = jf::String(o, "puff", path);
  cue.reaction = jf::String(o, "reaction", path);
  cue.reactionTime = NonNegative(o, "reactionTime", path, cue.reactionTime);
  cue.vanishDelay = jf::Number(o, "vanishDelay", path, cue.vanishDelay);
  cue.vanishTime = NonNegative(o, "vanishTime", path, cue.vanishTime);
  return cue;
}

// 1 at the start of a motion of `length` seconds, easing to 0 at its end.
float Decay(float age, float length) { return length > 0 && age < length ? 1 - age / length : 0; }

}  // namespace

const char* ToString(FeedbackEvent event) { return kEventNames[static_cast<size_t>(event)]; }

std::optional<FeedbackEvent> FeedbackEventFromString(std::string_view name) {
  for (size_t i = 0; i < kEventNames.size(); ++i)
    if (name == kEventNames[i]) return static_cast<FeedbackEvent>(i);
  return std::nullopt;
}

FeedbackConfig FeedbackConfig::Parse(const nlohmann::json& json, std::string_view origin) {
  FeedbackConfig config;
  const std::string where(origin);
  if (!json.is_object()) {
    sluice::LogWarning(where + ": expected an object with \"cues\"; no feedback cues");
    return config;
  }
  try {
    // Read as a float so that a fraction such as 2.5 can be seen and refused rather than cut to 2.
    // The config is assigned only after the check, so the catch below still holds the default.
    const float steps = jf::Number(json, "fillSteps", "", static_cast<float>(config.fillSteps));
    if (steps < 1 || steps > 100 || steps != std::floor(steps)) throw jf::ContentError("fillSteps: must be a whole number from 1 to 100");
    config.fillSteps = static_cast<int>(steps);
  } catch (const jf::ContentError& e) {
    sluice::LogWarning(where + ": " + e.what() + "; keeping " + std::to_string(config.fillSteps));
  }
  const auto cues = json.find("cues");
  if (cues == json.end() || !cues->is_object()) {
    sluice::LogWarning(where + ": \"cues\" must be an object of event name to cue; no feedback cues");
    return config;
  }
  for (const auto& [name, value] : cues->items()) {
    const auto event = FeedbackEventFromString(name);
    if (!event) {
      sluice::LogWarning(where + ": cues." + name + ": no such event; skipped");
      continue;
    }
    try {
      // The slot is written only when ParseCue returns, so a cue that throws leaves its event
      // without one and the loop goes on to the next.
      config.cues_[static_cast<size_t>(*event)] = ParseCue(value, "cues." + name);
    } catch (const jf::ContentError& e) {
      sluice::LogWarning(where + ": " + e.what() + "; cue skipped");
    }
  }
  return config;
}

// Null means the event has no cue. The pointer leads into this config and is good only as long as
// the config is.
const FeedbackCue* FeedbackConfig::Find(FeedbackEvent event) const {
  const auto& cue = cues_[static_cast<size_t>(event)];
  return cue ? &*cue : nullptr;
}

FeedbackTarget& FeedbackTarget::Of(sluice::GameObject& object) {
  if (auto* target = object.GetComponent<FeedbackTarget>()) return *target;
  return *object.AddComponent<FeedbackTarget>();
}

const FeedbackConfig& FeedbackTarget::config() {
  // Looked up once per object: cups hear of every particle they swallow.
  if (!config_) config_ = &Feedback::Config(engine());
  return *config_;
}

// Starts the cue from age 0 and drops whatever motion was running. The cue is copied, since Update
// goes on reading it in later frames.
void FeedbackTarget::Play(const FeedbackCue& cue, FeedbackEvent event) {
  cue_ = cue;
  age_ = 0;
  lastCue = event;
  if (cue.vanishDelay < 0) vanished_ = 0;
  if (cue.flash) Flash(cue);
  if (!cue.puff.empty()) Puff(cue.puff);
  if (!cue.reaction.empty())
    if (auto* c = character.Get(); c && c->state() && c->state()->SetAnimation(kReactionTrack, cue.reaction, true))
      reactionLeft_ = cue.reactionTime;
  Update();  // the first frame of the motion shows in the frame of the event
  // Update has just added a frame to the age; setting it back keeps that frame from being taken
  // off the motion.
  age_ = 0;
}

bool FeedbackTarget::playing() const {
  if (age_ < 0) return false;
  // Only the parts this cue uses count, and the longest decides: a vanish with delay 0.2 and time
  // 0.3 keeps it playing for 0.5 s. The character's reaction is not counted.
  const float longest = std::max({cue_.squash != 0 ? cue_.squashTime : 0, cue_.shake > 0 ? cue_.shakeTime : 0,
                                  cue_.flash ? cue_.flashTime : 0,
                                  cue_.vanishDelay >= 0 ? cue_.vanishDelay + cue_.vanishTime : 0});
  return age_ < longest;
}

// Everything drawn is computed afresh from the age, not added to the last frame. Once the times
// have run out Decay gives 0, so scale and offset settle at rest by themselves, while vanished_
// keeps its value.
void FeedbackTarget::Update() {
  if (age_ < 0) return;
  const float dt = engine().time.deltaTime;
  sluice::Transform& t = transform();
  // Squash and pop: wider and flatter, then taller, settling as it fades.
  const float wobble = cue_.squash * Decay(age_, cue_.squashTime) *
                       std::cos(age_ / std::max(cue_.squashTime, 1e-3f) * 2.5f * sluice::kPi);
  float shrink = 1;
  if (cue_.vanishDelay >= 0 && age_ >= cue_.vanishDelay) {
    // A vanishTime of 0 goes straight to 1 instead of dividing by it.
    vanished_ = cue_.vanishTime > 0 ? std::min(1.0f, (age_ - cue_.vanishDelay) / cue_.vanishTime) : 1;
  }
  if (vanished_ > 0) {
    // A last swell before it goes: the pop.
    shrink = vanished_ < 0.3f ? 1 + vanished_ : std::max(0.0f, 1.3f * (1 - vanished_) / 0.7f);
  }
  // One axis gains what the other loses: a squash of 0.2 at age 0 draws the target 1.2 wide and
  // 0.8 high.
  t.visualScale = {(1 + wobble) * shrink, (1 - wobble) * shrink};
  // Reduced motion drops the shake alone; squash, vanish and flash still run.
  const float shake = sluice::AppConfig::reducedMotion ? 0 : cue_.shake;
  const float swing = shake * Decay(age_, cue_.shakeTime) * std::cos(age_ * 2 * sluice::kPi * 9);  // a kick at once
  t.visualOffset = {swing, 0};

  if (auto* flash = flash_.Get()) {
    const float left = Decay(age_, cue_.flashTime);
    flash->SetActive(left > 0);
    if (auto* shape = flash->GetComponent<sluice::ShapeRenderer>(); shape && cue_.flash) {
      shape->color = cue_.flash->WithAlpha(cue_.flash->a * left);
      // The disc spreads as it fades, from scale 1 at the start through 1.3 at half strength
      // toward 1.6.
      flash->transform().localScale = {1.6f - 0.6f * left, 1.6f - 0.6f * left, 1};
    }
  }
  // Runs on its own countdown, apart from the age; clearing the track hands the character back to
  // its animation on track 0.
  if (reactionLeft_ > 0) {
    reactionLeft_ -= dt;
    if (reactionLeft_ <= 0)
      if (auto* c = character.Get(); c && c->state()) c->state()->ClearTrack(kReactionTrack);
  }
  age_ += dt;
}

void FeedbackTarget::Deserialize(sluice::FieldReader& r) { r.Field("character", character); }

void FeedbackTarget::Prepare(std::initializer_list<FeedbackEvent> events) {
  for (FeedbackEvent event : events) {
    const FeedbackCue* cue = config().Find(event);
    if (!cue) continue;
    // These are the same getters that Flash and Puff use, so what is built here is found again
    // when the cue plays.
    if (cue->flash) FlashDisc();
    if (!cue->puff.empty()) PuffFor(cue->puff);
  }
}

sluice::GameObject* FeedbackTarget::FlashDisc() {
  if (sluice::GameObject* flash = flash_.Get()) return flash;
  sluice::GameObject* flash = engine().Instantiate(
      nlohmann::json{{"name", "FeedbackFlash"},
                     {"components", {{{"type", "ShapeRenderer"}, {"shape", "Circle"}, {"sortingOrder", 40}}}}},
      &gameObject());
  if (!flash) return nullptr;
  // Hidden until Flash switches it on, since Prepare may build it long before a cue.
  flash->SetActive(false);
  flash_.Reset(flash);
  return flash;
}

sluice::GameObject* FeedbackTarget::PuffFor(const std::string& effect) {
  sluice::GameObject* puff = puff_.Get();
  // One puff is held at a time: the same path reuses it, another path destroys it and builds a new
  // one.
  if (puff && puffPath_ == effect) return puff;
  if (puff) engine().Destroy(puff);
  // Not a child: the puff stays where it burst while the target moves on or shrinks away.
  puff = engine().Instantiate(nlohmann::json{
      {"name", "FeedbackPuff"},
      {"components", {{{"type", "ParticleEffect"}, {"effect", effect}, {"playOnAwake", false}, {"sortingOrder", 35}}}}});
  if (!puff) return nullptr;
  puff_.Reset(puff);
  puffPath_ = effect;
  return puff;
}

void FeedbackTarget::Flash(const FeedbackCue& cue) {
  sluice::GameObject* flash = FlashDisc();
  if (!flash) return;
  flash->transform().localPosition = {0, cue.flashHeight, 0};
  if (auto* shape = flash->GetComponent<sluice::ShapeRenderer>()) shape->radius = cue.flashRadius;
  flash->SetActive(true);
}

void FeedbackTarget::Puff(const std::string& effect) {
  sluice::GameObject* puff = PuffFor(effect);
  if (!puff) return;
  // The puff is no child and is reused, so it has to be brought to the target before every burst.
  puff->transform().SetPosition(transform().position());
  if (auto* fx = puff->GetComponent<sluice::ParticleEffect>()) fx->Play();
}

namespace Feedback {

const FeedbackConfig& Config(sluice::Engine& engine) {
  // Stands in when the content has no such asset or it does not load, so callers get a config
  // whose Find returns null for every event.
  static const FeedbackConfig kNone;
  static constexpr const char* kPath = "Data/Feedback";
  if (!engine.content().Exists(kPath)) return kNone;
  auto config = engine.content().LoadAsset<FeedbackConfig>(kPath, [](const nlohmann::json& json) {
    return std::make_shared<const FeedbackConfig>(FeedbackConfig::Parse(json, kPath));
  });
  return config ? *config : kNone;
}

void Prepare(sluice::GameObject& target, std::initializer_list<FeedbackEvent> events) {
  FeedbackTarget::Of(target).Prepare(events);
}

void Fire(sluice::GameObject& target, FeedbackEvent event, float progress) {
  FeedbackTarget& motion = FeedbackTarget::Of(target);
  const FeedbackCue* cue = motion.config().Find(event);
  if (!cue) return;
  // A cue whose pitch does not rise passes -1 instead of a variant. For one that does, the default
  // progress of -1 is clamped to 0.
  if (cue->sound) AudioAssistant::Shot(*cue->sound, cue->volume, cue->pitchRises ? std::clamp(progress, 0.0f, 1.0f) : -1);
  motion.Play(*cue, event);
}

void CupArrival(Water_holder& cup, bool ownLiquid) {
  sluice::GameObject& object = cup.gameObject();
  FeedbackTarget& marks = FeedbackTarget::Of(object);
  if (!marks.character.Get()) marks.character.Reset(cup.Anim.Get());
  // A wrong colour returns before the fill steps, so it neither announces nor uses up a step, and
  // its cue is fired at every such arrival.
  if (!ownLiquid) {
    marks.wrongColour = true;
    Fire(object, FeedbackEvent::WRONG_COLOUR);
    return;
  }
  const int steps = marks.config().fillSteps;
  const float fill = cup.fullLevel > 0 ? cup.CurrentWaterLevel / cup.fullLevel : 1;
  // Only IsWaterFill gives the last step. With 8 steps, half full is step 4 and 0.99 is step 7; a
  // fill of 1 or more that the cup does not yet call filled also stays at 7.
  const int step = cup.IsWaterFill() ? steps : std::clamp(static_cast<int>(fill * steps), 0, steps - 1);
  // Each step is announced once: arrivals within a step are silent, a level that falls and rises
  // again repeats nothing, and a jump over several steps sends one cue.
  if (step <= marks.fillStep) return;
  marks.fillStep = step;
  Fire(object, step == steps ? FeedbackEvent::CUP_FULL : FeedbackEvent::CUP_FILL, static_cast<float>(step) / steps);
}

}  // namespace Feedback
