/*
 * Fades a canvas through two animator triggers. Init must run first, since it binds the triggers
 * that FadeIn and FadeOut set. Both lead to Fade, which moves the alpha, and a finished fade-out
 * deactivates the panel.
 */
#include "flow/loading_panel.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void LoadingPanel::Init() {
  anim = GetComponent<sluice::Animator>();
  if (!anim) anim = gameObject().AddComponent<sluice::Animator>();
  // The panel's motions: fade the canvas in, and out again ending with CloseLoading.
  anim->OnTrigger(KEY_FADE_IN, [this] { Fade(1.0f, false); });
  anim->OnTrigger(KEY_FADE_OUT, [this] { Fade(0.0f, true); });
}

void LoadingPanel::FadeIn() {
  gameObject().SetActive(true);
  if (anim) anim->SetTrigger(KEY_FADE_IN);
}

void LoadingPanel::FadeOut() {
  if (anim) anim->SetTrigger(KEY_FADE_OUT);
}

void LoadingPanel::CloseLoading() { gameObject().SetActive(false); }

void LoadingPanel::Fade(float to, bool closeAfter) {
  auto* canvas = GetComponent<sluice::UICanvas>();
  if (!canvas) return;
  // An earlier fade-out left running would pull the alpha the other way and then close the panel
  // during a new load.
  fade_.Kill();
  fade_ = engine().tweens().To([canvas] { return canvas->alpha; }, [canvas](float a) { canvas->alpha = a; }, to,
                               fadeSeconds);
  fade_.SetTarget(canvas->LifeToken()).SetUpdate(true);
  if (closeAfter) fade_.OnComplete([this] { CloseLoading(); });
}

void LoadingPanel::Deserialize(sluice::FieldReader& r) { r.Field("fadeSeconds", fadeSeconds); }
