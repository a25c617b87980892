/*
 * Runs a boss stage as a chain of messages and timed routines around one open-ended fight. The
 * intro ends when the hero's walk arrives, and Update then waits for him to pass a fixed x before
 * it starts the boss event. That event plays the entrance and, near its end, sets the section
 * active so that the fight can run. Messages sent at the boss's fall clear that flag again, arm
 * the unlock and start the closing routines. Flags such as introWalkPending, bossEventPending and
 * unlockArmed keep the order, because one handler may serve several moments of the stage.
 */
#include <array>

#include "game/combat/effects.h"
#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/names/bosses.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// The pit's walls stand in the scene's `Markers`, far to the right of the rest of the stage: the Sapper's
// fight closes in around the pit, and spawns last until its fall stops them.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, {0.7f, 0.9f}, {999, 2, 1}, 1, End::Nothing},
};
// The second span lies 0.157 inside the first at both ends (0.347 - 0.19 and 4.66 - 4.503), so
// moving one pair means moving the other to keep that margin.
constexpr ArenaLayouts kWholeYard = WallsAround({0.19f, 4.66f}, {0.347f, 4.503f});
constexpr ArenaStage kStage{
    .facts = {.number = 24, .clearsBothGroups = true, .wake = kUsualWakeThenResultPanel},
    .opening = kWholeYard,
    .cleared = kWholeYard,
    .clearedFinal = kWholeYard,
    .sections = kSections,
    .outroX = 0,  // the right wall's, as it stands
};

constexpr float kBossEventX = 3.54f, kExitShort = 0.06f;
constexpr int kIdleLeast = 5, kIdlePast = 10;
// Alpha moves by 0.9 a second between 0.1 and 0.4, so one swing takes about a third of a second
// and the peaks come about two thirds of a second apart.
constexpr float kBlinkRate = 0.9f, kBlinkLow = 0.1f, kBlinkHigh = 0.4f;
// Shared by the approach and the taking up, so that both work from the same tier and cues.
constexpr TierUnlock kUnlock{.tier = 3, .notice = 6, .heroCue = msg::TierUnlockMessage};

/// The Sapper's roar as it stands over the pit: each sound, then the wait before the next.
struct Voice {
    // A row that names one sound leaves the second entry at its default, which BossSoundRoutine
    // tests for and skips.
    std::array<SoundId, 2> sounds;
    float wait;
};
// The waits add up to 7.45 seconds, while BossEventRoutine allows 7.4 between starting the roar
// and its second camera shake. Changing a wait here moves the two closing sounds away from that
// shake.
constexpr Voice kRoar[] = {
    {{sound::BossVoiceSound1}, 0.4f},
    {{sound::BossVoiceSound2}, 0.5f},
    {{sound::BossVoiceSound3}, 0.35f},
    {{sound::BossVoiceSound4}, 0.55f},
    {{sound::BossVoiceSound3}, 0.3f},
    {{sound::BossVoiceSound5}, 0.4f},
    {{sound::BossVoiceSound3}, 0.45f},
    {{sound::BossVoiceSound1}, 0.45f},
    {{sound::BossVoiceSound3, sound::BossVoiceSound1}, 0.35f},
    {{sound::BossVoiceSound4}, 0.4f},
    {{sound::BossVoiceSound6, sound::BossVoiceSound5}, 0.3f},
    {{sound::BossVoiceSound1}, 0.4f},
    {{sound::BossVoiceSound6}, 0.3f},
    {{sound::BossVoiceSound1}, 0.15f},
    {{sound::BossVoiceSound1}, 0.85f},
    {{sound::BossVoiceSound7}, 0.4f},
    {{sound::BossVoiceSound2}, 0.9f},
};

/// Stage 24: the blasting pit on the quarry floor, end of the sixth chapter. The blaster's signal wakes the Sapper in
/// its pit, kiln hands keep coming until it falls, and its fall may leave the cog that opens the third tier of
/// specials.
class StageDirector24 final : public ChapterEndDirector {
public:
    StageDirector24() : ChapterEndDirector(kStage) {}

