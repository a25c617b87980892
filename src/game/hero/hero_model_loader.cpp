/*
 * Plays an arrival scene with a timed routine and a per-frame update that work together through
 * two flags. `SceneRoutine` starts the clips and sets `slowingClips`, then `walking`; while these
 * are set, `Update` brakes the vehicle and its wheels and moves the walker, with the hint marker
 * in tow. The routine ends by clearing both flags and switching the walker off. `HideModel` is a
 * message of its own and can come at any point after Awake has seated the hero's figure.
 */
#include "game/hero/seated_hero.h"
#include "game/names/skills.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr Vector3 kMarkerOffset{-0.1394241f, 0.1357416f, 0.0719183f};
constexpr int kWalkerHint = 63;
constexpr float kWalkSpeed = 0.5f;

// Takes `rate` off the clip's speed per second and stops at 0, since a negative speed would play
// the clip backwards. At a rate of 6.5, a clip that starts at speed 13 stands still after 2 s.
void SlowDown(BoneAnimation& actor, ClipName clip, float rate) {
    float& speed = actor.State(clip).speed;
    speed = Max(0.f, speed - rate * Time::Delta());
}

/// An arrival scene: the chosen hero rides in on a vehicle that slows to a halt, and a fellow passenger jumps off
/// and walks away. Actor A is the vehicle, B and C its passengers, D and E its wheels.
class HeroModelLoader final : public Script {
public:
    static void Describe(ScriptType<HeroModelLoader>& type) {
        type.Field("actorA", &HeroModelLoader::actorA);
        type.Field("actorB", &HeroModelLoader::actorB);
        type.Field("actorC", &HeroModelLoader::actorC);
        type.Field("actorD", &HeroModelLoader::actorD);
        type.Field("actorE", &HeroModelLoader::actorE);
        type.Field("walker", &HeroModelLoader::walker);
        type.Field("walkerAnimator", &HeroModelLoader::walkerAnimator);
        type.Field("extraRenderers", &HeroModelLoader::extraRenderers);
        type.Field("modelHolder", &HeroModelLoader::modelHolder);
        type.On(msg::Awake, &HeroModelLoader::Awake);
        type.On(msg::Start, [](HeroModelLoader& self) {
            self.ShowExtras(false);
            RequirePrefab(pool::StagePool, prefab::HintPrefab);  // a scene short of it stops here, not mid-scene
        });
        type.On(msg::Update, &HeroModelLoader::Update);
        type.On(msg::SceneRoutine, &HeroModelLoader::SceneRoutine);
        type.On(msg::HideModel, &HeroModelLoader::HideModel);
    }

private:
    // Only the seated figure's renderer is kept, because hiding it is all that is done to the
    // figure later.
    void Awake() { modelRenderer = SeatHeroFigure(modelHolder)->Get<Renderer>(); }

    void Update() {
        if (slowingClips) {
            SlowDown(*actorA, clip::AltLoopClip, 40);
            SlowDown(*actorD, clip::SceneLoopClip, 6.5f);
            SlowDown(*actorE, clip::SceneLoopClip, 6.5f);
        }
        if (!walking) return;
        walkerAnimator->CrossFade(clip::RunClip, 0.2f);
        walker->Translate(kRight * (kWalkSpeed * Time::Delta()));
        // Empty before the spawn, after the despawn and when hints are off. Only x follows the
        // walker, with the same offset as at the spawn, so the marker does not jump when the walk
        // begins.
        if (marker) marker->SetX(walker->Position().x + kMarkerOffset.x);
    }

    // Adding up the waits, the strike comes at 3.4 s, the marker at 3.8 s, the walk at 4.4 s, the
    // marker's removal at 6.4 s and the end at 7.4 s. The walk thus lasts about 3 s and covers
    // some 1.5 units at `kWalkSpeed`.
    Routine SceneRoutine() {
        actorA->Play(clip::RunClip);
        actorA->Play(clip::AltLoopClip);
        actorB->Play(clip::SceneClipB);
        actorC->Play(clip::SceneClipB);
        actorD->Play(clip::SceneLoopClip);
        actorE->Play(clip::SceneLoopClip);
        Get<Animation>()->Play(clip::SceneAnimationClip);
        slowingClips = true;
        co_yield Seconds{2.8f};
        actorB->CrossFade(clip::IdleClip);
        actorC->CrossFade(clip::IdleClip);
        co_yield Seconds{0.6f};
        actorA->Play(clip::SceneStrikeClip);
        walkerAnimator->Play(clip::DashClip);
        ShowExtras(true);
        AudioController::Play(sound::SceneStrikeSound);
        co_yield Seconds{0.28f};
        AudioController::Play(sound::SceneSound);
        co_yield Seconds{0.12f};
        if (StageState::Find()->hintsOn) SpawnMarker();
        co_yield Seconds{0.6f};
        walking = true;
        co_yield Seconds{2};
        if (marker) Pool(pool::StagePool).Despawn(marker);
        // Cleared at once because the walk goes on for another second: `Update` would otherwise
        // keep moving an object that is back in the pool.
        marker = {};
        co_yield Seconds{1};
        // Done in the same step as the switch-off below, so no later `Update` animates or moves an
        // inactive walker.
        walking = slowingClips = false;
        walker->SetActiveRecursively(false);
    }

    void SpawnMarker() {
        marker = Pool(pool::StagePool).Spawn(prefab::HintPrefab, walker->Position() + kMarkerOffset, kTilt);
        marker->Send(msg::SpawnParamMessage, kWalkerHint);
        marker->Send(msg::SpawnParamMessageB);
    }

    void HideModel() {
        modelRenderer->SetEnabled(false);
        // Stops both clips that the routine opened with on this actor, so that neither plays on
        // beside the hide clip.
        actorA->Stop(clip::RunClip);
        actorA->Stop(clip::AltLoopClip);
        actorA->Play(clip::SceneHideClip);
    }

    void ShowExtras(bool shown) {
        for (const Ref<Renderer>& extra : extraRenderers) extra->SetEnabled(shown);
    }

    Ref<BoneAnimation> actorA, actorB, actorC, actorD, actorE, walkerAnimator;
    Ref<GameObject> walker, modelHolder, marker;
    std::vector<Ref<Renderer>> extraRenderers;
    Ref<Renderer> modelRenderer;
    bool slowingClips = false, walking = false;
};

}  // namespace

void RegisterHeroModelLoader(ScriptRegistry& registry) { registry.Add<HeroModelLoader>(); }

}  // namespace cinder
