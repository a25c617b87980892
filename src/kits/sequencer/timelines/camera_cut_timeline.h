#pragma once

#include <compare>

#include "kits/sequencer/cuts/camera_cut_key.h"
#include "kits/sequencer/timeline.h"

namespace cinder {

/// Decides which camera is on. It takes over all the scene's cameras at the start and gives them back at a stop.
class CameraCutTimeline final : public SequenceTimeline {
public:
    static void Describe(ScriptType<CameraCutTimeline>& type);

    bool NeedsAffectedObject() const override { return false; }
    void Start() override;
    void Process(float time, float rate) override;
    void SetTime(float time) override { Process(time, 1); }
    void Stop() override;

    const std::vector<CameraCutKey>& Cuts() const { return cuts; }
    /// The cut whose camera is live, `kNone` before the first; set, it is the cut the next step cuts from.
    int CurrentCut() const { return current; }
    void SetCurrentCut(int cut) { current = cut >= 0 && cut < std::ssize(cuts) ? cut : kNone; }
    /// Takes the cut's time as it is, even past the end.
    void AddCut(CameraCutKey cut);
    void RemoveCut(int index);
    /// A cut that is here already is kept within the sequence, and in order.
    void SetCutTime(int index, float time);

    /// Points each cut with a camera path at the camera found there; the others keep theirs.
    void RebindCutCameras();
    /// Gives each camera taken over back the state it had, and leaves no cut live.
    void RestoreCameraStates();
    /// Draws the live cut's dissolve, once per frame.
    void DrawTransition() const;
    /// The latest cut before that one's time, or the first of several; `kNone` when none is earlier.
    int PreviousCut(int cut) const;
    /// The cuts, in order, from the earlier one's time to the later one's, both included; a missing one
    /// (`kNone`) stands for the first cut.
    std::vector<int> CutsBetween(int from, int to) const;
    /// A missing cut (null) comes first; the others by time.
    static std::weak_ordering CompareCutsByTime(const CameraCutKey* a, const CameraCutKey* b);

    static constexpr int kNone = -1;

private:
    struct CameraState {
        Ref<Camera> camera;
        bool enabled;
    };

    /// The latest cut that has come by that time, or the first of several.
    int CutAt(float time) const;
    Ref<Camera> CameraBefore(int cut) const;
    void SwitchAllOff() const;
    void FinishTransition(float time);
    void CutForward(int from, float time);
    void CutBack(int from);
    const CameraCutKey* At(int cut) const { return cut >= 0 && cut < std::ssize(cuts) ? &cuts[cut] : nullptr; }

    std::vector<CameraCutKey> cuts;
    LayerMask excludedLayers;  ///< Cameras on these are left alone.
    std::vector<CameraState> cameraStates;
    int current = kNone;
};

/// Gives a sequence that has none a container with a cut timeline. It counts once the cache has been cleared.
void EnsureCameraCutTimeline(CutsceneSequence& sequence);

}  // namespace cinder
