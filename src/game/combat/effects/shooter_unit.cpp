/*
 * Takes a turret through two phases that share one per-frame update and the flag `shooting`. Until
 * the flag is set, the update only watches the lens and sounds a cue. A blow message drops the
 * shield and starts a timed routine, which swaps the hint, plays the wake-up and then sets the
 * flag. After that, two independent timers spawn pooled shots to the left and right. Nothing here
 * clears the flag, so the change is one way.
 */
#include "game/combat/common.h"
#include "game/combat/effects.h"
#include "game/names/ground.h"
#include "game/names/stage_props.h"
#include "game/stage/hints.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// A turret that sits idle, ticking each time its lens peeks out, until a blow wakes it. From then on it fires to
/// both sides, out of reach, for as long as `gate` stands at x 4.6 or further right.
class BoneShooterUnit final : public Script {
public:
    static void Describe(ScriptType<BoneShooterUnit>& type) {
        using T = BoneShooterUnit;
        type.Field("figure", &T::figure);
        type.Field("shield", &T::shield);
        type.Field("appearWatch", &T::appearWatch);
        type.Field("appearArmed", &T::appearArmed);
        type.Field("gate", &T::gate);
        type.On(msg::Awake, [](T& self) { self.stageState = StageState::Find(); });
        // The prefabs are checked before the hint goes up, and `hint` is kept so that the wake-up
        // can take that bubble back.
        type.On(msg::Start, [](T& self) {
            for (PrefabName effect : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, effect);
            RequirePrefab(pool::EffectPool, prefab::TurretShotPrefab);
            RequirePrefab(pool::StagePool, prefab::HintPrefab);
            self.hint = ShowHint(kStartHint);
        });
        type.On(msg::Update, &T::Update);
        for (Message name : {msg::PlayHitSounds, msg::FirstHitMessage})
            type.On(name, [](T&) {
                AudioController::Play(sound::HitSound);
                AudioController::Play(sound::HitSoundB);
            });
        // Any blow wakes it, every time: two in one frame run the wake-up twice.
        for (Message blow :
             {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageD, msg::DamageMessageE,
              msg::BurstDamageMessage, msg::AreaDamageMessage, msg::ShockwaveDamageMessage})
            type.On(blow, [](T& self) {
                // Layer and shield change at once, while the firing waits for the routine's
                // wind-up.
                self.SetLayer(layer::kDead);
                self.shield->SetEnabled(false);
                self.StartRoutine(self.ActivateRoutine());
            });
    }

private:
    static constexpr float kGateX = 4.6f;
    static constexpr float kMinInterval = 0.3f, kMaxInterval = 0.4f;
    static constexpr Vector3 kLeftMuzzle{0.237477f, 0.1072162f, -0.0481899f};
    static constexpr Vector3 kRightMuzzle{0.343392f, 0.1072162f, -0.0481899f};
    static constexpr float kShotScale = 0.2991802f, kShotLife = 0.6923077f;
    static constexpr Vector3 kHitEffectOffset{0, 0.1f, 0};
    static constexpr float kRaysLife = 0.4166667f, kStarLife = 0.16f;
    static constexpr float kWindUp = 0.47f, kHintDelay = 0.1f;
    static constexpr Hint kStartHint{64, {4.8395f, 0.3036f, -0.4198f}, msg::SpawnParamMessageB};
    static constexpr Hint kAwakeHint{65, {5.123f, 0.288f, -0.431f}, msg::SpawnParamMessageB, 4};

    void Update() {
        // The shot timers stand still here too, but the wake-up routine does not: a turret woken
        // meanwhile fires on the first step with the gate back.
        if (gate->Position().x < kGateX) return;
        if (!shooting) {
            const float peek = appearWatch->LocalScale().x;
            // One tick for each peek: a scale going 0, 0.2, 0.5, 0 sounds at 0.2, stays silent at
            // 0.5 and arms again only at exactly 0.
            if (appearArmed && peek > 0) {
                AudioController::Play(sound::ShotCue);
                appearArmed = false;
            } else if (!appearArmed && peek == 0) {
                appearArmed = true;
            }
            return;
        }
        leftTimer += Time::Delta();
        rightTimer += Time::Delta();
        // Overshoot is dropped, not carried over: with steps of 0.1 s, an interval of 0.35 s fires
        // at about 0.4 s and counts from 0 again. Each side draws its own interval, so the two
        // drift apart.
        if (leftTimer >= leftInterval) {
            shotLeft = Fire(kLeftMuzzle, -kShotScale);
            AudioController::Play(sound::ShotCue);
            leftTimer = 0;
            leftInterval = Random::Range(kMinInterval, kMaxInterval);
        }
        if (rightTimer >= rightInterval) {
            shotRight = Fire(kRightMuzzle, kShotScale);
            rightTimer = 0;
            rightInterval = Random::Range(kMinInterval, kMaxInterval);
        }
    }

    // The muzzle is a plain offset from the object's position, and a negative `scaleX` mirrors the
    // shot for the left side.
    Ref<GameObject> Fire(Vector3 muzzle, float scaleX) const {
        const Ref<GameObject> shot =
            SpawnFor(kShotLife, pool::EffectPool, prefab::TurretShotPrefab, Object()->Position() + muzzle);
        shot->SetScaleX(scaleX);
        return shot;
    }

    Routine ActivateRoutine() {
        if (stageState->hintsOn && hint) ReturnToPool(hint);
        hitEffectA =
            SpawnFor(kRaysLife, pool::StagePool, prefab::HitEffectPrefabA, Object()->Position() + kHitEffectOffset);
        hitEffectB =
            SpawnFor(kStarLife, pool::StagePool, prefab::HitEffectPrefabB, Object()->Position() + kHitEffectOffset);
        figure->Stop(clip::IdleClip);
        figure->Play(clip::ActivateClip);
        for (SoundId id : {sound::DefeatSound, sound::HitSound, sound::HitSoundC}) AudioController::Play(id);
        co_yield Seconds{kWindUp};
        // The clip shares its text with the shot's sound, so renaming that sound changes the clip
        // asked for here.
        figure->Play(ClipName::From(sound::ShotCue.Text()));
        shooting = true;
        co_yield Seconds{kHintDelay};
        // An empty result leaves `hint` as it was.
        if (const Ref<GameObject> next = ShowHint(kAwakeHint)) hint = next;
    }

    Ref<BoneAnimation> figure;
    Ref<Renderer> shield;
    Ref<GameObject> appearWatch;
    // The scene may start this false; the first tick then waits until the lens has been at 0.
    bool appearArmed = true;
    Ref<GameObject> gate;
    Ref<StageState> stageState;
    Ref<GameObject> shotLeft, shotRight;
    bool shooting = false;
    // Timers start full, so both sides fire on the first shooting step.
    float leftTimer = kMinInterval, leftInterval = kMinInterval;
    float rightTimer = kMinInterval, rightInterval = kMinInterval;
    Ref<GameObject> hitEffectA, hitEffectB, hint;
};

}  // namespace

void RegisterShooterUnit(ScriptRegistry& registry) { registry.Add<BoneShooterUnit>(); }

}  // namespace cinder
