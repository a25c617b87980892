/*
 * Runs the first stage as numbered fights and cut-scenes that hand over to each other.
 * IntroRoutine sets up the screen and plays sequence 1, or goes straight to play in endless mode;
 * cues bound in the Describe methods then arm fights in sectionActive. Update polls those flags,
 * spawns or counts enemies, and on most endings starts a routine that leads to the next sequence.
 * The fights share one set of enemy counts, so where those are reset decides what a fight's quota
 * covers.
 */
#include <climits>

#include "game/directors/prelude.h"
#include "game/directors/stage_01_scenery.h"
#include "game/directors/stage_director.h"
#include "game/directors/stage_figure.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"

namespace cinder {
namespace {

constexpr float kPathZ = -0.2668747f, kExitX = 1.93f;
// The audio, the hero's prefab, the camera and the controls. The rig's depth limits are found with its walls, though
// the tutorial's enemies keep depths of their own: every stage's scene holds the whole rig.
constexpr WakeLookup kStage01Wake[] = {tag::AudioControllerTag, kHeroPrefab, tag::CameraTag, tag::HudControlsTag};
constexpr StageFacts kFacts{.number = 1,
                            .heroEntry = {0.8500947f, kGroundY, -0.2665602f},
                            .firstStop = {0.9446629f, kGroundY, kPathZ},
                            .emptiesStagePool = false,
                            .savesBeforeFade = true,
                            .wake = kStage01Wake};

// The duels keep one enemy alive at a time, the brawl and endless mode three. INT_MAX stands in
// for "no quota", so endless mode can use the same wave check as the rest.
constexpr Wave kDuels{.quota = 7, .aliveLimit = 1, .interval = 0.5f}, kBrawl{12, 3}, kEndless{INT_MAX, 3};
constexpr int kPlainDuels = 3, kDuelsBeforeHint = 5, kSection2Kills = 5, kSection3Kills = 12;

constexpr Span kIntroLimits{0.9611573f, 1.202854f}, kEndLimits{1.183527f, 1.609174f};
constexpr PerDevice<Span> kIntro{kIntroLimits, kIntroLimits, {kIntroLimits.left, 1.127854f}, kIntroLimits};
constexpr PerDevice<Span> kEnd{kEndLimits, kEndLimits, {1.16f, 1.452174f}, kEndLimits};

constexpr Message kStyleB = msg::SpawnParamMessageB, kStyleC = msg::SpawnParamMessageC;
constexpr Vector3 kBalcony{0.979f, 0.933f, 0.195f}, kQuay{1.139082f, 0.323f, -0.232f};
/// `ShowMarker01` to `ShowMarker17`.
constexpr Hint kMarkers[] = {
    {1, {1.1482f, 0.341f, -0.22f}, kStyleB, 2},
    {2, kBalcony, kStyleC, 2},
    {3, {0.3005f, 0.348f, -0.215f}, kStyleC, 2},
    {3, {1.688f, 0.348f, -0.215f}, kStyleB, 2},
    {4, kBalcony, kStyleC, 2},
    {5, kBalcony, kStyleC, 2},
    {6, kBalcony, kStyleC, 1.9f},
    {7, kBalcony, kStyleC, 2},
    {8, kBalcony, kStyleC, 2},  // the count would otherwise skip 8
    {9, kBalcony, kStyleC, 2},
    {10, kBalcony, kStyleC, 2},
    {11, kBalcony, kStyleC, 2},
    {12, kQuay, kStyleB, 1.5f},
    {13, kQuay, kStyleB, 2.2f},
    {14, kBalcony, kStyleC, 3},
    {15, kBalcony.WithX(0.9534f), kStyleC, 4},
    {16, kQuay, kStyleB},
};
// These are marker numbers counted from 1, not table indexes: marker 17 is kMarkers[16]. Inserting
// or moving a row in the table shifts the markers after it, and these two must follow.
constexpr int kMarkerOnParent = 15, kMarkerOnFigure3 = 17;

/// Stage 1, the tutorial: seven duels, a brawl, and eight cut-scenes that cue all the rest.
class StageDirector01 final : public StageDirector {
public:
    StageDirector01() : StageDirector(kFacts) {}

    static void Describe(ScriptType<StageDirector01>& type) {
        type.Include<StageDirector>();
        DescribeScene(type);
        DescribeCourse(type);
        DescribeCast(type);
        DescribeScenery(type);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
    }

private:
    using Self = StageDirector01;

