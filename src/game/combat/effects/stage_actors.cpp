#include "game/combat/borrowed_shadow.h"
#include "game/combat/character_shadow.h"
#include "game/combat/common.h"
#include "game/enemies/enemy.h"
#include "game/names/menus.h"
#include "game/names/partners.h"
#include "game/names/stage_props.h"
#include "game/stage/hints.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// An actor's optional effect: looked up as it starts when the scene asks for it, else left out for good.
void FetchOrDrop(bool fetch, PrefabName& effect) {
    if (fetch)
        RequirePrefab(pool::StagePool, effect);
    else
        effect = {};
}

/// A bone-drawn actor of a stage, told what to play by name. It can also hold up a bubble beside itself.
class SpawnedAttackRelay final : public Script {
public:
    static void Describe(ScriptType<SpawnedAttackRelay>& type) {
        using T = SpawnedAttackRelay;
        type.Field("boneAnimator", &T::bones);
        type.Field("secondAnimator", &T::secondBones);
        type.Field("secondRenderer", &T::secondRenderer);
        type.On(msg::Awake, [](T&) { Require<StageState>(tag::StageStateTag); });
        type.On(msg::Start, [](T&) { RequirePrefab(pool::StagePool, prefab::HintPrefab); });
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

    /// Each run ends by taking back whatever bubble was shown last, so a second run within its 2.5 s replaces the
    /// first's bubble in the one slot.
    Routine MarkerRoutine(int number) {
        const Ref<GameObject> shown = ShowHint({number, Position() + kMarkerOffset, msg::SpawnParamMessageB});
        if (!shown) co_return;
        marker = trackedMarker = shown;
        co_yield Seconds{2.5f};
        Pool(pool::StagePool).Despawn(marker);
        trackedMarker = {};
    }

    Ref<BoneAnimation> bones, secondBones;
    Ref<Renderer> secondRenderer;
    Ref<GameObject> marker, trackedMarker;
};

/// A pooled bone-drawn prop with four clips; one of them plays once and takes the prop away. Told to forget its
/// animator, it plays nothing more.
class BoneAnimProp final : public Script {
public:
    static void Describe(ScriptType<BoneAnimProp>& type) {
        using T = BoneAnimProp;
        type.On(msg::Awake, [](T& self) { self.bones = self.Get<BoneAnimation>(); });
        type.On(msg::ForgetComponents, [](T& self) { self.bones = nullptr; });
        type.On(msg::PlayAndDespawn, &T::PlayAndDespawn);
        type.On(msg::PlayPropClipB, [](T& self) { self.PlayOver(clip::PropClipB); });
        type.On(msg::PlayPropClipC, [](T& self) { self.PlayFrom(clip::PropClipC, 0.3f); });
        type.On(msg::PlayPropClipD, [](T& self) { self.PlayFrom(clip::PropClipD, 0.4f); });
    }

private:
    Routine PlayAndDespawn() {
        bones->Play(clip::PropClipA);
        co_yield Seconds{1};
        Pool(pool::StagePool).Despawn(Object());
    }

    /// A clip that is already playing goes on where it is.
    void PlayOver(ClipName name) const {
        bones->Stop(clip::PropClipA);
        bones->Play(name);
    }

    /// Starts part of the way through.
    void PlayFrom(ClipName name, float fraction) const {
        PlayOver(name);
        ClipState& state = bones->State(name);
        state.time = fraction * state.Length();
    }

