/*
 * Supplies the small shared steps of combat effects: random choices, timers, fades and blinks, and
 * spawns that are then scaled, mirrored or sent a message. A pool can come up empty, so the
 * spawning helpers test the instance before they touch it, and some pass an empty reference on for
 * the caller to test. SpawnFor also arranges the return to the pool; helpers that spawn directly
 * leave that to the instance or the caller. The routines pause between steps, so their effects
 * spread over several frames.
 */
#include "game/combat/effects.h"

#include "game/combat/common.h"
#include "game/stage/camera_controller.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {

void FloatRange::Read(Reader& reader) {
    const auto bounds = reader.As<Vector2>();
    from = bounds.x;
    to = bounds.y;
}

float FloatRange::Draw() const { return Random::Range(from, to); }

bool Elapsed(float& timer, float interval) {
    timer += Time::Delta();
    if (timer < interval) return false;
    timer = 0;
    return true;
}

// The integer range excludes its upper end, so the draw is 0 or 1.
bool CoinFlip() { return Random::Range(0, 2) == 0; }

float RandomSign() { return CoinFlip() ? 1.f : -1.f; }

std::size_t RandomIndex(std::size_t count) {
    // Checked first because an empty range has no valid index; a count of 3 gives 0, 1 or 2.
    if (count == 0) throw Error("nothing to choose from");
    return static_cast<std::size_t>(Random::Range(0, static_cast<int>(count)));
}

void ReturnToPool(Ref<GameObject> instance) {
    if (const Ref<SpawnPool> home = PoolOf(instance)) home->Despawn(instance);
}

Routine ReturnAfter(float seconds, Ref<GameObject> instance) {
    co_yield Seconds{seconds};
    ReturnToPool(instance);
}

Ref<GameObject> SpawnFor(float seconds, PoolName pool, PrefabName prefab, Vector3 position, Quaternion rotation) {
    const Ref<GameObject> effect = Pool(pool).Spawn(prefab, position, rotation);
    // The return is scheduled only for an instance that was really served; otherwise the caller
    // receives an empty reference and must test it.
    if (effect) Pool(pool).DespawnAfter(effect, seconds);
    return effect;
}

Ref<GameObject> SpawnAppearEffect(Vector3 position) {
    const auto effect = SpawnFor(0.84f, pool::EffectPool, prefab::AppearEffectPrefab, position, kTilt);
    // Negates the scale that the pooled copy kept, so a copy mirrored before may come back unmirrored.
    if (effect && CoinFlip()) effect->SetScaleX(-effect->LocalScale().x);
    return effect;
}

Ref<GameObject> ScatterPiece(PoolName pool, PrefabName piece, Vector3 foot, float halfWidth, float height) {
    // Braces evaluate from left to right, so the sideways draw comes before the height. Depth
    // stays that of the foot.
    return Pool(pool).Spawn(piece, foot + Vector3{Random::Range(-halfWidth, halfWidth), Random::Range(0.f, height), 0});
}

void ScatterCrystals(Vector3 foot) {
    for (int i = 0; i < 4; ++i) ScatterPiece(pool::ItemPool, prefab::ScatterBPrefab, foot, 0.12f, 0.4f);
    for (int i = 0; i < 4; ++i) ScatterPiece(pool::ItemPool, prefab::ScatterPrefab, foot, 0.12f, 0.3f);
}

bool FadeStep(Renderer& renderer, float rate) {
    // Opacity is not clamped and may end slightly below 0, which is why the test is "at most 0"
    // rather than equality.
    renderer.color.a -= rate * Time::Delta();
    return renderer.color.a <= 0;
}

Routine Blink(Ref<Renderer> renderer, int switches, float interval) {
    for (int i = 0; i < switches; ++i) {
        // Even steps switch off and odd ones on, so an even number of switches ends visible and an
        // odd number ends hidden.
        renderer->SetEnabled(i % 2 == 1);
        co_yield Seconds{interval};
    }
}

// The list is taken by value so that the routine's own copy survives its waits.
Routine BlinkFaster(std::vector<Ref<Renderer>> renderers) {
    static constexpr float kWaits[] = {0.11f, 0.093f, 0.08f, 0.07f, 0.06f, 0.05f, 0.04f, 0.03f};
    constexpr std::size_t kSwitches = 20;
    for (std::size_t i = 0; i < kSwitches; ++i) {
        for (const Ref<Renderer>& renderer : renderers) renderer->SetEnabled(i % 2 == 1);
        // The index stops at the last entry: the eight listed waits add up to 0.533 s, and the
        // other twelve switches wait 0.03 s each, adding 0.36 s.
        co_yield Seconds{kWaits[Min(i, std::size(kWaits) - 1)]};
    }
}

std::optional<int> SteppedFrame(float scale, int count) {
    // The windows do not overlap, so at most one frame matches. A scale of 1.05 gives frame 1, 1.3
    // falls in the gap and gives none, and 1.6 gives frame 2.
    for (int frame = 1; frame <= count; ++frame)
        if (scale > static_cast<float>(frame) - 0.5f && scale < static_cast<float>(frame) + 0.1f) return frame;
    return std::nullopt;
}

void RandomCameraShake(CameraController& camera) {
    // The thresholds split the roll into about 2% Shake, 38% ShakeClipD, 40% ShakeClipB and 20%
    // ShakeClipA; a roll of exactly 0 shakes nothing.
    const float roll = Random::Value();
    if (roll >= 0.98f)
        camera.Shake();
    else if (roll >= 0.6f)
        camera.ShakeClipD();
    else if (roll >= 0.2f)
        camera.ShakeClipB();
    else if (roll > 0)
        camera.ShakeClipA();
}

