#include <vector>

#include "game/directors/prelude.h"
#include "game/directors/rampart_director.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/scene_objects.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

using End = ArenaSection::End;
constexpr EnemyGroupId C = EnemyGroupId::C;

// The first fight's one swordsman comes out of the clockwork cart; the gate's two fights end by its closing.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {1, 0}, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {12, 3}, 1, End::ClearedFinal, {}, {2, 1, 0, 0, C}},
    {object::SectionAnchorNameC, kUsualReach, {8, 2}, 1, End::Nothing},
    // Group C's counts are never started again, so the brutes' rule of the last fight is met before it begins.
    {object::SectionAnchorNameD, kUsualReach, {10, 3}, 1, End::Nothing, {}, {2, 1, 0, 0, C}},
};
// The effects' controller first, then the usual.
constexpr auto kStage38Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag2, tag::AudioControllerTag, kHeroPrefab}), kControlsWake,
         kRigWake);
constexpr ArenaStage kStage{
    .facts = {.number = 38,
              .heroEntry = {-0.81f, kGroundY, -0.2959051f},
              .clearsBothGroups = true,
              .wake = kStage38Wake},
    .sections = kSections,
    .outroX = 1.56f,  // past the last anchor
};

constexpr float kGateWindow = 8;  ///< A gate fight ends only so long after the gate's last turn.
constexpr float kTargetDrift = 0.12f, kHeroPush = 0.08f;
constexpr Vector3 kHeroStart{-5.2f, kGroundY, -0.275f};
constexpr Vector3 kLedgeView{-5.035326f, 21.19821f, -30.11461f}, kRampartView{0.1579977f, 21.19821f, -30.11461f};

// The volleys: shots come in 0.3 beyond a shot point, one every 0.2 to 0.5 s.
constexpr float kShotOutset = 0.3f, kShotY = 0.283f;
constexpr Span kShotGap{0.2f, 0.5f};
constexpr float kVolleyLead = 2.6f, kShakeLead = 0.2f;
constexpr float kRarerShot = 0.7f;  ///< A draw at or above it brings the rarer of two shots.
constexpr int kPatternsFirst = 1, kPatternsLast = 5, kHeaviesFirst = 6, kHeaviesLast = 14, kPlainLast = 3;
// Heavy looks 8, 10 and 11 run; 9 walks; the rest draw, and a draw never passes 8, so they run too.
constexpr float kHeavyRunBound = 8;

/// Whole numbers drawn in random order, each once before any comes again.
class ShuffleBag {
public:
    constexpr ShuffleBag(int first, int last) : first(first), last(last) {}

    /// Refills an empty bag, and picks a place in it.
    int Pick() {
        if (values.empty())
            for (int value = first; value <= last; ++value) values.push_back(value);
        return Random::Range(0, static_cast<int>(values.size()));
    }
    int At(int place) const { return values[place]; }
    void Remove(int place) { values.erase(values.begin() + place); }

private:
    int first, last;
    std::vector<int> values;
};

enum class Side { Left, Right };
enum class Shot { Plain, Pattern, Heavy };

/// Stage 38: the ramparts under the great clock, where the hour gate sends clockwork runners across the fights.
class StageDirector38 final : public RampartDirector {
public:
    StageDirector38() : RampartDirector(kStage, false) {
        spawnInterval = 1;
        ambientOn = tilesOn = false;
    }

