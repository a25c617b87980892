/*
 * Runs the mini-game's fighter as a set of states that decide what it may do. A walk, a swing or a
 * power-up sets the state and plays its clips in one call, and MoveStep and IdleTick then carry it
 * on. The calls that walk, stop and attack do not look at the current state, so the caller checks
 * it first with Is. Start has to run before ResetPlayer, which restores the saved pose and first
 * fills the health.
 */
#include "game/presentation/minigame/mini_game_player.h"

#include "game/names/mini_game.h"
#include "game/presentation/minigame/ground_plane.h"
#include "game/presentation/minigame/mini_game_audio.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_enemy.h"
#include "game/presentation/minigame/mini_game_hud.h"
#include "game/presentation/minigame/mini_game_power_up.h"
#include "platform/bones/bone_animation.h"
#include "platform/bones/bone_collider.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr ClipName kAttackClips[] = {clip::PlayerAttackClip1, clip::PlayerAttackClip2, clip::PlayerAttackClip3};
constexpr Color kPowerUpGlow{0.45f, 0.35f, 0.1f};

}  // namespace

void MiniGamePlayer::Describe(ScriptType<MiniGamePlayer>& type) {
    using Self = MiniGamePlayer;
    type.Field("game", &Self::game);
    type.Field("animator", &Self::animator);
    type.Field("controller", &Self::controller);
    type.Field("idleIntervalMin", &Self::idleIntervalMin);
    type.Field("idleIntervalMax", &Self::idleIntervalMax);
    type.Field("idleChance", &Self::idleChance);
    type.Field("speed", &Self::speed);
    type.Field("maxHealth", &Self::maxHealth);
    type.On(msg::Start, &Self::Start);
    type.On(msg::StepTriggerTag, [](Self& self) { self.game->sounds->Play(sound::StepSound); });
    type.On(msg::ColorsOnTriggerTag, [](Self& self) { self.SetGlowing(true); });
    type.On(msg::ColorsOffTriggerTag, [](Self& self) { self.SetGlowing(false); });
    // Lets the fighter move and idle again after a power-up, during which MoveStep and IdleTick do
    // nothing.
    type.On(msg::ActionEndTriggerTag, [](Self& self) { self.state = State::Idle; });
}

void MiniGamePlayer::Start() {
    startPosition = Position();
    startRotation = Object()->LocalRotation();
    idleChance = Clamp01(idleChance);
    animator->Object()->GetInChildren<BoneCollider>()->entered.Add(
        this, std::bind_front(&MiniGamePlayer::OnBoneCollider, this));
    animator->AddUserTrigger(this);
}

// The point's y is a depth on the ground, not a height: MoveStep passes its z in the same place.
Vector3 MiniGamePlayer::DirectionTo(Vector2 point) const { return OnGround(point.x, point.y) - Position(); }

void MiniGamePlayer::FaceTowards(float dx) { FaceAlong(*animator->Object(), dx); }

// The figure is mirrored to face right, so an x scale of -1 gives 1.
float MiniGamePlayer::FacingX() const { return animator->Object()->LocalScale().x < 0 ? 1.f : -1.f; }

void MiniGamePlayer::StartMove(Vector3 direction) {
    Aim(direction);
    PlayThenQueue(clip::PlayerRunStartClip, clip::RunClip);
}

void MiniGamePlayer::Aim(Vector3 direction) {
    // The length of the direction drops out: (3, 0, 4) at speed 2 gives (1.2, 0, 1.6).
    velocity = direction.Normalized() * speed;
    state = State::Moving;
}

void MiniGamePlayer::StopMove() {
    velocity = {};
    state = State::Idle;
    PlayThenQueue(clip::PlayerRunStopClip, clip::IdleClip);
}

void MiniGamePlayer::Attack(Vector2 point) {
    state = State::Attacking;
    FaceTowards(DirectionTo(point).x);
    // The upper bound is exclusive, so the heavy mode draws 0 or 1 and the other modes 0 to 2.
    const int choices = mode == kHeavyMode ? 2 : 3;
    animator->Play(kAttackClips[Random::Range(0, choices)]);
}

