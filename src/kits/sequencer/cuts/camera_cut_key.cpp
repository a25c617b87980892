/*
 * Carries one camera cut from its activation to its end, either as a hard cut or through a
 * dissolve. While `transition` is set, the dissolve alone works the cameras' switches, so
 * `Deactivate` leaves them be. The sound beside the camera goes on in `Activate` and off in
 * `Stop`.
 */
#include "kits/sequencer/cuts/camera_cut_key.h"

#include "platform/engine/reader.h"

namespace cinder {

void SwitchListener(Ref<Camera> camera, bool on) {
    if (const auto listener = camera ? camera->Get<AudioSource>() : nullptr) listener->SetEnabled(on);
}

void CameraCutKey::Read(Reader& reader) {
    reader.Field("at", fireTime);
    reader.Field("dissolve", transitionDuration);
    reader.Field("camera", camera);
    reader.Field("cameraPath", cameraPath);
    reader.Field("note", cutNote);
    reader.Field("outgoingExtras", outgoingExtraCameras);
    reader.Field("incomingExtras", incomingExtraCameras);
}

Ref<AudioSource> CameraCutKey::Listener() const { return camera ? camera->Get<AudioSource>() : nullptr; }

void CameraCutKey::Activate(Ref<Camera> previous) {
    active = true;
    // Without a camera to dissolve from, a dissolve left from an earlier activation stays, to run and be reverted.
    const bool madeTransition = transitionDuration > 0 && previous;
    if (madeTransition)
        transition.emplace(previous, camera, outgoingExtraCameras, incomingExtraCameras);
    else if (transitionDuration > 0)
        Log::Warning("the cut at ", fireTime, " s has no camera to dissolve from");
    // With a dissolve just made, the camera stays as it is: the helper has noted its state and
    // will switch it itself.
    if (!madeTransition && camera) camera->SetEnabled(true);
    if (const auto listener = Listener()) listener->SetEnabled(true);
}

void CameraCutKey::Deactivate() {
    active = false;
    if (!transition && camera) camera->SetEnabled(false);
}

void CameraCutKey::ProcessTransition(float elapsed) {
    if (transitionDuration <= 0 || elapsed > transitionDuration) return;
    if (transition) transition->Process(elapsed, transitionDuration);
    active = true;
}

void CameraCutKey::RenderTransition() const {
    if (transition) transition->Draw();
}

void CameraCutKey::EndTransition() {
    active = false;
    if (transition) transition->End();
    transition.reset();
}

void CameraCutKey::Stop() {
    // The order matters: the reset drops the states that `Revert` needs, and `Deactivate` switches
    // the camera off only once no dissolve is held.
    if (transition) transition->Revert();
    transition.reset();
    Deactivate();
    if (const auto listener = Listener()) listener->SetEnabled(false);
}

}  // namespace cinder
