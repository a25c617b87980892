/*
 * Runs a stationary enemy that alternates quick throws with rarer special moves, built on
 * GreatUnit. The entrance sets active, and from then on Update advances two timers that start the
 * moves as routines, by message. Each move holds its own flag, attacking or specialActive, from
 * its first step to its last, and the timers read both flags so that two moves do not overlap.
 * Defeat stops the move routines on the first beat of the convulsion, then hides the body and
 * reports the end six seconds later.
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

namespace cinder {
namespace {

constexpr GreatUnitTraits kTraits{.hurtSound = sound::Unit02SoundHurt};
// Defeat stops just the routines listed here, so a new move must be added to this list as well as
// to Describe.
constexpr Message kMoves[] = {msg::Unit02ThrowRoutine, msg::Unit02SpecialRoutineA, msg::Unit02SpecialRoutineB};
constexpr float kThrowGap = 0.4f, kSpecialInterval = 10, kWaking = 2.5f;
constexpr Vector3 kThrowFrom{-0.2f, 0.035f, 0}, kThrowDirection{-0.5f, 0, 0};
constexpr int kWhiteOut = 9;

/// The tide crown, the queen of the ink, risen out of the harbour at the end of the road. It never moves: it hurls
/// ink at the skiff, and every ten seconds it calls up the sea or a storm of shards.
class EnemyUnit02 final : public GreatUnit {
public:
    EnemyUnit02() : GreatUnit(kTraits) {}

    static void Describe(ScriptType<EnemyUnit02>& type) {
        type.Include<GreatUnit>();
        // It looks up no stage controller: it would only keep it, and never read it.
        type.On(msg::Awake, &EnemyUnit02::Awake);
        type.On(msg::Start, [](EnemyUnit02& self) {
            self.FindPartner();
            self.camera = Require<CameraController>(tag::CameraTag);
            self.RequireHitPrefabs();
            for (const PrefabName each : {prefab::ExplosionPrefab, prefab::Unit02PrefabThrown})
                RequirePrefab(pool::EffectPool, each);
            self.maxHp = self.hp;
        });
        type.On(msg::Update, &EnemyUnit02::Update);
        type.On(msg::AppearRoutine, &EnemyUnit02::Appear);
        // UpdateTimers starts the moves by these messages and Convulse stops them by the same
        // ones, so each move has to be registered under its own message. The two specials share
        // one routine and differ in clip and signal.
        type.On(msg::Unit02ThrowRoutine, &EnemyUnit02::ThrowAttack);
        type.On(msg::Unit02SpecialRoutineA,
                [](EnemyUnit02& self) { return self.Special(clip::Unit02ClipSpecialA, msg::SpecialSignalA); });
        type.On(msg::Unit02SpecialRoutineB,
                [](EnemyUnit02& self) { return self.Special(clip::Unit02ClipSpecialB, msg::SpecialSignalB); });
    }

private:
    void Update() {
        bar.Update(hp, maxHp);
        if (!active) return;
        UpdateTimers();
        ContactHit();
    }

    /// A special move falls due after ten seconds outside special moves, throws included, and waits for a throw to end.
    void UpdateTimers() {
        const float dt = Time::Delta();
        // The gap is counted between moves, not from start to start. A throw lasts 0.57 + 0.31 +
        // 0.22 = 1.1 seconds, so with a gap of 0.4 throws begin about every 1.5 seconds.
        if (!attacking && !specialActive) attackTimer += dt;
        if (attackTimer >= kThrowGap && !attacking && !specialActive) {
            StartRoutine(msg::Unit02ThrowRoutine);
            attackTimer = 0;
        }
        // This timer stands still during a special, which lasts 0.5 + 0.1 + 2.29 + 0.3 = 3.19
        // seconds, so the ten seconds count from its end. If they run out in the middle of a
        // throw, the value stays above the limit and the special starts once attacking is cleared.
        if (!specialActive) specialTimer += dt;
        if (specialTimer >= kSpecialInterval && !attacking && !specialActive) {
            StartRoutine(Random::Value() < 0.5f ? msg::Unit02SpecialRoutineA : msg::Unit02SpecialRoutineB);
            specialTimer = 0;
        }
    }

    Routine Appear() {
        shell->Play(clip::Unit02ClipHatch);
        bodyRenderer->SetEnabled(true);
        AudioController::Play(sound::Unit02SoundSpecial);
        co_yield Seconds{kWaking};
        shell->Play(clip::Unit02ClipLoop);
        // The body becomes a target in the same step that lets the timers run, so it cannot attack
        // before it can be struck.
        body->SetLayer(layer::kTarget);
        active = true;
    }

    Routine ThrowAttack() {
        attacking = true;
        bones->StopAll();
        bones->Play(clip::Unit02ClipThrow);
        co_yield Seconds{0.57f};
        AudioController::Play(sound::Unit02SoundThrowA);
        AudioController::Play(sound::Unit01SoundPulseB);
        if (Random::Value() >= 0.5f) AudioController::Play(sound::Unit02SoundThrowC);
        // The pool may give nothing; the throw then plays to its end without a shot, and attacking
        // is still cleared.
        if (const auto ink =
                Pool(pool::EffectPool).Spawn(prefab::Unit02PrefabThrown, body->Position() + kThrowFrom, kTilt))
            ink->Send(msg::SetDirection, kThrowDirection);
        co_yield Seconds{0.31f};
        bones->Play(clip::Unit02ClipThrowEnd);
        co_yield Seconds{0.22f};
        bones->Play(clip::Unit02ClipIdle);
        attacking = false;
    }

    /// The stage raises what the move calls up.
    Routine Special(ClipName move, Message signal) {
        specialActive = true;
        bones->StopAll();
        bones->Play(move);
        co_yield Seconds{0.5f};
        stage->Send(signal);
        co_yield Seconds{0.1f};
        AudioController::Play(sound::Unit02SoundSpecial);
        co_yield Seconds{2.29f};
        bones->Play(clip::Unit02ClipSpecialEnd);
        co_yield Seconds{0.3f};
        bones->Play(clip::Unit02ClipIdle);
        specialActive = false;
    }

    void PlayHurtClip() const {
        // Stopping all clips first lets the one hurt clip begin again on each beat, even if the
        // last showing has not ended.
        bones->StopAll();
        bones->Play(clip::Unit02ClipHurt);
        AudioController::Play(sound::Unit02SoundHurt);
    }

    Routine DefeatRoutine() override {
        co_yield Convulse();
        stage->PlayFigureClip(kWhiteOut);
        Burst();
        TellIfPartnerStands();
        bodyRenderer->SetEnabled(false);
        AudioController::Play(sound::Unit02SoundCollapse);
        co_yield Seconds{6};
        body->SendRequired(msg::UnitFinishedMessage);
    }

    Routine Convulse() {
        return ConvulseRoutine(stage, [this](int beat) {
            if (beat == 1) {
                body->SetLayer(layer::kDead);
                // Ends a move that is already under way. A throw stopped 0.3 seconds in never
                // reaches its release at 0.57, so no ink flies from a defeated enemy.
                StopRoutines(kMoves);
                shell->State(clip::Unit02ClipLoop).speed = 0;
                LeaveTheFight();
                for (const Message cue : {msg::HideControlsMessage, msg::StageCueMessageA, msg::StageCueMessageC})
                    stage->SendRequired(cue);
                stage->Send(msg::StageCueMessageB);
                AudioController::Play(sound::BossSoundDefeat);
            }
            Burst();
            PlayHurtClip();
        });
    }

    bool attacking = false, specialActive = false;
    // Starting at 1, already past the gap of 0.4, it makes the first throw due on the first update
    // after the entrance.
    float attackTimer = 1, specialTimer = 0;
};

}  // namespace

void RegisterEnemyUnit02(ScriptRegistry& registry) { registry.Add<EnemyUnit02, GreatUnitRemains>(); }

}  // namespace cinder
