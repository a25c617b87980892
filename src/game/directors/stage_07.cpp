/*
 * Runs the seventh stage as one script that the engine drives through messages. Describe ties each
 * message to a handler: Awake gathers the scene's objects, IntroRoutine plays the opening and
 * places the hero, and Update then checks his x position every frame. Passing a marker, or an
 * ArmSection cue for the second and third fights, makes a Section active, and Run encloses the
 * arena, opens casks, spawns enemies and ends the fight by comparing kill counts. The fights share
 * figureReleased, section4Flag and lastSpawned, so the order in which casks, doors and wall spawns
 * touch these matters.
 */
#include <array>
#include <utility>

#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"
#include "game/directors/stage_figure.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/hero_cues.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

// No audio controller; the hero's and his companion's prefabs first, the four section markers after the rig's.
constexpr ObjectName kSectionMarkers[] = {object::SectionMarker1, object::SectionMarker2, object::SectionMarker3,
                                          object::SectionMarker4};
// The four markers are spelled out again in this list, so a change to kSectionMarkers has to be
// made here too.
constexpr auto kStage07Wake =
    Join(std::to_array<WakeLookup>({kHeroPrefab, prefab::CompanionPrefab}), kControlsWake, kRigLimitsWake,
         std::to_array<WakeLookup>(
             {object::SectionMarker1, object::SectionMarker2, object::SectionMarker3, object::SectionMarker4}));
// emptiesStagePool is false here, and IntroRoutine despawns everything in pool::StagePool as its
// first step.
constexpr StageFacts kFacts{.number = 7, .emptiesStagePool = false, .exitRuns = false, .wake = kStage07Wake};
// The second pair of walls lies 0.157 inside the first at both ends: 0.447 - 0.29 and 7.34 -
// 7.183. The intro sets this layout, and each cleared fight opens the arena back to it.
constexpr ArenaLayouts kWholeRoad = WallsAround({0.29f, 7.34f}, {0.447f, 7.183f});
constexpr float kNotchCameraX = 0.33f;
constexpr float kNotchLeftInset = 0.655f;
constexpr float kCutsceneX = 2.090335f, kExitX = 7.773974f;

constexpr Hint kHintA{23, {0.9896f, 0.2754f, 0.0593f}, msg::SpawnParamMessageC, 2.1f};
constexpr Hint kHintB{75, {1.368f, 0.2754f, 0.0593f}, msg::SpawnParamMessageB, 2.1f};
constexpr Hint kHintC{24, {3.815845f, 0.3440008f, -0.3043872f}, msg::SpawnParamMessageB, 1.7f};
constexpr Hint kHintD{25, {3.815845f, 0.3440008f, -0.3043872f}, msg::SpawnParamMessageB, 2.1f};
// An offset, not a place: both hints built on it go through From with a position read when the cue
// comes, while hints A to D are shown at their fixed coordinates.
constexpr Vector3 kOverDoor{-0.151249f, 0.146823f, 0.0635786f};
// The door's hint is told no tail, and keeps the bubble's own.
constexpr Hint kDoorHint{26, kOverDoor, {}, 1.4f};
constexpr Hint kHintE{26, kOverDoor, msg::SpawnParamMessageB, 0.96f};

constexpr Vector3 kCompanionAt{0.1595413f, 0.05441738f, -0.08815417f};
// Its x is about 0.42 past kCutsceneX, so a hero stopped at the trigger still walks forward to
// reach it.
constexpr Vector3 kCutscenePlace{2.5083399f, kGroundY, -0.2959051f};

/// Stage 7: the cooperage road. Casks along the road burst open one by one, each with a cooper inside, and the
/// storehouse doors let out more; four fights to the far gate.
class StageDirector07 final : public StageDirector {
public:
    StageDirector07() : StageDirector(kFacts) {}

