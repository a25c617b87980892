#pragma once

#include "kits/sequencer/curves/property_track.h"
#include "kits/sequencer/timeline.h"

namespace cinder {

/// Drives properties of the affected object by curves. A stop takes nothing back.
class PropertyTimeline final : public SequenceTimeline {
public:
    static void Describe(ScriptType<PropertyTimeline>& type);

    void BindAffectedObject() override;
    /// Binds only the tracks that have found nothing yet; one bound to another object stays there.
    void BindMissingComponents();
    void Process(float time, float rate) override;

    const std::vector<PropertyTrack>& Properties() const { return properties.tracks; }
    /// The first track of that member, on whichever script of its class. Valid until the list changes.
    PropertyTrack* FindProperty(const PropertyTrack::Member& member);
    bool ContainsComponent(Ref<Script> component) const;
    /// Whether that member of that very script has a track.
    bool ContainsProperty(const PropertyTrack::Member& member, Ref<Script> component) const;
    /// Throws if that member of that very script has a track already, saying whether it is a field or a property.
    void AddProperty(PropertyTrack track);
    void RemoveProperty(const PropertyTrack& track);
    void ClearProperties() { properties.tracks.clear(); }
    std::string Summary() const;

private:
    struct Tracks {
        void Read(Reader& reader);

        std::vector<PropertyTrack> tracks;
    } properties;
};

/// The nearest key of any property curve after the running time, or else the end; and before it, or else 0.
float NextKeyTime(CutsceneSequence& sequence);
float PreviousKeyTime(CutsceneSequence& sequence);

}  // namespace cinder
