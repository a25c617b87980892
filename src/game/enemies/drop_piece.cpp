/*
 * Throws a pooled head off a fighter and runs its whole flight in one routine. Spawn places and
 * dresses the head, then starts TumbleRoutine, which moves it by hand each frame until its last
 * bounce, blinks it out and gives it back to the pool.
 */
#include "game/enemies/drop_piece.h"

#include "game/combat/effects.h"
#include "game/names/enemies.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr float kNeckHeight = 0.2f, kRestHeight = kGroundY + 0.03f;
constexpr float kGravity = 5, kBounciness = 0.55f, kSpinPerUnit = 1800;
constexpr int kBounces = 4;

}  // namespace

void DropPiece::Describe(ScriptType<DropPiece>& type) { type.Field("sprite", &DropPiece::sprite); }

void DropPiece::Spawn(Vector3 feet, float facing, SpriteName look, bool metal) {
    const Ref<GameObject> head = Pool(pool::UnitPool).Spawn(prefab::EnemyPrefabDrop, feet + kUp * kNeckHeight);
    // With no head from the pool, the defeat goes on without one.
    if (!head) return;
    head->SetScaleX(facing);
    DropPiece& piece = *head->Get<DropPiece>();
    piece.sprite->SetSprite(look);
    piece.StartRoutine(piece.TumbleRoutine(-facing, metal));
}

Routine DropPiece::TumbleRoutine(float direction, bool metal) {
    sprite->SetEnabled(true);
    co_yield kNextFrame;
    // Drawn once it is on its own, so that the defeat that knocks it off makes no draws of its flight.
    Vector3 velocity{direction * Random::Range(0.3f, 0.5f), Random::Range(0.9f, 1.2f), 0};
    for (int bounces = 0; bounces < kBounces;) {
        velocity.y -= kGravity * Time::Delta();
        Translate(velocity * Time::Delta());
        // The spin follows the sideways speed: 0.4 gives 720 a second, and 396 after one bounce.
        sprite->Rotate({0, 0, Abs(velocity.x) * kSpinPerUnit * Time::Delta()});
        if (Position().y <= kRestHeight) {
            Object()->SetY(kRestHeight);
            // The whole velocity shrinks, not only its height: falling at 2 and drifting at 0.4,
            // it leaves at 1.1 and 0.22. Setting it back on the rest height first keeps it from
            // sinking.
            velocity = velocity.WithY(Abs(velocity.y)) * kBounciness;
            AudioController::Play(metal ? sound::EnemySoundDropA : sound::EnemySoundBounce);
            ++bounces;
        }
        if (bounces < kBounces) co_yield kNextFrame;
    }
    co_yield BlinkFaster(sprite);
    // Comes last, since the pool may hand the same object out again.
    ReturnToPool(Object());
}

}  // namespace cinder
