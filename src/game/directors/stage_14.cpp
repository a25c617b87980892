/*
 * Drives a chapter's last stage from its opening cut-scene to the hero's ride away. Start hides
 * the later scenery and plays the first cut-scene, and from there messages start the routines in
 * turn: the walk in, the boss's entrance, the arrival at the road, the convoy and the departure.
 * Update runs the two fights each frame and, once ConvoyRoutine has raised convoyMoving, moves the
 * convoy as well. The routines share the camera, the carrier and the figures, so an object hidden
 * or slowed by one step is brought back by a later one. The departure ends by starting the
 * StageClear message.
 */
#include <cmath>

#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/names/hero_cues.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// The second fight has no ending of its own; the boss's defeat or a cue closes it through
// EndSectionB.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, {0.55f, 1}, {10, 2}, 0.9f, End::Cleared},
    {object::SectionAnchorNameB, {0.7f, 1}, {15, 2}, 0.9f, End::Nothing},  // beside the boss
};

constexpr ArenaLayouts OpenedTo(float right) {
    const Span limits{0.25f, right};
    const ArenaLayout wide{limits, {-0.31f, right + 0.48f}};
    return {{limits, {-0.227f, right + 0.48f - kNarrowInset}}, wide, {limits, {-0.2785f, right + kHalfScreen}}, wide};
}

// The final clearing brings the right limit in from 7.05 to 1.8, the same limits kArrival uses
// later.
constexpr ArenaStage kStage{
    .facts = {.number = 14, .leavesMissingEmpty = true},
    .opening = WallsAround({0.29f, 7.01f}, {0.447f, 6.853f}),
    .cleared = OpenedTo(7.05f),
    .clearedFinal = OpenedTo(1.8f),
    .sections = kSections,
    .outroX = 3.75226f,
};

// The second span reaches 0.5285 past the limits on both sides: 0.25 - 0.5285 = -0.2785 and 1.8 +
// 0.5285 = 2.3285. The first layout of kArrival is narrower than this by 0.083 at each end.
constexpr ArenaLayout kWideArrival{{0.25f, 1.8f}, {-0.2785f, 2.3285f}};
constexpr ArenaLayouts kArrival{{kWideArrival.limits, {-0.1955f, 2.2455f}}, kWideArrival, kWideArrival, kWideArrival};

constexpr Hint kHintA{50, {0.8534985f, 0.4356008f, 0.02121276f}, msg::SpawnParamMessageB, 1.5f};
constexpr Hint kHintB{51, {0.8216f, 0.4376f, -0.0309f}, msg::SpawnParamMessageB, 1.45f};
constexpr Hint kHintC{53, {0.3054981f, 0.3915008f, -0.2355872f}, msg::SpawnParamMessageC, 2};
constexpr Hint kHintD{54, {1.836f, 0.472f, -0.28f}, msg::SpawnParamMessageB, 2.5f};

// Matched by index to convoyFigures: ConvoyRoutine and MoveConvoy both look up figure i's clip
// here, so the two must keep the same length and order.
constexpr ClipName kConvoyClips[] = {clip::ConvoyClipA, clip::ConvoyClipB, clip::ConvoyClipB, clip::ConvoyClipC,
                                     clip::ConvoyClipC};
constexpr float kRoadZ = -0.3060897f, kScenerySpeed = 0.9f, kCarrierPickUp = 0.8f;

/// Stage 14: the chapter's boss, then the caravan that carries the hero on. Two cut-scenes and the boss drive it.
class StageDirector14 final : public ChapterEndDirector {
public:
    StageDirector14() : ChapterEndDirector(kStage) {}

    static void Describe(ScriptType<StageDirector14>& type) {
        type.Include<ChapterEndDirector>();
        DescribeCutsceneCues(type);
        DescribeScene(type);
        DescribeCues(type);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);

        type.On(msg::BossAppearedMessage, [](Self&) { ShowHint(kHintB); });
        // The boss's defeat arrives as separate messages, each tied to one step. Saving, closing
        // the fight, the finish and hiding the panel therefore do not wait on one another here.
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        type.On(msg::BossDefeatMessageB, &Self::EndSectionB);
        type.On(msg::BossDefeatMessageC, &Self::FinishRoutine);
        type.On(msg::BossDefeatMessageD, &Self::PlayUiClipB);
        type.On(msg::BossDefeatMessageE, [](Self& self) { return self.stageState->BroadcastRoutine(EnemyGroupId::A); });
        type.On(msg::BossDefeatMessageF, &Self::HideBossPanel);
        type.On(msg::ResultDoneMessage, &Self::ArrivalRoutine);
    }

