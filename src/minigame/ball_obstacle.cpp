/*
 * Runs a pooled ball through one life after another. Init ties it to its board and to the events
 * of its Health; a life then begins with SetHealth, SetKind and SetDirection, which takes a shadow
 * and starts a glide without gravity. Update counts the glide down and then switches on gravity,
 * edge turns, spin and shadow. FixedUpdate drives the sideways speed throughout, while the physics
 * body keeps the vertical one. The death event ends the life: OnDie plays the burst, and
 * SpawChildBall releases the children and returns this ball to its pool.
 */
#include "minigame/ball_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "minigame/ball_board.h"
#include "minigame/fx_recycle_after_time.h"
#include "minigame/health.h"
#include "minigame/mini_game_resource.h"
#include "minigame/rotation_rigidbody2d.h"
#include "minigame/shadow_object.h"
#include "minigame/text_shake.h"
#include "sound/audio_assistant.h"

namespace {

constexpr const char* LAYER_GROUND = "Wall";
constexpr const char* TAG_GROUND = "Ground";

// The nearest non-trigger collider on the mask along a ray; made on the stack, so a cast allocates nothing.
struct NearestOnMask : b2RayCastCallback {
  uint32_t mask = 0;
  bool hit = false;
  b2Vec2 point{0, 0};
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fraction) override {
    // Box2D takes -1 to mean: ignore this fixture and carry on with the ray unchanged.
    if (f->IsSensor()) return -1;
    const sluice::Collider2D* c = sluice::Collider2D::FromFixture(f);
    if (!c) return -1;
    const int layer = c->gameObject().layer;
    // The range is tested first, because shifting by a negative count or by 32 and more is
    // undefined.
    if (layer < 0 || layer >= 32 || !(mask & (1u << layer))) return -1;
    hit = true;
    point = p;
    return fraction;  // clip the ray: only nearer hits are wanted now
  }
};

}  // namespace

void BallObstacle::Init(BallBoard* board) {
  board_ = board;
  health = GetComponent<Health>();
  rig2D = GetComponent<sluice::Rigidbody2D>();
  coll2D = GetComponent<sluice::CircleCollider2D>();
  if (health) {
    damageSubscription_ = health->OnDamage.Add([this](int damage) { OnDamage(damage); });
    dieSubscription_ = health->OnDie.Add([this] { OnDie(); });
    shieldSubscription_ = health->OnShieldHit.Add([this] { OnShieldHit(); });
  }
  groundLayer = 1u << sluice::Layers::Add(LAYER_GROUND);
  if (board_) {
    // The edges are drawn in by the radius, so the rim and not the centre turns back there: with
    // an edge at -5 and a radius of 0.5, the centre turns at -4.5.
    minPosX = board_->spawnPositionLeftX() + GetRadius();
    maxPosX = board_->spawnPositionRightX() - GetRadius();
  }
}

