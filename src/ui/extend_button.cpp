/*
 * Puts a bounce between a tap and its action. A tap disables the button, starts an unscaled punch
 * tween and plays the tap sound; when the tween completes, the button is enabled again and
 * baseAction runs.
 */
#include "ui/extend_button.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"

void ExtendButton::Awake() { Init(); }

void ExtendButton::Init() {
  // Runs once, so the tap listener is not added twice.
  if (isInited) return;
  button = GetComponent<sluice::UIButton>();
  if (!button) button = gameObject().AddComponent<sluice::UIButton>();
  canvasGroup = GetComponent<sluice::CanvasGroup>();
  button->AddListener([this] { PerformActionAnimation(); });
  isInited = true;
}

void ExtendButton::AddListener(std::function<void()> callback) {
  if (callback) baseAction = std::move(callback);
}

void ExtendButton::SetInteraction(bool isInteraction) {
  // May be called before Awake, when button would still be null.
  Init();
  button->interactable = isInteraction;
  if (canvasGroup) canvasGroup->alpha = isInteraction ? 1.0f : 0.7f;
}

void ExtendButton::PerformActionAnimation() {
  SetInteraction(false);
  sluice::Transform* t = &transform();
  // Ends the previous punch so that two tweens do not write the same scale.
  punch_.Kill();
  punch_ = engine().tweens().Punch([t] { return t->localScale; }, [t](sluice::Vec3 s) { t->localScale = s; },
                                   vectorScale, delayAnim, 0, 0);
  // Unscaled, so buttons keep working under the pause menu's time scale 0.
  punch_.SetUpdate(true).SetTarget(gameObject().LifeToken()).OnComplete([this] { ActionActive(); });
  AudioAssistant::Shot(NameSound::UI_Touch);
}

void ExtendButton::ActionActive() {
  // Enabled before the action runs, so an action that disables the button has the last word.
  SetInteraction(true);
  if (baseAction) baseAction();
}

void ExtendButton::Deserialize(sluice::FieldReader& r) {
  r.Field("delayAnim", delayAnim);
  r.Field("vectorScale", vectorScale);
}
