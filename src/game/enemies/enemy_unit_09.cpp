/*
 * Drives a shade that rises beside the hero, fights, sinks and rises again until its hit points
 * run out, along with the ink drops that fall as it comes. Enter starts a life; AppearRoutine ends
 * by setting active, which lets UpdateTimers choose attacks and the next sinking. VanishRoutine
 * clears it and at its end either places the shade anew or calls Defeat. Update eases the sprite's
 * alpha towards whatever fadeIn asks for, so the routines only flip that flag. The drops get their
 * size and shade through numbered messages, whose ranges must match on both sides.
 */
#include <algorithm>

#include "game/combat/common.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "game/stage/saved_level_stats.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// Message and clip share one name, so the message that starts an attack also names the clip it
// plays.
constexpr ClipName kAttackAClip{msg::Unit09AttackA}, kAttackBClip{msg::Unit09AttackB};
// Idle and flinch are left out on purpose: an attack may start from the idle, and being hit does
// not hold one back.
constexpr ClipName kBusyClips[] = {clip::Unit09ClipAppear, clip::Unit09ClipVanish, kAttackAClip, kAttackBClip};
// AttackB's sweep is the one a vanish cuts short.
constexpr Message kSweepA = msg::Unit09SweepRightLeft, kSweepB = msg::Unit09SweepLeftRight;

constexpr float kReachX = 0.3f, kReachZ = 0.1f;
constexpr float kFirstVanish = 4.5f;
constexpr float kWallMargin = 0.2f, kDepthAhead = 0.587f, kNearestDepth = 0.24f, kFarthestDepth = 0.39f;
constexpr float kFacing = 0.82f;
constexpr float kHitRadius = 0.2f, kSweepOffset = 0.1f, kSweepGap = 0.15f;
constexpr float kBurstY = 0.91f, kBurstSpread = 0.1f, kBurstHeight = 1.4f, kBurstLife = 1;
constexpr float kDropY = 1.1f, kDropSpread = 0.05f;
constexpr float kEffectRise = 0.05f, kSparkChance = 0.5f;
constexpr float kHitSoundAChance = 0.7f;
constexpr Vector3 kNumberOffset{0, 0, -0.01f};
// The idle's stretch in which it chooses the second attack.
constexpr float kAttackBFrom = 0.28f, kAttackBTo = 0.75f, kIdleAfterAttackB = 0.5f;
// An attack starts only while the hero is on one of these layers.
constexpr int kHeroLayers[] = {layer::kHero, layer::kLinkedHero};
// Bounds of the first number of a drop: those with the bursts, and those of the burst as it rises.
constexpr int kBurstDropSizes[] = {5, 8}, kRiseDropSizes[] = {1, 5}, kDropShades[] = {1, 4};