float BallObstacle::GetRadius() const {
  if (!coll2D) return 0;
  const sluice::Vec2 s = transform().lossyScale();
  return coll2D->radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

float BallObstacle::ballForce() const {
  switch (sizeLevel) {
    case BALL_SIZE_LEVEL::LEVEL_1: return forceLevel_1;
    case BALL_SIZE_LEVEL::LEVEL_2: return forceLevel_2;
    case BALL_SIZE_LEVEL::LEVEL_3: return forceLevel_3;
    case BALL_SIZE_LEVEL::LEVEL_4: return forceLevel_4;
  }
  return forceLevel_1;
}

void BallObstacle::SetHealth(int healthAmount) {
  // Nothing starts below 1. A triple that began with 2 hands its children 0, 0 and 2, which become
  // 1, 1 and 2 here.
  if (healthAmount < 2) healthAmount = 1;
  if (health) health->SetHealth(healthAmount);
  if (TextShake* label = txtShake.Get()) label->SetValue(healthAmount);
}

void BallObstacle::SetKind(BALL_KIND ballKind, int shieldHits, POWER_UP leaves) {
  kind = ballKind;
  powerUp = leaves;
  shieldStart = std::max(shieldHits, 0);
  if (health) health->shieldHits = shieldStart;
  // A ball from the pool still carries the countdown of its last life, so it starts afresh.
  bombLeft_ = kFirstBomb;
  if (sluice::GameObject* mark = tripleMark.Get()) mark->SetActive(kind == BALL_KIND::TRIPLE);
  if (sluice::GameObject* mark = bomberMark.Get()) mark->SetActive(kind == BALL_KIND::BOMBER);
  ShowShield();
}

int32_t BallObstacle::shieldLeft() const { return health ? health->shieldHits : 0; }

// The ring thins out as it takes hits and is gone with the last.
void BallObstacle::ShowShield() {
  sluice::ShapeRenderer* ring = shieldRing.Get();
  if (!ring) return;
  const int left = shieldLeft();
  ring->visible = left > 0;
  // Opacity falls from 1 towards 0.45 with the share of hits left: a shield of 3 shows at 1, then
  // about 0.82, then about 0.63.
  if (left > 0 && shieldStart > 0) ring->outlineColor.a = 0.45f + 0.55f * static_cast<float>(left) / static_cast<float>(shieldStart);
}

void BallObstacle::OnShieldHit() {
  ShowShield();
  AudioAssistant::Shot(shieldLeft() > 0 ? NameSound::PIN_PULL : NameSound::CUP_FULL);
  if (TextShake* label = txtShake.Get()) label->SetValue(health ? health->currentHealth : 0);
}

void BallObstacle::SetIndexSprite(int index) {
  // Kept even when no look has this index, since OnDie adds it to the effect's number.
  indexSprite = index;
  sluice::ShapeRenderer* sprite = spriteRenderer.Get();
  if (!board_ || !sprite) return;
  const std::vector<BallSprite>& looks = board_->ballLooks();
  if (index < 0 || index >= static_cast<int>(looks.size())) return;
  sprite->color = looks[index].color;
  sprite->outlineColor = looks[index].colorRim;
}

// The sign of directionSpeed decides which way the ball travels; ballDirection is only passed on
// to the spin in StartWorking. The shadow is taken now but stays hidden until the glide is over.
void BallObstacle::SetDirection(float directionSpeed, BALL_DIRECTION ballDirection, float delayTime) {
  direction = ballDirection;
  velocity.x = directionSpeed;
  if (rig2D) rig2D->SetGravityScale(0);
  if (board_) shadowObject = board_->TakeShadow();
  if (shadowObject) shadowObject->SetActive(false);
  EnableObstacle(delayTime);
}

// A delay of zero or less is stored as 0, which the next Update ends; a negative countdown would
// mean that no glide is pending.
void BallObstacle::EnableObstacle(float delaytime) {
  // A countdown in game time rather than a routine: a ball starts many lives, and this makes no garbage.
  glideLeft_ = std::max(delaytime, 0.0f);
}

void BallObstacle::Update() {
  if (isStartWorking && kind == BALL_KIND::BOMBER && board_) {
    bombLeft_ -= engine().time.deltaTime;
    if (bombLeft_ <= 0) {
      // Bombs fall about 1.2, 3.6 and 6 seconds after the glide ends. The countdown restarts in
      // full, so one long frame drops a single bomb.
      bombLeft_ = kBombInterval;
      const sluice::Vec3 p = transform().position();
      board_->DropBomb({p.x, p.y - GetRadius()});
    }
  }
  if (glideLeft_ < 0) return;
  glideLeft_ -= engine().time.deltaTime;
  if (glideLeft_ <= 0) StartWorking();
}

void BallObstacle::StartWorking() {
  glideLeft_ = -1;
  if (rig2D) rig2D->SetGravityScale(1);
  isStartWorking = true;
  if (RotationRigidbody2D* turning = rotation.Get()) turning->StartRotate(direction);
  StartCheckRayGround();
}

void BallObstacle::StartCheckRayGround() {
  if (!shadowObject) return;
  shadowObject->SetActive(true);
  const sluice::Vec2 from = transform().position().xy();
  NearestOnMask ray;
  ray.mask = groundLayer;
  engine().physics().world().RayCast(&ray, b2Vec2(from.x, from.y), b2Vec2(from.x, from.y - kGroundRayLength));
  if (!ray.hit) return;
  // The ray is cast once a life: this height serves every later distance, and the shadow keeps the
  // y it gets here.
  yPosGround = ray.point.y;
  shadowObject->SetPosition({ray.point.x, ray.point.y, 0});
}

void BallObstacle::CheckTheGroundToDropShadow() {
  if (!shadowObject) return;
  const sluice::Vec3 p = transform().position();
  shadowObject->SetPosition({p.x, shadowObject->GetPosition().y, 0});
  const float d = std::fabs(p.y - yPosGround);
  if (d >= 10) shadowObject->SetScale({0, 0, 0});
  else {
    // With the ball at ground height the scale is two radii, 7 units up it is one, and just under
    // 10 units it is about 0.57 of one.
    const float s = (14 - d) / 7 * GetRadius();
    shadowObject->SetScale({s, s, s});
  }
}

void BallObstacle::CheckIfChangeDirection() {
  if (!isStartWorking) return;
  const float x = transform().position().x;
  // The sign test keeps a ball that is still past the edge from turning again: at the left edge -2
  // becomes 2, and the next step leaves it alone.
  if ((x <= minPosX && velocity.x < 0) || (x >= maxPosX && velocity.x > 0)) velocity.x = -velocity.x;
}

void BallObstacle::FixedUpdate() {
  CheckTheGroundToDropShadow();
  // Must run before the velocity is written below, so that a turn takes effect in the same step.
  CheckIfChangeDirection();
  if (!rig2D) return;
  const sluice::Vec2 v = rig2D->velocity();
  velocity.y = v.y;
  rig2D->SetVelocity({velocity.x, v.y});
}

void BallObstacle::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (!other.gameObject().CompareTag(TAG_GROUND) || !rig2D) return;
  AudioAssistant::Shot(NameSound::BALL_TOUCH_GROUND);
  // The fall speed is wiped first, so the bounce depends on the force of the size and not on the
  // height the ball fell from.
  rig2D->SetVelocity({0, 0});
  const float f = ballForce();
  velocity.y = f;
  rig2D->AddForce({velocity.x, f}, sluice::ForceMode2D::Force);
}

