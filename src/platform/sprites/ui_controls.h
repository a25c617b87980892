#pragma once

#include "platform/engine/handlers.h"

namespace cinder {

/// Reports clicks on the object's `UiItem`. While it is not interactable it reports none, and its sprite is faint.
class UiButton final : public Script {
public:
    static void Describe(ScriptType<UiButton>& type);

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);

    Handlers<> onClick;

private:
    bool interactable = true;
};

/// A value from 0 to 1, shown as the fill of the object's sprite and set by dragging across its `UiItem`.
class UiSlider final : public Script {
public:
    static void Describe(ScriptType<UiSlider>& type);

    float GetValue() const { return value; }
    /// Clamps, and reports a change just as a drag does.
    void SetValue(float newValue);

    Handlers<float> onValueChanged;

private:
    void FollowDrag();

    float value = 0;
};

}  // namespace cinder
