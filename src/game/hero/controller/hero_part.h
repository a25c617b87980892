#pragma once

#include "game/hero/hero_controller.h"
#include "game/names/hero.h"
#include "game/stage/stage_state.h"
#include "platform/engine/script_type.h"

namespace cinder {

/// What the figure is playing, as a set of bits. The clips are polled once a frame.
namespace doing {
enum : unsigned {
    kStepOne = 1 << 0,
    kStepTwo = 1 << 1,
    kStepThree = 1 << 2,
    kStepFour = 1 << 3,
    kHeavy = 1 << 4,
    kStabs = 1 << 5,
    kLauncher = 1 << 6,
    kAirWheel = 1 << 7,
    kSpin = 1 << 8,  ///< With its charge, and the skid after a flurry.
    kDive = 1 << 9,
    kDiveLanding = 1 << 10,  ///< Always with `kDive`.
    kFlurry = 1 << 11,
    kSkill = 1 << 12,  ///< Skills, finishers and poses.
    kFlinch = 1 << 13,
    kEvade = 1 << 14,  ///< The dodge, or anything else that makes the hero untouchable.

    kAttack = kFlinch - 1,
    kAction = kAttack | kFlinch,
    kAnything = kAction | kEvade,
};
}  // namespace doing

/// The value for an upgrade's level 1, 2, ...; any other level has the plain one.
inline float ByLevel(std::span<const float> upgraded, int level, float plain) {
    return level >= 1 && level <= std::ssize(upgraded) ? upgraded[level - 1] : plain;
}

/// One concern of the hero. It keeps its own state and reaches the others through `parts`.
class HeroPart {
public:
    HeroPart(HeroController& hero, HeroParts& parts) : hero(hero), parts(parts) {}

protected:
    void Play(ClipName name) const;
    /// Stops every other clip, on all layers.
    void PlayAlone(ClipName name) const;
    void StopClip(ClipName name) const;
    bool IsPlaying(ClipName name) const;
    bool IsPlayingAny(std::initializer_list<ClipName> names) const;
    float Length(ClipName name) const;
    void SetSpeed(ClipName name, float speed) const;
    bool Doing(unsigned anyOf) const;

    /// 1 facing right, -1 facing left.
    float Facing() const { return hero.FacesRight() ? 1.f : -1.f; }
    /// The hero's position plus an offset whose x points the way it faces.
    Vector3 Ahead(Vector3 offset) const { return hero.Position() + offset.WithX(offset.x * Facing()); }
    bool IsHeld() const { return hero.grabbed || hero.grabMashOn || hero.captured; }
    /// Out of health, which only the revive gives back.
    bool IsFallen() const { return hero.HitPoints() < 1; }
    bool InPartner() const { return hero.inPartnerB || hero.inPartnerC; }
    /// In a move that no button interrupts.
    bool IsCommitted() const { return hero.tapLock || hero.specialActive || hero.skillImmune; }
    CameraController& View() const { return *hero.cameraController; }
    bool Chosen(SpecialMove special) const { return hero.stageState->selectedSpecial == special; }
    void TellStage(Message message) const;
    /// Tells the hero's own object which way it faces, by one of its three pairs of messages; none needs an answer.
    void SendFacingMessageA() const { SendFacing(msg::FacingRightMessageA, msg::FacingLeftMessageA); }
    void SendFacingMessageB() const { SendFacing(msg::FacingRightMessageB, msg::FacingLeftMessageB); }
    void SendFacingMessageC() const { SendFacing(msg::FacingRightMessageC, msg::FacingLeftMessageC); }
    /// Sends the hero's own object `right` or `left` as it faces; none needs an answer.
    void SendFacing(Message right, Message left) const { hero.Send(hero.FacesRight() ? right : left); }

    HeroController& hero;
    HeroParts& parts;
};

/// Lets a part list its own fields, receivers and routines in the hero's one table.
template <class Part>
class PartType {
public:
    using Finder = Part& (*)(HeroController&);
    PartType(ScriptType<HeroController>& type, Finder find) : type(type), find(find) {}

    template <class V>
    void Field(std::string_view name, V Part::*member) {
        type.Field(name, [find = find, member](HeroController& hero) -> V& { return find(hero).*member; });
    }
    template <class R, class... A>
    void On(Message message, R (Part::*method)(A...)) {
        type.On(message, [find = find, method](HeroController& hero, A... a) { return (find(hero).*method)(a...); });
    }
    /// Binds a lambda `[](Part& self)`.
    template <class F>
    void On(Message message, F call) {
        type.On(message, [find = find, call](HeroController& hero) { return call(find(hero)); });
    }
    /// Binds a lambda `[](Part& self, A argument)`.
    template <class A, class F>
    void OnValue(Message message, F call) {
        type.On(message, [find = find, call](HeroController& hero, A a) { return call(find(hero), a); });
    }

private:
    ScriptType<HeroController>& type;
    Finder find;
};

}  // namespace cinder