void BallObstacle::OnDamage(int) {
  if (TextShake* label = txtShake.Get()) label->SetValue(health ? health->currentHealth : 0);
}

void BallObstacle::OnDie() {
  if (powerUp != POWER_UP::NONE && board_) {
    const sluice::Vec3 p = transform().position();
    board_->DropPowerUp(powerUp, p.xy());
    powerUp = POWER_UP::NONE;
  }
  if (kind == BALL_KIND::TRIPLE) AudioAssistant::Shot(NameSound::GROW_UP);
  // This already deactivates the ball and hands it back to its pool; the lines below still rely on
  // its position, size, look and shadow.
  SpawChildBall();
  AudioAssistant::Shot(NameSound::BALL_CRUSH);
  // The big balls burst with the big effect below, and with a boom under the crack.
  if (sizeLevel >= BALL_SIZE_LEVEL::LEVEL_3) AudioAssistant::Shot(NameSound::BOX_EXPLOSION);
  isStartWorking = false;
  if (board_) {
    // Numbers 1 to 6 are the big bursts and 7 to 12 the small ones, in the order of the looks:
    // look 2 gives 3 for a big ball and 9 for a small one.
    const int index = (sizeLevel >= BALL_SIZE_LEVEL::LEVEL_3 ? 1 : 7) + indexSprite;
    if (FxRecycleAfterTime* fx = board_->TakeEffect(index)) {
      const sluice::Vec3 p = transform().position();
      fx->transform().SetPosition({p.x, p.y, 0});
      fx->PlayFX(nullptr);
    }
  }
  if (shadowObject) {
    shadowObject->Recycle();
    shadowObject = nullptr;
  }
  if (RotationRigidbody2D* turning = rotation.Get()) turning->StopRotate();
}

