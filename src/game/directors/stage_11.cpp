/*
 * Runs a stage whose cages and captive are set off by the hero's progress. IntroRoutine walks him
 * in, and Update then watches his position to start the calls at the cages. When the second fight
 * closes, SectionBEventRoutine frees the captive and spawns an enemy in its place, which the last
 * hint is then placed by. Most routines can also be started by a message, so they may run without
 * the step that usually leads to them.
 */
#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"
#include "game/enemies/hit_relay.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// In B and C the cages bring the first enemies, and the director only tops them up.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {6, 4}, 0.9f, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {.quota = 8, .aliveLimit = 4, .topUpFrom = 4}, 0.9f, End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {.quota = 6, .aliveLimit = 3, .topUpFrom = 3}, 0.9f, End::Exit},
};
constexpr Span kLimits{0.29f, 3.25f};
constexpr ArenaStage kStage{
    .facts = {.number = 11, .leavesMissingEmpty = true},
    .opening = WallsAround(kLimits, {0.447f, 3.093f}),
    .cleared = WallsAround(kLimits, {0.447f, 3.053f}),
    .clearedFinal = WallsAround(kLimits, {0.447f, 3.053f}),
    .sections = kSections,
    .outroX = 3.72f,
};

constexpr float kEventCallX = 1.8f;
// AwardOnce counts its calls against kCagesForAward, so the fourth call is the first to hand award
// 3 to the stage state.
constexpr int kAward = 3, kCagesForAward = 4;
constexpr Vector3 kCaptiveBubble{0.9372978f, 0.2832008f, -0.0542872f};
constexpr Hint kHint43{43, kCaptiveBubble, msg::SpawnParamMessageC, 2};
constexpr Hint kHint44{44, kCaptiveBubble, msg::SpawnParamMessageC, 1.6f};
// Unlike the two hints above, this position is relative: ShowHint45 bases it on where the released
// enemy stands.
constexpr Hint kHint45{45, {-0.151249f, 0.146823f, 0.0635786f}, msg::SpawnParamMessageB, 2.5f};

/// Stage 11: enemies lie in wait in cages, and the hero must break them out to go on.
class StageDirector11 final : public ArenaDirector {
public:
    StageDirector11() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector11>& type) {
        using Self = StageDirector11;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        DescribeCutsceneCues(type);
        type.Field("figure", &Self::figure);
        type.Field("extraFiguresA", &Self::extraFiguresA);
        type.Field("extraFiguresB", &Self::extraFiguresB);
        type.Field("eventObjects", &Self::eventObjects);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // The controls come as the hero reaches his first stop, or sooner if the scene asks for them.
        for (Message arrived : {msg::GiveControl, msg::WalkArrivedMessage}) type.On(arrived, &Self::GiveControl);
        type.On(msg::Stage11AwardMessage, &Self::AwardOnce);
        type.On(msg::StartFigureClips, &Self::FigureClipRoutine);
        type.On(msg::StartEventCalls, &Self::EventCallRoutine);
        type.On(msg::StartSectionBEvent, &Self::SectionBEventRoutine);
        type.On(msg::StartHintPair, &Self::HintPairRoutine);
        type.On(msg::ShowHint43, [](Self&) { ShowHint(kHint43); });
        type.On(msg::ShowHint44, [](Self&) { ShowHint(kHint44); });
        type.On(msg::ShowHint45, &Self::ShowHint45);
    }

