#pragma once

#include "game/directors/stage_director.h"
#include "game/stage/hints.h"

namespace cinder {

/// What both quays look for as they wake: the rig's walls and depth limits, the burst point, the spare markers, then
/// the two points that start the fights.
inline constexpr auto kQuayWake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab}), kControlsWake, kRigLimitsWake,
         std::to_array<WakeLookup>({object::BurstPoint}), kRigSparesWake,
         std::to_array<WakeLookup>({object::SectionPointName2, object::SectionPointName3}));

class BoneAnimation;

/// Where both quay stages start: the hero's lane, and the walls of the opening screen.
namespace quay {
inline constexpr float kHeroZ = -0.3698469f;
inline constexpr Vector3 kHeroEntry{-0.6370365f, kGroundY, kHeroZ};
inline constexpr Vector3 kFirstStop{-0.071276f, kGroundY, kHeroZ};
inline constexpr Span kOpenLimits{0.3f, 3.29f};
// The walls are given from a frame 13.5 to the left, as the section layouts are.
inline constexpr ArenaLayout kOpenNarrow{kOpenLimits, {-13.67974f + 13.5f, -9.73418f + 13.5f}};
inline constexpr Span kOpenNotchLimits{0.457f, 3.133f};
/// The wide layout's walls, at -13.76274 and -9.65118, stand further out than any other arena's, so far that a hero
/// against either would stand partly off the screen: the right wall stands as on 3:2 everywhere, and the left one in
/// a little, as far as each screen needs.
inline constexpr Span kOpenWalls{-13.74f + 13.5f, kOpenNarrow.walls.right};
inline constexpr ArenaLayouts kOpenings{kOpenNarrow,
                                        {kOpenLimits, kOpenWalls},
                                        {kOpenNotchLimits, {-13.686f + 13.5f, kOpenWalls.right}},
                                        {kOpenLimits, kOpenNarrow.walls}};
}  // namespace quay

/// What differs between the two quay stages.
struct QuayStage {
    StageFacts facts;
    ArenaLayouts opening;   ///< At the start, and whenever a fight is won.
    bool notchMovesCamera;  ///< A notched screen's camera starts further right.
    SoundId music, ambience, introSound;
    Wave section2;
    bool section2ArmsExit;  ///< Else the stage waits for its boss before the walls open.
    bool resetsGroupC;      ///< A won fight forgets the stevedore too.
    float figureSoundAt;    ///< Into the lookout's whistle; 0: it whistles silently.
    SoundId figureSound;
    Hint firstEnemyHint;  ///< Its x offset is the side's, below.
    float firstEnemyHintWait;
};

/// Stages 4 and 5, two fights on the quay: walls fixed per screen, a lookout who calls the first fight, a burst of
/// sparks, and one stevedore of group C among the first fight's enemies.
class QuayDirector : public StageDirector {
public:
    static void Describe(ScriptType<QuayDirector>& type);

protected:
    explicit QuayDirector(const QuayStage& stage) : StageDirector(stage.facts), stage(stage) {}

    /// Walls and limits back to the opening's, the go sign, and the counts started again.
    void SectionCleared();
    /// The hero has walked into the second fight.
    virtual void EnterSection2() { section2.active = true; }

    struct Section {
        bool active = false, setupPending = true;
        float middleX = 0;
    };

    const QuayStage& stage;
    Section section2;
    Ref<GameObject> cameraTargetA;

    static constexpr float kTargetFollowSpeed = 4;

    /// Unlike the shared camera moves, the quays' also turn the camera's following back on.
    void FollowQuayTarget(Ref<GameObject> target) const;
    Routine QuayReleaseRoutine() const;

private:
    void Awake();
    Routine IntroRoutine();
    void Update();
    bool Idle() const { return !section1.active && !section2.active; }
    EnemyGroup& Stevedores() const;
    void SetUp(Section& section, const ArenaLayouts& layouts);
    void SpawnA();
    /// The stevedore at the wall away from the hero; `valued`, he is told his hit points.
    void SpawnC(float middleX, bool valued) const;
    void RunBurst();
    Routine BurstDelayRoutine();
    Routine Section1IntroRoutine();
    Routine HintRoutine();
    Routine OutroRoutine();

    PrefabName enemyPrefabA, enemyPrefabC;  ///< The main group's, and the stevedore of group C.
    Ref<BoneAnimation> introFigure;
    Ref<GameObject> section1Marker, section2Marker, burstPoint, hintTarget;
    int sectionPhase = 1;  ///< 1 until the first fight is won, 2 until the second is, then 0.
    Section section1;
    bool hintPending = true;
    bool burstOn = false;
    int burstCount = 0;
    float burstTimer = 0, burstInterval = 0.1f;
};

}  // namespace cinder
