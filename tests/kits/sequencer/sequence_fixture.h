#pragma once

#include "kits/sequencer/cutscene_sequence.h"
#include "support/game_test.h"

namespace cinder {

/// A set with an `Actor`, a `Mark` at (4, 0, 0) turned 90 degrees, two cameras, and a sequence of 10 seconds.
class SequenceTest : public GameTest {
protected:
    /// Each argument is the inside of a YAML map.
    void Stage(const std::string& timelines, const std::string& actorBody = "", const std::string& fields = "") {
        if (set) set->Destroy();
        Step();
        set = Make(
            Concat("{CutsceneSequence: {timelines: {", timelines, "}, ", fields, "}, children: {Actor: {", actorBody,
                   "}, Mark: {position: [4, 0, 0], rotation: [0, 90, 0]}, Other: {CutsceneSequence: {}},"
                   "Red: {Camera: {backgroundColor: '#ff0000'}, AudioSource: {}},"
                   "Blue: {Camera: {backgroundColor: '#0000ff', enabled: false}, AudioSource: {enabled: false}}}}"));
        sequence = set->Get<CutsceneSequence>();
        actor = Child("Actor");
        Step();
    }
    Ref<GameObject> Child(std::string_view name) const { return set->FindDescendant(ObjectName::From(name)); }
    /// One step of playback, to that time.
    void PlayTo(float time) {
        if (!sequence->IsPlaying()) sequence->Play();
        sequence->Update((time - sequence->RunningTime()) / sequence->PlaybackRate());
    }

    Ref<GameObject> set, actor;
    Ref<CutsceneSequence> sequence;
};

inline testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is " << actual.x << ", " << actual.y << ", " << actual.z;
}

}  // namespace cinder