    Ref<BoneAnimation> bones;
};

/// A bone-drawn figure that keeps a shadow under itself, shrinking with its height, and wears one of two looks.
class FollowerEffect final : public Script {
public:
    static void Describe(ScriptType<FollowerEffect>& type) {
        using T = FollowerEffect;
        type.On(msg::Awake, [](T& self) { self.bones = self.Object()->GetInChildren<BoneAnimation>(); });
        type.On(msg::Start, [](T& self) {
            RequirePrefab(pool::EffectPool, prefab::ShadowPrefab);
            self.ShowLook(true);
        });
        type.On(msg::Update, &T::Update);
        type.On(msg::ShowLookA, [](T& self) { self.ShowLook(true); });
        type.On(msg::ShowLookB, [](T& self) { self.ShowLook(false); });
        for (Message name : {msg::PlayShooterClip, msg::ShooterBoneClipA})
            type.On(name, [](T& self) { self.bones->Play(clip::ShooterBoneClipA); });
        type.On(msg::PlayFollowerClip, [](T& self) { self.bones->Play(clip::FollowerClip); });
        // Its shadow comes from the effects, not the stage's pool. Each call casts a new one and follows only that;
        // the one before stays where it was.
        type.On(msg::SpawnShadow, [](T& self) {
            BorrowedShadow cast;
            cast.Show(self.Position() + kShadowOffset, 1, pool::EffectPool);
            self.shadow = cast;
        });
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
        type.On(msg::Start, [](T&) { RequirePrefab(pool::EffectPool, prefab::AppearEffectPrefab); });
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
        RequirePrefab(pool::EffectPool, prefab::AppearEffectPrefab);  // its first show may come before its start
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
        Pool(pool::EffectPool).Despawn(Object());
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

/// A bone-drawn actor of a stage that its scripts and its clips' events drive by name: it plays a clip, walks left
/// or right, turns, throws up an effect before or behind itself, kicks up puffs, or leaves.
class BoneAnimRelayE final : public Script {
public:
    static void Describe(ScriptType<BoneAnimRelayE>& type) {
        using T = BoneAnimRelayE;
        type.Field("fetchFrontEffect", &T::fetchFrontEffect);
        type.Field("fetchStrikeEffect", &T::fetchStrikeEffect);
        type.Field("figureObject", &T::figureObject);
        type.On(msg::Awake, [](T& self) {
            self.figure = self.figureObject;
            self.bones = self.figureObject->Get<BoneAnimation>();
        });
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, [](T& self) {
            if (self.walking) self.Object()->Translate(self.velocity * Time::Delta());
        });
        type.On(msg::WalkRight, [](T& self) { self.Walk(kFacings[1], kRight); });
        type.On(msg::WalkLeft, [](T& self) { self.Walk(kFacings[0], kLeft); });
        type.On(msg::SpawnFrontEffect, [](T& self) {
            if (self.frontEffect) self.SpawnBeside(self.frontEffect, 0.08f, 2);
        });
        type.On(msg::StrikeFront, [](T& self) { self.Strike(1); });
        type.On(msg::StrikeBack, [](T& self) { self.Strike(-1); });
        type.On(msg::PlayWalkerClipA, [](T& self) { self.bones->Play(clip::WalkerClipA); });
        // Stage directors send these two texts too.
        for (Message name : {msg::PlayWalkerClipB, msg::WalkerClipB})
            type.On(name, [](T& self) {
                self.StartRoutine(msg::PuffEffect);
                self.bones->Play(clip::WalkerClipB);
            });
        for (Message name : {msg::PlayWalkerClipC, msg::WalkerClipC})
            type.On(name, [](T& self) { self.bones->Play(clip::WalkerClipC); });
        type.On(msg::DespawnStrikeEffect, [](T& self) {
            if (self.strikeEffect) Pool(pool::StagePool).Despawn(self.strikeEffect);
        });
        type.On(msg::ReleaseAndHide, [](T& self) {
            self.Release();
            self.Object()->SetActiveRecursively(false);
        });
        type.On(msg::Freeze, [](T& self) {
            self.moveState = 5;
            self.bones->Rewind(clip::StandClip);
            self.bones->StopAll();
        });
        type.On(msg::ReturnToIdle, &T::ReturnToIdle);
        type.On(msg::PlayWalkerClipD, [](T& self) { self.bones->Play(clip::WalkerClipD); });
        type.On(msg::PlayWalkClip, [](T& self) { self.bones->Play(clip::WalkClip); });
        type.On(msg::PlayRunClip, [](T& self) { self.bones->Play(clip::RunClip); });
        type.On(msg::SetMoveState3, [](T& self) { self.moveState = 3; });
        type.On(msg::SetMoveState4, [](T& self) { self.moveState = 4; });
        type.On(msg::PlayWalkerClipE, [](T& self) { self.bones->Play(clip::WalkerClipE); });
        type.On(msg::PlayWalkerClipF, [](T& self) { self.bones->Play(clip::WalkerClipF); });
        for (std::size_t i = 0; i < std::size(kFacings); ++i)
            type.On(kFacingMessages[i], [i](T& self) { self.figure->SetScaleX(kFacings[i]); });
        type.On(msg::ReleaseShared, &T::Release);
        type.On(msg::PlayHitSounds, [](T&) {
            AudioController::Play(sound::HitSoundA);
            AudioController::Play(sound::HitSoundD);
        });
        type.On(msg::PuffEffect, &T::PuffEffect);
        type.On(msg::SpawnPuffA, [](T& self) { self.SpawnPuff(1); });
        type.On(msg::SpawnPuffB, [](T& self) { self.SpawnPuff(-1); });
        for (Message name : {msg::SpawnGroundBurst, msg::GroundBurstPrefab}) type.On(name, &T::SpawnGroundBurst);
        // What it took at the start stays.
        type.On(msg::ForgetFigure, [](T& self) { self.figureObject = {}; });
    }

private:
    static constexpr float kWalkSpeed = 0.3f;
    static constexpr Vector3 kEffectRise{0, 0.15f, 0.07f};
    /// The figure's x scale: a negative one faces right. The last pair goes right first.
    static constexpr float kFacings[] = {0.000979118f, -0.000979118f, 1,          -1,
                                         0.00089301f,  -0.00089301f,  -0.000992f, 0.000992f};
    static constexpr Message kFacingMessages[] = {msg::SetFacing1, msg::SetFacing2, msg::SetFacing3, msg::SetFacing4,
                                                  msg::SetFacing5, msg::SetFacing6, msg::SetFacing7, msg::SetFacing8};

    /// A scene short of an effect stops here; the wait keeps neighbours out of step.
    Routine Start() {
        for (PrefabName effect : {prefab::PuffEffect, prefab::GroundBurstPrefab})
            RequirePrefab(pool::StagePool, effect);
        FetchOrDrop(fetchFrontEffect, frontEffect);
        FetchOrDrop(fetchStrikeEffect, strikeEffectPrefab);
        co_yield Seconds{Random::Range(0.f, 1.14f)};
        bones->Play(clip::CommonClip);
    }

    void Walk(float facing, Vector3 direction) {
        figure->SetScaleX(facing);
        bones->Play(clip::WalkClip);
        velocity = direction * kWalkSpeed;
        walking = true;
    }

    /// 1 facing right, -1 left, 0 for a figure squashed flat, which spawns nothing.
    float Facing() const {
        const float scale = figure->LocalScale().x;
        return scale < 0 ? 1.f : scale > 0 ? -1.f : 0.f;
    }

    /// In front at `ahead`, or behind for a negative one, moving with the actor until it returns to the pool.
    Ref<GameObject> SpawnBeside(PrefabName prefab, float ahead, float seconds) const {
        const float facing = Facing();
        if (facing == 0 || !prefab) return {};
        SpawnPool& stagePool = Pool(pool::StagePool);
        const Ref<GameObject> effect =
            stagePool.SpawnUnder(prefab, Position() + kEffectRise + kRight * (ahead * facing), {}, Object());
        if (!effect) return {};
        effect->SetScaleX(-facing);
        stagePool.DespawnAfterUnder(effect, seconds, stagePool.GetGroup());
        return effect;
    }

    void Strike(float side) {
        bones->Play(clip::ActivateClip);
        if (const Ref<GameObject> effect = SpawnBeside(strikeEffectPrefab, 0.1f * side, 1)) strikeEffect = effect;
    }

    void SpawnGroundBurst() const {
        if (const Ref<GameObject> burst = SpawnBeside(prefab::GroundBurstPrefab, -0.07f, 1))
            burst->SetLocalScale(kOne * 1.3f);
    }

    Routine PuffEffect() {
        for (int i = 0; i < 4; ++i) {
            if (i > 0) co_yield Seconds{0.22f};
            if (const float facing = Facing(); facing != 0) SpawnPuff(-facing);
        }
    }

    /// `side` 1 for a figure facing left, -1 right: the puff drifts off behind it.
    void SpawnPuff(float side) const {
        const float turn =
            side > 0 ? static_cast<float>(Random::Range(-37, -70)) : static_cast<float>(Random::Range(37, 70));
        SpawnPool& stagePool = Pool(pool::StagePool);
        const Ref<GameObject> puff =
            stagePool.SpawnUnder(prefab::PuffEffect, Position() + Vector3{0.015f * side, 0.09f, 0.03f},
                                 Quaternion::Euler(kTiltDegrees, 0, turn), Object());
        if (!puff) return;
        puff->SetScaleX(side);
        stagePool.DespawnAfterUnder(puff, 0.53f, stagePool.GetGroup());
    }

    Routine ReturnToIdle() {
        moveState = 0;
        bones->Stop(clip::WalkClip);
        bones->Stop(clip::RunClip);
        bones->Play(clip::CommonClip);
        co_yield kNextFrame;
        bones->ResetArt(object::SwapBone);
        // `walking` stays: an actor that walked slides on.
    }

    void Release() const { Get<CharacterShadowA>()->HideShadow(); }

    bool fetchFrontEffect = true, fetchStrikeEffect = true;
    Ref<GameObject> figureObject, figure;
    Ref<BoneAnimation> bones;
    PrefabName frontEffect = prefab::FrontEffectPrefab;
    PrefabName strikeEffectPrefab = PrefabName::From(clip::ActivateClip.Text());  // one text for the clip and the flash
    Ref<GameObject> strikeEffect;
    int moveState = 0;  ///< For whoever reads it: 0 idle, 3 and 4, 5 frozen.
    bool walking = false;
    Vector3 velocity;
};

/// The clip-animated counterpart of the walking actor, facing the other way round: driven by name, it walks, runs
/// and stands by a move state that it applies every step, and it can turn into a real enemy where it stands.
class LegacyAnimRelay final : public Script {
public:
    static void Describe(ScriptType<LegacyAnimRelay>& type) {
        using T = LegacyAnimRelay;
        type.Field("unitHitPoints", &T::unitHitPoints);
        type.Field("figureObject", &T::figureObject);
        type.Field("fetchFrontEffect", &T::fetchFrontEffect);
        type.Field("fetchStrikeEffect", &T::fetchStrikeEffect);
        type.On(msg::Awake, [](T& self) {
            self.figure = self.figureObject;
            self.clips = self.figureObject->Get<Animation>();
        });
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, [](T& self) {
            self.ApplyMoveState();
            if (self.walking) self.Object()->Translate(self.velocity * Time::Delta());
        });
        type.On(msg::WalkRight, [](T& self) { self.Walk(1); });
        type.On(msg::WalkLeft, [](T& self) { self.Walk(-1); });
        type.On(msg::SpawnFrontEffect, [](T& self) {
            if (const auto effect = self.SpawnAhead(self.frontEffectPrefab))
                Pool(pool::StagePool).DespawnAfter(self.frontEffect = effect, 2);
        });
        type.On(msg::SpawnStrikeEffect, [](T& self) {
            if (const auto effect = self.SpawnAhead(self.strikeEffectPrefab)) self.strikeEffect = effect;
        });
        type.On(msg::DespawnStrikeEffect, [](T& self) {
            if (self.strikeEffect) Pool(pool::StagePool).Despawn(self.strikeEffect);
        });
        type.On(msg::BecomeUnit, &T::BecomeUnit);
        type.On(msg::ReleaseAndHide, [](T& self) {
            self.Get<CharacterShadowA>()->HideShadow();
            self.Object()->SetActiveRecursively(false);
        });
        type.On(msg::ApplyMoveState, &T::ApplyMoveState);
        type.On(msg::ComboA, [](T& self) { return self.Combo(clip::ActorClip04, clip::ActorClip05); });
        type.On(msg::ComboB, [](T& self) { return self.Combo(clip::ActorClip06, clip::ActorClip07); });
        type.On(msg::StartNamedSequence, [](T& self) { self.StartRoutine(msg::CommonClipB); });
        type.On(msg::PlayCallClip, [](T& self) {
            self.PlayOnly(clip::ActorClip17);
            AudioController::Play(Random::Range(1, 3) == 1 ? sound::ActorSoundA : sound::ActorSoundB);
        });
        type.On(msg::PlayActorClip01, [](T& self) { self.PlayOnly(clip::ActorClip01); });
        type.On(msg::PlayActorClip02, [](T& self) { self.PlayOnly(clip::ActorClip02); });
        type.On(msg::PlayActorClip03, [](T& self) { self.PlayOnly(clip::ActorClip03); });
        type.On(msg::StopCallClip, [](T& self) { self.clips->Stop(clip::ActorClip17); });
        type.On(msg::Freeze, [](T& self) {
            self.moveState = kFrozen;
            self.clips->Rewind(clip::StandClip);
            self.clips->StopAll();
        });
        type.On(msg::SetStand, [](T& self) { self.moveState = kStand; });
        type.On(msg::SetWalk, [](T& self) { self.moveState = kWalk; });
        type.On(msg::SetRun, [](T& self) { self.moveState = kRun; });
        type.On(msg::SetRunBack, [](T& self) { self.moveState = kRunBack; });
        type.On(msg::FaceLeft, [](T& self) { self.figure->SetScaleX(-kFacing); });
        type.On(msg::FaceRight, [](T& self) { self.figure->SetScaleX(kFacing); });
        type.On(msg::PlayHitSounds, [](T&) {
            AudioController::Play(sound::HitSoundA);
            AudioController::Play(sound::HitSoundD);
        });
    }

private:
    /// A positive x scale faces right.
    static constexpr float kFacing = 0.1054331f, kWalkSpeed = 0.5f, kFade = 0.2f;
    enum MoveState { kStand, kWalk, kWalkBack, kRun, kRunBack, kFrozen };
    struct ClipSetup {
        ClipName clip;
        float speed;  ///< 0: as the clip has it.
        int layer;
    };
    static constexpr ClipSetup kClips[] = {
        {clip::StandClip, 1, 1},      {clip::ActorWalkClip, 4, 1},  {clip::ActorRunClip, 5, 1},
        {clip::ActorClip01, 5, 2},    {clip::ActorClip02, 5, 2},    {clip::ActorClip03, 5, 2},
        {clip::ActorClip04, 3.5f, 2}, {clip::ActorClip05, 4.5f, 2}, {clip::ActorClip06, 3.5f, 2},
        {clip::ActorClip07, 4.5f, 2}, {clip::ActorClip08, 3, 2},    {clip::ActorClip09, 3, 2},
        {clip::ActorClip10, 4, 4},    {clip::ActorClip11, 0, 4},    {clip::ActorClip12, 0, 4},
        {clip::ActorClip13, 0, 4},    {clip::ActorClip14, 0, 4},    {clip::ActorClip15, 2.2f, 4},
        {clip::ActorClip16, 2.2f, 4}, {clip::ActorClip17, 1.2f, 4}};

