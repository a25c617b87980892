#pragma once

#include "platform/engine/clip_player.h"

namespace cinder {

// Sent when root motion has been worked out. If nothing answers, the animator moves the object itself.
NAMES(msg, OnAnimatorMove);

/// A state machine over the object's clip player: each state is a clip. It runs while enabled, or by `Update`.
///
///     layers: [Idle, Breathe]                 # the state that each layer starts in
///     parameters: {pace: 0.0, armed: false}
///     transitions: [{from: Idle, to: Walk, when: pace, above: 0.5, fade: 0.2}]     # or `below`
///     rootMotion: {Walk: [0.3, 0, 0]}         # how fast a state of the first layer carries the object
class Animator final : public Script {
public:
    struct StateInfo {
        ClipName name;
        float normalizedTime = 0;
    };

    static void Describe(ScriptType<Animator>& type);

    /// Moves every layer on, or back, by scaled seconds, and poses the object.
    void Update(float seconds);
    void Play(ClipName state, int layer, float normalizedTime) { CrossFade(state, 0, layer, normalizedTime); }
    /// For the state that is already fading in, `seconds` is what remains of the fade.
    void CrossFade(ClipName state, float seconds, int layer, float normalizedTime);
    int LayerCount() const { return static_cast<int>(layers.size()); }
    StateInfo CurrentState(int layer) { return LayerAt(layer).current; }

    /// An unknown layer or parameter throws.
    float& LayerWeight(int layer) { return LayerAt(layer).weight; }
    Value& Parameter(std::string_view name);
    /// Where root motion wants the object, during `OnAnimatorMove`.
    Vector3 RootPosition() const { return rootPosition; }

    float speed = 1;
    bool applyRootMotion = false;
    bool stabilizeFeet = false;  ///< Root motion stays level.

private:
    struct StateLayer {
        void Read(Reader& reader);

        StateInfo current, previous;
        float blend = 1, blendRate = 0;  ///< From `previous` to `current`.
        float weight = 1;
    };
    struct Transition {
        void Read(Reader& reader);

        ClipName from, to;
        std::string parameter;
        float above = -1e30f, below = 1e30f, fade = 0;
    };
    struct NamedValues {
        void Read(Reader& reader);
        Value* Find(std::string_view name);

        std::vector<std::pair<std::string, Value>> entries;
    };

    StateLayer& LayerAt(int layer);
    void FollowTransitions(int layer);
    void Pose(ClipPlayer& player);
    void MoveRoot(float seconds);

    std::vector<StateLayer> layers{1};
    std::vector<Transition> transitions;
    NamedValues parameters, rootMotion;
    Vector3 rootPosition;
};

}  // namespace cinder
