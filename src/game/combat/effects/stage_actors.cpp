#include "game/combat/borrowed_shadow.h"
#include "game/combat/common.h"
#include "game/names/menus.h"
#include "game/stage/hints.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// A bone-drawn actor of a stage, told what to play by name. It can also hold up a bubble beside itself.
class SpawnedAttackRelay final : public Script {
public:
    static void Describe(ScriptType<SpawnedAttackRelay>& type) {
        using T = SpawnedAttackRelay;
        type.Field("boneAnimator", &T::bones);
        type.Field("secondAnimator", &T::secondBones);
        type.Field("secondRenderer", &T::secondRenderer);
        type.On(msg::Update, &T::Update);
        type.On(msg::PlayClipA, [](T& self) { self.PlayOnly(clip::SpawnRelayClipA); });
        // The menu's highlight message reaches it too, and plays the clip of that name.
        for (Message name : {msg::PlayClipB, msg::StageButtonHighlightMessage})
            type.On(name, [](T& self) { self.PlayOnly(ClipName::From(msg::StageButtonHighlightMessage.Text())); });
        type.On(msg::PlayClipC, [](T& self) { self.PlayOnly(clip::SpawnRelayClipB); });
        type.On(msg::WalkWithSecondFigure, &T::WalkWithSecondFigure);
        type.On(msg::FacePositive, [](T& self) { self.Object()->SetScaleX(1); });
        type.On(msg::FaceNegative, [](T& self) { self.Object()->SetScaleX(-1); });
        type.On(msg::MarkerRoutine48, [](T& self) { return self.MarkerRoutine(48); });
        type.On(msg::MarkerRoutine49, [](T& self) { return self.MarkerRoutine(49); });
    }

private:
    static constexpr Vector3 kMarkerOffset{-0.152918f, 0.0412876f, -0.0102719f};

    void PlayOnly(ClipName name) const {
        bones->StopAll();
        bones->Play(name);
    }

    void WalkWithSecondFigure() const {
        PlayOnly(clip::WalkClip);
        secondRenderer->SetEnabled(true);
        secondBones->Play(clip::SecondFigureClip);
    }

    void Update() const {
        if (trackedMarker) trackedMarker->SetX(Position().x + kMarkerOffset.x);
    }

    /// Each run takes back the bubble it showed, and lets go of it only if it is still the one held.
    Routine MarkerRoutine(int number) {
        const Ref<GameObject> marker = ShowHint({number, Position() + kMarkerOffset, msg::SpawnParamMessageB});
        if (!marker) co_return;
        trackedMarker = marker;
        co_yield Seconds{2.5f};
        ReturnToPool(marker);
        if (trackedMarker == marker) trackedMarker = {};
    }

    Ref<BoneAnimation> bones, secondBones;
    Ref<Renderer> secondRenderer;
    Ref<GameObject> trackedMarker;
};

/// A pooled bone-drawn prop with four clips; one of them plays once and takes the prop away.
class BoneAnimProp final : public Script {
public:
    static void Describe(ScriptType<BoneAnimProp>& type) {
        using T = BoneAnimProp;
        type.On(msg::PlayAndDespawn, &T::PlayAndDespawn);
        type.On(msg::PlayPropClipB, [](T& self) { self.PlayFrom(clip::PropClipB, 0); });
        type.On(msg::PlayPropClipC, [](T& self) { self.PlayFrom(clip::PropClipC, 0.3f); });
        type.On(msg::PlayPropClipD, [](T& self) { self.PlayFrom(clip::PropClipD, 0.4f); });
    }

private:
    Routine PlayAndDespawn() {
        Get<BoneAnimation>()->Play(clip::PropClipA);
        return ReturnAfter(1, Object());
    }

    /// Starts part of the way through.
    void PlayFrom(ClipName name, float fraction) const {
        const Ref<BoneAnimation> bones = Get<BoneAnimation>();
        bones->Stop(clip::PropClipA);
        bones->Play(name);
        ClipState& state = bones->State(name);
        state.time = fraction * state.Length();
    }
};

/// A bone-drawn figure that keeps a shadow under itself, shrinking with its height, and wears one of two looks.
class FollowerEffect final : public Script {
public:
    static void Describe(ScriptType<FollowerEffect>& type) {
        using T = FollowerEffect;
        type.On(msg::Awake, [](T& self) { self.bones = self.Object()->GetInChildren<BoneAnimation>(); });
        type.On(msg::Start, [](T& self) { self.ShowLook(true); });
        type.On(msg::Update, &T::Update);
        type.On(msg::ShowLookA, [](T& self) { self.ShowLook(true); });
        type.On(msg::ShowLookB, [](T& self) { self.ShowLook(false); });
        for (Message name : {msg::PlayShooterClip, msg::ShooterBoneClipA})
            type.On(name, [](T& self) { self.bones->Play(clip::ShooterBoneClipA); });
        type.On(msg::PlayFollowerClip, [](T& self) { self.bones->Play(clip::FollowerClip); });
        type.On(msg::SpawnShadow, [](T& self) { self.shadow.Show(self.Position() + kShadowOffset); });
    }

private:
    static constexpr Vector3 kShadowOffset{-0.004f, 0, 0.008f};
    static constexpr ObjectName kLookA[] = {object::LookBoneA1, object::LookBoneA2, object::LookBoneA3};
    static constexpr ObjectName kLookB[] = {object::LookBoneB1, object::LookBoneB2, object::LookBoneB3};

