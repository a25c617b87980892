#include "game/combat/common.h"
#include "game/enemies/brawler.h"
#include "game/enemies/hit_effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::FighterNClipWindUpD,    clip::FighterNClipAttackD, clip::FighterNClipStagger,
                                   clip::FighterNClipLandStrike, clip::FighterNClipStreak,  clip::FighterNClipTaunt};

constexpr BrawlerTraits kTraits{
    .fighter = {.member = {.dropsForHeroes = true,
                           .attackPicksAtStart = 2,
                           .findsPrefabsAtStart = true,
                           .findsDebrisAtStart = true,
                           .keepsLastStep = true},
                .launches = kThrownLowLaunches,
                .hold = {.loud = true, .throwsInGrace = false},
                .moods = {.alarmAhead = 0.02f},
                .criesWhenStunned = true,
                .heldBarsDodge = true,
                .airBlowThrows = true,
                .soundsOnBodyHits = true,
                .busyClips = kBusyClips},
    .chaseOdds = 0.5f,
    .advance = clip::FighterNClipAdvance,
    .leapSound = sound::FighterNSoundJump,
    .rushSound = sound::FighterNSoundRush,
    .landPace = 1.5f,
    .landSound = sound::FighterNSoundLand,
    .streakAttack = msg::FighterNStreakAttack,
    .streakOffset = {0.015f, 0.09f, 0.03f},
    .jeerChance = 0.7f,
    .jeer = clip::FighterNClipTaunt,
    .jeerSound = sound::FighterNSoundShout,
};

constexpr ClipName kWindUps[] = {clip::EnemyClipWindUpA, clip::EnemyClipWindUpB, clip::EnemyClipWindUpC};
constexpr ClipName kBlows[] = {clip::EnemyClipAttackA, clip::EnemyClipAttackB, clip::EnemyClipAttackC};
constexpr int kWave = 3;  ///< `AttackRoutine`'s argument for the wave; 0 to 2 are the sweeps.
/// The wave is sent from further off, and need not wait for the target to land.
constexpr Approach kWaveApproach{0.42f, 0.43f, 0.01f, true, true};
constexpr float kWaveChance = 0.8f, kWaveHeight = 0.08f;
constexpr float kMarkerAlpha = 0.8f, kMarkerBlink = 0.04f;
constexpr float kFlinchTime = 0.62f, kStaggerTime = 0.7f, kStreakDelay = 0.37f;

/// The harbour thug: sweeps in combos, sends a rolling wave from a step away, leaps on the hero and fights its way
/// out of trouble. It guards now and then, and a guarded blow staggers it. It is the bosun without the finisher.
class EnemyFighterN final : public Brawler {
public:
    /// It stands from the start: only a chase sets the pace of its first steps.
    EnemyFighterN() : Brawler(kTraits) { moveSpeed = 0; }

    static void Describe(ScriptType<EnemyFighterN>& type) {
        using Self = EnemyFighterN;
        type.Include<Brawler>();
        type.Field("blockChance", &Self::blockChance);
        type.Field("itemType", &Self::itemType);
        type.Field("markerSprite", &Self::marker);
        type.On(msg::Start, &Self::Start);
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::Update, &Self::Update);
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        type.On(msg::FighterNStaggerRoutine, &Self::StaggerRoutine);
        type.On(msg::FighterNStreakAttack, &Self::StreakAttack);
        type.On(msg::HeroHitMessage, &Self::Jeer);
        // The launch that its guard meets, as the light blow; a heavy blow goes through any guard.
        type.On(msg::HazardDamageMessageB, [](Self& self, int amount) {
            self.guardedLaunch = true;
            self.TakeBlow(Hit::Heavy, amount);
            self.guardedLaunch = false;
        });
    }