    static void Describe(ScriptType<StageDirector24>& type) {
        type.Include<ChapterEndDirector>();
        DescribeEventFlagCue(type);
        type.Field("bossFigure", &Self::bossFigure);
        type.Field("bossFigureB", &Self::bossFigureB);
        type.Field("warningSprite", &Self::warningSprite);
        type.Field("bossProps", &Self::bossProps);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // This routine and BossSoundRoutine are started by message from within the class, so these
        // registrations must stay in step with the StartRoutine calls.
        type.On(msg::StartBossEvent, &Self::BossEventRoutine);
        type.On(msg::StartBossSounds, &Self::BossSoundRoutine);
        type.On(msg::StopBossIdle, &Self::StopBossIdle);
        type.On(msg::StopSpawning, [](Self& self) { self.sections[kSectionA].active = false; });
        type.On(msg::SpawnA, &Self::SpawnOnOneSide);
        for (Message spawn : {msg::SpawnB, msg::SpawnC, msg::SpawnD}) type.On(spawn, [](Self& self) { self.Spawn(1); });
        // Either message opens the field with clearedFinal. All the layouts of this stage are
        // kWholeYard, so the walls end up the same for both.
        for (Message cleared : {msg::SectionCleared, msg::SectionClearedFinal})
            type.On(cleared, [](Self& self) { self.SectionCleared(kStage.clearedFinal); });
        type.On(msg::StartStageEnd, &Self::StageEndRoutine);
        type.On(msg::StartZoom, &Self::ZoomRoutine);
        for (Message arrived : {msg::WalkArrivedMessage, msg::StartUnlockTier})
            type.On(arrived, &Self::UnlockTierRoutine);
        type.On(msg::ArmUnlock, [](Self& self) { self.unlockArmed = true; });
        for (Message approach : {msg::ApproachUnlock, msg::WalkToUnlockPoint})
            type.On(approach, [](Self& self) { self.ApproachUnlock(kUnlock); });
        type.On(msg::PlaceEntrancePanel, &Self::ShowBossPanel);
        type.On(msg::ArmOutro, [](Self& self) { self.exitArmed = true; });
        type.On(msg::FollowTargetC, [](Self& self) {
            self.cameraController->follow = true;
            self.cameraController->lookAheadOn = false;
            self.cameraController->followSpeed = kTargetFollowSpeed;
            self.cameraController->target = self.cameraTargetC;
        });
        type.On(msg::SetZoomA, &Self::SetZoomA);
        type.On(msg::SetZoomB, &Self::SetZoomB);
        DescribeBossCues(type);
    }

private:
    using Self = StageDirector24;

    /// The Sapper's fall, in the order it tells of it.
    static void DescribeBossCues(ScriptType<Self>& type) {
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        type.On(msg::Boss07DownMessage, [](Self& self) { self.sections[kSectionA].active = false; });
        type.On(msg::BossDefeatMessageD, &Self::PlayUiClipB);
        type.On(msg::BossDefeatMessageC, &Self::FinishRoutine);
        for (Message hide : {msg::HideEntrancePanel, msg::BossDefeatMessageF}) type.On(hide, &Self::HideBossPanel);
        type.On(msg::Boss07IdleEndMessage, &Self::StopBossIdle);
        // The kiln hands still standing go down with it.
        type.On(msg::BossDefeatMessageE, [](Self& self) { return self.stageState->BroadcastRoutine(EnemyGroupId::A); });
        // Arming has to come before the walk to the cog arrives: UnlockTierRoutine ignores an
        // arrival while unlockArmed is false.
        type.On(msg::Boss07UnlockCueMessage, [](Self& self) { self.unlockArmed = true; });
        type.On(msg::Boss07DefeatEndMessage, [](Self& self) { self.ApproachUnlock(kUnlock); });
        type.On(msg::ResultDoneMessage, &Self::ZoomRoutine);
    }

