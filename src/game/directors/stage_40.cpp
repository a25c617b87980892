/*
 * Runs a boss fight that is won by breaking four limbs, with waves of lesser fighters on the side
 * and a scripted finale. Start prepares the scene and hands over to the controls routine, which
 * lets the waves begin. From then on Update drives separate timers behind flags, while
 * LimbDefeatedMessage raises the count that Update polls to end the fight. The finale is cut into
 * small handlers started by messages, so its order lies with whoever sends the cues. The score is
 * computed when the fight ends, and the reveal, which shows the result panel, has to come after
 * that.
 */
#include <array>

#include "game/combat/effects.h"
#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/enemies/enemy_unit_07.h"
#include "game/names/beacon.h"
#include "game/names/hero_cues.h"
#include "game/names/layers.h"
#include "game/names/stage_props.h"
#include "game/stage/stage_result_panel.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

// In each layout the second pair of walls stands 0.157 further in on both sides: 0.25 becomes
// 0.407 and 7.05 becomes 6.893. Move a wall in one pair and its partner must move with it.
constexpr float kHallLeft = 0.25f, kNotchHallLeft = 0.407f;
// The result panel after the HUD, then only the rig's walls, depth limits and spare markers.
constexpr auto kStage40Wake = Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake,
                                   std::to_array<WakeLookup>({tag::ResultPanelTag}), kRigLimitsWake, kRigSparesWake);
constexpr ArenaStage kStage{
    .facts = {.number = 40,
              .heroEntry = {0.5026252f, kGroundY, -0.4509425f},
              .firstStop = {0.63f, kGroundY, -0.1875096f},
              .wake = kStage40Wake},
    .opening = WallsAround({0.45f, 1.32f}, {0.607f, 1.163f}),
    .cleared = WallsAround({kHallLeft, 7.05f}, {kNotchHallLeft, 6.893f}),
    .clearedFinal = WallsAround({kHallLeft, 3.31f}, {kNotchHallLeft, 3.153f}),
    .sections = {},
    .outroX = 0,  // the stage ends by its result, not by an exit
    .notchCameraShift = 0,
};

// The living are tested with <=, so a new fighter may still come while two stand.
constexpr int kAddsInAll = 50, kAddsAliveAtOnce = 2;
constexpr Span kAddsX{0.588f, 1.173f};
// The upper bound is left out of the draw, so a wait is 2, 3 or 4 whole seconds.
constexpr int kSpawnWaitLeast = 2, kSpawnWaitPast = 5;
constexpr FloatRange kAmbientWait{3.5f, 5};
// Seconds counted from the first Update, so the opening is part of them.
constexpr float kBeamHeldFor = 30;
constexpr int kArmsToBreak = 4, kArmsForAward = 2, kAwardUnhurt = 12, kAwardNoItems = 43;

constexpr Vector3 kPairLeft{0.54f, 0.02112401f, 0.297528f}, kPairRight{1.22f, 0.02112401f, 0.297528f};
constexpr int kChimes = 4;
constexpr float kHeroDropHeight = -2;
constexpr int kRevealFlash = 9;

/// Stage 40: the hall of hours at the top of the observatory, end of the tenth chapter. The great lamp spreads its
/// four iron arms over the floor and its keepers' champions keep coming until every arm is broken; then the storm
/// clears and the floor opens on the orrery below.
class StageDirector40 final : public ChapterEndDirector {
public:
    StageDirector40() : ChapterEndDirector(kStage) {}

