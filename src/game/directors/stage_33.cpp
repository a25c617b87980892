/*
 * Runs one arena stage from a staged opening to the walk-out. The opening is a timed routine that
 * starts others beside itself for the bursts, the strike run and the drop-ins, and the drop-ins
 * switch the first section on when they finish. SpawnTurn then feeds the section in play from the
 * wave table, one random wait after another. SectionCleared sets the group counts back between
 * fights, which the last fight's first phase relies on. Describe binds the scene objects and
 * prefabs by name and ties messages to the methods, so routines can be started by message as well
 * as by direct call.
 */
#include <array>

#include "game/combat/effects.h"
#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/directors/summon.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/hero.h"
#include "game/names/scene_objects.h"
#include "platform/engine/animation.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

using End = ArenaSection::End;
constexpr EnemyGroupId A = EnemyGroupId::A, B = EnemyGroupId::B, C = EnemyGroupId::C;

// Rows stand in the order of SpawnTurn's cases, and a row must change together with its case. The
// first braced group is the wave and the last is what runs alongside it. Side spawns are checked
// against group A, small summons against B and large ones against C, so the third row's wave is
// the large summon while in the fourth the large one is the extra.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {20, 5, 0, 0, B}, 1, End::Exit},  // opened by the last drop-in
    {object::SectionAnchorNameB, kUsualReach, {10, 2, 0, 0, A}, 1, End::ClearedFinal, {}, {15, 4, 0, 0, B}},
    {object::SectionAnchorNameC, kUsualReach, {1, 1, 0, 0, C}, 1, End::ClearedFinal, {}, {15, 5, 0, 0, B}},
    {object::SectionAnchorNameD, kUsualReach, {22, 5, 0, 0, B}, 1, End::Exit, {}, {2, 1, 0, 0, C}},
};
constexpr ArenaLayouts kOpen = WallsAround({0.19f, 8.13f}, {0.347f, 7.973f});
// The effects' controller first, then the usual.
constexpr auto kStage33Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag2, tag::AudioControllerTag, kHeroPrefab}), kControlsWake,
         kRigWake);
constexpr ArenaStage kStage{
    .facts = {.number = 33, .clearsBothGroups = true, .wake = kStage33Wake},
    .opening = kOpen,
    .cleared = kOpen,
    .clearedFinal = kOpen,
    .sections = kSections,
    .outroX = 7.36608f,
};

// The first pair reaches a billion units either way while the walls stand between 0.19 and 8.13,
// so as a range it cannot bind on this stage.
constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 3.235638f, 0};
// Bounds in seconds for the wait drawn at the end of each spawn turn. The very first wait is not
// drawn: it is the 1 that spawnInterval starts with.
constexpr Span kSpawnInterval{0.7f, 2.5f};
// The last fight lets its first ten down from above, four at most standing, before it summons.
constexpr int kDropsFromAbove = 10, kAboveAtOnce = 4;
constexpr float kAboveY = 0.3981766f, kStrikeZ = -0.292f, kStrikeRise = 0.06f;
constexpr Vector3 kTilt{35, 0, 0};
// Differs from kDropInSummon only in refusedEffectEnds; the portal is the same size.
constexpr SummonLook kSmallSummon{.portalScale = 0.00098f, .refusedEffectEnds = true};
constexpr SummonLook kLargeSummon{
    .portalScale = 0.0012f, .besidePortal = {{-0.0097f, -0.017f, 0.01618f, 0.0107f}}, .refusedEffectEnds = true};
// Mends a plainly wrong result: a drop-in whose portal or burst a full pool refuses would end the drop-ins with an
// error, and the first fight, which only they open, would never come; such an effect is left out instead.
constexpr SummonLook kDropInSummon{.portalScale = 0.00098f};
constexpr Vector3 kNotchOutroTarget{7.994f, 0.256f, -0.263f};
constexpr float kOutroZ = -0.2666858f;

/// Stage 33: the gearworks' warden calls lightning down on a tinker, and his drudges drop in through the floor.
class StageDirector33 final : public ArenaDirector {
public:
    StageDirector33() : ArenaDirector(kStage) {}

