/*
 * These scripts act from msg::Update, either when a timer runs out or when a key goes down, and
 * fetch what they show from the pools. Effects given a lifetime go through SpawnFor; the unit and
 * the hero effects of the last class are spawned without one, and nothing here takes them back.
 * Two of the classes listen to the same shortcut key, so one press sets off both if both are in
 * the scene.
 */
#include "game/combat/common.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"

// Spawners that stay in the scene and run on a timer or a key.
namespace cinder {
namespace {

/// A stream of slow pieces that looks as if it had always been running.
class BurstSpawner final : public Script {
public:
    static void Describe(ScriptType<BurstSpawner>& type) {
        type.Field("depthFactor", &BurstSpawner::depthFactor);
        type.On(msg::Start, &BurstSpawner::Prewarm);
        type.On(msg::Update, &BurstSpawner::Update);
    }

private:
    static constexpr float kInterval = 0.5f, kLifetime = 10;
    static constexpr int kPrewarmed = 13;

    // Lays out thirteen pieces as if one had left every 0.5 s, each further along and with less
    // time to live. With depthFactor 6 a stride is {0.015, 0.035, 0.03}, so piece 12 starts at
    // {0.18, 0.42, 0.36} with 10 - 12 * 0.5 = 4 s left.
    void Prewarm() const {
        const Vector3 stride{0.015f, 0.035f, 0.005f * depthFactor};
        for (int i = 0; i < kPrewarmed; ++i) {
            const auto age = static_cast<float>(i);
            // The floor of 0.1 keeps the newest piece a little off the origin; its lifetime still
            // counts from age 0, so it gets the full 10 s.
            Emit(stride * Max(age, 0.1f), kLifetime - age * kInterval);
        }
    }

    void Update() {
        // Fresh pieces start at the spawner itself. The prewarmed ones begin to run out after 4 s,
        // and from then on about 10 / 0.5 = 20 pieces are alive.
        if (Elapsed(timer, kInterval)) Emit({}, kLifetime);
    }

    void Emit(Vector3 offset, float lifetime) const {
        SpawnFor(lifetime, pool::EffectPool, prefab::StreamPiecePrefab, Position() + offset, kTilt);
    }

    float depthFactor = 6, timer = 0;
};

constexpr float kKeyEffectTime = 1.2f;

/// Spawns the way a reference faces while a clip plays, and to the right on a debug key.
class DebugKeySpawnerA final : public Script {
public:
    static void Describe(ScriptType<DebugKeySpawnerA>& type) {
        type.Field("clipName", &DebugKeySpawnerA::clipName);
        type.Field("interval", &DebugKeySpawnerA::interval);
        type.Field("facingReference", &DebugKeySpawnerA::facingReference);
        type.On(msg::Start, [](DebugKeySpawnerA&) {
            for (PrefabName side : {prefab::KeySpawnPrefabLeft, prefab::KeySpawnPrefabRight})
                RequirePrefab(pool::KeySpawnPool, side);
        });
        type.On(msg::Update, &DebugKeySpawnerA::Update);
    }

private:
    void Update() {
        // Any frame without the clip sets the count back to zero, so the interval has to pass
        // within one unbroken stretch of play.
        timer = Get<Animation>()->IsPlaying(clipName) ? timer + Time::Delta() : 0;
        const float facing = facingReference->LocalScale().x;
        // With a facing of exactly 0 nothing is spawned and the timer is not reset, so the spawn
        // follows on the first frame with a side, provided the clip still plays.
        if (timer >= interval && facing != 0)
            Spawn(facing > 0 ? prefab::KeySpawnPrefabRight : prefab::KeySpawnPrefabLeft);
        // The key ignores clip, timer and facing, but its spawn also resets the timer and so puts
        // off the next timed one.
        if (Input::GetKeyDown(key::SpawnShortcutKey)) Spawn(prefab::KeySpawnPrefabRight);
    }

    void Spawn(PrefabName prefab) {
        // The offset is turned with the object, so the effect keeps its place relative to it.
        SpawnFor(kKeyEffectTime, pool::KeySpawnPool, prefab, Position() + Rotation() * Vector3{0, 0.01f, 0.007f},
                 Rotation());
        timer = 0;
    }

    ClipName clipName;
    // The interval has to be set above 0: at 0 the test in Update holds on every frame, even with
    // no clip playing.
    float interval = 0, timer = 0;
    Ref<GameObject> facingReference;
};

/// Shows an effect at each press of the attack key.
class DebugKeySpawnerB final : public Script {
public:
    static void Describe(ScriptType<DebugKeySpawnerB>& type) {
        type.On(msg::Start, [](DebugKeySpawnerB&) { RequirePrefab(pool::EffectPool, prefab::KeyEffectPrefab); });
        type.On(msg::Update, &DebugKeySpawnerB::Update);
    }

private:
    void Update() const {
        if (Input::GetKeyDown(key::AttackKey))
            SpawnFor(kKeyEffectTime, pool::EffectPool, prefab::KeyEffectPrefab, Position() + Vector3{0, 0.15f, 0.035f});
    }
};

/// Puts a unit beside the hero on a debug key, and effects under the hero by message.
class DebugKeySpawnerC final : public Script {
public:
    static void Describe(ScriptType<DebugKeySpawnerC>& type) {
        using T = DebugKeySpawnerC;
        type.Field("unitPrefab", &T::unitPrefab);
        type.On(msg::Start, [](T& self) {
            // The unit's name is a field, so it must be set before Start runs.
            RequirePrefab(pool::UnitPool, self.unitPrefab);
            for (PrefabName effect : {prefab::HeroEffectPrefabA, prefab::HeroEffectPrefabB})
                RequirePrefab(pool::EffectPool, effect);
            self.hero = Require(tag::PlayerTag);
        });
        type.On(msg::Update, &T::Update);
        type.On(msg::SpawnHeroEffectA, [](T& self) { self.SpawnUnderHero(prefab::HeroEffectPrefabA); });
        type.On(msg::SpawnHeroEffectB, [](T& self) { self.SpawnUnderHero(prefab::HeroEffectPrefabB); });
    }

private:
    void Update() const {
        if (!Input::GetKeyDown(key::SpawnShortcutKey)) return;
        // The unit lands up to 0.3 to either side and 0.2 in depth from the hero, at his height.
        const Vector3 offset{Random::Range(-0.3f, 0.3f), 0, Random::Range(-0.2f, 0.2f)};
        Pool(pool::UnitPool).Spawn(unitPrefab, hero->Position() + offset);
    }

    void SpawnUnderHero(PrefabName effect) const {
        Pool(pool::EffectPool).Spawn(effect, hero->Position() + kBack * 0.04f);
    }

    PrefabName unitPrefab;
    Ref<GameObject> hero;
};

}  // namespace

void RegisterStreamSpawners(ScriptRegistry& registry) {
    registry.Add<BurstSpawner, DebugKeySpawnerA, DebugKeySpawnerB, DebugKeySpawnerC>();
}

}  // namespace cinder