    // The base's handlers are taken in first, since Forget can drop a message only once it is
    // there. The handlers added below it are this stage's own.
    static void Describe(ScriptType<StageDirector40>& type) {
        type.Include<ChapterEndDirector>();
        // One spawn of its own, no fight to start by a cue, and no second camera target.
        for (Message none : {msg::SpawnB, msg::SpawnC, msg::ActivateSectionC, msg::FollowTargetB}) type.Forget(none);
        DescribeCutsceneCues(type);
        type.Field("arenaCentre", &Self::arenaCentre);
        type.Field("pairPrefab", &Self::pairPrefab);
        type.Field("cutsceneB", &Self::cutsceneB);
        type.Field("backgroundCamera", &Self::backgroundCamera);
        type.Field("backgroundFrom", &Self::backgroundFrom);
        type.Field("backgroundTo", &Self::backgroundTo);
        type.Field("backgroundEase", &Self::backgroundEase);
        type.Field("stageAnimation", &Self::stageAnimation);
        type.Field("figureA", &Self::figureA);
        type.Field("figureB", &Self::figureB);
        type.Field("linkedActor", &Self::linkedActor);
        type.Field("playIntroCutscene", &Self::playIntroCutscene);
        type.Field("revealObjects", &Self::revealObjects);
        type.Field("revealAnimation", &Self::revealAnimation);
        type.Field("glowRendererA", &Self::glowRendererA);
        type.Field("glowRendererB", &Self::glowRendererB);
        type.Field("glowAnimationA", &Self::glowAnimationA);
        type.Field("glowAnimationB", &Self::glowAnimationB);
        // The count is tested after a pair has come, so a limit of 0 or 1 brings one pair, and an
        // interval of 0 brings it on the next Update.
        type.Field("pairInterval", &Self::pairInterval);
        type.Field("pairLimit", &Self::pairLimit);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::SpawnA, &Self::SpawnA);
        type.On(msg::StartControls, &Self::ControlsRoutine);
        type.On(msg::StartFinish, &Self::FinishLeavingTheHero);
        type.On(msg::SetTargetPositionA, [](Self& self) {
            self.cameraTargetA->SetLocalPosition({1.099506f, 0, -0.1890753f});
        });
        type.On(msg::SetTargetPositionB, [](Self& self) {
            self.cameraTargetA->SetLocalPosition({0.8794986f, 0, 0.3689115f});
        });
        type.On(msg::FigureActionA, [](Self& self) { self.PlayFigure(clip::FigureBaseClip); });
        type.On(msg::FigureActionB, [](Self& self) {
            self.PlayFigure(clip::FigureClipB);
            AudioController::Play(sound::FigureSoundB);
        });
        type.On(msg::FigureActionC, [](Self& self) {
            self.PlayFigure(clip::FigureClipC);
            AudioController::Play(ClipSound(clip::FigureClipC));
        });
        type.On(msg::StartFigureRoutineA, &Self::FigureRoutineA);
        type.On(msg::StartFigureRoutineB, &Self::FigureRoutineB);
        // The pairs are timed by Update and their sounds by a routine of their own, so a change of
        // pairInterval does not move the chimes. pairCount is not set back here: a second cue
        // after the limit was reached brings just one more pair.
        type.On(msg::StartPairSpawn, [](Self& self) {
            self.pairSpawning = true;
            self.StartRoutine(self.PairSoundRoutine());
        });
        // This handler does more than give an award: its count is what Update reads to end the
        // fight, so each broken arm must send the message exactly once.
        type.On(msg::LimbDefeatedMessage, &Self::AwardOnce);
        type.On(msg::StartChimeRoutine, &Self::ChimeRoutine);
        type.On(msg::PlayCueSounds, [](Self&) {
            for (SoundId cue : {sound::CueSoundA, sound::CueSoundB, sound::IntroSoundA, sound::CueSoundD})
                AudioController::Play(cue);
        });
        type.On(msg::FadeBackground, &Self::FadeBackground);
        // The receiving end of FadeBackground: the tween sends its colour here as a message, and
        // this puts it on the camera.
        type.On(msg::SetBackgroundColor,
                [](Self& self, Color color) { self.backgroundCamera->backgroundColor = color; });
        type.On(msg::StartRevealRoutine, &Self::RevealRoutine);
        type.On(msg::ClearStagePool, [](Self&) { Pool(pool::StagePool).DespawnAll(); });
        for (Message clear : {msg::ResultDoneMessage, msg::StartClear})
            type.On(clear, [](Self& self) { self.StartRoutine(msg::StageClear); });
    }

