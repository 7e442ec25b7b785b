// How the puzzle answers what the player does: a pin taken hold of, a cup filling, a wrong colour entering a
// cup. Each event sends one cue, and content (Data/Feedback) tunes every cue: its sound, a squash and pop,
// a shake, a flash, a puff of particles, the cup character's reaction, and for a pulled pin its exit.
// Motion is drawn only (Transform::visualScale and visualOffset), so cues never move a collider.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "sound/audio_names.h"

namespace sluice {
class SkeletonAnimation;
class ShapeRenderer;
class ParticleEffect;
}  // namespace sluice

class Water_holder;

// The events, named in content as spelled here.
enum class FeedbackEvent { PIN_PULL, PIN_PUSH, SLIDER_PULL, WALL_PULL, CUP_FILL, CUP_FULL, WRONG_COLOUR };
inline constexpr int kFeedbackEvents = 7;
const char* ToString(FeedbackEvent event);
std::optional<FeedbackEvent> FeedbackEventFromString(std::string_view name);

struct FeedbackCue {
  std::optional<NameSound> sound;
  float volume = 1;          // scale of the sound's own volume, 0..1
  bool pitchRises = false;   // the sound's variants run low to high and the event's progress picks one
  float squash = 0;          // peak widening (the height gives as much); 0 for none
  float squashTime = 0.25f;  // seconds the squash takes to settle
  float shake = 0;           // side-to-side swing, world units
  float shakeTime = 0.35f;
  std::optional<sluice::Color> flash;  // a disc of this colour over the target, fading out
  float flashRadius = 1;
  float flashTime = 0.25f;
  float flashHeight = 0;     // where the disc sits above the target's origin
  std::string puff;          // a particle effect played at the target (content path)
  std::string reaction;      // an animation the target's character plays over its own
  float reactionTime = 1;
  float vanishDelay = -1;    // from this many seconds after the cue the target shrinks away (< 0: it stays)
  float vanishTime = 0.3f;
};

class FeedbackConfig {
 public:
  // Entries that are not understood are logged (naming `origin`) and skipped; the rest is kept.
  static FeedbackConfig Parse(const nlohmann::json& json, std::string_view origin);

  const FeedbackCue* Find(FeedbackEvent event) const;
  // How many steps a cup's fill is announced in; the last is the cup filled.
  int fillSteps = 8;

 private:
  std::array<std::optional<FeedbackCue>, kFeedbackEvents> cues_;
};

// Plays cues on one object (added to it on its first cue) and keeps what they marked on it.
class FeedbackTarget : public sluice::Component {
 public:
  // The character that reacts (a cup's).
  sluice::Ref<sluice::SkeletonAnimation> character;
  // Marks kept for the level snapshot and the cup's own cues.
  int fillStep = 0;          // the last fill step announced
  bool wrongColour = false;  // a liquid not the cup's own has entered it
  std::optional<FeedbackEvent> lastCue;

  // The object's target, added on its first cue.
  static FeedbackTarget& Of(sluice::GameObject& object);
  // The cues of the content the object was made from.
  const FeedbackConfig& config();
  // Builds now what `events`' cues show (the flash disc, the puff), so a cue in play makes no objects.
  void Prepare(std::initializer_list<FeedbackEvent> events);

  // A cue that does not shrink the target away brings it back into view.
  void Play(const FeedbackCue& cue, FeedbackEvent event);
  // The last cue's motion is still running.
  bool playing() const;
  // The target has shrunk out of view.
  bool hidden() const { return vanished_ >= 1; }

  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Flash(const FeedbackCue& cue);
  void Puff(const std::string& effect);
  sluice::GameObject* FlashDisc();
  sluice::GameObject* PuffFor(const std::string& effect);

  const FeedbackConfig* config_ = nullptr;
  FeedbackCue cue_;
  float age_ = -1;  // seconds since the last cue; < 0 before any
  float vanished_ = 0;  // 0 in view .. 1 gone
  float reactionLeft_ = 0;
  sluice::Ref<sluice::GameObject> flash_;
  sluice::Ref<sluice::GameObject> puff_;
  std::string puffPath_;
};

namespace Feedback {
// The shipped cues (Data/Feedback), read once per content folder.
const FeedbackConfig& Config(sluice::Engine& engine);
// Gets `target` ready for `events` before play (see FeedbackTarget::Prepare).
void Prepare(sluice::GameObject& target, std::initializer_list<FeedbackEvent> events);
// Sends `event`'s cue on `target`; `progress` (0..1) picks a rising sound's variant.
void Fire(sluice::GameObject& target, FeedbackEvent event, float progress = -1);
// A cup counted an arrival: a fill step passed, the cup filled, or a wrong colour entered.
void CupArrival(Water_holder& cup, bool ownLiquid);
}  // namespace Feedback
