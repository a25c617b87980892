#include <limits>

#include "game/directors/chapter_end_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/names/relays.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {10, 4}, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {12, 4}, 1, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {20, 5}, 0, End::ClearedFinal},
    {object::SectionAnchorNameD, kUsualReach, {3, 3}, 0.75f, End::Exit},
};
constexpr Span kNotchLimits{0.407f, 7.153f};
constexpr ArenaLayouts kOpen = WallsAround({0.25f, 7.31f}, kNotchLimits);
constexpr PlainForFirstHero kPennant{prefab::HeroPennantPrefab};
// The usual, with the hero's pennant just after his own prefab.
constexpr auto kStage20Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab, kPennant}), kControlsWake, kRigWake);
constexpr ArenaStage kStage{
    .facts = {.number = 20, .wake = kStage20Wake},
    .opening = kOpen,
    .cleared = WallsAround({0.19f, 7.31f}, kNotchLimits),  // after the first fight, a little further back
    .clearedFinal = kOpen,
    .sections = kSections,
    .outroX = 6.794642f,
};

constexpr float kEverywhere = std::numeric_limits<float>::infinity();
constexpr LeapfrogTiles kTiles{{-kEverywhere, kEverywhere}, 2.6661625f, 0.06f};
constexpr Vector3 kNotchOutroTarget{7.261f, 0.26f, -0.27f};
constexpr float kMusicFade = 3, kWayOnDelay = 0.5f;

/// Stage 20: the keeper's cottage on the moor, the end of the fifth chapter. An ink bosun has put out the keeper's
/// lamp; the keeper drives him off, and four fights lead along the track to the lighthouse.
class StageDirector20 final : public ChapterEndDirector {
public:
    StageDirector20() : ChapterEndDirector(kStage) { savesBossClear = true; }

    static void Describe(ScriptType<StageDirector20>& type) {
        using Self = StageDirector20;
        type.Include<ChapterEndDirector>();
        DescribeEventFlagCue(type);
        // No boss ends this chapter: no panel, no finish, and the clear itself saves the way on.
        for (Message none : {msg::SaveProgress, msg::StartFinish, msg::ShowBossPanel, msg::HideBossPanel})
            type.Forget(none);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("tileAnchor", &Self::tileAnchor);
        type.Field("groundTileA", &Self::groundTileA);
        type.Field("groundTileB", &Self::groundTileB);
        type.Field("introFigureA", &Self::introFigureA);
        type.Field("introFigureB", &Self::introFigureB);
        type.Field("introRendererA", &Self::introRendererA);
        type.Field("introRendererB", &Self::introRendererB);
        type.Field("outroAnimation", &Self::outroAnimation);
        type.Field("outroFigure", &Self::outroFigure);
        type.Field("heroExtraPoint", &Self::heroExtraPoint);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // The floor follows once everything of the frame has moved.
        type.On(msg::AfterUpdate, [](Self& self) {
            if (self.tilesActive) kTiles.Follow(self.tileAnchor->Position().x, *self.groundTileA, *self.groundTileB);
        });
        type.On(msg::WalkArrivedMessage, [](Self& self) { self.holdFlag = false; });
        type.On(msg::FollowTargetC, [](Self& self) { self.FollowTarget(self.cameraTargetC, kTargetFollowSpeed); });
        type.On(msg::StartOutro, &Self::OutroRoutine);
        // Called for by name, each spawns as its own fight does.
        type.On(msg::SpawnA, &Self::SpawnA);
        type.On(msg::SpawnB, &Self::SpawnB);
        type.On(msg::SpawnC, &Self::SpawnC);
    }

private:
    void Awake() {
        ChapterEndDirector::Awake();
        // Each hero left his own pennant by the keeper's door.
        Instantiate(ForChosenHero(kPennant), heroExtraPoint->Position());
    }

