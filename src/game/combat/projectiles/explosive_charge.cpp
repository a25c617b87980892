/*
 * Sends a keg up and then down onto the hero's position, using tweens for the motion and an update
 * step for the damage, the glow and the blast. The throw routine and the update step meet only in
 * two flags: the routine raises them as its stages begin, and the update step reads them.
 * Exploding and resetting both go through the same disarming, which leaves the object in place for
 * another throw.
 */
#include "game/combat/common.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

/// A keg that rises, glowing, then rolls to where the hero stood and explodes. It is not pooled: it waits, hidden,
/// to be reset or thrown again.
class ExplosiveCharge final : public Script {
public:
    static void Describe(ScriptType<ExplosiveCharge>& type) {
        using T = ExplosiveCharge;
        type.Field("liftEase", &T::liftEase);
        type.Field("rollEase", &T::rollEase);
        type.Field("chargeAnimation", &T::chargeAnimation);
        type.Field("bodyRenderer", &T::bodyRenderer);
        type.Field("glowSprite", &T::glowSprite);
        type.Field("trailRenderer", &T::trailRenderer);
        type.Field("debrisMode", &T::debrisMode);
        type.Field("debrisPrefab", &T::debrisPrefab);
        type.Field("blastPrefab", &T::blastPrefab);
        type.Field("hitRadius", &T::hitRadius);
        type.Field("hitMask", &T::hitMask);
        type.On(msg::Awake, [](T& self) { self.camera = Require<CameraController>(tag::CameraTag); });
        type.On(msg::Start, [](T& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::Update, &T::Update);
        type.On(msg::ThrowChargeRoutine, &T::ThrowRoutine);
        type.On(msg::SetChargePosition, [](T& self, Vector3 position) { self.SetPosition(position); });
        type.On(msg::ResetCharge, &T::ResetCharge);
    }

private:
    static constexpr float kGround = 0.198f, kLiftTime = 1.3f, kRollSpeed = 0.9f;
    static constexpr Vector3 kLift{0, 0.18f, 0.1262f}, kHitOffset{0, 0.015f, -0.09f};
    static constexpr int kDamage = 10;

    Routine ThrowRoutine() {
        // Both names are filled in before the keg can be armed, so Explode and ScatterDebris find
        // them set; a name chosen here stays for later throws.
        if (!debrisPrefab) debrisPrefab = prefab::ChargeDebrisPrefab;
        RequirePrefab(pool::EffectPool, debrisPrefab);
        if (!blastPrefab) blastPrefab = prefab::BreakEffectPrefab;
        RequirePrefab(pool::StagePool, blastPrefab);
        StopRolling();
        bodyRenderer->SetEnabled(true);
        trailRenderer->SetEnabled(true);
        chargeAnimation->Play(clip::ChargeFlightClip);
        glowing = true;
        // Disarming leaves tweens alone, so one from an earlier throw is ended here before the
        // lift starts.
        Tween::StopTweens(Object());
        Tween::MoveTo(Object(), Position() + kLift, {.time = kLiftTime, .ease = liftEase});
        AudioController::Play(sound::ChargeThrowSound);
        // Lasts as long as the lift tween, so the roll starts from the top.
        co_yield Seconds{kLiftTime};

        chargeAnimation->Stop(clip::ChargeFlightClip);
        chargeAnimation->Play(Position().x <= hero->Position().x ? clip::ChargeRollClipB : clip::ChargeRollClipA);
        // Armed only now: a keg resting at kGround already meets the landing test in Update and
        // would explode before it rose.
        armed = true;
        // The hero's place is read once, after the lift, so moves during the roll are not
        // followed. The target height is kGround, which makes arrival the trigger: lifted from
        // 0.198 to 0.378, the keg sinks back to 0.198 as it rolls.
        Tween::MoveTo(Object(), hero->Position().WithY(kGround), {.speed = kRollSpeed, .ease = rollEase});
        AudioController::Play(sound::ChargeRollSound);
    }

    void Update() {
        if (armed) {
            // Tested before the landing check, so the step that explodes still deals its hit.
            HitTest();
            if (Position().y <= kGround) Explode();
        }
        // Alpha gains one per second and is not capped here: from 0 it passes 1 before the 1.3
        // second lift ends.
        if (glowing) glowSprite->color.a += Time::Delta();
    }

    // Runs in each armed step, so a collider that stays in reach is sent the damage again each
    // time. A keg exactly level with the hero counts as being on the right.
    void HitTest() const {
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position() + kHitOffset, hitRadius, hitMask))
            hit->Send(Position().x >= hero->Position().x ? msg::HeroDamageMessageC : msg::HeroDamageMessageD, kDamage);
    }

    void Explode() {
        // Clears armed first of all; the keg stays at ground height, so the next update would
        // otherwise explode it again.
        Disarm();
        bodyRenderer->SetEnabled(false);
        camera->Shake();
        SpawnBreakEffect(Position() + kUp * 0.06f, 0.0012f, pool::StagePool, {}, blastPrefab);
        if (debrisMode == 1) ScatterDebris();
        AudioController::Play(sound::BlastSound);
    }

    void ScatterDebris() const {
        struct Piece {
            Message weight;
            int look;
        };
        // Seven pieces share six looks, the last being used twice; the weight goes from light to
        // heavy as the look number rises.
        static constexpr Piece kPieces[] = {{msg::PickGravityLight, 1},  {msg::PickGravityLight, 2},
                                            {msg::PickGravityLight, 3},  {msg::PickGravityMedium, 4},
                                            {msg::PickGravityMedium, 5}, {msg::PickGravityHeavy, 6},
                                            {msg::PickGravityHeavy, 6}};
        for (const Piece& row : kPieces) {
            const Ref<GameObject> piece = ScatterPiece(pool::EffectPool, debrisPrefab, Position(), 0.12f, 0.3f);
            piece->SendRequired(row.weight);
            piece->SendRequired(msg::ShowFrame.Numbered(row.look));
        }
    }

    void ResetCharge() {
        // Disarm stops just the roll clips, so a reset during the lift has to stop the flight clip
        // itself.
        chargeAnimation->Stop(clip::ChargeFlightClip);
        Disarm();
        // Only the height is restored; x and z stay where the keg ended.
        Object()->SetY(kGround);
        chargeAnimation->SetRotation(kTilt);
        bodyRenderer->SetEnabled(true);
    }

    void Disarm() {
        StopRolling();
        armed = glowing = false;
        glowSprite->color.a = 0;
        trailRenderer->SetEnabled(false);
    }

    // Which of the two clips was started is not remembered, so both are stopped.
    void StopRolling() const {
        chargeAnimation->Stop(clip::ChargeRollClipA);
        chargeAnimation->Stop(clip::ChargeRollClipB);
    }

    Ease liftEase = Ease::Linear, rollEase = Ease::Linear;
    Ref<Animation> chargeAnimation;
    Ref<Renderer> bodyRenderer, glowSprite, trailRenderer;
    int debrisMode = 0;       ///< 1 scatters pieces.
    PrefabName debrisPrefab;  ///< Its prefab's, or else the usual pieces.
    PrefabName blastPrefab;   ///< Its prefab's, or else the usual cloud.
    float hitRadius = 0.1f;
    LayerMask hitMask = kAllLayers;
    Ref<GameObject> hero;
    Ref<CameraController> camera;
    bool armed = false, glowing = false;
};

}  // namespace

void RegisterExplosiveCharge(ScriptRegistry& registry) { registry.Add<ExplosiveCharge>(); }

}  // namespace cinder