private:
    using Self = StageDirector14;

    static void DescribeScene(ScriptType<Self>& type) {
        type.Field("cutsceneB", &Self::cutsceneB);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("cameraTargetD", &Self::cameraTargetD);
        type.Field("cameraTargetE", &Self::cameraTargetE);
        type.Field("cameraTargetF", &Self::cameraTargetF);
        type.Field("propObject", &Self::propObject);
        type.Field("entranceHiddenObject", &Self::entranceHiddenObject);
        type.Field("entranceFigure", &Self::entranceFigure);
        type.Field("boss", &Self::boss);
        type.Field("backgroundRenderers", &Self::backgroundRenderers);
        type.Field("backgroundFigures", &Self::backgroundFigures);
        type.Field("scrollingScenery", &Self::scrollingScenery);
        type.Field("carrier", &Self::carrier);
        type.Field("convoyFigures", &Self::convoyFigures);
        type.Field("departureAnimator", &Self::departureAnimator);
        type.Field("heroFigureParent", &Self::heroFigureParent);
    }

    static void DescribeCues(ScriptType<Self>& type) {
        type.On(msg::EndSectionB, &Self::EndSectionB);
        type.Forget(msg::ActivateSectionC);  // the chapter's end has no third fight
        type.On(msg::FollowTargetA, [](Self& self) { self.Watch(self.cameraTargetA); });
        type.On(msg::FollowTargetB, [](Self& self) { self.Watch(self.cameraTargetB); });
        type.On(msg::FollowTargetC, [](Self& self) { self.Watch(self.cameraTargetC); });
        type.On(msg::FollowTargetD, [](Self& self) { self.Watch(self.cameraTargetD); });
        // The empty braces pass no speed at all, where the other cues take Watch's default.
        type.On(msg::FollowTargetE, [](Self& self) { self.Watch(self.cameraTargetE, {}); });
        type.On(msg::FollowTargetF, [](Self& self) {
            // Saved before Watch and put back after it, so this cue changes the camera's target
            // but leaves the clamping as it found it.
            const bool clamped = self.cameraController->clampToLimits;
            self.Watch(self.cameraTargetF);
            self.cameraController->clampToLimits = clamped;
        });
        type.On(msg::StartEntryWalk, &Self::EntryWalkRoutine);
        type.On(msg::StartBossEntrance, &Self::BossEntranceRoutine);
        type.On(msg::StartBossMusic, &Self::BossMusicRoutine);
        type.On(msg::StartArrival, &Self::ArrivalRoutine);
        type.On(msg::StartHeroDash, &Self::HeroDashRoutine);
        type.On(msg::StartConvoy, &Self::ConvoyRoutine);
        type.On(msg::StartDeparture, &Self::DepartureRoutine);
        type.On(msg::HidePropObject, [](Self& self) { self.propObject->SetActiveRecursively(false); });
        type.On(msg::PlayStageSoundA, [](Self&) { AudioController::Play(sound::Stage14SoundA); });
        type.On(msg::PlayStageSoundB, [](Self&) { AudioController::Play(sound::Stage14SoundB); });
        type.On(msg::PlayStageSoundC, [](Self&) { AudioController::Play(sound::Stage14SoundC); });
        type.On(msg::PlayLeadFigureClip, [](Self& self) {
            self.convoyFigures[0]->Play(clip::LeadFigureClip);
            AudioController::Play(sound::LeadFigureSound);
        });
        type.On(msg::ShowHintA, [](Self&) { ShowHint(kHintA); });
        type.On(msg::ShowHintB, [](Self&) { ShowHint(kHintB); });
        type.On(msg::ShowHintC, [](Self&) { ShowHint(kHintC); });
        type.On(msg::ShowHintD, [](Self&) { ShowHint(kHintD); });
    }

    void Awake() {
        ArenaDirector::Awake();
        // The hero's double is made early and parked at x = -100, far outside the walls, until
        // DepartureRoutine seats it. The hero's index picks which numbered prefab is used.
        heroFigure =
            Instantiate(prefab::HeroFigurePrefab.Numbered(stageState->heroIndex), {-100, 0.2612f, -0.3301f}, kTilt);
    }

    void Start() {
        FindPools({pool::UnitPool, pool::StagePool});
        arena.Set(kStage.opening);
        // The road scenery and the carrier stay hidden through the fights; ArrivalRoutine shows
        // them again.
        for (const Ref<Renderer>& renderer : backgroundRenderers) renderer->SetEnabled(false);
        carrier->SetActiveRecursively(false);
        PlayMusic(sound::Stage14Music);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        cutscene->Play();
        cameraController->follow = false;
        PlayUiClipB();
    }

    void Update() {
        // Nothing lowers this flag once it is up, so the convoy keeps rolling through the
        // departure.
        if (convoyMoving) MoveConvoy();
        WidenCamera();
        RunSection(kSectionA);
        RunSection(kSectionB);
        WatchExit(kStage.outroX);
    }

    void MoveConvoy() {
        const float delta = Time::Delta();
        // The first figure's speed stands for all five: they start at 0 together and gain the same
        // amount each frame, reaching full speed after about a second. The last step may pass 1
        // slightly, as 0.99 + 0.02 gives 1.01.
        if (convoyFigures[0]->State(kConvoyClips[0]).speed < 1)
            for (std::size_t i = 0; i < convoyFigures.size(); ++i)
                convoyFigures[i]->State(kConvoyClips[i]).speed += delta;
        // For short frames the sine is nearly its argument, so the carrier gains about 0.8 a
        // second. At 0.02 seconds a frame it adds about 0.016 and is at full speed after some 63
        // frames, a little later than the figures. The scenery below has no such ramp.
        if (carrierSpeed < 1) carrierSpeed += std::sin(delta * kCarrierPickUp);
        carrier->Translate(kRight * delta * carrierSpeed);
        scrollingScenery->Translate(kRight * kScenerySpeed * delta);
    }

    // Turns following back on as well as choosing the target, so a cue that uses it also ends the
    // hold set in Start.
    void Watch(Ref<GameObject> target, std::optional<float> speed = kTargetFollowSpeed) const {
        cameraController->follow = true;
        FollowTarget(target, speed);
    }

    // Both flags go down together, so a defeat that comes before the fight's setup leaves none
    // pending. The whole state is replaced, not just these two fields.
    void EndSectionB() { sections[kSectionB] = {.active = false, .setupPending = false}; }

    Routine EntryWalkRoutine() {
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{0.5f};
        Watch(cameraTargetA);
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
    }

    // BossMusicRoutine runs beside this, and the two are timed to meet: its waits of 0.75, 1 and
    // 1.45 add up to the 3.2 seconds before the boss appears. The boss music follows at 4.2, the
    // fight goes live at 5.5 and the controls come at 6.
    Routine BossEntranceRoutine() {
        entranceFigure->Play(clip::FigureClipC);
        StartRoutine(BossMusicRoutine());
        ShowHint(kHintA);
        co_yield Seconds{3.2f};
        entranceHiddenObject->SetActiveRecursively(false);
        RunFrom(*boss, msg::AppearRoutine);
        ShowBossPanel();
        co_yield Seconds{2.3f};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        sections[kSectionB].active = true;
        co_yield Seconds{0.5f};
        ShowControls();
    }

    Routine BossMusicRoutine() {
        AudioController::Play(sound::BossEntranceSoundA);
        co_yield Seconds{0.75f};
        AudioController::Play(sound::BossEntranceSoundB);
        co_yield Seconds{1};
        AudioController::Play(sound::BossEntranceSoundC);
        co_yield Seconds{1.45f};
        AudioController::Play(sound::BossEntranceSoundA);
        // Only this setting asks for the old music to stop a second ahead of the boss's; otherwise
        // PlayMusic below is the routine's one music call.
        if (stageState->musicSetting == 1) AudioController::StopMusic(1);
        co_yield Seconds{1};
        AudioController::Play(sound::BossEntranceSoundD);
        PlayMusic(sound::BossMusic);
    }

    // Moves the hero from the finished fight to the road. The scenery shows at 2.3 seconds, the
    // carrier at 3.3, and the second cut-scene starts at 6.
    Routine ArrivalRoutine() {
        hero->Send(msg::PlayerCueMessage);
        FadeOut();
        co_yield Seconds{0.2f};
        // The jump in position waits for the fade to get under way, and the high follow speed of
        // 15 lets the camera catch up. It is cut to 5 later without changing the target, and the
        // next Watch brings back the usual speed.
        Watch(cameraTargetE, 15);
        hero->SetPosition({1.06522f, hero->Position().y, kRoadZ});
        player->FaceRight();
        sceneExitTarget->Send(msg::SceneEnterMessage);
        co_yield Seconds{1.5f};
        cameraController->followSpeed = 5;
        player->FaceLeft();
        co_yield Seconds{0.6f};
        for (const Ref<Renderer>& renderer : backgroundRenderers) renderer->SetEnabled(true);
        PlayFromAnywhere(*backgroundFigures[0], clip::BackgroundClipA);
        PlayFromAnywhere(*backgroundFigures[1], clip::FigureClipD);
        PlayFromAnywhere(*backgroundFigures[2], clip::FigureClipD);
        Watch(cameraTargetA);
        co_yield Seconds{1};
        backgroundFigures[0]->Play(clip::SetPieceClipC);
        carrier->SetActiveRecursively(true);
        co_yield Seconds{0.57f};
        ShowHint(kHintC);
        AudioController::Play(sound::SignalSound);
        co_yield Seconds{1.13f};
        Watch(cameraTargetD);
        co_yield Seconds{1};
        cutsceneB->Play();
        arena.Open(kArrival);
    }

    /// Keeps a row of figures from moving in step.
    static void PlayFromAnywhere(BoneAnimation& figure, ClipName name) {
        // The clip is started first and then moved to a random point, so the shift applies to the
        // run just begun. A draw of 0.25 starts it a quarter of the way in.
        figure.Play(name);
        figure.State(name).SetNormalizedTime(Random::Value());
    }

    Routine HeroDashRoutine() {
        // The goal lies just inside the right limit of 1.8 that kArrival sets, and on the same
        // road depth where ArrivalRoutine put the hero.
        player->WalkTo({1.792043f, kGroundY, kRoadZ});
        player->FaceOnArrival(false);
        co_yield Seconds{0.8f};
        // His own dash with its own checks, run on him: cut short with this cue, it would leave him never landing.
        player->StartDash();
    }

    Routine ConvoyRoutine() {
        for (std::size_t i = 0; i < convoyFigures.size(); ++i) {
            convoyFigures[i]->Play(kConvoyClips[i]);
            // The clips are set playing but frozen. Zero is also what lets MoveConvoy's ramp
            // begin, since it raises the speeds only while the first figure's is below 1.
            convoyFigures[i]->State(kConvoyClips[i]).speed = 0;
        }
        convoyMoving = true;
        for (const Ref<BoneAnimation>& figure : backgroundFigures) PlayFromAnywhere(*figure, clip::ConvoyClipC);
        AudioController::Play(sound::ConvoySound);
        co_yield Seconds{1.1f};
        AudioController::Play(sound::SignalSound);
    }

    // Swaps the hero for his double and lets the ride play for 3.6 seconds before the stage is
    // cleared.
    Routine DepartureRoutine() {
        heroFigure->SetParent(heroFigureParent);
        // Local to the new parent, so it has to follow SetParent; set earlier, it would be
        // measured from elsewhere.
        heroFigure->SetLocalPosition({0.3091793f, -1.490242f, -21.80864f});
        convoyFigures[0]->Play(clip::DepartureClip);
        heroFigure->Get<BoneAnimation>()->Play(clip::DepartureClip);
        AudioController::Play(sound::DepartureSound);
        player->HideModel();
        // Only the model is hidden. The hero himself still exists and rides along as the carrier's
        // child, moved by MoveConvoy.
        hero->SetParent(carrier);
        co_yield Seconds{0.1f};
        departureAnimator->Play(clip::DepartureSpriteClip);
        co_yield Seconds{3.5f};
        StartRoutine(msg::StageClear);
    }

    Ref<CutsceneSequence> cutsceneB;
    Ref<GameObject> cameraTargetC, cameraTargetD, cameraTargetE, cameraTargetF;
    Ref<GameObject> propObject, entranceHiddenObject, boss, scrollingScenery, carrier, heroFigureParent;
    Ref<BoneAnimation> entranceFigure;
    std::vector<Ref<Renderer>> backgroundRenderers;
    std::array<Ref<BoneAnimation>, 3> backgroundFigures;
    std::array<Ref<BoneAnimation>, 5> convoyFigures;
    Ref<SpriteAnimator> departureAnimator;

    Ref<GameObject> heroFigure;  ///< Stands in for the hero on the carrier.
    // Kept between frames by MoveConvoy, which multiplies the carrier's movement by it, so the
    // carrier starts from rest.
    float carrierSpeed = 0;
    bool convoyMoving = false;
};

}  // namespace

void RegisterStage14(ScriptRegistry& registry) { registry.Add<StageDirector14>(); }

}  // namespace cinder
