#pragma once

#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class BoneAnimation;
class Collider;
class MiniGameController;

/// The power-up modes; 0 is none.
inline constexpr int kLightMode = 1, kHeavyMode = 2;

/// The drawing of a mode's weapon, or no name if it has none of its own.
SpriteName WeaponOfMode(int mode);

struct PowerUpEntry {
    void Read(Reader& reader);

    int mode = 0;
    float power = 0;   ///< The fighter's damage per hit.
    Vector3 position;  ///< Where the item is offered.
};

/// The weapon on offer. The fighter collects it by walking into it.
class MiniGamePowerUp final : public Script {
public:
    static void Describe(ScriptType<MiniGamePowerUp>& type);

    void SetMode(int offered);
    void SetVisible(bool visible) { Object()->SetActive(visible); }
    float PowerFor(int wanted) const { return EntryFor(wanted).power; }

private:
    void OnTriggerEnter(Ref<Collider> other);
    void Collect();
    /// All zero for a mode that is not listed.
    PowerUpEntry EntryFor(int wanted) const;

    Ref<MiniGameController> game;
    Ref<BoneAnimation> animator;
    std::vector<PowerUpEntry> entries;
    int mode = 0;
};

}  // namespace cinder