void BallObstacle::SpawChildBall() {
  // A triple splits in three, down to the smallest size, which splits into three of its own size.
  const bool triple = kind == BALL_KIND::TRIPLE;
  if ((sizeLevel != BALL_SIZE_LEVEL::LEVEL_1 || triple) && board_) {
    const int s = health ? health->startHealth : 1;
    int shares[3] = {0, 0, 0};
    int count = 2;
    if (triple) {
      count = 3;
      // The last child takes the remainder, so 10 splits into 3, 3 and 4.
      shares[0] = shares[1] = s / 3;
      shares[2] = s - 2 * (s / 3);
    } else {
      // One child gets between a third and a half, the other the rest: 10 may split into 4 and 6.
      // For 1 or 3 both bounds are equal, so nothing is drawn.
      const int low = s / 3, high = s / 2;
      const int r = high > low ? sluice::Random::Gameplay().Range(low, high) : low;
      shares[0] = r;
      shares[1] = s - r;
    }
    static constexpr float kSpeeds[2][3] = {{2.0f, -2.0f, 0}, {-2.4f, 2.4f, 0.9f}};
    const int childSize = std::max(static_cast<int>(sizeLevel) - 1, 0);
    const sluice::Vec3 p = transform().position();
    for (int i = 0; i < count; ++i) {
      BallObstacle* child = board_->TakeBall(childSize);
      // The share of a child that can't be made is dropped; the others are still released.
      if (!child) continue;
      child->transform().SetPosition({p.x, p.y, p.z});
      child->SetHealth(shares[i]);
      child->SetKind(BALL_KIND::CLASSIC, 0, POWER_UP::NONE);
      child->gameObject().SetActive(true);
      const float speed = kSpeeds[triple ? 1 : 0][i];
      child->SetDirection(speed, BALL_DIRECTION::LEFT, 0.7f);
      child->SetIndexSprite(indexSprite);
      child->velocity = {speed, velocity.y};
      // Gravity is off during the child's 0.7 second glide, so this kick lifts it before it falls;
      // the third piece of a triple gets a stronger one.
      if (child->rig2D) child->rig2D->AddForce({0, triple && i == 2 ? 60.0f : 20.0f}, sluice::ForceMode2D::Force);
      board_->AddLivingBall(child);
    }
  }
  // The children are listed before their parent leaves, so a split that yields a child never
  // empties the list the win waits for.
  if (board_) board_->RemoveLivingBall(this);
  gameObject().SetActive(false);
  if (board_) board_->ReturnBall(static_cast<int>(sizeLevel), this);
}

void BallObstacle::OnDisable() {
  glideLeft_ = -1;  // a ball put away while gliding in never starts working
  isStartWorking = false;
}

void BallObstacle::OnDestroy() {
  if (!health) return;
  // The handlers capture this ball, so they must not outlive it in the Health's events.
  health->OnDamage.Remove(damageSubscription_);
  health->OnDie.Remove(dieSubscription_);
  health->OnShieldHit.Remove(shieldSubscription_);
}

void BallObstacle::Deserialize(sluice::FieldReader& r) {
  r.Field("sizeLevel", sizeLevel, {"LEVEL_1", "LEVEL_2", "LEVEL_3", "LEVEL_4"});
  r.Field("spriteRenderer", spriteRenderer);
  r.Field("txtShake", txtShake);
  r.Field("rotation", rotation);
  r.Field("shieldRing", shieldRing);
  r.Field("tripleMark", tripleMark);
  r.Field("bomberMark", bomberMark);
}