    // The quoted field names are separate from the members they fill, as with "enemyPrefabA" and
    // prefabA. A member can be renamed freely, but data that refers to a quoted name depends on
    // that spelling.
    static void Describe(ScriptType<StageDirector07>& type) {
        using Self = StageDirector07;
        type.Include<StageDirector>();
        type.Field("introEnabled", &Self::introEnabled);
        type.Field("enemyPrefabA", &Self::prefabA);
        type.Field("enemyPrefabB", &Self::prefabB);
        type.Field("groupCPrefab", &Self::prefabC);
        type.Field("figurePrefab", &Self::figurePrefab);
        type.Field("figures", &Self::figures);
        type.Field("section3Target", &Self::section3Target);
        type.Field("propA", &Self::propA);
        type.Field("propB", &Self::propB);
        type.Field("entranceObjectA", &Self::entranceA);
        type.Field("entranceObjectB", &Self::entranceB);
        type.Field("cameraTargetA", &Self::cameraTargetA);
        type.Field("middleMarker", &Self::middleMarker);
        type.Field("heroClipA", &Self::heroClipA);
        type.Field("heroClipB", &Self::heroClipB);
        type.Field("figureReleased", &Self::figureReleased);
        type.Field("section4Flag", &Self::section4Flag);

        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::WalkArrivedMessage, &Self::GiveControl);
        // Cue numbers count from one and sections from zero, so ArmSection 2 arms sections[1]. The
        // handler only raises the flag; the walls and casks are set up by Run on the next pass of
        // Update.
        type.On(msg::ArmSection.Numbered(2), [](Self& self) { self.sections[1].active = true; });
        type.On(msg::ArmSection.Numbered(3), [](Self& self) { self.sections[2].active = true; });
        // The covered cart, once broken open, lets the last fight end.
        for (Message flag : {msg::SetSection4Flag, msg::RelayTriggeredMessage})
            type.On(flag, [](Self& self) { self.section4Flag = true; });
        type.On(msg::PlacePlayer, [](Self& self) {
            self.hero->Send(msg::WalkToMessage, kCutscenePlace);
            self.hero->Send(msg::FaceOnArrivalMessage, false);
        });
        DescribeCutsceneCues(type);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::FollowTargetA, [](Self& self) { self.FollowTarget(self.cameraTargetA, 3.0f); });
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
        type.On(msg::SpawnAtEntranceA, [](Self& self) { self.SpawnAtEntrance(*self.entranceA); });
        type.On(msg::SpawnAtEntranceB, [](Self& self) {
            // The hint is placed from the new cooper's position and is given the cooper as its
            // second argument, whereas hint E below uses the door for both.
            const Ref<GameObject> spawned = self.SpawnAtEntrance(*self.entranceB);
            ShowHint(kDoorHint.From(spawned->Position()), spawned);
        });
        type.On(msg::HideProps, &Self::HideProps);
        constexpr std::pair<Message, SoundId> kEventSounds[] = {
            {msg::PlaySoundA, sound::EventSoundA}, {msg::PlaySoundB, sound::EventSoundB},
            {msg::PlaySoundC, sound::EventSoundC}, {msg::PlaySoundD, sound::EventSoundD},
            {msg::PlaySoundE, sound::EventSoundE}, {msg::PlaySoundF, sound::EventSoundF}};
        // Each handler copies its sound, because the loop's binding is gone by the time a cue
        // arrives.
        for (const auto& [cue, sound] : kEventSounds) type.On(cue, [sound](Self&) { AudioController::Play(sound); });
        type.On(msg::SpawnHintC, [](Self&) { ShowHint(kHintC); });
        type.On(msg::SpawnHintD, [](Self&) { ShowHint(kHintD); });
        type.On(msg::SpawnHintE, [](Self& self) { ShowHint(kHintE.From(self.entranceB->Position()), self.entranceB); });
        // Lets the road go of its scenery; a cue that needs any of it afterwards stops where it reaches for it.
        type.On(msg::ReleaseReferences, [](Self& self) {
            // middleMarker, section3Target and the section markers are left out of this release,
            // since Update and Run still read them during later fights.
            self.cutscene = {};
            self.goSignA = self.sceneExitTarget = self.goSignB = {};
            self.figures = {};
            self.companionFigure = {};
            self.entranceA = self.entranceB = self.propA = self.propB = {};
        });
    }

