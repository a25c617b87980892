/*
 * Drives a ridden partner with three attacks: a strike that can be chained, a dash and a pound.
 * Button presses are judged by the clips now playing and by the time since the last strike, and an
 * accepted press starts a routine by its message. The routines time sounds, effects and some
 * sweeps, while Update advances the clock, fires a queued strike and sweeps during a dash. Linking
 * hands the hero's buttons to this partner; unlinking takes them back and clears whatever was
 * still queued or running.
 */
#include "game/combat/effects.h"
#include "game/hero/partners/ridden_partner.h"
#include "game/names/partners.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr PartnerBuild kLion{{1.4f, 1.2f, 1}, 0.008f, {-0.027f, 0.153f, 0.105f}, 0.1f};

constexpr PartnerSweep kStrikeSweep{0.1f, 1, 1, 0.6f, 1, msg::DamageMessageC};
constexpr PartnerSweep kDashSweep{0.16f, 1.3f, 0.8f, 0.5f, 0.7f, msg::DamageMessageC};
constexpr PartnerSweep kPoundSweep{0.1f, 1.3f, 1.7f, 0.6f, 1, msg::DamageMessageC};

// Seconds after a strike began: a press is queued, a press acts at once, a queued press fires, the clock stops.
constexpr float kQueueFrom = 0.2f, kReadyAt = 0.3f, kQueuedFireAt = 0.32f, kTimerEnd = 0.35f;
// Each serves twice, as the attack's own wait and as the pause between its two sounds, so the
// second sound falls on the moment the attack breaks loose.
constexpr float kGatherTime = 0.286f, kRearTime = 0.31f;
// The step marker counts as down at this local height or below.
constexpr float kFootDown = -20;

// The quick strike is left out on purpose of the press rules: a press during it must still reach
// the clock test, where it can be queued.
constexpr ClipName kBusyClips[] = {clip::clipPound, clip::clipGather, clip::clipSkillStrike, clip::clipSkillEnd};
// PartnerAttack is not among these; Unlink stops it by itself.
constexpr Message kLongAttacks[] = {msg::PartnerSpecial, msg::PoundSweeps, msg::PartnerSkill};

void CountHit(Collider& target, int attackPower) { target.Send(msg::HitCountMessage, attackPower); }

// The target hears the level before the hit is counted.
void WeighAndCountHit(Collider& target, int attackPower) {
    target.Send(msg::HitLevelMessage, 4);
    CountHit(target, attackPower);
}

// Started as a routine of its own, so the attack can run its waits alongside.
Routine TwoSounds(SoundId first, float pause, SoundId second) {
    AudioController::Play(first);
    co_yield Seconds{pause};
    AudioController::Play(second);
}

/// The brass lion: quick cuts from the saddle, a dash and a fiery pound.
class PartnerControllerB final : public RiddenPartner {
public:
    PartnerControllerB() : RiddenPartner(kLion) {}

    // The attack messages double as routine names: StartRoutine, RestartRoutine and StopRoutine
    // use the same ones, so an attack has to be registered here before a press can start it.
    static void Describe(ScriptType<PartnerControllerB>& type) {
        using Self = PartnerControllerB;
        type.Include<RiddenPartner>();
        // Its markers are prefab fields, found as the prefab loads rather than by name as it wakes.
        type.Field("stepMarker", &Self::stepMarker);
        type.Field("slashMarker", &Self::slashMarker);
        type.Field("dashEffectMarker", &Self::dashEffectMarker);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, [](Self& self) { self.Drive(self.Acting(), self.Dashing()); });
        type.On(msg::ShowControlsMessage, &Self::Link);
        type.On(msg::HideControlsMessage, &Self::Unlink);
        type.On(msg::StopAllAttacks, &Self::StopAllAttacks);
        type.On(msg::PartnerAttack, &Self::AttackRoutine);
        type.On(msg::PartnerSkill, &Self::DashRoutine);
        type.On(msg::PartnerSpecial, &Self::PoundRoutine);
        type.On(msg::PoundSweeps, &Self::PoundSweepRoutine);
    }

    // A press 0.1 s after the strike began is dropped, one at 0.25 s is queued for Update to fire,
    // and one at 0.3 s or later strikes at once. The clock starts at 0, so the same waits hold
    // when the lion first appears.
    void AttackPressed() override {
        if (Acting()) return;
        if (attackTimer >= kReadyAt)
            RestartRoutine(msg::PartnerAttack);
        else if (attackTimer > kQueueFrom)
            comboQueued = true;
    }

    void SkillPressed() override {
        // An early press is dropped here, not queued as a strike would be.
        if (attackTimer >= kReadyAt && !Acting()) RestartRoutine(msg::PartnerSkill);
    }

    void SpecialPressed() override {
        if (attackTimer < kReadyAt || Acting()) return;
        StopClips({clip::clipIdle, clip::clipRide, clip::clipStrike, clip::clipMount, clip::clipHurt});
        // PoundRoutine starts no figure clip, so it has to be started here. Being one of
        // kBusyClips, it also makes Acting() turn further presses away while it plays.
        figure->Play(clip::clipPound);
        StartRoutine(msg::PartnerSpecial);
    }

    void ExitPressed() override {
        // Acting() does not cover the quick strike, so it is tested separately.
        if (Acting() || Playing(clip::clipStrike)) return;
        hero->ExitPartnerB();
        Unlink();
    }

