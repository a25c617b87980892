#include <algorithm>
#include <utility>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr Span kFirstReach{0.619717f, 1.044381f}, kReach{0.819717f, 1.044381f};
constexpr Span kNotchReach{0.519717f, 1.044381f};  // a notched screen's fights are narrower on the left
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kFirstReach, {13, 4, 0.35f}, 1, End::Cleared},
    {object::SectionAnchorNameB, kReach, {15, 4}, 1, End::ClearedFinal},
    {object::SectionAnchorNameC, kReach, {20, 4}, 1, End::ClearedFinal},
    {object::SectionAnchorNameD, kReach, {20, 5}, 1, End::Exit},
};
constexpr ArenaLayouts kLayouts = WallsAround({0.19f, 7}, {0.347f, 6.843f});
// The usual, with the hero's second prefab just after his own.
constexpr auto kStage23Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab, prefab::HeroExtraPrefab}), kControlsWake,
         kRigWake);
constexpr ArenaStage kStage{
    .facts = {.number = 23, .wake = kStage23Wake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 7.29f,
};

constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.169f, 0};
/// The later fights send their enemies from the left wall a little sooner.
constexpr float kMarkerShift = 0.15f, kRightWallInset = 0.245f;
constexpr float kMarkerBefore = 0.113f, kMarkerAway = 100;

/// Stage 23: the crusher yard. Four fights, and in each of the last three an engine or a gate that must be broken
/// before the walls open.
class StageDirector23 final : public ArenaDirector {
public:
    StageDirector23() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector23>& type) {
        using Self = StageDirector23;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        type.Field("groundTileA", &Self::groundTileA);
        type.Field("groundTileB", &Self::groundTileB);
        type.Field("propAnimations", &Self::propAnimations);
        type.Field("heroExtraPoint", &Self::heroExtraPoint);
        type.Field("objectives", &Self::objectives);
        type.Field("objectiveCount", &Self::objectiveCount);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::WalkArrivedMessage, &Self::ResumeAfterIntroWalk);
        for (Message done : {msg::CountObjective, msg::SpriteBossDefeatedMessage, msg::SpriteBossBDefeatedMessage,
                             msg::PropBrokenMessage})
            type.On(done, &Self::ObjectiveCountRoutine);
        type.On(msg::SpawnA, [](Self& self) { self.SpawnFor(kSections[kSectionA]); });
        type.On(msg::SpawnB, [](Self& self) { self.SpawnFor(kSections[kSectionB]); });
        type.On(msg::StartSection3, [](Self& self) { self.sections[kSectionC].active = true; });
        type.On(msg::StartOutro, &Self::OutroRoutine);
        // No second camera target, and no spawn but the two of its fights.
        for (Message none : {msg::FollowTargetB, msg::SpawnC}) type.Forget(none);
    }

private:
    void Awake() {
        ArenaDirector::Awake();
        extraMarkerB = Require(object::AuxMarkerNameB);
        Instantiate(prefab::HeroExtraPrefab.Numbered(stageState->heroIndex), heroExtraPoint->Position());
        for (const Ref<Animation>& prop : propAnimations)
            prop->State(clip::PropLoopClip).SetNormalizedTime(Random::Value());
    }

    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool, {enemyPrefabA});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        OpenArena();
        PlayMusic(sound::Stage24Music);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        cameraController->follow = true;
        co_yield Seconds{0.4f};
        PlayUiClipA();
    }

    /// The hero has control only once his walk on has arrived.
    void ResumeAfterIntroWalk() {
        if (!std::exchange(introWalkPending, false)) return;
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        controls->Send(msg::ShowControlsMessage);
    }

    void Update() {
        const bool resting = std::ranges::none_of(sections, &SectionState::active);
        if (resting) Trigger(kSectionA);
        ArenaDirector::Update();
        if (tilesActive) kTiles.Follow(HeroX(), *groundTileA, *groundTileB);
    }

    void OnSectionClosed(Section section) override {
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            arena.Enclose(Anchor(section), kNotchReach);
            middleX = arena.MiddleX();
        }
        if (section == kSectionA) return;
        middleX -= kMarkerShift;
        if (section == kSectionB) Raise(0);
    }

    /// Besides its quota, a fight needs as many objectives broken as there have been fights since the first.
    bool Beaten(Section section) const override {
        return ArenaDirector::Beaten(section) && objectiveCount >= static_cast<int>(section);
    }

    void SectionCleared(const ArenaLayouts& layouts) override {
        ArenaDirector::SectionCleared(layouts);
        if (Finished(kSectionB)) Raise(1);
        if (Finished(kSectionC)) Raise(2);
    }

    bool Finished(Section section) const { return !sections[section].active && !sections[section].setupPending; }

    /// Puts an objective where blows reach it, once.
    void Raise(std::size_t index) {
        if (std::exchange(raised.at(index), true)) return;
        objectives.at(index)->SetLayer(layer::kProp);
    }

    Routine ObjectiveCountRoutine() {
        ++objectiveCount;
        co_yield kNextFrame;
        // Read after the wait: two counts in one frame both move the marker by the later count.
        const int count = objectiveCount;
        if (count == 1 || count == 2)
            extraMarkerB->SetX(objectives.at(static_cast<std::size_t>(count))->Position().x - kMarkerBefore);
        else if (count == 3)
            extraMarkerB->SetX(kMarkerAway);
    }

    /// One enemy, from the wall away from the hero; later fights send theirs from a little inside the right wall.
    void SpawnFor(const ArenaSection& plan) override {
        const bool fromLeft = HeroX() > middleX;
        const float inset = &plan == &kSections[kSectionA] ? 0 : kRightWallInset;
        const float x = fromLeft ? arena.leftWall->Position().x : arena.rightWall->Position().x - inset;
        const Span depths = arena.SpawnDepths();
        lastSpawned = Pool(pool::UnitPool).Spawn(enemyPrefabA, {x, kGroundY, Random::Range(depths.left, depths.right)});
    }

    Routine OutroRoutine() {
        tilesActive = false;
        HideControlsRequired();
        PlayUiClipB();
        co_yield Seconds{1};
        hero->Send(msg::Stage23OutroMessage);
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, Vector3{99, kGroundY, hero->Position().z});
        hero->Send(msg::ExitWalkMessage);
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    Ref<GameObject> groundTileA, groundTileB, heroExtraPoint, extraMarkerB, lastSpawned;
    std::vector<Ref<Animation>> propAnimations;
    std::vector<Ref<GameObject>> objectives;  ///< Broken in the second, third and fourth fights.
    std::array<bool, 3> raised{};
    int objectiveCount = 0;
    bool introWalkPending = true, tilesActive = true;
};

}  // namespace

void RegisterStage23(ScriptRegistry& registry) { registry.Add<StageDirector23>(); }

}  // namespace cinder
