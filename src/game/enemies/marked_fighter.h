#pragma once

#include "game/enemies/fighter.h"
#include "game/names/enemies.h"
#include "game/names/hero.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

/// The voices of a fighter that the hero can finish.
struct VictimVoices {
    SoundId hurt, defeat, finalBlow, guard;
    SoundId finalBlowB{};                  ///< The other sound of a head that drops at an ordinary defeat.
    SoundId finishedCry{};                 ///< Its cry as a finisher's last blow breaks it, if not its defeat voice.
    SoundId hitB = sound::EnemySoundLand;  ///< Heard three blows in ten, in place of the plain hit.
};

/// A fighter that a hit may leave open to the hero's finisher: it shows a mark, stands on the finisher layer, and plays
/// the victim's part of the four finishers, which the hero drives by message. It guards now and then, unless a
/// stagger has left it open.
///
/// A member binds the finisher with `DescribeFinisher` and calls `ResetMark` in its `Activate`.
class MarkedFighter : public Fighter {
public:
    static void Describe(ScriptType<MarkedFighter>& type);

    bool MarkShown() const { return markShown; }

    float guardChance = 0;  ///< Of a blow that finds it ready on its feet.
    /// A finisher's last blow scatters its pieces on a draw above this; otherwise its head drops.
    float finishScattersAbove = 0.5f;
    /// It has no part in the hero's last finisher: drawn, that runs the one before it.
    bool skipsLastFinisher = false;

protected:
    /// `traits` and `voices` must be constants with static storage.
    MarkedFighter(const FighterTraits& traits, const VictimVoices& voices) : Fighter(traits), voices(&voices) {}

    template <class T>
    static void DescribeFinisher(ScriptType<T>& type) {
        type.On(msg::CounterMessage, &MarkedFighter::TakedownStart);
        type.On(msg::FinisherStartMessage, &MarkedFighter::HideBarAndClearHp);
        type.On(msg::PummelStartMessage, [](MarkedFighter& self) { self.TakedownPose(PoseA); });
        type.On(msg::PummelHitMessage, &MarkedFighter::HitReaction);
        type.On(msg::ThrowMessage, &MarkedFighter::KnockUpReaction);
        type.On(msg::SlamMessage, &MarkedFighter::FloatReaction);
        type.On(msg::BossHitMessageA, &MarkedFighter::TakedownHit);
        type.On(msg::BossHitMessageB, &MarkedFighter::TakedownStrikeRoutine);
        type.On(msg::BossHitMessageC, [](MarkedFighter& self) { self.TakedownPose(PoseB); });
        type.On(msg::OverheadThrowMessage, &MarkedFighter::TakedownThrowRoutine);
        type.On(msg::FinisherHitMessage, [](MarkedFighter& self) { self.Voice(self.voices->hurt); });
        type.On(msg::StaggerMessage, [](MarkedFighter& self) { self.Voice(self.voices->defeat); });
        type.On(msg::FinisherEndMessage, &MarkedFighter::FinalBlowReaction);
    }

    /// Hides the mark, opens the guard again and puts the floor back under it.
    void ResetMark();
    bool Blocks(Hit hit, int amount) override;
    void ReactOnFeet() override;
    void BeginLaunch(const Launch& launch, int amount) override;
    /// It cries out with its defeat voice or its hurt one.
    void EnterStun() override;
    void PlayHitSounds() override;
    void ShowDamage(int amount, Shown shown) override;
    int LivingLayer() const override { return markShown ? layer::kFinisher : layer::kTarget; }
    /// The flight of a defeat takes the offer back as it falls out of reach, whatever has shown the mark since.
    void LeaveReachDefeated() override { HideMark(); }
    /// Out of reach, rolling clear or seized, only the first hold of a finisher carries it, and further.
    float RootMotionShare() const override;
    void Voice(SoundId voice) const;
    /// `chosen` must be a constant with static storage.
    void UseVoices(const VictimVoices& chosen) { voices = &chosen; }
    /// Offers it to a finisher.
    void ShowMark();
    /// Takes the offer back, and lets the next hit below nine tenths offer it again.
    void HideMark();
    /// Hides or shows the mark without taking the offer back, as the fighter blinks out and in.
    void SetMarkVisible(bool visible) const;
    /// Four arcs slashed ahead of it, one every 0.22 seconds.
    Routine SlashVolleyRoutine(PrefabName arc);
    /// A finisher and each of its blows end whatever run or strike it was about to make.
    virtual void DropPlans() {}

    /// A finisher's blows fling it into a last flight; without, they only step it where it lies, and on the floor it
    /// is down for good.
    bool flungByFinisher = true;
    /// A blow that shows, or a finisher, cuts its last shout and its last taunt short.
    AudioObject voice, tauntVoice;
    /// The last blow found it held on its feet, where it would have guarded.
    bool guardTriedWhileHeld = false;

private:
    enum Pose { PoseA, PoseB };

    void CheckMark();

    void TakedownStart();
    void HideBarAndClearHp();
    void HitReaction();
    void KnockUpReaction();
    void FloatReaction();
    void FinalBlowReaction();
    void FlyOff(bool sparks = true);
    void TakedownHit();
    Routine TakedownStrikeRoutine();
    void TakedownPose(Pose pose);
    Routine TakedownThrowRoutine();
    void TakedownSpark() const;
    Routine GuardRoutine();
    Routine StaggerRoutine();

    const VictimVoices* voices;
    Ref<GameObject> mark;
    float followUpChance = 0.7f, followUpReachX = 0.3f, followUpReachZ = 0.05f;
    bool markShown = false, markArmed = true;
    bool guarding = false;     ///< A guard has just begun: every hit only renews it.
    bool unguardable = false;  ///< A stagger leaves it open to every hit.
};

}  // namespace cinder
