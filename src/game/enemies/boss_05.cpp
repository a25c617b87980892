#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/enemies/defeat_timeline.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

// A blow that empties it while it stamps or charges waits for the attack to bring it down.
constexpr ClipName kSteadyClips[] = {clip::Boss05ClipStomp, clip::Boss05ClipCharge};
// Its blows land anywhere about its broad flank, sparks and all, a little in front of it. It draws its spot from right
// to left and from high to low.
constexpr BossTraits kTraits{
    .number = 5,
    .look = {.criticalLeaps = false, .criticalToModel = true, .spread = -0.07f, .rise = -0.02f, .depth = -0.263f},
    .takesStatuses = false,
    .soundsOnBodyHits = true,
    .bodyHitsCombo = true,
    .airHitsPlain = true,
    .stillsHero = false,
    .tellsHeroSide = false,
    .flinches = false,
    .notifiesDefeat = false,
    .fallsAtTheBlow = true,
    .steadyClips = kSteadyClips,
    .blastsAtModel = true,
    .stilledCues = {}};
constexpr Message kAttacks[] = {msg::Boss05EmitRoutine, msg::Boss05TripleShot, msg::Boss05ChargeRoutine,
                                msg::Boss05MixedAttackRoutine};
// The cues of its defeat's first beat, in order.
constexpr Message kDefeatCues[] = {msg::HideControlsMessage, msg::StageCueMessageA, msg::Boss05DefeatCueMessage,
                                   msg::StageCueMessageF, msg::StageCueMessageB};

// It lands at one of two fixed spots, and its charges start beyond the edges of its one-screen ground.
constexpr float kLandLeft = 0.104f, kLandRight = 0.768f, kEnterLeft = -0.77f, kEnterRight = 1.78f;
constexpr float kShakeFrom = -0.6f, kShakeTo = 1.6f, kShockwaveX = 1.152223f, kGoneX = 2;
constexpr float kEffectTime = 0.12f, kBackStepRate = 0.3f;
constexpr float kFloorScale = 0.2539572f;
constexpr Vector3 kDustPlace{0, 0.371f, -0.636f};
constexpr float kChargeDustAhead = 0.13f, kChargeDustY = 0.258f, kChargeDustZ = -0.475f;
constexpr float kShotY = 0.266f, kShotZ = -0.455f, kShotGap = 0.1f, kShotAim = 0.25f;
constexpr float kSweepHeight = 0.1f, kMeleeRadius = 0.2f, kChargeRadius = 0.11f, kChargeReach = 0.6f;
constexpr int kBlowLeast = 6, kBlowPast = 8;
constexpr int kIntervalLeast = 4, kIntervalPast = 6;

/// The Bellows Ram, a clockwork ram with a furnace for a heart. It leaps out of sight and stamps down beside the
/// hero, rains cinders on him from above, charges horns-first across the ground and roars out its furnace's sparks.
class Boss05 final : public Boss {
public:
    Boss05() : Boss(kTraits) {}

