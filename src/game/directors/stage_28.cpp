/*
 * Runs a chapter-ending stage as timed routines joined by messages. The intro brings the hero in
 * and hands over control, then Update polls his x and starts the boss entrance once he is far
 * enough right. That entrance swaps the scenery for the boss, closes the arena and gives control
 * back. After the boss falls, her messages arm the unlock and send the hero to the unlock point,
 * where his arrival leads to the result panel, and the panel's done message starts the aftermath.
 * Three flags decide what a position check or a walk's arrival may start, so their order matters
 * more than any single delay.
 */
#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/names/bosses.h"
#include "game/names/hero_cues.h"
#include "game/stage/stage_result_panel.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// Four fights that nothing in the pass starts but a scene's own call for the third.
constexpr auto kNarrow = NarrowWalls::On3x2AndNotched;
// The first section ends as Cleared and the next two as ClearedFinal, but kStage gives both
// endings the same walls. The last ends in Exit instead.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {13, 4, 0.35f}, 1, End::Cleared, {}, {0, 0}, kNarrow},
    {object::SectionAnchorNameB, kUsualReach, {16, 4}, 1, End::ClearedFinal, {}, {0, 0}, kNarrow},
    {object::SectionAnchorNameC, kUsualReach, {25, 4}, 1, End::ClearedFinal, {}, {0, 0}, kNarrow},
    {object::SectionAnchorNameD, kUsualReach, {21, 4}, 1, End::Exit, {}, {0, 0}, kNarrow},
};
// The second pair lies 0.157 inside the first at both ends: 0.3 becomes 0.457 and 3.3 becomes
// 3.143. The opening and boss walls keep the same inset, so move both pairs together.
constexpr ArenaLayouts kAfterBoss = WallsAround({0.3f, 3.3f}, {0.457f, 3.143f});
// The result panel straight after the stage state, then the usual.
constexpr auto kStage28Wake = Join(
    std::to_array<WakeLookup>({tag::AudioControllerTag, tag::ResultPanelTag, kHeroPrefab}), kControlsWake, kRigWake);
constexpr ArenaStage kStage{
    .facts = {.number = 28, .wake = kStage28Wake},
    .opening = WallsAround({0.3f, 3}, {0.457f, 2.843f}),
    .cleared = kAfterBoss,
    .clearedFinal = kAfterBoss,
    .sections = kSections,
    .outroX = 3.8f,
};
constexpr ArenaLayouts kBossArena = WallsAround({2, 3.05f}, {2.157f, 2.893f});

constexpr float kBossEntranceX = 1.35f;
// These two share y and z, so the first walk runs straight along x, from 0.0375 to 0.37.
constexpr Vector3 kLanding{0.0375f, kGroundY, -0.281f}, kFirstStop{0.37f, kGroundY, -0.281f};
constexpr float kLiftedY = 0.3f;
constexpr Vector3 kBossPoint{1.99794f, kGroundY, -0.3230628f};
constexpr Vector3 kInkSpring{2.387743f, 0.4242957f, -0.3307638f};
constexpr float kBurstLife = 1.166f;
constexpr Vector3 kBeforeStain{0, 0, -0.0728234f};
constexpr int kWhiteOut = 3;

/// Stage 28: the summit of the pass under the clockwork towers, end of the seventh chapter. The hero comes up by the
/// towers' gondola, and the Scrivener wells up out of the snow through the ink she has written over the waystone.
class StageDirector28 final : public ChapterEndDirector {
public:
    // The flag belongs to the base class, so it is set in the body, after the base constructor has
    // run.
    StageDirector28() : ChapterEndDirector(kStage) { savesBossClear = true; }