    static void DescribeScene(ScriptType<Self>& type) {
        type.Field("endlessMode", &Self::endlessMode);
        type.Field("enemyPrefab", &Self::enemyPrefab);
        type.Field("tutorialSequences", &Self::tutorialSequences);
        type.Field("focusPoints", &Self::focusPoints);
        type.Field("figures", &Self::figures);
        type.Field("figureLooks", &Self::figureLooks);
        type.Field("splitMarker", &Self::splitMarker);
        type.Field("spawnPointA", &Self::spawnPointA);
        type.Field("spawnPointB", &Self::spawnPointB);
        type.Field("markerParent", &Self::markerParent);
        type.Field("revealObject", &Self::revealObject);
        type.Field("closingObjectOld", &Self::closingObjectOld);
        type.Field("closingObjectNew", &Self::closingObjectNew);
        type.Field("notchScaleTarget", &Self::notchScaleTarget);
        type.Field("scenery", &Self::scenery);
    }

    static void DescribeCourse(ScriptType<Self>& type) {
        // n is captured by value because the handler runs long after the loop has ended. The
        // numbers index sectionActive directly, which is why that array has five slots.
        for (int n = 1; n <= 4; ++n)
            type.On(msg::ArmSection.Numbered(n), [n](Self& self) { self.sectionActive[n] = true; });
        // 2 and 3 are left out because FiguresRoutine picks one of them by the side it is given
        // and plays it itself.
        for (int n : {1, 4, 5, 6, 7, 8})
            type.On(msg::PlayTutorialSequence.Numbered(n), [n](Self& self) { self.PlayTutorialSequence(n); });
        for (Message plain : {msg::SpawnA, msg::SpawnC}) type.On(plain, &Self::SpawnA);
        type.On(msg::SpawnB, &Self::SpawnB);
        type.On(msg::PlayStageMusic, [](Self& self) { self.PlayMusic(sound::StageMusicA); });
        type.On(msg::ShowControlsMessage, &Self::ShowControlsRequired);
        type.On(msg::HideControlsMessage, &Self::HideControlsRequired);
        type.On(msg::StartHintRoutine, &Self::HintRoutine);
        type.On(msg::StartTutorialPromptRoutine, &Self::TutorialPromptRoutine);
        type.On(msg::StartFiguresRoutineA, [](Self& self) { return self.FiguresRoutine(true); });
        type.On(msg::StartFiguresRoutineB, [](Self& self) { return self.FiguresRoutine(false); });
        // EndAtKills starts this routine through its message, so the binding is needed by the
        // class itself and not just by the cut-scenes.
        type.On(msg::StartSection2EndRoutine, [](Self& self) { return self.PlayLater(1, 4); });
        type.On(msg::StartSection3EndRoutine, [](Self& self) { return self.PlayLater(2, 5); });
        type.On(msg::SendGoSign, [](Self& self) { self.goSignA->Send(msg::GoSignMessage); });
        type.On(msg::ArmExit, [](Self& self) { self.exitArmed = true; });
        type.On(msg::OpenStageEnd, &Self::OpenStageEnd);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::ResumeTime, [](Self&) { Time::SetScale(1); });
    }

    static void DescribeCast(ScriptType<Self>& type) {
        constexpr Message kFollow[] = {msg::FollowTargetA, msg::FollowTargetB, msg::FollowTargetC,
                                       msg::FollowTargetD, msg::FollowTargetE, msg::FollowTargetF};
        // Message and focus point share an index: FollowTargetA goes to focusPoints[0] and F to
        // focusPoints[5]. The order of kFollow must therefore match the order of the array in
        // content.
        for (int i = 0; i < std::ssize(kFollow); ++i) {
            const float speed = kFollow[i] == msg::FollowTargetE ? 12 : 3;
            type.On(kFollow[i], [i, speed](Self& self) { self.FollowTarget(self.focusPoints[i], speed); });
        }
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        for (int n = 1; n <= std::ssize(kMarkers); ++n)
            type.On(msg::ShowMarker.Numbered(n, 2), [n](Self& self) { self.ShowMarker(n); });
        type.On(msg::PlaceHero, [](Self& self) { self.hero->Send(msg::PlaceHeroMessage, kFacts.heroEntry); });
        type.On(msg::SendHeroCueA, [](Self& self) { self.hero->Send(msg::HeroCueMessageA); });
        type.On(msg::SendHeroCueB, [](Self& self) { self.hero->Send(msg::HeroCueMessageB); });
        for (int n = 1; n <= 3; ++n)
            type.On(msg::PlaceFigure.Numbered(n), [n](Self& self) { self.figures[n - 1]->Place(); });
        type.On(msg::PlaceAllFigures, &Self::PlaceAllFigures);
        type.On(msg::SetFigure3Look, [](Self& self) { self.figures[2]->SetFirstLook(self.figureLooks[0]); });
        type.On(msg::SetFigureLooks, &Self::SetFigureLooks);
        type.On(msg::ResetFigures, &Self::ResetFigures);
    }

