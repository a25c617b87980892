#include "game/combat/effects.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr ClipName kLegacyClips[] = {clip::RouteClip, clip::PoseClipA, clip::PoseClipB};
constexpr Message kArrivals[] = {msg::ActorArrivedMessageA, msg::ActorArrivedMessageB, msg::ActorArrivedMessageC};
constexpr Message kHits[] = {msg::ActorHitMessageA, msg::ActorHitMessageB, msg::ActorHitMessageC};
constexpr float kLinger = 2;

/// A lane unit from the unit pool: it walks in along its route, tells the stage which lane it holds, and strikes at the
/// stage's first command, freeing its lane. The stage picks its lane (1 to 3) before it arrives; it keeps the last one.
class PooledBoneActor final : public Script {
public:
    static void Describe(ScriptType<PooledBoneActor>& type) {
        using T = PooledBoneActor;
        type.Field("bones", &T::bones);
        type.Field("routeAnimation", &T::route);
        type.Field("poseAnimation", &T::pose);
        type.Field("effectAnchor", &T::effectAnchor);
        type.Field("followSourceA", &T::sourceA);
        type.Field("followSourceB", &T::sourceB);
        type.Field("followerA", &T::followerA);
        type.Field("followerB", &T::followerB);
        type.Field("hitRenderer", &T::hitRenderer);
        type.On(msg::Awake, [](T& self) { self.stageObject = Require(tag::StageStateTag); });
        type.On(msg::LateUpdate, &T::FollowParts);
        type.On(msg::SpawnedMessage, &T::BeginWalk);
        type.On(msg::LaneMessageA, [](T& self) { self.lane = 1; });
        type.On(msg::LaneMessageB, [](T& self) { self.lane = 2; });
        type.On(msg::LaneMessageC, [](T& self) { self.lane = 3; });
        type.On(msg::LaneCommandMessage, &T::HitRoutine);
        type.On(msg::SpawnCue, &T::SpawnCue);
    }

private:
    void FollowParts() const {
        followerA->SetX(sourceA->Position().x + 0.02f);
        followerB->SetX(sourceB->Position().x);
    }

    /// A scene short of what a shot spawns stops it here, before it walks.
    void BeginWalk() {
        for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::EffectPool, prefab::ActorCuePrefab);
        walk = StartRoutine(WalkRoutine());
    }

    Routine WalkRoutine() {
        hitRenderer->SetEnabled(false);
        for (const ClipName clip : kLegacyClips) {
            (clip == clip::RouteClip ? route : pose)->Stop(clip);
            (clip == clip::RouteClip ? route : pose)->State(clip).speed = 1;
        }
        effectAnchor->SetLocalPosition(effectAnchor->LocalPosition().WithX(0));
        bones->Play(clip::ActorRunClip);
        bones->Rewind(clip::ActorRunClip);
        route->Play(clip::RouteClip);
        co_yield Seconds{route->Length(clip::RouteClip)};
        if (const Message* arrival = LaneMessage(kArrivals)) stageObject->Send(*arrival);
        pose->Play(CoinFlip() ? clip::PoseClipA : clip::PoseClipB);
        hittable = true;
    }

    /// Only a unit that has arrived strikes, and only once. One taken back before its strike may be commanded as it
    /// walks in again, and the strike ends that walk.
    Routine HitRoutine() {
        if (!hittable) co_return;
        hittable = false;
        walk.Stop();
        route->State(clip::RouteClip).speed = 0;
        pose->State(clip::PoseClipA).speed = pose->State(clip::PoseClipB).speed = 0;
        hitRenderer->SetEnabled(true);
        bones->Stop(clip::ActorRunClip);
        if (const Message* hit = LaneMessage(kHits)) stageObject->Send(*hit);
        stageObject->Send(msg::ImpactMessage);
        bones->Send(msg::DamageShownMessage);
        SpawnHitEffects(effectAnchor->Position() + kUp * 0.1f);
        bones->Play(clip::ActorDefeatClip);
        AudioController::Play(sound::HitSoundA);
        AudioController::Play(Random::Value() < 0.5f ? sound::ActorCrySoundB : sound::ActorCrySoundA);
        AudioController::Play(sound::ActorHitSound);
        sourceB->SetLocalScale(kOne);
        co_yield Seconds{kLinger};
        Pool(pool::UnitPool).Despawn(*this);
    }

    void SpawnCue() const {
        if (const auto cue =
                Pool(pool::EffectPool).Spawn(prefab::ActorCuePrefab, effectAnchor->Position() + kUp * 0.12f))
            cue->Send(msg::CueMessage);
    }

    const Message* LaneMessage(std::span<const Message, 3> messages) const {
        return lane >= 1 && lane <= 3 ? &messages[static_cast<std::size_t>(lane - 1)] : nullptr;
    }

    Ref<BoneAnimation> bones;
    Ref<Animation> route, pose;
    Ref<GameObject> effectAnchor, sourceA, sourceB, followerA, followerB;
    Ref<Renderer> hitRenderer;
    Ref<GameObject> stageObject;
    RunHandle walk;
    int lane = 0;
    bool hittable = false;  ///< Ready: it has arrived, and not yet struck.
};

}  // namespace

void RegisterPooledBoneActor(ScriptRegistry& registry) { registry.Add<PooledBoneActor>(); }

}  // namespace cinder
