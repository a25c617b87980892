#include "game/combat/common.h"
#include "game/enemies/pooled_enemy.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr MemberTraits kTraits{
    .group = EnemyGroupId::B,
    .slotReach = 15,
    .changesSides = false,
    .dropsOnHits = false,
    .yieldsToken = false,
    .wanders = false,
    .look = {.numberHeight = 0.1f, .sparks = Sparks::None, .hitRays = prefab::HitEffectPrefabC, .hitHeight = 0.05f},
};
constexpr ClipName kAttacks[] = {clip::UnitGClipAttackA, clip::UnitGClipAttackB};
constexpr ClipName kRises[] = {clip::UnitGClipRiseA, clip::UnitGClipRiseB};
constexpr Strike kClaw{.distance = 0.25f, .behind = 0.1f, .height = 0, .announcesFirstHit = false, .countsHits = false};
constexpr float kRiseTime = 0.79f, kReachX = 0.2f, kReachZ = 0.1f, kLungeFactor = 3, kArrived = 0.01f;
constexpr float kBurstLife = 0.6f;

/// The mire hand: an ink spirit that rises out of its puddle, drifts about where it rose, and rakes at a hero who
/// comes close, lunging after its claws. It has no bar, no critical hits and no statuses, and goes at once.
class EnemyUnitG final : public PooledEnemy {
public:
    EnemyUnitG() : PooledEnemy(kTraits) {}

    static void Describe(ScriptType<EnemyUnitG>& type) {
        using Self = EnemyUnitG;
        type.Include<PooledEnemy>();
        type.Field("speed", &Self::speed);
        type.Field("maxHp", &Self::baseHp);
        type.Field("wanderRadius", &Self::wanderRadius);
        type.Field(
            "wanderMin", [](Self & self) -> auto& { return self.wanderTimes.from; });
        type.Field(
            "wanderMax", [](Self & self) -> auto& { return self.wanderTimes.to; });
        type.Field(
            "thinkMin", [](Self & self) -> auto& { return self.thinkTimes.from; });
        type.Field(
            "thinkMax", [](Self & self) -> auto& { return self.thinkTimes.to; });
        type.On(msg::SpawnedMessage, &Self::SpawnRoutine);
        type.On(msg::Update, &Self::Update);
        for (const Message blow :
             {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageD, msg::DamageMessageE,
              msg::TakeTickDamage, msg::BurstDamageMessage, msg::AreaDamageMessage})
            type.On(blow, &Self::TakeDamage);
        // A first hit's notice, which its senders insist on, rings its hit sounds; a counter's does nothing.
        type.On(msg::FirstHitMessage, &Self::PlayHitSounds);
        type.On(msg::CounterMessage, [](Self&) {});
    }

private:
    Routine SpawnRoutine() {
        // A scene short of what it shows stops it here, before it joins its group.
        RequirePrefab(pool::StagePool, prefab::DamageNumberPrefab);
        RequirePrefab(pool::EffectPool, prefab::HitEffectPrefabC);
        RequirePrefab(pool::StagePool, prefab::HitEffectPrefabB);
        RequirePrefab(pool::EffectPool, prefab::DefeatBurstPrefab);
        // Kept from its first life and used for nothing; still, a scene without them stops it here.
        if (!markerA) markerA = Require(object::AuxMarkerNameA);
        if (!markerB) markerB = Require(object::AuxMarkerNameB);
        if (!audioB) audioB = Require(tag::AudioControllerTag2);
        if (!audioA) audioA = Require(tag::AudioControllerTag);
        ResetLife();
        JoinGroup();
        hp = maxHp = baseHp;
        attackPower = Random::Range(4, 6);
        thinkInterval = thinkTimes.Draw();
        bones->Play(PickOne(kRises));
        StartRoutine(VoiceRoutine());
        acting = false;
        SetLayer(layer::kDead);
        co_yield Seconds{kRiseTime};
        SetLayer(layer::kTarget);
        acting = true;
    }

    Routine VoiceRoutine() const {
        co_yield Seconds{Random::Range(0.1f, 1.f)};
        AudioController::Play(sound::UnitGSoundGurgle);
    }

    void Update() {
        if (!acting) return;
        if (attacking)
            Translate(kRight * (Facing() * speed * kLungeFactor * Time::Delta()));
        else
            WanderStep();
        if (bones->IsPlayingAny(kAttacks)) {
            attacking = true;
            return;
        }
        attacking = false;
        if (!Elapsed(thinkTimer, thinkInterval)) return;
        if (HeroWithin()) CloseIn();
        thinkInterval = thinkTimes.Draw();
    }

    void WanderStep() {
        if (Elapsed(wanderTimer, wanderInterval)) {
            wanderInterval = wanderTimes.Draw();
            const Vector3 here = Position();
            wanderTarget = {here.x + Random::Range(-wanderRadius, wanderRadius), kGroundY,
                            here.z + Random::Range(-wanderRadius, wanderRadius)};
            // It turns only from one side to the other: turned edge-on, it stays so.
            if (const float side = wanderTarget.x - here.x; side != 0 && Heading() == -Sign(side)) Face(side);
        }
        const Vector3 toGo = (wanderTarget - Position()).WithY(0);
        if (Distance(Position(), wanderTarget) > kArrived) Translate(toGo.Normalized() * (speed * Time::Delta()));
    }

    // It minds only the hero: no ally draws it off.
    bool HeroWithin() const {
        if (!hero) return false;
        const Vector3 offset = hero->Position() - Position();
        return Abs(offset.x) <= kReachX && Abs(offset.z) <= kReachZ;
    }

    /// The strike, once the hero is in reach: the claws first, then the lunge after them.
    void CloseIn() override {
        bones->Play(PickOne(kAttacks));
        AudioController::Play(sound::UnitGSoundGurgle);
        attacking = true;
        const float side = hero->Position().x <= Position().x ? -1.f : 1.f;
        Face(side);
        Sweep(kClaw, side);
    }

    void TakeDamage(int amount) {
        ShowDamage(amount, Shown::Plain);
        hp -= amount;
        if (hp <= 0) Defeat();
    }

    void PlayHitSounds() const {
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundLand);
        if (Random::Value() >= 0.8f) AudioController::Play(sound::UnitGSoundGurgle);
        AudioController::Play(sound::EnemySoundHitC);
    }

    /// It sinks back at once; later blows of the same sweep find it gone.
    void Defeat() {
        SetLayer(layer::kDead);
        Unregister();
        alive = false;
        stage->Send(msg::UnitDownMessage);
        const Vector3 place = Position();
        Pool(pool::UnitPool).Despawn(*this);
        if (const auto burst = SpawnFor(kBurstLife, pool::EffectPool, prefab::DefeatBurstPrefab, place))
            burst->SetScaleX(Random::Value() > 0.5f ? -burst->LocalScale().x : burst->LocalScale().x);
        AudioController::Play(sound::UnitGSoundGurgle);
    }

    // Its prefab gives each of these.
    float speed = 0, wanderRadius = 0;
    int baseHp = 0;
    FloatRange wanderTimes, thinkTimes;
    Ref<GameObject> markerA, markerB, audioA, audioB;
    /// Kept from life to life, like its wander clock.
    Vector3 wanderTarget;
    float wanderTimer = 0, wanderInterval = 0, thinkTimer = 0, thinkInterval = 0;
    bool acting = false, attacking = false;
};

}  // namespace

void RegisterEnemyUnitG(ScriptRegistry& registry) { registry.Add<EnemyUnitG>(); }

}  // namespace cinder
