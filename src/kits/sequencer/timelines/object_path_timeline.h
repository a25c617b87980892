#pragma once

#include "kits/sequencer/object_pose.h"
#include "kits/sequencer/paths/object_path.h"
#include "kits/sequencer/paths/path_easing.h"
#include "kits/sequencer/paths/path_noise.h"
#include "kits/sequencer/timeline.h"

namespace cinder {

enum class PathOrientation { Keep, LookAtTarget, LookAhead };
constexpr const char* EnumNames(PathOrientation) { return "Keep LookAtTarget LookAhead"; }

enum class PathNoiseMode { None, Position, Rotation, Both };
constexpr const char* EnumNames(PathNoiseMode) { return "None Position Rotation Both"; }

/// Carries the affected object along a path of world positions, and puts it back at a stop.
class ObjectPathTimeline final : public SequenceTimeline {
public:
    static void Describe(ScriptType<ObjectPathTimeline>& type);

    void ResolveObjects() override;
    void BindAffectedObject() override;
    void Start() override;
    void Process(float time, float rate) override;
    void Stop() override;

    const std::vector<Vector3>& Nodes() const { return path.Nodes(); }
    void SetNodes(std::vector<Vector3> nodes) { path.SetNodes(std::move(nodes)); }
    // An index that leads outside the list throws.
    void AddNode(Vector3 node) { Insert(node, static_cast<int>(Nodes().size())); }
    void InsertNodeAfter(Vector3 node, int index) { Insert(node, index + 1); }
    void InsertNodeBefore(Vector3 node, int index) { Insert(node, index - 1); }
    void SetNodePosition(int index, Vector3 position);
    /// The first node at that position, if any.
    void RemoveNode(Vector3 node);
    /// Throw on a path without nodes.
    Vector3 FirstNode() const { return Nodes().at(0); }
    Vector3 LastNode() const { return Nodes().at(Nodes().size() - 1); }
    /// How an editor would draw the path; the game draws none.
    Color PathColour() const { return path.displayColor; }
    void SetPathColour(Color colour) { path.displayColor = colour; }
    float PathDisplaySegments() const { return path.displayResolution; }
    void SetPathDisplaySegments(float segments) { path.displayResolution = segments; }
    /// Also keeps its path, by which a start finds it again.
    void SetLookAtTarget(Ref<GameObject> target);
    void RecordTargetPath();
    void PlaceAtPathStart() const;

private:
    void Insert(Vector3 node, int index);
    /// How far along the path to look, signed like the direction of play.
    float LookAhead() const;
    void Sway(GameObject& object, float time);

    ObjectPath path;
    float startTime = 0, endTime = 0;
    PathEasing easing;
    PathOrientation orientation = PathOrientation::LookAhead;
    Ref<GameObject> lookAtTarget;
    ObjectName lookAtTargetPath;

    PathNoiseMode noiseMode = PathNoiseMode::None;
    float positionNoiseFrequency = 0.38f, rotationNoiseFrequency = 0.38f;
    Vector3 positionNoiseAmplitude = kOne * 0.4f, rotationNoiseAmplitude = kOne * 4;
    int noiseSeed = 0;

    std::optional<ObjectPose> startPose;
    std::optional<PathNoise> noise;
    Vector3 noiseShift, noiseTilt;  // the noise's last position and rotation offsets
    SmoothedRotation smoothedRotation;
};

}  // namespace cinder
