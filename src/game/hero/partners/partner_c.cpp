/*
 * Drives a ridden partner with a four-step punch combo, a ram and a beam. Presses either start a
 * routine or set a queue flag, which Update honours once enough time has passed since the last
 * punch. The routines play clips, sounds and effects and switch the tickers; Update sweeps while a
 * ticker is on and works out from the playing clips which punch is under way. Stopping the attacks
 * therefore has to reset clips, flags, tickers and effects together, since a routine cut short
 * does not tidy up after itself.
 */
#include "game/hero/partners/ridden_partner.h"
#include "game/names/partners.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr PartnerBuild kColossus{{2.34f, 2.01f, 1}, 0.014f, {-0.0094f, 0.2425f, 0.1612f}, 0.15f};

constexpr PartnerSweep kPunchSweep{0.1f, 1, 1, 1, 1.5f, msg::DamageMessageC};
constexpr PartnerSweep kRamSweep{0.16f, 1.3f, 0.8f, 0.6f, 0.9f, msg::DamageMessageC};
constexpr PartnerSweep kBeamSweep{0.1f, 1, 4, 0.6f, 1, msg::DamageMessageE};

/// Presses made sooner after a punch began wait until then.
constexpr float kComboWindow = 0.55f;
constexpr float kSecondSweepDelay = 0.15f, kGatherTime = 0.286f;
// The local height above which the cue marker counts as lifted.
constexpr float kCueHeight = 115;

// One punch: the windup plays out, then the strike, then the recovery. PlayingStep knows a punch
// by its first two clips, so once the recovery begins the combo is over and a press starts again
// from the first punch.
struct ComboStep {
    Message routine;
    ClipName windup, strike, recovery;
};
constexpr int kComboLength = 4;
// The place in the table is the step number used by PlayingStep, HasNextStep and the registered
// routines, so reordering rows reorders the combo. The third punch shares the first one's
// recovery.
constexpr ComboStep kCombo[kComboLength] = {
    {msg::ComboStep1, clip::clipWindup1, clip::clipAttack1, clip::clipReturn1},
    {msg::ComboStep2, clip::clipWindup2, clip::clipAttack2, clip::clipReturn2},
    {msg::ComboStep3, clip::clipWindup3, clip::clipAttack3, clip::clipReturn1},
    {msg::ComboStep4, clip::clipWindup4, clip::clipAttack4, clip::clipReturn4},
};
// Matches no step, so StopPunches without an argument spares none.
constexpr int kNoStep = -1;

// The clips of the ram and the beam; while one of them plays, no attack press is taken.
constexpr ClipName kChargedClips[] = {clip::clipGather, clip::clipSkillStrike, clip::clipSkillEnd, clip::clipSpecial};
// These keep the colossus busy without counting as an attack.
constexpr ClipName kRecoveryClips[] = {clip::clipReturn1, clip::clipReturn2, clip::clipReturn4, clip::clipSpecialEnd};
// The punches' strikes and the ram, without windups; Drive is told when one of these plays.
constexpr ClipName kLungeClips[] = {clip::clipAttack1, clip::clipAttack2,     clip::clipAttack3,
                                    clip::clipAttack4, clip::clipSkillStrike, clip::clipSkillEnd};

// Starts the sounds in the order given, without waiting between them.
template <class... Sounds>
void PlaySounds(Sounds... sounds) {
    (AudioController::Play(sounds), ...);
}

// The attack power is unused but needed for the shape of function that Sweep takes.
void MarkStrike(Collider& target, int /*attackPower*/) { target.Send(msg::PartnerStrikeMessage); }

// Started as its own routine, so its 0.3 s wait does not shift the attack's timing.
Routine StrikeTail() {
    co_yield Seconds{0.3f};
    PlaySounds(sound::sfxStrikeTail);
}

/// The furnace colossus: four punches, a ram and a long beam of fire. Its steps shake the view.
class PartnerControllerC final : public RiddenPartner {
public:
    PartnerControllerC() : RiddenPartner(kColossus) {}

