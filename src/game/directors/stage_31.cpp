/*
 * Runs a stage of five rooms that share one arena and one set of enemy counters. Update waits for
 * the hero to reach a marker, then runs the current room's fight each frame until its goal is met.
 * EndRoom then brings up two doors, or opens the way out after the last room. Going through a door
 * starts RoomTransitionRoutine, which asks the maze for the next room, swaps the scenery with the
 * help of LoadRoomRoutine and at its very end arms the next fight. The room number and the maze's
 * look for that room decide pieces, enemies, chests and hazards together, so these choices must
 * agree.
 */
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "game/directors/prelude.h"
#include "game/directors/room_maze.h"
#include "game/directors/stage_director.h"
#include "game/directors/summon.h"
#include "game/names/combat.h"
#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr EnemyGroupId A = EnemyGroupId::A, B = EnemyGroupId::B, C = EnemyGroupId::C;
constexpr int kAward = 10;
// Used at the start and again when the last room is cleared, so the arena opens to the walls it
// began with.
constexpr ArenaLayouts kLayout = WallsAround({0.23f, 0.85f}, {0.387f, 0.693f});
constexpr float kExitX = 1.1f, kNearSpread = 0.45f, kTargetFollowSpeed = 4;
constexpr SummonLook kSummon{.portalScale = 0.001222544f,
                             .portalShifts = false,
                             .shift = 0.0225157f,
                             .besidePortal = {{-0.00971317f, -0.01701317f, 0.01618683f, 0.01078683f}},
                             .burstsMustAnswer = false};
constexpr SummonSpot kSummonSpot{.spread = 0.5f};

// Where each room's three pieces stand; pieces A and B are built around the point far to the left.
constexpr Vector3 kMainPieceAt{0.504f, 0.5462562f, -0.3747559f}, kSidePieceAt{-11.54074f, 0.4317474f, -0.3894043f};
constexpr Vector3 kCameraHome{0.5451786f, 21.19823f, -30.11591f};
constexpr Vector3 kRoomEntry{0.5447462f, kGroundY, -0.2959051f};
constexpr Vector3 kArrivalFlashAt{0.5447462f, 0.1806766f, -0.3312722f};
constexpr Vector3 kFlashTilt{35, 0, 0};
// The hero waits at x -2 during a change of rooms, well left of the walls.
constexpr float kFlashScale = 0.0008f, kParkedHeroX = -2;
// HazardSetupRoutine walks this table and not the scene's list, so each spot added here needs
// another hazard in the scene.
constexpr Vector3 kHazardSpots[] = {{0.38f, 0.198f, -0.152f},  {0.696f, 0.198f, -0.152f},  {0.97f, 0.198f, -0.2574f},
                                    {0.697f, 0.198f, -0.626f}, {0.164f, 0.198f, -0.3887f}, {0.321f, 0.198f, -0.626f},
                                    {0.92f, 0.198f, -0.626f}};
// Seven cases at 1.5 seconds each take 10.5 seconds, and the last one is started after 9. Waiting
// 12 leaves 3 seconds between that start and the arming of the fight, so the two constants and the
// number of cases belong together.
constexpr float kHazardGap = 1.5f, kHazardRoomWait = 12;
constexpr int kTargetHitsNeeded = 8, kArmDraws = 99;

/// The three pieces of a room in one of its looks.
struct RoomPieces {
    PrefabName main, a, b;
};
// Indexed by room and then by look, both less one. Rooms with a single look repeat their row, so
// LoadRoomRoutine needs no special case for them.
constexpr RoomPieces kPieces[5][2] = {
    {{prefab::RoomPath1, prefab::RoomPath1A1, prefab::RoomPath1B1},
     {prefab::RoomPath1, prefab::RoomPath1A2, prefab::RoomPath1B2}},
    {{prefab::RoomPath2, prefab::RoomPath2A, prefab::RoomPath2B},
     {prefab::RoomPath2, prefab::RoomPath2A, prefab::RoomPath2B}},
    {{prefab::RoomPath3, prefab::RoomPath3A1, prefab::RoomPath3B1},
     {prefab::RoomPath3, prefab::RoomPath3A2, prefab::RoomPath3B2}},
    {{prefab::RoomPath4, prefab::RoomPath4A, prefab::RoomPath4B},
     {prefab::RoomPath4, prefab::RoomPath4A, prefab::RoomPath4B}},
    {{prefab::RoomPath5, prefab::RoomPath5A, prefab::RoomPath5B},
     {prefab::RoomPath5, prefab::RoomPath5A, prefab::RoomPath5B}},
};