    static void Describe(ScriptType<Boss05>& type) {
        using T = Boss05;
        type.Include<Boss>();
        type.Field("emitPoint", &T::emitPoint);
        type.Field("emitInterval", &T::emitInterval);
        type.Field("emitDuration", &T::emitDuration);
        type.Field("walkSpeed", &T::walkSpeed);
        type.Field("chargeSpeed", &T::chargeSpeed);
        type.Field("sweepDistance", &T::sweepDistance);
        type.Field("shockwaveHitDelay", &T::shockwaveHitDelay);
        type.Field("hitMask", &T::hitMask);
        type.On(msg::Awake, [](T& self) {
            self.Awake();
            self.ownAnimation = self.Get<Animation>();
            self.driftBone = self.Object()->FindDescendant(object::Boss05DriftMarker);
        });
        type.On(msg::Start, [](T& self) {
            self.RequireHitAndBlastPrefabs();
            for (const PrefabName each :
                 {prefab::Boss05PrefabDust, prefab::Boss05PrefabShockwave, prefab::Boss05PrefabChargeDust,
                  prefab::Boss05PrefabShot, prefab::Boss05PrefabEmit})
                RequirePrefab(pool::EffectPool, each);
            // Unlike the bosses that walk to the hero, it keeps the way its scene faced it until it first lands.
            self.hero = Require(tag::PlayerTag);
            self.maxHp = self.hp;
        });
        type.On(msg::ShockwaveRoutine, &T::ShockwaveRoutine);
        type.On(msg::EntranceRoutine, &T::EntranceRoutine);
        type.On(msg::Boss05EmitRoutine, &T::EmitRoutine);
        type.On(msg::Boss05TripleShot, &T::TripleShot);
        type.On(msg::Boss05ChargeRoutine, &T::ChargeRoutine);
        type.On(msg::Boss05MixedAttackRoutine, &T::MixedAttackRoutine);
    }

private:
    float Dt() const { return Time::Delta(); }
    bool Defeated() const { return hp < 1; }
    bool FacesRight() const { return Facing() > 0; }
    void SetX(float x) { SetPosition(Position().WithX(x)); }

    void Act() override {
        if (!busy && (actionTimer += Dt()) >= actionInterval) PickAttack();
        const float ahead = FacesRight() ? 1.f : -1.f;
        if (walking) Translate(kRight * (ahead * Dt() * walkSpeed));
        // The drift bone's scale is the speed of its step back, away from where it faces.
        if (bones->IsPlaying(clip::Boss05ClipBackStep))
            Translate(kRight * (-ahead * driftBone->LocalScale().x * kBackStepRate * Dt()));
        if (bones->IsPlaying(clip::Boss05ClipCharge)) Charge(ahead);
        if (bones->IsPlaying(clip::Boss05ClipEmit) && Elapsed(emitTimer, emitInterval))
            Pool(pool::EffectPool).Spawn(prefab::Boss05PrefabEmit, emitPoint->Position(), kTilt);
    }

    void PickAttack() {
        const float roll = Random::Value();
        StartRoutine(roll >= 0.7f   ? msg::Boss05EmitRoutine
                     : roll < 0.25f ? msg::Boss05TripleShot
                     : roll < 0.5f  ? msg::Boss05ChargeRoutine
                                    : msg::Boss05MixedAttackRoutine);
        actionTimer = 0;
        actionInterval = static_cast<float>(Random::Range(kIntervalLeast, kIntervalPast));
    }

    /// One step of a charge: it runs on, shakes the ground while it is in sight, and kicks up dust that strikes.
    void Charge(float ahead) {
        Translate(kRight * (ahead * Dt() * chargeSpeed));
        if (Elapsed(shakeTimer, kEffectTime) && kShakeFrom < Position().x && Position().x < kShakeTo)
            camera->ShakeClipA();
        if (!Elapsed(dustTimer, kEffectTime)) return;
        const Vector3 place{Position().x - ahead * kChargeDustAhead, kChargeDustY, kChargeDustZ};
        SpawnFor(0.55f, pool::EffectPool, prefab::Boss05PrefabChargeDust, place, kTilt)->SetScaleX(ahead * kFloorScale);
        ChargeHit();
    }

    Vector3 SweepOrigin() const { return Position().WithY(kGroundY + kSweepHeight); }

    static int BlowDamage() { return Random::Range(kBlowLeast, kBlowPast); }

    /// Its stamp strikes both ways at once.
    void MeleeHit() const {
        for (const float side : {1.f, -1.f})
            for (const RaycastHit& hit :
                 Physics::SphereCastAll(SweepOrigin(), kMeleeRadius, kRight * side, sweepDistance, hitMask))
                hit.collider->Send(side > 0 ? msg::HeroDamageMessageD : msg::HeroDamageMessageC, BlowDamage());
    }