/// The wraith: an ink shade that melts into the floor and rises again beside the hero a few seconds later, clawing
/// and then striking the ground to either side. It has no bar and no critical hits; when it is spent it sinks for
/// good and tells the stage.
class EnemyUnit09 final : public Script, public Character {
public:
    // The sweeps are registered as messages of their own so that VanishRoutine can stop one by
    // name. AttackA strikes at +0.1 first and AttackB at -0.1; only AttackB resumes the idle
    // halfway.
    static void Describe(ScriptType<EnemyUnit09>& type) {
        using Self = EnemyUnit09;
        type.Field("mover", &Self::mover);
        type.Field("anchor", &Self::anchor);
        type.Field("bodyPivot", &Self::bodyPivot);
        type.Field("awayAnimation", &Self::awayAnimation);
        type.Field("bodyAnimation", &Self::bodyAnimation);
        type.Field("fadeSprite", &Self::fadeSprite);
        type.Field("hitPoint", &Self::hitPoint);
        type.Field("maxHitPoints", &Self::maxHitPoints);
        type.Field("fadeInRate", &Self::fadeInRate);
        type.Field("fadeOutRate", &Self::fadeOutRate);
        type.Field("numberPointA", &Self::numberPointA);
        type.Field("numberPointB", &Self::numberPointB);
        type.Field("attackIntervalMin", &Self::attackIntervalMin);
        type.Field("attackIntervalMax", &Self::attackIntervalMax);
        type.Field("vanishIntervalMin", &Self::vanishIntervalMin);
        type.Field("vanishIntervalMax", &Self::vanishIntervalMax);
        type.Field("hitDamage", &Self::hitDamage);
        type.Field("hitLayers", &Self::hitLayers);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::Enter, &Self::Enter);
        type.On(msg::Unit09AttackA, [](Self& self) { return self.AttackRoutine(kAttackAClip, kSweepA, false); });
        type.On(msg::Unit09AttackB, [](Self& self) { return self.AttackRoutine(kAttackBClip, kSweepB, true); });
        type.On(kSweepA, [](Self& self) { return self.SweepRoutine(kSweepOffset); });
        type.On(kSweepB, [](Self& self) { return self.SweepRoutine(-kSweepOffset); });
        // The heavy kinds of blow, and the ticks and bursts, land without a sound.
        for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageD, msg::DamageMessageE})
            type.On(blow, [](Self& self, int amount) { self.TakeDamage(amount, true); });
        for (Message blow : {msg::DamageMessageC, msg::TakeTickDamage, msg::BurstDamageMessage, msg::AreaDamageMessage})
            type.On(blow, [](Self& self, int amount) { self.TakeDamage(amount, false); });
    }

    // Can be negative, as TakeDamage subtracts without a floor, and is 0 until Enter fills it.
    int HitPoints() const override { return hitPoints; }