    static void Describe(ScriptType<PartnerControllerC>& type) {
        using Self = PartnerControllerC;
        type.Include<RiddenPartner>();
        type.Field("linkBehaviourManaged", &Self::linkBehaviourManaged);
        // Its markers are prefab fields, found as the prefab loads rather than by name as it wakes.
        type.Field("footMarker", &Self::footMarker);
        type.Field("cueMarker", &Self::cueMarker);
        type.Field("skillEffect", &Self::skillEffect);
        type.Field("specialEffect", &Self::specialEffect);
        // The rig its steps shake, the pad, then its figure: a prefab's part, which it does not need until it turns.
        type.On(msg::Awake, [](Self& self) {
            self.rigAnimation = Require(tag::ShakeRigTag)->Get<Animation>();
            self.FindPad();
            self.FindFigure(false);
        });
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate,
                [](Self& self) { self.Drive(self.Acting(), self.figure->IsPlayingAny(kLungeClips)); });
        type.On(msg::ShowControlsMessage, &Self::Link);
        type.On(msg::HideControlsMessage, &Self::Unlink);
        type.On(msg::ManageLinkBehaviour, &Self::ManageLinkBehaviour);
        type.On(msg::StopAllAttacks, &Self::StopAllAttacks);
        type.On(msg::PartnerSkill, &Self::RamRoutine);
        type.On(msg::PartnerSpecial, &Self::BeamRoutine);
        // The step is captured by value, because the loop is long over when a punch runs.
        for (int step = 0; step < kComboLength; ++step)
            type.On(kCombo[step].routine, [step](Self& self) { return self.PunchRoutine(step); });
    }

    // With no punch under way, the first one starts. During the second, a press 0.3 s in is
    // queued, and one 0.6 s in starts the third at once. The fourth has no successor, so presses
    // during it do nothing.
    void AttackPressed() override {
        if (Playing(clip::clipMount) || figure->IsPlayingAny(kChargedClips)) return;
        if (comboStep == kNoStep)
            StartRoutine(kCombo[0].routine);
        else if (HasNextStep() && attackTimer > kComboWindow)
            StartRoutine(kCombo[comboStep + 1].routine);
        else if (HasNextStep() && attackTimer > 0)
            comboQueued = true;
    }

    void SkillPressed() override {
        if (!figure->IsPlayingAny(kChargedClips)) StartOrQueue(msg::PartnerSkill, skillQueued);
    }

    // Unlike the ram, the beam also waits out its own recovery: a press during it is ignored.
    void SpecialPressed() override {
        if (!figure->IsPlayingAny(kChargedClips) && !Playing(clip::clipSpecialEnd))
            StartOrQueue(msg::PartnerSpecial, specialQueued);
    }

    void ExitPressed() override {
        // Recovery counts as busy, so leaving has to wait for it; mounting alone does not.
        if (busy) return;
        hero->ExitPartnerC();
        Unlink();
    }