// What the log says of the doors a room shows, and of the rooms the hero goes into.
constexpr const char* kForwardDoorLogs[4][2] = {{"Room 1: the right door leads on", "Room 1: the left door leads on"},
                                                {"Room 2: the right door leads on", "Room 2: the left door leads on"},
                                                {"Room 3: the right door leads on", "Room 3: the left door leads on"},
                                                {"Room 4: the right door leads on", "Room 4: the left door leads on"}};
constexpr const char* kRoomLogPrefix = "Into room ";

// The rig's markers and the one anchor that every room uses.
constexpr auto kStage31Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigLimitsWake,
         kRigSparesWake, std::to_array<WakeLookup>({object::SectionAnchorNameA}));

/// Stage 31: five rooms in the clockwork terraces, joined by doors that are drawn anew each time the stage is
/// played; returning into rooms already fought through earns an award.
class StageDirector31 final : public StageDirector {
public:
    StageDirector31() : StageDirector(kFacts) {}

    static void Describe(ScriptType<StageDirector31>& type) {
        using Self = StageDirector31;
        type.Include<StageDirector>();
        type.Field("prefabA", &Self::prefabA);
        type.Field("prefabB", &Self::prefabB);
        type.Field("guardPrefab", &Self::guardPrefab);
        type.Field("farPrefab", &Self::farPrefab);
        type.Field("nearPrefabA", &Self::nearPrefabA);
        type.Field("nearPrefabB", &Self::nearPrefabB);
        type.Field("summonPrefab", &Self::summonPrefab);
        type.Field("cameraTargetA", &Self::cameraTargetA);
        // These three are filled by the scene for the first room; afterwards LoadRoomRoutine puts
        // the pieces it builds into the same fields.
        type.Field("roomPiece", &Self::roomPiece);
        type.Field("pieceA", &Self::pieceA);
        type.Field("pieceB", &Self::pieceB);
        type.Field("doorA", &Self::doorA);
        type.Field("doorB", &Self::doorB);
        type.Field("roomObject", &Self::roomObject);
        type.Field("spriteHolder", &Self::spriteHolder);
        type.Field("hazards", &Self::hazards);
        type.Field("targets", &Self::targets);
        type.Field("targetCount", &Self::targetCount);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::LateUpdate, &Self::PlayAmbientSounds);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        // The doors tell of the hero going through, and the chests of a blow; either may be called by name too.
        for (Message entered : {msg::ProximityReachedMessage, msg::EnterDoor})
            type.On(entered, &Self::RoomTransitionRoutine);
        // Each message adds one hit, whichever chest it came from and whether or not that chest is
        // armed.
        for (Message hit : {msg::ChestMessageA, msg::CountTargetHit})
            type.On(hit, [](Self& self) { ++self.targetHits; });
        // The template's cues: the doors send the first two, the scene may send the others.
        type.On(msg::HideControlsMessage, [](Self& self) { self.HideControls(); });
        type.On(msg::PlayUiClipB, [](Self& self) { self.PlayUiClipB(); });
        type.On(msg::ShowControlsMessage, [](Self& self) { self.ShowControls(); });
        type.On(msg::PlayUiClipA, [](Self& self) { self.PlayUiClipA(); });
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, kTargetFollowSpeed); });
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        type.On(msg::CameraFollowOn, [](Self& self) { self.cameraController->follow = true; });
        type.On(msg::CameraFollowOff, [](Self& self) { self.cameraController->follow = false; });
        // Both endings do the same here, as the stage has only one kind of final clearing.
        for (Message cleared : {msg::SectionClearedFinal, msg::SectionCleared})
            type.On(cleared, [](Self& self) { self.SectionClearedFinal(); });
    }

