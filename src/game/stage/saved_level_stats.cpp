#include "game/stage/saved_level_stats.h"

#include "game/names/names.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Long enough for an enemy to have read its own hit points.
constexpr float kScaleDelay = 0.5f;

struct Band {
    int first, last;
    float factor;
};
constexpr Band kBands[] = {{10, 14, 1.1f}, {15, 19, 1.2f}, {20, 24, 1.3f}, {25, 29, 1.4f}, {30, 35, 1.5f}};

float BandFactor(int level) {
    for (const Band& band : kBands)
        if (level >= band.first && level <= band.last) return band.factor;
    return 1;
}

}  // namespace

void SavedLevelStats::Describe(ScriptType<SavedLevelStats>& type) {
    type.Order(1);  // after the character, which finds its model in its own start
    type.On(msg::Start, &SavedLevelStats::Start);
    type.On(msg::Update, &SavedLevelStats::Update);
}

float SavedLevelStats::LevelMultiplier(int levelA, int levelB) { return Max(BandFactor(levelA), BandFactor(levelB)); }

Routine SavedLevelStats::Start() {
    character = Get<Character>();
    if (!character) co_return;
    modelTransform = character->Model();
    Update();
    const float multiplier =
        LevelMultiplier(SaveApi::LoadOr(save::savedLevelA, 0), SaveApi::LoadOr(save::savedLevelB, 0));
    co_yield Seconds{kScaleDelay};
    character->ScaleHitPoints(multiplier);
}

void SavedLevelStats::Update() {
    if (!character) return;
    currentHitPoints = character->HitPoints();
    knockedDown = character->IsKnockedDown();
    grounded = character->IsGrounded();
}

}  // namespace cinder
