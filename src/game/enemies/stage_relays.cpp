#include "game/combat/common.h"
#include "game/enemies/enemy.h"
#include "game/enemies/hit_relay.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "game/stage/hints.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

void PlayHitSounds() {
    AudioController::Play(sound::HitSoundA);
    AudioController::Play(sound::HitSoundD);
}

/// A crate with something alive inside: its lid rattles, with a knock each time it lifts, until the crate is struck.
class HitRelayA final : public HitRelay {
public:
    static void Describe(ScriptType<HitRelayA>& type) {
        using T = HitRelayA;
        type.Include<HitRelay>();
        type.Field("relayAnimation", &T::relayAnimation);
        type.Field("cuePart", &T::cuePart);
        type.On(msg::Awake, &T::FindEffectsControllerAndStage);
        type.On(msg::Start, &T::RequireUnitPrefab);
        type.On(msg::Update, &T::Update);
        type.On(msg::HitClipRoutine, &T::HitClipRoutine);
        type.On(msg::FirstHitMessage, [](T&) { PlayHitSounds(); });
    }

private:
    static constexpr float kCueHeight = 25;

    void Update() {
        if (!relayAnimation->IsPlaying(clip::RelayIdleClip)) return;
        const bool lifted = cuePart->LocalPosition().x >= kCueHeight;
        if (cueArmed && lifted) AudioController::Play(sound::RelayCueSound);
        cueArmed = !lifted;
    }

    Routine HitClipRoutine() {
        relayAnimation->StopAll();
        relayAnimation->Play(clip::RelayHitClip);
        co_yield Seconds{1.78f};
        if (relayAnimation->IsPlaying(clip::RelayBreakClip)) co_return;
        relayAnimation->StopAll();
        relayAnimation->Play(clip::RelayIdleClip);
    }

    void Break() override {
        relayAnimation->StopAll();
        relayAnimation->Play(clip::RelayBreakClip);
        AudioController::Play(sound::RelayCueSound);
    }

    Ref<Animation> relayAnimation;
    Ref<GameObject> cuePart;
    bool cueArmed = true;
};

/// A covered cart that lets out a weaker enemy. With markers on, a bubble points at it, and then at what came out.
class HitRelayC final : public HitRelay {
public:
    static void Describe(ScriptType<HitRelayC>& type) {
        using T = HitRelayC;
        type.Include<HitRelay>();
        type.Field("secondRenderer", &T::secondRenderer);
        // Its own place is taken between the two look-ups: a wake cut short by the effects controller leaves it
        // empty, and so a blow lets nobody out.
        type.On(msg::Awake, [](T& self) {
            Require<AudioController>(tag::AudioControllerTag2);
            self.ownPlace = self.Object();
            self.stageState = StageState::Find();
        });
        type.On(msg::Start, [](T& self) {
            self.RequireUnitPrefab();
            RequirePrefab(pool::StagePool, prefab::HintPrefab);
            if (self.stageState->hintsOn) self.marker = PlaceHint(kStartMarker);
        });
        type.On(msg::FirstHitMessage, [](T&) { PlayHitSounds(); });
        // Lets go of its looks: a later blow fails as it would hide them, spent, and lets nobody out.
        type.On(msg::ClearRenderers, [](T& self) { self.bodyRenderer = self.secondRenderer = {}; });
    }

private:
    static constexpr Hint kStartMarker{27, {5.4492f, 0.2531f, 0.0043f}, msg::SpawnParamMessageB};
    static constexpr Hint kUnitMarker{28, {-0.151249f, 0.146823f, 0.0635786f}, msg::SpawnParamMessageB, 2};

    void Break() override { secondRenderer->SetEnabled(false); }
    Ref<GameObject> SpawnPlace() const override { return ownPlace; }

    void Relayed() override { StartRoutine(MarkerRoutine()); }

    Routine MarkerRoutine() {
        if (!stageState->hintsOn) co_return;
        if (marker) ReturnToPool(marker);
        co_yield kNextFrame;
        marker = PlaceHint(kUnitMarker.From(spawnedUnit->Position()), spawnedUnit);
    }

    Ref<Renderer> secondRenderer;
    Ref<GameObject> ownPlace;
};

/// A decoy that stands in for an enemy: once told to, it hums every 2.5 s until the first blow lets the enemy out.
class SummonAttackUnit final : public HitRelay {
public:
    static void Describe(ScriptType<SummonAttackUnit>& type) {
        using T = SummonAttackUnit;
        type.Include<HitRelay>();
        type.Field("figure", &T::figure);
        type.On(msg::Start, [](T& self) {
            self.RequireUnitPrefab();
            RequirePrefab(pool::StagePool, prefab::HintPrefab);
            if (self.stageState->hintsOn) self.marker = PlaceHint(kMarker);
        });
        type.On(msg::Update, &T::Update);
        // The mill road's cue starts the hum as well.
        for (Message hum : {msg::StartIdleSound, msg::ObjectCueMessageB})
            type.On(hum, [](T& self) { self.idleSoundOn = true; });
        type.On(msg::PlayHitSound, [](T&) { AudioController::Play(sound::HitSound); });
    }

private:
    static constexpr Hint kMarker{38, {9.4761f, 0.2561f, -0.069f}, msg::SpawnParamMessageB};
    static constexpr float kHumInterval = 2.5f;

