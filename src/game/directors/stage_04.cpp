#include "game/directors/prelude.h"
#include "game/directors/quay_director.h"

namespace cinder {
namespace {

using namespace quay;

constexpr QuayStage kStage{
    .facts =
        {.number = 4, .heroEntry = kHeroEntry, .firstStop = kFirstStop, .emptiesStagePool = false, .wake = kQuayWake},
    .opening = kOpenings,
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
