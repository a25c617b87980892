#include <algorithm>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/relays.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// The first fight is the overseer's: its own spawns wait for his three waves of crews.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {8, 3, 0.35f}, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {12, 3}, 1, End::Exit, {}, {4, 2, 0.3f, 0, EnemyGroupId::B}},
};
constexpr ArenaLayouts kLayouts = WallsAround({0.19f, 10.9f}, {0.347f, 10.743f});
constexpr ArenaStage kStage{
    .facts = {.number = 22, .clearsBothGroups = true, .wake = kUsualWake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 10.9f,
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.169f, -0.23f};
constexpr int kAward = 7, kExampleBlows = 9, kExampleDamage = 99;
constexpr Vector3 kOverseerStepsBack{0.926f, 0.1697f, -0.1373f};
constexpr Vector3 kFirstCrewman{5.108465f, kGroundY, -0.2141f};
constexpr float kWaveWaits[] = {3, 6, 10};

/// Stage 22: the kiln yard. An ink overseer makes an example of a deckhand, then calls his crews out of a kiln
/// three times before the yard's own fights begin; a long walk to the far gate earns award 7 once.
class StageDirector22 final : public ArenaDirector {
public:
    StageDirector22() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector22>& type) {
        using Self = StageDirector22;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        type.Field("tileRear", &Self::tileRear);
        type.Field("tileFront", &Self::tileFront);
        type.Field("waveSource", &Self::waveSource);
        type.Field("openingFigure", &Self::openingFigure);
        type.Field("sectionFigure", &Self::sectionFigure);
        type.Field("openingHiddenRenderer", &Self::openingHiddenRenderer);
        type.Field("openingActorA", &Self::openingActorA);
        type.Field("openingActorB", &Self::openingActorB);
        type.Field("openingActorC", &Self::openingActorC);
        type.Field("openingShownRenderer", &Self::openingShownRenderer);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, [](Self& self) {
            if (self.tilesActive) kTiles.Follow(self.HeroX(), *self.tileRear, *self.tileFront);
        });
        type.On(msg::SpawnA, [](Self& self) { self.SpawnFor(kSections[kSectionA]); });
        // These still make the draw between the two kinds, though both outcomes are the common one.
        for (Message spawn : {msg::SpawnB, msg::SpawnC})
            type.On(spawn, [](Self& self) {
                Random::Value();
                self.SpawnFor(kSections[kSectionA]);
            });
        type.On(msg::StartOutro, &Self::AwardRoutine);
        // Whatever spoils the walk for the award may call this; nothing in the yard does yet.
        type.On(msg::CancelAward, [](Self& self) { self.awardEligible = false; });
        type.Forget(msg::FollowTargetB);  // no second camera target to look at
    }

private:
    Routine IntroRoutine() {
        RequireStagePrefabs();
        OpenArena();
        PlayMusic(sound::BattleMusicB, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        cameraController->follow = true;
        co_yield Seconds{1.3f};
        StartRoutine(OpeningRoutine());
    }

    /// The overseer strikes down one of his own, and the cranes swing back to work.
    Routine OpeningRoutine() {
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        co_yield Seconds{0.7f};
        openingFigure->Play(clip::BossClipA1);
        AudioController::Play(sound::FigureSound11);
        co_yield Seconds{1.19f};
        AudioController::Play(sound::BossEventSound2);
        co_yield Seconds{0.71f};
        openingFigure->Stop(clip::BossClipA1);
        openingFigure->Play(clip::EventFigureClipB);
        openingActorA->SendRequired(msg::StartTimedClip);  // the cranes and the kiln are called on, so each must answer
        openingHiddenRenderer->SetEnabled(false);
        StartRoutine(ExampleRoutine());
        co_yield Seconds{1.5f};
        co_yield Seconds{0.7f};
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        openingFigure->Object()->SetLocalPosition(kOverseerStepsBack);
        co_yield Seconds{0.5f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        ShowControls();
        for (const Ref<GameObject>& actor : {openingActorA, openingActorB, openingActorC})
            actor->SendRequired(msg::PlayFastClip);
        openingShownRenderer->SetEnabled(true);
    }

    /// Nine blows that no enemy outlasts, on one let out where the overseer stands.
    Routine ExampleRoutine() {
        const Vector3 at = openingFigure->Position();
        const Ref<GameObject> example = Pool(pool::UnitPool).Spawn(enemyPrefabA, {at.x, kGroundY, at.z});
        co_yield kNextFrame;
        for (int blow = 0; blow < kExampleBlows; ++blow) {
            example->Send(msg::TakeTickDamage, kExampleDamage);
            co_yield Seconds{0.18f};
        }
        AudioController::Play(sound::EnemyDefeatSound);
    }

    void Update() {
        WidenCamera();
        const bool noneActive = std::ranges::none_of(sections, &SectionState::active);
        if (noneActive && sections[kSectionA].setupPending && HeroX() >= Anchor(kSectionA).Position().x) {
            CloseWalls(kSectionA);
            StartRoutine(CrewCallRoutine());
        }
        RunSection(kSectionA);
        // A third fight, called for by name, keeps the second from ever starting.
        if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
        RunSection(kSectionB);
        WatchExit(kStage.outroX);
    }

    /// The second overseer whistles his first crewman out, then the kiln lets out three crews.
    Routine CrewCallRoutine() {
        sectionFigure->Stop(clip::BossClipB1);
        sectionFigure->Play(clip::FigureActionClip);
        co_yield Seconds{0.2f};
        AudioController::Play(sound::Section1CueSound);
        co_yield Seconds{0.5f};
        AudioController::Play(sound::StagePrefabC);
        co_yield Seconds{0.85f};
        AudioController::Play(sound::Section1CueSound);
        Pool(pool::UnitPool).Spawn(enemyPrefabA, kFirstCrewman);
        StartRoutine(WavesRoutine());
        sections[kSectionA].active = true;
    }

    Routine WavesRoutine() {
        for (const float wait : kWaveWaits) {
            co_yield Seconds{wait};
            waveSource->SendRequired(msg::ActivateRoutine);
        }
        co_yield Seconds{1.2f};
        crewsOut = true;
    }

    bool HeldBack(Section section) const override { return section == kSectionA && !crewsOut; }

    void SpawnFor(const ArenaSection&) override { Spawn(1); }
    void SpawnAlongside(const ArenaSection&) override { arena.SpawnAtOneFarWall(enemyPrefabB, HeroX(), middleX); }

    /// The walk out, with award 7 on the way when it is still to be had.
    Routine AwardRoutine() {
        tilesActive = false;
        HideControlsRequired();
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, Vector3{kFarRight, kGroundY, hero->Position().z});
        hero->Send(msg::ExitWalkMessage);
        if (awardEligible && !StageState::HasAward(kAward)) {
            stageState->AwardOnce(kAward);
            co_yield Seconds{2.5f};
        } else {
            co_yield Seconds{1};
        }
        StartRoutine(msg::StageClear);
    }

    static constexpr float kFarRight = 99;

    Ref<GameObject> tileRear, tileFront, waveSource;
    Ref<BoneAnimation> openingFigure, sectionFigure;
    Ref<Renderer> openingHiddenRenderer, openingShownRenderer;
    Ref<GameObject> openingActorA, openingActorB, openingActorC;
    bool crewsOut = false;  ///< The kiln's three crews are out, and the first fight's own spawns may come.
    bool awardEligible = true, tilesActive = true;
};

}  // namespace

void RegisterStage22(ScriptRegistry& registry) { registry.Add<StageDirector22>(); }

}  // namespace cinder
