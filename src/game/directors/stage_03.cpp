/*
 * Scrolls the shaft, wheels and passing objects past a lift that stands still, while enemies drop
 * in until the wave is beaten. ResumeRoutine starts the run, Update turns the first spawned enemy
 * into a fight, and the end of the fight starts RunEndRoutine, which asks for the stop.
 * UpdateScene then brakes the scroll and calls Arrive once the speed is back at zero. The steps
 * hand over through flags: accelerating and stopPending steer the speed, sectionActive gates
 * spawning, and passingActive gates the passers. Everything that moves takes its step from
 * scrollSpeed, so it all stays together.
 */
#include "game/directors/prelude.h"
#include "game/directors/stage_director.h"

namespace cinder {
namespace {

// The rig's walls and depth limits, then the six points in the order the stage knows them.
constexpr auto kStage03Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigLimitsWake,
         std::to_array<WakeLookup>({object::SectionPointName1, object::SectionPointName2, object::SectionPointName4,
                                    object::SectionPointName5, object::SectionPointName3, object::SectionPointName6}));
constexpr StageFacts kFacts{.number = 3, .wake = kStage03Wake};
constexpr Span kLimits{0.25f, 0.205f};  // crossed, which pins the camera
constexpr float kExitX = 0.61f, kOpenedX = 3;
constexpr float kGateY = 1.075f, kGateScale = 0.1360063f, kGateDepth = 0.09f, kWallGap = 0.05f;
constexpr Vector3 kPassingStart{-0.0031f, 0.566f, 0.297f}, kLandingStart{0.422f, 0.508f, 0.26f};
constexpr float kPassingEndY = -0.73f, kLandingEndY = -0.55f;
constexpr int kRandomPassers = 4;
// Paired by index with scrollFigures, so both need four entries. The signs turn the wheels
// opposite ways: at a distance of -0.01 and a clipTimePerUnit of 2, the first clip moves on by
// 0.02 and the third goes back by 0.017.
constexpr float kWheelRates[] = {-1, 1, 0.85f, -0.85f};

/// Three tiles that follow each other round.
struct TileRow {
    void Read(Reader& reader) {
        reader.Field("tiles", tiles);
        reader.Field("wrapLimit", wrapLimit);
    }

    void Scroll(Vector3 step) const {
        // All three tiles move before the wrap test, so a wrapped tile is placed against a
        // neighbour that has already taken this frame's step and the gap stays exact.
        for (const Ref<GameObject>& tile : tiles) tile->Translate(step);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // In a ring of three, i + 2 is the tile before i, which is the highest when tile i is
            // the lowest, so the array must run from bottom to top. With a y spacing of 0.421, a
            // limit of -0.5 and tiles at -0.51, -0.089 and 0.332, the first goes to 0.332 + 0.421
            // = 0.753.
            const Vector3 ahead = tiles[(i + 2) % tiles.size()]->LocalPosition();
            if (tiles[i]->LocalPosition().y < wrapLimit) tiles[i]->SetLocalPosition(ahead.WithX(0) + spacing);
        }
    }

    Vector3 spacing;
    std::array<Ref<GameObject>, 3> tiles{};
    float wrapLimit = 0;
};

/// Stage 3: one fight on a lift, while the shaft scrolls past and enemies drop in through gates.
class StageDirector03 final : public StageDirector {
public:
    StageDirector03() : StageDirector(kFacts) {}