private:
    void Start() {
        FindCrew();
        hero->SetSecondPartner(Object());
        Place();
        // A prefab that sets the flag asks from the start what a message would ask later: the prefab sets it, or the
        // walls would drag a vacant colossus along with them (a plainly wrong result).
        if (linkBehaviourManaged) ManageLinkBehaviour();
    }

    // Queued attacks start before comboStep is worked out anew, so they follow the step seen in
    // the last frame.
    void Update() {
        if (!busy && Playing(clip::clipRide)) {
            PlayStrideCues();
            RaiseRideDust();
        }
        if (Playing(clip::clipSkillStrike) || Playing(clip::clipSkillEnd)) RaiseDashDust();
        // The ram and beam routines just switch the tickers; their sweeps come from here.
        if (ramTicker.Fires(0.1f)) Sweep(kRamSweep, MarkStrike);
        if (beamTicker.Fires(0.18f)) Sweep(kBeamSweep, MarkStrike);
        // Runs on without a cap. A punch sets it back to 0, while a ram or a beam leaves it alone.
        attackTimer += Time::Delta();
        if (attackTimer >= kComboWindow) StartQueued();

        // Read from the clips and not set by the routines, so stopping the clips also ends the
        // combo.
        comboStep = PlayingStep();
        // Recovery makes the colossus busy but not attacking: it still cannot act freely, yet the
        // run clip may already play again beneath.
        const bool attacking = comboStep != kNoStep || figure->IsPlayingAny(kChargedClips);
        busy = attacking || figure->IsPlayingAny(kRecoveryClips);
        if (IsLinked()) {
            Steer(Acting());
            if (attacking || Playing(clip::clipMount))
                figure->Stop(clip::clipRun);
            else
                figure->Play(clip::clipRun);
        } else {
            figure->Play(clip::clipStandby);
            if (!Playing(clip::clipDismount)) figure->Play(clip::clipRun);
        }
        FollowWithShadow();
    }

    bool Acting() const { return busy || Playing(clip::clipMount); }
    // With four punches, step 2 has a successor (3 < 4) and step 3 has none.
    bool HasNextStep() const { return comboStep != kNoStep && comboStep + 1 < kComboLength; }

    int PlayingStep() const {
        for (int step = 0; step < kComboLength; ++step)
            if (Playing(kCombo[step].windup) || Playing(kCombo[step].strike)) return step;
        return kNoStep;
    }

    // Reads cues from two markers on the figure. An x scale of 2 on the foot marker is a footfall,
    // 0 arms the next one, and values between change nothing, so a scale held at 2 for several
    // frames shakes the view once. The other cue sounds once each time its marker rises past
    // kCueHeight.
    void PlayStrideCues() {
        const float footfall = footMarker->LocalScale().x;
        if (footArmed && footfall == 2) {
            // Cleared first so that a step coming during the last shake starts a fresh one.
            rigAnimation->StopAll();
            rigAnimation->Play(clip::FootShakeClip);
            PlaySounds(sound::sfxImpact);
            footArmed = false;
        } else if (footfall == 0) {
            footArmed = true;
        }
        const bool lifted = cueMarker->LocalPosition().y > kCueHeight;
        if (lifted && cueArmed) PlaySounds(sound::sfxCue, sound::sfxSwing);
        cueArmed = !lifted;
    }

    void Link() {
        for (const Ref<HeroButton>& button : buttons) button->SetPartnerC(this);
        BeginLink();
        StopClips({clip::clipHurt, clip::clipRun});
        figure->Play(clip::clipMount);
        figure->Play(clip::clipIdle);
        PlaySounds(sound::sfxMount);
        if (linkBehaviourManaged) Get<StageLayout>()->SetEnabled(true);
    }

    void Unlink() {
        for (const Ref<HeroButton>& button : buttons) button->ClearPartnerC();
        // Must come before the dismount clip, since it stops all of the figure's clips.
        StopAllAttacks();
        figure->Play(clip::clipDismount);
        PlaySounds(sound::sfxDismount);
        if (linkBehaviourManaged) Get<StageLayout>()->SetEnabled(false);
        EndLink();
    }

    /// From now on the walkable area holds the colossus only while it is driven.
    void ManageLinkBehaviour() {
        Get<StageLayout>()->SetEnabled(false);
        linkBehaviourManaged = true;
    }

    // The queue flags, tickers and effects are reset by hand because the stopped routines no
    // longer reach the lines that do so. A ticker left on would keep sweeping, and a queue flag
    // left set would start an attack later.
    void StopAllAttacks() {
        StopPunches();
        StopRoutine(msg::PartnerSkill);
        StopRoutine(msg::PartnerSpecial);
        comboQueued = skillQueued = specialQueued = ramTicker.active = beamTicker.active = false;
        skillEffect->SetActive(false);
        specialEffect->SetActive(false);
        figure->StopAll();
    }

    // PunchRoutine passes its own step, so that it ends the other punches without ending itself.
    void StopPunches(int spared = kNoStep) {
        for (int step = 0; step < kComboLength; ++step)
            if (step != spared) StopRoutine(kCombo[step].routine);
    }

    // The flag is passed by reference, so the ram and the beam each wait on their own. A press 0.4
    // s after a punch began waits another 0.15 s; one at 0.6 s starts at once.
    void StartOrQueue(Message attack, bool& queued) {
        if (attackTimer <= kComboWindow)
            queued = true;
        else
            RestartRoutine(attack);
    }

    // A new punch restarts the clock, and so makes a queued ram or beam wait again.
    void StartQueued() {
        // The next punch goes ahead of a waiting ram or beam, whose flags stay set.
        if (comboQueued && HasNextStep()) {
            StartRoutine(kCombo[comboStep + 1].routine);
            return;
        }
        if (skillQueued) StartRoutine(msg::PartnerSkill);
        if (specialQueued) StartRoutine(msg::PartnerSpecial);
    }

    // Both sweeps belong to the strike clip: one as it starts, one 0.15 s later. The last punch
    // splits that wait into 0.1 and 0.05 s to fit its impact sound between.
    Routine PunchRoutine(int step) {
        const ComboStep& punch = kCombo[step];
        const bool last = step == kComboLength - 1;
        FaceAtAttack();
        comboQueued = false;
        attackTimer = 0;
        // Ends the punch before this one, which may still be waiting and would otherwise sweep
        // again or play its recovery over the new windup.
        StopPunches(step);
        figure->Stop(clip::clipHurt);
        figure->Play(punch.windup);
        if (step == 0) PlaySounds(sound::sfxImpact);
        PlaySounds(sound::sfxSwing, sound::sfxMotion);
        co_yield Seconds{figure->Length(punch.windup)};

        figure->Play(punch.strike);
        if (!last) PlaySounds(sound::sfxImpact);
        PlaySounds(sound::sfxSwing, Random::Value() < 0.7f ? sound::sfxHitA : sound::sfxHitB);
        StartRoutine(StrikeTail());
        cameraController->Shake();
        Sweep(kPunchSweep, MarkStrike);
        if (last) {
            co_yield Seconds{0.1f};
            PlaySounds(sound::sfxImpact);
        }
        co_yield Seconds{last ? 0.05f : kSecondSweepDelay};
        Sweep(kPunchSweep, MarkStrike);
        // The wait for the second sweep is already spent. For a strike clip of 0.5 s this leaves
        // 0.35 s, so the recovery begins as the clip ends.
        co_yield Seconds{figure->Length(punch.strike) - kSecondSweepDelay};

        Recover(punch.recovery);
        PlaySounds(sound::sfxSwing, sound::sfxMotion);
    }

    // The shared opening of ram and beam, which each yield on it and so go on once it is done.
    // Punches are stopped, or one still waiting would sweep or play its recovery into the charge.
    Routine Gather() {
        FaceAtAttack();
        StopPunches();
        StopClips({clip::clipHurt, clip::clipIdle, clip::clipRide});
        figure->Play(clip::clipGather);
        PlaySounds(sound::sfxSwing, sound::sfxMotion);
        co_yield Seconds{kGatherTime};
        cameraController->Shake();
    }

    void Recover(ClipName recovery) {
        figure->Play(recovery);
        // Queued, so the figure falls back to idle once the recovery has played.
        figure->PlayQueued(clip::clipIdle);
    }

    Routine RamRoutine() {
        // Cleared at once, or StartQueued would start the ram again on the next frame.
        skillQueued = false;
        co_yield Gather();
        skillEffect->SetActive(true);
        // Stays on for 0.45 + 0.07 = 0.52 s, so sweeps go on into the start of the recovery, after
        // the effect is already off.
        ramTicker.active = true;
        figure->Play(clip::clipSkillStrike);
        PlaySounds(sound::sfxMotion, sound::sfxSkillStrike);
        co_yield Seconds{0.45f};
        skillEffect->SetActive(false);
        Recover(clip::clipSkillEnd);
        co_yield Seconds{0.07f};
        ramTicker.active = false;
        PlaySounds(sound::sfxSkillEnd);
        StartRoutine(StrikeTail());
        hero->Send(msg::BurstName);
        cameraController->Shake();
        co_yield Seconds{0.23f};
        PlaySounds(sound::sfxSwing, sound::sfxMotion);
    }

    Routine BeamRoutine() {
        specialQueued = false;
        co_yield Gather();
        figure->Play(clip::clipSpecial);
        PlaySounds(sound::sfxMotion, sound::sfxSpecial);
        specialEffect->SetActive(true);
        // On for 0.76 s; the effect outlasts the sweeps by 0.1 s and goes out as the recovery
        // starts.
        beamTicker.active = true;
        co_yield Seconds{0.76f};
        beamTicker.active = false;
        co_yield Seconds{0.1f};
        Recover(clip::clipSpecialEnd);
        specialEffect->SetActive(false);
        PlaySounds(sound::sfxSwing);
    }

    void OnFirstHit(Collider& target) override {
        target.SendRequired(msg::FirstHitMessage);
        // Shakes for a first hit on any layer, props included.
        ShakeForHit();
    }

    void HurtFlash() override {
        // While busy, both the flinch and the message below are skipped, so an attack's clips are
        // not disturbed.
        if (busy) return;
        figure->Stop(clip::clipHurt);
        figure->Play(clip::clipHurt);
        SendRequired(msg::DamageShownMessage);
    }

    void HurtHero(int damage) override { hero->TakeHitInPartnerC(damage); }

    Ref<GameObject> footMarker, cueMarker;
    Ref<GameObject> skillEffect, specialEffect;  ///< Each starts its own clip when switched on.
    Ref<Animation> rigAnimation;
    bool linkBehaviourManaged = false;
    bool footArmed = true, cueArmed = true;
    // Seconds since the last punch began, or since the colossus appeared if there was none; a ram
    // pressed in its first 0.55 s is therefore queued.
    float attackTimer = 0;
    int comboStep = kNoStep;
    bool comboQueued = false, skillQueued = false, specialQueued = false;
    Ticker ramTicker, beamTicker;
};

}  // namespace

void RegisterPartnerC(ScriptRegistry& registry) { registry.Add<PartnerControllerC>(); }

}  // namespace cinder
