#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Renderer;
class StageState;

/// Scenery that stands in for an enemy until it is struck. It then hides, releases the enemy and passes the blow on.
class HitRelay : public Script {
public:
    static void Describe(ScriptType<HitRelay>& type);

protected:
    /// It has been struck; the enemy comes next.
    virtual void Break() = 0;
    /// The enemy has had the blow.
    virtual void Relayed() = 0;

    Ref<StageState> stageState;
    Ref<Renderer> bodyRenderer;
    Ref<GameObject> marker;  ///< A speech bubble, which goes with the relay.

private:
    Routine RelayRoutine(Message blow, int amount);

    PrefabName unitPrefabName;
    bool hitSideA = false, hitSideB = false;
};

}  // namespace cinder