    static void Describe(ScriptType<StageDirector03>& type) {
        using Self = StageDirector03;
        type.Include<StageDirector>();
        type.Field("rowA", &Self::rowA);
        type.Field("rowB", &Self::rowB);
        type.Field("passingObjects", &Self::passingObjects);
        type.Field("scrollFigures", &Self::scrollFigures);
        // The quota lives inside the wave, so this field is bound through a function that returns
        // a reference to it.
        type.Field(
            "spawnCap", [](Self & self) -> auto& { return self.wave.quota; });
        type.Field("topSpeed", &Self::topSpeed);
        type.Field("acceleration", &Self::acceleration);
        type.Field("runEndDelay", &Self::runEndDelay);
        type.Field("clipTimePerUnit", &Self::clipTimePerUnit);
        type.Field("passingInterval", &Self::passingInterval);

        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::UpdateScene);
        // Our scene has no timed cue for it: the walk in arriving starts the run as well.
        for (Message arrived : {msg::StartResume, msg::WalkArrivedMessage}) type.On(arrived, &Self::ResumeRoutine);
        type.On(msg::StartActivate, &Self::ActivateRoutine);
        type.On(msg::StartRun, &Self::StartRun);
        type.On(msg::StartRunEnd, &Self::RunEndRoutine);
        type.On(msg::StartSoundRoutine, &Self::SoundRoutine);
        type.On(msg::SpawnEnemy, &Self::SpawnEnemy);
        for (Message cleared : {msg::SectionCleared, msg::SectionClearedB})
            type.On(cleared, [](Self& self) { self.ShowWayOn(self.goSignA); });
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
    }

