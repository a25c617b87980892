/*
 * Keeps one cut live at a time and switches cameras and listeners as the time passes from cut to
 * cut. Each step works out the live cut from the time alone, then walks the cuts between the old
 * and the new one, forward or back, so a jump passes through those it skips. The searches rely on
 * the cuts being in time order, which Start and AddCut see to. The live cut is held as an index,
 * so whatever inserts or erases a cut must shift it.
 */
#include "kits/sequencer/timelines/camera_cut_timeline.h"

#include <algorithm>
#include <utility>

#include "kits/sequencer/cutscene_sequence.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

void Switch(Ref<Camera> camera, bool on) {
    if (camera) camera->SetEnabled(on);
    SwitchListener(camera, on);
}

}  // namespace

void CameraCutTimeline::Describe(ScriptType<CameraCutTimeline>& type) {
    type.Field("cuts", &CameraCutTimeline::cuts);
    type.Field("excludedLayers", &CameraCutTimeline::excludedLayers);
    type.Property("currentCut", &CameraCutTimeline::CurrentCut, &CameraCutTimeline::SetCurrentCut);
    type.On(msg::OnGUI, &CameraCutTimeline::DrawTransition);
}

void CameraCutTimeline::DrawTransition() const {
    if (current != kNone) cuts[current].RenderTransition();
}

void CameraCutTimeline::RebindCutCameras() {
    for (CameraCutKey& cut : cuts)
        if (const auto found = cut.cameraPath ? Find(cut.cameraPath) : nullptr; found && found->Get<Camera>())
            cut.camera = found->Get<Camera>();
}

void CameraCutTimeline::Start() {
    std::ranges::stable_sort(
        cuts, [](const CameraCutKey& a, const CameraCutKey& b) { return CompareCutsByTime(&a, &b) < 0; });
    RebindCutCameras();
    // The states must be recorded before the cameras are switched off, or a stop would give each
    // one back as off. With no cuts the cameras are left as they are.
    cameraStates.clear();
    for (const Ref<Camera>& camera : FindAll<Camera>(true))
        if (!excludedLayers.Has(camera->Layer())) cameraStates.push_back({camera, camera->IsEnabled()});
    if (!cuts.empty()) SwitchAllOff();
    Process(0, Sequence()->PlaybackRate());
}

void CameraCutTimeline::SwitchAllOff() const {
    for (const CameraState& state : cameraStates) Switch(state.camera, false);
}

void CameraCutTimeline::Stop() { RestoreCameraStates(); }

void CameraCutTimeline::RestoreCameraStates() {
    // The list is emptied as it is taken, so a second stop restores nothing and cannot override
    // later changes.
    for (const CameraState& state : std::exchange(cameraStates, {})) Switch(state.camera, state.enabled);
    current = kNone;
}

// Needs the cuts sorted, as the walk ends at the first later one. With cuts at 0, 2, 2 and 5, time
// 3 gives index 1: the second cut at 2 is not strictly later than the first.
int CameraCutTimeline::CutAt(float time) const {
    int found = kNone;
    for (int i = 0; i < std::ssize(cuts) && cuts[i].fireTime <= time; ++i)
        if (found == kNone || cuts[i].fireTime > cuts[found].fireTime) found = i;
    return found;
}

int CameraCutTimeline::PreviousCut(int cut) const {
    if (cut < 0 || cut >= std::ssize(cuts)) return kNone;
    // Steps over cuts that share this one's time, then lets CutAt pick the first of the earlier
    // group. With cuts at 0, 2, 2 and 5, index 3 gives 1, and index 2 gives 0.
    const auto first = std::ranges::lower_bound(cuts, cuts[cut].fireTime, {}, &CameraCutKey::fireTime);
    return first == cuts.begin() ? kNone : CutAt((first - 1)->fireTime);
}

std::weak_ordering CameraCutTimeline::CompareCutsByTime(const CameraCutKey* a, const CameraCutKey* b) {
    // The operands are swapped so that a null `a` compares as less: false <=> true. Two nulls are
    // equal.
    if (!a || !b) return !b <=> !a;
    return std::weak_order(a->fireTime, b->fireTime);
}

std::vector<int> CameraCutTimeline::CutsBetween(int from, int to) const {
    std::vector<int> span;
    if (cuts.empty()) return span;
    const CameraCutKey* a = At(from) ? At(from) : &cuts.front();
    const CameraCutKey* b = At(to) ? At(to) : &cuts.front();
    const float low = Min(a->fireTime, b->fireTime), high = Max(a->fireTime, b->fireTime);
    for (int i = 0; i < std::ssize(cuts); ++i)
        if (cuts[i].fireTime >= low && cuts[i].fireTime <= high) span.push_back(i);
    return span;
}

Ref<Camera> CameraCutTimeline::CameraBefore(int cut) const {
    const int previous = PreviousCut(cut);
    return previous == kNone ? nullptr : cuts[previous].camera;
}