    static void Describe(ScriptType<StageDirector28>& type) {
        type.Include<ChapterEndDirector>();
        DescribeEventFlagCue(type);
        type.Field("unlockPoint", &Self::unlockPoint);
        type.Field("entranceObject", &Self::entranceObject);
        type.Field("entranceAnimationA", &Self::entranceAnimationA);
        type.Field("entranceAnimationB", &Self::entranceAnimationB);
        type.Field("entranceAnimationC", &Self::entranceAnimationC);
        type.Field("shakeAnimation", &Self::shakeAnimation);
        type.Field("arrivalAnimation", &Self::arrivalAnimation);
        type.Field("arrivalRenderer", &Self::arrivalRenderer);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::StartBossEntrance, &Self::BossEntranceRoutine);
        // Three separate messages, one result: each asks for a single spawn.
        for (Message spawn : {msg::SpawnA, msg::SpawnB, msg::SpawnC}) type.On(spawn, [](Self& self) { self.Spawn(1); });
        type.On(msg::StartStageEnd, &Self::StageEndRoutine);
        type.On(msg::StartBossSectionEnd, &Self::BossSectionEndRoutine);
        type.On(msg::StartUnlock, &Self::UnlockRoutine);
        type.On(msg::WalkArrivedMessage, &Self::UnlockRoutine);
        type.On(msg::StartMusic, [](Self& self) { return self.ThemeThenMusicRoutine(sound::Stage28Music); });
        type.On(msg::ArmUnlock, [](Self& self) { self.unlockPending = true; });
        for (Message approach : {msg::ApproachUnlock, msg::WalkToUnlockPoint}) type.On(approach, &Self::ApproachUnlock);
        type.On(msg::FollowTargetB, [](Self& self) {
            self.cameraController->follow = true;
            self.cameraController->lookAheadOn = false;
            self.cameraController->followSpeed = kTargetFollowSpeed;
            self.cameraController->target = self.cameraTargetB;
        });
        // The Scrivener's fall, in the order she tells of it.
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        type.On(msg::BossDefeatMessageC, &Self::FinishRoutine);
        type.On(msg::BossDefeatMessageD, &Self::PlayUiClipB);
        for (Message hide : {msg::HideEntrancePanel, msg::BossDefeatMessageF}) type.On(hide, &Self::HideBossPanel);
        // This must come before the hero reaches the unlock point. An arrival that finds the flag
        // down returns at once, and the result panel would not be started by it.
        type.On(msg::BossVanishMessageB, [](Self& self) { self.unlockPending = true; });
        type.On(msg::BossDefeatEndMessage, &Self::ApproachUnlock);
        // The panel started by UnlockRoutine answers with this message, which carries the stage on
        // into the aftermath.
        type.On(msg::ResultDoneMessage, &Self::BossSectionEndRoutine);
    }

