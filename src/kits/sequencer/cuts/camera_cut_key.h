#pragma once

#include <optional>

#include "kits/sequencer/cuts/camera_transition.h"
#include "platform/audio/audio_source.h"

namespace cinder {

/// Switches a camera's listener: the audio source beside it, which is the shot's own sound.
void SwitchListener(Ref<Camera> camera, bool on);

/// Shows a camera from a time on, at once or through a dissolve.
class CameraCutKey {
public:
    /// `{at, camera, dissolve}`; also `cameraPath`, `outgoingExtras` and `incomingExtras`.
    void Read(Reader& reader);

    float EndTime() const { return fireTime + transitionDuration; }
    /// From its activation until it has been finished or left.
    bool IsActive() const { return active; }

    /// The sound beside its camera, if both are there.
    Ref<AudioSource> Listener() const;
    void Activate(Ref<Camera> previous);
    /// A running dissolve keeps the cameras as it has them.
    void Deactivate();
    void ProcessTransition(float elapsed);
    void RenderTransition() const;
    void EndTransition();
    /// As if the cut had not come yet.
    void Stop();

    float fireTime = 0;  ///< As it is given; a cut in a timeline is moved by the timeline, within its sequence.
    float transitionDuration = 0;  ///< 0 is a hard cut; a dissolve is the one other kind, so no kind is kept.
    Ref<Camera> camera;
    ObjectName cameraPath;  ///< Replaces `camera` when the sequence starts, if it leads to one.
    std::string cutNote;    ///< For whoever reads the scene; playback does not.
    CameraTransitionHelper::Cameras outgoingExtraCameras, incomingExtraCameras;

private:
    std::optional<CameraTransitionHelper> transition;
    bool active = false;
};

}  // namespace cinder