    static void DescribeScenery(ScriptType<Self>& type) {
        using Scenery = Stage01Scenery;
        // Binds a message to a method of the scenery member, so no forwarding method is needed
        // here. Capturing type by reference is enough, as cue is used up before this function
        // returns.
        const auto cue = [&type](Message message, auto method) { type.On(message, &Self::scenery, method); };
        cue(msg::StartSignalRoutine, &Scenery::SignalRoutine);
        cue(msg::ShowPanelObject, &Scenery::ShowPanelObject);
        cue(msg::HidePanelObject, &Scenery::HidePanelObject);
        cue(msg::StartHostEntrance, &Scenery::HostEntranceRoutine);
        cue(msg::ShowGroup, &Scenery::ShowGroup);
        cue(msg::HideGroup, &Scenery::HideGroup);
        cue(msg::HideObjectA, &Scenery::HideObjectA);
        cue(msg::HideObjectB, &Scenery::HideObjectB);
        cue(msg::SwapObjects, &Scenery::SwapObjects);
        cue(msg::ParkObject, &Scenery::ParkObject);
        cue(msg::HideParkedObject, &Scenery::HideParkedObject);
        cue(msg::ShowAnimatedObject, &Scenery::ShowAnimatedObject);
        cue(msg::HideAnimatedObject, &Scenery::HideAnimatedObject);
        cue(msg::StartGuideRoutine, &Scenery::GuideRoutine);
        cue(msg::SpawnSparkle, &Scenery::SpawnSparkle);
        cue(msg::SpawnBurst, &Scenery::SpawnBurst);
        cue(msg::PlayHostClip1, &Scenery::PlayHostClip1);
        cue(msg::PlayHostClip2, &Scenery::PlayHostClip2);
        cue(msg::PlayHostClip3, &Scenery::PlayHostClip3);
        cue(msg::PlayHostClip4, &Scenery::PlayHostClip4);
        cue(msg::StartActorRoutine, &Scenery::ActorRoutine);
        cue(msg::StartWalkerRoutineA, &Scenery::WalkerRoutineA);
        cue(msg::StartWalkerRoutineB, &Scenery::WalkerRoutineB);
    }

    void Awake() {
        StageDirector::Awake();
        // Written when the key is absent, so that replaying the first stage leaves a save with
        // further progress alone.
        if (!SaveApi::Exists(save::stageProgress)) SaveOrLog(save::stageProgress, 1);
    }

    Routine IntroRoutine() {
        RequirePrefabs(pool::EffectPool,
                       {prefab::SignalEffectPrefab, prefab::BurstEffectPrefab, prefab::SparkleEffectPrefab});
        RequirePrefabs(pool::UnitPool, {enemyPrefab});
        RequirePrefabs(pool::StagePool, {prefab::HintPrefab});
        SetLimits(kIntro);
        // This comes after SetLimits so that on a notched phone these wall positions are the last
        // ones set.
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            notchScaleTarget->SetLocalScale({2.5466f, 2.2657f, 2.7503f});
            arena.leftWall->SetLocalPosition({0.276f, 0.206699f, -0.36684f});
            arena.rightWall->SetLocalPosition({1.775f, 0.206699f, -0.36684f});
        }
        PlayMusic(sound::Stage01IntroMusic);
        PlayAmbience(sound::StageAmbienceA);
        hero->Send(msg::UnlockInputMessage);
        // Endless mode plays no opening sequence, so it has to bring up the controls itself; the
        // tutorial leaves that to the ShowControlsMessage cue.
        if (endlessMode) {
            co_yield Seconds{0.3f};
            ShowControlsRequired();
        } else {
            PlayTutorialSequence(1);
        }
    }