    static void Describe(ScriptType<StageDirector38>& type) {
        using Self = StageDirector38;
        type.Include<RampartDirector>();
        // No third spawn and no fight to start by a cue.
        for (Message none : {msg::SpawnC, msg::ActivateSectionC}) type.Forget(none);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("shotPointLeft", &Self::shotPointLeft);
        type.Field("shotPointRight", &Self::shotPointRight);
        type.Field("gateAnimation", &Self::gateAnimation);
        type.Field("gatePivot", &Self::gatePivot);
        type.Field("heroClip", &Self::heroClip);
        type.Field("sceneAnimation", &Self::sceneAnimation);
        type.Field("section2CueTarget", &Self::section2CueTarget);
        type.Field("gateInterval", &Self::gateInterval);
        type.Field("burstIntervalMin", &Self::burstIntervalMin);
        type.Field("burstIntervalMax", &Self::burstIntervalMax);
        type.Field("shotPrefabA", &Self::shotPrefabA);
        type.Field("shotPrefabB", &Self::shotPrefabB);
        type.Field("shotPrefabC", &Self::shotPrefabC);
        type.Field("patternShotPrefab", &Self::patternShotPrefab);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::UpdateSceneAndOpening);
        // The second fight's case lets its swordsman out; from then on the fight brings more. The first case's
        // swordsman belongs to the first fight, and must not open the second before its own case does.
        type.On(msg::EnableSection2Spawns, [](Self& self) { self.section2SpawnOn = true; });
        type.On(msg::UnitReleasedMessage, [](Self& self) {
            if (!self.sections[kSectionB].setupPending) self.section2SpawnOn = true;
        });
        type.On(msg::FollowTargetB, [](Self& self) { self.FollowSlowly(self.cameraTargetB); });
        type.On(msg::FollowTargetC, [](Self& self) { self.FollowSlowly(self.cameraTargetC); });
    }

