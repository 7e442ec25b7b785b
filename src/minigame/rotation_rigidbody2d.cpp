/*
 * Adds up an angle in its own field each frame and writes it out, rather than reading the current
 * rotation back.
 */
#include "minigame/rotation_rigidbody2d.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void RotationRigidbody2D::StartRotate(BALL_DIRECTION direction) {
  isRotate = true;
  rotationValuel = 0;
  _speed = direction == BALL_DIRECTION::RIGHT ? speed : -speed;
  ApplyAngle();
}

void RotationRigidbody2D::Update() {
  if (!isRotate) return;
  rotationValuel += _speed * engine().time.deltaTime;
  ApplyAngle();
}

void RotationRigidbody2D::ApplyAngle() {
  sluice::Rigidbody2D* body = rigid2D.Get();
  // Without a referenced body the component turns its own object.
  sluice::Transform& t = body ? body->transform() : transform();
  sluice::Vec3 e = t.eulerAngles();
  // Replaces z alone; x and y keep their values.
  e.z = rotationValuel;
  t.SetEulerAngles(e);
}

void RotationRigidbody2D::Deserialize(sluice::FieldReader& r) {
  r.Field("rigid2D", rigid2D);
  r.Field("speed", speed);
}
