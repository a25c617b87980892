// Events that move, turn or re-parent an object, and put it back when they are undone.

#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/object_pose.h"
#include "platform/engine/curve.h"

namespace cinder {
namespace {

/// Works from the pose that the object had when the event fired, so that a time always gives the same pose. Before any
/// fire, an undo writes the origin and no turn, unless the kind waits for a pose it saved.
class PoseEvent : public SequenceEventBase {
public:
    // One pose goes to two places: `source` is what `Process` in the derived kinds blends from,
    // and `saved` is what `Undo` hands back.
    void Fire() override { saved.Keep(source = ObjectPose::Of(*AffectedObject())); }
    void Undo() final {
        // Nothing is written if no pose is given back or if the affected object is gone by then.
        if (const auto pose = saved.GiveBack(); pose && AffectedObject()) Restore(*pose);
    }

protected:
    // The second branch is spelled out as an optional because a bare pose and `nullopt` have no
    // common type.
    explicit PoseEvent(bool waitsForASavedPose = false)
        : saved(waitsForASavedPose ? std::nullopt : std::optional<ObjectPose>(ObjectPose())) {}

    // Writes position and rotation. Kinds that only turn the object override this, so that undoing
    // them does not also pull it back from wherever something else has moved it.
    virtual void Restore(const ObjectPose& pose) const { pose.ApplyTo(*AffectedObject()); }

    ObjectPose source;

private:
    Saved<ObjectPose> saved;
};

// Adds a target to the pose events. Without one, `Fire` takes no pose, so `source` and the saved
// pose stay as they were; a kind that needs the pose regardless calls `PoseEvent::Fire` itself.
class TargetedPoseEvent : public PoseEvent {
public:
    static void Describe(ScriptType<TargetedPoseEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("target", &TargetedPoseEvent::target);
    }

    void Fire() override {
        if (HasTarget()) PoseEvent::Fire();
    }

protected:
    using PoseEvent::PoseEvent;

    Ref<GameObject>* ExtraObject() final { return &target; }
    bool HasTarget(LogLevel level = LogLevel::Warning) const {
        return Check(static_cast<bool>(target), "no target is set", level);
    }

    Ref<GameObject> target;
};

/// Turns to the target, follows it for `holdTime` and turns back.
class LookAtObjectEvent final : public TargetedPoseEvent {
public:
    static void Describe(ScriptType<LookAtObjectEvent>& type) {
        type.Include<TargetedPoseEvent>();
        type.Field("easeIn", &LookAtObjectEvent::easeIn);
        type.Field("easeOut", &LookAtObjectEvent::easeOut);
        type.Field("holdTime", &LookAtObjectEvent::holdTime);
    }

    void Process(float time) override {
        if (!HasTarget()) return;
        // Time since the ease-in ended, which picks the phase. With the defaults, time 0.5 gives
        // -0.5 and reads `easeIn` at 0.5; time 2 gives 1 and holds the full weight; time 3.5 gives
        // 2.5 and reads `easeOut` at 0.5.
        const float held = time - easeIn.EndTime();
        const float weight = held <= 0         ? easeIn.Evaluate(time)
                             : held < holdTime ? 1
                                               : easeOut.Evaluate(held - holdTime);
        // Worked out afresh on each call, since the target and the object may both move while the
        // event runs.
        const Quaternion look = Quaternion::LookRotation(target->Position() - AffectedObject()->Position());
        // Blends from the rotation at the fire, so a weight that falls to 0 ends exactly where the
        // turn began. The clamp keeps a curve that overshoots from turning past either end.
        AffectedObject()->SetRotation(Slerp(source.rotation, look, Clamp01(weight)));
    }

private:
    // `Process` writes no position, so the undo leaves the position alone too.
    void Restore(const ObjectPose& pose) const override { AffectedObject()->SetRotation(pose.rotation); }

    Curve easeIn{{{0, 0}, {1, 1}}}, easeOut{{{0, 1}, {1, 0}}};
    float holdTime = 2;
};

class MatchOrientationEvent final : public TargetedPoseEvent {
public:
    static void Describe(ScriptType<MatchOrientationEvent>& type) {
        type.Include<TargetedPoseEvent>();
        type.Field("curve", &MatchOrientationEvent::curve);
    }

    void Process(float time) override {
        if (!Check(static_cast<bool>(target), "has no target to blend onto")) return;
        // A weight of 0.25 puts the object a quarter of the way from its pose at the fire to the
        // target's present pose. Since the target is read on each call, a moving one is followed.
        const float weight = Clamp01(curve.Evaluate(time));
        const ObjectPose pose{Slerp(source.position, target->Position(), weight),
                              Slerp(source.rotation, target->Rotation(), weight)};
        pose.ApplyTo(*AffectedObject());
    }

private:
    Curve curve{{{0, 0}, {1, 1}}};
};

class WarpToObjectEvent final : public TargetedPoseEvent {
public:
    // Asks for no default pose, so an undo before any fire leaves the object where it is instead
    // of sending it to the origin.
    WarpToObjectEvent() : TargetedPoseEvent(true) {}

