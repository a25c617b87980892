#include "game/combat/common.h"
#include "game/enemies/enemy_fighter_c.h"
#include "game/enemies/pooled_enemy.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr MemberTraits kTraits{
    .group = EnemyGroupId::B,
    .changesSides = false,
    .dropsOnHits = false,
    .yieldsToken = false,
    .reportsKill = false,  // the blot it leaves counts the kill
    .wanders = false,
    .findsHero = false,  // it looks for the hero as it starts, and for no target as each life begins
    .look = {.rollsCritical = false, .sparks = Sparks::Single},
};
constexpr ClipName kBusyClips[] = {clip::Unit12ClipStrike, clip::Unit12ClipAppear, clip::Unit12ClipVanish};

constexpr int kFullHp = 60;
constexpr float kTooClose = 0.5f, kStillBeforeBlink = 2, kSinceStrikeBeforeBlink = 0.7f, kFadeRate = 2.5f;
constexpr float kAppearTime = 0.3f, kSettleTime = 0.85f;
constexpr float kVanishTime = 0.5f, kHiddenTime = 1, kLandingSpread = 0.3f, kDepthInsideBack = 0.08f,
                kDepthInsideFront = 0.06f;
constexpr float kStrikeTime = 0.75f, kGleamLife = 0.5f;
constexpr Vector3 kGleamOffset{0.068f, 0.063f, 0.03f}, kCutOffset{0.068f, 0.075f, 0.052f};
constexpr float kDefeatEffectLife = 0.66f, kDefeatEffectHeight = 0.3f;

/// The blink-cutter: a hooded shade that never walks. It turns after the hero, cuts the air before it every few
/// seconds, and blinks away from a hero who comes near, to stand again at his back. Its blot takes its last blow.
class EnemyUnit12 final : public PooledEnemy {
public:
    EnemyUnit12() : PooledEnemy(kTraits) { bar.clampsAtOnce = true; }

    static void Describe(ScriptType<EnemyUnit12>& type) {
        using Self = EnemyUnit12;
        type.Include<PooledEnemy>();
        type.Field("teleportDistance", &Self::teleportDistance);
        type.Field("bodyRenderer", &Self::bodyRenderer);
        type.Field("fadeSprite", &Self::fadeSprite);
        type.Field("sigilAnimation", &Self::sigilAnimation);
        type.Field("mark", &Self::mark);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::SpawnRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::Unit12StrikeRoutine, &Self::StrikeRoutine);
        type.On(msg::Unit12TeleportRoutine, &Self::TeleportRoutine);
        type.On(msg::ApplyStageStats, &Self::TakeStageHitPoints);
        type.On(msg::HitSideAMessage, [](Self& self) { self.hitFromA = true; });
        type.On(msg::HitSideBMessage, [](Self& self) { self.hitFromA = false; });
        // A mark a scene may set on it; the unit itself never reads it.
        type.On(msg::SetMark, [](Self& self) { self.mark = true; });
        type.On(msg::ClearMark, [](Self& self) { self.mark = false; });
        for (const Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageD, msg::DamageMessageE,
                                   msg::BurstDamageMessage, msg::AreaDamageMessage})
            type.On(blow, [](Self& self, int amount) { self.TakeDamage(amount, true); });
        // A blow from the air and a tick go unheard.
        for (const Message blow : {msg::DamageMessageC, msg::TakeTickDamage})
            type.On(blow, [](Self& self, int amount) { self.TakeDamage(amount, false); });
    }

