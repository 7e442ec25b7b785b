#include "puzzle/pull_trigger_point.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/registry.h"

void Pull_trigger_point::OnClick() {
  IsClose = !IsClose;
  if (auto* collider = GetComponent<sluice::Collider2D>()) collider->SetEnabled(IsClose);
}

void Pull_trigger_point::Update() {
  if (List_poitns.size() < 2) return;  // reported by the content validator
  const sluice::Vec2 target = (IsClose ? List_poitns[0] : List_poitns[1]).xy();
  const sluice::Vec2 next = sluice::MoveTowards(transform().position().xy(), target, Speed * engine().time.deltaTime);
  transform().SetPosition({next, 0});
}

void Pull_trigger_point::Deserialize(sluice::FieldReader& r) {
  r.Field("IsClose", IsClose);
  r.Field("Speed", Speed);
}
