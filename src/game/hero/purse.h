#pragma once

namespace cinder {

class GameObject;

/// The money on the HUD, on the object tagged `RecordDisplayTag`: its sum, which stands further right the longer
/// it is, and the bump it gives when the sum changes.
void ShowPurse(GameObject& purse, int money);
void BumpPurse(GameObject& purse);

}  // namespace cinder
