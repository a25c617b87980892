#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_result_panel.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::Boss01ClipSwipe, clip::Boss01ClipStomp, clip::Boss01ClipLunge};
// Blows only cost it hit points: the suit never staggers. Every blow counts in the combo; only those that may be
// critical, a thrown body's too, ring on the suit; its hit flares are rings, and throw no sparks. Every number,
// critical or not, is shown to the figure and to the suit, which flashes.
constexpr BossTraits kTraits{.number = 1,
                             .look = {.criticalLeaps = false,
                                      .shownToBoth = true,
                                      .sparks = Sparks::None,
                                      .hitRays = prefab::HitEffectPrefabC,
                                      .status = BossTraits{}.look.status},
                             .takesStatuses = false,
                             .wakesWithResultPanel = true,
                             .soundsOnBodyHits = true,
                             .bodyHitsCombo = true,
                             .plainHitsSound = false,
                             .flinches = false,
                             .notifiesDefeat = false,
                             .busyClips = kBusyClips,
                             // It first turns to the hero once it has appeared.
                             .turnsAtStart = false};
constexpr Message kAttacks[] = {msg::Boss01SwipeRoutine, msg::Boss01WaveRoutine, msg::Boss01LungeRoutine};

// It keeps 0.25 to 0.35 from the hero, heading for the point 0.34 away, and never walks in depth.
constexpr float kNearest = 0.25f, kFarthest = 0.35f, kKeepAt = 0.34f, kDeadZone = 0.1f;
constexpr float kAttackEvery = 4, kFarReach = 0.45f;
constexpr float kScanEvery = 0.03f, kScanRadius = 0.4f, kScanBehind = 0.2f, kScanRise = 0.3f;
constexpr float kLungeReach = 0.32f, kSwipeReach = 0.25f;
constexpr float kSlideShare = 0.1f;  ///< Of the gauge's scale, per step at 60 steps a second.
constexpr float kWaveShares[] = {0.9f, 0.6f, 0.3f};
constexpr float kWaveFuse = 0.01f, kWaveBaseLife = 1.36f, kWaveBaseScale = 0.0009820091f;
constexpr int kWhiteOut = 9;

/// The Diver: a flooded diving suit as tall as a mast, that keeps the hero at the length of its harpoon. It lunges
/// with it, or stamps a line of bubbling mines along the ground towards the hero.
class Boss01 final : public Boss {
public:
    Boss01() : Boss(kTraits) {}

    static void Describe(ScriptType<Boss01>& type) {
        type.Include<Boss>();
        type.Field("moveSpeed", &Boss01::moveSpeed);
        type.Field("hitMask", &Boss01::hitMask);
        type.Field("slideGauge", &Boss01::slideGauge);
        type.Field("wavePoint", &Boss01::wavePoint);
        type.Field("marker", &Boss01::marker);
        type.Field("puffPoint", &Boss01::puffPoint);
        type.Field("puffPending", &Boss01::puffPending);
        type.On(msg::Awake, [](Boss01& self) {
            for (const Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag})
                Require<AudioController>(controller);
            self.Awake();
            self.marker->SetLocalX(kMarkerAway);
        });
        type.On(msg::Start, [](Boss01& self) {
            self.hero = Require(tag::PlayerTag);
            self.RequirePrefabs();
            self.Start();
        });
        type.On(msg::AppearRoutine, &Boss01::AppearRoutine);
        type.On(msg::Boss01LungeRoutine, &Boss01::LungeRoutine);
        type.On(msg::Boss01WaveRoutine, &Boss01::WaveRoutine);
        type.On(msg::Boss01SwipeRoutine, &Boss01::SwipeRoutine);
    }