private:
    /// With the family's, what it sends, throws and raises, so that a scene short of one stops as it starts. The
    /// wave winds up and is sent at the pace of the sweeps.
    void Start() {
        Fighter::Start();
        RequirePrefab(pool::EffectPool, prefab::AttackBurstPrefab);
        for (const PrefabName each : {prefab::BrawlerPrefabStreak, prefab::RunDustPrefab})
            RequirePrefab(pool::StagePool, each);
        for (const ClipName each : {clip::FighterNClipWindUpD, clip::FighterNClipAttackD})
            bones->State(each).speed = bones->State(clip::EnemyClipWindUpA).speed;
    }

    void Activate() {
        // Its remains, so that a scene short of them stops as it comes.
        RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
        RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        marker->SetEnabled(false);
        BeginBrawl();
        // A life cut short in a stagger or a flinch leaves neither to the next.
        staggered = false;
        flinchTimer = 0;
    }

    void Update() {
        if (flinchTimer > 0) flinchTimer -= Time::Delta();
        Brawler::Update();
    }

    // Choosing an attack: drawn again as each chance to attack comes.

    void WaitsRanOut(Roaming::RanOut ranOut) override {
        if (ranOut.rest) attackRoll = Random::Value();
        if (ranOut.action) attackRoll = Random::Value();
    }

    void CloseIn() override {
        const bool wave = attackRoll <= kWaveChance;
        const int layerOfTarget = target->Layer();
        if (AimApproach(wave ? kWaveApproach : kBrawlApproach) &&
            (layerOfTarget == layer::kHero || layerOfTarget == layer::kLinkedHero)) {
            if (wave)
                StartWave();
            else
                ChooseSweep();
        }
        Walk();
    }

    /// Busy, it draws nothing.
    void ChooseSweep() {
        EndChase();
        if (clipBusy || leapStrikePending) return;
        StartRoutine(msg::EnemyAttackRoutine, Random::Range(0, 3));
    }

    /// Only a clip holds back the wave.
    void StartWave() {
        if (!clipBusy) StartRoutine(msg::EnemyAttackRoutine, kWave);
    }

    /// The leap ends in a plain blow of the chain, like its sweeps.
    void StrikeOnLanding() override {
        AudioController::Play(sound::FighterNSoundSlash);
        Land(clip::FighterNClipLandStrike, {});
    }

    Routine AttackRoutine(int attack) {
        EndChase();
        if (attack == kWave) {
            co_yield WindUp(clip::FighterNClipWindUpD);
            AudioController::Play(sound::FighterNSoundShout);
            bones->Play(clip::FighterNClipAttackD, PlayMode::StopAll);
            if (const Ref<GameObject> wave =
                    Pool(pool::EffectPool).Spawn(prefab::AttackBurstPrefab, Position() + kUp * kWaveHeight))
                wave->Send(Facing() > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
            roaming.mode = Roaming::Mode::Wander;
            co_return;
        }
        co_yield WindUp(kWindUps[attack]);
        AudioController::Play(sound::FighterNSoundSlash);
        Land(kBlows[attack], {});
    }

    // Guarding.

    /// A light blow, or a launch that meets its guard, may find it on guard: it staggers instead of taking it.
    bool Blocks(Hit hit, [[maybe_unused]] int amount) override {
        guardTriedWhileHeld = false;
        // A burn's tick spoils only a leap's strike.
        if (hit == Hit::Tick)
            leapStrikePending = false;
        else
            BreakOff();
        if ((hit != Hit::Light && !(hit == Hit::Heavy && guardedLaunch)) || flinchTimer > 0) return false;
        if (!staggered) {
            if (Random::Value() >= blockChance || !body.grounded || busy) return false;
            // Held, it cannot guard: the blow lands, and even a heavy one only makes it flinch.
            if (IsHeld()) return guardTriedWhileHeld = true, false;
        }
        RestartRoutine(msg::FighterNStaggerRoutine);
        PlayHitSounds();
        return true;
    }

    bool StaysOnFeet(Hit hit) override { return guardTriedWhileHeld || Brawler::StaysOnFeet(hit); }

    Routine StaggerRoutine() {
        staggered = true;
        stage->ExtendCombo();
        SpawnHitEffects(Chest());
        StopAttacks();
        bones->Play(clip::FighterNClipStagger, PlayMode::StopAll);
        co_yield Seconds{kStaggerTime};
        staggered = false;
    }

    /// A blow that shows cuts its rush short.
    void ShowDamage(int amount, Shown shown) override {
        if (shown != Shown::Tick) rushAudio.Stop();
        Brawler::ShowDamage(amount, shown);
    }

    void ReactOnFeet() override {
        Fighter::ReactOnFeet();
        flinchTimer = kFlinchTime;
    }

    void PlayHitSounds() override {
        if (staggered) {
            AudioController::Play(sound::FighterNSoundStagger);
            return;
        }
        if (Random::Value() > 0.75f && hp >= 0) AudioController::Play(sound::EnemySoundCryA);
        AudioController::Play(Random::Value() <= 0.85f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void Defeat() override {
        NotifyDefeat();
        BreakOnDefeat(0.6f);
        if (Random::Value() > 0.5f) AudioController::Play(sound::EnemySoundCryB);
        hero->CountBossKill();
    }

    /// A mark over it flickers while it blinks out.
    void BeginBlinkOut() override {
        AudioController::Play(sound::FighterNSoundShout);
        marker->SetEnabled(true);
        StartRoutine(MarkerBlinkRoutine());
    }

    Routine MarkerBlinkRoutine() {
        while (true) {
            co_yield Seconds{kMarkerBlink};  // it shows whole for a beat before its first flicker
            marker->SetAlpha(marker->color.a == kMarkerAlpha ? 0 : kMarkerAlpha);
        }
    }

    /// It goes with a crash that shakes the quay: its remains land, turned either way, before its smoke and loot.
    void Vanish() override {
        const Vector3 place = GoBackToPool();
        SpawnBlast(place);
        camera->Shake();
        LeaveSmokeAndLoot(place);
        LeaveRareItem(place, itemType);
    }

    // The volley.

    Routine StreakAttack() {
        if (clipBusy || busy) co_return;
        bones->Play(clip::FighterNClipStreak);
        co_yield Seconds{kStreakDelay};
        StartRoutine(msg::BrawlerPrefabStreak);
        rushAudio = AudioController::Play(sound::FighterNSoundRush);
    }

    Ref<Renderer> marker;
    float blockChance = 0;
    int itemType = 0;      ///< The blade that it rarely leaves.
    float attackRoll = 0;  ///< Most times it walks in to send the wave, else to sweep.
    bool staggered = false;
    bool guardedLaunch = false;  ///< The blow being taken is the launch that its guard meets.
    bool guardTriedWhileHeld = false;
    float flinchTimer = 0;
};

}  // namespace

void RegisterEnemyFighterN(ScriptRegistry& registry) { registry.Add<EnemyFighterN>(); }

}  // namespace cinder
