/*
 * Runs an arena stage of three sections along one walkway. The start message runs the intro, which
 * sets the walls and hands control over; after that, each update widens the camera, runs the
 * sections, tests for the way out and moves the floor tiles. The overrides decide what spawns in a
 * section, when it counts as beaten and what its end does to the walls. Messages and the update
 * share two flags: exitArmed lets the outro start, and tilesOn keeps the floor following the hero.
 */
#include <array>

#include "game/directors/arena_director.h"
#include "game/directors/boss_finish.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/directors/summon.h"
#include "game/names/bosses.h"

namespace cinder {
namespace {

using End = ArenaSection::End;
constexpr EnemyGroupId B = EnemyGroupId::B, C = EnemyGroupId::C;

constexpr Wave kNearWave{15, 4, 0, 0, B}, kSmallWave{15, 4, 0, 0, B}, kLargeWave{1, 1, 0, 0, C};
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, kNearWave, 1, End::ClearedFinal},
    {object::SectionAnchorNameB, kUsualReach, kSmallWave, 1, End::ClearedFinal, {}, kLargeWave},
    {object::SectionAnchorNameC, kUsualReach, {0, 0}, 1, End::Nothing},  // the scene's event ends it
};
// The outro mark lies beyond the walls that Opened sets: 1.8 against 1.31 past the same anchor.
// Update therefore passes it through arena.Reachable before comparing it with the hero's x.
constexpr ArenaStage kStage{
    .facts = {.number = 34,
              .clearsBothGroups = true,
              .walkOutTo = Vector3{99, kGroundY, -0.2666858f},
              .walkOutKeepsFacing = true,
              .walkOutTime = 1.2f,
              .wake = kUsualWake},
    .sections = kSections,
    .outroX = 1.8f,  // past the last anchor
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.881606f, 0};
// The stage opens this far past the last anchor.
constexpr float kOpenPastLast = 1.31f;
constexpr Span kNearInterval{0.5f, 1.5f}, kSummonInterval{0.7f, 2.5f};
constexpr float kNearWallBand = 0.5f, kNearScatter = 0.5f;
constexpr SummonLook kSmallSummon{.portalScale = 0.00098f, .refusedEffectEnds = true};
constexpr SummonLook kLargeSummon{.portalScale = 0.0012f,
                                  .portalShifts = false,
                                  .besidePortal = {{-0.0097f, -0.017f, 0.01618f, 0.0107f}},
                                  .refusedEffectEnds = true};
// The panel is shown and hidden by its height alone; it is never disabled here.
constexpr float kPanelShownY = 3.726f, kPanelHiddenY = 10;

/// Stage 34: deep in the gearworks, drudges come up through the floor, and the ink toad waits in the last hall.
class StageDirector34 final : public ArenaDirector {
public:
    StageDirector34() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector34>& type) {
        using Self = StageDirector34;
        type.Include<ArenaDirector>();
        // Its summons bring its enemies, and it has no second camera target.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::FollowTargetB}) type.Forget(none);
        type.Field("nearPrefab", &Self::nearPrefab);
        SummonCast::Fields<Self, &Self::cast>(type);
        type.Field("tileA", &Self::tileA);
        type.Field("tileB", &Self::tileB);
        type.Field("topPanel", &Self::topPanel);
        type.Field("sectionEvent", &Self::sectionEvent);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::ArmOutro, [](Self& self) { self.exitArmed = true; });
        // The empty layouts are only a placeholder, since the override ignores its argument and
        // builds its own from Opened.
        for (Message cleared : {msg::SectionCleared, msg::SectionClearedFinal, msg::BossClearMessageA})
            type.On(cleared, [](Self& self) { self.SectionCleared({}); });
        type.On(msg::BossClearMessageB, [](Self& self) { self.exitArmed = true; });
        for (Message shown : {msg::ShowBossPanel, msg::ShowTopPanel, msg::BossShownMessage})
            type.On(shown, [](Self& self) { self.topPanel->SetY(kPanelShownY); });
        for (Message hidden : {msg::HideBossPanel, msg::HideTopPanel, msg::BossDefeatMessageF})
            type.On(hidden, [](Self& self) { self.topPanel->SetY(kPanelHiddenY); });
    }