    // The camera is looked up directly because this step runs ahead of the base Awake. Following
    // stays off until IntroRoutine has brought the hero on, so the view does not chase him in.
    void Awake() {
        CameraController::Find()->follow = false;
        ChapterEndDirector::Awake();
    }

    // Control is not given here. The hero gets it in UnlockTierRoutine, when the arrival of his
    // first walk is reported.
    Routine IntroRoutine() {
        RequireStagePrefabs();
        OpenArena();
        PlayMusic(sound::Stage24Music, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        co_yield StepOnRoutine();
        cameraController->follow = true;
        co_yield Seconds{0.4f};
        PlayUiClipA();
        co_yield kNextFrame;
    }

    void Update() {
        // The flag is tested first, so the timer does not advance while the idle is off. The first
        // idle comes after the initial 5 seconds, and each one played draws a new wait.
        if (bossIdleOn && Elapsed(bossIdleTimer, bossIdleInterval)) {
            bossIdleInterval = static_cast<float>(Random::Range(kIdleLeast, kIdlePast));
            bossFigure->Play(clip::BossClipIdle);
        }
        WidenCamera();
        RunSection(kSectionA);
        // The exit is worked out from where the right wall stands in this step: a wall at 4.66
        // puts it at 4.60. That is why the stage's outroX can stay 0.
        WatchExit(arena.rightWall->Position().x - kExitShort);
        // Clearing the flag makes the event a one-shot; without it a new copy would start on every
        // step the hero spends past this x.
        if (bossEventPending && HeroX() >= kBossEventX) {
            StartRoutine(msg::StartBossEvent);
            bossEventPending = false;
        }
        if (warningBlink) Blink();
    }

    /// The kiln's alarm lamp swells and fades, and sounds at each peak while the Sapper comes up.
    void Blink() {
        // A reference, so the changes below go straight to the sprite.
        Color& color = warningSprite->color;
        if (warningRising) color.a += kBlinkRate * Time::Delta();
        if (warningFalling) color.a -= kBlinkRate * Time::Delta();
        // Just one of the two direction flags is set at a time. Testing the direction as well as
        // the level makes each turn happen once, even if a long step carries alpha well past its
        // limit.
        if (color.a <= kBlinkLow && !warningRising) {
            warningRising = true;
            warningFalling = false;
        }
        if (color.a >= kBlinkHigh && warningRising) {
            // The lamp goes on blinking after the entrance; clearing warningSoundOn silences the
            // peaks alone.
            if (warningSoundOn) AudioController::Play(sound::WarningBlinkSound);
            warningRising = false;
            warningFalling = true;
        }
    }

    void SpawnOnOneSide() const { arena.SpawnAtOneFarWall(enemyPrefabB, HeroX(), middleX); }

    // Counted from the start, the music and lamp begin at 2.3 seconds, the roar at 6.4, the second
    // shake comes at 13.8 and the fight opens at 15.2. Each wait is relative to the one before, so
    // changing one shifts everything after it.
    Routine BossEventRoutine() {
        HideControls();
        PlayUiClipB();
        if (stageState->musicSetting == 1) AudioController::StopMusic(2);
        co_yield Seconds{0.3f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        bossFigureB->Play(clip::BossClipB1);
        co_yield Seconds{0.5f};
        bossFigure->Play(clip::BossClipA1);
        AudioController::Play(sound::FigureSound11);
        co_yield Seconds{1.11f};
        AudioController::Play(sound::BossEventSound2);
        co_yield Seconds{0.39f};
        PlayMusic(sound::BossMusic);
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        warningSoundOn = true;
        warningSprite->SetEnabled(true);
        warningBlink = true;
        // Switched on first, because UnlockTierRoutine turned them off at the end of the walk-in.
        // The random time goes on the state of the clip just started, so the four do not move in
        // step.
        for (const Ref<Animation>& prop : bossProps) prop->Object()->SetActiveRecursively(true);
        for (const Ref<Animation>& prop : bossProps) prop->Play(clip::BossPropClip);
        for (const Ref<Animation>& prop : bossProps) prop->State(clip::BossPropClip).SetNormalizedTime(Random::Value());
        co_yield Seconds{0.5f};
        bossFigureB->Play(clip::BossClipB2);
        AudioController::Play(sound::BossEventSound3);
        co_yield Seconds{3.1f};
        cameraController->Shake();
        co_yield Seconds{0.5f};
        bossFigureB->Play(clip::BossClipB3);
        StartRoutine(msg::StartBossSounds);
        co_yield Seconds{7.4f};
        cameraController->Shake();
        warningSoundOn = false;
        co_yield Seconds{1.4f};
        ShowBossPanel();
        // Started without being waited for, so the controls and the fight come back while the
        // camera is still being released.
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        controls->Send(msg::ShowControlsMessage);
        sections[kSectionA].active = true;
        co_yield Seconds{0.2f};
        bossFigureB->Play(clip::BossClipB4);
        bossFigure->Play(clip::BossClipA2);
        // Set after the clip above has been played, so Update's idle cannot come before it.
        bossIdleOn = true;
        cameraTargetC->SendRequired(msg::BossReadyMessage);
        co_yield kNextFrame;
    }

    // Runs beside BossEventRoutine on its own waits; neither waits for the other.
    Routine BossSoundRoutine() const {
        for (const Voice& voice : kRoar) {
            for (SoundId sound : voice.sounds)
                if (sound) AudioController::Play(sound);
            co_yield Seconds{voice.wait};
        }
        AudioController::Play(sound::BossVoiceEndSoundA);
        AudioController::Play(sound::BossVoiceEndSoundB);
    }

    // The flag is cleared first so that Update does not play the idle over the closing clip.
    void StopBossIdle() {
        bossIdleOn = false;
        bossFigure->StopAll();
        bossFigure->Play(clip::BossClipA3);
    }

    // Not a coroutine itself: it hands back the base class's routine for the caller to run.
    Routine ZoomRoutine() { return AftermathRoutine({.hudNeedsZoom = true}); }

    /// Every walk's arrival comes here: the walk-in's hands over control, and one to the fallen Sapper's cog, once
    /// it has dropped, opens the third tier.
    Routine UnlockTierRoutine() {
        // The first arrival is used up here and returns early, so it can never also count as
        // reaching the cog. The props are put away until the boss event needs them.
        if (introWalkPending) {
            introWalkPending = false;
            hero->Send(msg::IntroWalkEndMessage);
            GiveControl();
            for (const Ref<Animation>& prop : bossProps) prop->Object()->SetActiveRecursively(false);
            co_return;
        }
        // An arrival with nothing armed falls through and has no effect.
        if (unlockArmed) co_yield TakeUpUnlockRoutine(kUnlock);
    }

    Ref<BoneAnimation> bossFigure;   ///< The blaster on the kiln roof, who signals the Sapper up.
    Ref<BoneAnimation> bossFigureB;  ///< The Sapper as it first breaks out of its pit.
    Ref<Renderer> warningSprite;
    std::array<Ref<Animation>, 4> bossProps;
    Ref<GameObject> cameraTargetC;  ///< The Sapper itself.

    bool bossEventPending = true, introWalkPending = true;
    bool bossIdleOn = false;
    // The 5 applies to the first idle; later waits are drawn in Update.
    float bossIdleTimer = 0, bossIdleInterval = 5;
    bool warningBlink = false, warningRising = true, warningFalling = false, warningSoundOn = false;
};

}  // namespace

void RegisterStage24(ScriptRegistry& registry) { registry.Add<StageDirector24>(); }

}  // namespace cinder