private:
    static constexpr float kMarkerAway = 100, kMarkerBeside = 0.04561678f;

    /// All that it spawns, so that a scene short of one stops it as it starts, before it takes its hit points.
    void RequirePrefabs() const {
        for (const PrefabName each :
             {prefab::DamageNumberPrefab, look.hitRays, prefab::HitEffectPrefabB, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each :
             {prefab::Boss01PrefabWaveBase, prefab::Boss01PrefabWavePiece, prefab::ExplosionPrefab})
            RequirePrefab(pool::EffectPool, each);
        RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
    }

    void Act() override {
        PuffStep();
        Move();
        RefreshBusy();
        if (!busy) FaceHero();
        if (hitScanOn && Elapsed(scanTimer, kScanEvery)) Scan(kLungeReach, false);
        DecideAttack();
    }

    /// A scene can have its valve let off one puff of steam; the wait is drawn afresh each time it runs out.
    void PuffStep() {
        if (!Elapsed(puffTimer, puffInterval)) return;
        // Asked for a puff with no valve to let it off, it would crash here each step, and never walk or attack.
        if (puffPending && puffPoint) {
            if (const Ref<GameObject> puff =
                    Pool(pool::StagePool).Spawn(prefab::StatusEffectPrefabB, puffPoint->Position(), kTilt)) {
                const float scale = puff->LocalScale().x * Random::Range(0.5f, 0.8f);
                puff->SetLocalScale({Random::Range(0, 2) == 0 ? -scale : scale, scale, scale});
            }
            puffPending = false;
        }
        puffInterval = Random::Range(0.1f, 0.15f);
    }

    float HeroDistance() const { return Abs(ToHero().x); }

    /// Level with the hero, it goes on the way of its last step, the lunge's slide included.
    void Move() {
        const float gap = ToHero().x, distance = Abs(gap);
        if (distance > kFarthest || distance < kNearest) {
            if (gap < -kDeadZone)
                moveStep = {gap + kKeepAt, 0, 0};
            else if (gap > kDeadZone)
                moveStep = {gap - kKeepAt, 0, 0};
        } else {
            moveStep.x = 0;
        }
        moveStep = moveStep.Normalized();
        moveStep.x *= moveSpeed;
        moveStep = moveStep * Time::Delta();
        if (!busy) Translate(moveStep);
        // The lunge clip drives the gauge's x scale. Counted per step unscaled, a paused game would slide the boss
        // on and on out of its arena while the clip stood still: the slide follows the frame time.
        if (bones->IsPlaying(clip::Boss01ClipLunge)) {
            moveStep.x = slideGauge->LocalScale().x * kSlideShare * Facing() * Time::Delta() * 60;
            Translate(moveStep);
        }
    }

    /// Edge-on, it turns neither way.
    void FaceHero() {
        const float gap = ToHero().x;
        if (Abs(gap) <= kDeadZone || Heading() == 0 || Sign(gap) == Heading()) return;
        Face(gap);
        marker->SetLocalX(kMarkerBeside * Facing());
    }

    void DecideAttack() {
        if (!busy && !wantFar && !wantNear) attackTimer += Time::Delta();
        const float distance = HeroDistance();
        if (attackTimer >= kAttackEvery) {
            if ((distance > kNearest && distance < kFarReach) || distance > kFarReach) {
                wantFar = true;
                attackTimer = 0;
            } else if (distance < kNearest) {
                wantNear = true;
                attackTimer = 0;
            }
        }
        if (wantFar && distance < kFarReach) {
            StopRoutines(kAttacks);
            StartRoutine(Random::Range(1, 3) == 1 ? msg::Boss01WaveRoutine : msg::Boss01LungeRoutine);
        }
        if (wantNear) {
            StopRoutines(kAttacks);
            StartRoutine(msg::Boss01LungeRoutine);
        }
    }

    void BeginAttack(ClipName clip) {
        wantFar = wantNear = false;
        for (const ClipName each : kBusyClips) bones->Stop(each);
        bones->Play(clip);
    }

    /// One sweep of the harpoon, which strikes the hero, his allies and any enemy in the way.
    void Scan(float reach, bool counts) const {
        const float side = Facing();
        const Vector3 origin = Position() + kLeft * (kScanBehind * side);
        for (const RaycastHit& hit :
             Physics::SphereCastAll(origin, kScanRadius, {side, kScanRise, 0}, reach, hitMask)) {
            const Collider& struck = *hit.collider;
            // It stands on a layer that it strikes, inside its own sweep, or it would strike itself.
            if (struck.Object().Pointer() == Object().Pointer()) continue;
            const int damage = Random::Range(4, 6);
            const int layer = struck.Layer();
            if (layer == layer::kHero) {
                struck.Send(side > 0 ? msg::HeroDamageMessageD : msg::HeroDamageMessageC, damage);
            } else if (layer == layer::kAlly || layer == layer::kTarget) {
                struck.Send(side > 0 ? msg::HitSideBMessage : msg::HitSideAMessage);
                const Message blow = layer == layer::kTarget ? msg::DamageMessageD
                                     : side > 0              ? msg::DamageMessageB
                                                             : msg::DamageMessage;
                struck.Send(blow, damage);
            } else {
                continue;
            }
            if (counts) struck.Send(msg::HitCountMessage, 1);
        }
    }

    Routine LungeRoutine() {
        BeginAttack(clip::Boss01ClipLunge);
        AudioController::Play(sound::Boss01SoundLunge);
        co_yield Seconds{0.68f};
        hitScanOn = true;
        marker->SetLocalX(kMarkerAway);
        co_yield Seconds{0.15f};
        hitScanOn = false;
    }

    Routine WaveRoutine() {
        BeginAttack(clip::Boss01ClipStomp);
        AudioController::Play(sound::Boss01SoundWaveWindUp);
        co_yield Seconds{0.76f};
        AudioController::Play(sound::Boss01SoundWave);
        camera->ShakeClipB();
        const Vector3 place = wavePoint->Position();
        const auto base = SpawnFor(kWaveBaseLife, pool::EffectPool, prefab::Boss01PrefabWaveBase, place, kTilt);
        if (base) base->SetScaleX(kWaveBaseScale * Facing());
        const float distance = HeroDistance();
        for (int piece = 0; piece < 3; ++piece) {
            const Ref<GameObject> mine = Pool(pool::EffectPool).Spawn(prefab::Boss01PrefabWavePiece, place);
            if (!mine) continue;
            mine->Send(Facing() > 0 ? msg::MoveRightAtSpeed : msg::MoveLeftAtSpeed, distance * kWaveShares[piece]);
            mine->Send(msg::SetBounceLimit, piece);
            mine->Send(msg::SetFuseTime, kWaveFuse);
        }
    }

    Routine SwipeRoutine() {
        BeginAttack(clip::Boss01ClipSwipe);
        co_yield Seconds{0.9f};
        Scan(kSwipeReach, true);
    }

    Routine AppearRoutine() {
        SetVisible(true);
        SetLayer(layer::kTarget);
        active = true;
        marker->SetLocalX(-kMarkerBeside);
        loopA = AudioController::Play(sound::Boss01SoundLoopA);
        loopB = AudioController::Play(sound::Boss01SoundLoopB);
        co_yield Seconds{1.5f};
        AudioController::Play(sound::Boss01SoundAppearEnd);
    }

    void PlayHitSounds() override {
        for (const SoundId hit : {sound::EnemySoundHitA, sound::EnemySoundHitB, sound::EnemySoundHitC})
            AudioController::Play(hit);
        if (Random::Value() > 0.5f) AudioController::Play(sound::EnemySoundLand);
    }

    void DefeatShudder() override { bones->Replay(clip::BossClipDefeatA); }

    Routine DefeatRoutine() override {
        loopA.Stop();
        loopB.Stop();
        // The result panel learns it ends on a boss's defeat before it counts the score.
        resultPanel->resultMode = 3;
        BeginDefeat({sound::Boss01SoundVoice, sound::Boss01SoundDefeat});
        StopRoutines(kAttacks);
        hitScanOn = false;
        co_yield ConvulseRoutine();

        stage->PlayFigureClip(kWhiteOut);
        DefeatBlast();
        AudioController::Play(sound::Boss01SoundCollapse);
        AudioController::Play(sound::Boss01SoundVoice);
        SetLayer(layer::kDead);
        for (const Ref<Renderer>& renderer : extraRenderers) renderer->SetEnabled(false);
        marker->SetPosition(kOne * kMarkerAway);
        bones->Stop(clip::BossClipDefeatA);
        bones->Play(clip::Boss01ClipCollapse);
        co_yield Seconds{0.2f};
        DefeatBlast();
        co_yield Seconds{0.2f};
        AudioController::Play(sound::Boss01SoundLand);
        DefeatBlast();
        co_yield Seconds{0.2f};
        DefeatBlast();
        stage->Send(msg::BossDefeatMessageF);
        co_yield Seconds{1};
        stage->Send(msg::BossDefeatMessageG);
        co_yield Seconds{1};
        hero->Send(msg::HeroVictoryMessage);
        co_yield Seconds{1.5f};
        resultPanel->StartRoutine(msg::PlayResult);
    }

    float moveSpeed = 0.1f;
    LayerMask hitMask = LayerMask::Of(layer::kHero, layer::kAlly, layer::kTarget);
    Ref<GameObject> slideGauge, wavePoint;
    Ref<GameObject> marker;  ///< Its lamp's pool of light, beside it.
    Ref<GameObject> puffPoint;
    bool puffPending = false;
    float puffTimer = 0, puffInterval = 0.1f;

    Vector3 moveStep;
    float attackTimer = 0, scanTimer = 0;
    bool wantFar = false, wantNear = false, hitScanOn = false;
    AudioObject loopA, loopB;
};

}  // namespace

void RegisterBoss01(ScriptRegistry& registry) { registry.Add<Boss01>(); }

}  // namespace cinder
