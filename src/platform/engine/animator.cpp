/*
 * Runs a state machine per layer and shows its states through the object's `ClipPlayer`. Each
 * `Update` follows transitions, moves the clip times and the fades on, poses the object and then
 * works out root motion. `CrossFade` is the one way to change state; `Play` and the transitions go
 * through it too. The animator keeps all times itself and lends them to the player for a single
 * sample.
 */
#include "platform/engine/animator.h"

#include <algorithm>

#include "platform/engine/prelude.h"

namespace cinder {

void Animator::Describe(ScriptType<Animator>& type) {
    type.Field("layers", &Animator::layers);
    type.Field("parameters", &Animator::parameters);
    type.Field("transitions", &Animator::transitions);
    type.Field("rootMotion", &Animator::rootMotion);
    type.Field("speed", &Animator::speed);
    type.Field("applyRootMotion", &Animator::applyRootMotion);
    type.Field("stabilizeFeet", &Animator::stabilizeFeet);
    type.On(msg::Animate, [](Animator& self) { self.Update(Time::Delta()); });
}

void Animator::StateLayer::Read(Reader& reader) { reader.Into(current.name); }

void Animator::Transition::Read(Reader& reader) {
    reader.Field("from", from);
    reader.Field("to", to);
    reader.Field("when", parameter);
    reader.Field("above", above);
    reader.Field("below", below);
    reader.Field("fade", fade);
}

void Animator::NamedValues::Read(Reader& reader) {
    for (const Node& entry : reader.Source().Map()) entries.emplace_back(entry.key, Reader(entry).As<Value>());
}

Value* Animator::NamedValues::Find(std::string_view name) {
    const auto found = std::ranges::find(entries, name, &std::pair<std::string, Value>::first);
    return found == entries.end() ? nullptr : &found->second;
}

Value& Animator::Parameter(std::string_view name) {
    if (Value* value = parameters.Find(name)) return *value;
    throw Error(Concat("the animator of '", Object()->GetName(), "' has no parameter '", name, "'"));
}

Animator::StateLayer& Animator::LayerAt(int layer) {
    if (layer >= 0 && layer < LayerCount()) return layers[layer];
    throw Error(Concat("the animator of '", Object()->GetName(), "' has no layer ", layer));
}

void Animator::CrossFade(ClipName state, float seconds, int index, float normalizedTime) {
    StateLayer& layer = LayerAt(index);
    // An empty state passes this test, so a layer can be faded out to nothing.
    if (state && !Get<ClipPlayer>()->HasClip(state))
        return Log::Error("'", Object()->GetName(), "' has no state '", state, "'");
    // Asking again for the current state keeps `previous` and the blend reached so far, and just
    // sets the time and the rate of what remains.
    if (layer.current.name != state) {
        layer.previous = layer.current;
        layer.blend = 0;
    }
    layer.current = {state, normalizedTime};
    if (seconds > 0)
        layer.blendRate = (1 - layer.blend) / seconds;
    else
        layer.blend = 1;
}

void Animator::FollowTransitions(int layer) {
    for (const Transition& transition : transitions) {
        if (transition.from != layers[layer].current.name) continue;
        const auto value = Parameter(transition.parameter).As<float>();
        // Both bounds are exclusive: with `above: 0.5` a value of 0.5 does not fire. The first
        // match in written order wins, and a layer takes at most one transition per update.
        if (transition.above < value && value < transition.below)
            return CrossFade(transition.to, transition.fade, layer, 0);
    }
}

void Animator::Update(float seconds) {
    seconds *= speed;
    ClipPlayer& player = *Get<ClipPlayer>();
    for (int index = 0; StateLayer & layer : layers) {
        // Standing still or running backwards follows no transitions and leaves the fades as they
        // are; just the clip times move.
        if (seconds > 0) FollowTransitions(index++);
        // The outgoing state keeps moving during a fade. Clips of no length are passed over, since
        // the step is divided by the length: 0.5 seconds of a 2-second clip add 0.25.
        for (StateInfo* state : {&layer.previous, &layer.current})
            if (state->name && player.Length(state->name) > 0)
                state->normalizedTime += seconds / player.Length(state->name);
        if (seconds > 0) layer.blend = Min(layer.blend + layer.blendRate * seconds, 1.f);
    }
    Pose(player);
    if (applyRootMotion && seconds != 0) MoveRoot(seconds);
}

// The clips are switched on only for the sample, so that the player never moves them on by itself.
void Animator::Pose(ClipPlayer& player) {
    int order = 0;
    const auto show = [&](StateInfo state, float weight) {
        if (!state.name) return;
        ClipState& clip = player.State(state.name);
        clip.SetNormalizedTime(state.normalizedTime);
        clip.weight = weight;
        clip.layer = order++;
        clip.enabled = true;
    };
    for (const StateLayer& layer : layers) {
        // The outgoing state keeps the layer's full weight and the incoming one is laid over it by
        // the blend. Lowering both would let the layers beneath show through in mid-fade.
        if (layer.blend < 1) show(layer.previous, layer.weight);
        show(layer.current, layer.weight * layer.blend);
    }
    player.Sample();
    player.StopAll();
}

void Animator::MoveRoot(float seconds) {
    const auto velocity = [this](ClipName state) {
        // A state without an entry in `rootMotion` stands still.
        const Value* value = rootMotion.Find(state.Text());
        return value ? value->As<Vector3>() : Vector3();
    };
    const StateLayer& base = LayerAt(0);
    // The speed fades along with the pose: from rest to 0.3 along x, a blend of 0.5 gives 0.15 per
    // second. Negative seconds carry the object back.
    Vector3 step = Lerp(velocity(base.previous.name), velocity(base.current.name), base.blend) * seconds;
    if (stabilizeFeet) step.y = 0;
    // Set before the message goes out, because whoever answers it reads `RootPosition`. The step
    // is in the object's own axes until the rotation turns it.
    rootPosition = Position() + Rotation() * step;
    if (!Send(msg::OnAnimatorMove)) SetPosition(rootPosition);
}

}  // namespace cinder