void CameraCutTimeline::Process(float time, float /*rate*/) {
    // Comes before `current` moves, because it acts on the live cut: a dissolve whose end has gone
    // by is ended on the old cut, not the new one.
    FinishTransition(time);
    const int old = std::exchange(current, CutAt(time));
    if (current != old && current != kNone && (old == kNone || cuts[old].fireTime < cuts[current].fireTime))
        CutForward(old, time);
    else if (current != old)
        CutBack(old);
    if (current != kNone) cuts[current].ProcessTransition(time - cuts[current].fireTime);
    // Again, at once: a dissolve is not drawn past its end, so a jump beyond it would show a frame with no camera on
    // (a plainly wrong result).
    FinishTransition(time);
}

void CameraCutTimeline::FinishTransition(float time) {
    // kNone is tested first, since it is no valid index.
    if (current == kNone || time < cuts[current].EndTime() || !cuts[current].IsActive()) return;
    cuts[current].ProcessTransition(time - cuts[current].fireTime);
    cuts[current].EndTransition();
    // Not when the earlier cut shows the same camera: that would silence the live shot (a plainly wrong result).
    if (CameraBefore(current) != cuts[current].camera) SwitchListener(CameraBefore(current), false);
}

// The cuts in between are passed in this one step. Cuts at the target's time after it are not: one of them would be
// left showing while the target is the live cut, its dissolve never run (a plainly wrong result).
void CameraCutTimeline::CutForward(int from, float time) {
    const std::vector<int> span = CutsBetween(from, current);
    for (std::size_t k = 0; k < span.size(); ++k) {
        const int i = span[k];
        // Skips the cut being left and those at its time that stand before it. From kNone, which
        // is -1, nothing is skipped.
        if (i <= from) continue;
        if (k > 0) cuts[span[k - 1]].Deactivate();
        cuts[i].Activate(k > 0 ? cuts[span[k - 1]].camera : nullptr);
        // The target's dissolve is left open for Process to run. From cut 0 to cut 2 of three at
        // different times, cut 1 is activated and ended here, then cut 2 is activated with cut 1's
        // camera as the one before.
        if (i == current) break;
        cuts[i].ProcessTransition(time - cuts[current].fireTime);
        cuts[i].EndTransition();
    }
}

// Undoes the later cuts first. Going back from cut 2 to cut 0 stops 2, then 1, then activates 0.
// With no cut to return to, the first is stopped as well, unless the sequence is ping-ponging and
// that cut is at time 0.
void CameraCutTimeline::CutBack(int from) {
    const std::vector<int> span = CutsBetween(from, current);
    for (std::size_t k = span.size(); k-- > 0;)
        if (k == 0 && current != kNone)
            cuts[span[k]].Activate(CameraBefore(current));
        else if (!Sequence()->isPingPonging || cuts[span[k]].fireTime > 0)
            cuts[span[k]].Stop();
}

void CameraCutTimeline::AddCut(CameraCutKey cut) {
    const auto place = std::ranges::upper_bound(cuts, cut.fireTime, {}, &CameraCutKey::fireTime);
    // Done before the insert, which invalidates `place`. A cut put at index 1 while cut 1 is live
    // makes the live index 2; kNone is below every place and stays.
    if (place - cuts.begin() <= current) ++current;
    cuts.insert(place, std::move(cut));
    // Start leaves the cameras on when there are no cuts, so the first cut added to a started
    // sequence takes them over here.
    if (cuts.size() == 1 && Sequence()->HasStarted()) SwitchAllOff();
}

void CameraCutTimeline::RemoveCut(int index) {
    if (index < 0 || index >= std::ssize(cuts)) return;
    if (index == current) {
        // A cut that is gone cannot stay the live one: its camera would stay on beside the next (a plainly wrong
        // result).
        cuts[index].Stop();
        current = kNone;
    }
    if (index < current) --current;
    cuts.erase(cuts.begin() + index);
}

void CameraCutTimeline::SetCutTime(int index, float time) {
    // Copied before the removal, and `at` throws on a bad index that RemoveCut would ignore. In a
    // sequence of 10 seconds, -3 becomes 0 and 14 becomes 10. A live cut is stopped by the move,
    // and the next step chooses again.
    CameraCutKey cut = cuts.at(index);
    cut.fireTime = Min(Max(time, 0.f), Sequence()->Duration());
    RemoveCut(index);
    AddCut(std::move(cut));
}

void EnsureCameraCutTimeline(CutsceneSequence& sequence) {
    for (const auto& timeline : sequence.Timelines())
        if (timeline.As<CameraCutTimeline>()) return;
    const auto tagged = [](const Ref<Camera>& camera) { return camera->Object()->GetTag() == tag::MainCameraTag; };
    if (std::ranges::none_of(FindAll<Camera>(), tagged)) Log::Warning("the scene has no main camera to cut from");
    const Ref<GameObject> container = GameObject::Create("Timelines for the cameras", sequence.Object());
    container->Add<TimelineContainer>();
    GameObject::Create("CameraCutTimeline", container)->Add<CameraCutTimeline>();
}

}  // namespace cinder