    /// The horns, ahead of a charge, knock the hero down.
    void ChargeHit() const {
        const bool left = !FacesRight();
        for (const RaycastHit& hit : Physics::SphereCastAll(SweepOrigin(), kChargeRadius, left ? kLeft : kRight,
                                                            kChargeReach * sweepDistance, hitMask))
            hit.collider->Send(left ? msg::HeroDamageMessageE : msg::HeroDamageMessageF, BlowDamage());
    }

    // The steps that its routines share.

    void ImpactDust() const {
        const Ref<GameObject> dust =
            SpawnFor(0.8f, pool::EffectPool, prefab::Boss05PrefabDust, kDustPlace.WithX(Position().x), kTilt);
        if (Random::Range(1, 3) == 1) dust->SetScaleX(-dust->LocalScale().x);
    }

    void Impact() const {
        camera->Shake();
        stage->Send(msg::ImpactCueMessage);
        ImpactDust();
    }

    void SecondImpact() const {
        ImpactDust();
        camera->Shake();
        stage->Send(msg::ImpactEndCueMessage);
        AudioController::Play(sound::Boss05SoundImpact);
    }

    void ShockwaveEffect(float scaleX) const {
        SpawnFor(0.93f, pool::EffectPool, prefab::Boss05PrefabShockwave, kDustPlace.WithX(Position().x), kTilt)
            ->SetScaleX(scaleX);
    }

    /// It comes down at one of its two spots, facing the other.
    void SidePick() {
        const bool left = Random::Value() <= 0.5f;
        SetX(left ? kLandLeft : kLandRight);
        Face(left ? 1.f : -1.f);
    }

    /// It comes back from beyond the other edge, facing back across the ground.
    void ReEntry() {
        const bool wasRunningRight = FacesRight();
        Face(wasRunningRight ? -1.f : 1.f);
        SetX(wasRunningRight ? kEnterRight : kEnterLeft);
    }

    /// Three cinders fall around the hero; it comes down where the middle one fell. Returns that place.
    float ShotVolley() const {
        const float aim = hero->Position().x + Random::Range(kShotAim, -kShotAim);
        for (const float offset : {-kShotGap, 0.f, kShotGap})
            Pool(pool::EffectPool).Spawn(prefab::Boss05PrefabShot, {aim + offset, kShotY, kShotZ}, kTilt);
        AudioController::Play(sound::Boss05SoundWhoosh);
        return aim;
    }

    void Leap() {
        busy = true;
        bones->StopAll();
        bones->Play(clip::Boss05ClipJump);
        AudioController::Play(sound::Boss05SoundJump);
        AudioController::Play(sound::Boss05SoundWhoosh);
    }

    void StandReady() {
        bones->Play(clip::BossClipIdle);
        bones->Play(clip::Boss05ClipStance);
    }

    /// The end of a leaping or charging attack: it drops in again, unless it is beaten.
    void EndAttack() {
        busy = false;
        if (hp > 0)
            StartRoutine(DropInRoutine());
        else
            LandAndCollapse();
    }

    void LandAndCollapse() {
        if (ClaimDefeat()) StartRoutine(LandAndCollapseRoutine());
    }

    // Its routines.

    /// Its stage's opening: the stamp that throws the hero off his feet.
    Routine ShockwaveRoutine() {
        // A boss waits hidden until it is called in, here beyond the right wall: it shows as it comes.
        SetVisible(true);
        SetX(kShockwaveX);
        ownAnimation->Play(clip::Boss05ClipQuake);
        bones->Play(clip::Boss05ClipStomp);
        AudioController::Play(sound::Boss05SoundImpact);
        AudioController::Play(sound::Boss05SoundCry);
        Impact();
        ShockwaveEffect(-kFloorScale);
        co_yield Seconds{shockwaveHitDelay};
        hero->Send(msg::ShockwaveHitMessage);
        co_yield Seconds{0.7f - shockwaveHitDelay};
        SecondImpact();
    }

