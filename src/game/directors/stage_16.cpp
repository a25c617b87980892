/*
 * Runs a stage that opens with a boat landing, goes through arena fights and ends with the hero
 * running off. Constant tables give the base director its walls and sections, and overrides choose
 * what a section spawns. The intro starts the boat's script and then keeps its own fixed waits
 * beside the boat's tween. Intro and outro steer the same camera controller.
 */
#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr float kCommonShare = 0.9f;
// The order must match kSectionB, kSectionC and kSectionD, which index this table in the spawn
// messages and in SpawnFor.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {0, 0}, kCommonShare, End::Nothing},  // never started
    {object::SectionAnchorNameB, kUsualReach, {8, 4, 0.3f}, kCommonShare, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {10, 2, 2, 0, EnemyGroupId::B}, kCommonShare, End::ClearedFinal},
    {object::SectionAnchorNameD,
     kUsualReach,
     {8, 2, 0.8f},
     kCommonShare,
     End::Exit,
     {},
     {8, 2, 0.8f, 0, EnemyGroupId::B}},
};
// The second span lies 0.157 inside the first at both ends: 0.3 + 0.157 = 0.457 and 6.06 - 0.157 =
// 5.903. One layout serves the opening and both clears, so a clear gives back the opening bounds,
// not wider ones.
constexpr ArenaLayouts kLayouts = WallsAround({0.3f, 6.06f}, {0.457f, 5.903f});
constexpr ArenaStage kStage{
    .facts = {.number = 16, .clearsBothGroups = true, .leavesMissingEmpty = true},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 5.5f,
};

constexpr Hint kHint{66, {6.006f, 0.412f, -0.073f}, msg::SpawnParamMessageB};
constexpr LeapfrogTiles kTiles{{0.932f, 4.3f}, 1.23f, 0.06f};
constexpr float kMarkerX = 0.09121805f, kLandingX = 0.03125846f, kLandingZ = -0.4225117f;
constexpr float kMidSpread = 0.6f, kMidBackInset = 0.08f, kMidFrontInset = 0.06f;

/// The boat of stage 16's opening: it sails in while the camera pans, and puts the hero ashore.
class LandingBoat final : public Script {
public:
    static void Describe(ScriptType<LandingBoat>& type) {
        type.Field("landing", &LandingBoat::landing);
        type.Field("seconds", &LandingBoat::seconds);
        type.Field("departure", &LandingBoat::departure);
    }

    Routine SailInRoutine() {
        Tween::MoveTo(Object(), landing, {.time = seconds, .ease = Ease::QuadOut});
        // Waits as long as the tween takes, so the routine ends as the boat reaches its landing.
        co_yield Seconds{seconds};
    }

    /// Empty now, it turns back out to sea.
    void PutAshore() { Tween::MoveTo(Object(), departure, {.time = seconds, .ease = Ease::QuadIn}); }

private:
    Vector3 landing, departure;
    float seconds = 4;
};

/// Stage 16: a rope bridge over the sea, and three fights along it.
class StageDirector16 final : public ArenaDirector {
public:
    StageDirector16() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector16>& type) {
        using Self = StageDirector16;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        type.Field("enemyPrefabE", &Self::enemyPrefabE);
        type.Field("enemyPrefabF", &Self::enemyPrefabF);
        type.Field("enemyPrefabG", &Self::enemyPrefabG);
        type.Field("enemyPrefabH", &Self::enemyPrefabH);
        type.Field("midMarker", &Self::midMarker);
        type.Field("tileTracker", &Self::tileTracker);
        type.Field("tileRear", &Self::tileRear);
        type.Field("tileFront", &Self::tileFront);
        type.Field("introMarker", &Self::introMarker);
        type.Field("introActor", &Self::introActor);
        type.Field("tintMaterial", &Self::tintMaterial);
        type.Field("tintColourFrom", &Self::tintColourFrom);
        type.Field("tintColourTo", &Self::tintColourTo);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::SpawnA, [](Self& self) { self.SpawnFor(kSections[kSectionB]); });
        type.On(msg::SpawnAtMid, &Self::SpawnAtMid);
        type.On(msg::SpawnH, [](Self& self) { self.SpawnAlongside(kSections[kSectionD]); });
        type.On(msg::SpawnMixEF, [](Self& self) { self.SpawnFor(kSections[kSectionD]); });
        type.On(msg::FollowTargetA, &Self::FollowTargetA);
        type.On(msg::FollowTargetB, &Self::FollowTargetB);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::ShowHint, &Self::ShowOutroHint);
        type.On(msg::StartTintFlash, &Self::StartTintFlash);
        type.On(msg::ResetTint, [](Self& self) { self.tintMaterial->color = self.tintColourFrom; });
        type.On(msg::TintFlashStep, &Self::TintFlashStep);
        // No spawns but its own four.
        for (Message none : {msg::SpawnB, msg::SpawnC}) type.Forget(none);
    }

