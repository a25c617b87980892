/*
 * Directs one arena stage from its opening to either of two ways out. The start routine reads the
 * saved progress once into a flag, which picks the long or the short opening and decides whether
 * the figure at the gate reacts to the hero during play. Each frame, Update serves the scenery
 * first and then the base director's sections, for which SpawnTurn supplies the enemies. The short
 * opening alone arms the exit on the left; crossing it starts a chain of two routines, linked by
 * messages, that leads back to the menu.
 */
#include <algorithm>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

using End = ArenaSection::End;
constexpr EnemyGroupId B = EnemyGroupId::B;

// The first and third fights name enemy group B, while the other two leave the rest of their wave
// to its defaults. The last row ends in Exit instead of a cleared ending.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {12, 5, 0.5f, 0, B}, 0.5f, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {10, 3}, 0.5f, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {13, 5, 0.5f, 0, B}, 0.5f, End::Cleared},
    {object::SectionAnchorNameD, kUsualReach, {10, 3}, 0.5f, End::Exit},
};
// kStage uses this one set for the opening and for both cleared states, so a change here moves the
// walls at all three moments.
constexpr ArenaLayouts kLayouts = WallsAround({0.29f, 8.14f}, {0.447f, 7.983f});
constexpr ArenaStage kStage{
    .facts = {.number = 29, .clearsBothGroups = true, .wake = kUsualWake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 8.6f,
};

// Beyond this progress the warden opens his gate; up to it he only watches, and the way back stays open.
constexpr int kLastLockedProgress = 28;
constexpr LeapfrogTiles kTiles{{2.295785f, 1e9f}, 2.985485f, 0};
// kFarLeft is a heading more than a place: it lies far beyond the exit, so the hero keeps walking
// left in the outro.
constexpr float kLeftExitX = -0.2f, kFarLeft = -99;
constexpr float kNearSpreadA = 0.5f, kNearSpreadB = 0.45f;
// The warden wakes once the hero has been away from the gate this long, and rests once he has been back this long.
constexpr float kEdgeX = 0.25f, kWakeAfter = 0.32f, kRestAfter = 1.5f, kFigureTimerCap = 1.6f;
// The speed is alpha per second: from 0 to 0.525 at 2 per second takes about 0.26 seconds.
constexpr float kFadeX = 7.78f, kFadeTop = 0.525f, kFadeSpeed = 2;
constexpr Vector3 kSparkAt{0.161765f, 0.4521656f, -0.2892451f}, kTokenAt{0.5726886f, 0.2690861f, -0.3006164f};
constexpr float kSparkLife = 0.55f, kTokenLife = 1, kTokenScale = 0.08228412f;
constexpr int kFlashClip = 3;

/// Stage 29: the clockwork terraces by day. A brass warden keeps the gate of the upper terraces: he opens it for a hero
/// who has come the whole way, and only eyes one who came early by the side road, who may also leave again to the left.
class StageDirector29 final : public ArenaDirector {
public:
    StageDirector29() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector29>& type) {
        using Self = StageDirector29;
        type.Include<ArenaDirector>();
        DescribeHoldCue(type);
        type.Field("nearPrefabA", &Self::nearPrefabA);
        type.Field("nearPrefabB", &Self::nearPrefabB);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("tileA", &Self::tileA);
        type.Field("tileB", &Self::tileB);
        type.Field("introHideObject", &Self::introHideObject);
        type.Field("introShowObject", &Self::introShowObject);
        type.Field("introClipAnimation", &Self::introClipAnimation);
        type.Field("introCompanion", &Self::introCompanion);
        type.Field("figure", &Self::figure);
        type.Field("figureEffect", &Self::figureEffect);
        type.Field("figureEffectAnimation", &Self::figureEffectAnimation);
        type.Field("entryObject", &Self::entryObject);
        type.Field("fadeWatch", &Self::fadeWatch);
        type.Field("fadeSprite", &Self::fadeSprite);
        type.Field("stageUnlocked", &Self::stageUnlocked);
        type.Field("leftExitArmed", &Self::leftExitArmed);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // Their own step, so a fault in a fight does not stop them.
        type.On(msg::AfterUpdate, [](Self& self) { kTiles.Follow(self.HeroX(), *self.tileA, *self.tileB); });
        // Three messages share one handler, which draws its own prefab, so it makes no difference
        // here which of them is sent.
        for (Message spawn : {msg::SpawnA, msg::SpawnB, msg::SpawnC})
            type.On(spawn, [](Self& self) { self.SpawnAtWall(); });
        type.On(msg::FollowTargetC, [](Self& self) { self.FollowTarget(self.cameraTargetC, kTargetFollowSpeed); });
        // Update and LeftOutroRoutine start these two routines by message and not by a direct
        // call, so without these lines the left exit would lead nowhere.
        type.On(msg::StartOutroB, &Self::LeftOutroRoutine);
        type.On(msg::StageClearB, &Self::MenuExitRoutine);
    }

private:
    using Self = StageDirector29;

    // The progress must be read before anything else, because OpenGate and the choice of opening
    // both depend on the flag. Without a save it counts as 0 and gives the short opening; a value
    // of 28 still does, and 29 gives the full one.
    Routine IntroRoutine() {
        stageUnlocked = SaveApi::LoadOr(save::stageProgress, 0) > kLastLockedProgress;
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabB, nearPrefabB});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        RequirePrefabs(pool::EffectPool, {prefab::PoolEffectNameA});
        RequirePrefabs(pool::StagePool, {prefab::PoolEffectNameB});
        RequirePrefabs(pool::UnitPool, {nearPrefabA});
        // Both objects start hidden. FullIntro shows this one for a while, and ShowFigureEffect
        // brings up the other.
        introShowObject->SetActive(false);
        figureEffect->SetActive(false);
        OpenGate();
        PlayMusic(sound::StageCueB);
        PlayAmbience(sound::BattleAmbience);
        PlayUiClipB();
        co_yield kNextFrame;
        if (stageUnlocked)
            co_yield FullIntro();
        else
            co_yield ShortIntro();
    }

    /// The limits, and the left wall; a notched screen keeps the scene's wall for a hero who is turned back.
    void OpenGate() const {
        // A device class without a layout leaves the limits and the wall as they are.
        const ArenaLayout* layout = kLayouts.Find(stageState->deviceClass);
        if (!layout) return;
        arena.SetLimits(layout->limits);
        if (stageUnlocked || stageState->deviceClass != DeviceClass::PhoneNotch)
            arena.leftWall->SetX(layout->walls.left);
    }

    // The waits add up: the hero walks in after 3.9 seconds, gets his input back after 16.8 and
    // sees the controls after 17.3. A changed wait shifts all that follows it.
    Routine FullIntro() {
        cameraController->follow = true;
        FollowTarget(cameraTargetC, kTargetFollowSpeed);
        co_yield Seconds{1};
        AudioController::Play(sound::IntroSoundA);
        co_yield Seconds{2.5f};
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        co_yield Seconds{0.4f};
        WalkIn();
        co_yield Seconds{2};
        cameraController->follow = true;
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.5f};
        figure->Play(clip::StageObjectName);
        AudioController::Play(sound::CountdownSoundB);
        co_yield Seconds{0.7f};
        figure->Play(clip::Stage29FigureClipB);
        ShowFigureEffect();
        co_yield Seconds{2};
        // Started on its own and not awaited, so the camera's release runs alongside the next
        // steps instead of holding them up.
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.4f};
        // The effect has been up for 2.4 seconds. Update does not touch the figure in an unlocked
        // stage, so nothing else in this class would put it out.
        figureEffect->SetActive(false);
        hero->Send(msg::HeroIntroActionMessageA);
        AudioController::Play(sound::HeroActionClipName);
        co_yield Seconds{0.4f};
        AudioController::Play(sound::IntroSoundB);
        Pool(pool::EffectPool)
            .DespawnAfter(Pool(pool::EffectPool).Spawn(prefab::PoolEffectNameA, kSparkAt), kSparkLife);
        co_yield Seconds{0.7f};
        stageState->PlayFigureClip(kFlashClip);
        AudioController::Play(sound::IntroSoundC);
        co_yield Seconds{0.7f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{1};
        hero->Send(msg::HeroIntroActionMessageB);
        // The token is kept in a local because it is scaled before its despawn is set, and it goes
        // back to the same pool it came from.
        const Ref<GameObject> token = Pool(pool::StagePool).Spawn(prefab::PoolEffectNameB, kTokenAt);
        token->SetLocalScale(Vector3{kTokenScale, kTokenScale, kTokenScale});
        Pool(pool::StagePool).DespawnAfter(token, kTokenLife);
        AudioController::Play(sound::IntroSoundD);
        // The two objects change places for the clip. The second is hidden again 4.5 seconds
        // later, but this class never brings the first one back.
        introHideObject->SetActive(false);
        introShowObject->SetActive(true);
        introClipAnimation->Play(clip::Stage29IntroClip);
        co_yield Seconds{4.5f};
        introShowObject->SetActive(false);
        StartRoutine(CameraReleaseRoutine());
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        introCompanion->Play(clip::CompanionClipA);
        co_yield Seconds{0.5f};
        ShowControls();
        // As far in as a 3:2 screen shows, on every screen.
        arena.rightWall->SetX(cameraController->rightLimit.x + kHalfScreen - kNarrowInset);
    }

    // Gives the input back after 3.9 seconds and shows the controls at 4.4, without the visit to
    // the other camera targets.
    Routine ShortIntro() {
        co_yield Seconds{2.5f};
        cameraController->follow = true;
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.4f};
        WalkIn();
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        co_yield Seconds{0.5f};
        ShowControls();
        // The exit's place is settled before it is armed, and arming comes last: from then on
        // Update takes any hero at or left of it for one who is leaving.
        leftExitX = arena.ReachableLeft(kLeftExitX);
        leftExitArmed = true;
    }

    // Both openings use this. The hero is put in his place before he is told to walk, so the walk
    // starts from there.
    void WalkIn() const {
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        entryObject->SetActive(false);
    }

    void Update() {
        if (!stageUnlocked) ToggleFigure();
        FadeBySight();
        WidenCamera();
        // The first section is tried for only while no section is active, so it cannot be
        // triggered on top of a running fight.
        if (!Running()) Trigger(kSectionA);
        RunSections();
        // The hero stays beyond the exit while he walks off, so the flag is cleared at once;
        // otherwise the outro would start again every frame.
        if (leftExitArmed && HeroX() <= leftExitX) {
            StartRoutine(msg::StartOutroB);
            leftExitArmed = false;
        }
    }

    bool Running() const {
        return std::ranges::any_of(sections, [](const SectionState& section) { return section.active; });
    }

    // The wave's clock is asked first, so a turn that is not due spawns nothing. Section B draws
    // its enemy close to the hero, D sends one from a wall, and the others use the first near
    // prefab with a slightly wider spread.
    void SpawnTurn(Section section, const ArenaSection& plan) override {
        if (!SpawnDue(plan.wave)) return;
        if (section == kSectionB)
            lastNearB = arena.SpawnAround(nearPrefabB, HeroX(), kNearSpreadB);
        else if (section == kSectionD)
            SpawnAtWall();
        else
            lastNearA = arena.SpawnAround(nearPrefabA, HeroX(), kNearSpreadA);
    }

    void SpawnAtWall() {
        // An even choice: a draw of 0.3 gives the first prefab, 0.5 or more the second.
        const PrefabName prefab = Random::Value() < 0.5f ? enemyPrefabA : enemyPrefabB;
        lastSpawned = arena.SpawnAtOneFarWall(prefab, HeroX(), middleX);
    }

    /// The warden raises his lamp while the hero strays from the gate, and lowers it once he is back by it.
    void ToggleFigure() {
        // The timer counts from the last change of pose, not from the crossing of the edge. A hero
        // who leaves one second after the figure came to rest wakes it at once; one who returns
        // one second after it woke waits another half second. The cap lies just above the longer
        // threshold, so both can be reached while the timer stops growing.
        if (figureTimer < kFigureTimerCap) figureTimer += Time::Delta();
        if (HeroX() < kEdgeX) {
            // Before the first waking there is nothing to lower, so a hero who starts near the
            // gate causes no change here.
            if (figureTimer < kRestAfter || !figureCanRest) return;
            figureTimer = 0;
            figureCanActivate = true;
            figureCanRest = false;
            figure->Stop(clip::Stage29FigureClipB);
            figure->Play(clip::Stage29FigureClipA);
            figureEffect->SetActiveRecursively(false);
            figureEffectAnimation->Stop(clip::Stage29EffectClip);
            return;
        }
        if (figureTimer < kWakeAfter || !figureCanActivate) return;
        figureTimer = 0;
        figureCanActivate = false;
        figureCanRest = true;
        figure->Stop(clip::Stage29FigureClipA);
        figure->Play(clip::Stage29FigureClipB);
        ShowFigureEffect();
    }

    // Shared by the full opening and ToggleFigure, so the sound is heard at each waking and not at
    // rest.
    void ShowFigureEffect() const {
        figureEffect->SetActiveRecursively(true);
        figureEffectAnimation->Play(clip::Stage29EffectClip);
        AudioController::Play(sound::Stage29FigureSound);
    }

    /// The awning's shade over the walk, until its far end.
    void FadeBySight() const {
        // The step follows the frame time, so the shade changes at the same pace at any frame
        // rate: a frame of 0.02 seconds moves alpha by 0.04.
        const float alpha = fadeSprite->color.a;
        const float step = kFadeSpeed * Time::Delta();
        if (fadeWatch->Position().x <= kFadeX) {
            if (alpha < kFadeTop) fadeSprite->SetAlpha(alpha + step);
        } else if (alpha > 0) {
            fadeSprite->SetAlpha(alpha - step);
        }
    }

    Routine LeftOutroRoutine() {
        PlayUiClipB();
        HideControls();
        // The input is locked before the walk is ordered, so the player cannot steer against it.
        // The target keeps the hero's own z, which makes him go straight left.
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, Vector3{kFarLeft, kGroundY, hero->Position().z});
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{1};
        StartRoutine(msg::StageClearB);
    }

    /// Back to the map, with nothing saved but where to go.
    Routine MenuExitRoutine() {
        ended = true;
        FadeOut();
        // The scene entered next is the loading scene; the menu is named only in what is saved
        // here, so this must come before leaving.
        SaveNextScene(scene::MenuScene);
        co_yield LeaveRoutine(scene::LoadingScene);
    }

    PrefabName nearPrefabA, nearPrefabB;
    Ref<GameObject> cameraTargetC, tileA, tileB, introHideObject, introShowObject, figureEffect, entryObject, fadeWatch;
    Ref<GameObject> lastSpawned, lastNearA, lastNearB;
    Ref<Animation> introClipAnimation, introCompanion, figureEffectAnimation;
    Ref<BoneAnimation> figure;
    Ref<Sprite> fadeSprite;
    // The two figure flags are opposites at all times: each change of pose flips both, which keeps
    // either change from repeating.
    bool stageUnlocked = false, leftExitArmed = false, figureCanActivate = true, figureCanRest = false;
    // The exit starts at the plain constant, and ShortIntro replaces it before arming.
    float figureTimer = 0, leftExitX = kLeftExitX;
};

}  // namespace

// The class sits in an unnamed namespace, so other files can reach it only through this function.
void RegisterStage29(ScriptRegistry& registry) { registry.Add<StageDirector29>(); }

}  // namespace cinder
