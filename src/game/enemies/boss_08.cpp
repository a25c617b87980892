#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/stage/stage_result_panel.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::Boss08ClipAttackA, clip::Boss08ClipAttackB, clip::Boss08ClipReappear};
// Only her figure goes out as she starts: her halo glows on where the scene put it.
constexpr BossTraits kTraits{.number = 8,
                             .takesStatuses = false,
                             .hiddenTillItAppears = false,
                             .soundsOnBodyHits = true,
                             .busyClips = kBusyClips};

constexpr FloatRange kAppearX{1.68f, 3.3f}, kAppearZ{-0.2377314f, -0.4883636f};
constexpr float kAppearY = 0.2093343f;
constexpr float kMarkerHome = -6.172269f, kMarkerAway = -10000;
constexpr int kStrikes = 5, kBrightFlash = 9;

/// The Scrivener, an ink spirit who never leaves her puddle: she writes five strikes under the hero's feet, sinks, and
/// rises somewhere else.
class Boss08 final : public Boss {
public:
    Boss08() : Boss(kTraits) {}

    static void Describe(ScriptType<Boss08>& type) {
        type.Include<Boss>();
        type.Field("warpPoint", &Boss08::warpPoint);
        type.Field("presenceMarker", &Boss08::presenceMarker);
        type.Field("presenceObject", &Boss08::presenceObject);
        type.Field("defeatSpot", &Boss08::defeatSpot);
        type.On(msg::Start, [](Boss08& self) {
            self.hero = Require(tag::PlayerTag);
            self.RequirePrefabs();
            self.Start();
            self.model->Get<Renderer>()->SetEnabled(false);
            self.presenceObject->SetActiveRecursively(false);
        });
        type.On(msg::BossReadyMessage, &Boss08::EntranceRoutine);
        // Only for show: after this entrance she never attacks.
        type.On(msg::AppearRoutine, [](Boss08& self) { return self.AppearRoutine({}); });
        type.On(msg::Boss08AttackRoutine, &Boss08::AttackRoutine);
    }

private:
    /// All that she spawns, so that a scene short of one stops her as she starts.
    void RequirePrefabs() const {
        for (const PrefabName each :
             {prefab::DamageNumberPrefab, look.hitRays, prefab::HitEffectPrefabB, prefab::HitSparkPrefab})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
        for (const PrefabName each : {prefab::GroundFxPrefab, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each : {prefab::Boss08PrefabStrike, prefab::Boss08PrefabWarp})
            RequirePrefab(pool::EffectPool, each);
    }

    void Act() override {
        RefreshBusy();
        if (!busy) TurnToHero();
        if (!actionTimerOn || !Elapsed(actionTimer, actionInterval)) return;
        // The pick of her two casts is drawn even when she is too busy to take it.
        const bool first = CoinFlip();
        if (!busy) StartRoutine(msg::Boss08AttackRoutine, first);
        actionInterval = Random::Range(0.5f, 1.f);
    }

    Routine EntranceRoutine() {
        SetVisible(true);
        SetPresent(true);
        bones->Play(clip::Boss08ClipEntrance);
        co_yield Seconds{3.59f};
        // Mends a plainly wrong result: struck down as she entered, she would rise to the living layer and cast on
        // beaten.
        if (!alive) co_return;
        active = true;
        Rest();
    }

    void Rest() {
        SetLayer(layer::kTarget);
        bones->Play(clip::BossClipIdle);
        actionTimerOn = true;
    }

    /// All that shows where she is, but for her figure.
    void SetPresent(bool present) {
        presenceObject->SetActiveRecursively(present);
        for (const Ref<Renderer>& renderer : extraRenderers) renderer->SetEnabled(present);
        presenceMarker->SetLocalX(present ? kMarkerHome : kMarkerAway);
        if (present) {
            // One already humming hums on.
            if (!loopSound) loopSound = AudioController::Play(sound::Boss08SoundPresence);
        } else {
            loopSound.Stop();
            loopSound = {};
        }
    }

    Routine AttackRoutine(bool first) {
        actionTimerOn = false;
        bones->Play(first ? clip::Boss08ClipAttackA : clip::Boss08ClipAttackB, PlayMode::StopAll);
        co_yield Seconds{0.6f};
        AudioController::Play(Random::Value() < 0.5f ? sound::Boss08SoundCastA : sound::Boss08SoundCastB);
        SpawnFor(0.55f, pool::EffectPool, prefab::Boss08PrefabWarp, warpPoint->Position());
        StartRoutine(GroundStrikeRoutine());
        co_yield Seconds{1.32f};

        SetLayer(layer::kDead);
        SetPresent(false);
        AudioController::Play(sound::Boss08SoundWarp);
        co_yield Seconds{1};

        SetPosition({kAppearX.Draw(), kAppearY, kAppearZ.Draw()});
        TurnToHero();
        bones->Play(clip::Boss08ClipReappear);
        SetPresent(true);
        actionTimer = 0;
        AudioController::Play(sound::Boss08SoundWarp);
        co_yield Seconds{0.83f};
        Rest();
    }

    /// It outlives the attack that started it, and her defeat.
    Routine GroundStrikeRoutine() const {
        for (int strike = 0; strike < kStrikes; ++strike) {
            if (strike > 0) co_yield Seconds{0.5f};
            Pool(pool::EffectPool).Spawn(prefab::Boss08PrefabStrike, hero->Position().WithY(kGroundY), kLyingFlat);
        }
    }

    void PlayHitSounds() override {
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        if (Random::Value() >= 0.7f) AudioController::Play(sound::Boss08SoundGrowl);
    }

    void DefeatShudder() override {
        bones->Replay(PickDefeatClip());
        AudioController::Play(sound::Boss08SoundGrowl);
    }

    Routine DefeatRoutine() override {
        StopRoutine(msg::Boss08AttackRoutine);
        actionTimerOn = false;
        resultPanel->resultMode = 3;
        BeginDefeat();
        AudioController::Play(sound::Boss08SoundCry);
        co_yield ConvulseRoutine();

        stage->PlayFigureClip(kBrightFlash);
        stage->Send(msg::BossDefeatMessageG);
        stage->Send(msg::BossVanishMessageA);
        DefeatBlast();
        SetPresent(false);
        SetVisible(false);
        stage->Send(msg::BossDefeatMessageF);
        AudioController::Play(sound::Boss08SoundCry);
        stage->Send(msg::BossVanishMessageB);
        defeatSpot->SetPosition((Position() + kForward * 0.066f).WithY(defeatSpot->Position().y));
        co_yield AftershockRoutine();
        co_yield Seconds{2};
        stage->Send(msg::BossDefeatEndMessage);
    }

    Ref<GameObject> warpPoint, presenceMarker, presenceObject;
    Ref<GameObject> defeatSpot;  ///< What she leaves behind.
    bool actionTimerOn = false;
    float actionTimer = 0, actionInterval = 2;
    AudioObject loopSound;
};

}  // namespace

void RegisterBoss08(ScriptRegistry& registry) { registry.Add<Boss08>(); }

}  // namespace cinder