    // A device with no entry in the table keeps the limits it had, and false tells the caller so.
    bool SetLimits(const PerDevice<Span>& table) const {
        const Span* limits = table.Find(stageState->deviceClass);
        if (limits) arena.SetLimits(*limits);
        return limits != nullptr;
    }

    void Update() {
        if (endlessMode && SpawnDue(kEndless)) SpawnA();
        WatchExit(kExitX);
        scenery.MoveWalkers();
        // RunDuels may arm section 2 within this very step, and the check below then runs at once.
        // It does not fire, because RunDuels has put the kill count back to 0, short of the 5
        // needed.
        if (sectionActive[1]) RunDuels();
        EndAtKills(2, kSection2Kills, msg::StartSection2EndRoutine);
        // EndAtKills resets nothing, so kills carry over: with no reset in between, section 2 ends
        // at 5 kills and section 3 after 7 more, at 12. Outside endless mode the enemies of both
        // come from the spawn cues, not from Update.
        EndAtKills(3, kSection3Kills, msg::StartSection3EndRoutine);
        if (sectionActive[4]) {
            if (SpawnDue(kBrawl)) SpawnA();
            sectionActive[4] = !IsBeaten(kBrawl);
        }
    }

    void RunDuels() {
        // The cast gives both arms the type void, since SpawnA returns the enemy and SpawnB
        // returns nothing. A spawnedCount of 0 to 2 gives a plain enemy, and from 3 on the
        // variant.
        if (SpawnDue(kDuels)) Enemies().spawnedCount < kPlainDuels ? static_cast<void>(SpawnA()) : SpawnB();
        if (Enemies().spawnedCount >= kDuelsBeforeHint && hintPending) {
            // Cleared before the save is read, so the save is asked once per run of the stage and
            // not on every step after the fifth spawn.
            hintPending = false;
            if (IsFirstTime(save::stage01PromptFlag)) StartRoutine(HintRoutine());
        }
        if (!IsBeaten(kDuels)) return;
        StartRoutine(TutorialPromptRoutine());
        // The counts are cleared here so that the duels' kills do not count towards section 2.
        // FiguresRoutine clears them again when the figures come, and the five kills are counted
        // afresh from then.
        ResetCounts();
        sectionActive[1] = false;
        sectionActive[2] = true;
    }

    // The flag drops in the same call that starts the ending; otherwise a count that stays at or
    // above the limit would start it again on each step.
    void EndAtKills(int section, int kills, Message ending) {
        if (!sectionActive[section] || Enemies().killedCount < kills) return;
        StartRoutine(ending);
        sectionActive[section] = false;
    }

    /// True once per save.
    static bool IsFirstTime(SaveKey flag) {
        // A missing flag reads as 0 and so counts as the first time. Asking also writes the flag,
        // so once that write succeeds a second call with the same key answers false.
        if (SaveApi::LoadOr(flag, 0) != 0) return false;
        SaveOrLog(flag, 1);
        return true;
    }

    void ResetCounts() const { Enemies().aliveCount = Enemies().spawnedCount = Enemies().killedCount = 0; }
    bool HeroIsOnTheRight() const { return HeroX() > splitMarker->Position().x; }

    // spawnPointA serves a hero to the right of the split, spawnPointB one on it or to its left.
    // The point gives x alone; the depth is drawn at random between two fixed bounds.
    Ref<GameObject> SpawnA() const {
        const float x = (HeroIsOnTheRight() ? spawnPointA : spawnPointB)->Position().x;
        return Pool(pool::UnitPool).Spawn(enemyPrefab, {x, 0, Random::Range(-0.1502047f, -0.4801224f)});
    }
    void SpawnB() const { SpawnA()->Send(msg::EnemyVariantMessage); }

    Routine HintRoutine() {
        co_yield Seconds{1.2f};
        stageState->OpenTutorialPage(2);
    }

    // Page 1 opens once per save, but the pauses and the figures follow either way. The hero's
    // side is read after both waits, so the position at that moment picks the sequence, not the
    // one at the last kill.
    Routine TutorialPromptRoutine() {
        co_yield Seconds{1.2f};
        if (SaveApi::LoadOr(save::stage01IntroPromptFlag, 0) == 0) {
            stageState->OpenTutorialPage(1);
            SaveOrLog(save::stage01IntroPromptFlag, 1);
        }
        co_yield Seconds{1.3f};
        co_yield FiguresRoutine(HeroIsOnTheRight());
    }