    /// It drops in at its right-hand spot, and the fight begins.
    Routine EntranceRoutine() {
        SetVisible(true);
        AudioController::Play(sound::Boss05SoundDropIn);
        co_yield Seconds{0.6f};
        SetX(kLandRight);
        Impact();
        bones->Play(clip::Boss05ClipLanding);
        co_yield Seconds{0.6f};
        StandReady();
        active = true;
    }

    Routine DropInRoutine() {
        AudioController::Play(sound::Boss05SoundDropIn);
        co_yield Seconds{0.6f};
        SidePick();
        Impact();
        bones->Play(clip::Boss05ClipLanding);
        SetLayer(layer::kTarget);
        co_yield Seconds{0.6f};
        StandReady();
    }

    /// It stamps down facing the hero and slides on a little; then it is out of reach until it leaps again.
    Routine LandingRoutine() {
        Face(Position().x <= hero->Position().x ? 1.f : -1.f);
        bones->StopAll();
        bones->Play(clip::Boss05ClipStomp);
        AudioController::Play(sound::Boss05SoundImpact);
        AudioController::Play(sound::Boss05SoundLanding);
        walking = true;
        SetLayer(layer::kTarget);
        Impact();
        ShockwaveEffect(FacesRight() ? kFloorScale : -kFloorScale);
        MeleeHit();
        co_yield Seconds{0.7f};
        SecondImpact();
        walking = false;
        SetLayer(layer::kDead);
    }

    Routine TripleShot() {
        Leap();
        co_yield Seconds{1};
        StartRoutine(LandingRoutine());
        co_yield Seconds{2};
        for (int round = 0; round < 3; ++round) {
            if (Defeated()) {
                LandAndCollapse();
                co_return;
            }
            const float aim = ShotVolley();
            co_yield Seconds{1};
            SetX(aim);
            StartRoutine(LandingRoutine());
            co_yield Seconds{2};
        }
        EndAttack();
    }

    /// Four passes, each from beyond one edge to beyond the other.
    Routine ChargeRoutine() {
        busy = true;
        SetLayer(layer::kTarget);
        bones->StopAll();
        bones->Play(clip::Boss05ClipStance);
        bones->Play(clip::Boss05ClipBackStep);
        AudioController::Play(sound::Boss05SoundJump);
        AudioController::Play(sound::Boss05SoundWhoosh);
        co_yield Seconds{1};
        bones->StopAll();
        bones->Play(clip::Boss05ClipCharge);
        AudioController::Play(sound::Boss05SoundCry);
        AudioController::Play(sound::Boss05SoundCharge);
        co_yield Seconds{2.3f};
        for (const float pass : {2.3f, 2.3f, 3.f}) {
            if (Defeated()) {
                LandAndCollapse();
                co_return;
            }
            ReEntry();
            AudioController::Play(sound::Boss05SoundCharge);
            if (Random::Value() >= 0.5f) AudioController::Play(sound::Boss05SoundCry);
            co_yield Seconds{pass};
        }
        EndAttack();
    }

    /// One move of the mixed attack: a volley and a stamp where it fell, or a charge from beyond an edge.
    Routine RandomMoveRoutine() {
        const bool volley = Random::Value() < 0.5f;
        if (Defeated()) {
            LandAndCollapse();
            co_return;
        }
        if (volley) {
            const float aim = ShotVolley();
            co_yield Seconds{1};
            SetX(aim);
            StartRoutine(LandingRoutine());
            co_return;
        }
        SetLayer(layer::kTarget);
        ReEntry();
        bones->StopAll();
        bones->Play(clip::Boss05ClipCharge);
        AudioController::Play(sound::Boss05SoundCharge);
        if (Random::Value() >= 0.5f) AudioController::Play(sound::Boss05SoundCry);
    }