private:
    Routine IntroRoutine() {
        RequirePrefabs(pool::EffectPool, {cast.summoner.portalPrefab, cast.summoner.burstPrefab});
        RequirePrefabs(pool::UnitPool, {cast.small[0], cast.small[1], cast.small[2], cast.large, nearPrefab});
        // Opened reads the last section's anchor, so that anchor must be in place before this
        // runs.
        arena.Set(Opened());
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        PlayMusic(sound::MusicTrackC);
        PlayAmbience(sound::BattleAmbience);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        co_yield Seconds{1};
        co_yield HandOverRoutine();
    }

    /// The whole stage up to a little past the last anchor.
    ArenaLayouts Opened() const {
        // With the last anchor at x = 10, right is 11.31. The second span starts further in and
        // takes kNotchOutset off its right end, the same offset the intro moves the camera by on a
        // notched phone.
        const float right = Anchor(kSectionC).Position().x + kOpenPastLast;
        return WallsAround({0.19f, right}, {0.347f, right - kNotchOutset});
    }

    void Update() {
        WidenCamera();
        RunSectionsABC();
        // Arming alone does nothing until the hero reaches the mark. Clearing exitArmed keeps the
        // outro from starting again on the next update, and clearing tilesOn stops the floor in
        // this same one.
        if (exitArmed && HeroX() >= arena.Reachable(Anchor(kSectionC).Position().x + kStage.outroX)) {
            StartRoutine(msg::StartOutro);
            tilesOn = exitArmed = false;
        }
        if (tilesOn) kTiles.Follow(HeroX(), *tileA, *tileB);
    }

    void SpawnTurn(Section section, const ArenaSection& plan) override {
        // The last section returns before SpawnTick is called, so it neither spawns nor ticks the
        // timer.
        if (section == kSectionC || !SpawnTick(spawnInterval)) return;
        if (section == kSectionA) {
            if (HasRoom(plan.wave)) SpawnNear();
            // Drawn even when there was no room, so a full section tries again after a new
            // interval, not on the next tick.
            spawnInterval = Random::Range(kNearInterval.left, kNearInterval.right);
            return;
        }
        // Small enemies come until the group's spawned count reaches the quota, then large ones
        // take over. With a quota of 15, a count of 14 still picks small and 15 picks large. A
        // small wave without room spawns nothing; it does not fall through to the large one.
        if (stageState->groupB.spawnedCount < plan.wave.quota) {
            if (HasRoom(plan.wave)) StartRoutine(cast.SmallNear(kSmallSummon, arena, hero));
        } else if (HasRoom(plan.alongside)) {
            StartRoutine(cast.LargeNear(kLargeSummon, arena, hero));
        }
        spawnInterval = Random::Range(kSummonInterval.left, kSummonInterval.right);
    }

    // The last section never counts as beaten, whatever the base class would answer, because its
    // scene event ends it.
    bool Beaten(Section section) const override { return section != kSectionC && ArenaDirector::Beaten(section); }

    /// The toad's rise runs as the stage's own, so it lasts as long as the stage does.
    void OnSectionClosed(Section section) override {
        if (section == kSectionC) RunFrom(*sectionEvent, msg::AppearRoutine);
    }

    /// Every end opens the whole stage again.
    void SectionCleared(const ArenaLayouts&) override {
        // All sections go inactive before the walls reopen, not just the one that ended.
        for (SectionState& state : sections) state.active = false;
        ArenaDirector::SectionCleared(Opened());
    }

    /// Beside the hero, but never within half a step of a wall.
    void SpawnNear() {
        const Vector3 at = hero->Position();
        // Two separate draws in a fixed order. Only r1 goes through the wall check; r2 is added
        // straight to the hero's depth, so z = -0.3 with r2 = 0.2 gives -0.1.
        const float r1 = Random::Range(-kNearScatter, kNearScatter), r2 = Random::Range(-kNearScatter, kNearScatter);
        const float x = arena.NearOffWalls(at.x, kNearWallBand, r1);
        lastSpawned = Pool(pool::UnitPool).Spawn(nearPrefab, {x, kGroundY, at.z + r2});
    }

    PrefabName nearPrefab;
    Ref<GameObject> tileA, tileB, topPanel, sectionEvent, lastSpawned;
    SummonCast cast;
    // Shared by the first two sections, so the last interval drawn in one carries over into the
    // next.
    float spawnInterval = 1;
    bool tilesOn = true;
};

}  // namespace

// The class sits in an unnamed namespace, so other source files can reach it only through this
// registration.
void RegisterStage34(ScriptRegistry& registry) { registry.Add<StageDirector34>(); }

}  // namespace cinder