private:
    Routine IntroRoutine() {
        FindPools({pool::UnitPool, pool::StagePool});
        OpenArena();
        PlayMusic(sound::StageMusicA, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        figure->Play(clip::FigureClipB);
        // Started beside the intro rather than awaited, so its 0.7 seconds of clips do not delay
        // the call sound, due after 0.5.
        StartRoutine(FigureClipRoutine());
        cameraController->follow = false;
        PlayUiClipB();
        co_yield Seconds{0.5f};
        AudioController::Play(sound::Stage11CallSound);
        co_yield Seconds{0.9f};
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkEndMessage);
        cameraController->follow = true;
        PlayUiClipA();
    }

    // The two rows play in pairs, index by index, at 0, 0.3 and 0.7 seconds. The indices are
    // fixed, so both arrays need all three figures set.
    Routine FigureClipRoutine() {
        extraFiguresA[0]->Play(clip::ExtraFigureClipA);
        extraFiguresB[0]->Play(clip::ExtraFigureClipA);
        co_yield Seconds{0.3f};
        extraFiguresA[1]->Play(clip::ExtraFigureClipB);
        extraFiguresB[1]->Play(clip::ExtraFigureClipC);
        co_yield Seconds{0.4f};
        extraFiguresA[2]->Play(clip::ExtraFigureClipA);
        extraFiguresB[2]->Play(clip::ExtraFigureClipA);
    }

    void Update() {
        // The calls start by position only while the first fight is not yet active. The flag drops
        // before the routine starts, so later frames past 1.8 do not start it again. The
        // StartEventCalls message runs the same routine without touching the flag.
        if (!sections[kSectionA].active && eventCallsPending && HeroX() >= kEventCallX) {
            eventCallsPending = false;
            StartRoutine(EventCallRoutine());
        }
        ArenaDirector::Update();
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionB) StartRoutine(SectionBEventRoutine());
    }

    Routine EventCallRoutine() {
        AudioController::Play(sound::Stage11CallSound);
        for (const Ref<GameObject>& cage : eventObjects) {
            // Comparing addresses skips the wait for the first cage, so the three are called at 0,
            // 1 and 2 seconds. This needs the loop to take references: a copy would never match,
            // and the first call would come late too.
            if (&cage != &eventObjects.front()) co_yield Seconds{1};
            // A cage without its relay is an empty one: the calls stop there.
            const Ref<HitRelay> relay = cage->Get<HitRelay>();
            relay->Send(msg::ActivateCalls);
        }
    }

    // The enemy appears 5.3 seconds after the fight closes (1 + 2.6 + 1.7). HintPairRoutine runs
    // alongside from the first second, so its second hint comes at 3.6, together with
    // CountdownSoundC.
    Routine SectionBEventRoutine() {
        co_yield Seconds{1};
        figure->Play(clip::FigureClipC);
        AudioController::Play(sound::CountdownSoundB);
        StartRoutine(HintPairRoutine());
        co_yield Seconds{2.6f};
        AudioController::Play(sound::CountdownSoundC);
        co_yield Seconds{1.7f};
        // Read only now, after the waits, so the enemy comes out where the figure stands at this
        // moment. Its height is not used; the spawn is set on the ground.
        const Vector3 at = figure->Position();
        CheckAtSpawn(pool::UnitPool, enemyPrefabB);
        releasedEnemy = Pool(pool::UnitPool).Spawn(enemyPrefabB, {at.x, kGroundY, at.z - 0.03f});
        AudioController::Play(sound::SignalSound);
        ShowHint45();
    }

    Routine HintPairRoutine() {
        ShowHint(kHint43);
        co_yield Seconds{2.6f};
        ShowHint(kHint44);
    }

    // Needs releasedEnemy to be set already, which is why SectionBEventRoutine stores the spawned
    // enemy before calling this.
    void ShowHint45() { ShowHint(kHint45.From(releasedEnemy->Position()), releasedEnemy); }

    void AwardOnce() {
        if (++awardCount >= kCagesForAward) stageState->AwardOnce(kAward);
    }

    Ref<BoneAnimation> figure;
    std::array<Ref<BoneAnimation>, 3> extraFiguresA, extraFiguresB;
    std::array<Ref<GameObject>, 3> eventObjects;
    Ref<GameObject> releasedEnemy;
    int awardCount = 0;
    bool eventCallsPending = true;
};

}  // namespace

void RegisterStage11(ScriptRegistry& registry) { registry.Add<StageDirector11>(); }

}  // namespace cinder
