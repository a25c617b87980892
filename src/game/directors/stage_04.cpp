#include "game/directors/prelude.h"
#include "game/directors/quay_director.h"

namespace cinder {
namespace {

constexpr float kHeroZ = -0.3698469f;
constexpr Span kOpenLimits{0.3f, 3.29f};
// The walls are given from a frame 13.5 to the left, as the section layouts are.
constexpr ArenaLayout kOpenWide{kOpenLimits, {-13.76274f + 13.5f, -9.65118f + 13.5f}};

constexpr QuayStage kStage{
    .facts = {.number = 4,
              .heroEntry = {-0.6370365f, kGroundY, kHeroZ},
              .firstStop = {-0.071276f, kGroundY, kHeroZ},
              .emptiesStagePool = false},
    .opening = {{kOpenLimits, {-13.67974f + 13.5f, -9.73418f + 13.5f}},
                kOpenWide,
                {{0.457f, 3.133f}, kOpenWide.walls},
                kOpenWide},
    .notchMovesCamera = false,
    .music = sound::StageMusicA,
    .section2 = {4, 2},
    .section2ArmsExit = true,
    .resetsGroupC = true,
    .firstEnemyHint = {19, {0, 0.146823f, 0.0635786f}, msg::SpawnParamMessageB, 2.5f},
    .firstEnemyHintWait = 2.5f,
};

/// Stage 4: the stevedores of the outer quay. A lookout whistles them up, and two fights follow.
class StageDirector04 final : public QuayDirector {
public:
    StageDirector04() : QuayDirector(kStage) {}

    static void Describe(ScriptType<StageDirector04>& type) { type.Include<QuayDirector>(); }
};

}  // namespace

void RegisterStage04(ScriptRegistry& registry) { registry.Add<StageDirector04>(); }

}  // namespace cinder
