/*
 * Runs a stage as a chain of fights and scripted scenes, driven by the hero's x against four
 * section anchors. Update polls those anchors every frame: the first two fights go through Trigger
 * and RunSection, the third is prepared by a routine that marks it active, and the last anchor
 * starts a scene instead of a fight. Routines handle the timing, and Update and LateUpdate do the
 * steady movement while boolean flags shared with the routines are set. A routine must therefore
 * clear its flag before it destroys what the flag moves.
 */
#include <array>

#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/names/scene_objects.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// Update and the routines reach these entries through kSectionA to kSectionD, so the order here
// must stay in step with those indices. The third entry becomes active only at the end of
// FigureEventRoutine, and the fourth is never passed to RunSection.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {5, 3}, 1, End::Cleared, sound::SectionStartSoundB},
    {object::SectionAnchorNameB, kUsualReach, {12, 4}, 1, End::ClearedFinal},
    // Walled in by the watchmen's scene.
    {.anchor = object::SectionAnchorNameC,
     .reach = {0.869717f, 1.044381f},
     .wave = {40, 6},
     .commonShare = 1,
     .end = End::ClearedFinal,
     .closedByItsStage = true},
    {object::SectionAnchorNameD, kUsualReach, {0, 0}, 1, End::Nothing},  // the signal mast
};
constexpr PlainForFirstHero kVariant{prefab::VariantPrefabPath};
// The effects' controller first, then the usual, with the hero's pennant just after his own prefab.
constexpr auto kStage37Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag2, tag::AudioControllerTag, kHeroPrefab, kVariant}),
         kControlsWake, kRigWake);
constexpr ArenaStage kStage{
    // Nothing on the stair starts the walk-out; sent its cue, it still goes off without a turn.
    .facts = {.number = 37,
              .clearsBothGroups = true,
              .walkOutTo = Vector3{99, kGroundY, -0.2666858f},
              .walkOutKeepsFacing = true,
              .walkOutTime = 1.2f,
              .wake = kStage37Wake},
    .sections = kSections,
    .outroX = 1e9f,  // the stage ends on the roof's launch, never by walking out
};

// The intro opens the stage further past the last anchor than a cleared section does.
constexpr float kIntroPastLast = 1.31f, kClearedPastLast = 1.06f, kLeftLimit = 0.23f, kNotchLeftLimit = 0.387f;
constexpr Span kSpawnInterval{0.3f, 1.5f};
constexpr float kFollowSpeed = 3, kReleaseSpeed = 4;
// The mover's speed is in units per second. introMoving stays on for 0.3 + 2.2 + 0.6 + 0.6 + 0.3 +
// 0.4 = 4.4 seconds, so the mover covers about 0.88 units before it is removed.
constexpr float kIntroMoverSpeed = 0.2f, kIntroFigureScaleX = 0.0009494193f;
// Entry i moves figureGroupA[i + 1], so the leader at index 0 stays put. figuresMoving is on for
// about 3.5 seconds, which takes the figure at 0.25 about 0.875 units and the one at 0.35 about
// 1.225.
constexpr std::array<float, 3> kFigureSpeeds{0.25f, 0.35f, 0.33f};  // figures 2 to 4 of the first group
constexpr int kScriptedSpawns = 3;                                  // at each wall
// Where the hero sits on the launch seat, where the flash goes and where the launch begins, from the finish point.
constexpr Vector3 kSeated{3.12f, -57.8f, -37.6f}, kFlashOffset{0.0865f, 0.129f, 0.008f},
    kLaunchOffset{0.1157f, 0.05f, 0.0082f};
constexpr float kFlashScale = 0.0012f;

