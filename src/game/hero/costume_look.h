#pragma once

#include "game/names/hero.h"

namespace cinder {

class BoneAnimation;

inline constexpr int kCostumeCount = 45;

/// The bones that show a costume: on the figure's back, or in its hand.
struct CostumeBones {
    ObjectName blade, sheath, tassel;
};

inline constexpr CostumeBones kSheathedBones{object::WeaponBoneA, object::WeaponBoneB, object::WeaponBoneC};
inline constexpr CostumeBones kDrawnBones{object::DrawnBoneA, object::DrawnBoneB, object::DrawnBoneC};

/// Whether a costume's sheath stays in view once the blade is drawn.
bool KeepsSheath(int costume);
/// Swaps the art of the three bones; costume 1 is the figure's own.
void Dress(BoneAnimation& figure, const CostumeBones& bones, int costume);

}  // namespace cinder