private:
    void Start() {
        RequirePrefab(pool::UnitPool, prefab::EnemyFighterC);
        RequirePrefab(pool::EffectPool, prefab::DefeatBurstPrefab);
        for (const PrefabName each :
             {look.hitRays, prefab::HitEffectPrefabB, prefab::HitSparkPrefab, prefab::DamageNumberPrefab})
            RequirePrefab(pool::StagePool, each);
        farLimit = Require(object::BackLimitMarker);
        nearLimit = Require(object::FrontLimitMarker);
        leftWall = Require(object::LeftWallMarker);
        rightWall = Require(object::RightWallMarker);
        PooledEnemy::Start();
        hero = Require(tag::PlayerTag)->Get<HeroController>();
    }

    Routine SpawnRoutine() {
        ResetLife();
        Register();
        SetLayer(layer::kDead);
        actionTimer = idleTime = 0;
        bodyRenderer->SetEnabled(false);
        acting = false;
        // All it spawns over a life, before it counts, so that a scene short of one stops here with no count raised.
        RequirePrefab(pool::UnitPool, prefab::EnemyFighterC);
        RequirePrefab(pool::EffectPool, prefab::DefeatBurstPrefab);
        for (const PrefabName each : {look.hitRays, prefab::HitEffectPrefabB, prefab::DamageNumberPrefab})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each : {prefab::Unit12PrefabGleam, prefab::Unit12PrefabCut})
            RequirePrefab(pool::EffectPool, each);
        RaiseGroupCounts();
        hp = maxHp = kFullHp;
        bar.Reset();
        actionInterval = static_cast<float>(Random::Range(2, 3));
        sigilAnimation->Play(clip::Unit12ClipSigil);
        ClipState& sigil = sigilAnimation->State(clip::Unit12ClipSigil);
        sigil.time = Random::Value() * sigil.Length();
        fadeSprite->SetAlpha(0);
        bones->Play(clip::Unit12ClipAppear);
        bodyRenderer->SetEnabled(true);
        fadingIn = true;
        // A life cut short while it faded out would else fade both ways at once and never be seen again (a plainly
        // wrong result).
        fadingOut = false;
        AudioController::Play(sound::Unit12SoundAppear);
        co_yield Seconds{kAppearTime};
        acting = true;
        SetLayer(layer::kTarget);
        co_yield Seconds{kSettleTime};
        bones->Play(clip::IdleClip);
    }

    void Update() {
        bar.Update(hp, maxHp);
        Face(hero->Position().x >= Position().x ? 1 : -1);
        busy = bones->IsPlayingAny(kBusyClips);
        if (acting) {
            if (!busy) {
                idleTime += Time::Delta();
                actionTimer += Time::Delta();
            }
            if (idleTime >= kStillBeforeBlink && actionTimer >= kSinceStrikeBeforeBlink && !busy && HeroNear())
                RestartRoutine(msg::Unit12TeleportRoutine);
            if (actionTimer >= actionInterval && !busy) {
                actionTimer = 0;
                actionInterval = static_cast<float>(Random::Range(3, 6));
                CloseIn();
            }
        }
        Fade(fadingIn, 1);
        Fade(fadingOut, -1);
    }

    /// The alpha runs on one step past its bound, unclamped, and then stops.
    void Fade(bool& fading, float direction) {
        if (!fading) return;
        const float alpha = fadeSprite->color.a;
        if (direction > 0 ? alpha >= 1 : alpha <= 0)
            fading = false;
        else
            fadeSprite->SetAlpha(alpha + direction * Time::Delta() * kFadeRate);
    }

    bool HeroNear() const { return Distance(Position(), hero->Position()) < kTooClose; }

    // It never walks up to the hero: its turn comes by the clock.
    void CloseIn() override { StartRoutine(msg::Unit12StrikeRoutine); }

    Routine StrikeRoutine() {
        actionTimer = 0;
        bones->Stop(clip::Unit12ClipFlinch);
        bones->Play(clip::Unit12ClipStrike);
        AudioController::Play(sound::Unit12SoundStrike);
        const float side = model->LocalScale().x >= 0 ? 1.f : -1.f;
        const Ref<GameObject> gleam = SpawnFor(kGleamLife, pool::EffectPool, prefab::Unit12PrefabGleam,
                                               Position() + kGleamOffset.WithX(kGleamOffset.x * side), kTilt);
        co_yield kNextFrame;
        Pool(pool::EffectPool)
            .Spawn(prefab::Unit12PrefabCut, Position() + kCutOffset.WithX(kCutOffset.x * side), kTilt);
        const float flip = Random::Range(1, 3) == 1 ? 1 : -1;
        // A full pool leaves no gleam to turn; turning none would end the strike there (a plainly wrong result).
        if (gleam) gleam->SetScaleX(flip);
        co_yield Seconds{kStrikeTime};
        if (HeroNear()) RestartRoutine(msg::Unit12TeleportRoutine);
    }

    Routine TeleportRoutine() {
        idleTime = 0;
        bones->Stop(clip::Unit12ClipFlinch);
        bones->Stop(clip::Unit12ClipStrike);
        bones->Stop(clip::IdleClip);
        bones->Play(clip::Unit12ClipVanish);
        if (Random::Value() >= 0.5f) AudioController::Play(sound::Unit12SoundAppear);
        co_yield Seconds{kVanishTime};

        SetLayer(layer::kDead);
        fadingOut = true;
        bar.Shut();
        co_yield Seconds{kHiddenTime};

        // At the hero's back where the wall leaves room, else on its own side of him.
        const float heroX = hero->Position().x;
        const float away = Random::Range(teleportDistance - kLandingSpread, teleportDistance);
        float x;
        if (Position().x >= heroX)
            x = heroX - leftWall->Position().x > teleportDistance ? heroX - away : heroX + away;
        else
            x = rightWall->Position().x - heroX > teleportDistance ? heroX + away : heroX - away;
        SetPosition(Position().WithX(x));
        const float z =
            Random::Range(farLimit->Position().z - kDepthInsideBack, nearLimit->Position().z + kDepthInsideFront);
        SetPosition(Position().WithZ(z));
        co_yield kNextFrame;

        bones->Play(clip::Unit12ClipAppear);
        bones->PlayQueued(clip::IdleClip);
        fadingIn = true;
        if (Random::Value() >= 0.5f) AudioController::Play(sound::Unit12SoundAppear);
        co_yield Seconds{kAppearTime};
        SetLayer(layer::kTarget);
    }

    void TakeDamage(int amount, bool heard) {
        if (!busy) bones->Replay(clip::Unit12ClipFlinch);
        ShowDamage(amount, Shown::Plain);
        hp -= amount;
        // Once: a second defeat would break it into a second blot, count it twice and hand it back twice (corrupted
        // data).
        if (hp <= 0 && alive) StartRoutine(DefeatRoutine(amount));
        if (heard) PlayHitSounds();
    }

    void PlayHitSounds() const {
        AudioController::Play(sound::EnemySoundHitA);
        AudioController::Play(sound::EnemySoundHitC);
        if (Random::Value() >= 0.6f) AudioController::Play(sound::Unit12SoundCry);
    }

    /// It breaks into a blot, which takes the killing blow one step later, and with it the count.
    Routine DefeatRoutine(int amount) {
        alive = false;
        Unregister();
        SetLayer(layer::kDead);
        SpawnFor(kDefeatEffectLife, pool::EffectPool, prefab::DefeatBurstPrefab,
                 model->Position() + kUp * kDefeatEffectHeight);
        bodyRenderer->SetEnabled(false);
        acting = false;
        hero->CountBossKill();
        AudioController::Play(sound::Unit12SoundCry);
        const Ref<GameObject> blot = Pool(pool::UnitPool).Spawn(prefab::EnemyFighterC, Position());
        blot->Get<EnemyFighterC>()->TakeOver(1);
        counted = false;
        co_yield kNextFrame;

        blot->Send(msg::RelayPreHitMessageA);
        blot->Send(msg::RelayPreHitMessageB);
        if (hitFromA) blot->Send(*hitFromA ? msg::HitSideAMessage : msg::HitSideBMessage);
        blot->Send(msg::DamageMessageC, amount);
        co_yield kNextFrame;
        Pool(pool::UnitPool).Despawn(*this);
    }

    /// One row below the stage's, as the hit points of the shades it stands among.
    void TakeStageHitPoints() {
        const int level = stage->stageLevel;
        if (!StageStatTable::Find(level)) return;
        hp = maxHp = StageStatTable::Find(Max(level - 1, 1))->hitPoints;
    }

    float teleportDistance = 0.3f;
    Ref<Renderer> bodyRenderer, fadeSprite;
    Ref<Animation> sigilAnimation;
    Ref<GameObject> leftWall, rightWall, farLimit, nearLimit;
    float idleTime = 0, actionTimer = 0, actionInterval = 2;
    bool acting = false, busy = false, fadingIn = false, fadingOut = false, mark = false;
    std::optional<bool> hitFromA;  ///< The side of the last blow that came with one, in this life or an earlier.
};

