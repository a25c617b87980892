#pragma once

#include "game/hero/controller/hero_part.h"

namespace cinder {

/// A pooled effect as it is placed for a hero facing right; facing left mirrors it.
struct HeroEffect {
    PrefabName prefab;
    Vector3 offset;
    float life = 0;    ///< 0: it removes itself.
    float scaleX = 0;  ///< 0 leaves the scale alone.
    bool tilted = true;
    float roll = 0;
    bool follows = false;
};

/// Spawns what the hero leaves on screen.
class HeroFx : public HeroPart {
public:
    using HeroPart::HeroPart;

    Ref<GameObject> Spawn(const HeroEffect& effect);
    /// A glow that `look` colours.
    void Glow(Vector3 offset, Message look);
    /// A number over the hero's head.
    void Popup(PrefabName prefab, const std::string& text);
    /// A ring of dust at the hero's feet.
    void DustPuff() { DustPuff(0, Facing()); }
    void DustPuff(float ahead, float mirror);
    /// The three small puffs of a step.
    void KickUpDust();
};

}  // namespace cinder
