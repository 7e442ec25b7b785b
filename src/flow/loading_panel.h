// The full-screen panel that fades in before a scene load and out after it.
#pragma once

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/ui/ui.h"

class LoadingPanel : public sluice::Component {
 public:
  sluice::Animator* anim = nullptr;
  static inline const std::string KEY_FADE_IN = "FadeIn";
  static inline const std::string KEY_FADE_OUT = "FadeOut";
  float fadeSeconds = 0.35f;  // content: length of each fade

  void Init();
  void FadeIn();
  void FadeOut();
  void CloseLoading();
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Fade(float to, bool closeAfter);
  sluice::TweenHandle fade_;
};