    /// A pool or prefab the scene lacks stops it here, before its clips are set up.
    void Start() {
        RequirePrefab(pool::UnitPool, prefab::ActorUnitPrefab);
        FetchOrDrop(fetchFrontEffect, frontEffectPrefab);
        FetchOrDrop(fetchStrikeEffect, strikeEffectPrefab);
        for (const ClipSetup& setup : kClips) {
            ClipState& state = clips->State(setup.clip);
            if (setup.speed != 0) state.speed = setup.speed;
            state.layer = setup.layer;
        }
    }

    /// Walk and run play backwards at a negative speed.
    void ApplyMoveState() {
        const auto fadeTo = [&](ClipName name, float speed) {
            if (speed != 0) clips->State(name).speed = speed;
            clips->CrossFade(name, kFade);
        };
        switch (moveState) {
            case kStand: return fadeTo(clip::StandClip, 0);
            case kWalk: return fadeTo(clip::ActorWalkClip, 4);
            case kWalkBack: return fadeTo(clip::ActorWalkClip, -4);
            case kRun: return fadeTo(clip::ActorRunClip, 5);
            case kRunBack: return fadeTo(clip::ActorRunClip, -5);
            default: return;
        }
    }

    void Walk(float side) {
        figure->SetScaleX(kFacing * side);
        moveState = kWalk;
        velocity = kRight * (kWalkSpeed * side);
        walking = true;
    }