private:
    using Self = StageDirector28;

    void Awake() {
        ChapterEndDirector::Awake();
        // Looked up once here and kept, because UnlockRoutine starts the result on it directly.
        resultPanel = Require(tag::ResultPanelTag)->Get<StageResultPanel>();
    }

    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool, {enemyPrefabA});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        RequirePrefabs(pool::EffectPool, {prefab::Stage28EntranceEffect, prefab::Stage28ArrivalEffect});
        hero->Send(msg::AvatarIntroMessage);
        OpenArena();
        PlayMusic(sound::Stage28Music);
        PlayAmbience(sound::StageAmbience);
        cameraController->follow = false;
        PlayUiClipB();
        hero->Send(msg::Stage28ArrivalMessage);
        co_yield Seconds{0.7f};
        AudioController::Play(sound::ArrivalCueSound);
        co_yield Seconds{1.5f};
        sceneExitTarget->Send(msg::SceneEnterMessage);
        co_yield Seconds{1.7f};
        arrivalAnimation->Play(clip::Stage28ArrivalClip);
        AudioController::Play(sound::Stage28ArrivalSoundA);
        hero->SetPosition(kLanding);
        hero->Send(msg::PlayClipD);
        SpawnArrivalEffects(7);
        co_yield Seconds{1.5f};
        // The same clip runs a second time, 1.5 s after the first, so it goes through Replay
        // rather than Play.
        arrivalAnimation->Replay(clip::Stage28ArrivalClip);
        AudioController::Play(sound::Stage28ArrivalSoundB);
        hero->Send(msg::StopClipD);
        // The hero's own jump: run here and cut short with the arrival, it would leave him never landing again, a
        // plainly wrong result.
        player->StartDash();
        // Only y changes, so he stays over kLanding. The lift comes before the second burst
        // because the effects are placed from his position: at y 0.3 they appear between about 0.5
        // and 0.65.
        hero->SetY(kLiftedY);
        SpawnArrivalEffects(14);
        arrivalRenderer->SetEnabled(false);
        hero->Send(msg::IntroWalkMessage);
        WalkHero(kFirstStop, false);
        cameraController->follow = true;
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        hero->Send(msg::IntroDoneMessage);
        PlayUiClipA();
        co_yield Seconds{0.5f};
        ShowControls();
    }

    /// Snow thrown up about the hero as the gondola sets him down.
    void SpawnArrivalEffects(int count) const {
        // Each effect gets its own offset, up to 0.1 to either side and 0.2 to 0.35 above the
        // hero, at his own depth. A count of zero spawns nothing.
        for (int i = 0; i < count; ++i) {
            const float x = Random::Range(-0.1f, 0.1f);
            const float y = Random::Range(0.2f, 0.35f);
            Pool(pool::EffectPool).Spawn(prefab::Stage28ArrivalEffect, hero->Position() + Vector3{x, y, 0});
        }
    }

    void Update() {
        // Polled on every update, so the flag makes the entrance a single event. Without it a new
        // copy of the routine would start on each update while the hero stood at or beyond x 1.35.
        if (bossEntrancePending && HeroX() >= kBossEntranceX) {
            StartRoutine(msg::StartBossEntrance);
            bossEntrancePending = false;
        }
        WidenCamera();
        for (Section section : {kSectionA, kSectionB, kSectionC, kSectionD}) RunSection(section);
        WatchExit(stage.outroX);
    }

    Routine BossEntranceRoutine() {
        PlayUiClipB();
        controls->Send(msg::HideControlsMessage);
        // Dropped before the scripted walk below. If it were still up, the arrival at kBossPoint
        // would bring the controls back in the middle of the scene.
        entranceHold = false;
        co_yield Seconds{0.8f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.8f};
        entranceAnimationA->Play(clip::Stage28EntranceClipA);
        co_yield Seconds{4.5f};
        // The walk starts 6.1 s into the routine, and the first ink burst follows 4 s later.
        // Nothing here waits for the arrival, so a longer walk or a slower hero needs these delays
        // checked.
        WalkHero(kBossPoint, false);
        // The music is stopped only under this setting, while the boss music is requested about 10
        // s later in either case.
        if (stageState->musicSetting == 1) AudioController::StopMusic(3);
        co_yield Seconds{1};
        entranceAnimationA->Object()->SetActiveRecursively(false);
        co_yield Seconds{1};
        entranceAnimationB->Play(clip::Stage28EntranceClipB);
        AudioController::Play(sound::Stage28EntranceClipB);
        co_yield Seconds{2};
        entranceAnimationC->Play(clip::Stage28EntranceClipC);
        InkBurst();
        AudioController::Play(sound::Stage28EntranceSoundA);
        co_yield Seconds{1.25f};
        hero->Send(msg::StageEffectPrefabC);
        co_yield Seconds{1};
        entranceAnimationC->Replay(clip::Stage28EntranceClipC);
        InkBurst();
        AudioController::Play(sound::Stage28EntranceSoundA);
        co_yield Seconds{2};
        entranceAnimationC->Play(clip::Stage28EntranceClipD);
        InkBurst();
        AudioController::Play(sound::Stage28EntranceSoundB);
        co_yield Seconds{2};
        // The swap, 16.35 s in: the white-out starts, the entrance scenery goes and the boss is
        // told she is ready, all with no wait between them, so that the change happens under the
        // clip.
        stageState->PlayFigureClip(kWhiteOut);
        entranceObject->SetActiveRecursively(false);
        cameraTargetB->SendRequired(msg::BossReadyMessage);
        AudioController::Play(sound::Stage28EntranceSoundC);
        AudioController::Play(sound::Stage28EntranceSoundD);
        PlayMusic(sound::BossMusic);
        co_yield Seconds{0.5f};
        shakeAnimation->Play(clip::FixedShakeClip8);
        ShowBossPanel();
        co_yield Seconds{3};
        // Set late on purpose of the walk: the entrance begins with the hero near x 1.35, well to
        // the left of this arena's outer left wall at 2.
        arena.Set(kBossArena);
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        co_yield Seconds{0.5f};
        controls->Send(msg::ShowControlsMessage);
    }

    /// Ink springs up where the Scrivener is coming.
    void InkBurst() const {
        const Ref<GameObject> burst = Pool(pool::EffectPool).Spawn(prefab::Stage28EntranceEffect, kInkSpring);
        // Each burst goes back to the pool after 1.166 s. The bursts come 2.25 s and then 2 s
        // apart, so one is gone before the next appears.
        Pool(pool::EffectPool).DespawnAfter(burst, kBurstLife);
    }

    Routine BossSectionEndRoutine() { return AftermathRoutine({}); }

    void ApproachUnlock() const {
        // He stops at the point's own x and y, moved by -0.0728234 in z. The flag is true only
        // when the point lies to his left: with the point at 2.4 and the hero at 2.6 it is true,
        // and with equal x it is false.
        WalkHero(unlockPoint->Position() + kBeforeStain, unlockPoint->Position().x < HeroX());
    }

    /// The pass's own walks insist that the hero answers them; the walk-on of `PlacePlayer` does not.
    void WalkHero(Vector3 target, bool faceOnArrival) const {
        hero->SendRequired(msg::WalkToMessage, target);
        hero->SendRequired(msg::FaceOnArrivalMessage, faceOnArrival);
    }

    /// Every walk's arrival comes here. Before the Scrivener the first only shows the controls; after her, once she
    /// has vanished, the walk to her stain ends the fight.
    Routine UnlockRoutine() {
        if (entranceHold) {
            controls->Send(msg::ShowControlsMessage);
            entranceHold = false;
            co_return;
        }
        // Arrivals that belong to no unlock end here, such as the one at kBossPoint during the
        // entrance.
        if (!unlockPending) co_return;
        co_yield Seconds{0.8f};
        StartRoutine(CameraReleaseRoutine());
        hero->Send(msg::UnlockMessageC);
        unlockPoint->SetActiveRecursively(false);
        // Lowered once the unlock is under way, so a later arrival does nothing unless the flag is
        // raised again.
        unlockPending = false;
        // Started by message, so it runs the routine bound in Describe, which supplies the stage's
        // own music.
        StartRoutine(msg::StartMusic);
        co_yield Seconds{0.31f};
        AudioController::Play(sound::UnlockCueSound);
        co_yield Seconds{1.69f};
        // The panel starts 2 s after the unlock point disappears, as 0.31 s and 1.69 s are split
        // around the cue sound.
        resultPanel->StartRoutine(msg::PlayResult);
    }

    Ref<GameObject> unlockPoint, entranceObject;
    Ref<Animation> entranceAnimationA, entranceAnimationB, entranceAnimationC, shakeAnimation, arrivalAnimation;
    Ref<Renderer> arrivalRenderer;
    Ref<StageResultPanel> resultPanel;
    // The usual course: the first arrival or the boss entrance lowers entranceHold, the entrance
    // also uses up bossEntrancePending, and unlockPending rises when the boss vanishes and falls
    // again in UnlockRoutine. Nothing here raises the first two again.
    bool bossEntrancePending = true, entranceHold = true, unlockPending = false;
};

}  // namespace

void RegisterStage28(ScriptRegistry& registry) { registry.Add<StageDirector28>(); }

}  // namespace cinder
