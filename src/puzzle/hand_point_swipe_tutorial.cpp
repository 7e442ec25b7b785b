/*
 * Starts an endless looping swing of a hand between two corner objects each time the component is
 * enabled. OnEnable stops the old sequence, checks its three references, puts the hand on the
 * right corner, then builds and stores the new sequence from the settings Deserialize read.
 */
#include "puzzle/hand_point_swipe_tutorial.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void HandPointSwipeTutorial::OnEnable() {
  // A swing left from an earlier showing stops where it is, so only one ever runs.
  sequenceTutorial.Kill(false);
  sluice::GameObject* hand = handpointTransf.Get();
  sluice::GameObject* left = transfLeftCorner.Get();
  sluice::GameObject* right = transfRightCorner.Get();
  if (!hand || !left || !right) {
    sluice::LogWarning("swipe hint '" + gameObject().name + "': the hand or a corner is missing; not shown");
    return;
  }
  // The swing changes x alone, so the hand keeps the right corner's height and the left corner's y
  // has no effect.
  hand->transform().SetPosition(right->transform().position());

  sluice::Ref<sluice::GameObject> target(hand);
  // Both callbacks hold a Ref and test it on each call, because the sequence runs them long after
  // OnEnable has returned.
  auto getX = [target] { return target ? target->transform().position().x : 0.0f; };
  auto setX = [target](float x) {
    if (!target) return;
    sluice::Vec3 p = target->transform().position();
    p.x = x;
    target->transform().SetPosition(p);
  };
  sluice::TweenManager& tweens = engine().tweens();
  sluice::Sequence swing = tweens.CreateSequence();
  // With corners at x = -2 and 2 the hand goes 2, -2, 2, so a restarted loop begins where the last
  // one ended.
  swing.Append(tweens.To(getX, setX, left->transform().position().x, 1.0f).SetEase(easeType));
  swing.Append(tweens.To(getX, setX, right->transform().position().x, 1.0f).SetEase(easeType));
  swing.SetLoops(-1, loopType).SetTarget(hand->LifeToken());
  sequenceTutorial = swing;
}

void HandPointSwipeTutorial::Deserialize(sluice::FieldReader& r) {
  r.Field("handpointTransf", handpointTransf);
  r.Field("transfLeftCorner", transfLeftCorner);
  r.Field("transfRightCorner", transfRightCorner);
  if (r.Has("easeType")) {
    std::string name;
    r.Field("easeType", name);
    bool unknown = false;
    const sluice::Ease ease = sluice::ParseEase(name, &unknown);
    if (unknown) r.Bad("easeType", "unknown ease '" + name + "'; kept " + std::string(sluice::EaseName(easeType)));
    else easeType = ease;
  }
  r.Field("loopType", loopType, {"Restart", "Yoyo", "Incremental"});
}
