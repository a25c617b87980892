/*
 * Drives one actor through a scripted scene by messages: they play its clips, time its voice
 * lines, walk it to a fixed x and spawn or take back pooled effects. Awake hooks the script to the
 * figure, so that events in its clips arrive as tag messages, which shake the camera rig and pass
 * cues to the stage object. Spawned effects are remembered in fixed slots, from which the despawn
 * messages work. Start has to run before a spawn or a shake, as it fills in the prefab names and
 * finds the rig.
 */
#include <array>
#include <span>

#include "game/combat/common.h"
#include "game/names/battle.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

// Walk goes right until the local x reaches the end. From -1.89 that is 1 unit at 0.2 a second, so
// 5 s.
constexpr float kWalkEnd = -0.89f, kWalkSpeed = 0.2f;
// Added to the anchor's position: the two effects stand 0.2 apart in x, the left one 0.005 higher.
constexpr Vector3 kPairLeft{-0.1f, 0.015f, -0.02f}, kPairRight{0.1f, 0.01f, -0.02f};
// The set's places go to the pool with neither the anchor's nor the actor's position added, so
// moving the actor does not move the set.
constexpr Vector3 kSetA{1.7315090f, 0.44527829f, -0.29775241f};
constexpr std::array<Vector3, 3> kSetB{{{1.1980510f, 0.50644469f, -0.43500459f},
                                        {1.0884100f, 0.43745691f, -0.56017971f},
                                        {1.2727530f, 0.46823540f, -0.50848490f}}};

// The wait runs from the line before, not from the start of the sequence.
struct Line {
    float wait;
    SoundId sound;
};
// Sounds at 0.2, 2.4, 2.73 and 6.73 s after the start.
constexpr Line kLinesA[] = {{0.2f, sound::FigureHoldSoundA},
                            {2.2f, sound::FigureHoldSoundB},
                            {0.33f, sound::FigureHoldSoundC},
                            {4, sound::FigureHoldSoundA}};
// Sounds at 0.4, 0.7, 2.7, 4.8, 8.27 and 11.07 s; the last comes just after the idle clip that
// DelayedIdleClip starts at 10.85 s.
constexpr Line kLinesB[] = {{0.4f, sound::FigureHoldSoundB},  {0.3f, sound::ActorVoiceSound},
                            {2, sound::FigureHoldSoundA},     {2.1f, sound::FigureHoldSoundB},
                            {3.47f, sound::FigureHoldSoundA}, {2.8f, sound::FigureHoldSoundB}};

// Two of the shake rig's scripted moves: a rumble and a hard tremor.
const ClipName kRumble = clip::CameraMove.Numbered(1, 2), kTremor = clip::CameraMove.Numbered(5, 2);

/// A bone-drawn actor of a scripted scene. The scene's cut-scene tells it what to play, say and conjure up; the
/// events of its own clips shake the camera, make it speak and cue the stage.
class ScriptedVoiceActor final : public Script {
public:
    static void Describe(ScriptType<ScriptedVoiceActor>& type) {
        using T = ScriptedVoiceActor;
        type.Field("mode", &T::mode);
        type.Field("extraFigureA", &T::extraFigureA);
        type.Field("extraFigureB", &T::extraFigureB);
        type.Field("figure", &T::figure);
        type.Field("spawnAnchor", &T::spawnAnchor);
        type.On(msg::Awake, &T::Awake);
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, &T::Walk);
        type.On(msg::PlayActorClipA, [](T& self) { self.figure->Play(clip::ActorClipA); });
        type.On(msg::VoiceLinesA, &T::VoiceLinesA);
        type.On(msg::CrossFadeScene, &T::CrossFadeScene);
        type.On(msg::PlayActorClipB, [](T& self) { self.Say(clip::ActorClipB, sound::ActorSoundB); });
        type.On(msg::PlayActorClipC, [](T& self) { self.Say(clip::ActorClipC, sound::ActorSoundC); });
        type.On(msg::PlayActorClipD, [](T& self) { self.figure->Play(clip::ActorClipD); });
        type.On(msg::VoiceLinesB, &T::VoiceLinesB);
        type.On(msg::DelayedIdleClip, &T::DelayedIdleClip);
        type.On(msg::SpawnPairA, [](T& self) { return self.PairRoutine(0); });
        type.On(msg::SpawnPairB, [](T& self) { return self.PairRoutine(1); });
        type.On(msg::SpawnPairC, [](T& self) { return self.PairRoutine(2); });
        type.On(msg::SpawnSet, &T::SpawnSet);
        type.On(msg::DespawnSet, &T::DespawnSet);
        type.On(msg::DespawnPairs, &T::DespawnPairs);
        type.On(msg::StartWalking, [](T& self) { self.walking = true; });
        type.On(msg::PlayGroupClip, [](T& self) {
            for (const Ref<BoneAnimation>& one : {self.extraFigureA, self.extraFigureB, self.figure})
                one->Play(clip::ActorGroupClip);
        });
        type.On(msg::RandomVoice, &T::RandomVoice);