    void Update() {
        if (!idleSoundOn) return;
        soundTimer += Time::Delta();
        if (soundTimer < kHumInterval) return;
        soundTimer = 0;
        idleSound = AudioController::Play(sound::SummonIdleSound);
    }

    // Silent and still before it hides, so a figure it lacks leaves it showing and lets nobody out.
    void Struck() override {
        idleSoundOn = false;
        if (idleSound) idleSound.Stop();
        figure->Play(clip::IdleClip);
    }
    void Break() override {}

    Ref<BoneAnimation> figure;
    bool idleSoundOn = false;
    float soundTimer = kHumInterval;  // the first hum comes at once
    AudioObject idleSound;
};

/// A wound-up box that an enemy bursts out of: it stirs when told to and, struck or not, opens a moment later.
class DestructibleObject final : public HitRelay {
public:
    static void Describe(ScriptType<DestructibleObject>& type) {
        using T = DestructibleObject;
        type.Include<HitRelay>();
        type.Field("relayAnimation", &T::relayAnimation);
        type.On(msg::Awake, &T::FindEffectsControllerAndStage);
        type.On(msg::Start, [](T& self) {
            // Its enemy is its scene's, as a scene's own pool table would give it: one enemy for every box leaves stage
            // 38's first fight, which only its case's swordsman ends, unwinnable (a plainly wrong result).
            self.RequireUnitPrefab();
            self.relayAnimation->Play(clip::DormantClip);
        });
        type.On(msg::ActivateRoutine, &T::ActivateRoutine);
        type.On(msg::HazardResetMessage, &T::Reset);
        type.On(msg::FirstHitMessage, [](T&) { PlayHitSounds(); });
    }

private:
    static constexpr float kWindow = 1.2f, kReportDelay = 1.5f;

    /// Whole and wound down again, out of reach, for a stage that sets its boxes out more than once.
    void Reset() {
        SetLayer(layer::kDead);
        bodyRenderer->SetEnabled(true);
        relayAnimation->StopAll();
        relayAnimation->Play(clip::DormantClip);
    }

    Routine ActivateRoutine() {
        SetLayer(layer::kTarget);
        relayAnimation->StopAll();
        relayAnimation->Play(clip::ActivateClip);
        StartRoutine(ActivateSoundRoutine());
        co_yield Seconds{kWindow};
        if (Object()->Layer() != layer::kTarget) co_return;
        SetLayer(layer::kDead);
        bodyRenderer->SetEnabled(false);
        Break();
        Release();
        co_yield ReportRoutine();
    }

    static Routine ActivateSoundRoutine() {
        AudioController::Play(sound::ActivateSoundA);
        co_yield Seconds{0.46f};
        AudioController::Play(sound::ActivateSoundB);
    }

    Routine ReportRoutine() const {
        co_yield Seconds{kReportDelay};
        stageState->Send(msg::UnitReleasedMessage);
    }

    void Break() override {
        relayAnimation->StopAll();
        relayAnimation->Play(clip::CommonClip);
    }

    void Relayed() override { StartRoutine(ReportRoutine()); }

    Ref<Animation> relayAnimation;
};

/// A bound creel that something stirs in: every few seconds it heaves, calling out when the hero is near. Struck, it
/// bursts and lets its enemy out. The moor's stage keeps it out of reach until its fight.
class BoneAttackUnit final : public HitRelay {
public:
    static void Describe(ScriptType<BoneAttackUnit>& type) {
        using T = BoneAttackUnit;
        type.Include<HitRelay>();
        type.Field("propAnimation", &T::propAnimation);
        type.Field("shellA", &T::shellA);
        type.Field("shellB", &T::shellB);
        type.Field("figure", &T::figure);
        type.Field("burstScale", &T::burstScale);
        type.Field("callSound", &T::callSound);
        // It tells the stage nothing, so it wakes without looking the stage up.
        type.On(msg::Awake, [](T&) {});
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, &T::Update);
        type.On(msg::FirstHitMessage, [](T&) {
            AudioController::Play(sound::HitSound);
            AudioController::Play(sound::HitSoundB);
        });
        for (Message alive : {msg::SetLayerAlive, msg::SectionOffMessage})
            type.On(alive, [](T& self) { self.SetLayerWhileWhole(layer::kTarget); });
        for (Message dead : {msg::SetLayerDead, msg::SectionOnMessage})
            type.On(dead, [](T& self) { self.SetLayerWhileWhole(layer::kDead); });
        type.On(msg::ReleaseReferences, [](T& self) { self.bodyRenderer = self.shellB = {}; });
    }

