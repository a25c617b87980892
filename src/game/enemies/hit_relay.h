#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Renderer;
class StageState;

/// Scenery that stands in for an enemy until it is struck. It then hides, releases the enemy and passes the blow on.
/// Each further blow releases another. What differs between relays is content: the enemy's hit points, where it
/// appears, how soon and as what it takes its own blow or the latest, and whether the stage hears of it.
class HitRelay : public Script {
public:
    static void Describe(ScriptType<HitRelay>& type);

protected:
    /// It has been struck and is out of reach, still showing.
    virtual void Struck() {}
    /// It has been struck; the enemy comes next.
    virtual void Break() = 0;
    /// The enemy has had the blow. Most relays are done then.
    virtual void Relayed() {}
    /// Where the enemy comes out.
    virtual Ref<GameObject> SpawnPlace() const { return spawnPoint ? spawnPoint : Object(); }

    /// Lets an enemy out, at full relay strength.
    Ref<GameObject> Release();
    /// For a relay that looks its enemy up as it starts, so that a scene short of it fails there.
    void RequireUnitPrefab() const;
    /// For a relay that also needs the effects controller in its scene: it wakes with that, then the stage.
    void FindEffectsControllerAndStage();

    Ref<StageState> stageState;
    Ref<Renderer> bodyRenderer;
    Ref<GameObject> marker;       ///< A speech bubble, which goes with the relay.
    Ref<GameObject> spawnedUnit;  ///< The latest enemy let out.

private:
    Routine RelayRoutine(Message blow, int amount);

    PrefabName unitPrefabName;
    Ref<GameObject> spawnPoint;   ///< Empty: the relay's own place.
    int hitPoints = 50;           ///< 0 leaves the enemy its own.
    bool fullHealth = false;      ///< The hit points are also the enemy's most.
    bool forwardsLatest = false;  ///< Pass on the amount of the latest blow, not of the one that let the enemy out.
    float relayDelay = 0.001f;    ///< How long the enemy stands before the blow reaches it.
    Message forwardAs{};          ///< The blow it reaches the enemy as; empty: as it came.
    bool setsUpTwice = true;      ///< Both set-up messages go first, not only the first.
    bool tellsStage = true;
    int lastAmount = 0;
    bool hitSideA = false, hitSideB = false;
};

}  // namespace cinder
