/*
 * Runs a large stationary enemy from its entrance to its defeat, on top of the health, body and
 * contact handling that it takes from GreatUnit. Awake and Start find the camera, the partner and
 * the prefabs and fix the full health. A start message then runs the entrance, whose last steps
 * set active and open the body to blows. Until active is set, Update does no more than refresh the
 * health bar; after that it also tests for contact and sends out pulses on a timer.
 */
#include "game/combat/common.h"
#include "game/enemies/defeat_timeline.h"
#include "game/enemies/great_unit.h"
#include "game/names/bosses.h"
#include "game/names/units.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr GreatUnitTraits kTraits{.hurtSound = sound::Unit01SoundHurt};
constexpr ClipName kHurtClips[] = {clip::Unit01ClipHurtA, clip::Unit01ClipHurtB, clip::Unit01ClipHurtC};
// The fade takes half of the interval, 0.35 of 0.7 seconds, so the sprite has reached alpha 0 well
// before the next pulse sets it back to 1.
constexpr float kPulseInterval = 0.7f, kPulseFade = 0.35f, kHatchSpeed = 1.2f, kWaking = 2;
constexpr Vector3 kPulseOffset{-0.01f, 0.01f, -0.01f};
constexpr int kWhiteOut = 9;

/// The ink heart, a great seed of ink in a cracked lantern shell, that the skiff meets at the harbour mouth. It never
/// moves: it hatches, then throbs, sending out a ring of light with every beat and burning whatever touches it.
class EnemyUnit01 final : public GreatUnit {
public:
    EnemyUnit01() : GreatUnit(kTraits) { hp = 200; }

    static void Describe(ScriptType<EnemyUnit01>& type) {
        type.Include<GreatUnit>();
        type.Field("pulseSprite", &EnemyUnit01::pulseSprite);
        type.On(msg::Awake, [](EnemyUnit01& self) {
            self.Awake();
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::Start, [](EnemyUnit01& self) {
            self.FindPartner();
            for (const PrefabName each : {prefab::Unit01PrefabPulse, prefab::ExplosionPrefab})
                RequirePrefab(pool::EffectPool, each);
            self.RequireHitPrefabs();
            self.shell->State(clip::Unit01ClipHatch).speed = kHatchSpeed;
            // The health held at this moment, 200 from the constructor unless something has
            // changed it, becomes the full length of the bar.
            self.maxHp = self.hp;
        });
        type.On(msg::Update, &EnemyUnit01::Update);
        for (const Message call : {msg::BossStartMessage, msg::AppearRoutine}) type.On(call, &EnemyUnit01::Appear);
        // The tween in Pulse delivers its values through this message, so the fade has no effect
        // without this handler.
        type.On(msg::SetSpriteAlpha, [](EnemyUnit01& self, float alpha) { self.pulseSprite->SetAlpha(alpha); });
    }

private:
    void Update() {
        bar.Update(hp, maxHp);
        if (!active) return;
        ContactHit();
        // The timer stands behind the active test, so no time towards a pulse builds up during the
        // entrance.
        if (Elapsed(pulseTimer, kPulseInterval)) Pulse();
    }

    Routine Appear() {
        shell->Play(clip::Unit01ClipHatch);
        shell->PlayQueued(clip::Unit01ClipAura);
        bodyRenderer->SetEnabled(true);
        co_yield Seconds{kWaking};
        active = true;
        body->SetLayer(layer::kTarget);
    }

    /// Its shell dims as the ring goes out.
    void Pulse() {
        Tween::TweenValue(Object(), 1.f, 0.f, msg::SetSpriteAlpha, {.time = kPulseFade, .ease = Ease::QuadIn});
        Pool(pool::EffectPool).Spawn(prefab::Unit01PrefabPulse, body->Position() + kPulseOffset, kTilt);
        AudioController::Play(sound::Unit01SoundPulseA);
        AudioController::Play(sound::Unit01SoundPulseB);
    }

    // Waiting for Convulse first keeps the body in sight while its hurt clips play; it is hidden
    // under the last burst.
    Routine DefeatRoutine() override {
        co_yield Convulse();
        stage->PlayFigureClip(kWhiteOut);
        AudioController::Play(sound::Unit01SoundCollapse);
        bodyRenderer->SetEnabled(false);
        Burst();
        TellIfPartnerStands();
    }

    Routine Convulse() {
        return ConvulseRoutine(stage, [this](int beat) {
            // One-time work hangs on beat 1, while the burst and a randomly picked hurt clip come
            // with every beat. The hurt sound is heard on beat 1 from this block and then on beats
            // 4, 8, 12 and so on.
            if (beat == 1) {
                LeaveTheFight();
                stage->Send(msg::StageCueMessageB);
                stage->Send(msg::StageCueMessageC);
                AudioController::Play(sound::BossSoundDefeat);
                AudioController::Play(sound::Unit01SoundHurt);
                AudioController::Play(sound::Unit01SoundCollapse);
            }
            Burst();
            bones->Play(PickOne(kHurtClips));
            if (beat % 4 == 0) AudioController::Play(sound::Unit01SoundHurt);
        });
    }

    Ref<Renderer> pulseSprite;
    float pulseTimer = 0;
};

}  // namespace

void RegisterEnemyUnit01(ScriptRegistry& registry) { registry.Add<EnemyUnit01>(); }

}  // namespace cinder
