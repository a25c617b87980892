#include "kits/sequencer/timelines/object_path_timeline.h"

#include <algorithm>
#include <utility>

#include "kits/sequencer/cutscene_sequence.h"
#include "kits/sequencer/hierarchy.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

void CheckIndex(int index, std::size_t count) {
    if (index < 0 || std::cmp_greater_equal(index, count)) throw Error(Concat("the path has no place ", index));
}

}  // namespace

void ObjectPathTimeline::Describe(ScriptType<ObjectPathTimeline>& type) {
    using Self = ObjectPathTimeline;
    type.Property("nodes", &Self::Nodes, &Self::SetNodes);
    type.Field("startTime", &Self::startTime);
    type.Field("endTime", &Self::endTime);
    type.Field("easing", &Self::easing);
    type.Field("orientation", &Self::orientation);
    type.Field("lookAtTarget", &Self::lookAtTarget);
    type.Field("lookAtTargetPath", &Self::lookAtTargetPath);
    type.Field("noiseMode", &Self::noiseMode);
    type.Field("positionNoiseFrequency", &Self::positionNoiseFrequency);
    type.Field("positionNoiseAmplitude", &Self::positionNoiseAmplitude);
    type.Field("rotationNoiseFrequency", &Self::rotationNoiseFrequency);
    type.Field("rotationNoiseAmplitude", &Self::rotationNoiseAmplitude);
    type.Field("noiseSeed", &Self::noiseSeed);
}

void ObjectPathTimeline::ResolveObjects() {
    if (!lookAtTargetPath) return;
    if (const Ref<GameObject> found = Find(lookAtTargetPath)) SetLookAtTarget(found);
    if (!lookAtTarget) Log::Warning("the path ", Object()->GetName(), " cannot find ", lookAtTargetPath, " to look at");
}

// An object that comes after the start takes its start pose when it comes: else the first step would start it from a
// zero pose, at the origin with no rotation, and a stop would put it there.
void ObjectPathTimeline::BindAffectedObject() {
    if (Sequence()->HasStarted()) Start();
}

void ObjectPathTimeline::Start() {
    const Ref<GameObject> object = AffectedObject();
    if (!object) return;
    if (Nodes().empty()) {
        SetNodes({object->Position(), object->Position()});
        startTime = 0;
        endTime = Sequence()->Duration();
    }
    startPose = ObjectPose::Of(*object);
    smoothedRotation = SmoothedRotation(object->Rotation());
    noise.emplace(noiseSeed);
    noiseShift = noiseTilt = Vector3();
}

// Every stop puts the object back. One before the first start has no pose to give back: a zero pose would snap the
// object to the origin with a rotation of no length.
void ObjectPathTimeline::Stop() {
    if (startPose) startPose->ApplyTo(*AffectedObject());
}

float ObjectPathTimeline::LookAhead() const {
    return Sequence()->PlaybackRate() > 0 ? UpdateInterval() : -UpdateInterval();
}

void ObjectPathTimeline::Process(float time, float /*rate*/) {
    const Ref<GameObject> object = AffectedObject();
    if (!object || !startPose || time < startTime || time > endTime) return;
    if (orientation == PathOrientation::LookAtTarget && !lookAtTarget) throw Error("the path has no target to look at");

    // Equal start and end times would divide by zero: the object is at the path's end at once.
    const float progress = easing.Apply(endTime > startTime ? (time - startTime) / (endTime - startTime) : 1);
    object->SetPosition(path.Evaluate(progress));
    if (orientation == PathOrientation::LookAtTarget) object->LookAt(lookAtTarget->Position());
    if (orientation == PathOrientation::LookAhead) {
        const Vector3 heading = path.Evaluate(progress + LookAhead()) - path.Evaluate(progress - LookAhead());
        smoothedRotation.SetTarget(Quaternion::LookRotation(heading));
        object->SetRotation(smoothedRotation.Value());
    }
    Sway(*object, time);
}

void ObjectPathTimeline::Sway(GameObject& object, float time) {
    // Each offset moves only while its kind is chosen: a kind switched off keeps its last offset until the mode is 0.
    const bool position = noiseMode == PathNoiseMode::Position || noiseMode == PathNoiseMode::Both;
    const bool rotation = noiseMode == PathNoiseMode::Rotation || noiseMode == PathNoiseMode::Both;
    if (noiseMode == PathNoiseMode::None) noiseShift = noiseTilt = Vector3();
    if (position) noiseShift = Scale(noise->Sample(positionNoiseFrequency, time), positionNoiseAmplitude);
    if (rotation) noiseTilt = Scale(noise->Sample(rotationNoiseFrequency, time), rotationNoiseAmplitude);
    const float rampTime = Clamp(0.1f * Sequence()->Duration(), 0.1f, 1.f), weight = Clamp01(time / rampTime);
    object.SetLocalPosition(object.LocalPosition() + noiseShift * weight);
    if (orientation == PathOrientation::Keep) return;
    const Vector3 angles = object.EulerAngles() + noiseTilt;
    object.SetLocalRotation(Slerp(object.LocalRotation(), Quaternion::Euler(angles), weight));
}

void ObjectPathTimeline::PlaceAtPathStart() const {
    GameObject& object = *AffectedObject();
    object.SetPosition(Nodes().at(0));
    if (orientation == PathOrientation::LookAtTarget) object.LookAt(lookAtTarget->Position());
    if (orientation == PathOrientation::LookAhead) object.LookAt(path.Evaluate(LookAhead()));
}

void ObjectPathTimeline::Insert(Vector3 node, int index) {
    std::vector<Vector3> nodes = Nodes();
    CheckIndex(index, nodes.size() + 1);
    nodes.insert(nodes.begin() + index, node);
    SetNodes(std::move(nodes));
}

void ObjectPathTimeline::SetNodePosition(int index, Vector3 position) {
    std::vector<Vector3> nodes = Nodes();
    CheckIndex(index, nodes.size());
    nodes[index] = position;
    SetNodes(std::move(nodes));
}

void ObjectPathTimeline::RemoveNode(Vector3 node) {
    std::vector<Vector3> nodes = Nodes();
    if (const auto found = std::ranges::find(nodes, node); found != nodes.end()) nodes.erase(found);
    SetNodes(std::move(nodes));
}

void ObjectPathTimeline::SetLookAtTarget(Ref<GameObject> target) {
    lookAtTarget = std::move(target);
    RecordTargetPath();
}

void ObjectPathTimeline::RecordTargetPath() {
    if (lookAtTarget) lookAtTargetPath = ObjectName::From(TransformPath(*lookAtTarget));
}

}  // namespace cinder
