#pragma once

#include "platform/sprites/frame_effects.h"

namespace cinder {

/// Dissolves from one camera to another. Either may bring extra cameras into its picture.
class CameraTransitionHelper {
public:
    using Cameras = std::vector<Ref<Camera>>;

    /// Remembers whether the two are on.
    CameraTransitionHelper(Ref<Camera> outgoing, Ref<Camera> incoming, Cameras outgoingExtras = {},
                           Cameras incomingExtras = {});

    /// Switches both off: from now on they show only through `Draw`.
    void Process(float elapsed, float duration);
    /// Call it every step, from `OnGUI`.
    void Draw() const;
    /// Leaves only the incoming camera on.
    void End() { Finish(false, true); }
    void Revert() { Finish(outgoingWasOn, incomingWasOn); }
    /// Between the first `Process` and an `End` or `Revert`.
    bool IsRunning() const { return running; }

private:
    void Finish(bool outgoingOn, bool incomingOn);

    Ref<Camera> outgoing, incoming;
    bool outgoingWasOn, incomingWasOn, running = false;
    FrameEffects::Dissolve dissolve;
};

}  // namespace cinder