// A swing is over once none of the attack clips plays, which is why Attack sets the state and
// starts the clip in one call.
void MiniGamePlayer::UpdateAttackState() {
    if (state == State::Attacking && !animator->IsPlayingAny(kAttackClips)) state = State::Idle;
}

void MiniGamePlayer::MoveStep() {
    if (state == State::PoweringUp || velocity == Vector3{}) return;
    controller->Move(velocity * Time::Delta());
    // The height is taken afresh from the ground under the new x and z, whatever the move did to
    // it.
    SetPosition(OnGround(Position().x, Position().z));
}

void MiniGamePlayer::IdleTick() {
    if (state == State::Defeated || state == State::PoweringUp) return;
    // Done before the timer, so that a swing that has just ended already counts as idle below.
    UpdateAttackState();
    idleTimer -= Time::Delta();
    if (idleTimer > 0) return;
    if (Random::Value() <= idleChance && state == State::Idle) {
        if (Random::Range(0, 2) == 1)
            animator->CrossFade(clip::PlayerIdleClipB);
        else
            animator->Play(clip::PlayerIdleClipA);
    }
    // The wait starts again even if the fighter was busy or the draw failed.
    ResetIdleTimer();
}

void MiniGamePlayer::TakeDamage(float amount) {
    health -= amount;
    game->hud->healthGauge->SetFraction(health / maxHealth);
    // A fighter already down takes this exit too, so the death clip and the game over come once.
    if (health > 0 || state == State::Defeated) return;
    velocity = {};
    animator->Play(clip::PlayerDeathClip);
    state = State::Defeated;
    game->SetState(MiniGameController::State::GameOver);
}

void MiniGamePlayer::EnterMode(int next) {
    state = State::PoweringUp;
    // MoveStep only pauses during the power-up; a velocity kept here would carry the fighter off
    // afterwards.
    velocity = {};
    mode = next;
    if (const SpriteName look = WeaponOfMode(mode)) animator->SwapArt(object::HeldWeaponBone, look);
    PlayThenQueue(clip::PlayerPowerUpClip, clip::IdleClip);
}

void MiniGamePlayer::ResetPlayer() {
    SetPosition(startPosition);
    Object()->SetLocalRotation(startRotation);
    health = maxHealth;
    velocity = {};
    mode = 0;
    animator->ResetAllArt();
    ResetIdleTimer();
    state = State::Idle;
    animator->StopAll();
    animator->Play(clip::IdleClip);
}

void MiniGamePlayer::OnBoneCollider(BoneContact contact) {
    if (contact.tag != tag::AttackName) return;
    if (contact.other->GetName() == object::SoundColliderName1) return game->sounds->Play(sound::SoundColliderSound1);
    if (contact.other->GetName() == object::SoundColliderName2) return game->sounds->Play(sound::SoundColliderSound2);
    const Ref<GameObject> parent = contact.other->Parent();
    // The enemy script sits on the parent of the collider that was hit, and a collider at the root
    // has none. Mode 0 is looked up too, so bare hands need an entry to do more than 0 damage.
    if (const Ref<MiniGameEnemy> enemy = parent ? parent->Get<MiniGameEnemy>() : nullptr)
        enemy->TakeHit(contact.point, game->powerUp->PowerFor(mode));
}

// The figure has no colour keys to switch on, so the glow they would give is its flash.
void MiniGamePlayer::SetGlowing(bool glowing) { animator->GetFigure()->flash = glowing ? kPowerUpGlow : kBlack; }

void MiniGamePlayer::PlayThenQueue(ClipName first, ClipName second) {
    animator->Play(first);
    animator->PlayQueued(second);
}

void MiniGamePlayer::ResetIdleTimer() { idleTimer = Random::Range(idleIntervalMin, idleIntervalMax); }

}  // namespace cinder
