/*
 * Runs the second stage: an opening cut-scene, two walled fights and a walk to the exit. Update
 * drives it by passing each Section to Run, which sets the walls once, spawns the wave and reports
 * the step in which it is beaten. Section 1 is armed by a cue, section 2 by a cue or by the hero
 * reaching the third point while section 1 is idle. Clearing section 2 arms the exit.
 */
#include "game/directors/prelude.h"
#include "game/directors/stage_director.h"
#include "game/directors/stage_figure.h"

namespace cinder {
namespace {

// The rig's walls and depth limits, then the three points; only the third is used.
constexpr auto kStage02Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigLimitsWake,
         std::to_array<WakeLookup>({object::SectionPointName1, object::SectionPointName2, object::SectionPointName3}));
constexpr StageFacts kFacts{
    .number = 2, .firstStop = {0.0920287f, kGroundY, -0.2959051f}, .emptiesStagePool = false, .wake = kStage02Wake};
// The second span is the first drawn in by 0.157 at both ends: 0.31 + 0.157 = 0.467 and 2.16 -
// 0.157 = 2.003. The section walls below follow the same rule, so change both spans together.
constexpr ArenaLayouts kWholeStage = WallsAround({0.31f, 2.16f}, {0.467f, 2.003f});
constexpr float kExitX = 2.640516f;
constexpr Hint kMarker{17, {0.0390718f, 0.146823f, 0.0635786f}, msg::SpawnParamMessageC, 3};

struct SectionPlan {
    ArenaLayouts layouts;
    Wave wave;
};
constexpr SectionPlan kSection1{WallsAround({0.31f, 0.79f}, {0.467f, 0.633f}), {14, 3}};
constexpr SectionPlan kSection2{WallsAround({1.41385f, 1.79f}, {1.57085f, 1.633f}), {12, 3}};

/// Stage 2: two lookouts raise the alarm, and two fights follow.
class StageDirector02 final : public StageDirector {
public:
    StageDirector02() : StageDirector(kFacts) {}

    static void Describe(ScriptType<StageDirector02>& type) {
        using Self = StageDirector02;
        type.Include<StageDirector>();
        type.Field("enemyPrefab", &Self::enemyPrefab);
        type.Field("figures", &Self::figures);
        type.Field("figureLooks", &Self::figureLooks);

        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::Resume, &Self::GiveControl);
        type.On(msg::ArmSection.Numbered(1), [](Self& self) { self.section1.active = true; });
        type.On(msg::ArmSection.Numbered(2), [](Self& self) { self.section2.active = true; });
        // This cue spawns outside the wave's own timing and uses the section's middleX, which is 0
        // until Run has set the section up.
        type.On(msg::SpawnA, [](Self& self) { self.Spawn(self.section1); });
        type.On(msg::SpawnB, [](Self& self) { self.Spawn(self.section2); });
        type.On(msg::SectionCleared, &Self::SectionCleared);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        DescribeCutsceneCues(type);
        type.On(msg::ShowMarker, &Self::ShowMarker);
        for (int n : {1, 2}) type.On(msg::PlaceFigure.Numbered(n), [n](Self& self) { self.figures[n - 1]->Place(); });
        type.On(msg::PlaceAllFigures, [](Self& self) {
            for (const Ref<StageFigure>& figure : self.figures) figure->Place();
        });
        type.On(msg::SetFigureLooks, [](Self& self) {
            for (const Ref<StageFigure>& figure : self.figures) self.Dress(*figure, 1);
        });
        type.On(msg::SpawnFigure1, [](Self& self) { self.SpawnFigure(-0.2638797f); });
        type.On(msg::SpawnFigure2, [](Self& self) { self.SpawnFigure(-0.4075786f); });
    }

private:
    struct Section {
        // Held by reference, so a plan must outlive its section; the constants above last for the
        // whole program.
        const SectionPlan& plan;
        bool active = false, setupPending = true;
        float middleX = 0;  ///< The split between the walls; a number, not a marker, as nothing else looks at it.
    };