private:
    using Self = StageDirector40;

    // A clip's sound is looked up by the clip's own text, so renaming a clip means renaming its
    // sound too.
    static SoundId ClipSound(ClipName clip) { return SoundId::From(clip.Text()); }

    void Awake() {
        ChapterEndDirector::Awake();
        stageEndPanel = Require(tag::ResultPanelTag)->Get<StageResultPanel>();
    }

    // The saved award is read before the first wait, so that AwardOnce already knows of it when
    // the first arm breaks. A save without the key counts as 0, not yet earned.
    Routine IntroRoutine() {
        award12Earned = SaveApi::LoadOr(save::AwardOnceKey(kAwardUnhurt), 0);
        stageAnimation->Play(clip::StageIntroClip);
        // A hall short of its champion or its bell-ringers stops here, before the music.
        RequirePrefabs(pool::UnitPool, {enemyPrefabB});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        RequirePrefabs(pool::EffectPool, {pairPrefab});
        OpenArena();
        PlayMusic(sound::BossMusic);
        PlayAmbience(sound::StageAmbience);
        cameraController->follow = false;
        // Both glows stay hidden until GlowRoutine shows them in the finale.
        glowRendererA->SetEnabled(false);
        glowRendererB->SetEnabled(false);
        PlayUiClipB();
        co_yield Seconds{0.4f};

        cameraController->follow = true;
        hero->Send(msg::IntroWalkMessage);
        PlacePlayer();
        // With the cut-scene on, neither the controls nor the arms are started from here.
        // StartControls must then arrive as a cue, because ControlsRoutine alone sets
        // unitSpawning. The hero's input is unlocked a second later in both cases.
        if (playIntroCutscene) {
            PlayCutscene();
        } else {
            StartRoutine(msg::StartControls);
            ActorStart();
        }
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
    }

    // The waves are let loose 2 s in, and the first wait of 2 s runs from there, so the first
    // fighter comes about 4 s after the cue.
    Routine ControlsRoutine() {
        PlayUiClipA();
        ShowBossPanel();
        co_yield Seconds{0.5f};
        controls->Send(msg::ShowControlsMessage);
        co_yield Seconds{1.5f};
        unitSpawning = true;
    }

    /// Without the opening cut-scene the lamp spreads its arms and lets them fight at once.
    void ActorStart() const {
        for (Message cue : {msg::DeploySequence, msg::StartBodyLoop, msg::ActivateParts})
            linkedActor->SendRequired(cue);
    }

    /// Its beam dies with its last arm, and so do the marks it has laid.
    void ActorEnd() const {
        for (Message cue : {msg::StopBeam, msg::ResetBeam}) linkedActor->SendRequired(cue);
    }

    void Update() {
        // finishArmed holds from the start until EndFight clears it, which keeps the ending to a
        // single run. It also stops the 30 s count, so a fight won sooner never has its beam timer
        // switched on afterwards.
        if (finishArmed) {
            if (!fightTimerDone && (fightTimer += Time::Delta()) >= kBeamHeldFor) {
                fightTimerDone = true;
                fightTimer = 0;
                linkedActor->beamTimerOn = true;
            }
            if (awardCount >= kArmsToBreak) EndFight();
        }
        if (pairSpawning) PairSpawnStep();
        WidenCamera();
        if (unitSpawning) SpawnStep();
        PlayAmbientSound();
    }

    void SpawnStep() {
        EnemyGroup& adds = Enemies();
        // The timer restarts and a new wait is drawn even when no fighter could come. A turn that
        // finds the floor full is therefore lost, and a place that frees up just after it stays
        // empty for another 2 to 4 s.
        if ((unitSpawnTimer += Time::Delta()) >= unitSpawnInterval) {
            if (adds.spawnedCount < kAddsInAll && adds.aliveCount <= kAddsAliveAtOnce) SpawnA();
            unitSpawnTimer = 0;
            unitSpawnInterval = static_cast<float>(Random::Range(kSpawnWaitLeast, kSpawnWaitPast));
        }
        // Spawning shuts off once fifty have come and fifty have fallen. The tests use >= because
        // a double spawn can carry the count past fifty.
        if (adds.spawnedCount >= kAddsInAll && adds.killedCount >= kAddsInAll) unitSpawning = false;
    }

    /// Near the lamp; a hero standing right on the hall's centre brings two.
    void SpawnA() {
        const float centreX = arenaCentre->Position().x;
        // The range 0.588 to 1.173 turned into a centre and a reach: 0.8805, and 0.2925 to either
        // side.
        const float middle = Lerp(kAddsX.left, kAddsX.right, 0.5f), spread = (kAddsX.right - kAddsX.left) / 2;
        // Both sides use the same range, so the hero's place decides only how many come. Both
        // tests include equality, and lastSpawned then keeps the second of the two.
        if (HeroX() <= centreX) lastSpawned = arena.SpawnAround(enemyPrefabB, middle, spread);
        if (HeroX() >= centreX) lastSpawned = arena.SpawnAround(enemyPrefabB, middle, spread);
    }

    // The interval starts at 0, so the first call sounds on the first Update; later ones follow
    // 3.5 to 5 s apart.
    void PlayAmbientSound() {
        if ((ambientTimer += Time::Delta()) < ambientInterval) return;
        ambientTimer = 0;
        AudioController::Play(sound::AmbientCallSound);
        ambientInterval = kAmbientWait.Draw();
    }

    /// The last arm has fallen: the hero is out of reach, the lamp goes dark and the finish plays.
    void EndFight() {
        // Takes back what Update may have switched on after 30 s, before ActorEnd stops the beam
        // itself.
        linkedActor->beamTimerOn = false;
        hero->SetLayer(layer::kDead);
        SaveProgress();
        ActorEnd();
        StartRoutine(msg::StartFinish);
        AudioController::Play(sound::DefeatSound);
        StartRoutine(AwardRoutine());
        cutsceneB->Play();
        // Computed now, well before RevealRoutine brings the panel up. The waves are not stopped
        // here; that is left to RevealRoutine.
        stageEndPanel->ComputeScore();
        finishArmed = false;
    }

    /// Every broken arm counts; from the second on, a hero who has not healed or been revived earns award 12.
    void AwardOnce() {
        // The count goes up before the tests, so an arm still counts towards the end of the fight
        // when no award is due. The first arm returns at 1 < 2; the second, third and fourth each
        // try for the award.
        ++awardCount;
        if (awardCount < kArmsForAward || stageState->healUsed || stageState->reviveUsed || award12Earned == 1) return;
        // Marked before the save is written, so the next arm does not show the award again even if
        // saving fails.
        award12Earned = 1;
        SaveOrLog(save::AwardOnceKey(kAwardUnhurt), 1);
        stageState->ShowAward(kAwardUnhurt);
    }

    // Whether an item was used is read after the wait, so one used within those 1.5 s still costs
    // the award.
    Routine AwardRoutine() const {
        co_yield Seconds{1.5f};
        if (!stageState->itemUsed) stageState->AwardOnce(kAwardNoItems);
    }

    void PlayFigure(ClipName clip) const {
        // The running clips are stopped first, so a cue that arrives in the middle of another
        // leaves just the new clip playing.
        figureA->StopAll();
        figureA->Play(clip);
    }

    Routine FigureRoutineA() const {
        PlayFigure(clip::FigureClipD);
        AudioController::Play(sound::FigureSoundD);
        co_yield Seconds{1.43f};
        AudioController::Play(ClipSound(clip::FigureClipD));
    }

    Routine FigureRoutineB() const {
        PlayFigure(clip::FigureClipE);
        figureB->StopAll();
        figureB->Play(clip::FigureBClip);
        AudioController::Play(ClipSound(clip::FigureClipE));
        co_yield Seconds{0.83f};
        AudioController::Play(sound::FigureEndSoundA);
        AudioController::Play(sound::FigureEndSoundB);
        co_yield Seconds{0.47f};
        // Both figures vanish 0.83 + 0.47 = 1.3 s after the cue, so a clip longer than that is cut
        // off.
        figureA->Object()->SetActiveRecursively(false);
        figureB->Object()->SetActiveRecursively(false);
    }

    /// The orrery's two bell-ringers come up behind the floor, facing each other.
    void PairSpawnStep() {
        if ((pairTimer += Time::Delta()) < pairInterval) return;
        lastPair = Pool(pool::EffectPool).Spawn(pairPrefab, kPairLeft, Quaternion::Euler(35, 0, 0));
        // The pool may hand back nothing, so each half is checked before it is told its side. The
        // pair is counted all the same, and a failed spawn is not made up for.
        if (lastPair) lastPair->Send(msg::HitSideBMessage);
        lastPair = Pool(pool::EffectPool).Spawn(pairPrefab, kPairRight, Quaternion::Euler(35, 0, 0));
        if (lastPair) lastPair->Send(msg::HitSideAMessage);
        pairTimer = 0;
        if (++pairCount >= pairLimit) pairSpawning = false;
    }

    // The chimes fall at 1.5, 3, 4.5 and 6 s, and the loop begins to fade at 8 s. Its handle is
    // kept in a field so that the sound can still be reached after the waits.
    Routine PairSoundRoutine() {
        pairLoopSound = AudioController::Play(sound::PairLoopSound);
        AudioController::Play(sound::CueSoundA);
        for (int chime = 0; chime < kChimes; ++chime) {
            co_yield Seconds{1.5f};
            AudioController::Play(sound::ChimeSound);
        }
        co_yield Seconds{2};
        if (pairLoopSound) pairLoopSound.FadeOut(2);
        pairLoopSound = {};
    }

    Routine ChimeRoutine() const {
        AudioController::Play(sound::CueSoundA);
        AudioController::Play(sound::ChimeSound);
        co_yield Seconds{1.5f};
        AudioController::Play(sound::ChimeSound);
    }

    /// The storm clears off the sky.
    void FadeBackground() const {
        stageAnimation->CrossFade(clip::StageFadeClip, 0.3f);
        // The tween reports to this director's own object, so the fade reaches the sky only
        // through the SetBackgroundColor handler.
        Tween::TweenValue(Object(), backgroundFrom, backgroundTo, msg::SetBackgroundColor,
                          {.time = 1, .ease = backgroundEase});
    }

    /// The floor opens on the orrery and the hero drops in; the result follows him down.
    Routine RevealRoutine() {
        stageState->PlayFigureClip(kRevealFlash);
        cameraController->ShakeClipF();
        // The order in the scene's list matters: places 0 and 3 are what disappears, 1 and 2 what
        // takes their place. All four must be filled.
        revealObjects[0]->SetActiveRecursively(false);
        revealObjects[1]->SetActiveRecursively(true);
        revealObjects[2]->SetActiveRecursively(true);
        revealObjects[3]->SetActiveRecursively(false);
        // The glows run beside this routine and are not waited for; the second starts 0.2 s after
        // the first, and the reveal clip begins 0.1 s after that.
        StartRoutine(GlowRoutine(glowAnimationA, glowRendererA, 0));
        StartRoutine(GlowRoutine(glowAnimationB, glowRendererB, 0.2f));
        co_yield Seconds{0.3f};

        revealAnimation->Play(clip::RevealClip);
        cameraController->useGroundHeight = false;
        hero->Send(msg::RevealHeroMessage);
        hero->Send(msg::ActionRoutine20);  // a hop, and down he goes
        player->groundY = kHeroDropHeight;
        // Champions come no more: one that came after the fall would stand on thin air over the opened floor.
        unitSpawning = false;
        stageState->SignalAllFighters();
        co_yield Seconds{4.5f};
        // Comes 0.3 + 4.5 = 4.8 s after the cue, which leaves the hero time to fall.
        stageEndPanel->StartRoutine(msg::PlayResultOpaque);
    }

    static Routine GlowRoutine(Ref<Animation> glow, Ref<Renderer> renderer, float delay) {
        glow->State(clip::GlowClip).speed = 3;
        if (delay > 0) co_yield Seconds{delay};
        glow->Play(clip::GlowClip);
        // Shown only after the clip has begun, so the glow does not appear in its resting look
        // during the delay. At speed 3 the one second that follows covers three seconds of the
        // clip.
        renderer->SetEnabled(true);
        co_yield Seconds{1};
        glow->CrossFade(clip::GlowIdleClip, 0.2f);
    }

    Ref<StageResultPanel> stageEndPanel;
    Ref<GameObject> arenaCentre, lastSpawned, lastPair;
    PrefabName pairPrefab;
    Ref<CutsceneSequence> cutsceneB;
    Ref<Camera> backgroundCamera;
    Color backgroundFrom, backgroundTo;
    Ease backgroundEase = Ease::Linear;
    Ref<Animation> stageAnimation, revealAnimation, glowAnimationA, glowAnimationB;
    Ref<BoneAnimation> figureA, figureB;
    Ref<EnemyUnit07> linkedActor;
    bool playIntroCutscene = false;
    // Filled from the scene and used by fixed place in RevealRoutine.
    std::array<Ref<GameObject>, 4> revealObjects;
    Ref<Renderer> glowRendererA, glowRendererB;

    bool unitSpawning = false;
    float unitSpawnTimer = 0, unitSpawnInterval = 2;
    // Broken arms so far, whether or not they earned anything.
    int awardCount = 0;
    bool fightTimerDone = false;
    float fightTimer = 0, ambientTimer = 0, ambientInterval = 0;
    float pairTimer = 0, pairInterval = 0;
    int pairCount = 0, pairLimit = 0;
    bool pairSpawning = false;
    AudioObject pairLoopSound;
    // Kept as a number in the form it is saved: 1 means earned.
    int award12Earned = 0;
    bool finishArmed = true;
};

}  // namespace

void RegisterStage40(ScriptRegistry& registry) { registry.Add<StageDirector40>(); }

}  // namespace cinder
