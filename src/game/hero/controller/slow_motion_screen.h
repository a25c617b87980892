#pragma once

#include "platform/engine/script.h"

namespace cinder {

class CameraController;
class SpriteFader;

/// The look of slowed time, shared by the hero and the characters played in his place: a backdrop over the
/// fight, time at a fraction of its pace and a camera that keeps up; and the white flash that comes with it.
class SlowMotionScreen {
public:
    static constexpr float kTimeScale = 0.15f;

    /// Finds the backdrop ahead of `SetUp`, for a character that looks for it as it wakes.
    void Find();
    void SetUp();
    void Enter(float timeScale, CameraController& camera) const;
    void Leave(CameraController& camera) const;
    /// Shows or hides the look on the first step after `on` changes, but not while time is stopped: its time scale
    /// would undo a pause or a pop-up, a plainly wrong result.
    void Follow(CameraController& camera);
    /// Ends the look at once.
    void Cancel(CameraController& camera);
    void Dim(float fadeSpeed = 7) const;
    void Undim(bool rests = true) const;
    /// Puts the fader back to its resting speed.
    void Rest() const;

    /// The short stop of a telling blow, for a character without the hero's specials: its sounds (`outOf` may be
    /// none), then the look for `window` seconds of slowed time, and the camera's pulse. `owner` runs the pulse.
    Routine HitStop(Ref<Script> owner, Ref<CameraController> camera, float window, SoundId into, SoundId outOf);
    /// The same in two halves, for as long as a stage wants: the flash and the look, then their end.
    Routine Open(Ref<CameraController> camera, SoundId into);
    void Close(Script& owner, CameraController& camera);
    /// The backdrop alone, grown to cover the screen, with time untouched; `Hold` stills it.
    void ShowStill() const;
    void Hold() const;

    bool on = false;  ///< Wanted; `Follow` makes it so.

private:
    Ref<GameObject> overlay;
    Ref<SpriteFader> fader;
    bool shown = false;
};

}  // namespace cinder