    static void Describe(ScriptType<WarpToObjectEvent>& type) {
        type.Include<TargetedPoseEvent>();
        type.Field("useTargetRotation", &WarpToObjectEvent::useTargetRotation);
    }

    void Fire() override {
        // Goes past the target check of `TargetedPoseEvent::Fire`: the pose is saved even when the
        // target is missing and the warp is refused below.
        PoseEvent::Fire();
        if (!target) return Log::Error(AffectedObject()->GetName(), " cannot warp: no target is set");
        AffectedObject()->SetPosition(target->Position());
        // The undo writes back the whole saved pose, rotation included, even when this flag is
        // off.
        if (useTargetRotation) AffectedObject()->SetRotation(target->Rotation());
    }

private:
    bool useTargetRotation = false;
};

class RotateEvent final : public PoseEvent {
public:
    static void Describe(ScriptType<RotateEvent>& type) {
        type.Include<SequenceEventBase>();
        // Content knows this field as `speed`, not by the member's name.
        type.Field("speed", &RotateEvent::degreesPerSecond);
        type.Field("axis", &RotateEvent::axis);
    }

    void SetUp() override {
        // An instant event would have no time to turn in, so it is given a duration.
        if (IsInstant()) duration = kDefaultDuration;
    }
    void Process(float time) override {
        // The angle comes from the time since the start, not from the last step, so uneven steps
        // add up no error: 90 degrees per second gives 180 at time 2. The order of the factors
        // matters, as swapping them would turn about a different axis.
        AffectedObject()->SetRotation(source.rotation * Quaternion::AngleAxis(degreesPerSecond * time, axis));
    }

private:
    static constexpr float kDefaultDuration = 4;

    void Restore(const ObjectPose& pose) const override { AffectedObject()->SetRotation(pose.rotation); }

    float degreesPerSecond = 90;
    Vector3 axis = kUp;
};

/// The object stays where it is in the world.
class AttachToParentEvent final : public SettingEvent<Ref<GameObject>> {
public:
    /// Before any fire, an undo puts the object at the scene's root.
    AttachToParentEvent() : SettingEvent({}, Ref<GameObject>()) {}

    static void Describe(ScriptType<AttachToParentEvent>& type) {
        type.Include<SequenceEventBase>();
        // The new parent is kept in the base's `value`; only content calls it `parent`.
        type.Field("parent", &AttachToParentEvent::value);
    }

    void Fire() override {
        if (Check(static_cast<bool>(value), "no parent is set", LogLevel::Info)) SettingEvent::Fire();
    }

private:
    Ref<GameObject>* ExtraObject() override { return &value; }
    bool RepeatsUndo() const override { return true; }
    // An object at the scene's root has an empty parent, and `Set` with an empty reference puts it
    // back there.
    Ref<GameObject> Current() const override { return AffectedObject()->Parent(); }
    void Set(Ref<GameObject> parent) const override { AffectedObject()->SetParent(parent); }
};

/// Seats `child`, not the affected object, exactly on its new parent.
class ParentAndResetEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<ParentAndResetEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("parent", &ParentAndResetEvent::parent);
        type.Field("child", &ParentAndResetEvent::child);
    }

    void Fire() override {
        // Taken before the move, which overwrites both the parent and the local pose.
        saved.Keep({child->Parent(), ObjectPose::LocalOf(*child)});
        MoveTo({parent, {}});
    }
    void Undo() override {
        // The child may be gone by the time of the undo; then there is nothing to seat.
        if (const auto seat = saved.GiveBack(); seat && child) MoveTo(*seat);
    }

private:
    // A local pose means something only under the parent it was measured from, so the two are
    // saved and restored together.
    struct Seat {
        Ref<GameObject> parent;
        ObjectPose localPose;
    };

    void MoveTo(const Seat& seat) const {
        // The parent comes first: the local pose counts from it, and changing the parent
        // afterwards would alter the local values just written.
        child->SetParent(seat.parent);
        seat.localPose.ApplyLocallyTo(*child);
    }

    Ref<GameObject> parent, child;
    Saved<Seat> saved{Seat()};  ///< Before any fire, an undo seats the child at the scene's root.
};

}  // namespace

// `PoseEvent` and `TargetedPoseEvent` are left out, being only bases for the kinds listed.
void RegisterTransformEvents(ScriptRegistry& registry) {
    registry.Add<LookAtObjectEvent, MatchOrientationEvent, WarpToObjectEvent, RotateEvent, AttachToParentEvent,
                 ParentAndResetEvent>();
}

}  // namespace cinder