    /// The figures come from the side away from the hero.
    Routine FiguresRoutine(bool fromTheLeft) {
        // Sequences 1 to 4 are stopped first, so none of them is still playing when the figures
        // take their places and sequence 2 or 3 begins.
        StopFirstSequences();
        PlaceAllFigures();
        ResetCounts();
        Sequence(fromTheLeft ? 2 : 3).Play();
        co_yield Seconds{0.2f};
        ShowMarker(fromTheLeft ? 3 : 4);
    }

    CutsceneSequence& Sequence(int number) const { return *tutorialSequences[number - 1]; }

    void StopFirstSequences() const {
        for (int number = 1; number <= 4; ++number) Sequence(number).Stop();
    }

    // Stopping before playing makes a repeated cue start its sequence afresh; 1 and 4 get this
    // from StopFirstSequences. For example, 6 places all figures, stops 1 to 4 and itself, then
    // plays, while 7 restarts itself and leaves the others running.
    void PlayTutorialSequence(int number) const {
        if (number == 6 || number == 8) PlaceAllFigures();
        if (number == 1 || number == 4 || number == 6) StopFirstSequences();
        if (number == 1) figures[0]->Place();
        if (number > 4) Sequence(number).Stop();
        Sequence(number).Play();
    }

    Routine PlayLater(float seconds, int sequence) {
        co_yield Seconds{seconds};
        PlayTutorialSequence(sequence);
    }

    // Does nothing while hints are switched off. Markers 15 and 17 are attached to an object; the
    // rest get a null parent.
    void ShowMarker(int number) const {
        if (!stageState->hintsOn) return;
        const Ref<GameObject> parent = number == kMarkerOnParent    ? markerParent
                                       : number == kMarkerOnFigure3 ? figures[2]->Object()
                                                                    : nullptr;
        PlaceHint(kMarkers[number - 1], parent);
    }

    void PlaceAllFigures() const {
        for (const Ref<StageFigure>& figure : figures) figure->Place();
    }

    void SetFigureLooks() const {
        for (const Ref<StageFigure>& figure : figures) figure->SetFirstLook(figureLooks[1]);
        for (const Ref<StageFigure>& figure : figures) figure->SetSecondLook(figureLooks[2]);
    }

    void ResetFigures() const {
        scenery.Halt();
        for (const Ref<StageFigure>& figure : figures) figure->Reset();
    }

    // The right wall ends in one of two places. Without end limits for the device it stays at x 5;
    // with them it is moved again, to local x 6.71279, and the left wall moves too. The steps
    // ahead of the early return, such as arming the exit, happen on every device.
    void OpenStageEnd() {
        revealObject->SetActiveRecursively(true);
        arena.rightWall->SetX(5);
        exitArmed = true;
        closingObjectOld->SetActiveRecursively(false);
        closingObjectNew->SetActiveRecursively(true);
        closingObjectOld->Destroy();
        if (!SetLimits(kEnd)) return;
        arena.leftWall->SetLocalX(0.6221603f);
        arena.rightWall->SetLocalX(6.71279f);
    }

    // The target at x 3 lies beyond kExitX, 1.93, so the hero heads on past the exit. The clear
    // routine starts after one second, whether or not the hero has arrived.
    Routine OutroRoutine() {
        HideControlsRequired();
        hero->Send(msg::WalkToMessage, Vector3{3, kGroundY, kPathZ});
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    bool endlessMode = false;  ///< No tutorial, and no end to the enemies.
    PrefabName enemyPrefab;
    std::array<Ref<CutsceneSequence>, 8> tutorialSequences;
    std::array<Ref<GameObject>, 6> focusPoints;
    std::array<Ref<StageFigure>, 3> figures;
    std::array<SpriteName, 3> figureLooks;
    Ref<GameObject> splitMarker, spawnPointA, spawnPointB, markerParent;
    Ref<GameObject> revealObject, closingObjectOld, closingObjectNew, notchScaleTarget;
    Stage01Scenery scenery;

    std::array<bool, 5> sectionActive{};  ///< By number, 1 to 4.
    bool hintPending = true;
};

}  // namespace

void RegisterStage01(ScriptRegistry& registry) { registry.Add<StageDirector01>(); }

}  // namespace cinder