private:
    Routine IntroRoutine() {
        FindPools({pool::UnitPool, pool::StagePool});
        // Unlike the other arenas, a notched screen's camera stays put. The widening targets are left: every clear
        // sets them before the camera may widen.
        arena.Set(kStage.opening);
        PlayMusic(sound::StageMusic16);
        PlayAmbience(sound::StageAmbience);
        cameraController->follow = false;
        hero->Send(msg::IntroHeroMessageA);
        PlayUiClipB();
        co_yield Seconds{0.4f};
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{0.5f};
        AudioController::Play(sound::Stage16IntroSoundA);
        co_yield Seconds{2};
        // Follow sets the target, limits and speed but not the controller's follow flag, so that
        // is turned on separately.
        FollowTargetA();
        cameraController->follow = true;
        StartRoutine(introActor->SailInRoutine());
        introMarker->SetX(kMarkerX);
        AudioController::Play(sound::Stage16IntroSoundB);
        // The intro does not wait for the sail routine itself. With the default 4 seconds the boat
        // has lain still for 0.6 when this wait ends; a sail time above 4.8 would have PutAshore
        // start its move before the first one is done.
        co_yield Seconds{4.6f};
        hero->Send(msg::IntroHeroMessageB);
        co_yield Seconds{0.2f};
        introActor->PutAshore();
        hero->SetX(kLandingX);
        // Changes the depth alone: x is read back after SetX, and the height stays as it was.
        hero->SetPosition({hero->Position().x, hero->Position().y, kLandingZ});
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.2f};
        hero->Send(msg::IntroWalkEndMessage);
        // Input comes back 7.9 seconds in: 0.4 + 0.5 + 2 + 4.6 + 0.2 + 0.2.
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        co_yield Seconds{1};
        ShowControls();
    }

    void Update() {
        // The arena's update goes first, so the tiles are placed by the tracker's x as it stands
        // afterwards.
        ArenaDirector::Update();
        kTiles.Follow(tileTracker->Position().x, *tileRear, *tileFront);
    }

    void SpawnFor(const ArenaSection& plan) override {
        // Sections are told apart by address, so the plan must be an element of kSections itself.
        // A copy of C or D would match neither test and bring the ordinary pair, enemyPrefabA and
        // enemyPrefabB.
        if (&plan == &kSections[kSectionC]) return SpawnAtMid();
        const bool mixed = &plan == &kSections[kSectionD];
        lastSpawned = Spawn(plan.commonShare, mixed ? enemyPrefabE : enemyPrefabA, mixed ? enemyPrefabF : enemyPrefabB);
    }

    void SpawnAlongside(const ArenaSection&) override {
        CheckAtSpawn(pool::UnitPool, enemyPrefabH);
        lastSideSpawn = arena.SpawnAtFarWall(enemyPrefabH, HeroX(), middleX);
    }

    /// The shades come about the middle of the fight they join.
    void OnSectionClosed(Section) override { midMarker->SetX(middleX); }

    /// A shade comes up between the depth limits, a little short of either.
    void SpawnAtMid() {
        // A marker at x 3 gives a draw from 2.4 to 3.6. OnSectionClosed moves the marker, so it
        // has to run before the spawns of that fight.
        const float x = midMarker->Position().x + Random::Range(-kMidSpread, kMidSpread);
        const Span depths = arena.SpawnDepths();
        // The signs suit a left limit greater than the right one: limits of -0.2 and -0.5 give a
        // draw between -0.28 and -0.44.
        const float z = Random::Range(depths.left - kMidBackInset, depths.right + kMidFrontInset);
        CheckAtSpawn(pool::UnitPool, enemyPrefabG);
        lastMidSpawn = Pool(pool::UnitPool).Spawn(enemyPrefabG, {x, kGroundY, z});
    }

    void FollowTargetA() const { Follow(cameraTargetA, true, 0.5f); }
    void FollowTargetB() const { Follow(cameraTargetB, false, 2); }
    // Sets all four fields on each call, so nothing carries over from the target before. Target A
    // keeps the camera within its limits at speed 0.5; B lets it past them at speed 2.
    void Follow(Ref<GameObject> target, bool clamped, float speed) const {
        cameraController->clampToLimits = clamped;
        cameraController->lookAheadOn = false;
        cameraController->followSpeed = speed;
        cameraController->target = target;
    }

    /// No walk-out: the hero runs off by himself while the camera looks ahead.
    Routine OutroRoutine() {
        HideControlsRequired();
        PlayUiClipB();
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::ExitWalkMessage);
        FollowTargetB();
        co_yield Seconds{0.4f};
        AudioController::Play(sound::Stage16OutroSound);
        ShowOutroHint();
        co_yield Seconds{1.5f};
        // Comes 1.9 seconds after the controls go, 0.4 + 1.5, which is the time the hero has for
        // his run.
        StartRoutine(msg::StageClear);
    }

    void ShowOutroHint() {
        // An empty result leaves lastHint at the hint shown before.
        if (const Ref<GameObject> hint = ShowHint(kHint)) lastHint = hint;
    }

    void StartTintFlash() {
        // Ends a flash still running, so that two tweens never send TintFlashStep by turns. It
        // stops this object's other tweens too.
        Tween::StopTweens(Object());
        Tween::TweenValue(Object(), tintColourFrom, tintColourTo, msg::TintFlashStep, {.time = 0.05f});
    }

    /// Shows the colour of the step before: the flash runs one step late, and its last colour waits.
    void TintFlashStep(Color colour) {
        // Must come before the new colour is stored. For steps a, b and c the material shows the
        // held colour, then a, then b; c is held until the next flash begins.
        tintMaterial->color = tintColour;
        tintColour = colour;
    }

    PrefabName enemyPrefabE, enemyPrefabF, enemyPrefabG, enemyPrefabH;
    Ref<GameObject> lastSpawned, lastMidSpawn, lastSideSpawn, lastHint;
    Ref<GameObject> midMarker, tileTracker, tileRear, tileFront, introMarker;
    Ref<LandingBoat> introActor;
    Ref<Renderer> tintMaterial;
    Color tintColourFrom, tintColourTo, tintColour;
};

}  // namespace

void RegisterStage16(ScriptRegistry& registry) {
    registry.Add<LandingBoat>();
    registry.Add<StageDirector16>();
}

}  // namespace cinder