    Routine IntroRoutine() {
        RequireStagePrefabs();
        arena.Set(kStage.opening);
        if (stageState->deviceClass == DeviceClass::PhoneNotch) cameraTargetA->SetLocalPosition(kNotchOutroTarget);
        PlayMusic(sound::OpeningMusicB);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        introFigureA->Play(clip::FigureAClip0);
        introFigureB->Play(clip::FigureClip0);
        cameraController->follow = false;
        PlayUiClipB();
        co_yield Seconds{0.1f};
        introRendererB->SetEnabled(false);
        introRendererB->Object()->Parent()->Send(msg::ModelHiddenMessage);
        co_yield Seconds{1};
        introFigureB->Play(clip::FigureClip1);
        AudioController::Play(sound::FigureSound1);
        co_yield Seconds{0.98f};
        AudioController::Play(sound::FigureSound11);
        co_yield Seconds{0.54f};
        introFigureA->Play(clip::FigureAClip1);
        co_yield Seconds{0.3f};
        AudioController::Play(sound::FigureSound11);
        co_yield Seconds{1.2f};
        introFigureA->Play(clip::FigureAClip2);
        co_yield Seconds{0.11f};
        AudioController::Play(sound::FigureSound2);
        co_yield Seconds{0.35f};
        introFigureA->Play(clip::FigureAClip3);
        co_yield Seconds{1.5f};
        introFigureB->Play(clip::FigureClip2);
        AudioController::Play(sound::FigureSound3);
        co_yield Seconds{0.6f};
        co_yield HeroArrivesRoutine();
        co_yield KeeperStrikesRoutine();
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.3f};
        PlayUiClipA();
        co_yield Seconds{0.5f};
        HandOver();
        co_yield Seconds{0.5f};
        // The bosun's figure gives way to the bosun himself, who counts toward the first fight.
        const Vector3 at = introFigureA->Position();
        lastSpawned = Pool(pool::UnitPool).Spawn(enemyPrefabA, {at.x, kGroundY, at.z});
    }

    /// The hero walks up while the camera looks at the cottage, then at the bosun, who mocks the keeper.
    Routine HeroArrivesRoutine() {
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{0.2f};
        cameraController->follow = true;
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        co_yield Seconds{2};
        FollowTarget(cameraTargetC, kTargetFollowSpeed);
        co_yield Seconds{1};
        introFigureA->Play(clip::FigureAClip4);
        co_yield Seconds{0.3f};
        AudioController::Play(sound::FigureSound4);
        co_yield Seconds{1.5f};
        AudioController::Play(sound::FigureSound5);
        co_yield Seconds{0.6f};
        AudioController::Play(sound::FigureSound6);
        co_yield Seconds{0.15f};
    }

    /// The keeper swings his pole, lights his lamp again, and the bosun turns on the hero.
    Routine KeeperStrikesRoutine() {
        introFigureB->Play(clip::FigureClip3);
        AudioController::Play(sound::EnemyDefeatSound);
        AudioController::Play(sound::FigureSound7);
        co_yield Seconds{1.24f};
        introRendererB->SetEnabled(true);
        introFigureB->Play(clip::FigureClip4);
        co_yield Seconds{0.53f};
        AudioController::Play(sound::FigureSound8);
        co_yield Seconds{0.27f};
        introFigureA->Play(clip::FigureAClip5);
        AudioController::Play(sound::FigureSound9);
        co_yield Seconds{1};
        introFigureA->Play(clip::FigureAClip6);
        AudioController::Play(sound::FigureSound10);
        if (stageState->musicSetting == 1) AudioController::StopMusic(kMusicFade);
        co_yield Seconds{1};
    }

    void HandOver() {
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        controls->Send(msg::ShowControlsMessage);
        introFigureA->Get<Renderer>()->SetEnabled(false);
        introRendererA->SetEnabled(false);
        PlayMusic(sound::BattleMusicB);
    }

    void Update() {
        // Here the first fight, too, waits for the hero to walk up to it.
        if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionA);
        ArenaDirector::Update();
    }

    void SpawnFor(const ArenaSection& plan) override {
        if (&plan == &kSections[kSectionC]) return SpawnB();
        if (&plan == &kSections[kSectionD]) return SpawnC();
        SpawnA();
    }

    /// The first two fights': the common enemy, now and then kept in the other slot.
    void SpawnA() {
        const float r = Random::Value();
        (r >= 0.9f ? lastSpawned : lastSpawnedB) = SpawnAtFarWall(enemyPrefabA);
    }
    /// The third fight's: only the rare one.
    void SpawnB() { lastSpawnedB = SpawnAtFarWall(enemyPrefabB); }
    /// The last fight's: mostly the common enemy.
    void SpawnC() {
        if (Random::Value() >= 0.25f)
            lastSpawned = SpawnAtFarWall(enemyPrefabA);
        else
            lastSpawnedB = SpawnAtFarWall(enemyPrefabB);
    }
    Ref<GameObject> SpawnAtFarWall(PrefabName enemy) const { return arena.SpawnAtFarWall(enemy, HeroX(), middleX); }

    /// The way on opens half a second after a fight is won; the last fight's exit is armed at once.
    void SectionCleared(const ArenaLayouts& layouts) override { StartRoutine(WayOnRoutine(layouts)); }

    Routine WayOnRoutine(const ArenaLayouts& layouts) {
        co_yield Seconds{kWayOnDelay};
        ArenaDirector::SectionCleared(layouts);
    }

    Routine OutroRoutine() {
        tilesActive = false;
        HideControlsRequired();
        PlayUiClipB();
        hero->Send(msg::LockInputMessage);
        co_yield Seconds{0.4f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.8f};
        outroFigure->Play(clip::FigureActionClip);
        AudioController::Play(sound::OutroSound1);
        co_yield Seconds{2};
        hero->Send(msg::OutroHeroMessage);
        hero->Send(msg::WalkToMessage, Vector3{99, kGroundY, hero->Position().z});
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{1};
        outroAnimation->Play(clip::OutroAnimClip);
        AudioController::Play(sound::OutroSound2);
        co_yield Seconds{1.5f};
        AudioController::Play(sound::OutroSound3);
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    Ref<GameObject> cameraTargetC, tileAnchor, groundTileA, groundTileB, heroExtraPoint;
    Ref<GameObject> lastSpawned, lastSpawnedB;
    Ref<BoneAnimation> introFigureA, introFigureB, outroFigure;
    Ref<Renderer> introRendererA, introRendererB;
    Ref<Animation> outroAnimation;
    bool tilesActive = true, holdFlag = true;  ///< Nothing reads the hold; the hero's arrival clears it.
};

}  // namespace

void RegisterStage20(ScriptRegistry& registry) { registry.Add<StageDirector20>(); }

}  // namespace cinder
