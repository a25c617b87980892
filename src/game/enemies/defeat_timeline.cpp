/*
 * Times and places the effects of a big enemy's fall. The two routines wait by yielding, so the
 * caller has to start them as routines, while DefeatBlast acts at once and can serve as the work
 * of a beat.
 */
#include "game/enemies/defeat_timeline.h"

#include "game/combat/effects.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr int kBeats = 17, kSlowBeats = 3, kGlint = 4;
constexpr int kAwardBeforeFirstBoss = 32;

}  // namespace

Routine ConvulseRoutine(Ref<StageState> stage, std::function<void(int beat)> beat) {
    for (int each = 1; each <= kBeats; ++each) {
        if (each == 4 || each == 7 || each == 11 || each == 14) stage->PlayFigureClip(kGlint);
        beat(each);
        // The wait follows the beat, so beat 1 comes at once, beat 4 at 0.9 s and beat 17 at 3.5
        // s.
        co_yield Seconds{each <= kSlowBeats ? 0.3f : 0.2f};
    }
}

Routine FirstDefeatAward(Ref<StageState> stage, int bossNumber) {
    co_yield Seconds{1.5f};
    // Read after the wait, so an item used during it also forfeits the award.
    if (!stage->itemUsed) stage->AwardOnce(kAwardBeforeFirstBoss + bossNumber);
}

void DefeatBlast(Vector3 centre, CameraController& camera, float spread, bool level, bool silent) {
    const Vector3 place = centre + Vector3{Random::Range(-spread, spread), Random::Range(-0.2f, 0.1f), 0};
    if (silent)
        ShowBlast(place, 1.111111f, false, level);
    else
        SpawnBlast(place, 1.111111f, false, level);
    camera.Shake();
}

}  // namespace cinder
