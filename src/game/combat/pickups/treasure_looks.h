#pragma once

#include "game/combat/common.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {

/// These two show a random look, and give its number.
inline int ShowTreasure(Sprite& body, int looks = 11) {
    const int number = Random::Range(1, looks + 1);
    body.SetSprite(sprite::HazardSpritePrefixA.Numbered(number));
    return number;
}

inline int ShowSnack(Sprite& body) {
    const int number = Random::Range(1, 11);
    body.SetSprite(sprite::HazardSpritePrefixB.Numbered(number));
    return number;
}

/// Starts one of the coin's two spins, at a random frame.
inline void SpinCoin(const Sprite& body) {
    const ClipName spin = Random::Value() <= 0.5f ? clip::HazardClipA : clip::HazardClipB;
    body.Get<SpriteAnimator>()->PlayFrom(spin, Random::Range(1, 18));
}

}  // namespace cinder