    void PlayOnly(ClipName name) const { clips->Play(name, PlayMode::StopAll); }

    Routine Combo(ClipName first, ClipName second) {
        PlayOnly(first);
        co_yield Seconds{0.45f};
        AudioController::Play(sound::ComboSound);
        PlayOnly(second);
    }

    /// Before the figure, moving with the actor; nothing for a figure squashed flat.
    Ref<GameObject> SpawnAhead(PrefabName prefab) const {
        const float scale = figure->LocalScale().x, facing = scale > 0 ? 1.f : scale < 0 ? -1.f : 0.f;
        if (facing == 0 || !prefab) return {};
        const auto effect =
            Pool(pool::StagePool).SpawnUnder(prefab, Position() + Vector3{0.08f * facing, 0.15f, 0.07f}, {}, Object());
        if (effect) effect->SetScaleX(facing);
        return effect;
    }

    void BecomeUnit() {
        unit = Pool(pool::UnitPool).Spawn(prefab::ActorUnitPrefab, Position());
        const Ref<Enemy> enemy = unit ? unit->Get<Enemy>() : Ref<Enemy>();
        if (!enemy) return;  // not a fighter: the actor stays
        enemy->hp = unitHitPoints;
        enemy->maxHp = unitHitPoints;
        Get<CharacterShadowA>()->HideShadow();
        Object()->SetActiveRecursively(false);
    }

    int unitHitPoints = 0;
    Ref<GameObject> figureObject, figure;
    bool fetchFrontEffect = true, fetchStrikeEffect = true;
    Ref<Animation> clips;
    int moveState = kStand;
    PrefabName frontEffectPrefab = prefab::FrontEffectPrefab;
    PrefabName strikeEffectPrefab = PrefabName::From(clip::ActivateClip.Text());
    Ref<GameObject> frontEffect, strikeEffect, unit;
    bool walking = false;
    Vector3 velocity;
};

}  // namespace

void RegisterStageActors(ScriptRegistry& registry) {
    registry.Add<SpawnedAttackRelay, BoneAnimProp, FollowerEffect, ShooterAttack, BoneAnimRelayE, LegacyAnimRelay>();
}

}  // namespace cinder
