#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// One of the three pickups that enemies and props leave.
constexpr PrefabName kPickups[] = {prefab::PickupPrefabC, prefab::PickupPrefabA, prefab::PickupPrefabB};

void SpawnPickup(Vector3 at) { Pool(pool::StagePool).Spawn(PickOne(kPickups), at); }

struct PropKind {
    enum class Noise { OnNotice, EveryHit };

    float spread, cloudScale;
    Noise noise = Noise::EveryHit;
    bool machine = false;  ///< Clangs, shows one flash, and tells `breakTarget` when it breaks.
};
constexpr PropKind kPropC{0.12f, 0.0012f, PropKind::Noise::OnNotice}, kPropE{0.12f, 0.0012f}, kPropF{0.05f, 0.0013f},
    kPropG{0.12f, 0.0013f}, kMachine{.spread = 0.12f, .cloudScale = 0.001f, .machine = true};

/// Counts blows and breaks at its limit, sometimes leaving a pickup. Only its new layer keeps later blows off it.
class BreakableProp final : public Script {
public:
    explicit BreakableProp(const PropKind& kind) : kind(kind) {}

    static void Describe(ScriptType<BreakableProp>& type, const PropKind& kind) {
        using T = BreakableProp;
        type.Field("hitLimit", &T::hitLimit);
        type.Field("hitAnimation", &T::hitAnimation);
        type.Field("renderers", &T::renderers);
        type.Field("debris", &T::debris);
        type.On(msg::Awake, &T::Awake);
        type.On(msg::Start, &T::Start);
        type.On(msg::HitCountMessage, &T::OnHit);
        if (kind.machine) type.Field("breakTarget", &T::breakTarget);
        if (kind.noise == PropKind::Noise::OnNotice) type.On(msg::FirstHitMessage, &T::PlayHitSounds);
        // The hero's blows announce themselves only by their side.
        if (kind.noise == PropKind::Noise::OnNotice)
            for (Message side : {msg::HitSideAMessage, msg::HitSideBMessage}) type.On(side, &T::PlayHitSounds);
    }

private:
    /// A scene without the effects controller stops here, and the prop's blows then count but show nothing.
    void Awake() {
        Require<AudioController>(tag::AudioControllerTag2);
        self = Object();
    }

    /// Everything a blow or the break spawns, so that a scene short of one stops here.
    void Start() const {
        RequirePrefab(pool::StagePool, prefab::BreakEffectPrefab);
        for (PrefabName piece : debris) RequirePrefab(pool::EffectPool, piece);
        for (PrefabName pickup : {prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::PickupPrefabC})
            RequirePrefab(pool::StagePool, pickup);
        RequirePrefab(kind.machine ? pool::StagePool : pool::EffectPool, prefab::HitEffectPrefabC);
        if (!kind.machine) RequirePrefab(pool::StagePool, prefab::HitEffectPrefabB);
    }

    void OnHit() {
        ++hitCount;
        const Vector3 impact = self->Position() + kUp * (kind.machine ? 0.05f : 0.1f);
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabC, impact);
        if (!kind.machine) SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, impact);
        hitAnimation->Replay(clip::PropHitClip);
        if (!kind.machine && kind.noise == PropKind::Noise::EveryHit) PlayHitSounds();
        if (hitCount >= hitLimit) Break();
        if (kind.machine) PlayHitSounds();
    }

    void PlayHitSounds() const {
        if (!kind.machine)
            AudioController::Play(sound::PropHitSound);
        else
            for (SoundId id : {sound::HitSoundA, sound::HitSoundC, sound::PropHitSoundB}) AudioController::Play(id);
    }

    void Break() const {
        for (const Ref<Renderer>& part : renderers) part->SetEnabled(false);
        SetLayer(layer::kDead);
        if (kind.machine) {
            breakTarget->Send(msg::PropBrokenMessage);
            AudioController::Play(sound::PropBreakSoundA);
        }
        if (kind.machine) AudioController::Play(sound::PropBreakSoundB);
        const bool clouded = SpawnBreakEffect(Position() + kUp * 0.06f, kind.cloudScale);
        if (!kind.machine) AudioController::Play(sound::BreakSound);
        // Without a cloud to mirror, the break ends after its sound: no pieces and no pickup roll.
        if (!clouded && !kind.machine) throw Error("no break effect to spare");
        for (std::size_t i = 0; i < debris.size(); ++i)
            ScatterPiece(pool::EffectPool, debris[i], Position(), kind.spread, i % 2 == 0 && i < 6 ? 0.5f : 0.4f);

        if (Random::Value() > 0.7f) SpawnPickup(Position() + kBack * 0.08f);
    }

    const PropKind& kind;
    int hitLimit = 0, hitCount = 0;
    Ref<Animation> hitAnimation;
    std::vector<Ref<Renderer>> renderers;
    std::vector<PrefabName> debris;  ///< One piece of each.
    Ref<GameObject> breakTarget;
    Ref<GameObject> self;  ///< Set once `Awake` has found the effects controller.
};