private:
    Routine IntroRoutine() {
        heroAnimation = hero->Add<Animation>();
        heroAnimation->AddClip(heroClip, clip::HeroIntroClip);
        // A scene short of a fighter or a runner stops here, not silently at a fight that can never end.
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabB});
        RequirePrefabs(pool::EffectPool, {shotPrefabA, shotPrefabB, shotPrefabC, patternShotPrefab});
        OpenRamparts();
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraTargetB->Translate(kRight * kNotchOutset, Space::World);
        PlayMusic(sound::Stage38Music, Restart::UnlessPlaying);
        // Only the music carries on from the stage before; the ambience starts over with the setting on.
        PlayAmbience(sound::StageAmbience);
        introLoop = AudioController::Play(sound::IntroLoopSound);
        cameraController->follow = true;
        co_yield kNextFrame;
        FollowSlowly(cameraTargetA);
        PlayUiClipB();
        AudioController::Play(sound::AmbientCallSound);
        co_yield Seconds{1};
        hero->Send(msg::HeroCueMessage);
        // The far ledge lies beyond the walls.
        KeepHeroOffTheFloor(true);
        hero->SetPosition(kHeroStart);
        co_yield Seconds{1.8f};
        FollowSlowly(cameraTargetC);
        cameraController->SetPosition(kLedgeView);
        heroPushOn = true;
        AudioController::PauseAmbience(0);
        introLoop.Pause();
        introSting = AudioController::Play(sound::IntroStingSound);
        co_yield Seconds{2};
        FollowSlowly(cameraTargetB);
        cameraController->SetPosition(kRampartView);
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->Translate(kRight * kNotchOutset, Space::World);
        heroPushOn = false;
        introSting.Stop();
        AudioController::UnpauseAmbience(0);
        introLoop.PlayDelayed(0);
        ambientOn = true;
        co_yield Seconds{2.7f};
        hero->Send(msg::IntroWalkMessage);
        heroAnimation->Play(clip::HeroIntroClip);
        sceneAnimation->Play(clip::IntroSceneClip);
        tilesOn = true;
        cameraController->ShakeClipE();
        AudioController::Play(sound::IntroSoundA);
        co_yield Seconds{0.3f};
        targetDriftOn = false;
        cameraTargetA->Send(msg::ActivateRoutine);
        introLoop.Stop();
        AudioController::Play(sound::IntroSoundB);
        co_yield Seconds{1.3f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        KeepHeroOffTheFloor(false);
        PlayUiClipA();
        ReleaseCamera();
        cameraController->follow = true;
        co_yield Seconds{0.5f};
        ShowControls();
        sections[kSectionA].active = true;
    }

    void Update() {
        WidenCamera();
        RunSection(kSectionA);
        if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
        const bool secondRan = sections[kSectionB].active;
        RunSection(kSectionB);
        if (secondRan && !sections[kSectionB].active) section2SpawnOn = false;
        if (!sections[kSectionB].active) Trigger(kSectionC);
        RunGateFight(kSectionC);
        if (gateTimerOn) StepGate();
        if (burstsOn) TickBursts();
        if (!sections[kSectionB].active && !sections[kSectionC].active) Trigger(kSectionD);
        RunGateFight(kSectionD);
        WatchWalkOff();
    }

    /// The scene's step with the opening's drift and push between the tiles and the gust.
    void UpdateSceneAndOpening() {
        FollowTiles();
        if (targetDriftOn) cameraTargetA->Translate(kLeft * (Time::Delta() * kTargetDrift));
        if (heroPushOn) hero->Translate(kRight * (Time::Delta() * kHeroPush));
        if (ambientOn) AmbientSound();
    }

    /// A fight of the gate ends only in the window between 8 s after the gate's turn and its next.
    void RunGateFight(Section section) {
        if (!sections[section].active) return;
        arena.StopWidening();
        if (sections[section].setupPending) CloseWalls(section);
        SpawnTurn(section, kSections[section]);
        if (gateTimer < kGateWindow || !ArenaDirector::Beaten(section)) return;
        gateTimerOn = false;
        gateTimer = 0;
        StartRoutine(section == kSectionC ? Section3CloseRoutine() : Section4CloseRoutine());
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionB) section2CueTarget->Send(msg::ActivateRoutine);
        if (section == kSectionC) StartRoutine(GateOpeningRoutine());
        if (section != kSectionD) return;
        burstsOn = false;
        burstTimer = 0;
        gateTimerOn = true;
    }

    void SpawnTurn(Section section, const ArenaSection& plan) override {
        if (section == kSectionA || (section == kSectionB && !section2SpawnOn) || !SpawnTurnDue()) return;
        if (HasRoom(plan.wave)) SpawnSide(enemyPrefabA);
        if (HasRoom(plan.alongside)) SpawnSide(enemyPrefabB);
        DrawSpawnInterval();
    }

    bool GateOnRight() const { return gatePivot->Rotation().z > 0; }

    void StepGate() {
        gateTimer += Time::Delta();
        if (gateTimer < gateInterval) return;
        gateTimer = 0;
        const Side side = GateOnRight() ? Side::Right : Side::Left;
        gateAnimation->Play(side == Side::Right ? clip::GateClipRight : clip::GateClipLeft);
        AudioController::Play(sound::GateSound);
        StartRoutine(VolleyRoutine(side));
    }

    void TickBursts() {
        burstTimer += Time::Delta();
        if (burstTimer < burstInterval) return;
        burstTimer = 0;
        burstInterval = Random::Range(burstIntervalMin, burstIntervalMax);
        StartRoutine(SevenShotsRoutine(Side::Right));
    }

    Routine GateOpeningRoutine() {
        cameraController->Shake();
        AudioController::Play(sound::GateOpeningSoundA);
        co_yield Seconds{0.4f};
        cameraController->ShakeClipE();
        AudioController::Play(sound::GateOpeningSoundB);
        co_yield Seconds{1.5f};
        gateTimerOn = true;
        gateAnimation->Play(clip::GateOpenClip);
        AudioController::Play(sound::GateSound);
        StartRoutine(VolleyRoutine(Side::Right));
    }

    Routine Section3CloseRoutine() {
        if (GateOnRight()) {
            gateAnimation->Play(clip::GateClipRight);
            AudioController::Play(sound::GateSound);
            co_yield Seconds{2.4f};
        } else {
            co_yield Seconds{1};
        }
        sections[kSectionC].active = false;
        SectionCleared({});
        burstsOn = true;
    }

    Routine Section4CloseRoutine() {
        gateAnimation->Play(GateOnRight() ? clip::GateCloseClipRight : clip::GateCloseClipLeft);
        AudioController::Play(sound::GateSound);
        co_yield Seconds{2.4f};
        sections[kSectionD].active = false;
        SectionCleared({});
        exitArmed = true;
    }

    Routine VolleyRoutine(Side side) {
        co_yield Seconds{kVolleyLead};
        cameraController->Shake();
        co_yield Seconds{kShakeLead};
        co_yield SevenShotsRoutine(side);
    }

    /// Seven shots, the heavy ones among them at fixed places and the rest by chance.
    Routine SevenShotsRoutine(Side side) {
        const auto rarer = [](Shot common, Shot rare) { return Random::Range(0.f, 1.f) >= kRarerShot ? rare : common; };
        for (int shot = 1; shot <= 7; ++shot) {
            const bool heavy = shot == 2 || shot == 3 || shot == 6 || shot == 7;
            Fire(side, heavy       ? Shot::Heavy
                       : shot == 4 ? rarer(Shot::Pattern, Shot::Heavy)
                                   : rarer(Shot::Plain, Shot::Pattern));
            if (shot < 7) co_yield Seconds{Random::Range(kShotGap.left, kShotGap.right)};
        }
    }

    Ref<GameObject> SpawnShot(Side side, PrefabName prefab) const {
        const Span depths = arena.SpawnDepths();
        const float x = side == Side::Right ? shotPointRight->Position().x + kShotOutset
                                            : shotPointLeft->Position().x - kShotOutset;
        return Pool(pool::EffectPool).Spawn(prefab, {x, kShotY, Random::Range(depths.left, depths.right)});
    }

    /// A plain shot's look is drawn before it comes; a pattern or heavy one is told its look once there.
    void Fire(Side side, Shot kind) {
        const bool right = side == Side::Right;
        const Message onward = right ? msg::RunLeftRoutine : msg::RunRightRoutine;
        if (kind == Shot::Plain) {
            const int place = plainBag.Pick();
            const int value = plainBag.At(place);
            const PrefabName prefab = value == 1 ? shotPrefabA : value == 2 ? shotPrefabB : shotPrefabC;
            SpawnShot(side, prefab)->Send(onward);
            plainBag.Remove(place);
            return;
        }
        const Ref<GameObject> shot = SpawnShot(side, patternShotPrefab);
        ShuffleBag& bag = kind == Shot::Pattern ? patternBag : heavyBag;
        const int place = bag.Pick();
        const int value = bag.At(place);
        shot->Send(msg::SetLook.Numbered(value, 2));
        shot->Send(kind == Shot::Pattern ? onward : HeavyOnward(right, value));
        bag.Remove(place);
    }

    /// Heavy shots are named by the side they come from: from the right they run or walk left.
    static Message HeavyOnward(bool right, int value) {
        const Message run = right ? msg::RunLeft : msg::RunRight, walk = right ? msg::WalkLeft : msg::WalkRight;
        if (value == 9) return walk;
        if (value == 8 || value == 10 || value == 11) return run;
        return Random::Range(0.f, 1.f) <= kHeavyRunBound ? run : (right ? msg::RunLeftRoutine : msg::RunRightRoutine);
    }

    Ref<GameObject> cameraTargetC, shotPointLeft, shotPointRight, gatePivot, section2CueTarget;
    Ref<Animation> gateAnimation, sceneAnimation, heroAnimation;
    ClipName heroClip;
    PrefabName shotPrefabA, shotPrefabB, shotPrefabC, patternShotPrefab;
    AudioObject introLoop, introSting;
    ShuffleBag plainBag{1, kPlainLast}, patternBag{kPatternsFirst, kPatternsLast},
        heavyBag{kHeaviesFirst, kHeaviesLast};
    float gateTimer = 0, gateInterval = 9, burstTimer = 0, burstInterval = 0, burstIntervalMin = 3,
          burstIntervalMax = 5;
    bool targetDriftOn = true, heroPushOn = false, section2SpawnOn = false, gateTimerOn = false, burstsOn = false;
};

}  // namespace

void RegisterStage38(ScriptRegistry& registry) { registry.Add<StageDirector38>(); }

}  // namespace cinder