/// Stage 37: the stair below the observatory in the storm; it ends with a launch from the roof's finish point.
class StageDirector37 final : public ArenaDirector {
public:
    StageDirector37() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector37>& type) {
        using Self = StageDirector37;
        // The base's registrations come in first, because the Forget calls below take some of them
        // away again.
        type.Include<ArenaDirector>();
        // One spawn of its own.
        for (Message none : {msg::SpawnB, msg::SpawnC}) type.Forget(none);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("cameraTargetD", &Self::cameraTargetD);
        type.Field("introMover", &Self::introMover);
        type.Field("introFigure", &Self::introFigure);
        type.Field("figureGroupA", &Self::figureGroupA);
        type.Field("figureGroupB", &Self::figureGroupB);
        type.Field("figureAnimationsA", &Self::figureAnimationsA);
        type.Field("figureAnimationsB", &Self::figureAnimationsB);
        type.Field("endProp", &Self::endProp);
        type.Field("finishPoint", &Self::finishPoint);
        type.Field("launchSeat", &Self::launchSeat);
        type.Field("launchAnimation", &Self::launchAnimation);
        type.Field("finishMarker", &Self::finishMarker);
        type.Field("variantSpawnPoint", &Self::variantSpawnPoint);
        type.Field("launchSpeed", &Self::launchSpeed);
        type.On(msg::Awake, &Self::Awake37);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::LateUpdate, &Self::MoveLaunchedHero);
        type.On(msg::HideoutEnterMessage, &Self::LaunchFinishRoutine);
        type.On(msg::SpawnA, [](Self& self) { self.SpawnA(); });
        // Both clear messages lead to the same override. The empty layouts passed here are never
        // read, since the override builds its own from the last anchor.
        type.On(msg::SectionCleared, [](Self& self) { self.SectionCleared({}); });
        type.On(msg::SectionClearedFinal, [](Self& self) { self.SectionCleared({}); });
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, kFollowSpeed); });
        type.On(msg::FollowTargetB, [](Self& self) { self.FollowTarget(self.cameraTargetB, kFollowSpeed); });
        type.On(msg::FollowTargetC, [](Self& self) { self.FollowTarget(self.cameraTargetC, kFollowSpeed); });
        type.On(msg::FollowTargetD, [](Self& self) { self.FollowTarget(self.cameraTargetD, kFollowSpeed); });
        type.On(msg::StartCameraRelease, &Self::ReleaseCamera);
    }