private:
    static constexpr float kCallReach = 0.5f, kBurstLife = 0.66f;
    static constexpr Vector3 kBurstOffset{0.0038717f, -0.0165761f, -0.0579714f};

    bool Whole() const { return bodyRenderer && bodyRenderer->IsEnabled(); }

    void SetLayerWhileWhole(int layer) {
        if (Whole()) SetLayer(layer);
    }

    void Start() {
        // Only its own enemy: each creel row names the one it lets out, not the other row's.
        RequireUnitPrefab();
        RequirePrefab(pool::EffectPool, prefab::BurstEffectPrefab);
        hero = Require(tag::PlayerTag);
        propAnimation->Play(clip::PropClip);
        propAnimation->State(clip::PropClip).SetNormalizedTime(Random::Value());
        figure->Play(clip::IdleClip);
    }

    void Update() {
        if (!Whole()) return;
        callTimer += Time::Delta();
        if (callTimer < callInterval) return;
        callTimer = 0;
        callInterval = static_cast<float>(Random::Range(2, 6));
        figure->Play(Random::Range(1, 3) == 1 ? clip::BossClipA : clip::BossClipB);
        if (Abs(Position().x - hero->Position().x) <= kCallReach) AudioController::Play(callSound);
    }

    // Its first shell goes before the body, so a creel that let go of its body still loses that shell.
    void Struck() override { shellA->SetEnabled(false); }
    void Break() override {
        shellB->SetEnabled(false);
        propAnimation->StopAll();
        figure->StopAll();
        AudioController::Play(sound::BreakSoundB);
        SpawnPool& effects = Pool(pool::EffectPool);
        burst = effects.Spawn(prefab::BurstEffectPrefab, Position() + kBurstOffset);
        burst->SetLocalScale(kOne * burstScale);
        effects.DespawnAfter(burst, kBurstLife);
    }

    Ref<Animation> propAnimation;
    Ref<Renderer> shellA, shellB;
    Ref<BoneAnimation> figure;
    float burstScale = 1;
    SoundId callSound;
    Ref<GameObject> hero, burst;
    float callTimer = 0, callInterval = 2;
};

/// For trying fights out, and placed in no stage: a key lets out a launched enemy near it; messages, others.
class HitRelayB final : public Script {
public:
    static void Describe(ScriptType<HitRelayB>& type) {
        using T = HitRelayB;
        type.Field("unitPrefabA", &T::unitPrefabA);
        type.Field("unitPrefabB", &T::unitPrefabB);
        type.Field("unitPrefabC", &T::unitPrefabC);
        type.On(msg::Start, [](T& self) {
            for (PrefabName unit : {self.unitPrefabA, self.unitPrefabB, self.unitPrefabC})
                RequirePrefab(pool::UnitPool, unit);
            for (PrefabName pickup : {prefab::PickupPrefabA, prefab::PickupPrefabD})
                RequirePrefab(pool::StagePool, pickup);
        });
        type.On(msg::Update, [](T& self) {
            if (Input::GetKeyDown(key::SpawnShortcutKey)) self.StartRoutine(self.SpawnTestUnit());
        });
        type.On(msg::SpawnUnitB, &T::SpawnUnitB);
        type.On(msg::SpawnUnitC, &T::SpawnUnitC);
        type.On(msg::SpawnPickupA, [](T& self) { self.SpawnPickup(prefab::PickupPrefabA); });
        type.On(msg::SpawnPickupD, [](T& self) { self.SpawnPickup(prefab::PickupPrefabD); });
    }

private:
    Vector3 Near() const { return Position() + Vector3{Random::Range(-0.3f, 0.3f), 0, Random::Range(-0.2f, 0.2f)}; }

    Routine SpawnTestUnit() {
        lastUnit = Pool(pool::UnitPool).Spawn(unitPrefabA, Near());
        lastUnit->Get<Enemy>()->hp = 50;
        co_yield Seconds{0.001f};
        lastUnit->Send(msg::RelayPreHitMessageA);
        lastUnit->Send(msg::HitSideBMessage);
        // A message named as the walk clip, for units that walk on cue.
        lastUnit->Send(Message::From(clip::WalkClip2.Text()));
    }

    void SpawnUnitB() const { Pool(pool::UnitPool).Spawn(unitPrefabB, Near())->Get<Enemy>()->hp = 200; }

    void SpawnUnitC() { lastUnit = Pool(pool::UnitPool).Spawn(unitPrefabC, Position() + kUp * 0.2f, kTilt); }

    void SpawnPickup(PrefabName pickup) const { Pool(pool::StagePool).Spawn(pickup, Position() + kBack * 0.04f); }

    PrefabName unitPrefabA, unitPrefabB, unitPrefabC;
    Ref<GameObject> lastUnit;
};

}  // namespace

void RegisterStageRelays(ScriptRegistry& registry) {
    registry.Add<HitRelayA, HitRelayB, HitRelayC, SummonAttackUnit, DestructibleObject, BoneAttackUnit>();
}

}  // namespace cinder
