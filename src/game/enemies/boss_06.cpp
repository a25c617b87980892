#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_result_panel.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::Boss06ClipStrike, clip::Boss06ClipLeap, clip::Boss06ClipChargeWindUp,
                                   clip::Boss06ClipCharge, clip::Boss06ClipSummon};
// Blows show on him only as numbers, sparks and his grunts: he never flinches.
// His collapse thuds and shakes, but its blasts are silent. He stands in sight, waiting, until his entrance.
constexpr BossTraits kTraits{.number = 6,
                             .look = kSteadyHitLook,
                             .hiddenTillItAppears = false,
                             .flinches = false,
                             .busyClips = kBusyClips,
                             .countsScoreItself = true,
                             .blastsSound = false};

constexpr float kSpacing = 0.27f, kWalkSpeed = 0.18f, kGaitClipSpeed = 1.28f, kGaitFade = 0.1f;
constexpr float kRootMotionSpeed = 0.7f;
constexpr float kStepHeight = 6;  ///< Pixels above the ground at which a foot counts as lifted.
constexpr float kReadyWindow = 3, kLeapTime = 1.23f, kLeapRadius = 0.25f, kLandingPower = 1.2f;
constexpr float kChargeWindUp = 1.6f, kChargePass = 2.3f, kBeyondWall = 0.2f;
constexpr int kChargePasses = 5, kMarkers = 5;
constexpr float kMarkerSpread = 0.6f, kMarkerDepthMargin = 0.05f, kMarkerHeight = 0.2f;
constexpr Vector3 kMarkerOffset{0.16f, 0, 0.098f}, kLandingOffset{-0.026f, -0.0156f, 0.038f};
constexpr float kAnchorA = 0.024f, kAnchorB = -0.0413f;

/// The Drover: an iron ox on two legs, with a driving horn. He butts and tosses, calls down snares, leaps on the
/// hero, and now and then charges from wall to wall at the hero's depth.
class Boss06 final : public Boss {
public:
    Boss06() : Boss(kTraits) { attackPower = 8; }

    static void Describe(ScriptType<Boss06>& type) {
        using Self = Boss06;
        type.Include<Boss>();
        type.Field("rootMover", &Self::rootMover);
        type.Field("footMarker", &Self::footMarker);
        type.Field("stepAnimation", &Self::stepAnimation);
        type.Field("sideAnchorA", &Self::sideAnchorA);
        type.Field("sideAnchorB", &Self::sideAnchorB);
        type.Field("verticalDrift", &Self::verticalDrift);
        type.Field("dust", &Self::dust);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        for (const Message cue : {msg::EntranceMessage, msg::AppearRoutine}) type.On(cue, &Self::IntroRoutine);
        type.On(msg::Boss06StrikeRoutine, &Self::StrikeRoutine);
        type.On(msg::Boss06MarkerRoutine, &Self::MarkerRoutine);
        type.On(msg::Boss06LeapRoutine, &Self::LeapRoutine);
        type.On(msg::Boss06ChargeRoutine, &Self::ChargeRoutine);
        type.On(msg::Boss06ChargeTurnRoutine, &Self::ChargeTurnRoutine);
        type.On(msg::Boss06PuffDust, &Self::PuffDust);
        type.On(msg::PlayEntranceClipA, [](Self& self) { self.bones->Play(clip::Boss06ClipEntranceA); });
        type.On(msg::PlayEntranceClipB, [](Self& self) { self.bones->Play(clip::Boss06ClipEntranceB); });
        // His shadow and lamplight go while the entrance has him off the ground, and come back as he lands.
        type.On(msg::PartsActionA, [](Self& self) { self.ShowGroundParts(false); });
        type.On(msg::PartsActionB, [](Self& self) { self.ShowGroundParts(true); });
    }

private:
    void Awake() {
        Boss::Awake();
        leftWall = Require(object::LeftWallMarker);
        rightWall = Require(object::RightWallMarker);
        nearMark = Find(object::DepthMarkerA);
        farMark = Find(object::DepthMarkerB);
    }

    void Start() {
        hero = Require(tag::PlayerTag);
        RequirePrefabs();
        Boss::Start();
        FaceHero();
        bones->AddUserTrigger(this);
    }