    void ShowLook(bool first) const {
        for (ObjectName bone : first ? kLookA : kLookB) bones->SetBoneVisible(bone, true);
        for (ObjectName bone : first ? kLookB : kLookA) bones->SetBoneVisible(bone, false);
    }

    void Update() const {
        const Ref<GameObject> shade = shadow.Object();
        if (!shade) return;
        shade->SetPosition((Position() + kShadowOffset).WithY(kGroundY));
        const float size = (kGroundY + 0.3f - Position().y) / 0.3f * 0.4f + 0.6f;
        shade->SetLocalScale({size, size, shade->LocalScale().z});
    }

    Ref<BoneAnimation> bones;
    BorrowedShadow shadow;
};

/// Comes up out of the ink, throws up a burst and then a spray of splashes while it drifts back, and sinks: one fixed
/// show of 6.625 s each time the pool hands it out. It hurts nobody itself.
class ShooterAttack final : public Script {
public:
    static void Describe(ScriptType<ShooterAttack>& type) {
        using T = ShooterAttack;
        type.Field("origin", &T::origin);
        type.Field("boneAnimatorA", &T::boneAnimatorA);
        type.Field("bodyRenderer", &T::bodyRenderer);
        type.Field("animationB", &T::animationB);
        type.Field("boneAnimatorB", &T::boneAnimatorB);
        type.Field("boneAnimatorC", &T::boneAnimatorC);
        type.On(msg::SpawnedMessage, &T::AttackRoutine);
        type.On(msg::Update, [](T& self) {
            if (self.drifting) self.Object()->Translate(kLeft * (Time::Delta() * kDriftSpeed));
        });
    }

private:
    static constexpr float kDriftSpeed = 0.06f, kAppearTime = 0.84f;
    // Heights and depths of the splashes: they follow the origin in x only.
    static constexpr float kBurstY = 0.371f, kBurstZ = -0.636f, kSprayY = 0.318f, kSprayZ = -0.673f;

    Routine AttackRoutine() {
        drifting = false;
        bodyRenderer->SetEnabled(true);
        Get<Animation>()->Replay(clip::ShooterClipA);
        boneAnimatorA->Replay(clip::ShooterBoneClipA);
        co_yield Seconds{0.2f};
        AudioController::Play(sound::ShooterCueSound);
        co_yield Seconds{0.545f};
        SpawnAppearEffect({origin->Position().x, kBurstY, kBurstZ});
        bodyRenderer->SetEnabled(false);
        StartRoutine(SoundBurstRoutine());
        AudioController::Play(sound::ShooterCueSound);
        co_yield Seconds{0.6f};
        SpawnAppearEffect({origin->Position().x, kBurstY, kBurstZ});
        animationB->Play(clip::ShooterClipB);
        boneAnimatorB->Play(ClipName::From(pool::UnitPool.Text()));  // the clip shares the pool's name
        drifting = true;
        co_yield Seconds{1};
        boneAnimatorC->Play(clip::ShooterBoneClipC);
        StartRoutine(SpreadRoutine());
        AudioController::Play(sound::ShooterCueSound);
        co_yield Seconds{1.53f};
        boneAnimatorB->Play(clip::ShooterBoneClipB);
        co_yield Seconds{1};
        animationB->Play(clip::ShooterClipC);
        co_yield Seconds{1.75f};
        ReturnToPool(Object());
    }

    static Routine SoundBurstRoutine() {
        for (int i = 0; i < 6; ++i) {
            if (i > 0) co_yield Seconds{0.15f};
            AudioController::Play(sound::UnitAppearSound);
        }
    }

    Routine SpreadRoutine() {
        for (int i = 0; i < 11; ++i) {
            SpawnAppearEffect({origin->Position().x + Random::Range(-0.08f, 0.08f), kSprayY, kSprayZ});
            AudioController::Play(sound::UnitAppearSound);
            co_yield Seconds{0.15f};
        }
    }

    Ref<GameObject> origin;
    Ref<BoneAnimation> boneAnimatorA, boneAnimatorB, boneAnimatorC;
    Ref<Renderer> bodyRenderer;
    Ref<Animation> animationB;
    bool drifting = false;
};

}  // namespace

void RegisterStageActors(ScriptRegistry& registry) {
    registry.Add<SpawnedAttackRelay, BoneAnimProp, FollowerEffect, ShooterAttack>();
}

}  // namespace cinder