private:
    void Awake() {
        // What its prefab gives, then the scene: the sound controller first, though it plays through none.
        body = bodyAnimation->Get<Animation>();
        away = awayAnimation->Get<Animation>();
        sprite = fadeSprite->Get<Sprite>();
        Require<AudioController>(tag::AudioControllerTag2);
        leftWall = Require(object::LeftWallMarker);
        rightWall = Require(object::RightWallMarker);
        camera = Require<CameraController>(tag::CameraTag);
        stageObject = Require(tag::StageStateTag);
    }

    void Start() {
        // Update and PlaceNearHero both read hero, so Enter must not arrive before this has run.
        hero = Require(tag::PlayerTag);
        for (const PrefabName each :
             {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::HitSparkPrefab, prefab::DamageNumberPrefab})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each : {prefab::Unit09PrefabBurstA, prefab::Unit09PrefabBurstB, prefab::Unit09PrefabDrop})
            RequirePrefab(pool::EffectPool, each);
        // The whole-body clips share layer 0, where they fade into one another; the flinch is
        // added on layer 1, so a blow disturbs neither an attack nor a sinking.
        for (ClipName still :
             {clip::Unit09ClipAppear, clip::Unit09ClipVanish, clip::Unit09ClipIdle, kAttackAClip, kAttackBClip})
            body->State(still).layer = 0;
        ClipState& flinch = body->State(clip::Unit09ClipFlinch);
        flinch.layer = 1;
        flinch.additive = true;
    }

    void Update() {
        FollowAnchor();
        // Runs before busy is refreshed, so the timers see the value of the previous step.
        if (active) UpdateTimers();
        busy = body->IsPlayingAny(kBusyClips);
        Fade();
    }

    void FollowAnchor() {
        // Takes x and y from the anchor but keeps its own z, and below copies only the turn about
        // z.
        SetPosition(anchor->Position().WithZ(Position().z));
        SetRotation(Quaternion::Euler(0, 0, anchor->EulerAngles().z));
    }

    void Fade() {
        // Unclamped, as the last step may pass 0 or 1 a little.
        float alpha = sprite->color.a;
        // The flag gives the direction and the bounds stop the change: at a rate of 1 a full fade
        // takes about a second. It runs while inactive too, which lets the sprite fade out during
        // a sinking.
        if (fadeIn && alpha < 1)
            alpha += Time::Delta() * fadeInRate;
        else if (!fadeIn && alpha > 0)
            alpha -= Time::Delta() * fadeOutRate;
        sprite->SetAlpha(alpha);
    }

    // The attack timer gains only while the hero is near, the vanish timer whenever the shade is
    // active, so keeping away from it does not put off the next sinking.
    void UpdateTimers() {
        const Vector3 gap = Position() - hero->Position();
        if (Abs(gap.x) <= kReachX && Abs(gap.z) < kReachZ) {
            attackTimer += Time::Delta();
            // The interval starts at 0, so the first attack of all comes as soon as the hero is
            // near and no busy clip plays. While busy the timer keeps growing, and a due attack
            // starts once the clip is over.
            if (attackTimer >= attackInterval && !busy) {
                attackTimer = 0;
                attackInterval = Random::Range(attackIntervalMin, attackIntervalMax);
                // The timer is already reset here, so a hero on another layer makes the shade lose
                // this turn rather than strike the moment he returns.
                if (std::ranges::find(kHeroLayers, hero->Layer()) != std::end(kHeroLayers)) PickAttack();
            }
        }
        // A spent shade sinks through TakeDamage, not by the timer.
        if (hitPoints < 1) return;
        vanishTimer += Time::Delta();
        if (vanishTimer < vanishInterval) return;
        vanishTimer = 0;
        vanishInterval = Random::Range(vanishIntervalMin, vanishIntervalMax);
        StartRoutine(VanishRoutine());
    }

    /// By the idle's time as the engine reports it, loops included: once past its first loop it answers with the first
    /// attack until the second one sets the idle back to mid-loop.
    void PickAttack() {
        // For example, 0.1 gives AttackA and 0.4 gives AttackB, while 1.4, partway through the
        // second loop, is above 0.75 and gives AttackA again.
        const float t = body->State(clip::Unit09ClipIdle).NormalizedTime();
        StartRoutine(t < kAttackBFrom || t > kAttackBTo ? msg::Unit09AttackA : msg::Unit09AttackB);
    }

    // The sweep starts 0.5 s in and the idle returns at 0.776 s. A sinking does not stop this
    // routine, so it checks for one itself after the waits; without that it would strike while
    // sinking or fade the idle over the vanish clip.
    Routine AttackRoutine(ClipName attack, Message sweep, bool resumesMidIdle) {
        body->CrossFade(attack, 0.3f);
        AudioController::Play(sound::Unit09SoundAttack1);
        AudioController::Play(sound::Unit09SoundAttack2);
        co_yield Seconds{0.28f};
        AudioController::Play(sound::Unit09SoundAttack3);
        co_yield Seconds{0.22f};
        if (!Vanishing()) StartRoutine(sweep);
        co_yield Seconds{0.276f};
        if (Vanishing()) co_return;
        body->CrossFade(clip::Unit09ClipIdle, 0.6f);
        if (resumesMidIdle) body->State(clip::Unit09ClipIdle).SetNormalizedTime(kIdleAfterAttackB);
    }

    // Two spheres of radius 0.2 centred 0.1 to either side cover 0.3 each way. They overlap in the
    // middle 0.2, so a target there is struck twice, 0.15 s apart.
    Routine SweepRoutine(float first) {
        HitAt(first);
        co_yield Seconds{kSweepGap};
        HitAt(-first);
    }

    void HitAt(float offset) {
        // The centre lies on the floor whatever the height of hitPoint, so only its x and z
        // matter.
        const Vector3 centre{hitPoint->Position().x + offset, kGroundY, hitPoint->Position().z};
        // The message depends on which side of the hero the shade is; equal x counts as the right.
        const Message blow = Position().x >= hero->Position().x ? msg::HeroDamageMessageC : msg::HeroDamageMessageD;
        for (const Ref<Collider>& hit : Physics::OverlapSphere(centre, kHitRadius, hitLayers))
            hit->Object()->Send(blow, Random::Range(hitDamage + 1, hitDamage - 1));
    }

    // Asks the clip, not the vanishing flag. The clip is stopped 1.5 s into VanishRoutine while
    // the flag stays set for another second, so the two cannot stand in for each other.
    bool Vanishing() const { return body->IsPlaying(clip::Unit09ClipVanish); }

    // Refills the hit points and clears defeated, without which Defeat would return at once in a
    // second life. The timers are left as they were.
    void Enter() {
        hitPoints = maxHitPoints;
        defeated = false;
        PlaceNearHero();
        StartRoutine(AppearRoutine());
    }

    // Counted from the start: small drops after 1.3 s, the body at 1.5 s, the fade at 1.7 s, a
    // blow at 1.85 s, and at 2 s the target layer and the timers. The effects run beside it
    // without delaying these steps.
    Routine AppearRoutine() {
        StartRoutine(AppearEffectsRoutine());
        co_yield Seconds{1.3f};
        StartRoutine(DropBurstRoutine());
        AudioController::Play(sound::Unit09SoundAppear);
        co_yield Seconds{0.2f};
        // The upper bound is left out, so this draws 1 or 2: an even toss for the side it faces. A
        // negative x scale mirrors it.
        const float facing = Random::Range(1, 3) == 1 ? kFacing : -kFacing;
        mover->SetScaleX(facing);
        body->Play(clip::Unit09ClipAppear);
        // The clip of the last sinking is stopped before the pivot goes back to height 0, so it
        // cannot move it again afterwards.
        away->StopAll();
        bodyPivot->SetLocalPosition(bodyPivot->LocalPosition().WithY(0));
        AudioController::Play(sound::Unit09SoundAttack2);
        AudioController::Play(sound::Unit09SoundAttack1);
        co_yield Seconds{0.2f};
        fadeIn = true;
        body->CrossFade(clip::Unit09ClipIdle, 0.3f);
        camera->PlayCameraMove(kJoltMove);
        co_yield Seconds{0.15f};
        // The rise itself hurts: one blow straight at the hit point, 0.15 s before the shade moves
        // to the target layer.
        HitAt(0);
        co_yield Seconds{0.15f};
        SetLayer(layer::kTarget);
        active = true;
    }

    // Bursts come every 0.2 s from 0 to 1.2 s. Drops fall at 0, 0.2, 0.6, 1.2, 1.4 and 1.7 s, the
    // last as AppearRoutine begins the fade.
    Routine AppearEffectsRoutine() {
        for (int burst = 0; burst < 7; ++burst) {
            if (burst > 0) co_yield Seconds{0.2f};
            SpawnBurst();
            if (burst == 0 || burst == 1 || burst == 3 || burst == 6) SpawnDrop(kBurstDropSizes);
        }
        co_yield Seconds{0.2f};
        SpawnDrop(kBurstDropSizes);
        co_yield Seconds{0.3f};
        SpawnDrop(kBurstDropSizes);
    }

    void SpawnBurst() const {
        const Vector3 place{mover->Position().x + Random::Range(-kBurstSpread, kBurstSpread), kBurstY,
                            mover->Position().z};
        const PrefabName look = Random::Range(1, 3) == 1 ? prefab::Unit09PrefabBurstA : prefab::Unit09PrefabBurstB;
        const Ref<GameObject> burst = Pool(pool::EffectPool).Spawn(look, place);
        // Sets the height rather than multiplying it, so a burst reused from the pool does not
        // grow taller each time.
        burst->SetLocalScale(burst->LocalScale().WithY(kBurstHeight));
        Pool(pool::EffectPool).DespawnAfter(burst, kBurstLife);
    }

    /// `sizes` are the bounds of the first number; the second is always a shade of 1 to 3.
    void SpawnDrop(std::span<const int, 2> sizes) const {
        const Vector3 place{Position().x + Random::Range(-kDropSpread, kDropSpread), kDropY, Position().z};
        const Ref<GameObject> drop = Pool(pool::EffectPool).Spawn(prefab::Unit09PrefabDrop, place);
        // The drawn number becomes part of the message name. InkDrop answers to sizes 1 to 7 and
        // shades 1 to 3, so wider bounds would send names it has no handler for.
        drop->Send(msg::DropVariantPrefixA.Numbered(Random::Range(sizes[0], sizes[1])));
        drop->Send(msg::DropVariantPrefixB.Numbered(Random::Range(kDropShades[0], kDropShades[1])));
    }

    Routine DropBurstRoutine() {
        for (int drop = 0; drop < 3; ++drop) {
            co_yield Seconds{0.06f};
            SpawnDrop(kRiseDropSizes);
        }
    }

    // Counted from the start: the fade out at 0.3 s, off the target layer at 0.8 s, clips stopped
    // at 1.5 s, and the choice between rising and falling at 2.5 s.
    Routine VanishRoutine() {
        if (Vanishing()) co_return;
        // Set before the first wait, so a blow that empties the hit points during the sinking
        // starts no second one.
        vanishing = true;
        active = false;
        StopRoutine(kSweepB);
        body->CrossFade(clip::Unit09ClipVanish, 0.5f);
        AudioController::Play(sound::Unit09SoundVanish);
        AudioController::Play(sound::Unit09SoundAttack1);
        AudioController::Play(sound::Unit09SoundAttack2);
        co_yield Seconds{0.3f};
        away->StopAll();
        away->Play(clip::Unit09ClipAway);
        fadeIn = false;
        co_yield Seconds{0.5f};
        SetLayer(layer::kDead);
        co_yield Seconds{0.7f};
        body->StopAll();
        co_yield Seconds{1};
        vanishing = false;
        // Read only now, so damage taken on the way down counts: a sinking begun by the timer ends
        // in Defeat if the hit points ran out meanwhile.
        if (hitPoints >= 1) {
            PlaceNearHero();
            StartRoutine(AppearRoutine());
        } else {
            Defeat();
        }
    }

    /// Once a life, or the stage would count one fall twice. A rise that was under way as it was spent ends with it in
    /// reach again, fighting on after the stage heard of its fall: it goes down for good here too.
    void Defeat() {
        if (defeated) return;
        defeated = true;
        SetLayer(layer::kDead);
        active = fadeIn = false;
        stageObject->SendRequired(msg::UnitDefeatedMessage);
    }

    // Keeps x at least 0.2 inside the walls, which must therefore stand more than 0.4 apart. For
    // depth, a hero at z = -0.25 gives 0.337; at -0.197 or above it stays at 0.39, and at -0.347
    // or below at 0.24.
    void PlaceNearHero() const {
        const Vector3 at = hero->Position();
        const float x = Clamp(at.x, leftWall->Position().x + kWallMargin, rightWall->Position().x - kWallMargin);
        const float z = Clamp(at.z + kDepthAhead, kNearestDepth, kFarthestDepth);
        mover->SetPosition({x, mover->Position().y, z});
    }

    void TakeDamage(int amount, bool heard) {
        ShowDamage(amount);
        hitPoints -= amount;
        // Blows at no hit points start no second sinking, even once the first has stopped its clip: the stage would
        // hear of its fall twice.
        if (hitPoints <= 0 && !vanishing && !defeated) StartRoutine(VanishRoutine());
        if (heard) PlayHitSounds();
    }

    static void PlayHitSounds() {
        AudioController::Play(Random::Value() < kHitSoundAChance ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(sound::Unit09SoundHitD);
    }

    void ShowDamage(int amount) {
        // Chosen once per blow and stored, because EffectPlace builds on it; it must be set before
        // the effects below are spawned.
        numberPosition = (Random::Range(1, 3) == 1 ? numberPointA : numberPointB)->Position();
        if (SpawnDamageNumber(amount, numberPosition + bodyPivot->Rotation() * kNumberOffset,
                              Quaternion::Euler(kTiltDegrees, 0, 0)))
            bodyAnimation->Send(msg::DamageShownMessage);
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabA, EffectPlace());
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, EffectPlace());
        if (Random::Value() > kSparkChance) SpawnHitSpark(EffectPlace());
        body->Replay(clip::Unit09ClipFlinch);
    }

    // Draws a new height on each call, so the effects of one blow do not sit exactly on top of
    // each other.
    Vector3 EffectPlace() const { return numberPosition + Vector3{0, Random::Range(0.f, kEffectRise), -0.01f}; }

    static constexpr int kJoltMove = 4;  ///< The camera's light scripted jolt.

    // PlaceNearHero and the facing act on mover, while the shade's own object follows anchor in
    // Update.
    Ref<GameObject> mover, anchor, bodyPivot, awayAnimation, bodyAnimation, fadeSprite, hitPoint;
    Ref<GameObject> numberPointA, numberPointB;
    int maxHitPoints = 0, hitPoints = 0, hitDamage = 10;
    float fadeInRate = 1, fadeOutRate = 1;
    float attackTimer = 0, attackInterval = 0, attackIntervalMin = 0, attackIntervalMax = 0;
    // Only the first wait is the fixed 4.5 s; later ones are drawn between the two bounds set on
    // the prefab.
    float vanishTimer = 0, vanishInterval = kFirstVanish, vanishIntervalMin = 0, vanishIntervalMax = 0;
    LayerMask hitLayers;
    Ref<GameObject> hero, leftWall, rightWall, stageObject;
    Ref<CameraController> camera;
    Ref<Animation> body, away;
    Ref<Sprite> sprite;
    Vector3 numberPosition;
    bool busy = false, fadeIn = false, active = false, vanishing = false, defeated = false;
};