private:
    // A fight goes from waiting (inactive, setup pending) to running (active, setup done) to over
    // (inactive, setup done). Nothing sets setupPending back to true, so a fight's opening casks
    // are started once.
    struct Section {
        int end;  ///< Spawned and killed, in the main group.
        bool active = false, setupPending = true;
    };

    // The doors come after the section markers, just before the hero is made.
    void FindBeforeHero() override {
        // SpawnAtEntrance and the hint cues dereference the doors without a test, so a missing one
        // is reported here at load instead of in the middle of a fight.
        if (!entranceA || !entranceB) throw Error("the cooperage road has no storehouse door");
    }

    void Awake() {
        // The storehouse's cut-scene is the first thing the road looks for, before the hero's prefab.
        if (!cutscene) throw Error("the cooperage road has no cut-scene");
        StageDirector::Awake();
        // markers[i] is the start line of sections[i], so the order of kSectionMarkers decides
        // which fight each marker begins.
        for (int i = 0; i < 4; ++i) markers[i] = Require(kSectionMarkers[i]);
        // The companion's prefab is picked by the hero's index, so each playable hero needs a
        // matching numbered prefab.
        const Ref<GameObject> companion = Instantiate(prefab::CompanionPrefab.Numbered(stageState->heroIndex),
                                                      kCompanionAt, Quaternion::Euler({35, 0, 0}));
        companionFigure = companion->GetInChildren<BoneAnimation>();
    }

    // Everything up to the introEnabled test runs before the first wait, so pools, clips, walls
    // and sound are ready whether or not the intro plays. With the intro on, the waits add up to
    // shakes at 2.96 and 8.81 seconds, the hero's walk at 10.3 and introDone at 11.8.
    Routine IntroRoutine() {
        Pool(pool::StagePool).DespawnAll();
        const Ref<Animation> heroClips = hero->Add<Animation>();
        // Clips are stored under fixed names, and the Play calls below find them by those names,
        // whatever clips the stage's data supplies.
        heroClips->AddClip(heroClipA, clip::HeroIntroClipName);
        heroClips->AddClip(heroClipB, clip::FigureReleaseClipB);
        RequirePrefabs(pool::UnitPool, {prefabA, prefabB, prefabC, figurePrefab});
        RequirePrefabs(pool::StagePool, {prefab::HintPrefab});
        arena.Set(kWholeRoad);
        if (stageState->deviceClass == DeviceClass::PhoneNotch) cameraController->Object()->SetX(kNotchCameraX);
        PlayAmbience(sound::BattleAmbience);
        PlayMusic(sound::StageMusicA);
        // Both branches below turn following back on just before the hero's walk; a new branch
        // must do so too, or the camera stays where it is.
        cameraController->follow = false;
        companionFigure->Play(clip::IdleClip);
        // Figures 0, 2 and 4 play one idle clip and 1, 3 and 5 the other. All six must be present,
        // as none is tested before use.
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures[i]->Play(i % 2 == 0 ? clip::IdleClip : clip::FigureIdleClipB);
        if (introEnabled) {
            PlayUiClipB();
            AudioController::Play(sound::IntroStartSound);
            // Started alongside, not awaited, so the sounds run on their own clock while this
            // routine goes on with its waits.
            StartRoutine(IntroSoundRoutine());
            co_yield Seconds{0.4f + 1.7f};
            companionFigure->Play(clip::CompanionClipA);
            co_yield Seconds{0.86f};
            cameraController->Shake();
            co_yield Seconds{4.9f};
            heroClips->Play(clip::HeroIntroClipName);
            co_yield Seconds{0.95f};
            cameraController->Shake();
            co_yield Seconds{1.49f};
            cameraController->follow = true;
            companionFigure->Play(clip::CompanionClipB);
            hero->Send(msg::IntroWalkMessage);
            heroClips->Play(clip::FigureReleaseClipB);
            PlayUiClipA();
            co_yield Seconds{1.5f};
            stageState->introDone = true;
        } else {
            co_yield Seconds{0.4f};
            cameraController->follow = true;
            hero->Send(msg::IntroWalkMessage);
        }
        hero->Send(msg::IntroWalkEndMessage);
        // The hero starts beyond the left wall, out of view: control given there would snap him onto the wall (a
        // plainly wrong result), so it comes once he has walked in.
        StageDirector::PlacePlayer();
    }

    // Each wait counts from the previous beat, which puts the sounds at 0.4, 2.95, 4.57, 6.07,
    // 8.82 and 10.31 seconds. Those at 2.95 and 8.82 fall on the camera shakes and the last on the
    // start of the walk. Only the numbers keep the two routines in step, so a wait changed in
    // IntroRoutine needs the same change here.
    Routine IntroSoundRoutine() const {
        struct Beat {
            float wait;
            SoundId sound;
        };
        static constexpr Beat kBeats[] = {{0.4f, sound::IntroSoundA},      {2.55f, sound::IntroSoundB},
                                          {1.62f, sound::FigureWakeSound}, {1.5f, sound::IntroSoundA},
                                          {2.75f, sound::IntroSoundB},     {0, sound::IntroSoundC},
                                          {0, sound::IntroSoundD},         {1.49f, sound::FigureWakeSound}};
        for (const Beat& beat : kBeats) {
            // A zero wait does not yield at all, so IntroSoundB, C and D all start in the same
            // frame.
            if (beat.wait > 0) co_yield Seconds{beat.wait};
            AudioController::Play(beat.sound);
        }
    }

    void Update() {
        // introGate makes this happen once, on the first frame the hero stands at or past
        // kCutsceneX. The go signs are used here, so ReleaseReferences must not come earlier.
        if (introGate && HeroX() >= kCutsceneX) {
            goSignA->Get<Renderer>()->SetEnabled(false);
            goSignB->Get<Renderer>()->SetEnabled(false);
            PlayCutscene();
            introGate = false;
        }
        WidenCamera();
        for (int i = 0; i < 4; ++i) {
            Section& section = sections[i];
            // Worked out afresh for each section, so when the third fight starts in this pass the
            // fourth cannot start behind it, even if the hero is past both markers. The first
            // fight is not part of the test.
            const bool laterIdle = !sections[1].active && !sections[2].active && !sections[3].active;
            // The second fight starts only when the storehouse cut-scene says so.
            if (i != 1 && laterIdle && section.setupPending && HeroX() >= markers[i]->Position().x)
                section.active = true;
            if (section.active) Run(i);
        }
        WatchExit(kExitX);
    }

    // Called every frame while the fight is active. The first call does the setup, later ones only
    // spawn and test for the end.
    void Run(int i) {
        Section& section = sections[i];
        arena.StopWidening();
        if (section.setupPending) {
            // The walls must be placed first: MiddleX is taken from them, and middleMarker then
            // decides which wall counts as far from the hero.
            arena.Enclose(*markers[i], kUsualReach, kNotchLeftInset);
            middleMarker->SetX(arena.MiddleX());
            StartOpening(i);
            section.setupPending = false;
        }
        if (SpawnTick()) SpawnTurn(i);
        const EnemyGroup& enemies = Enemies();
        // Both counts have to reach the total. Killing everyone present is not enough while some
        // are still to come.
        if (enemies.spawnedCount < section.end || enemies.killedCount < section.end) return;
        // The stevedore is counted in a group of its own, so the third fight needs eleven kills in
        // the main group and one here.
        if (i == 2 && (Stevedores().spawnedCount < 1 || Stevedores().killedCount < 1)) return;
        section.active = false;
        SectionCleared();
        if (i == 2) section3Target->SetLayer(layer::kTarget);
        if (i == 3) exitArmed = true;
    }

    /// The casks that open each fight: the first and third fights have two, a second apart.
    void StartOpening(int i) {
        // Rows are fights and values are indexes into figures; -1 means no second cask. Each of
        // the six figures is used once.
        constexpr std::array<std::array<int, 2>, 4> kFightCasks{{{0, 1}, {2, -1}, {3, 4}, {5, -1}}};
        const auto [first, second] = kFightCasks[i];
        StartRoutine(CaskRoutine(first));
        if (second >= 0) StartRoutine(SecondCaskRoutine(second));
    }

    Routine SecondCaskRoutine(int cask) {
        co_yield Seconds{1};
        co_yield CaskRoutine(cask);
    }

    void SpawnTurn(int i) {
        const EnemyGroup& enemies = Enemies();
        // Both limits are inclusive and tested before the spawn, so room(9, 2) lets the tenth
        // enemy in and brings the number alive to three at most.
        const auto room = [&](int spawned, int alive) {
            return enemies.spawnedCount <= spawned && enemies.aliveCount <= alive;
        };
        switch (i) {
            case 0:
                // The walls wait until the group has its first enemy, which leaves the opening to
                // the casks.
                if (enemies.spawnedCount >= 1 && room(9, 2)) WallSpawn();
                break;
            case 1:
                // Until the cask is released the walls stop at 10 of the 11, keeping the last
                // place for its cooper. After the release they may fill the total themselves.
                if (room(figureReleased ? 10 : 9, 3)) WallSpawn();
                break;
            case 2:
                // Two casks open this fight, so the walls stop at 9 of 11 until figureReleased is
                // set.
                if (room(figureReleased ? 10 : 8, 2)) WallSpawn();
                // The spawned count limits this to a single stevedore, and only after a cask has
                // been released.
                if (figureReleased && Stevedores().spawnedCount <= 0 && Stevedores().aliveCount <= 0) SpawnC();
                break;
            default:
                // While the two flags agree the walls may bring the count to 15, the fight's
                // total. While they differ the walls stop at 14: with the cask released and
                // section4Flag still down, the last place stays open until the flag is raised.
                if (room(figureReleased == section4Flag ? 14 : 13, 3)) WallSpawn();
        }
    }

    EnemyGroup& Stevedores() const { return stageState->groupC; }

    void WallSpawn() {
        const bool common = Random::Value() >= 0.5f;
        const Ref<GameObject> spawned =
            arena.SpawnAtFarWall(common ? prefabA : prefabB, HeroX(), middleMarker->Position().x);
        // A prefabB spawn leaves lastSpawned pointing at the earlier unit.
        if (common) lastSpawned = spawned;
    }

    void SpawnC() {
        // Picks the wall on the other side of the middle from the hero: with the middle at 4, a
        // hero at 4.5 gets the left wall. A hero exactly on the middle gets the right one.
        const GameObject& wall = HeroX() > middleMarker->Position().x ? *arena.leftWall : *arena.rightWall;
        lastSpawned = arena.SpawnAt(prefabC, wall);
    }

    void SectionCleared() {
        // Lowered for the next fight, whose wall limits must again hold places back until its own
        // cask opens.
        figureReleased = false;
        ShowWayOn(goSignA);
        arena.Open(kWholeRoad);
    }

    /// A cask rattles, then bursts, and the cooper inside jumps down.
    Routine CaskRoutine(int i) {
        // CaskRoutine is a plain function that returns another routine, so its locals are gone
        // before the cask stirs; i is captured by value for that reason. Only the first fight's
        // two casks have hints.
        const auto stirred = [i] {
            if (i == 0) ShowHint(kHintA);
            if (i == 1) ShowHint(kHintB);
        };
        // lastSpawned goes in by address, so the routine can see units spawned after this call.
        return FigureReleaseRoutine(i, figures[i], figurePrefab, figureReleased, stirred, &lastSpawned);
    }

    Ref<GameObject> SpawnAtEntrance(GameObject& entrance) {
        entrance.Send(msg::EntranceMessage);
        // The cooper comes straight from the pool at the door's own position, without the arena's
        // choice of wall or the limits in SpawnTurn.
        lastSpawned = Pool(pool::UnitPool).Spawn(prefabA, entrance.Position());
        entrance.FindChild(object::EntranceDoor)->Get<Renderer>()->SetEnabled(false);
        return lastSpawned;
    }

    /// Once only: a second call finds no props and stops there.
    void HideProps() {
        // ReleaseReferences empties these same two props, so this cue has to come before it.
        propA->Send(msg::EntranceMessage);
        propB->Send(msg::EntranceMessage);
        propA->FindChild(object::PropPart)->Get<Renderer>()->SetEnabled(false);
        propB->FindChild(object::PropPart)->Get<Renderer>()->SetEnabled(false);
        propA = propB = {};
    }

    bool introEnabled = false, introGate = true;
    PrefabName prefabA, prefabB, prefabC, figurePrefab;
    std::array<Ref<BoneAnimation>, 6> figures;
    std::array<Ref<GameObject>, 4> markers;
    // Totals for each fight. The highest limits in SpawnTurn are one below them (9, 10, 10 and
    // 14), so the two must change together: a total raised alone could leave a fight waiting for
    // enemies that the walls never send.
    std::array<Section, 4> sections{{{10}, {11}, {11}, {15}}};
    Ref<GameObject> section3Target, propA, propB, entranceA, entranceB, cameraTargetA, middleMarker;
    Ref<BoneAnimation> companionFigure;
    /// The latest of the common coopers, the stevedore, the doors' and the casks' coopers: a cask's release cues go
    /// to whoever it holds a frame after its cooper came.
    Ref<GameObject> lastSpawned;
    ClipName heroClipA, heroClipB;
    // figureReleased is lowered after each fight, while section4Flag stays up once raised.
    bool figureReleased = false, section4Flag = false;
};

}  // namespace

// The class is local to this source file, so this function is how the rest of the program gets at
// it.
void RegisterStage07(ScriptRegistry& registry) { registry.Add<StageDirector07>(); }

}  // namespace cinder
