/*
 * Spawns the spark effects of two boosts through one set of methods, with a Mode holding each
 * boost's state and a Look its prefabs and colour. An enter message goes to Enter, which ends the
 * other boost and starts two routines that do no more than set flags and clear them after a time.
 * Update reads those flags each frame and does the spawning. Both modes share the shot and mark
 * timers, which works because Enter leaves a single volley running.
 */
#include "game/combat/volley_spawner.h"

#include "game/combat/common.h"

namespace cinder {
namespace {

constexpr float kVolleyTime = 2, kSweepTime = 30, kWindowTime = 1, kAuraTime = 2.5f;
constexpr float kVolleyOpacity = 0.6f, kShotFade = 0.3f, kMarkFade = 0.15f, kSweepOpacity = 0.8f;
constexpr FloatRange kShotInterval{0.1f, 0.15f}, kMarkInterval{0.08f, 0.1f};
/// Two sweep shots in a row keep this far apart.
constexpr float kMinSweepGap = 0.015f;

}  // namespace

struct VolleySpawner::Look {
    PrefabName aura, sweepShot;
    Message markColor;
};
const VolleySpawner::Look VolleySpawner::kAttackLook{prefab::ModeAuraPrefabA, prefab::SweepShotPrefabC, msg::Preset11};
const VolleySpawner::Look VolleySpawner::kEnergyLook{prefab::ModeAuraPrefabB, prefab::SweepShotPrefabD, msg::Preset12};

void VolleySpawner::Describe(ScriptType<VolleySpawner>& type) {
    type.On(msg::Start, [](VolleySpawner&) {
        for (const PrefabName each : {prefab::VolleyShotPrefab, prefab::GroundFxPrefab, kAttackLook.sweepShot,
                                      kEnergyLook.sweepShot, kAttackLook.aura, kEnergyLook.aura})
            RequirePrefab(pool::StagePool, each);
    });
    type.On(msg::Update, &VolleySpawner::Update);
    type.On(msg::EnterModeA, &VolleySpawner::EnterModeA);
    type.On(msg::EnterModeB, &VolleySpawner::EnterModeB);
}

void VolleySpawner::Enter(Mode& mode, Mode& other) {
    shotTimers[0] = shotTimers[1] = markTimer = 0.1f;
    other.volley.Stop();
    // A stopped routine never reaches its last line, so its flag is cleared by hand; left set, it
    // would keep Update spawning the old volley.
    other.volleyOn = false;
    mode.volley.Stop();
    mode.volley = StartRoutine(VolleyRoutine(&mode));
    mode.sweep.Stop();
    mode.sweep = StartRoutine(SweepRoutine(&mode));
    SpawnPool& stage = Pool(pool::StagePool);
    stage.DespawnAfter(stage.SpawnUnder(mode.look.aura, Position() + Vector3{0, 0.222f, 0.1f}, kTilt, Object()),
                       kAuraTime);
    other.sweep.Stop();
    other.sweepOn = false;
}

Routine VolleySpawner::VolleyRoutine(Mode* mode) {
    mode->markValue = mode->shotValue = kVolleyOpacity;
    mode->volleyOn = true;
    co_yield Seconds{kVolleyTime};
    mode->volleyOn = false;
}

Routine VolleySpawner::SweepRoutine(Mode* mode) {
    mode->sweepOn = true;
    co_yield Seconds{kSweepTime};
    mode->sweepOn = false;
}

Routine VolleySpawner::WindowRoutine(Mode* mode) {
    mode->windowOpen = true;
    co_yield Seconds{kWindowTime};
    mode->windowOpen = false;
}

void VolleySpawner::Update() {
    for (Mode* mode : {&attack, &energy})
        if (mode->volleyOn) StepVolley(*mode);
    for (Mode* mode : {&attack, &energy})
        if (mode->sweepOn && mode->windowOpen) StepSweep(*mode);
}

void VolleySpawner::StepVolley(Mode& mode) {
    for (float& timer : shotTimers)
        if (Elapsed(timer, kShotInterval.Draw())) SpawnRay(prefab::VolleyShotPrefab, Position(), mode.shotValue);
    if (Elapsed(markTimer, kMarkInterval.Draw())) {
        const Vector3 offset{Random::Range(-0.1f, 0.1f), Random::Range(0.14f, 0.2f), -0.05f};
        if (const auto mark = SpawnGlow(Position() + offset, mode.look.markColor))
            mark->Send(msg::SetAlpha, mode.markValue);
    }
    // Over the volley's 2 s the shots fade from 0.6 to about 0 (0.6 - 0.3 * 2), the marks only to
    // about 0.3.
    mode.shotValue -= kShotFade * Time::Delta();
    mode.markValue -= kMarkFade * Time::Delta();
}

void VolleySpawner::StepSweep(Mode& mode) {
    mode.sweepTimer += Time::Delta();
    // The limit is drawn anew each frame, so a shot may come from 0.1 s on and is due by 0.15 s.
    if (mode.sweepTimer < kShotInterval.Draw()) return;
    const float offset = Random::Range(-0.06f, 0.06f);
    // Leaving before the timer is reset lets the next frame try another offset: after a shot at
    // 0.02, 0.03 is refused (0.01 apart) and 0.04 taken.
    if (Abs(offset - mode.lastOffset) < kMinSweepGap) return;
    mode.lastOffset = offset;
    const Vector3 place = Position() + Vector3{offset, 0.05f, -0.02f};
    if (const auto shot = Pool(pool::StagePool).Spawn(mode.look.sweepShot, place, kTilt))
        shot->Send(msg::SetAlpha, kSweepOpacity);
    mode.sweepTimer = 0;
}

}  // namespace cinder
