#pragma once

#include "kits/sequencer/timeline.h"

namespace cinder {

class SequenceEventBase;

/// Decides when the events on its children fire, run, end and are undone.
class EventTimeline final : public SequenceTimeline {
public:
    static void Describe(ScriptType<EventTimeline>& type);

    void ResolveObjects() override;
    void ClearCache() override {
        SequenceTimeline::ClearCache();
        eventCache.reset();
    }
    void Process(float time, float rate) override;
    void SkipTo(float time) override;
    void SetTime(float time) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;

    /// Found once, until `ClearCache`. In order of fire time; ties stay as written.
    const std::vector<Ref<SequenceEventBase>>& Events();
    int EventCount() const { return static_cast<int>(Object()->Children().size()); }
    Ref<SequenceEventBase> EventAt(int index) const;
    void AddEvent(SequenceEventBase& event) const;
    void RemoveEvent(GameObject& eventObject) const;

private:
    /// The field `events`, which builds a child for each line.
    struct WrittenEvents {
        void Read(Reader& reader);
    };

    /// Those on the direct children, switched on or not.
    std::vector<Ref<SequenceEventBase>> ChildEvents() const;

    float previousTime = 0;
    std::optional<std::vector<Ref<SequenceEventBase>>> eventCache;
    WrittenEvents written;
};

}  // namespace cinder