    void RequirePrefabs() const {
        RequireHitAndBlastPrefabs();
        RequirePrefab(pool::StagePool, prefab::LandingImpact);
        RequirePrefab(pool::EffectPool, prefab::Boss06PrefabMarker);
        for (const PrefabName each : {prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
    }

    /// His clips kick up dust where his weight comes down.
    void PuffDust() {
        dust->emissionRate = 30;
        dust->startSize = Random::Range(0.04f, 0.05f);
        dust->Play();
    }

    void ShowGroundParts(bool shown) const {
        for (const Ref<Renderer>& part : extraRenderers) part->SetEnabled(shown);
    }

    void Act() override {
        if (!busy) ChooseMoveClip();
        CheckFootstep();
        Translate(Vector3{-Facing() * rootMover->LocalScale().x * kRootMotionSpeed, verticalDrift, 0} * Time::Delta());
        if (!busy) {
            FaceHero();
            Approach();
        }
        ChargeStep();
        if (!rushBusy && leaping) moveStep = FlightStep();
        RunReadiness();
        RefreshBusy();
        rushBusy = bones->IsPlaying(clip::Boss06ClipChargeWindUp) || bones->IsPlaying(clip::Boss06ClipCharge);
        UpdateStatus();
    }

    /// Turns, and keeps the two side anchors on the hero's side.
    void FaceHero() {
        const float side = ToHero().x;
        if (side == 0) return;
        Face(side);
        sideAnchorA->SetLocalX(kAnchorA * Sign(side));
        sideAnchorB->SetLocalX(kAnchorB * Sign(side));
    }

    /// Its gait follows its last step, whether the walk's, the leap's or the charge's.
    void ChooseMoveClip() {
        if (moveStep.x == 0 && moveStep.z == 0) return bones->CrossFade(clip::BossClipIdle, kGaitFade);
        bones->CrossFade(clip::BossClipWalk, kGaitFade);
        walkSpeed = kWalkSpeed;
        if (moveStep.x != 0) bones->State(clip::BossClipWalk).speed = kGaitClipSpeed * Sign(moveStep.x) * Facing();
    }

    /// The foot marker follows the front foot; a step lands as it comes down.
    void CheckFootstep() {
        if (!bones->IsPlaying(clip::BossClipWalk)) return;
        const float height = footMarker->LocalPosition().y;
        if (footArmed && height <= kStepHeight) {
            stepAnimation->Replay(clip::Boss06ClipStep);
            AudioController::Play(sound::Boss06SoundStep);
            footArmed = false;
        } else if (!footArmed && height > kStepHeight) {
            footArmed = true;
        }
    }

    void Approach() {
        const Vector3 gap = ToHero();
        const float dx = Abs(gap.x), dz = Abs(gap.z);
        if (dx >= 0.1f && dx <= 0.28f && dz <= 0.02f)
            moveStep = {};
        else if (gap.x != 0)
            moveStep = {gap.x - Sign(gap.x) * kSpacing, 0, gap.z};

        if (hero->Layer() == layer::kHero) {
            if (dx <= 0.28f && dz < 0.02f && strike.ready) StartAttack(msg::Boss06StrikeRoutine);
            if (dx <= 0.6f && markers.ready) StartAttack(msg::Boss06MarkerRoutine);
            if (leap.ready) StartAttack(msg::Boss06LeapRoutine);
        }
        const Vector3 aim = moveStep.Normalized();
        moveStep = (aim * walkSpeed).WithY(aim.y + verticalDrift) * Time::Delta();
        if (!busy) Translate(moveStep);
    }

    // Busy is read as the last step left it, so the readiness step of this frame may still arm the next attack.
    void StartAttack(Message attack) {
        if (!busy) StartRoutine(attack);
    }

    /// Free time arms one attack at a time; an armed attack that is not used within three seconds lapses.
    void RunReadiness() {
        const float dt = Time::Delta();
        const auto armed = [this] { return strike.ready || markers.ready || leap.ready; };
        const bool free = !rushBusy && !busy;
        if (!armed() && free)
            for (float* timer : {&strike.timer, &markers.timer, &chargeTimer, &leap.timer}) *timer += dt;
        if (armed() && (readyWindowTimer += dt) >= kReadyWindow)
            for (Readiness* attack : {&strike, &markers, &leap})
                if (attack->ready) attack->Clear();
        strike.interval = static_cast<float>(Random::Range(1, 2));
        markers.interval = static_cast<float>(Random::Range(3, 6));
        leap.interval = static_cast<float>(Random::Range(4, 6));
        // An attack that lapsed just now leaves room for another to arm in the same step.
        if (!armed() && free && !strike.Ripen() && !markers.Ripen()) leap.Ripen();
        if (chargeTimer >= static_cast<float>(Random::Range(10, 18)) && !busy) {
            StartRoutine(msg::Boss06ChargeRoutine);
            chargeTimer = 0;
        }
    }

    // The attacks.

    /// A butt of the horn, thrust up and forwards.
    Routine StrikeRoutine() {
        strike.ready = false;
        readyWindowTimer = 0;
        bones->Play(clip::Boss06ClipStrike, PlayMode::StopAll);
        AudioController::Play(sound::Boss06SoundWindUp);
        co_yield Seconds{0.69f};
        AudioController::Play(sound::Boss06SoundStrikeA);
        AudioController::Play(sound::Boss06SoundStrikeB);
        camera->ShakeClipB();
        const float side = Facing();
        const Vector3 origin = Position() + Vector3{-0.15f * side, side > 0 ? 0.15f : 0.1f, 0};
        for (const RaycastHit& hit : Physics::SphereCastAll(origin, 0.1f, {side, 0.3f, 0}, 0.6f, attackMask)) {
            const Collider& victim = *hit.collider;
            if (victim.Layer() == layer::kHero) {
                victim.Send(side > 0 ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, StrikeDamage());
            } else if (victim.Layer() == layer::kAlly) {
                victim.Send(side > 0 ? msg::HitSideBMessage : msg::HitSideAMessage);
                victim.Send(msg::DamageMessage, StrikeDamage());
            } else {
                continue;
            }
            victim.Send(msg::HitCountMessage, 1);
        }
    }

    int StrikeDamage() const { return Random::Range(attackPower - 1, attackPower + 2); }

    /// Five snares thrown round the hero, one beat apart.
    Routine MarkerRoutine() {
        StopRoutine(msg::Boss06StrikeRoutine);
        markers.ready = false;
        readyWindowTimer = 0;
        AudioController::Play(sound::Boss06SoundWindUp);
        AudioController::Play(sound::Boss06SoundShout);
        bones->Play(clip::Boss06ClipSummon, PlayMode::StopAll);
        co_yield Seconds{0.83f};
        for (int i = 1; i <= kMarkers; ++i) {
            AudioController::Play(sound::Boss06SoundStrikeA);
            camera->Shake();
            ThrowMarker();
            co_yield Seconds{i < kMarkers ? 0.33f : 0.51f};
        }
        bones->StopAll();
        bones->Play(clip::BossClipIdle, PlayMode::StopAll);
    }

    void ThrowMarker() const {
        const float heroX = hero->Position().x, left = LeftWall(), right = RightWall();
        const float centre = heroX - left < kMarkerSpread    ? left + kMarkerSpread
                             : right - heroX < kMarkerSpread ? right - kMarkerSpread
                                                             : heroX;
        const float x = centre + Random::Range(-kMarkerSpread, kMarkerSpread);
        // A stage without its depth marks is set up wrong: the throw stops at the missing mark with the error.
        const float z =
            Random::Range(nearMark->Position().z - kMarkerDepthMargin, farMark->Position().z + kMarkerDepthMargin);
        const Vector3 from = Position() + kMarkerOffset.WithX(kMarkerOffset.x * FacingOrRight());
        // With no snare to spare, sending to the missing one would crash the barrage: the rest would never come.
        if (const auto marker = Pool(pool::EffectPool).Spawn(prefab::Boss06PrefabMarker, from))
            marker->Send(msg::MoveTo, Vector3{x, kMarkerHeight, z});
    }

    /// A leap on to the place where the hero stood at take-off.
    Routine LeapRoutine() {
        leap.Clear();
        bones->Play(clip::Boss06ClipLeap);
        co_yield Seconds{0.67f};
        AudioController::Play(sound::Boss06SoundShout);
        TakeOff(kLeapTime);
        FaceHero();
        co_yield Seconds{kLeapTime};
        leaping = false;
        camera->Shake();
        AudioController::Play(sound::Boss06SoundLanding);
        AudioController::Play(sound::Boss06SoundStrikeB);
        for (const Ref<Collider>& victim : Physics::OverlapSphere(Position(), kLeapRadius, attackMask)) {
            victim->Send(Random::Range(0, 2) == 0 ? msg::HeroDamageMessageF : msg::HeroDamageMessageE,
                         static_cast<float>(attackPower) * kLandingPower);
            victim->Send(msg::HitCountMessage, 1);
        }
        co_yield SettleRoutine(kLandingOffset, 0.4f);
    }

    // The charge.

    Routine ChargeRoutine() {
        StopRoutine(msg::Boss06StrikeRoutine);
        StopRoutine(msg::Boss06MarkerRoutine);
        StopRoutine(msg::Boss06LeapRoutine);
        for (Readiness* attack : {&strike, &markers, &leap}) attack->Clear();
        readyWindowTimer = 0;
        bones->Play(clip::Boss06ClipChargeWindUp);
        AudioController::Play(sound::Boss06SoundWindUp);
        co_yield Seconds{kChargeWindUp};
        SetLayer(layer::kDead);
        SetUntouchable(true);
        charging = true;
        AudioController::Play(sound::Boss06SoundShout);
        AudioController::Play(sound::Boss06SoundChargeStart);
        co_yield Seconds{kChargePass};
        StartRoutine(msg::Boss06ChargeTurnRoutine);
        if (charging) AudioController::Play(sound::Boss06SoundChargeRun);
    }

    /// One pass: out past the wall it ran at, and back in from the other at the hero's depth.
    Routine ChargeTurnRoutine() {
        ++chargePasses;
        TurnPastWall(kBeyondWall);
        StartRoutine(ChargeSoundRoutine());
        if (chargePasses >= kChargePasses) co_return;
        co_yield Seconds{kChargePass};
        StartRoutine(msg::Boss06ChargeTurnRoutine);
    }

    Routine ChargeSoundRoutine() {
        co_yield Seconds{1.5f};
        if (charging) AudioController::Play(sound::Boss06SoundChargeRun);
    }

    /// A unit a second the way it faces; edge-on, its trail is a right-facing one and it runs on the way it went.
    void ChargeStep() {
        if (!charging) return;
        const float side = Facing();
        if (Elapsed(chargeTrailTimer, 0.07f))
            Send(FacingOrRight() > 0 ? msg::RushFacingRightMessage : msg::RushFacingLeftMessage);
        if (Elapsed(chargeShakeTimer, 0.12f) && InsideWalls()) camera->ShakeClipA();
        bones->Play(clip::Boss06ClipCharge);
        const Vector3 aim = (Heading() != 0 ? kRight * Heading() : moveStep).Normalized();
        moveStep = aim.WithY(aim.y + verticalDrift) * Time::Delta();
        Translate(moveStep);
        if (Elapsed(chargeHitTimer, 0.03f)) RamAhead(side, msg::DamageMessageD, true);
        if (chargePasses < kChargePasses) return;
        const float left = LeftWall(), right = RightWall(), third = (right - left) / 3;
        if (side < 0 ? Position().x >= left + third : Position().x <= right - third) EndCharge();
    }

    void EndCharge() {
        charging = false;
        chargePasses = 0;
        SetLayer(layer::kTarget);
        SetUntouchable(false);
        bones->Stop(clip::Boss06ClipCharge);
    }

    // Hits and the defeat.

    void PlayHitSounds() override {
        AudioController::Play(sound::EnemySoundHitC);
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        if (Random::Value() >= 0.9f) AudioController::Play(sound::Boss06SoundVoice);
    }

    void DefeatShudder() override {
        bones->Play(PickDefeatClip(), PlayMode::StopAll);
        AudioController::Play(sound::Boss06SoundVoice);
    }

    /// Killed in its strike or its snares, it ends them; a leap it lets finish, where it stands.
    Routine DefeatRoutine() override {
        // The score is counted first, before any cue of the fall.
        resultPanel->ComputeScore();
        StopRoutine(msg::Boss06StrikeRoutine);
        StopRoutine(msg::Boss06MarkerRoutine);
        // Mends a plainly wrong result: a charge left running would carry the fallen boss out past the walls.
        StopRoutine(msg::Boss06ChargeRoutine);
        StopRoutine(msg::Boss06ChargeTurnRoutine);
        if (charging) EndCharge();
        BeginDefeat();
        co_yield ConvulseRoutine();
        stage->PlayFigureClip(3);
        stage->Send(msg::BossDefeatMessageF);
        stage->Send(msg::BossDefeatMessageG);
        AudioController::Play(sound::Boss06SoundCollapse);
        DefeatBlast();
        SetLayer(layer::kDead);  // a leap that settled since his fall put him back on the living layer
        SetVisible(false);
        sideAnchorA->SetPosition(kOne * 100);
        co_yield AftershockRoutine();
        co_yield Seconds{2};
        stage->Send(msg::BossDefeatMessageH);
    }

    Routine IntroRoutine() {
        bones->Play(clip::Boss06ClipIntro);
        co_yield Seconds{4.5f};
        bones->Stop(clip::Boss06ClipIntro);
        // Mends a plainly wrong result: struck down during his entrance, he would otherwise fight on beaten.
        active = alive;
        AudioController::Play(sound::Boss06SoundShout);
    }

    Ref<GameObject> rootMover, footMarker, sideAnchorA, sideAnchorB, nearMark, farMark;
    Ref<Animation> stepAnimation;
    Ref<ParticleSystem> dust;
    float verticalDrift = 0;

    Vector3 moveStep;
    float walkSpeed = 0;  ///< None until a leap or a charge has moved it: it stands till then.
    bool footArmed = true;
    Readiness strike{1}, markers{3}, leap{4};
    float readyWindowTimer = 0, chargeTimer = 0;
    bool rushBusy = false;
    bool charging = false;
    int chargePasses = 0;
    float chargeHitTimer = 0, chargeTrailTimer = 0, chargeShakeTimer = 0;
};

}  // namespace

void RegisterBoss06(ScriptRegistry& registry) { registry.Add<Boss06>(); }

}  // namespace cinder