    Routine MixedAttackRoutine() {
        Leap();
        co_yield Seconds{1};
        StartRoutine(LandingRoutine());
        co_yield Seconds{2.5f};
        for (const float wait : {2.5f, 2.5f, 2.5f, 3.f}) {
            StartRoutine(RandomMoveRoutine());
            co_yield Seconds{wait};
        }
        EndAttack();
    }

    /// It stands and roars; sparks pour from its furnace, and its stage hears that the roar began and ended.
    Routine EmitRoutine() {
        busy = true;
        SetLayer(layer::kTarget);
        emitTimer = emitInterval;
        bones->Play(clip::Boss05ClipEmit);
        stage->Send(msg::EmitStartCueMessage);
        AudioController::Play(sound::Boss05SoundCry);
        loopSound = AudioController::Play(sound::Boss05SoundEmit);
        co_yield Seconds{emitDuration};
        stage->Send(msg::EmitEndCueMessage);
        bones->StopAll();
        StandReady();
        busy = false;
    }

    /// What both collapses begin with.
    void GoDown() {
        active = false;
        alive = false;
        StopRoutines(kAttacks);
        SetLayer(layer::kDead);
        stage->Send(msg::BossDefeatMessageA);
        stage->Send(msg::EmitEndCueMessage);
    }

    void Collapse() {
        bones->StopAll();
        bones->Play(clip::Boss05ClipDefeat);
        ownAnimation->Play(clip::Boss05ClipFallen);
        loopSound.Stop();
        StartRoutine(BurstsRoutine());
    }

    /// Beaten on its feet, it collapses where it stands.
    Routine DefeatRoutine() override {
        GoDown();
        Collapse();
        co_yield Seconds{7.13f};
        SetX(kGoneX);
        stage->Send(msg::StageCueMessageC);
    }

    /// Beaten in an attack, it drops in a last time and collapses as it lands.
    Routine LandAndCollapseRoutine() {
        GoDown();
        AudioController::Play(sound::Boss05SoundDropIn);
        co_yield Seconds{0.6f};
        SidePick();
        Impact();
        bones->StopAll();
        bones->Play(clip::Boss05ClipCollapseLanding);
        co_yield Seconds{0.4f};
        Collapse();
        co_yield Seconds{7.13f};
        stage->Send(msg::StageCueMessageC);
        SetX(kGoneX);
    }

    /// Eighteen bursts in 3.7 s, then the end of its defeat for the stage.
    Routine BurstsRoutine() {
        for (const Message cue : kDefeatCues) stage->Send(cue);
        AudioController::Play(sound::Boss05SoundDefeat);
        StartRoutine(DeathAchievement());
        AudioController::Play(sound::Boss05SoundDefeatB);
        co_yield ConvulseRoutine();
        stage->Send(msg::StageCueMessageC);
        stage->PlayFigureClip(kFigureClipLast);
        DefeatBlast();
        AudioController::Play(sound::Boss05SoundDefeatEnd);
        co_yield Seconds{1.5f};
        stage->Send(msg::DefeatEndCueMessage);
    }

    /// Its defeat clip plays on through the bursts.
    void DefeatShudder() override {}

    void PlayHitSounds() override {
        AudioController::Play(Random::Value() > 0.8f ? sound::Boss05SoundHeavyHit : sound::Boss05SoundHit);
        AudioController::Play(sound::Boss05SoundHitImpact);
    }

    static constexpr int kFigureClipLast = 3;

    Ref<Animation> ownAnimation;
    Ref<GameObject> driftBone, emitPoint;
    float emitInterval = 0, emitDuration = 0;
    float walkSpeed = 0, chargeSpeed = 0, sweepDistance = 0, shockwaveHitDelay = 0;
    LayerMask hitMask = kAllLayers;

    float actionTimer = 0, actionInterval = 0;
    float shakeTimer = 0, dustTimer = 0, emitTimer = 0;
    bool walking = false;
    AudioObject loopSound;
};

}  // namespace

void RegisterBoss05(ScriptRegistry& registry) { registry.Add<Boss05>(); }

}  // namespace cinder