private:
    void Awake() {
        StageDirector::Awake();
        sectionPoint2 = Require(object::SectionPointName2);
    }

    Routine IntroRoutine() {
        RequirePrefabs(pool::EffectPool, {prefab::Stage03EnemyPrefabA, prefab::Stage03EnemyPrefabB});
        RequirePrefabs(pool::StagePool, {prefab::HostClip1});
        if (stageState->deviceClass != DeviceClass::Unknown) arena.SetLimits(kLimits);
        PlayMusic(sound::StageMusicA, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbienceA, Restart::UnlessPlaying);
        for (const Ref<BoneAnimation>& wheel : scrollFigures) {
            wheel->Play(clip::ScrollFigureClip);
            // The clip plays at speed 0 because UpdateScene moves its time by hand, which ties the
            // wheels to the scroll.
            wheel->State(clip::ScrollFigureClip).speed = 0;
        }
        co_yield WalkInRoutine();
    }

    Routine ResumeRoutine() {
        if (!GiveControl()) co_return;
        co_yield Seconds{1};
        StartRun();
        co_yield Seconds{3};
        passingActive = true;
    }

    void StartRun() {
        accelerating = true;
        AudioController::Play(sound::RunCueSound);
        runLoopAudio = AudioController::Play(sound::RunLoopSound);
    }

    void Update() {
        // The first enemy is the cut-scene's.
        if (activationPending && Enemies().spawnedCount >= 1) {
            // Cleared at once, because the spawn count can still pass the test on the next frame
            // while ActivateRoutine waits its two seconds.
            activationPending = false;
            StartRoutine(ActivateRoutine());
        }
        if (sectionActive) {
            if (SpawnDue(wave)) SpawnEnemy();
            // The flag falls on the frame the wave is beaten, so this block is not entered again
            // and RunEndRoutine starts once from here.
            sectionActive = !IsBeaten(wave);
            if (!sectionActive) StartRoutine(RunEndRoutine());
        }
        WatchExit(kExitX);
    }

    Routine ActivateRoutine() {
        co_yield Seconds{2};
        sectionActive = true;
    }

    void SpawnEnemy() const {
        const PrefabName gate = Random::Value() < 0.5f ? prefab::Stage03EnemyPrefabA : prefab::Stage03EnemyPrefabB;
        const float left = arena.leftWall->Position().x, right = arena.rightWall->Position().x;
        // The gap keeps a gate off the walls: with walls at -0.3 and 0.3, x is drawn between -0.25
        // and 0.25.
        const Vector3 at{Random::Range(left + kWallGap, right - kWallGap), kGateY,
                         Random::Range(-kGateDepth, kGateDepth)};
        const Ref<GameObject> spawned = Pool(pool::EffectPool).Spawn(gate, at);
        spawned->SetScaleX(arena.FacesLeftAt(at.x) ? kGateScale : -kGateScale);
    }

    Routine RunEndRoutine() {
        // No new passer is sent from here on, but those under way still slide to their end height.
        passingActive = false;
        // The last object is the landing the lift reaches. It starts above and comes down with
        // what is left of the scroll, so it must be placed before the braking begins.
        passingObjects.back()->SetLocalPosition(kLandingStart);
        co_yield Seconds{runEndDelay};
        accelerating = false;
        stopPending = true;
    }

    void UpdateScene() {
        UpdateSpeed();
        // The distance is negative during the run, so a step of kUp times it goes down.
        const float distance = scrollSpeed * Time::Delta();
        rowA.Scroll(kUp * distance);
        rowB.Scroll(kUp * distance);
        for (std::size_t i = 0; i < scrollFigures.size(); ++i)
            scrollFigures[i]->State(clip::ScrollFigureClip).time += kWheelRates[i] * distance * clipTimePerUnit;
        MovePassingObjects(distance);
        // The speed is also zero before the run starts, so stopPending is what keeps Arrive from
        // firing on the first frames.
        if (stopPending && scrollSpeed >= 0) Arrive();
    }

    /// The speed is negative while the lift runs.
    void UpdateSpeed() {
        // Either way the speed can pass its goal by less than one change, and the next frame sets
        // it exactly. Braking from -0.003 with a change of 0.005 gives 0.002, which already counts
        // as stopped, and then 0.
        const float change = acceleration * Time::Delta();
        if (accelerating)
            scrollSpeed = scrollSpeed > topSpeed ? scrollSpeed - change : topSpeed;
        else if (scrollSpeed >= 0)
            scrollSpeed = 0;
        else
            scrollSpeed = scrollSpeed < topSpeed ? topSpeed : scrollSpeed + change;
    }

    void MovePassingObjects(float distance) {
        // The timer advances only while passingActive holds, as the second half of the test is
        // skipped otherwise.
        if (passingActive && (passingTimer += Time::Delta()) >= passingInterval) {
            passingTimer = 0;
            passingObjects[Random::Range(0, kRandomPassers)]->SetLocalPosition(kPassingStart);
        }
        // The first four objects stop at kPassingEndY and the two landings at the higher
        // kLandingEndY. An object at or below its end height stays there until it is placed above
        // it again.
        for (int i = 0; i < std::ssize(passingObjects); ++i)
            if (passingObjects[i]->LocalPosition().y > (i < kRandomPassers ? kPassingEndY : kLandingEndY))
                passingObjects[i]->Translate(kUp * distance);
    }

    void Arrive() {
        exitArmed = true;
        sectionPoint2->SetX(kOpenedX);
        // The wall goes to 3, well past the 0.61 that Update gives to WatchExit, so it no longer
        // stands before the exit.
        arena.rightWall->SetX(kOpenedX);
        ShowWayOn(goSignA);
        stopPending = false;
        StartRoutine(SoundRoutine());
    }

    Routine SoundRoutine() {
        AudioController::Play(sound::RunCueSound);
        co_yield Seconds{1};
        runLoopAudio.Stop();  // a crash mended: a run that never started has no loop, and stopping none would crash
    }

    Ref<GameObject> sectionPoint2;
    TileRow rowA{{0, 0.421f, 0.296f}}, rowB{{0.0045f, 0.437f, 0.306f}};
    std::array<Ref<GameObject>, 6>
        passingObjects;  ///< Four that come at random, the landing left, the landing reached.
    std::array<Ref<BoneAnimation>, 4> scrollFigures;
    // The quota of 0 is a placeholder for the spawnCap field.
    Wave wave{.quota = 0, .aliveLimit = 2, .interval = 1};
    float topSpeed = 0, acceleration = 0, runEndDelay = 0, clipTimePerUnit = 0, passingInterval = 0;

    float scrollSpeed = 0, passingTimer = 0;
    bool activationPending = true, sectionActive = false;
    bool accelerating = false, stopPending = false, passingActive = false;
    AudioObject runLoopAudio;
};

}  // namespace

void RegisterStage03(ScriptRegistry& registry) { registry.Add<StageDirector03>(); }

}  // namespace cinder
