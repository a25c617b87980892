#include <array>

#include "game/directors/boss_stage_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/directors/summon.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr EnemyGroupId B = EnemyGroupId::B;
constexpr Wave kSummons{10, 4, 0, 0, B};
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, kSummons, 1, ArenaSection::End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, kSummons, 1, ArenaSection::End::Cleared},
};
// The rig's markers, the two fights' anchors and the sump's marker.
constexpr auto kStage35Wake = Join(
    std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigLimitsWake, kRigSparesWake,
    std::to_array<WakeLookup>({object::SectionAnchorNameA, object::SectionAnchorNameB, object::EventMarkerName35}));
constexpr ArenaStage kStage{
    .facts = {.number = 35,
              .firstStop = {0.0282f, kGroundY, -0.2959051f},
              .clearsBothGroups = true,
              .walkOutTo = Vector3{99, kGroundY, -0.2666858f},
              .walkOutKeepsFacing = true,
              .walkOutTime = 1.2f,
              .wake = kStage35Wake},
    .sections = kSections,
    .outroX = -0.15f,  // from the opened right wall
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.881606f, 0};
/// The stage reaches this far past the sump's marker.
constexpr float kPastSump = 2.31f;
constexpr Span kSumpReach{0.519717f, 0.7f};
constexpr PerDevice<float> kWayOn{0.517f, 0.6f, 0.6f, 0.6f};
constexpr Span kSpawnInterval{0.5f, 1.5f};
constexpr float kWallBand = 0.5f, kScatter = 0.5f;
constexpr SummonLook kSummon{.portalScale = 0.0009809104f,
                             .scalesXOnly = true,
                             .shift = 0.0225157f,
                             .effectY = 0.1849f,
                             .effectDepth = -0.0151912f,
                             .refusedEffectEnds = true};
constexpr Vector3 kFixedEffectPoint{0.238f, 0.535f, -0.167f};
constexpr int kAwardKills = 30, kAward = 11;
const SaveKey kAwardKey = save::AwardOnceKey(kAward);
constexpr float kTilesAway = 10, kTilesY = 0.5462562f;
constexpr float kGrateUp = 10, kGrateDown = 1.221f, kSluiceUp = 5, kSluiceDown = 0.126f;
constexpr float kBossAway = -5;
constexpr Vector2 kBossView{21.02f, -29.65f}, kPlainView{21, -29.82f};

/// Stage 35: the sump at the bottom of the gearworks. Drudges climb out of the floor in two halls; past them the
/// walkway sinks away into the mire, and the great bell that hangs over it wakes the Bell Colossus.
class StageDirector35 final : public BossStageDirector {
public:
    StageDirector35() : BossStageDirector(kStage) {}

    static void Describe(ScriptType<StageDirector35>& type) {
        using Self = StageDirector35;
        type.Include<BossStageDirector>();
        // Its own spawns, no fight to start by a cue, and no second camera target.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::ActivateSectionC, msg::FollowTargetB})
            type.Forget(none);
        type.Field("summonPrefab", &Self::summonPrefab);
        type.Field("nearPrefab", &Self::nearPrefab);
        type.Field("fixedEffectPrefab", &Self::fixedEffectPrefab);
        type.Field("tileA", &Self::tileA);
        type.Field("tileB", &Self::tileB);
        type.Field("screenSprite", &Self::screenSprite);
        type.Field("alphaCarrier", &Self::alphaCarrier);
        type.Field("eventAnimation", &Self::eventAnimation);
        type.Field("raisedObject", &Self::raisedObject);
        type.Field("fadeRenderers", &Self::fadeRenderers);
        type.Field("fadeRate", &Self::fadeRate);
        type.Field("screenFadeRate", &Self::screenFadeRate);
        type.Field("entranceMarker", &Self::entranceMarker);
        type.Field("liftedObject", &Self::liftedObject);
        type.Field("arenaProp", &Self::arenaProp);
        type.Field("arenaPropSprite", &Self::arenaPropSprite);
        type.On(msg::Awake, [](Self& self) {
            self.ArenaDirector::Awake();
            self.eventMarker = Require(object::EventMarkerName35);
        });
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // Its own step, so a fault in a fight does not stop the floor and the fades.
        type.On(msg::AfterUpdate, &Self::UpdateScenery);
        type.On(msg::StartMusic,
                [](Self& self) { return self.ThemeThenMusicRoutine(sound::MusicTrackC, sound::StageOpeningMusic); });
        type.On(msg::StartArenaChange, &Self::ArenaChangeRoutine);
        // The halls end themselves as their quotas fill; only the opening to the right comes by a cue.
        type.Forget(msg::SectionCleared);
        type.On(msg::SectionClearedFinal, &Self::OpenRight);
        type.On(msg::SpawnNear, &Self::SpawnNear);
        type.On(msg::SpawnFixedEffect, &Self::SpawnFixedEffect);
        // By their own names, and by the signals of the scene that start them: the bell broken, a mire hand gone,
        // the Colossus risen, its fall told step by step, and the result counted up.
        for (Message start : {msg::StartBossSequence, msg::ObjectBrokenMessage})
            type.On(start, &Self::BossSequenceRoutine);
        for (Message award : {msg::AwardOnce, msg::UnitDownMessage}) type.On(award, &Self::AwardOnce);
        for (Message shown : {msg::EntranceCueMessage, msg::ShowTopPanel}) type.On(shown, &Self::ShowBossPanel);
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        // The panel keeps no mode to set to 3: nothing of it would read one.
        for (Message score : {msg::SetLinkedScriptMode, msg::StageCueMessageF})
            type.On(score, [](Self&) { Require(tag::ResultPanelTag)->SendRequired(msg::ComputeScore); });
        type.On(msg::StageCueMessageA, &Self::FinishRoutine);
        for (Message hidden : {msg::StageCueMessageC, msg::HideTopPanel}) type.On(hidden, &Self::HideBossPanel);
        for (Message reset : {msg::ResetArenaChange, msg::Boss10FinalCueMessage})
            type.On(reset, &Self::ResetArenaChange);
        for (Message linked : {msg::StartLinkedScript, msg::DefeatEndCueMessage})
            type.On(linked, &Self::LinkedScriptRoutine);
        for (Message exit : {msg::StartExitOpening, msg::ResultDoneMessage})
            type.On(exit, [](Self& self) { return self.AftermathRoutine({.dropsHeld = false}); });
    }

private:
    using Self = StageDirector35;

