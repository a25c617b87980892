#pragma once

#include <optional>

#include "platform/engine/script.h"

namespace cinder {

class CutsceneSequence;
class TimelineContainer;
struct Node;

/// One way of acting on an object over time. It sits on a child of a container.
class SequenceTimeline : public Script {
public:
    Ref<TimelineContainer> Container() const;
    Ref<CutsceneSequence> Sequence() const;
    Ref<GameObject> AffectedObject() const;

    /// Otherwise it is stopped even in a container that has no object.
    virtual bool NeedsAffectedObject() const { return true; }
    /// Looks up the objects that it knows only by path, when the scene starts.
    virtual void ResolveObjects() {}
    /// The container has found its object, which came late.
    virtual void BindAffectedObject() {}
    /// Held for a kind still to come: nothing calls it, and it throws.
    virtual void Reserved();
    /// Forgets the container found on first use, so that the next use looks again.
    virtual void ClearCache() { containerCache = {}; }

    virtual void Start() {}
    virtual void Process(float time, float rate) = 0;
    /// Most kinds jump by taking the new time as one step; the event and animator kinds override it.
    virtual void SkipTo(float time) { Process(time, 1); }
    /// A scrub, before the `Process` that follows it.
    virtual void SetTime(float /*time*/) {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void Stop() {}
    virtual void End() {}

private:
    mutable Ref<TimelineContainer> containerCache;
};

/// Holds the timelines that act on one object. It sits on a child of a sequence.
class TimelineContainer final : public Script {
public:
    static void Describe(ScriptType<TimelineContainer>& type);

    /// Builds the timelines from one entry of a sequence's `timelines`.
    void Build(const Node& entry);

    /// Looks the path up for as long as there is no object.
    Ref<GameObject> AffectedObject();
    /// Also takes its path, and renames the container after it.
    void SetAffectedObject(Ref<GameObject> object);
    /// Names the container after its object; without one, the name stays.
    void RenameToAffectedObject();
    /// Finds the object, and points the property tracks at it without waiting for the next step.
    void RebindByPath();
    /// Found on first use, and kept until `ClearCache`.
    Ref<CutsceneSequence> Sequence() const;
    const std::vector<Ref<SequenceTimeline>>& Timelines();
    /// Forgets the sequence and the timelines, not the object.
    void ClearCache();

    /// Does nothing while the container is switched off; skips and scrubs still get through.
    void Process(float time, float rate);
    void SkipTo(float time);
    void SetTime(float time);

    ObjectName affectedObjectPath;
    int index = -1;

private:
    template <class Action>
    void ForEachTimeline(Action action);

    Ref<GameObject> affectedObject;
    mutable Ref<CutsceneSequence> sequenceCache;
    std::optional<std::vector<Ref<SequenceTimeline>>> timelineCache;
};

}  // namespace cinder
