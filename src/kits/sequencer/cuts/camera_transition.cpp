/*
 * Takes over two cameras for a dissolve: while it runs both are off and the shared frame effects
 * draw them as one picture, and afterwards each is switched as `End` or `Revert` asks.
 */
#include "kits/sequencer/cuts/camera_transition.h"

namespace cinder {

CameraTransitionHelper::CameraTransitionHelper(Ref<Camera> outgoing, Ref<Camera> incoming, Cameras outgoingExtras,
                                               Cameras incomingExtras)
    : outgoing(outgoing),
      incoming(incoming),
      outgoingWasOn(outgoing && outgoing->IsEnabled()),
      incomingWasOn(incoming && incoming->IsEnabled()),
      dissolve{std::move(outgoingExtras), std::move(incomingExtras)} {
    if (!outgoing || !incoming) Log::Error("a dissolve needs two cameras");
    dissolve.outgoing.push_back(outgoing);
    dissolve.incoming.push_back(incoming);
}

void CameraTransitionHelper::Process(float elapsed, float duration) {
    // Has to come before `running` is set, because `Finish` clears it and `Draw` would then show
    // nothing.
    Finish(false, false);
    dissolve.progress = duration > 0 ? elapsed / duration : 1;
    running = true;
}

void CameraTransitionHelper::Draw() const {
    if (running) Shared<FrameEffects>().Show(dissolve);
}

void CameraTransitionHelper::Finish(bool outgoingOn, bool incomingOn) {
    running = false;
    if (outgoing) outgoing->SetEnabled(outgoingOn);
    if (incoming) incoming->SetEnabled(incomingOn);
}

}  // namespace cinder
