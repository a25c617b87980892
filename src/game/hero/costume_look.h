#pragma once

namespace cinder {

class BoneAnimation;

/// Whether a costume's sheath stays in view once the blade is drawn.
bool KeepsSheath(int costume);
/// These swap the art of the weapon on a figure's back, and of the one in its hand. Costume 1 is the figure's own.
void DressSheathedWeapon(BoneAnimation& figure, int costume);
void DressDrawnWeapon(BoneAnimation& figure, int costume);

}  // namespace cinder