    void Awake() {
        StageDirector::Awake();
        sectionPoint3 = Require(object::SectionPointName3);
    }

    // With its waits added up, the cut-scene starts at 0.4 seconds, the marker appears at 1.4 and
    // the last clip plays at 4.2.
    Routine IntroRoutine() {
        RequirePrefabs(pool::UnitPool, {enemyPrefab, prefab::Stage02FigurePrefab});
        RequirePrefabs(pool::StagePool, {prefab::HintPrefab});
        arena.Set(kWholeStage);
        PlayUiClipB();
        PlayMusic(sound::StageMusicA, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbienceA);
        co_yield Seconds{0.4f};
        PlayCutscene();
        co_yield Seconds{1};
        ShowMarker();
        co_yield Seconds{2.8f};
        PlayUiClipA();
    }

    void Update() {
        WidenCamera();
        // Must stand before Run(section1), which clears setupPending. It gives a newly armed
        // section 1 precedence: a section 2 that was already active is switched off, so the two do
        // not start side by side.
        if (section1.active && section1.setupPending) section2.active = false;
        Run(section1);
        // setupPending keeps this from arming section 2 again after it has been cleared, when the
        // hero is still beyond the point.
        if (!section1.active && section2.setupPending && HeroX() >= sectionPoint3->Position().x) section2.active = true;
        // The exit is armed ahead of WatchExit, so the step that clears the fight can already see
        // it.
        if (Run(section2)) exitArmed = true;
        WatchExit(kExitX);
    }

    /// Says whether the section was cleared in this step.
    bool Run(Section& section) {
        if (!section.active) return false;
        // Done once per section. middleX is read after the walls are set, as it depends on them;
        // for section 1 the midpoint is (0.31 + 0.79) / 2 = 0.55, and the notched walls give the
        // same.
        if (section.setupPending) {
            arena.StopWidening();
            arena.Set(section.plan.layouts);
            section.middleX = arena.MiddleX();
            section.setupPending = false;
        }
        if (SpawnDue(section.plan.wave)) Spawn(section);
        if (!IsBeaten(section.plan.wave)) return false;
        // Switched off before the walls open, so Run returns early for this section from the next
        // step on and the clearing happens once.
        section.active = false;
        SectionCleared();
        return true;
    }

    void Spawn(const Section& section) const { arena.SpawnAtFarWall(enemyPrefab, HeroX(), section.middleX); }

    void SectionCleared() {
        ShowWayOn(goSignA);
        arena.Open(kWholeStage);
    }

    // The position is taken from the second figure at the moment of the call, so kMarker holds an
    // offset from that figure and not a place in the stage.
    void ShowMarker() const { ShowHint(kMarker.From(figures[1]->Position()), figures[1]->Object()); }

    // bones goes to the first look alone: the placed figures pass 1 and the spawned ones 5.
    void Dress(const StageFigure& figure, int bones) const {
        figure.SetFirstLook(figureLooks[0], bones);
        figure.SetSecondLook(figureLooks[1]);
    }

    // The spawned prefab must carry a StageFigure, since the result of Get is used directly.
    void SpawnFigure(float z) const {
        Dress(*Pool(pool::UnitPool).Spawn(prefab::Stage02FigurePrefab, {1.05f, kGroundY, z})->Get<StageFigure>(), 5);
    }

    // Input is locked before the walk is ordered, and the clear routine follows one second later
    // without checking that the hero has reached x 3.
    Routine OutroRoutine() {
        HideControlsRequired();
        hero->Send(msg::LockInputMessage);
        hero->Send(msg::WalkToMessage, Vector3{3, kGroundY, -0.2668747f});
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    PrefabName enemyPrefab;
    std::array<Ref<StageFigure>, 2> figures;
    std::array<SpriteName, 2> figureLooks;

    Ref<GameObject> sectionPoint3;
    Section section1{kSection1}, section2{kSection2};
};

}  // namespace

void RegisterStage02(ScriptRegistry& registry) { registry.Add<StageDirector02>(); }

}  // namespace cinder