    // Include has to come before Forget, which takes handlers back out of what the base has just
    // brought in. The field names are the keys the scene's data is bound by, so renaming a string
    // breaks the binding even though the code still compiles.
    static void Describe(ScriptType<StageDirector33>& type) {
        using Self = StageDirector33;
        type.Include<ArenaDirector>();
        // One spawn of its own, and no third fight to start by a cue.
        for (Message none : {msg::SpawnB, msg::SpawnC, msg::ActivateSectionC}) type.Forget(none);
        type.Field("sidePrefab", &Self::sidePrefab);
        type.Field("prefabB", &Self::prefabB);
        SummonCast::Fields<Self, &Self::cast>(type);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("cameraTargetD", &Self::cameraTargetD);
        type.Field("tileA", &Self::tileA);
        type.Field("tileB", &Self::tileB);
        type.Field("outroGroundHeight", &Self::outroGroundHeight);
        type.Field("introAnchor", &Self::introAnchor);
        type.Field("figureA", &Self::figureA);
        type.Field("figureB", &Self::figureB);
        type.Field("introClipAnimation", &Self::introClipAnimation);
        type.Field("strikePoint", &Self::strikePoint);
        type.Field("dropPoints", &Self::dropPoints);
        type.On(msg::Start, &Self::IntroRoutine);
        // The floor's own step, after every `Update`, so that a fault in a fight does not stop it.
        for (Message tiles : {msg::AfterUpdate, msg::ScrollTiles}) type.On(tiles, &Self::ScrollTiles);
        type.On(msg::StartOutro, &Self::OutroRoutine33);
        type.On(msg::SpawnA, [](Self& self) { self.SpawnAbove(); });
        type.On(msg::FollowTargetC, &Self::FollowTargetC);
        type.On(msg::FollowTargetD, [](Self& self) { self.FollowTarget(self.cameraTargetD, kTargetFollowSpeed); });
        // Stepped by the tween in OutroRoutine33: each step writes the height in between straight
        // into the player's ground level.
        type.On(msg::SetHeroGroundHeight, [](Self& self, float height) { self.player->groundY = height; });
        type.On(msg::StartStrikeRun, &Self::StrikeRunRoutine);
        type.On(msg::SpawnStrike, &Self::SpawnStrike);
        type.On(msg::StartDropIns, &Self::DropInRoutine);
        type.On(msg::RandomCameraShake, &Self::RandomCameraShake);
        type.On(msg::StartSummonSmall, &Self::SummonSmallRoutine);
        type.On(msg::StartSummonLarge, &Self::SummonLargeRoutine);
        type.On(msg::SpawnSide, &Self::SpawnSide);
        type.On(msg::StartBursts, &Self::BurstRoutine);
        type.On(msg::SpawnBurst, &Self::SpawnBurst);
        type.On(msg::SpawnFlare, &Self::SpawnFlare);
    }

private:
    Routine IntroRoutine() {
        RequirePrefabs(pool::StagePool, {prefab::StrikeEffectNameA, prefab::StrikeEffectNameB});
        RequirePrefabs(pool::EffectPool, {prefab::BeamEffectName});
        RequirePrefabs(pool::StagePool, {prefab::FlashEffectName, prefab::ImpactEffectName, prefab::FinishEffectName});
        RequirePrefabs(pool::UnitPool, {sidePrefab, prefabB});
        RequirePrefabs(pool::EffectPool, {cast.summoner.portalPrefab, cast.summoner.burstPrefab});
        RequirePrefabs(pool::UnitPool, {cast.small[0], cast.small[1], cast.small[2], cast.large});
        OpenArena();
        // Moved once here, so that the outro and msg::FollowTargetD can both follow this target
        // later without asking about the device again.
        if (stageState->deviceClass == DeviceClass::PhoneNotch) cameraTargetD->SetLocalPosition(kNotchOutroTarget);
        PlayMusic(sound::BackgroundAudioA);
        PlayAmbience(sound::BattleAmbience);
        cameraController->follow = false;
        PlayUiClipB();
        co_yield Seconds{0.05f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        cameraController->follow = true;
        introClipAnimation->Play(clip::Stage33IntroClip);
        figureB->Play(clip::FigureClipA);
        co_yield Seconds{1.3f};
        AudioController::Play(sound::IntroCueSoundA);
        co_yield Seconds{3.7f};
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        co_yield Seconds{1};
        figureB->CrossFade(clip::StandClip);
        // Runs beside the opening rather than holding it up: the four bursts take 0.66 seconds,
        // well within the 1.5 second wait below.
        StartRoutine(BurstRoutine());
        AudioController::Play(sound::IntroSound33A);
        co_yield Seconds{1.5f};
        figureA->Play(clip::HeroActionNameA);
        co_yield Seconds{0.54f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        // The run lasts 2.2 seconds, and the waits up to FigureClipB add up to 2.53, so the
        // lightning is over before that clip begins. Lengthening the run means checking these
        // waits too.
        StartRoutine(StrikeRunRoutine());
        figureB->Play(clip::SpecialMoveNameC);
        co_yield Seconds{1.33f};
        figureA->Play(clip::StandClip);
        co_yield Seconds{1.2f};
        figureB->Play(clip::FigureClipB);
        co_yield Seconds{0.8f};
        AudioController::Play(sound::IntroCueSoundC);
        co_yield Seconds{1.4f};
        FollowTargetC();
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{0.4f};
        figureA->Play(clip::FigureClipC);
        co_yield Seconds{0.6f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        co_yield Seconds{1.5f};
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        co_yield Seconds{0.6f};
        SpawnFlare();
        AudioController::Play(sound::IntroSound33B);
        co_yield Seconds{1};
        figureA->Play(clip::HeroActionNameB);
        co_yield Seconds{0.42f};
        AudioController::Play(sound::EffectSoundA);
        co_yield Seconds{0.13f};
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.2f};
        // Section A opens only when this routine ends. With five drop points its 0.3 second waits
        // alone make 1.5 seconds, so the controls, shown 1.3 seconds from here, are up before the
        // first fight.
        StartRoutine(DropInRoutine());
        co_yield Seconds{0.8f};
        PlayUiClipA();
        co_yield Seconds{0.5f};
        ShowControls();
        // Goes last because SpawnBurst and SpawnFlare place their effects by this anchor, and
        // neither may be called once it is gone. The flare hangs under one of its children for 1
        // second and was spawned about 3 seconds ago, so its time is up well before this.
        introAnchor->Destroy();
    }

    void FollowTargetC() const {
        FollowTarget(cameraTargetC, kTargetFollowSpeed);
        // Set after the call above, so the clamp holds whatever FollowTarget does to it.
        cameraController->clampToLimits = true;
    }

    /// The one clock of every fight; each turn draws the wait for the next.
    void SpawnTurn(Section section, const ArenaSection& plan) override {
        // Leaving here keeps the current wait as it is. Drawing a new one on every call would keep
        // moving the moment the next turn falls due.
        if (!SpawnTick(spawnInterval)) return;
        switch (section) {
            case kSectionA:
                if (HasRoom(plan.wave)) StartRoutine(SummonSmallRoutine());
                break;
            case kSectionB:
                // The two checks are independent, so one turn can bring both a side spawn and a
                // small summon.
                if (HasRoom(plan.wave)) SpawnSide();
                if (HasRoom(plan.alongside)) StartRoutine(SummonSmallRoutine());
                break;
            case kSectionC:
                if (HasRoom(plan.wave)) StartRoutine(SummonLargeRoutine());
                if (HasRoom(plan.alongside)) StartRoutine(SummonSmallRoutine());
                break;
            case kSectionD:
                // Until ten of group B have been spawned, the break below keeps every summon back,
                // even on a turn that spawns nothing. With six spawned and four standing, for
                // example, the turn passes idle and a new wait is drawn. The small summons that
                // follow belong to the same group, so its count carries on from ten instead of
                // starting over.
                if (stageState->groupB.spawnedCount < kDropsFromAbove) {
                    if (stageState->groupB.aliveCount < kAboveAtOnce) SpawnAbove();
                    break;
                }
                if (HasRoom(plan.wave)) StartRoutine(SummonSmallRoutine());
                if (HasRoom(plan.alongside)) StartRoutine(SummonLargeRoutine());
                break;
        }
        // Reached by every case, including the early break in the last one, but only on turns that
        // were due.
        spawnInterval = Random::Range(kSpawnInterval.left, kSpawnInterval.right);
    }

    // Not a coroutine itself: it hands the cast's own routine to the caller, who has to start it.
    Routine SummonSmallRoutine() { return cast.SmallNear(kSmallSummon, arena, hero); }
    Routine SummonLargeRoutine() { return cast.LargeNear(kLargeSummon, arena, hero); }

    // kTiles is constant, so whatever changes between calls lies in the hero's position and the
    // two tiles.
    void ScrollTiles() { kTiles.Follow(HeroX(), *tileA, *tileB); }

    /// Every end opens the whole stage again and starts all three counts afresh.
    void SectionCleared(const ArenaLayouts& layouts) override {
        // The base call handles the layouts; the line after it adds group C. Without that, the
        // large one summoned in the third fight would still be in the count when the fourth looks
        // for room in the same group.
        ArenaDirector::SectionCleared(layouts);
        stageState->groupC.spawnedCount = stageState->groupC.killedCount = 0;
    }

    void SpawnSide() { lastSpawned = arena.SpawnAtOneFarWall(sidePrefab, HeroX(), middleX); }
    // Chooses its wall from the same values as SpawnSide, but starts the enemy at kAboveY.
    // SpawnTurn limits these by group B's counts.
    void SpawnAbove() { lastSpawned = arena.SpawnAtOneFarWall(prefabB, HeroX(), middleX, kAboveY); }

    /// Five drudges drop in, each on a stroke of lightning; the first fight opens with the last.
    Routine DropInRoutine() {
        // Mends a plainly wrong result: an effect that a full pool refuses would end the drop-ins with an error, and
        // the first fight, which only they open, would never come; such an effect is left out instead.
        SpawnPool& stagePool = Pool(pool::StagePool);
        // The loop holds its place in dropPoints across the waits, so the list must not change
        // while the routine runs.
        for (const Ref<GameObject>& point : dropPoints) {
            Vector3 spot = point->Position();
            // Only x is brought inside the arena; the point's own height and depth are kept.
            spot.x = SummonSpot{}.Inside(arena, spot.x);
            const Vector3 front = spot + Vector3{0, 0, -0.05f};
            if (const Ref<GameObject> beam = stagePool.Spawn(prefab::BeamEffectName, front)) beam->SetScaleX(0.6f);
            stagePool.DespawnAfter(stagePool.Spawn(prefab::FlashEffectName, front), 0.3f);
            if (const Ref<GameObject> impact =
                    stagePool.Spawn(prefab::ImpactEffectName, front + kUp * kStrikeRise, Quaternion::Euler(kTilt)))
                impact->Send(msg::EffectStartMessage);
            // Set at a depth 0.02 away from the impact, so the two tilted effects do not lie in
            // the same place.
            groundEffect = stagePool.Spawn(prefab::FinishEffectName, {spot.x, spot.y + kStrikeRise, spot.z - 0.03f},
                                           Quaternion::Euler(kTilt));
            if (groundEffect) {
                // Mirrors the mark left to right at random, leaving its size alone: a draw of 0.7
                // gives an x scale of 0.0012, a draw of 0.5 gives -0.0012.
                const float side = Random::Value() > 0.5f ? 1 : -1;
                groundEffect->SetLocalScale({0.0012f * side, 0.0012f, 0.0012f});
            }
            cameraController->Shake();
            AudioController::Play(sound::ImpactSound);
            co_yield Seconds{0.3f};
            // Waits for the whole summon before going on, which makes the drop-ins come one after
            // another.
            co_yield cast.SmallAt(kDropInSummon, spot, hero);
            co_yield kNextFrame;
        }
        // With no drop points the loop is skipped and the fight opens at once.
        sections[kSectionA].active = true;
    }

    /// The warden's sparks over his hand.
    Routine BurstRoutine() {
        for (int i = 0; i < 4; ++i) {
            // The wait comes before every burst but the first, so they fall at 0, 0.22, 0.44 and
            // 0.66 seconds and the routine ends with the last.
            if (i > 0) co_yield Seconds{0.22f};
            SpawnBurst();
        }
    }

    void SpawnBurst() const {
        const Vector3 at = introAnchor->Position() + Vector3{-0.015f, 0.15f, 0.03f};
        const float tilt = static_cast<float>(Random::Range(37, 70));
        SpawnPool& stagePool = Pool(pool::StagePool);
        const Ref<GameObject> burst = stagePool.Spawn(prefab::StrikeEffectNameA, at, Quaternion::Euler({35, 0, tilt}));
        burst->SetScaleX(-1);
        stagePool.DespawnAfterUnder(burst, 0.53f, stagePool.GetGroup());
    }

    void SpawnFlare() const {
        const Ref<GameObject> hand = introAnchor->FindChild(object::IntroChildName);
        SpawnPool& stagePool = Pool(pool::StagePool);
        // Spawned as a child of the hand, so it moves with it, yet the position given is worked
        // out from the hand's place in the world.
        const Ref<GameObject> flare =
            stagePool.SpawnUnder(prefab::StrikeEffectNameB, hand->Position() + Vector3{-0.015f, 0.2f, 0.03f}, {}, hand);
        // Mends a plainly wrong result: a flare that a full pool refuses would end the opening with an error before
        // the drop-ins, and the first fight, which only they open, would never come.
        if (!flare) return;
        flare->SetLocalScale({-1.3f, 1.3f, 1.3f});
        stagePool.DespawnAfterUnder(flare, 1, stagePool.GetGroup());
    }

    /// Lightning beats down on one spot eleven times.
    Routine StrikeRunRoutine() {
        SpawnPool& stagePool = Pool(pool::StagePool);
        // Only x comes from the scene's point; height and depth are fixed, and SpawnStrike uses
        // the same x and depth so that the impacts land on the beam.
        const Vector3 at{strikePoint->Position().x, kGroundY, kStrikeZ};
        const Ref<GameObject> beam = stagePool.Spawn(prefab::BeamEffectName, at);
        beam->Send(msg::BeamStartMessage);
        beam->SetScaleX(0.5f);
        stagePool.DespawnAfter(stagePool.Spawn(prefab::FlashEffectName, at), 0.3f);
        AudioController::Play(sound::ImpactSound);
        // Kept so that the sound can be faded once the strikes are over.
        const AudioObject beamSound = AudioController::Play(sound::BeamSound);
        AudioController::Play(sound::IntroCueSoundB);
        cameraController->Shake();
        for (int strike = 0; strike < 11; ++strike) {
            SpawnStrike();
            // Ten gaps of 0.18 seconds and a last one of 0.4 make 2.2 seconds, after which the
            // beam is told to end.
            co_yield Seconds{strike < 10 ? 0.18f : 0.4f};
        }
        beam->Send(msg::BeamEndMessage);
        beamSound.FadeOut(1.5f);
    }

    void SpawnStrike() const {
        // Comes before the spawn, so the camera shakes even when the pool refuses the impact.
        RandomCameraShake();
        const Vector3 at{strikePoint->Position().x, kGroundY + kStrikeRise, kStrikeZ};
        if (const Ref<GameObject> impact =
                Pool(pool::StagePool).Spawn(prefab::ImpactEffectName, at, Quaternion::Euler(kTilt)))
            impact->Send(msg::EffectStartMessage);
    }

    /// Mostly a small shake, now and then the full one.
    void RandomCameraShake() const { cinder::RandomCameraShake(*cameraController); }

    /// Off the far end in two legs, then up on the lift.
    Routine OutroRoutine33() {
        HideControlsRequired();
        // Input is locked before the first walk message, so the player cannot steer against the
        // scripted walk.
        hero->Send(msg::LockInputMessage);
        FollowTarget(cameraTargetD, kTargetFollowSpeed);
        co_yield Seconds{1};
        hero->Send(msg::WalkToMessage, Vector3{8, kGroundY, kOutroZ});
        hero->Send(msg::FaceOnArrivalMessage, false);
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{2.5f};
        // This leg ends at 8.913, beyond the right-hand walls given in kOpen.
        hero->Send(msg::WalkToMessage, Vector3{8.913f, kGroundY, kOutroZ});
        hero->Send(msg::FaceOnArrivalMessage, false);
        co_yield Seconds{0.35f};
        // Clears tweens already running on the director, so none of them can write the ground
        // height against the one started next.
        Tween::StopTweens(Object());
        Tween::TweenValue(Object(), player->groundY, outroGroundHeight, msg::SetHeroGroundHeight, {.time = 1});
        // The rise takes 1 second, which leaves 1.5 seconds at full height before the stage is
        // cleared.
        co_yield Seconds{2.5f};
        StartRoutine(msg::StageClear);
    }

    PrefabName sidePrefab, prefabB;
    // The last two are set while the stage runs; the others are bound through Describe.
    Ref<GameObject> cameraTargetC, cameraTargetD, tileA, tileB, introAnchor, strikePoint, lastSpawned, groundEffect;
    Ref<BoneAnimation> figureA, figureB;
    Ref<Animation> introClipAnimation;
    std::vector<Ref<GameObject>> dropPoints;
    SummonCast cast;
    // If the data gives no outro height, the rise aims at plain ground level.
    float outroGroundHeight = kGroundY, spawnInterval = 1;
};

}  // namespace

// The class sits in an unnamed namespace, so other files can reach it only through this function.
void RegisterStage33(ScriptRegistry& registry) { registry.Add<StageDirector33>(); }

}  // namespace cinder
