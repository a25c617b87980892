#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/names/battle.h"
#include "game/names/menus.h"
#include "game/names/stages.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

/// Hums while the hero is near, along x.
class SoundTrigger final : public Script {
public:
    static void Describe(ScriptType<SoundTrigger>& type) {
        type.Field("range", &SoundTrigger::range);
        type.On(msg::Start, [](SoundTrigger& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::Update, &SoundTrigger::CheckRange);
    }

private:
    // A hum that could not start is never stopped, so the trigger stays quiet from then on.
    void CheckRange() {
        if (Abs(Position().x - hero->Position().x) <= range) {
            if (playing) return;
            if (!hum) hum = AudioController::Play(sound::ProximityLoopSound);
            playing = true;
        } else if (playing && hum) {
            hum.Stop();
            hum = {};
            playing = false;
        }
    }

    float range = 0;
    Ref<GameObject> hero;
    AudioObject hum;
    bool playing = false;
};

/// Cues the stage, or its target if it has one, once, as the hero first comes level with it.
class PassCue final : public Script {
public:
    static void Describe(ScriptType<PassCue>& type) {
        type.Field("message", &PassCue::message);
        type.Field("target", &PassCue::target);
        type.On(msg::Start, [](PassCue& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::Update, [](PassCue& self) {
            if (!self.armed || self.hero->Position().x < self.Position().x) return;
            self.armed = false;
            if (self.target)
                self.target->Send(self.message);
            else
                NotifyStage(self.message);
        });
    }

private:
    Message message;
    Ref<GameObject> hero, target;
    bool armed = true;
};

/// A door: once opened, a hero who has stepped off it and then stands still on it is walked in, and the stage told.
class ProximityTrigger final : public Script {
public:
    static void Describe(ScriptType<ProximityTrigger>& type) {
        using T = ProximityTrigger;
        type.Field("doorAnimation", &T::doorAnimation);
        type.On(msg::Awake, [](T& self) { self.stage = Require(tag::StageStateTag); });
        type.On(msg::Start, [](T& self) {
            self.hero = Require(tag::PlayerTag);
            self.heroState = self.hero->Get<CombatHero>();
        });
        type.On(msg::Update, &T::Update);
        for (Message name : {msg::OpenRoutine, msg::StageButtonHighlightMessage}) type.On(name, &T::OpenRoutine);
    }

private:
    static constexpr float kReach = 0.08f, kHeroY = 0.1981766f;

    void Update() {
        if (!triggerEnabled) return;
        if (armed && Distance(Position(), hero->Position()) < kReach && heroState->IsIdle()) {
            triggerEnabled = armed = false;
            StartRoutine(EnterRoutine());
        }
        // Opening under the hero does not count: he must step off first.
        if (Distance(Position(), hero->Position()) >= kReach && !armed) armed = true;
    }

    Routine EnterRoutine() {
        stage->Send(msg::HideControlsMessage);
        stage->Send(msg::PlayUiClipB);
        hero->Send(msg::WalkToMessage, Vector3{Position().x, kHeroY, Position().z});
        co_yield Seconds{0.7f};
        stage->Send(msg::ProximityReachedMessage);
    }

    Routine OpenRoutine() {
        doorAnimation->Play(clip::TriggerOpenClip);
        co_yield Seconds{0.52f};
        triggerEnabled = true;
        armed = false;
    }

    Ref<Animation> doorAnimation;
    Ref<GameObject> stage, hero;
    Ref<CombatHero> heroState;
    bool triggerEnabled = false, armed = false;
};

/// The stage's way out: the hero walking in is told, with the controls and camera, and the stage two seconds later.
class StageNotifier final : public Script {
public:
    static void Describe(ScriptType<StageNotifier>& type) {
        using T = StageNotifier;
        type.On(msg::Awake, [](T& self) {
            self.zone = self.Get<Collider>();
            self.controls = Require(tag::HudControlsTag);
            self.camera = Require(tag::CameraTag);
            self.stage = Require(tag::StageStateTag);
        });
        type.On(msg::OnTriggerEnter, &T::OnTriggerEnter);
    }

private:
    Routine OnTriggerEnter(Ref<Collider> other) {
        if (other->Object()->Layer() != layer::kHero || !armed) co_return;
        other->Object()->Send(msg::ExitZoneHeroMessage);
        controls->Send(msg::HideControlsMessage);
        camera->Send(msg::ExitZoneCameraMessage);
        armed = false;
        zone->SetEnabled(false);
        co_yield Seconds{2};
        stage->Send(msg::NextSceneKeyMessage);
    }

    Ref<Collider> zone;
    Ref<GameObject> controls, camera, stage;
    bool armed = true;
};

using ZoneSettings = std::array<float, 17>;
constexpr ZoneSettings kOutsideAnyZone{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};

/// Keeps the settings of the zone that its character stands in, as the fields `s1` to `s17`.
class ZoneSettingsHolder final : public Script {
public:
    static void Describe(ScriptType<ZoneSettingsHolder>& type) {
        using T = ZoneSettingsHolder;
        for (std::size_t i = 0; i < kOutsideAnyZone.size(); ++i)
            type.Field(
                Intern(Concat('s', i + 1)), [i](T & self) -> auto& { return self.zoneSettings[i]; });
        type.On(msg::ResetSettings, [](T& self) { self.zoneSettings = kOutsideAnyZone; });
    }

    ZoneSettings zoneSettings = kOutsideAnyZone;
};

/// Hands its settings to the characters that enter it, and takes them back when they leave.
class TagTriggerZone final : public Script {
public:
    static void Describe(ScriptType<TagTriggerZone>& type) {
        using T = TagTriggerZone;
        type.Field("zoneSettings", &T::zoneSettings);
        type.On(msg::OnTriggerEnter, [](T& self, Ref<Collider> other) { Apply(*other->Object(), self.zoneSettings); });
        type.On(msg::OnTriggerExit, [](T&, Ref<Collider> other) { Apply(*other->Object(), kOutsideAnyZone); });
    }

private:
    static void Apply(const GameObject& visitor, const ZoneSettings& settings) {
        // A visitor of these tags must carry a holder: one without stops here, not silently outside every zone.
        for (Tag accepted : {tag::PlayerTag, tag::ZoneTagA, tag::ZoneTagB, tag::UnitPool})
            if (visitor.GetTag() == accepted) visitor.Get<ZoneSettingsHolder>()->zoneSettings = settings;
    }

    ZoneSettings zoneSettings{};
};

}  // namespace

void RegisterZones(ScriptRegistry& registry) {
    registry.Add<SoundTrigger, PassCue, ProximityTrigger, ZoneSettingsHolder, TagTriggerZone, StageNotifier>();
}

}  // namespace cinder