private:
    using Self = StageDirector31;
    using Spawner = void (Self::*)();

    static constexpr StageFacts kFacts{.number = 31, .walkOutHideRequired = false, .wake = kStage31Wake};

    /// A room's fight: its wave the first time, a smaller quota when it is fought again in the same look.
    struct RoomRule {
        // The spawner is a member pointer, so Rule can name a room's enemy and RunRoom can call it
        // without knowing which one it is.
        Wave wave;
        int returnQuota;
        Spawner spawn;
    };
    // The last room runs both waves at once. They count in different groups, so the kills of one
    // do not finish the other.
    static constexpr Wave kLastCrew{8, 3, 1, 0, A}, kLastGuards{2, 1, 1, 0, C};

    // The marker is looked up once here, because Update reads its position every frame until the
    // hero reaches it.
    void Awake() {
        StageDirector::Awake();
        sectionMarker = Require(object::SectionAnchorNameA);
    }

    // The first room is already standing when the stage starts, so this routine does by itself
    // what RoomTransitionRoutine does for later rooms: it readies the chests and brings the hero
    // in.
    Routine IntroRoutine() {
        // LoadRoomRoutine compares this with 1 to tell whether the award has been given, in this
        // run or an earlier one.
        awardEarned = SaveApi::LoadOr(save::AwardOnceKey(kAward), 0);
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        RequirePrefabs(pool::EffectPool, {prefab::PoolEffectNameC});
        arena.Set(kLayout);
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        AudioController::StopMusicNow();
        PlayAmbience(sound::BattleAmbience);
        cameraController->follow = false;
        PlayUiClipB();
        ArmTargets();
        // The class draws the doors nowhere else, so the maze keeps its layout until the stage is
        // started again.
        maze.DrawDoors();
        co_yield Seconds{0.4f};
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{1};
        co_yield HandOverRoutine();
        co_yield kNextFrame;
    }

    void Update() {
        WidenCamera();
        // A fight starts when it is pending and the hero stands at or beyond the marker. Once
        // active it goes on even if he steps back.
        if (sectionActive || (sectionSetupPending && HeroX() >= sectionMarker->Position().x)) {
            sectionActive = true;
            arena.StopWidening();
            // The exchange lets this happen once per fight: the middle is taken when the arena
            // stops widening, and the wall spawners use it until the next fight.
            if (std::exchange(sectionSetupPending, false)) pivotX = arena.MiddleX();
            RunRoom();
        }
        WatchExit(kExitX);
    }

    void RunRoom() {
        // The room with the chests spawns nothing from here. It waits until group B has had as
        // many enemies spawned and killed as targetCount asks, and also for eight hits, so killing
        // alone does not end it.
        if (room == 1 && maze.Variant(1) == 1) {
            const EnemyGroup& released = stageState->groupB;
            if (released.spawnedCount >= targetCount && released.killedCount >= targetCount &&
                targetHits >= kTargetHitsNeeded)
                EndRoom();
            return;
        }
        if (room == RoomMaze::kLastRoom) {
            // One tick serves both waves, and each is then asked on its own whether it has room,
            // so a single tick can bring two enemies.
            if (SpawnTick(kLastCrew.interval)) {
                if (HasRoom(kLastCrew)) SpawnA();
                if (HasRoom(kLastGuards)) SpawnGuard();
            }
            if (IsBeaten(kLastCrew) && IsBeaten(kLastGuards)) EndRoom();
            return;
        }
        const RoomRule rule = Rule();
        // A copy, because a return changes the quota. The check for the end must use the same
        // copy: room 2 asks for ten enemies at first and six on a return, and with the old quota
        // it would wait for four that never come.
        Wave wave = rule.wave;
        if (maze.Returning(room)) wave.quota = rule.returnQuota;
        if (SpawnDue(wave)) (this->*rule.spawn)();
        if (IsBeaten(wave)) EndRoom();
    }

    /// Rooms 1 (its second look), 2, 3 (both looks) and 4. Room 1's first look has its chests, room 5 its own rule.
    RoomRule Rule() const {
        switch (room) {
            // Reached only for the second look, since RunRoom handles the first one before it asks
            // for a rule.
            case 1: return {{8, 4, 0.5f, 0, A}, 4, &Self::SpawnA};
            case 2: return {{10, 4, 0.4f, 0, B}, 6, &Self::SpawnNearA};
            case 3:
                return maze.Variant(3) == 1 ? RoomRule{{10, 3, 0.4f, 0, A}, 6, &Self::SpawnNearB}
                                            : RoomRule{{10, 4, 0.4f, 0, B}, 6, &Self::SpawnFar};
            // This stands for room 4: the last room has returned from RunRoom before this point.
            // Its spawner starts a routine, so the enemy appears some time after the turn that
            // called for it.
            default: return {{3, 2, 2.5f, 0, C}, 2, &Self::StartSummon};
        }
    }

    void EndRoom() {
        // With this cleared and no setup pending, Update leaves the room alone until
        // RoomTransitionRoutine arms the next fight.
        sectionActive = false;
        // The next room counts in the same groups. Without this, ten kills from room 2 would
        // already fill the quota of room 3's second look, which also uses group B.
        ResetCounts();
        if (room != RoomMaze::kLastRoom) {
            StartRoutine(DoorsRoutine());
            return;
        }
        SectionClearedFinal();
        exitArmed = true;
    }

    void ResetCounts() const {
        for (EnemyGroup* group : {&stageState->groupA, &stageState->groupB, &stageState->groupC})
            group->spawnedCount = group->killedCount = 0;
    }

    // Called by EndRoom and also by either cleared message, which is why it resets the counts
    // itself; after EndRoom's own reset the second one changes nothing.
    void SectionClearedFinal() {
        ShowWayOn(goSignB);
        arena.Open(kLayout);
        ResetCounts();
    }

    // One enemy each, at the wall away from the hero or anywhere near him.
    void SpawnA() {
        // An even choice between the two prefabs: 0.5 and above takes the second.
        const PrefabName prefab = Random::Value() >= 0.5f ? prefabB : prefabA;
        lastSpawned = arena.SpawnAtOneFarWall(prefab, HeroX(), pivotX);
    }
    void SpawnGuard() { lastSpawned = arena.SpawnAtOneFarWall(guardPrefab, HeroX(), pivotX); }
    void SpawnFar() { lastSpawned = arena.SpawnAtOneFarWall(farPrefab, HeroX(), pivotX); }
    void SpawnNearA() { lastSpawned = arena.SpawnAround(nearPrefabA, HeroX(), kNearSpread); }
    void SpawnNearB() { lastSpawned = arena.SpawnAround(nearPrefabB, HeroX(), kNearSpread); }
    // A plain method around the routine, so that it fits the Spawner type like the others.
    void StartSummon() { StartRoutine(SummonRoutine()); }

    Routine SummonRoutine() {
        // The spot is fixed from where the hero stands now; if he moves during the waits below,
        // the summons does not follow him.
        const Vector3 spot = kSummonSpot.Near(arena, HeroX());
        co_yield kNextFrame;
        // The list of prefabs is a view of one element that points at the member, not at a local
        // copy.
        co_yield summoner.Summon(kSummon, spot, {&summonPrefab, 1}, hero, lastSpawned);
    }

    // Room 3's wound-up cases: set out as the hero comes in, then wound one after another.
    Routine HazardSetupRoutine() {
        for (const Ref<GameObject>& hazard : hazards) {
            // The cases are woken before they are sent the reset, and they are put in their places
            // one frame later.
            hazard->SetActiveRecursively(true);
            hazard->Send(msg::HazardResetMessage);
        }
        co_yield kNextFrame;
        // A room short of its seven cases stops here, with the ones before set out.
        for (std::size_t i = 0; i < std::size(kHazardSpots); ++i) hazards.at(i)->SetPosition(kHazardSpots[i]);
    }

    // Runs beside RoomTransitionRoutine, which does not await it but waits out a fixed time of its
    // own.
    Routine HazardRoutine() {
        for (const Ref<GameObject>& hazard : hazards) {
            // The cases are the terraces' wound-up boxes, which start by their own routine's name.
            hazard->Send(msg::ActivateRoutine);
            co_yield Seconds{kHazardGap};
        }
    }

    void HideHazards() const {
        for (const Ref<GameObject>& hazard : hazards) hazard->SetActiveRecursively(false);
    }

    // Room 1's chests: `targetCount` of them, drawn at random, hide an enemy.
    void ArmTargets() {
        int targetsToArm = targetCount;
        // Hits from an earlier visit must not count towards this one.
        targetHits = 0;
        // Flags already there keep their value, so they have to be cleared by DisarmTargets
        // beforehand; a chest still marked would be passed over by the draw.
        armed.resize(targets.size());
        for (const Ref<GameObject>& target : targets) target->Send(msg::ShowClosed);
        // Drawing an armed chest again uses up a draw but arms nothing. The limit on draws ends
        // the loop even when targetCount is larger than the number of chests.
        for (int draw = 0; draw < kArmDraws && targetsToArm >= 1; ++draw) {
            const auto i = static_cast<std::size_t>(Random::Range(0, static_cast<int>(targets.size())));
            if (armed.at(i)) continue;  // no chests to draw from stops the opening here
            armed[i] = true;
            targets[i]->Send(msg::Arm, true);
            --targetsToArm;
        }
    }

    // Called on entering any room or look without the chests, so that ArmTargets later starts with
    // every flag clear.
    void DisarmTargets() {
        armed.resize(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            targets[i]->Send(msg::Hide);
            targets[i]->Send(msg::Arm, false);
            armed[i] = false;
        }
    }

    // The background sounds of the terraces come on their own clocks.
    void PlayAmbientSounds() {
        // Both clocks run on in every room and during changes of rooms. Each restarts at zero when
        // its sound plays and then draws a new interval, so the two drift apart.
        for (float& timer : soundTimers) timer += Time::Delta();
        if (soundTimers[0] >= soundIntervals[0]) {
            soundTimers[0] = 0;
            AudioController::Play(sound::BackgroundAudioA);
            soundIntervals[0] = static_cast<float>(Random::Range(18, 25));
        }
        if (soundTimers[1] >= soundIntervals[1]) {
            soundTimers[1] = 0;
            AudioController::Play(sound::BackgroundAudioB);
            soundIntervals[1] = static_cast<float>(Random::Range(40, 50));
        }
    }

    Routine DoorsRoutine() {
        // He stays on this layer until RoomTransitionRoutine sets him back near its end, so the
        // two changes must be kept as a pair.
        hero->SetLayer(layer::kDead);
        co_yield Seconds{0.8f};
        for (const Ref<GameObject>& door : {doorA, doorB}) door->Send(msg::StageButtonHighlightMessage);
        doorA->SetX(RoomMaze::kLeftDoorX);
        doorB->SetX(RoomMaze::kRightDoorX);
        AudioController::Play(sound::DoorsAppearSound);
        // The first column says that the right door leads on. The table has four rows, which is
        // enough because EndRoom does not start this routine after the last room.
        Log::Info(kForwardDoorLogs[room - 1][maze.RightDoorLeadsOn(room) ? 0 : 1]);
        co_yield kNextFrame;
    }

    // Shows the same flash where the hero vanishes and where he arrives. It is handed back so that
    // the caller can keep it.
    Ref<GameObject> PassageFlash(Vector3 at) const {
        const Ref<GameObject> flash =
            Pool(pool::EffectPool).Spawn(prefab::PoolEffectNameC, at, Quaternion::Euler(kFlashTilt));
        flash->SetLocalScale(Vector3{kFlashScale, kFlashScale, kFlashScale});
        flash->Send(msg::PoolEffectMessage);
        return flash;
    }

    Routine RoomTransitionRoutine() {
        // The maze is told of the old room first, while the member still holds it.
        maze.Leave(room);
        co_yield kNextFrame;

        // The hero's x tells which door he took, so this must be read before he is moved to the
        // parking place further down.
        room = maze.Destination(room, HeroX());
        Log::Info(kRoomLogPrefix, room);
        hero->Send(msg::HeroStateMessageA);
        hero->Send(msg::LockInputMessage);
        // The camera is let go before the hero is parked, or it would follow him out of the room.
        cameraController->follow = false;
        co_yield kNextFrame;

        stageState->PlayFigureClip(4);
        const Vector3 at = hero->Position();
        passageEffect = PassageFlash({at.x, at.y - 0.0175f, at.z - 0.0353671f});
        hero->SetX(kParkedHeroX);
        AudioController::Play(sound::EffectSoundA);
        player->StopSpecialEffect();
        co_yield Seconds{1};

        // The scenery is swapped between this message and the matching enter message, spread over
        // several frames.
        sceneExitTarget->Send(msg::SceneExitMessage);
        co_yield Seconds{0.5f};

        // Whatever the old room left in these three pools goes back before the new room is built;
        // the pool of units is not among them.
        for (PoolName pool : {pool::StagePool, pool::EffectPool, pool::ItemPool}) Pool(pool).DespawnAll();
        co_yield kNextFrame;

        pieceA->Destroy();
        pieceB->Destroy();
        co_yield kNextFrame;

        // The old piece has to be destroyed before the loading starts, because LoadRoomRoutine
        // stores the new pieces in the same fields.
        roomPiece->Destroy();
        StartRoutine(LoadRoomRoutine());
        cameraController->SetPosition(kCameraHome);
        // The doors go back out of the way until DoorsRoutine moves them in for the next choice.
        doorA->SetX(RoomMaze::kLeftDoorParkedX);
        doorB->SetX(RoomMaze::kRightDoorParkedX);
        // The chests belong to room 1's first look alone. Coming back to it arms a new random set;
        // any other room hides them.
        if (room == 1 && maze.Variant(1) == 1)
            ArmTargets();
        else
            DisarmTargets();
        // This test must match the one further down that winds up the cases, or hidden cases would
        // be started.
        if (room == 3 && maze.Variant(3) == 1)
            StartRoutine(HazardSetupRoutine());
        else
            HideHazards();
        co_yield kNextFrame;

        sceneExitTarget->Send(msg::SceneEnterMessage);
        co_yield Seconds{0.7f};

        Require(object::DoorSignNameA)->Get<Renderer>()->SetEnabled(true);
        // The last room has no second way, so its second sign stays dark. The setting is made on
        // every change because a hero may come from a room where it was different.
        Require(object::DoorSignNameB)->Get<Renderer>()->SetEnabled(room != RoomMaze::kLastRoom);
        passageEffect = PassageFlash(kArrivalFlashAt);
        AudioController::Play(sound::EffectSoundA);
        co_yield Seconds{0.03f};

        // The walk is begun and ended with the placing in between and no wait, so the hero stands
        // at the entry when his input returns.
        hero->Send(msg::IntroWalkMessage);
        hero->SetPosition(kRoomEntry);
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        co_yield Seconds{0.2f};

        PlayUiClipA();
        co_yield Seconds{0.4f};

        cameraController->follow = true;
        ShowControls();
        hero->SetLayer(layer::kHero);
        co_yield Seconds{0.5f};

        if (room == 3 && maze.Variant(3) == 1) {
            // The fight is armed only after the cases have had their time, so no enemies from
            // RunRoom come before that.
            StartRoutine(HazardRoutine());
            co_yield Seconds{kHazardRoomWait};
        }
        // This comes last: from here on Update may start the fight as soon as the hero reaches the
        // marker.
        sectionSetupPending = true;
    }

    /// Puts up the room the hero is going into, in its current look, and counts the visit.
    Routine LoadRoomRoutine() {
        // A local copy, so the steps after the waits still speak of the room that was built, even
        // if the member changes meanwhile.
        const int loading = room;
        // Rooms and looks count from one: room 3 in its second look reads row 2, column 1.
        const RoomPieces& pieces = kPieces[loading - 1][maze.Variant(loading) - 1];
        roomPiece = Instantiate(pieces.main, kMainPieceAt);
        pieceA = Instantiate(pieces.a, kSidePieceAt);
        pieceB = Instantiate(pieces.b, kSidePieceAt);
        co_yield kNextFrame;

        FindRoomPrefabs(loading, maze.Variant(loading));
        roomObject->SetActiveRecursively(loading == 3);
        if (loading == 3) ShowRoomSprites();
        // The visit is counted first on purpose: with the operands swapped, an award already
        // earned would cut the test short and visits would no longer be counted.
        if (!maze.CountVisit(loading) || awardEarned == 1) {
            co_yield kNextFrame;
            co_return;
        }
        // Set before the wait, so another visit during those two seconds cannot earn the award
        // again.
        awardEarned = 1;
        SaveOrLog(save::AwardOnceKey(kAward), 1);
        co_yield Seconds{2};
        if (loading == 1)
            stageState->ShowAward(kAward);
        else
            Log::Info(save::AwardOnceKey(kAward).Text());
        co_yield kNextFrame;
    }

    // The cases follow the spawners that Rule and RunRoom choose, so a new enemy in a room must be
    // added in both places. Room 1's first look asks for no units, as this class spawns none
    // there.
    void FindRoomPrefabs(int loading, int look) const {
        RequirePrefabs(pool::EffectPool, {prefab::PoolEffectNameC});
        switch (loading) {
            case 1:
                if (look == 2) RequirePrefabs(pool::UnitPool, {prefabA, prefabB});
                break;
            case 2: RequirePrefabs(pool::UnitPool, {nearPrefabA}); break;
            case 3: RequirePrefabs(pool::UnitPool, {look == 1 ? nearPrefabB : farPrefab}); break;
            case 4:
                RequirePrefabs(pool::UnitPool, {summonPrefab});
                RequirePrefabs(pool::EffectPool, {summoner.portalPrefab, summoner.burstPrefab});
                break;
            default: RequirePrefabs(pool::UnitPool, {prefabA, prefabB, guardPrefab});
        }
    }

    /// Room 3's hanging lamps take the looks of the two its pieces name.
    void ShowRoomSprites() const {
        // Two holders are needed, and the lamps are looked up by name, so LoadRoomRoutine calls
        // this after the new pieces have been built.
        spriteHolder.at(0)->SetSprite(Require(object::SpriteNameA)->Get<Sprite>()->GetSprite());
        spriteHolder.at(1)->SetSprite(Require(object::SpriteNameB)->Get<Sprite>()->GetSprite());
    }

    PrefabName prefabA, prefabB, guardPrefab, farPrefab, nearPrefabA, nearPrefabB, summonPrefab;
    Ref<GameObject> cameraTargetA, roomPiece, pieceA, pieceB, doorA, doorB, roomObject, sectionMarker, lastSpawned,
        passageEffect;
    std::vector<Ref<Sprite>> spriteHolder;
    std::vector<Ref<GameObject>> hazards, targets;
    std::vector<bool> armed;
    int targetCount = 0, targetHits = 0;
    // Rooms count from one, so tables are read at room less one.
    int room = 1, awardEarned = 0;
    // The first fight is pending from the outset, as no change of rooms comes before it to arm it.
    bool sectionActive = false, sectionSetupPending = true;
    float pivotX = 0;
    RoomMaze maze;
    Summoner summoner;
    // The second sound is first heard after 2 seconds and the first after 35; later intervals are
    // drawn anew after each playing.
    std::array<float, 2> soundTimers{}, soundIntervals{35, 2};
};

}  // namespace

// The way in from outside, since the class itself is hidden in an unnamed namespace.
void RegisterStage31(ScriptRegistry& registry) { registry.Add<StageDirector31>(); }

}  // namespace cinder
