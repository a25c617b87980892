// Events that switch, recolour or push the object.

#include "kits/sequencer/events/sequence_event.h"
#include "kits/sequencer/hierarchy.h"
#include "kits/sequencer/object_pose.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/rigidbody.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

// These complete the report "the object has no ...", so they are written without an article.
constexpr std::string_view kEmitter = "particle system", kBody = "rigid body";

class ToggleObjectEvent final : public SettingEvent<bool> {
public:
    // The first false is the value to set, the second is what an undo before any fire writes. A
    // stop that reaches the event before it has fired therefore switches the object off.
    ToggleObjectEvent() : SettingEvent(false, false) {}

    static void Describe(ScriptType<ToggleObjectEvent>& type) { type.Include<SettingEvent>(); }

private:
    // The saved state stays after an undo. For an object that was on, a fire saves true and
    // switches it off, an undo switches it on, and a stop after that writes true once more. The
    // next fire saves afresh.
    bool RepeatsUndo() const override { return true; }
    bool Current() const override { return AffectedObject()->IsActiveSelf(); }
    void Set(bool active) const override { AffectedObject()->SetActive(active); }
};

/// For scripts that act: renderers, colliders (a character's included) and bodies count as missing.
class ToggleComponentEvent final : public SettingEvent<bool> {
public:
    ToggleComponentEvent() : SettingEvent(false, false) {}

    static void Describe(ScriptType<ToggleComponentEvent>& type) {
        type.Include<SettingEvent>();
        type.Field("component", &ToggleComponentEvent::className);
    }

private:
    // Looked up by name at each use, never stored. Current and Set can use the result untested
    // because firing and undoing both ask CanSet first.
    Ref<Script> Component() const { return AffectedObject()->GetByClassName(className); }
    bool CanSet() const override {
        // The object is tested before the lookup, since Component goes through it.
        const Ref<Script> script = AffectedObject() ? Component() : nullptr;
        return script && !script.As<Renderer>() && !script.As<Collider>() && !script.As<Rigidbody>() &&
               !script.As<CharacterController>();
    }
    bool RepeatsUndo() const override { return true; }
    bool Current() const override { return Component()->IsEnabled(); }
    void Set(bool enabled) const override { Component()->SetEnabled(enabled); }

    std::string className;
};

/// Given a duration, it lasts only that long.
class ToggleMeshRendererEvent final : public SettingEvent<bool> {
public:
    ToggleMeshRendererEvent() : SettingEvent(false, false) {}

    static void Describe(ScriptType<ToggleMeshRendererEvent>& type) { type.Include<SettingEvent>(); }

    // The end of the span gives the saved state back. Because the undo repeats, a later undo or
    // stop writes that state again.
    void End() override { Undo(); }
    // A missing renderer is reported at every undo, whether or not a fire saved anything.
    void Undo() override {
        if (CanSet()) SettingEvent::Undo();
    }

private:
    bool CanSet() const override { return static_cast<bool>(NeededTarget<Renderer>("renderer", LogLevel::Warning)); }
    bool RepeatsUndo() const override { return true; }
    bool Current() const override { return Target<Renderer>()->IsEnabled(); }
    void Set(bool enabled) const override { Target<Renderer>()->SetEnabled(enabled); }
};

class ChangeColorEvent final : public SettingEvent<Color> {
public:
    // The second clear colour is what an undo writes to the renderer when no fire has saved its
    // colour yet.
    ChangeColorEvent() : SettingEvent(kClear, kClear) {}

    static void Describe(ScriptType<ChangeColorEvent>& type) { type.Include<SettingEvent>(); }

private:
    bool RepeatsUndo() const override { return true; }
    Color Current() const override { return Target<Renderer>()->color; }
    void Set(Color color) const override { Target<Renderer>()->color = color; }
};