private:
    void Awake37() {
        // Awake37 is registered for the Awake message, so it calls the base's Awake itself, before
        // the variant is created.
        ArenaDirector::Awake();
        variant = Instantiate(ForChosenHero(kVariant), variantSpawnPoint->Position());
        variant->Send(msg::VariantStartMessage);
    }

    void FindBeforeHero() override {
        ArenaDirector::FindBeforeHero();
        // Both groups stay hidden, children included, until FigureEventRoutine shows them, group A
        // first and group B about 2.5 seconds later.
        for (auto* group : {&figureGroupA, &figureGroupB})
            for (const Ref<GameObject>& figure : *group) figure->SetActiveRecursively(false);
    }

    /// From the left limit to a little past the last anchor.
    ArenaLayouts OpenTo(float pastLast) const {
        // With the last anchor at x = 20, the intro opens the stage to 21.31 and a cleared section
        // to 21.06. Notched phones get a right limit smaller by kNotchOutset, the same amount by
        // which the intro moves their camera to the right.
        const float right = Anchor(kSectionD).Position().x + pastLast;
        return WallsAround({kLeftLimit, right}, {kNotchLeftLimit, right - kNotchOutset});
    }

    Routine IntroRoutine() {
        // A scene short of an enemy or an effect stops here, not in a fight that never fills.
        RequirePrefabs(pool::UnitPool, {enemyPrefabA});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName, prefab::FinishEffectName});
        // The mast rests on layer 1 and its lamp breathes over it on layer 2.
        for (ClipName layered : {clip::StandClip, clip::EndPropClipA}) endProp->State(layered).layer = 1;
        // Additive blending lays this clip's motion over the pose from layer 1 instead of
        // replacing it, so both clips started below can show at once.
        ClipState& breathing = endProp->State(clip::EndPropClipB);
        breathing.layer = 2;
        breathing.additive = true;
        endProp->Play(clip::StandClip);
        endProp->Play(clip::EndPropClipB);
        arena.Set(OpenTo(kIntroPastLast));
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        PlayMusic(sound::MusicTrack37);
        PlayAmbience(sound::BattleAmbience);
        cameraController->follow = true;
        // The finish point is handed over as the player's hideout, and LaunchFinishRoutine is the
        // handler for HideoutEnterMessage.
        player->hideout = finishPoint;
        co_yield StepOnRoutine();
        co_yield Seconds{1.7f};
        cameraController->follow = true;
        FollowTarget(cameraTargetA, kFollowSpeed);
        co_yield Seconds{0.15f};
        introMoving = true;
        co_yield Seconds{0.3f};
        AudioController::Play(sound::IntroCueSoundA);
        co_yield Seconds{2.2f};
        // Only the x scale is replaced; y and z are read back first so that they keep their
        // values.
        const Vector3 scale = introFigure->Object()->LocalScale();
        introFigure->Object()->SetLocalScale({kIntroFigureScaleX, scale.y, scale.z});
        co_yield Seconds{0.6f};
        introFigure->Play(clip::StageObjectName);
        AudioController::Play(sound::IntroCueSoundB);
        co_yield Seconds{0.6f};
        ReleaseCamera();
        co_yield Seconds{0.3f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        co_yield Seconds{0.4f};
        // The flag goes off one frame before the mover is destroyed, so Update no longer
        // translates it by then. The hero already has his input back at this point, but the
        // controls are shown only after the removal.
        introMoving = false;
        co_yield kNextFrame;
        introMover->Destroy();
        introFigure->Object()->Destroy();
        co_yield kNextFrame;
        ShowControls();
    }

    // The camera and the fights are advanced here directly, without a call to the base's Update.
    // Each start is tested only while certain other fights are idle, whereas RunSection is called
    // every frame for the first three sections.
    void Update() {
        if (introMoving) introMover->Translate(kRight * Time::Delta() * kIntroMoverSpeed);
        if (figuresMoving)
            for (std::size_t i = 0; i < kFigureSpeeds.size(); ++i)
                figureGroupA[i + 1]->Translate(kRight * Time::Delta() * kFigureSpeeds[i]);
        WidenCamera();
        if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionA);
        RunSection(kSectionA);
        if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
        RunSection(kSectionB);
        // Only the second fight holds the watchmen back.
        if (!sections[kSectionB].active && !sections[kSectionC].active && figuresPending &&
            HeroX() >= Anchor(kSectionC).Position().x) {
            // Cleared before the routine starts, because the hero is still past the anchor on the
            // next frame and section C does not turn active until the scene is over. Without this
            // the scene would start again every frame.
            figuresPending = false;
            StartRoutine(FigureEventRoutine());
        }
        RunSection(kSectionC);
        // This scene has no flag of its own. Section D's setupPending guards it, and that must be
        // false by the next Update or the routine would be started again.
        if (!sections[kSectionB].active && !sections[kSectionC].active && sections[kSectionD].setupPending &&
            HeroX() >= Anchor(kSectionD).Position().x) {
            arena.StopWidening();
            CloseWalls(kSectionD);
            StartRoutine(EndEventRoutine());
        }
    }

    // The interval is drawn anew even when there was no room, so a missed spawn is dropped and not
    // made up later. The first wait uses the field's initial 0.5, later ones a value from 0.3 to
    // 1.5.
    void SpawnTurn(Section, const ArenaSection& plan) override {
        if (!SpawnTick(spawnInterval)) return;
        if (HasRoom(plan.wave)) SpawnA();
        spawnInterval = Random::Range(kSpawnInterval.left, kSpawnInterval.right);
    }

    /// At the wall away from the hero; at the right one on a tie.
    void SpawnA() { lastSpawned = arena.SpawnAtOneFarWall(enemyPrefabA, HeroX(), middleX); }

    /// Every end opens the way up to a little past the last anchor.
    void SectionCleared(const ArenaLayouts&) override { ArenaDirector::SectionCleared(OpenTo(kClearedPastLast)); }

    // The speed is raised from the 3 used for scripted targets to 4 before the release routine
    // starts. The intro, both scenes and the StartCameraRelease message all come through here.
    void ReleaseCamera() {
        cameraController->followSpeed = kReleaseSpeed;
        StartRoutine(CameraReleaseRoutine());
    }

    // Plays the scene before the third fight and then hands over to it. The controls return after
    // about 6.8 seconds, and the section turns active about 0.7 seconds later, once the opening
    // foes are out.
    Routine FigureEventRoutine() {
        PlayUiClipB();
        HideControls();
        co_yield Seconds{0.5f};
        // Look-ahead stays off while the hero is turned left and the camera visits the figures. It
        // has to be switched on again when the camera is released below.
        cameraController->lookAheadOn = false;
        player->FaceLeft();
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetB, kFollowSpeed);
        for (const Ref<GameObject>& figure : figureGroupA) figure->SetActiveRecursively(true);
        figureAnimationsA[0]->Play(clip::StandClip);
        for (std::size_t i = 1; i < figureAnimationsA.size(); ++i) {
            figureAnimationsA[i]->Play(clip::MoveClip);
            // A random phase for each follower keeps the three from stepping in unison.
            figureAnimationsA[i]->State(clip::MoveClip).SetNormalizedTime(Random::Value());
        }
        figuresMoving = true;
        co_yield Seconds{0.3f};
        figureAnimationsA[0]->Play(clip::ActionClip);
        // The queued clip takes over when the action clip ends, which returns the leader to
        // standing without a timed wait here.
        figureAnimationsA[0]->PlayQueued(clip::StandClip);
        co_yield Seconds{0.38f};
        AudioController::Play(sound::SectionStartSoundB);
        co_yield Seconds{1.82f};
        FollowTarget(cameraTargetC, kFollowSpeed);
        for (const Ref<GameObject>& figure : figureGroupB) figure->SetActiveRecursively(true);
        for (const Ref<BoneAnimation>& figure : figureAnimationsB) {
            figure->Play(clip::StandClip);
            figure->State(clip::StandClip).SetNormalizedTime(Random::Value());
        }
        co_yield Seconds{0.5f};
        figureAnimationsB[0]->Play(clip::HeroHitMessage);
        AudioController::Play(sound::StrikeSound);
        figureAnimationsB[0]->PlayQueued(clip::StandClip);
        figureAnimationsB[2]->Play(clip::ActionClip);
        figureAnimationsB[2]->PlayQueued(clip::StandClip);
        co_yield Seconds{0.38f};
        AudioController::Play(sound::SectionStartSoundB);
        co_yield Seconds{0.12f};
        // Movement stops before group A is hidden and, later, destroyed, since Update reaches into
        // that group whenever this flag is set.
        figuresMoving = false;
        for (const Ref<GameObject>& figure : figureGroupA) figure->SetActiveRecursively(false);
        co_yield Seconds{1.5f};
        ReleaseCamera();
        cameraController->lookAheadOn = true;
        PlayUiClipA();
        co_yield Seconds{0.8f};
        for (const Ref<GameObject>& figure : figureGroupB) figure->SetActiveRecursively(false);
        ShowControls();
        // The walls must be in place before the spawns below, which use them as their positions.
        CloseWalls(kSectionC);
        arena.StopWidening();
        for (auto* group : {&figureGroupA, &figureGroupB})
            for (const Ref<GameObject>& figure : *group) figure->Destroy();
        co_yield Seconds{0.1f};
        // Three foes come at the right wall and then three at the left, 0.1 seconds apart, six in
        // all.
        for (const Ref<GameObject>& wall : {arena.rightWall, arena.leftWall})
            for (int i = 0; i < kScriptedSpawns; ++i) {
                lastSpawned = arena.SpawnAt(enemyPrefabA, *wall);
                co_yield Seconds{0.1f};
            }
        // Set last, so the fight counts as running only with its first six foes out. From here the
        // flag also holds back the tests for sections A, B and D in Update.
        sections[kSectionC].active = true;
    }

    Routine EndEventRoutine() {
        PlayUiClipB();
        HideControls();
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetD, kFollowSpeed);
        co_yield Seconds{0.5f};
        endProp->Play(clip::EndPropClipA);
        endProp->Play(clip::EndPropClipB);
        AudioController::Play(sound::EndEventSoundA);
        AudioController::Play(sound::EndEventSoundB);
        co_yield Seconds{2.3f};
        ReleaseCamera();
        PlayUiClipA();
        co_yield Seconds{0.5f};
        ShowControls();
        // The marker's clip starts one frame before its renderer is enabled, so the marker is
        // first seen with the clip already playing.
        finishMarker->Object()->Get<Animation>()->Play(clip::MarkerClip);
        co_yield kNextFrame;
        finishMarker->SetEnabled(true);
    }

    // Seats the hero, plays the three launch clips in turn, then releases him and lets
    // MoveLaunchedHero carry him until the stage clear starts 1.8 seconds later.
    Routine LaunchFinishRoutine() {
        HideControls();
        player->FaceRight();
        player->verticalFrozen = true;
        finishMarker->SetEnabled(false);
        PlayUiClipB();
        co_yield kNextFrame;
        // The parent is set before the position, because kSeated is measured in the seat's own
        // space, and the hero then rides along with the seat's animation.
        hero->SetParent(launchSeat);
        hero->SetLocalPosition(kSeated);
        hero->Send(msg::PlayClipE);
        co_yield kNextFrame;
        launchAnimation->Play(clip::FinishClipA);
        AudioController::Play(sound::FinishSoundA);
        co_yield Seconds{0.8f};
        launchAnimation->Play(clip::FinishClipB);
        AudioController::Play(sound::FinishSoundB);
        co_yield Seconds{1.5f};
        launchAnimation->Play(clip::FinishClipC);
        AudioController::Play(sound::FinishSoundC);
        AudioController::Play(sound::FinishSoundD);
        co_yield Seconds{0.1f};
        cameraController->Shake();
        const Vector3 at = finishPoint->Position();
        const Ref<GameObject> flash =
            Pool(pool::StagePool).Spawn(prefab::FinishEffectName, at + kFlashOffset, Quaternion::Euler({35, 0, 0}));
        flash->SetLocalScale(Vector3{1, 1, 1} * kFlashScale);
        hero->Send(msg::PlayClipJ);
        // The hero leaves the seat before his world rotation and position are set, so the seat's
        // animation no longer carries him. heroLaunched follows only after that, so the flight
        // begins from the launch offset.
        hero->SetParent({});
        hero->SetEulerAngles({});
        hero->SetPosition(at + kLaunchOffset);
        heroLaunched = true;
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{1.8f};
        StartRoutine(msg::StageClear);
    }

    void MoveLaunchedHero() {
        // Moves equally right and up, launchSpeed units per second on each axis. At the initial
        // value of 1, the 1.8 seconds before the stage clear take him about 1.8 units each way.
        if (heroLaunched) hero->Translate(Vector3{1, 1, 0} * Time::Delta() * launchSpeed);
    }

    Ref<GameObject> cameraTargetC, cameraTargetD, introMover, finishPoint, launchSeat, variantSpawnPoint, variant,
        lastSpawned;
    Ref<BoneAnimation> introFigure, launchAnimation;
    // Four figures each, the first of each group leading.
    std::vector<Ref<GameObject>> figureGroupA, figureGroupB;
    // The scenes use fixed indices: entry 0 of group A leads, and entries 0 and 2 of group B
    // perform the strike and the action, so the order set in the scene matters.
    std::vector<Ref<BoneAnimation>> figureAnimationsA, figureAnimationsB;
    Ref<Animation> endProp;
    Ref<Renderer> finishMarker;
    float spawnInterval = 0.5f, launchSpeed = 1;
    // figuresPending only ever goes from true to false, which limits the watchmen's scene to one
    // showing. heroLaunched likewise stays set once the launch has begun.
    bool introMoving = false, figuresMoving = false, figuresPending = true, heroLaunched = false;
};

}  // namespace

void RegisterStage37(ScriptRegistry& registry) { registry.Add<StageDirector37>(); }

}  // namespace cinder
