/*
 * Runs one pooled enemy as a state machine. Init builds its figure once and leaves it inactive;
 * Activate then starts each life at a spawn point. From there Tick moves it between waiting,
 * chasing and striking by timers and by its offset from the player, while clip triggers end its
 * entrance and its recoil. SetState starts the clip and sets the dust that go with a state. Hits
 * arrive through TakeHit, and its own blows go out through OnBoneCollider.
 */
#include "game/presentation/minigame/mini_game_enemy.h"

#include "game/names/mini_game.h"
#include "game/presentation/minigame/bone_popup.h"
#include "game/presentation/minigame/ground_plane.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_player.h"
#include "game/presentation/minigame/mini_game_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/bones/bone_animation.h"
#include "platform/bones/bone_collider.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/particle_system.h"

namespace cinder {

void MiniGameEnemy::Describe(ScriptType<MiniGameEnemy>& type) {
    using Self = MiniGameEnemy;
    type.Field("reserved", &Self::reserved);
    type.Field("visualPrefab", &Self::visualPrefab);
    type.Field("dust", &Self::dust);
    type.Field("dustDepth", &Self::dustDepth);
    type.Field("marker", &Self::marker);
    type.Field("hitSound", &Self::hitSound);
    type.Field("deathSound", &Self::deathSound);
    type.Field("attackSound", &Self::attackSound);
    type.Field("maxHealth", &Self::maxHealth);
    type.Field("damage", &Self::damage);
    type.Field("chaseSpeed", &Self::chaseSpeed);
    type.Field("rangeX", &Self::rangeX);
    type.Field("rangeY", &Self::rangeY);
    type.Field("attackPitchMin", &Self::attackPitchMin);
    type.Field("attackPitchMax", &Self::attackPitchMax);
    type.Field("idleDelay", &Self::idleDelay);
    type.Field("retargetMin", &Self::retargetMin);
    type.Field("retargetMax", &Self::retargetMax);
    type.Field("knockbackSpeed", &Self::knockbackSpeed);
    // Tick does not leave Entering or KnockedBack by itself; these triggers do.
    for (const Message trigger : {msg::EnemyIdleTriggerTag1, msg::EnemyIdleTriggerTag2})
        type.On(trigger, [](Self& self) { self.SetState(State::Idle); });
    type.On(msg::EnemyLandedTriggerTag, [](Self& self) { self.marker->SetActive(true); });
}

void MiniGameEnemy::Init(Ref<MiniGameController> controller) {
    game = controller;
    const Ref<GameObject> visual = Instantiate(visualPrefab, Object());
    animator = visual->Get<BoneAnimation>();
    // The clips play on the child figure, so this script must register to get their triggers.
    animator->AddUserTrigger(this);
    visual->GetInChildren<BoneCollider>()->entered.Add(this, std::bind_front(&MiniGameEnemy::OnBoneCollider, this));
    SetState(State::Inactive);
}

void MiniGameEnemy::Activate() {
    Object()->SetActive(true);
    animator->Object()->SetActive(true);
    // Already spent, so the first chase picks a direction at once instead of following the last
    // life's.
    timer = 0;
    health = maxHealth;
    const auto [position, dropsIn] = game->spawner->PickSpawnPoint();
    SetPosition(position);
    if (dropsIn) FaceAlong(*animator->Object(), 1);
    SetState(dropsIn ? State::Entering : State::Idle);
}

void MiniGameEnemy::SetState(State next) {
    // A repeated trigger must not restart a clip or wind idleTimer again.
    if (next == state) return;
    state = next;
    if (next != State::None) dust->emitting = next == State::Chasing;
    switch (next) {
        case State::None: break;
        case State::Entering: animator->Play(clip::EnemyEnterClip); break;
        case State::Idle:
            // An enemy that starts in Idle has no landing to switch the marker on.
            marker->SetActive(true);
            idleTimer = idleDelay;
            animator->CrossFade(clip::IdleClip);
            break;
        case State::Chasing: animator->CrossFade(clip::EnemyChaseClip); break;
        case State::KnockedBack: animator->Play(clip::EnemyHitClip); break;
        case State::Attacking: animator->Play(clip::AttackName); break;
        case State::Defeated:
            deathSound->Play();
            game->popups->Show(PopupKind::Puff, static_cast<int>(Random::Range(-1.f, 1.f)), Position());
            animator->StopAll();
            // The looks go at once, but the object stays on until Tick finds the death sound
            // finished and sets Inactive.
            HideLooks();
            break;
        case State::Inactive:
            Object()->SetActive(false);
            HideLooks();
            break;
    }
}

void MiniGameEnemy::Tick() {
    if (state == State::Entering) return;
    if (state == State::Defeated) {
        if (!deathSound->IsPlaying()) SetState(State::Inactive);
        return;
    }

    const Vector3 toPlayer = game->player->Position() - Position();
    // Measured before the step below, so a chase that walks into range attacks on the next tick.
    const bool inRange = InRange(toPlayer);
    FaceAlong(*animator->Object(), toPlayer.x);
    if (state == State::Idle) {
        // Only a chase leads to an attack: a fighter who stays close to an idle enemy is safe from it.
        idleTimer -= Time::Delta();
        if (idleTimer <= 0 && !inRange) SetState(State::Chasing);
        return;
    }

    if (state == State::Chasing) {
        Chase(toPlayer);
        if (inRange) SetState(State::Attacking);
    } else if (state == State::KnockedBack) {
        // Recoil slides along x only and stops at the arena's edge: with minX 0, a step of -6 from
        // 4 ends at 0.
        Object()->SetX(Clamp(Position().x + knockbackVelocity * Time::Delta(), game->arena->minX, game->arena->maxX));
    } else if (state == State::Attacking) {
        TimeToRetarget();
        if (!inRange) SetState(State::Idle);
    }
    // Comes after the moves, which change the enemy's depth, to give the dust its own again.
    dust->Object()->SetZ(dustDepth);
}

void MiniGameEnemy::Chase(Vector3 toPlayer) {
    // The direction holds until the next retarget, so the enemy walks straight in between. Height
    // repeats depth on the ground and is dropped, or depth would count twice: an offset of (30,
    // 40, 40) becomes (30, 0, 40) and then (0.6, 0, 0.8).
    if (TimeToRetarget()) chaseDirection = InRange(toPlayer) ? Vector3{} : toPlayer.WithY(0).Normalized();
    if (chaseDirection == Vector3{}) return;
    const Vector3 next = Position() + chaseDirection * chaseSpeed * Time::Delta();
    // Height is taken from the new depth, which keeps the enemy on the ground plane.
    SetPosition(OnGround(next.x, next.z));
}

bool MiniGameEnemy::TimeToRetarget() {
    timer -= Time::Delta();
    if (timer > 0) return false;
    timer = Random::Range(retargetMin, retargetMax);
    return true;
}

// A box, not a circle: with ranges 50 and 20, an offset of (50, 20) is in range at a distance of
// about 54.
bool MiniGameEnemy::InRange(Vector3 offset) const { return Abs(offset.x) <= rangeX && Abs(offset.y) <= rangeY; }

void MiniGameEnemy::TakeHit(Vector3 contact, float power) {
    // One recoil takes one hit: more contacts are ignored until the idle trigger.
    if (state == State::KnockedBack) return;
    hitSound->Play();
    game->popups->Show(PopupKind::Spark, static_cast<int>(Position().x - game->player->Position().x), Position());
    health -= power;
    if (health <= 0) {
        SetState(State::Defeated);
        game->OnEnemyKilled(Position());
    } else {
        // Pushed away from the contact: one to the right sends the enemy left.
        knockbackVelocity = contact.x > Position().x ? -knockbackSpeed : knockbackSpeed;
        SetState(State::KnockedBack);
    }
}

void MiniGameEnemy::OnBoneCollider(BoneContact contact) {
    if (contact.tag != tag::AttackName) return;
    attackSound->pitch = Random::Range(attackPitchMin, attackPitchMax);
    attackSound->Play();
    game->player->TakeDamage(damage);
}

// The figure carries the body's collider, so a defeated enemy cannot be struck again.
void MiniGameEnemy::HideLooks() {
    animator->Object()->SetActive(false);
    marker->SetActive(false);
}

}  // namespace cinder