/// The cut before the blink-cutter: it gleams for a moment, then hurts whoever stands in it, once.
class Unit12Cut final : public Script {
public:
    static void Describe(ScriptType<Unit12Cut>& type) {
        using Self = Unit12Cut;
        type.Field("delay", &Self::delay);
        type.Field("radius", &Self::radius);
        type.Field("damage", &Self::damage);
        type.Field("life", &Self::life);
        type.Field("hitMask", &Self::hitMask);
        type.On(msg::SpawnedMessage, &Self::CutRoutine);
    }

private:
    Routine CutRoutine() {
        co_yield Seconds{delay};
        for (const Ref<Collider>& victim : Physics::OverlapSphere(Position(), radius, hitMask)) {
            // The first of the pair comes from the hero's right.
            const bool fromRight = victim->Position().x < Position().x;
            if (victim->Layer() == layer::kHero) {
                victim->Send(fromRight ? msg::HeroDamageMessageA : msg::HeroDamageMessageB, damage);
            } else {
                victim->Send(fromRight ? msg::HitSideAMessage : msg::HitSideBMessage);
                victim->Send(msg::DamageMessage, damage);
            }
            victim->Send(msg::HitCountMessage, 1);
        }
        co_yield Seconds{life - delay};
        ReturnToPool(Object());
    }

    float delay = 0.2f, radius = 0.1f, life = 0.5f;
    int damage = 6;
    LayerMask hitMask = LayerMask::Of(layer::kHero, layer::kAlly);
};

}  // namespace

void RegisterEnemyUnit12(ScriptRegistry& registry) { registry.Add<EnemyUnit12, Unit12Cut>(); }

}  // namespace cinder