/// A hit box on a part of a large boss, which keeps the health. It never breaks.
class BreakablePropD final : public Script {
public:
    static void Describe(ScriptType<BreakablePropD>& type) {
        using T = BreakablePropD;
        type.Field("healthOwner", &T::healthOwner);
        type.Field("bodyTransform", &T::body);
        type.Field("hitPoint", &T::hitPoint);
        type.On(msg::Awake, &T::Awake);
        // Each of the hero's eight kinds of blow lands here; like a D blow, a stun lands without a sound.
        for (Message quiet : {msg::DamageMessageD, msg::StunHitMessage}) type.On(quiet, &T::TakeDamage);
        for (Message loud : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageE,
                             msg::BurstDamageMessage, msg::AreaDamageMessage, msg::ShockwaveDamageMessage})
            type.On(loud, &T::TakeBlow);
    }

private:
    void Awake() {
        for (PrefabName shown :
             {prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::HitSparkPrefab})
            RequirePrefab(pool::StagePool, shown);
        owner = healthOwner->Get<HealthOwner>();
        if (!owner) throw Error(Concat(healthOwner->GetName(), " keeps no health for its parts"));
    }

    void TakeBlow(int amount) const {
        TakeDamage(amount);
        AudioController::Play(Random::Value() < 0.7f ? sound::ImpactSoundA : sound::ImpactSoundB);
        AudioController::Play(sound::ImpactSoundC);
    }

    void TakeDamage(int amount) const {
        ShowDamage(amount);
        owner->LoseHealth(amount);
        owner->RestartHurtRoutine();
    }

    void ShowDamage(int amount) const {
        const float jitter = Random::Range(-0.05f, 0.05f);
        const Vector3 above = hitPoint->Position() + body->Rotation() * Vector3{jitter, 0.10117f, -0.104f};
        if (SpawnDamageNumber(amount, above, body->Rotation())) body->Send(msg::DamageShownMessage);
        const Vector3 impact = hitPoint->Position() + Vector3{jitter, 0.001f, -0.094f};
        SpawnHitEffects(impact);
        if (Random::Value() > 0.6f) SpawnHitSpark(impact);
    }

    Ref<GameObject> healthOwner, body, hitPoint;
    Ref<HealthOwner> owner;
};

/// A prop that breaks at one blow: a flash, five pieces and sometimes a pickup, then it is gone until the scene
/// switches it on again.
class RandomPoolSpawnerB final : public Script {
public:
    static void Describe(ScriptType<RandomPoolSpawnerB>& type) {
        type.On(msg::Awake, [](RandomPoolSpawnerB&) { Require(tag::AudioControllerTag)->Get<AudioController>(); });
        type.On(msg::Start, [](RandomPoolSpawnerB&) {
            for (PrefabName piece : {prefab::PropDebrisPrefab, prefab::PropFlashPrefab})
                RequirePrefab(pool::EffectPool, piece);
            for (PrefabName pickup : kPickups) RequirePrefab(pool::StagePool, pickup);
        });
        type.On(msg::Break, &RandomPoolSpawnerB::Break);
    }

private:
    void Break() const {
        SpawnFor(0.4f, pool::EffectPool, prefab::PropFlashPrefab, Position() + kForward * 0.02f, kTilt);
        for (int i = 0; i < 5; ++i)
            Pool(pool::EffectPool).Spawn(prefab::PropDebrisPrefab, Position() + kUp * Random::Range(0.0f, 0.15f));
        SetLayer(layer::kDead);
        AudioController::Play(sound::FigureReleaseSound);
        if (Random::Value() >= 0.7f) SpawnPickup(Position());
        Object()->SetActiveRecursively(false);
    }
};

}  // namespace

void RegisterBreakableProps(ScriptRegistry& registry) {
    registry.Add<BreakableProp, kMachine>("BreakablePropA");
    registry.Add<BreakableProp, kMachine>("BreakablePropB");
    registry.Add<BreakableProp, kPropC>("BreakablePropC");
    registry.Add<BreakableProp, kPropE>("BreakablePropE");
    registry.Add<BreakableProp, kPropF>("BreakablePropF");
    registry.Add<BreakableProp, kPropG>("BreakablePropG");
    registry.Add<BreakableProp, kPropG>("BreakablePropH");
    registry.Add<BreakablePropD, RandomPoolSpawnerB>();
}

}  // namespace cinder
