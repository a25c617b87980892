#include "game/stage/saved_level_stats.h"

#include "game/names/battle.h"
#include "game/names/names.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Long enough for an enemy to have read its own hit points.
constexpr float kScaleDelay = 0.5f;

struct Band {
    int first, last;
};
constexpr Band kBands[] = {{10, 14}, {15, 19}, {20, 24}, {25, 29}, {30, 35}};
/// Outside every band, then each band in turn.
constexpr float kFactors[] = {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};

/// 0 outside every band, else 1 for the lowest.
int BandStep(int level) {
    for (int band = 0; band < static_cast<int>(std::size(kBands)); ++band)
        if (level >= kBands[band].first && level <= kBands[band].last) return band + 1;
    return 0;
}

}  // namespace

void SavedLevelStats::Describe(ScriptType<SavedLevelStats>& type) {
    type.Order(1);  // after the character, which finds its model in its own start
    type.On(msg::Awake, &SavedLevelStats::Awake);
    type.On(msg::Start, &SavedLevelStats::Start);
    type.On(msg::Update, &SavedLevelStats::Update);
    // Lets go of its character and model: the copies stay, and nothing is copied or scaled after.
    type.On(msg::ClearRefs, [](SavedLevelStats& self) {
        self.character = {};
        self.modelTransform = {};
    });
}

float SavedLevelStats::LevelMultiplier(int levelA, int levelB, int stepsDown) {
    return kFactors[Max(Max(BandStep(levelA), BandStep(levelB)) - stepsDown, 0)];
}

Routine SavedLevelStats::Start() {
    if (!character) co_return;
    modelTransform = character->Model();
    // At once: anything starting in the same frame would read 0 hit points and take a fresh character for down (a
    // plainly wrong result).
    Update();
    const float multiplier =
        LevelMultiplier(SaveApi::LoadOr(save::savedLevelA, 0), SaveApi::LoadOr(save::savedLevelB, 0));
    co_yield Seconds{kScaleDelay};
    if (character) character->ScaleHitPoints(multiplier);
}

void SavedLevelStats::Update() {
    if (!character) return;
    currentHitPoints = character->HitPoints();
    knockedDown = character->IsKnockedDown();
    grounded = character->IsGrounded();
}

}  // namespace cinder
