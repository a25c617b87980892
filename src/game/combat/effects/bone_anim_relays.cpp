#include "game/combat/common.h"
#include "game/names/combat.h"
#include "game/names/relays.h"
#include "game/names/stages.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

constexpr Message kPlays[] = {msg::PlayClip0, msg::PlayClip1, msg::PlayClip2, msg::PlayClip3,
                              msg::PlayClip4, msg::PlayClip5, msg::PlayClip6, msg::PlayClip7,
                              msg::PlayClip8, msg::PlayClip9, msg::PlayClip10};
constexpr Message kStops[] = {msg::StopClip0, msg::StopClip1, msg::StopClip2, msg::StopClip3,
                              msg::StopClip4, msg::StopClip5, msg::StopClip6, msg::StopClip7,
                              msg::StopClip8, msg::StopClip9, msg::StopClip10};

/// A bone-drawn figure of a stage that the scene drives by name: it plays or stops one of its numbered clips, turns,
/// or switches its emitter. It only ever acts on what it is told, at once.
class BoneAnimRelay : public Script {
public:
    template <class T>
    static void DescribeBase(ScriptType<T>& type) {
        type.Field("target", &T::target);
        type.Field("emitter", &T::emitter);
        type.Field("clipNames", &T::clipNames);
        type.On(msg::Awake, [](T& self) { self.bones = self.target->template Get<BoneAnimation>(); });
        type.On(msg::Start, [](T& self) {
            if (self.Object()->GetName() != object::StillFigure) self.bones->Play(clip::CommonClip);
        });
        type.On(msg::FaceRight, [](T& self) { self.Object()->SetScaleX(1); });
        type.On(msg::FaceLeft, [](T& self) { self.Object()->SetScaleX(-1); });
        type.On(msg::EmitOn, [](T& self) { self.emitter->emitting = true; });
        type.On(msg::EmitOff, [](T& self) { self.emitter->emitting = false; });
        type.On(msg::PlayDefault, [](T& self) { self.bones->Play(clip::CommonClip); });
        for (int k = 0; k < std::ssize(kStops); ++k)
            type.On(kStops[k], [k](T& self) { self.bones->Stop(self.Clip(k)); });
    }

protected:
    ClipName Clip(int k) const { return clipNames.at(k); }
    void PlayClip(int k) const { bones->Play(Clip(k)); }

    Ref<GameObject> target;
    Ref<ParticleSystem> emitter;
    std::vector<ClipName> clipNames;  ///< Clip k answers `PlayClip`k and `StopClip`k.
    Ref<BoneAnimation> bones;
};

/// The silent one.
class BoneAnimRelayC final : public BoneAnimRelay {
public:
    static void Describe(ScriptType<BoneAnimRelayC>& type) {
        DescribeBase(type);
        for (int k = 0; k < std::ssize(kPlays); ++k)
            type.On(kPlays[k], [k](BoneAnimRelayC& self) { self.PlayClip(k); });
    }
};

/// The one that is heard: most clips sound as they start, and the last two sound later, even if stopped meanwhile.
class BoneAnimRelayD final : public BoneAnimRelay {
public:
    static void Describe(ScriptType<BoneAnimRelayD>& type) {
        using T = BoneAnimRelayD;
        DescribeBase(type);
        for (int k = 0; k < std::ssize(kPlays); ++k) {
            if (k == 9 || k == 10) continue;
            type.On(kPlays[k], [k](T& self) {
                self.PlayClip(k);
                if (const SoundId sound = kSounds[k]) AudioController::Play(sound);
            });
        }
        type.On(msg::PlayClip9, &T::PlayClip9);
        type.On(msg::PlayClip10, &T::PlayClip10);
    }

private:
    static constexpr SoundId kSounds[] = {sound::RelaySound1,
                                          sound::RelaySound2,
                                          sound::RelaySound3,
                                          sound::RelaySound4,
                                          {},
                                          sound::RelaySound5,
                                          {},
                                          {},
                                          {}};

    Routine PlayClip9() {
        PlayClip(9);
        co_yield Seconds{1.38f};
        AudioController::Play(sound::RelaySound6);
    }

    Routine PlayClip10() {
        PlayClip(10);
        co_yield Seconds{7.78f};
        AudioController::Play(sound::RelaySound7);
        co_yield Seconds{2.9f};
        AudioController::Play(sound::RelaySound8);
    }
};

/// A figure told which way to face and when to cross, through a transform of its own whose scale x is the facing.
/// `Facing` is the scale the figure is built at, so that a flip keeps its size.
class CrossingRelay : public Script {
public:
    template <class T>
    static void DescribeBase(ScriptType<T>& type, float facing) {
        type.Field("figure", &T::figure);
        type.Field("facingTransform", &T::facingTransform);
        type.On(msg::FaceLeft, [facing](T& self) { self.facingTransform->SetScaleX(-facing); });
        type.On(msg::FaceRight, [facing](T& self) { self.facingTransform->SetScaleX(facing); });
    }

protected:
    void PlayCrossing() const {
        figure->Play(clip::CrosserClipA);
        AudioController::Play(sound::RelayFastSound);
    }

    Ref<BoneAnimation> figure;
    Ref<GameObject> facingTransform;
};

/// Drops whatever it was doing for each clip it is told. Its crossing pace, once set, stays.
class BoneAnimRelayA final : public CrossingRelay {
public:
    static void Describe(ScriptType<BoneAnimRelayA>& type) {
        using T = BoneAnimRelayA;
        DescribeBase(type, 1);
        type.On(msg::SetFastClipSpeed, [](T& self) { self.figure->State(clip::CrosserClipA).speed = kFastSpeed; });
        type.On(msg::PlayClipA, [](T& self) {
            self.PlayOnly(clip::RelayClipA);
            AudioController::Play(sound::CountdownSoundB);
        });
        type.On(msg::PlayClipB, [](T& self) { self.PlayOnly(clip::RelayClipB); });
        type.On(msg::PlayFastClip, [](T& self) {
            self.figure->StopAll();
            self.PlayCrossing();
        });
    }

private:
    static constexpr float kFastSpeed = 1.5f;

    void PlayOnly(ClipName name) const {
        figure->StopAll();
        figure->Play(name);
    }
};

/// Built at the scale of its art, it layers each clip over what it plays, always crosses at double pace, and acts
/// with a beat before the sound.
class BoneAnimRelayB final : public CrossingRelay {
public:
    static void Describe(ScriptType<BoneAnimRelayB>& type) {
        using T = BoneAnimRelayB;
        DescribeBase(type, kBuiltScale);
        type.On(msg::StartTimedClip, &T::TimedClipRoutine);
        type.On(msg::PlayFastClip, [](T& self) {
            self.figure->State(clip::CrosserClipA).speed = kFastSpeed;
            self.PlayCrossing();
        });
    }

    Routine TimedClipRoutine() {
        figure->Play(clip::FigureActionClip);
        co_yield Seconds{0.17f};
        AudioController::Play(sound::CountdownSoundC);
    }

private:
    static constexpr float kBuiltScale = 0.000992f, kFastSpeed = 2;
};

}  // namespace

void RegisterBoneAnimRelays(ScriptRegistry& registry) {
    registry.Add<BoneAnimRelayC, BoneAnimRelayD, BoneAnimRelayA, BoneAnimRelayB>();
}

}  // namespace cinder