/// A drop of ink that falls from above, splashes on the floor and goes back to its pool. The first number after
/// its first prefix sizes it; the number after the second shades it.
class InkDrop final : public Script {
public:
    static void Describe(ScriptType<InkDrop>& type) {
        using Self = InkDrop;
        type.Field("gravity", &Self::gravity);
        type.On(msg::Awake, [](Self& self) { self.sprite = self.Get<Sprite>(); });
        // A pooled drop keeps its members between uses, so without this it would start at the
        // speed of its last landing.
        type.On(msg::SpawnedMessage, [](Self& self) { self.fall = 0; });
        type.On(msg::Update, &Self::Update);
        // Covers both ranges SpawnDrop is given: 1 to 4 for the rise and 5 to 7 with the bursts.
        for (int size = 1; size <= 7; ++size)
            type.On(msg::DropVariantPrefixA.Numbered(size), [size](Self& self) {
                // Size 1 gives a scale of 0.2, size 5 gives 1 and size 7 gives 1.4, whatever the
                // drop's scale was before.
                self.SetLocalScale(Vector3{1, 1, 1} * (kBaseScale * static_cast<float>(size)));
            });
        for (int shade = 1; shade <= 3; ++shade)
            type.On(msg::DropVariantPrefixB.Numbered(shade),
                    [shade](Self& self) { self.sprite->color = kShades[shade - 1]; });
    }

private:
    static constexpr float kBaseScale = 0.2f;
    // Looked up by shade - 1. A further shade also needs the loop in Describe and the bounds in
    // kDropShades raised.
    static constexpr Color kShades[] = {{1, 1, 1, 1}, {0.8f, 0.7f, 1.2f, 1}, {0.6f, 0.9f, 1.3f, 1}};

    void Update() {
        // Speed grows before the move: at gravity 4 a first step of 0.02 s gives a speed of 0.08
        // and a drop of 0.0016.
        fall += gravity * Time::Delta();
        Translate(kDown * (fall * Time::Delta()), Space::World);
        if (Position().y > kGroundY) return;
        // The last step may end below the floor, so the splash is put at floor height instead of
        // where the drop stopped.
        SpawnFor(kSplashLife, pool::EffectPool, prefab::LandingEffectPrefab, Position().WithY(kGroundY));
        ReturnToPool(Object());
    }

    static constexpr float kSplashLife = 0.3f;

    Ref<Sprite> sprite;
    float gravity = 4, fall = 0;
};

}  // namespace

// Both classes are local to this source, so this call is how the rest of the program gets them.
// InkDrop needs its own entry because it is a separate script.
void RegisterEnemyUnit09(ScriptRegistry& registry) {
    registry.Add<EnemyUnit09>();
    registry.Add<InkDrop>();
}

}  // namespace cinder