private:
    Routine Start() {
        // Checked before anything else, so that a missing effect shows up at the start and not in
        // the middle of an attack.
        for (PrefabName effect : {prefab::SlashEffectPrefab, prefab::DashEffectPrefab, prefab::PoundBlastPrefab})
            RequirePrefab(pool::EffectPool, effect);
        RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        FindCrew();
        // The attack routines wait fixed times and do not ask for clip lengths. A changed speed
        // here therefore needs its waits changed too, such as kGatherTime for clipGather or the
        // 0.45 s for clipSkillStrike.
        figure->State(clip::clipRide).speed = 1.2f;
        figure->State(clip::clipGather).speed = 1.5f;
        figure->State(clip::clipSkillStrike).speed = 1.2f;
        hero->SetPartner(Object());
        Place();
        // The layout stays on for this moment after placing, then is off until Link turns it on.
        co_yield Seconds{0.1f};
        Get<StageLayout>()->SetEnabled(false);
    }

    void Update() {
        if (Playing(clip::clipRide)) {
            RaiseRideDust();
            PlayFootfall();
        }
        if (Dashing()) {
            RaiseDashDust();
            PlayFootfall();
        }
        // DashRoutine merely switches the ticker on and off; the dash's sweeps themselves come
        // from here.
        if (dashTicker.Fires(0.1f)) Sweep(kDashSweep);
        // The clock stops just past kTimerEnd, which lies beyond the other thresholds, so it tells
        // how recent a strike is but not how old.
        if (attackTimer < kTimerEnd) attackTimer += Time::Delta();
        // Tested after the clock has moved, so the strike starts in the frame that reaches 0.32 s.
        // AttackRoutine clears the queue, which keeps this from firing again.
        if (comboQueued && attackTimer >= kQueuedFireAt) RestartRoutine(msg::PartnerAttack);
        // Leaves out mounting, which Acting() adds.
        busy = figure->IsPlayingAny(kBusyClips);
        if (IsLinked())
            Steer(Acting());
        else
            figure->Play(clip::clipStandby);
        FollowWithShadow();
    }

    bool Acting() const { return figure->IsPlayingAny(kBusyClips) || Playing(clip::clipMount); }
    bool Dashing() const { return Playing(clip::clipSkillStrike) || Playing(clip::clipSkillEnd); }

    // Sounds once for each time the marker comes down. At heights -5, -21, -25 and -5 it plays at
    // -21, stays quiet at -25 and is armed again by the last.
    void PlayFootfall() {
        const bool down = stepMarker->LocalPosition().y <= kFootDown;
        if (down && stepArmed) AudioController::Play(sound::sfxStepB);
        stepArmed = !down;
    }

    void Link() {
        for (const Ref<HeroButton>& button : buttons) button->SetPartnerB(this);
        BeginLink();
        figure->Play(clip::clipIdle);
        // While this clip plays Acting() is true, so attack and exit presses wait for the rider to
        // be seated.
        figure->Play(clip::clipMount);
        Get<StageLayout>()->SetEnabled(true);
        AudioController::Play(sound::sfxMountB);
    }

    // The buttons let go first, so no new press arrives during the clean-up. The queue and the
    // ticker have to be cleared because Update acts on both without asking whether anyone is
    // riding.
    void Unlink() {
        for (const Ref<HeroButton>& button : buttons) button->ClearPartnerB();
        comboQueued = dashTicker.active = false;
        StopRoutine(msg::PartnerAttack);
        StopRoutines(kLongAttacks);
        StopClips({clip::clipRide, clip::clipStrike, clip::clipMount, clip::clipHurt, clip::clipPound,
                   clip::clipSkillStrike});
        figure->Play(clip::clipDismount);
        Get<StageLayout>()->SetEnabled(false);
        AudioController::Play(sound::sfxDismountB);
        EndLink();
    }

    void StopAllAttacks() {
        StopRoutines(kLongAttacks);
        // A stopped DashRoutine never reaches its own line that switches the ticker off, and
        // Update would go on sweeping.
        dashTicker.active = false;
        StopClips({clip::clipStrike, clip::clipPound, clip::clipGather, clip::clipSkillStrike, clip::clipSkillEnd});
    }

    // The blow lands 0.2 s in, while a follow-up cannot start before 0.3 s, so chaining strikes
    // does not cut off the sweep of the one before.
    Routine AttackRoutine() {
        attackTimer = 0;
        comboQueued = false;
        // Stopped first so that a chained strike plays from its beginning.
        figure->Stop(clip::clipStrike);
        figure->Play(clip::clipStrike);
        AudioController::Play(sound::sfxStrikeA);
        co_yield Seconds{0.2f};
        AudioController::Play(sound::sfxStrikeB);
        Attach(prefab::SlashEffectPrefab, *slashMarker, 0.1f)->SetLocalScale(kOne * 1.4f);
        Sweep(kStrikeSweep, CountHit);
    }

    // After 0.286 s of gathering, the ticker stays on through the strike and the start of its
    // ending, 0.45 + 0.07 = 0.52 s in all. The dash is thus over about 0.81 s after the press.
    Routine DashRoutine() {
        StopClips({clip::clipIdle, clip::clipRide});
        figure->Play(clip::clipGather);
        StartRoutine(TwoSounds(sound::sfxSkillA, kGatherTime, sound::sfxSkillB));
        co_yield Seconds{kGatherTime};
        dashTicker.active = true;
        // Its height and depth are the flame's own on the figure's rig: kept as spawned under the rig's tiny scale,
        // they would stand about a thousand times its width (a plainly wrong result).
        Attach(prefab::DashEffectPrefab, *dashEffectMarker, 0.69f)->SetLocalScale({1.227542f, 1, 1});
        cameraController->Shake();
        figure->Play(clip::clipSkillStrike);
        co_yield Seconds{0.45f};
        figure->Stop(clip::clipSkillStrike);
        figure->Play(clip::clipSkillEnd);
        co_yield Seconds{0.07f};
        dashTicker.active = false;
    }

    // Counted from the start, the sweeps begin at 0.31 s and the blast appears at 0.31 + 0.39 =
    // 0.7 s.
    Routine PoundRoutine() {
        StartRoutine(TwoSounds(sound::sfxPoundA, kRearTime, sound::sfxPoundB));
        co_yield Seconds{kRearTime};
        // Runs beside this routine, so the waits between sweeps do not hold up the glow and the
        // blast. Both names are in kLongAttacks, so a stop ends both.
        StartRoutine(msg::PoundSweeps);
        cameraController->Shake();
        const Ref<GameObject> glow =
            Pool(pool::StagePool).Spawn(prefab::GroundFxPrefab, Ahead({0.2938156f, 0.345f, -0.29886f}), kTilt);
        glow->SetLocalScale({247.4469f, 116.5196f, 146.6842f});
        glow->Send(msg::PoundDebrisMessage);
        co_yield Seconds{0.39f};
        SpawnFor(0.36f, pool::EffectPool, prefab::PoundBlastPrefab, Ahead({0.3376f, 0.0818f, 0.0496f}), kTilt)
            ->SetScaleX(Side());
    }

    // Three sweeps, at 0, 0.15 and 0.3 s.
    Routine PoundSweepRoutine() {
        Sweep(kPoundSweep, WeighAndCountHit);
        for (int i = 0; i < 2; ++i) {
            co_yield Seconds{0.15f};
            Sweep(kPoundSweep, WeighAndCountHit);
        }
    }

    // Spawned under the model, the effect moves with the figure. The marker gives the starting
    // place, and the callers' scales are relative to the model's.
    Ref<GameObject> Attach(PrefabName effect, const GameObject& marker, float seconds) const {
        SpawnPool& effects = Pool(pool::EffectPool);
        const Ref<GameObject> attached = effects.SpawnUnder(effect, marker.Position(), kTilt, model);
        effects.DespawnAfter(attached, seconds);
        return attached;
    }

    void OnFirstHit(Collider& target) override {
        if (target.Layer() != layer::kProp) ShakeForHit();
    }

    void HurtFlash() override {
        // The pound is not interrupted by the flinch.
        if (Playing(clip::clipPound)) return;
        figure->Stop(clip::clipHurt);
        figure->Play(clip::clipHurt);
    }

    void HurtHero(int damage) override { hero->TakeHit(damage); }

    Ref<GameObject> stepMarker, slashMarker, dashEffectMarker;
    float attackTimer = 0;
    bool comboQueued = false, stepArmed = true;
    Ticker dashTicker;
};

}  // namespace

// The class is local to this file, so the registry learns of it through this function.
void RegisterPartnerB(ScriptRegistry& registry) { registry.Add<PartnerControllerB>(); }

}  // namespace cinder