Ref<GameObject> SpawnGlow(Vector3 position, Message look) {
    const Ref<GameObject> glow = Pool(pool::StagePool).Spawn(prefab::GroundFxPrefab, position, kTilt);
    // With no glow to spare, sending to it would end the caller's step (a crash of that step): its blast and the
    // despawn after it would never come, a plainly wrong result.
    if (glow) glow->Send(look);
    return glow;
}

Ref<GameObject> SpawnPuff(Vector3 position, Vector3 scale, Message drift) {
    const Ref<GameObject> puff = Pool(pool::StagePool).Spawn(prefab::RunDustPrefab, position, kTilt);
    if (!puff) return {};
    puff->SetLocalScale(scale);
    puff->Send(drift);
    return puff;
}

Routine RunDustRoutine(Ref<GameObject> runner, float facing) {
    static constexpr FloatRange kLarge{0.25f, 0.28f};
    // Each puff draws its place, then, if the pool gave one, its size.
    const auto puff = [&](bool large, float depth) {
        // The sign of facing puts the puff behind the runner. The position is read anew for each
        // puff, so those after the wait appear where the runner has got to.
        const Vector3 offset{-facing * Random::Range(0.f, 0.01f), Random::Range(0.f, 0.02f),
                             Random::Range(0.02f, 0.04f)};
        const Ref<GameObject> dust =
            Pool(pool::StagePool).Spawn(prefab::RunDustPrefab, runner->Position() + offset, kTilt);
        if (!dust) return;
        // A large puff draws width and height separately, so it is rarely square, and takes depth
        // as its z scale; a small one uses depth for all three axes.
        dust->SetLocalScale(large ? Vector3{kLarge.Draw(), kLarge.Draw(), depth} : kOne * depth);
        dust->Send(facing > 0 ? msg::FlipMessageA : msg::FlipMessageB);
    };
    puff(true, 0.28f);
    co_yield Seconds{0.05f};
    puff(true, 0.27f);
    puff(false, 0.15f);
}

void SpawnRay(PrefabName ray, Vector3 feet, float opacity) {
    // The angle is drawn before the spawn, so the draw is used up even when the pool has no shaft.
    const auto angle = Quaternion::Euler(kTiltDegrees, 0, static_cast<float>(Random::Range(55, -55)));
    if (const auto shaft = Pool(pool::StagePool).Spawn(ray, feet + Vector3{0, -0.05f, 0.1f}, angle))
        shaft->Send(msg::SetAlpha, opacity);
}

Blast SpawnBlast(Vector3 position, float seconds, bool mirrorFirst, bool level) {
    AudioController::Play(sound::BlastSound);
    return ShowBlast(position, seconds, mirrorFirst, level);
}

Blast ShowBlast(Vector3 position, float seconds, bool mirrorFirst, bool level) {
    // With mirrorFirst the sign is drawn even if no fireball comes; without it, the draw happens
    // below and only for a fireball that exists. The 0 is a placeholder that is not used as a
    // scale.
    const float early = mirrorFirst ? RandomSign() : 0;
    const float behind = level ? 0 : 0.09f, before = level ? 0 : 0.05f;
    // Braced members are initialized in order, so the fireball is taken from its pool before the
    // glow.
    const Blast blast{
        SpawnFor(seconds, pool::EffectPool, prefab::ExplosionPrefab, position + Vector3{0, -0.015f, behind}),
        SpawnGlow(position + Vector3{0, 0.14f, -before})};
    // Without a fireball to spare, what follows still happens: writing its scale would end the caller's step, and a
    // shell would hang in the air or a boss's defeat stop short of its last cues (a plainly wrong result).
    if (blast.fireball) blast.fireball->SetScaleX(mirrorFirst ? early : RandomSign());
    return blast;
}

bool SpawnBreakEffect(Vector3 position, float scale, PoolName pool, Message cue, PrefabName cloudPrefab) {
    const auto cloud = Pool(pool).Spawn(cloudPrefab, position, kTilt);
    // With no cloud to spare there is nothing to mirror; the caller decides whether its break goes on.
    if (!cloud) return false;
    // The default cue is empty, and then nothing is sent.
    if (cue) cloud->Send(cue);
    cloud->SetLocalScale({Random::Value() > 0.5f ? scale : -scale, scale, scale});
    return true;
}

void SpawnHitEffects(Vector3 position, PoolName pool, float starTime, PrefabName rays) {
    // The two flashes are independent: if the pool cannot serve one, the other can still appear.
    SpawnFor(kHitRaysTime, pool, rays, position);
    SpawnFor(starTime, pool, prefab::HitEffectPrefabB, position);
}

void SpawnHitSpark(Vector3 position, float scale, int tilt) {
    constexpr float kTime = 0.4f;
    const auto angle = Quaternion::Euler(kTiltDegrees, 0, static_cast<float>(Random::Range(tilt, -tilt)));
    // The mirroring is drawn only for a spark that was served, and flips x alone.
    if (const auto spark = SpawnFor(kTime, pool::StagePool, prefab::HitSparkPrefab, position, angle))
        spark->SetLocalScale({scale * RandomSign(), scale, scale});
}

Ref<GameObject> SpawnDamageNumber(int amount, Vector3 position, Quaternion rotation, bool critical, PoolName pool) {
    // A critical number stays 2.2 s rather than 0.7 s, and is sent its message before the text is
    // written.
    const auto number = SpawnFor(critical ? 2.2f : 0.7f, pool, prefab::DamageNumberPrefab, position, rotation);
    if (!number) return {};
    if (critical) number->Send(msg::CritNumberMessage);
    number->Get<TextMesh>()->SetText(Concat(amount));
    return number;
}

}  // namespace cinder
