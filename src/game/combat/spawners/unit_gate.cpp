/*
 * One spawn message drives the whole life of the gate: it appears, shows its passenger, swaps that
 * for the real thing and goes back to its pool about 1.27 s later. The mode messages only set
 * flags, which the routine reads at the moment of release. The sign of the gate's x scale picks
 * its clip and the side to which things come out.
 */
#include "game/combat/common.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// A gate that opens, lets out a unit (or an effect, or only tells the stage) and closes.
class PooledHazardSpawner final : public Script {
public:
    static void Describe(ScriptType<PooledHazardSpawner>& type) {
        using T = PooledHazardSpawner;
        type.Field("unitPrefabName", &T::unitPrefabName);
        type.Field("frame", &T::frame);
        type.Field("passenger", &T::passenger);
        type.Field("spawnPoint", &T::spawnPoint);
        // Its clips are found only once the stage is: in a scene without one, it never opens.
        type.On(msg::Awake, [](T& self) {
            self.stage = Require(tag::StageStateTag);
            self.animation = self.Get<Animation>();
        });
        type.On(msg::SpawnedMessage, &T::AppearRoutine);
        type.On(msg::HideAll, [](T& self) { self.SetShown(false); });
        type.On(msg::UseEffectMode, [](T& self) {
            self.effectMode = true;
            RequirePrefab(pool::EffectPool, prefab::SpawnerEffectPrefab);
        });
        type.On(msg::UseNotifyMode, [](T& self) { self.notifyMode = true; });
    }

private:
    static constexpr float kEffectY = 0.184f, kEffectZ = -0.623f, kLaunchSpeed = 1.5f;

    Routine AppearRoutine() {
        // Clears what the last use left behind. A mode message therefore counts only if it comes
        // after the spawn message and before the release, about 0.67 s in (0.02 + 0.02 + 0.63).
        effectMode = notifyMode = false;
        // Done at each appearance, so a name changed between uses is picked up.
        RequirePrefab(pool::UnitPool, unitPrefabName);
        co_yield Seconds{0.02f};
        animation->Play(IsMirrored() ? clip::SpawnerClipB : clip::SpawnerClipA);
        co_yield Seconds{0.02f};
        SetShown(true);
        co_yield Seconds{0.63f};
        // The outline goes just before the unit comes, so the two are not seen together; the frame
        // stays.
        ShowPassenger(false);
        // Notify mode wins if both flags are set.
        if (notifyMode)
            stage->Send(msg::SpawnerNotifyMessage);
        else if (effectMode)
            SpawnEffect();
        else
            StartRoutine(SpawnUnitRoutine());
        co_yield ReturnAfter(0.6f, Object());
    }

    // Runs as a routine of its own, so its pause does not hold up the return of the gate. The unit
    // gets its side and its speed only after that pause: a mirrored gate sends +1.5, a plain one
    // -1.5.
    Routine SpawnUnitRoutine() {
        const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(unitPrefabName, spawnPoint->Position());
        co_yield Seconds{0.001f};
        unit->Send(IsMirrored() ? msg::HitSideAMessage : msg::HitSideBMessage);
        unit->Send(msg::UnitLaunchMessage, IsMirrored() ? kLaunchSpeed : -kLaunchSpeed);
    }

    void SpawnEffect() const {
        // Only x comes from the spawn point; height and depth are fixed.
        const Vector3 position{spawnPoint->Position().x, kEffectY, kEffectZ};
        Pool(pool::EffectPool).Spawn(prefab::SpawnerEffectPrefab, position)->SetScaleX(IsMirrored() ? 1.f : -1.f);
    }

    // A scale of exactly 0 counts as mirrored.
    bool IsMirrored() const { return LocalScale().x <= 0; }

    void SetShown(bool shown) const {
        frame->SetEnabled(shown);
        ShowPassenger(shown);
    }

    void ShowPassenger(bool shown) const {
        for (const Ref<Renderer>& part : passenger) part->SetEnabled(shown);
    }

    PrefabName unitPrefabName;
    Ref<Renderer> frame;
    std::vector<Ref<Renderer>> passenger;  ///< The unit's outline, until the unit itself steps out.
    Ref<GameObject> spawnPoint, stage;
    Ref<Animation> animation;
    bool effectMode = false, notifyMode = false;
};

}  // namespace

void RegisterUnitGate(ScriptRegistry& registry) { registry.Add<PooledHazardSpawner>(); }

}  // namespace cinder