/// Unlike the others, an undo forgets the drawing it gave back, so a second one does nothing.
class ChangeTextureEvent final : public SettingEvent<SpriteName> {
public:
    static void Describe(ScriptType<ChangeTextureEvent>& type) { type.Include<SettingEvent>(); }

private:
    bool CanSet() const override { return Check(static_cast<bool>(value), "no drawing is set"); }
    SpriteName Current() const override { return Target<Sprite>()->GetSprite(); }
    // Only an undo passes none: an object that had no drawing keeps the new one.
    void Set(SpriteName drawing) const override {
        if (drawing) Target<Sprite>()->SetSprite(drawing);
    }
};

// Shared by the undo of a start and by the stop event, so both choose their systems just as the
// start does.
void StopEmitting(const GameObject& object) {
    for (const auto& system : SwitchedOnBelow<ParticleSystem>(object)) system->Stop();
}

class StartEmitterEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<StartEmitterEvent>& type) { type.Include<SequenceEventBase>(); }

    void SetUp() override {
        // The span covers the emission and the life of the particles that come last: 5 s of
        // emission with a lifetime of 2 s gives 7 s. This replaces any duration set in the script.
        // Without a system on the object itself, the duration stays as it was.
        if (const auto system = Target<ParticleSystem>()) duration = system->duration + system->StartLifetime();
    }
    void Fire() override {
        // The object itself must have a particle system. If only objects below it have one, the
        // lack is reported and none of them plays.
        if (!NeededTarget<ParticleSystem>(kEmitter)) return;
        for (const auto& system : SwitchedOnBelow<ParticleSystem>(*AffectedObject())) system->Play();
    }
    void Undo() override {
        // Uses Target rather than NeededTarget, so an undo says nothing about a missing system.
        if (Target<ParticleSystem>()) StopEmitting(*AffectedObject());
    }
};

// It has no undo of its own, so going back or stopping the sequence doesn't start the systems
// again.
class StopEmitterEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<StopEmitterEvent>& type) { type.Include<SequenceEventBase>(); }

    void Fire() override {
        if (NeededTarget<ParticleSystem>(kEmitter)) StopEmitting(*AffectedObject());
    }
};

/// Pushes at the event's own position.
class ApplyForceEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<ApplyForceEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("direction", &ApplyForceEvent::direction);
        type.Field("strength", &ApplyForceEvent::strength);
        type.Field("mode", &ApplyForceEvent::mode);
    }

    void Fire() override {
        const auto body = NeededTarget<Rigidbody>(kBody);
        if (!body) return;
        // The direction isn't normalised, so its length counts too: a direction of length 2 with a
        // strength of 3 pushes with 6.
        body->AddForceAtPosition(direction * strength, Position(), mode);
        // Keep holds on to the first pose until an undo has given it back, so firing repeatedly at
        // time 0 doesn't replace it with a pose that the push has already changed.
        saved.Keep(ObjectPose::Of(*body->Object()));
    }
    void Undo() override {
        const auto body = Target<Rigidbody>();
        if (!body) return;
        // The body is put to sleep even if no pose was saved. GiveBack leaves the pose in place,
        // so a stop after an undo puts the body there again.
        body->Sleep();
        if (const auto pose = saved.GiveBack()) pose->ApplyTo(*body->Object());
    }

private:
    Vector3 direction = kUp;
    float strength = 1;
    ForceMode mode = ForceMode::Impulse;
    Saved<ObjectPose> saved;
};

class SleepRigidbodyEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<SleepRigidbodyEvent>& type) { type.Include<SequenceEventBase>(); }

    void Fire() override {
        if (const auto body = NeededTarget<Rigidbody>(kBody)) body->Sleep();
    }
    void Undo() override {
        // Wakes the body whether or not this event put it to sleep.
        if (const auto body = Target<Rigidbody>()) body->WakeUp();
    }
};

}  // namespace

// The classes above are local to this file, so this function is the only way for the registry to
// learn of them. A new kind has to be added to the list.
void RegisterObjectEvents(ScriptRegistry& registry) {
    registry.Add<ToggleObjectEvent, ToggleComponentEvent, ToggleMeshRendererEvent, ChangeColorEvent, ChangeTextureEvent,
                 StartEmitterEvent, StopEmitterEvent, ApplyForceEvent, SleepRigidbodyEvent>();
}

}  // namespace cinder