        // The events of the actor's own clips; each acts on its own tag.
        type.On(msg::TriggerTagA, [](T& self) {
            self.Replay(kTremor);
            self.StartRoutine(self.RandomVoice());
        });
        type.On(msg::TriggerTagB, [](T& self) {
            self.Replay(kRumble);
            self.StartRoutine(self.camera->FlashRoutine());
            AudioController::Play(sound::StrikeSound);
        });
        type.On(msg::TriggerTagC, [](T& self) { self.Cue(msg::ActorCueMessageC, sound::ImpactSound); });
        type.On(msg::TriggerTagD, [](T& self) { self.Cue(msg::ActorCueMessageD, sound::ActorCueSoundE); });
        type.On(msg::TriggerTagE, [](T& self) { self.Cue(msg::ActorCueMessageE); });
        type.On(msg::TriggerTagF, [](T& self) { self.Cue(msg::ActorCueMessageF); });
        type.On(msg::TriggerTagG, [](T& self) {
            self.Replay(kTremor);
            self.Cue(msg::ActorCueMessageG, sound::ActorCueSoundG);
            AudioController::Play(sound::ActorCueSoundH);
        });
    }

private:
    void Awake() {
        figure->AddUserTrigger(this);
        Require<AudioController>(tag::AudioControllerTag);
        stageStateObject = Require(tag::StageStateTag);
        idleAnimation = Get<Animation>();
    }

    void Start() {
        // Only an actor set up to conjure knows what it conjures.
        if (mode == 1) {
            // In other modes the names stay empty, so the pair and set messages are meant for an
            // actor in mode 1.
            pairPrefab = prefab::ActorPairPrefab;
            setPrefabA = prefab::ActorSetPrefabA;
            setPrefabB = prefab::ActorSetPrefabB;
            for (PrefabName effect : {pairPrefab, setPrefabA, setPrefabB}) RequirePrefab(pool::EffectPool, effect);
        }
        // Looked up though the actor never spawns it, so that a scene short of it stops here.
        RequirePrefab(pool::EffectPool, prefab::Stage06HitEffectPrefab);
        shakeAnimation = Require(tag::ShakeRigTag)->Get<Animation>();
        camera = Require<CameraController>(tag::CameraTag);
    }

    void Walk() {
        if (!walking) return;
        // The end is tested again after the move, so the flag falls in the same update that
        // crosses it. The actor is not put back on the end: with steps of 0.02 s it may stop up to
        // 0.004 past it.
        if (LocalPosition().x < kWalkEnd) Translate(kRight * Time::Delta() * kWalkSpeed);
        if (LocalPosition().x >= kWalkEnd) walking = false;
    }

    void Say(ClipName clip, SoundId sound) const {
        figure->Play(clip);
        AudioController::Play(sound);
    }

    void Replay(ClipName shake) const {
        // Stopped first so that a shake still under way begins again from its start.
        shakeAnimation->Stop(shake);
        shakeAnimation->Play(shake);
    }

    void Cue(Message cue, SoundId sound = {}) const {
        stageStateObject->Send(cue);
        if (sound) AudioController::Play(sound);
    }

    /// Each line waits, then sounds.
    Routine Lines(std::span<const Line> lines) const {
        // The span does not own the lines, and the routine reads it again after each wait, so the
        // table must outlive the sequence; both tables here are static.
        for (const Line& line : lines) {
            co_yield Seconds{line.wait};
            AudioController::Play(line.sound);
        }
    }

    Routine VoiceLinesA() const { return Lines(kLinesA); }

    Routine CrossFadeScene() {
        figure->Stop(clip::ActorClipA);
        figure->CrossFade(clip::ActorCrossClip, 0.3f);
        StartRoutine(VoiceLinesA());
        // Counted from the start of the fade. The voice lines run beside this wait, and their 6.73
        // s do not hold up the return clip.
        co_yield Seconds{figure->Length(clip::ActorCrossClip)};
        figure->CrossFade(clip::ActorReturnClip, 0.3f);
    }

    // Not a coroutine itself: the clip and the idle timer start as soon as it is called, and the
    // caller gets the routine of the lines.
    Routine VoiceLinesB() {
        figure->Play(clip::ActorVoiceClip);
        StartRoutine(DelayedIdleClip());
        return Lines(kLinesB);
    }

    Routine DelayedIdleClip() const {
        co_yield Seconds{10.85f};
        idleAnimation->Play(clip::ActorIdleClip);
    }

    Routine RandomVoice() const {
        AudioController::Play(Random::Value() <= 0.5f ? sound::CueSoundA : sound::ActorCueSoundG);
        co_yield Seconds{0.3f};
        AudioController::Play(Random::Value() <= 0.5f ? sound::FigureHoldSoundB : sound::FigureHoldSoundA);
    }

    /// Two of the actor's effects, one either side of its anchor, a moment apart.
    Routine PairRoutine(int pair) {
        // Pair 0 fills slots 0 and 1, pair 1 slots 2 and 3, pair 2 slots 4 and 5. A slot remembers
        // just its latest spawn.
        pairSpawns[pair * 2] = SpawnAtAnchor(kPairLeft);
        co_yield Seconds{0.2f};
        pairSpawns[pair * 2 + 1] = SpawnAtAnchor(kPairRight);
    }

    // The offset is added along the world's axes, so turning the anchor does not turn the offset
    // with it.
    Ref<GameObject> SpawnAtAnchor(Vector3 offset) const {
        return Pool(pool::EffectPool).SpawnUnder(pairPrefab, spawnAnchor->Position() + offset, {}, spawnAnchor);
    }

    void SpawnSet() {
        SpawnPool& effects = Pool(pool::EffectPool);
        setSpawnA = effects.Spawn(setPrefabA, kSetA);
        for (std::size_t i = 0; i < kSetB.size(); ++i) setSpawnsB[i] = effects.Spawn(setPrefabB, kSetB[i]);
    }

    // Works from the references the last SpawnSet stored, so the set has to be spawned first.
    void DespawnSet() const {
        SpawnPool& effects = Pool(pool::EffectPool);
        effects.Despawn(setSpawnA);
        for (const Ref<GameObject>& spawn : setSpawnsB) effects.Despawn(spawn);
    }

    void DespawnPairs() const {
        for (const Ref<GameObject>& spawn : pairSpawns) Pool(pool::EffectPool).Despawn(spawn);
    }

    // Set to 1 for an actor that spawns effects; read once, in Start.
    int mode = 0;
    Ref<BoneAnimation> extraFigureA, extraFigureB, figure;
    Ref<GameObject> spawnAnchor, stageStateObject;
    Ref<Animation> idleAnimation, shakeAnimation;
    Ref<CameraController> camera;
    bool walking = false;
    PrefabName pairPrefab, setPrefabA, setPrefabB;  ///< Empty unless the actor conjures.
    // Three pairs of two slots, left before right.
    std::array<Ref<GameObject>, 6> pairSpawns;
    Ref<GameObject> setSpawnA;
    std::array<Ref<GameObject>, 3> setSpawnsB;
};

}  // namespace

void RegisterVoiceActor(ScriptRegistry& registry) { registry.Add<ScriptedVoiceActor>(); }

}  // namespace cinder