    Routine IntroRoutine() {
        awardGiven = SaveApi::LoadOr(kAwardKey, 0);
        RequirePrefabs(pool::UnitPool, {nearPrefab});
        RequirePrefabs(pool::EffectPool, {summoner.portalPrefab, summoner.burstPrefab});
        RequirePrefabs(pool::UnitPool, {summonPrefab});
        RequirePrefabs(pool::EffectPool, {fixedEffectPrefab});
        arena.Set(Opened());
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        PlayMusic(sound::MusicTrackC, Restart::UnlessPlaying);
        PlayAmbience(sound::BattleAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        co_yield Seconds{1};
        co_yield HandOverRoutine();
    }

    /// From the start to a little past the sump.
    ArenaLayouts Opened() const {
        const float right = eventMarker->Position().x + kPastSump;
        return WallsAround({0.19f, right}, {0.347f, right - kNotchOutset});
    }

    void Update() {
        WidenCamera();
        RunSectionsAB();
        if (changePending && HeroX() >= eventMarker->Position().x) {
            changePending = false;
            StartRoutine(msg::StartArenaChange);
        }
        if (exitArmed && HeroX() >= arena.rightWall->Position().x + kStage.outroX) {
            StartRoutine(msg::StartOutro);
            tilesOn = exitArmed = false;
        }
    }

    void UpdateScenery() {
        if (tilesOn) kTiles.Follow(HeroX(), *tileA, *tileB);
        const float dt = Time::Delta();
        if (fadeRunning) {
            const float carried = alphaCarrier->LocalScale().x;
            if (screenSprite->color.a != carried) screenSprite->SetAlpha(carried);
            // Left to fall below nothing, as the look of the fade was tuned with it.
            fadeColour.a -= dt * fadeRate;
            for (const Ref<Renderer>& renderer : fadeRenderers) renderer->color = fadeColour;
        }
        if (screenFadingOut) {
            if (screenSprite->color.a > 0)
                screenSprite->color.a -= dt * screenFadeRate;
            else
                screenFadingOut = false;
        }
        if (propFadingIn) {
            if (arenaPropSprite->color.a < 1) {
                arenaPropSprite->color.a += dt;
            } else {
                arenaProp->SetLayer(layer::kProp);
                propFadingIn = false;
            }
        }
    }

    void SpawnTurn(Section, const ArenaSection& plan) override {
        if (!SpawnTick(spawnInterval)) return;
        if (HasRoom(plan.wave)) StartRoutine(SummonRoutine());
        spawnInterval = Random::Range(kSpawnInterval.left, kSpawnInterval.right);
    }

    /// Beside the hero, but never within half a step of a wall.
    Vector3 SpotNearHero() const {
        const float x = arena.NearOffWalls(HeroX(), kWallBand, Random::Range(-kScatter, kScatter));
        const Span depths = arena.SpawnDepths();
        return {x, kGroundY, Random::Range(depths.left, depths.right)};
    }

    Routine SummonRoutine() {
        return summoner.Summon(kSummon, SpotNearHero(), std::span(&summonPrefab, 1), hero, lastSummoned);
    }

    void SpawnNear() { lastNear = Pool(pool::UnitPool).Spawn(nearPrefab, SpotNearHero()); }

    void SpawnFixedEffect() {
        const auto turn = static_cast<float>(Random::Range(30, 150));
        lastFixedEffect = Pool(pool::EffectPool)
                              .Spawn(fixedEffectPrefab, kFixedEffectPoint, Quaternion::Euler(kTiltDegrees, 0, turn));
    }

    /// Goes by the flag read as the stage opened, not by the save as it stands now.
    void AwardOnce() {
        if (++awardCount < kAwardKills || awardGiven == 1) return;
        awardGiven = 1;
        SaveOrLog(kAwardKey, 1);
        stageState->ShowAward(kAward);
    }

    /// Both halls open the whole stage again.
    void SectionCleared(const ArenaLayouts&) override {
        for (SectionState& state : sections) state.active = false;
        ArenaDirector::SectionCleared(Opened());
    }

    /// The halls stop, and the right wall steps out.
    void OpenRight() {
        for (SectionState& state : sections) state.active = false;
        OpenRightWall();
    }

    /// The right wall steps out from where it stands, and the camera may follow it.
    void OpenRightWall() {
        arena.OpenRightBy(kWayOn);
        ShowWayOn(goSignB);
    }

    /// After the Colossus: the way out opens, and a hall still fighting goes on.
    void OpenWayOn() override {
        OpenRightWall();
        exitArmed = true;
    }

    /// The walkway sinks into the mire: the light dims, the floor goes, the walls close about the hero, and the
    /// bell comes into view between them.
    Routine ArenaChangeRoutine() {
        screenSprite->SetEnabled(true);
        eventAnimation->Play(clip::EffectStartClip);
        fadeRunning = true;
        liftedObject->SetLocalY(kSluiceUp);
        co_yield Seconds{3.6f};
        tileA->SetY(kTilesAway);
        tileB->SetY(kTilesAway);
        co_yield kNextFrame;
        fadeRunning = false;
        eventAnimation->Stop(clip::EffectStartClip);
        co_yield kNextFrame;
        arena.StopWidening();
        arena.Enclose(*hero, kSumpReach);
        middleX = arena.MiddleX();
        co_yield Seconds{2};
        arenaProp->SetX(middleX);
        propFadingIn = true;
    }

    /// Puts the hall back as it was before the sump opened.
    void ResetArenaChange() {
        StopRoutine(msg::StartArenaChange);
        fadeRunning = false;
        eventAnimation->Stop(clip::EffectStartClip);
        screenSprite->SetAlpha(0);
        screenSprite->SetEnabled(false);
        fadeColour.a = 1;
        for (const Ref<Renderer>& renderer : fadeRenderers) renderer->color = fadeColour;
        tileA->SetY(kTilesY);
        tileB->SetY(kTilesY);
        raisedObject->SetLocalY(kGrateDown);
        SetView(kPlainView);
        entranceMarker->SetX(kBossAway);
        liftedObject->SetLocalY(kSluiceDown);
    }

    void SetView(Vector2 view) const {
        cameraController->offset.y = view.x;
        cameraController->offset.z = view.y;
    }

    Routine BossSequenceRoutine() {
        co_yield Seconds{0.5f};
        entranceMarker->SendRequired(msg::StageButtonHighlightMessage);
        co_yield kNextFrame;
        StartRoutine(BossEntranceRoutine());
    }

    Routine BossEntranceRoutine() {
        PlayMusic(sound::BossMusic);
        entranceMarker->SetX(middleX);
        victoryActor->Object()->SetX(middleX);
        SetView(kBossView);
        screenFadingOut = true;
        co_yield Seconds{2};
        raisedObject->SetLocalY(kGrateUp);
        screenSprite->SetAlpha(0);
        screenSprite->SetEnabled(false);
    }

    /// After the Colossus has fallen: the hero's pose, then the count of the result.
    Routine LinkedScriptRoutine() {
        co_yield Seconds{1};
        StartRoutine(player->VictoryPose());
        co_yield Seconds{1.5f};
        PlayResult();
    }

    PrefabName summonPrefab, nearPrefab, fixedEffectPrefab;
    Summoner summoner{.portalPrefab = prefab::SummonEffectNameC, .burstPrefab = prefab::SummonEffectNameD};
    Ref<GameObject> lastSummoned, lastNear, lastFixedEffect;
    Ref<GameObject> eventMarker, tileA, tileB, alphaCarrier, raisedObject, entranceMarker, liftedObject, arenaProp;
    Ref<Sprite> screenSprite, arenaPropSprite;
    Ref<Animation> eventAnimation;
    std::vector<Ref<Renderer>> fadeRenderers;
    float fadeRate = 0, screenFadeRate = 0;
    Color fadeColour = kWhite;
    float spawnInterval = 1;
    int awardCount = 0, awardGiven = 0;
    bool changePending = true, tilesOn = true, fadeRunning = false, screenFadingOut = false, propFadingIn = false;
};

}  // namespace

void RegisterStage35(ScriptRegistry& registry) { registry.Add<StageDirector35>(); }

}  // namespace cinder
