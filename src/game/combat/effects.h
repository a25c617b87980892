#pragma once

#include <optional>
#include <vector>

#include "game/names/effects.h"
#include "game/names/names.h"
#include "platform/engine/script.h"

// The small steps that effects, props, enemies and bosses have in common.
namespace cinder {

class CameraController;
class Reader;
class Renderer;

/// Euler (90, 0, 0): lays a picture on the ground.
inline constexpr Quaternion kLyingFlat{0.70710678f, 0, 0, 0.70710678f};
/// How long the flashes of a blow last: `HitEffectPrefabA` and `C`, and `HitEffectPrefabB`.
inline constexpr float kHitRaysTime = 0.4166667f, kHitStarTime = 0.16f;

/// Two bounds, in either order; in content, `[from, to]`.
struct FloatRange {
    void Read(Reader& reader);
    float Draw() const;

    float from = 0, to = 0;
};

/// Runs a timer for one step. When it reaches the interval it starts again from 0 and says so.
bool Elapsed(float& timer, float interval);

/// An even chance.
bool CoinFlip();
/// 1 or -1.
float RandomSign();
/// Throws if there is nothing to choose from.
std::size_t RandomIndex(std::size_t count);
template <class List>
auto PickOne(const List& list) {
    return list[RandomIndex(std::size(list))];
}

/// Hands an instance back to the pool that it came from. Does nothing if it is back already, or is no pool's.
/// Not always the effects pool: a piece that another pool served would fail to go there and lie in the arena for good
/// (a plainly wrong result).
void ReturnToPool(Ref<GameObject> instance);
/// A pooled object's whole life, as a routine: waits, then returns it.
Routine ReturnAfter(float seconds, Ref<GameObject> instance);
/// Spawns an effect, and has the pool take it back after that many seconds.
Ref<GameObject> SpawnFor(float seconds, PoolName pool, PrefabName prefab, Vector3 position, Quaternion rotation = {});

/// Lowers a renderer's opacity at that rate per second, for one step. Says whether it is now transparent.
bool FadeStep(Renderer& renderer, float rate);
/// Switches a renderer off and on, off first, waiting after each switch.
Routine Blink(Ref<Renderer> renderer, int switches, float interval = 0.05f);
/// Twenty switches that speed up, 0.893 s in all; the renderers end on.
Routine BlinkFaster(std::vector<Ref<Renderer>> renderers);
inline Routine BlinkFaster(Ref<Renderer> renderer) { return BlinkFaster(std::vector{renderer}); }

/// The frame that a clip asks for by a driver's scale: 1 for the first, up to `count`. Each frame owns the open
/// window from 0.5 below to 0.1 above its number; outside them, none.
std::optional<int> SteppedFrame(float scale, int count);

void RandomCameraShake(CameraController& camera);

/// A coloured glow that ends by itself; `look` is one of the messages that choose its colour. If the pool has none to
/// spare, it is skipped and what comes after goes on.
Ref<GameObject> SpawnGlow(Vector3 position, Message look = msg::SpawnSetupMessage);
/// A puff of dust or smoke that ends by itself; `drift` is one of the messages that choose its direction.
Ref<GameObject> SpawnPuff(Vector3 position, Vector3 scale, Message drift);
/// The three puffs that a running step leaves behind.
Routine RunDustRoutine(Ref<GameObject> runner, float facing);
/// A shaft of light that fans out from behind a character, at a random angle.
void SpawnRay(PrefabName ray, Vector3 feet, float opacity);
/// The splash in which something comes up out of the ink, or sinks into it; mirrored at random.
Ref<GameObject> SpawnAppearEffect(Vector3 position);
/// Spawns a piece somewhere in a box that stands on `foot`.
Ref<GameObject> ScatterPiece(PoolName pool, PrefabName piece, Vector3 foot, float halfWidth, float height);
/// Four large crystals and four small ones.
void ScatterCrystals(Vector3 foot);

struct Blast {
    Ref<GameObject> fireball, glow;
};
/// The fireball, glow and sound of something exploding at that point. `mirrorFirst` draws the fireball's mirroring
/// before anything spawns, as bombs do. Unless `level`, the fireball sits a little behind the point and the glow a
/// little before it.
Blast SpawnBlast(Vector3 position, float seconds = 1.111111f, bool mirrorFirst = false, bool level = false);
/// The same without the sound, for one that sounds its blast before it goes.
Blast ShowBlast(Vector3 position, float seconds = 1.111111f, bool mirrorFirst = false, bool level = false);
/// The cloud in which something breaks, mirrored at random; `cue` is sent to it before that. Gives whether the
/// pool had one to spare.
bool SpawnBreakEffect(Vector3 position, float scale, PoolName pool = pool::StagePool, Message cue = {},
                      PrefabName cloudPrefab = prefab::BreakEffectPrefab);
/// The two flashes of a blow that lands.
void SpawnHitEffects(Vector3 position, PoolName pool = pool::StagePool, float starTime = kHitStarTime,
                     PrefabName rays = prefab::HitEffectPrefabA);
/// A streak at a random angle within `tilt` degrees of upright.
void SpawnHitSpark(Vector3 position, float scale = 0.58f, int tilt = 130);
/// Empty if the pool has no number to spare.
Ref<GameObject> SpawnDamageNumber(int amount, Vector3 position, Quaternion rotation, bool critical = false,
                                  PoolName pool = pool::StagePool);

}  // namespace cinder
