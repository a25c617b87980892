// Scripts that only pass a call on.
#include "game/names/stage_props.h"
#include "game/names/widgets.h"
#include "kits/sequencer/timeline.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Lets a cut-scene act on an object that exists only at run time: it gives the tagged object to the timeline, and
/// forwards up to five messages to it.
class MessageRelay final : public Script {
public:
    static void Describe(ScriptType<MessageRelay>& type) {
        type.Field("sequence", &MessageRelay::sequence);
        type.Field("timeline", &MessageRelay::timeline);
        type.Field("targetTag", &MessageRelay::targetTag);
        type.Field("messages", &MessageRelay::messages);
        type.On(msg::Start, &MessageRelay::Start);
        std::size_t slot = 0;
        for (Message cue :
             {msg::SendMessageA, msg::SendMessageB, msg::SendMessageC, msg::SendMessageD, msg::SendMessageE})
            type.On(cue, [slot = slot++](MessageRelay& self) {
                GameObject& to = *self.target;
                // A slot the scene left empty sends a message nobody answers.
                if (slot < self.messages.size()) to.Send(self.messages[slot]);
            });
    }

private:
    void Start() {
        target = Require(targetTag);
        for (GameObject* child : sequence->Children())
            if (const auto container = child->Get<TimelineContainer>(); container && container->index == timeline)
                return container->SetAffectedObject(target);
        throw Error(Concat(sequence->GetName(), " has no timeline ", timeline));
    }

    Ref<GameObject> sequence, target;
    int timeline = 1;  ///< Which entry of the sequence's `timelines`, from 1.
    Tag targetTag;
    std::vector<Message> messages;
};

/// Sends one message to each of its targets, in order; a target that is gone stops it there. Scenery props call it
/// by `TriggerTargets`, the widgets by `Relay`.
class FanOutRelay final : public Script {
public:
    static void Describe(ScriptType<FanOutRelay>& type) {
        type.Field("targets", &FanOutRelay::targets);
        type.Field("message", &FanOutRelay::message);
        type.On(msg::Relay, &FanOutRelay::Relay);
        type.On(msg::TriggerTargets, &FanOutRelay::Relay);
    }

private:
    void Relay() {
        for (const Ref<GameObject>& target : targets) target->SendRequired(message);
    }

    std::vector<Ref<GameObject>> targets;
    Message message;
};

/// Triggers a linked object, then plays its own clip.
class AnimationOnEvent final : public Script {
public:
    static void Describe(ScriptType<AnimationOnEvent>& type) {
        type.Field("linked", &AnimationOnEvent::linked);
        type.On(msg::FireLinked, &AnimationOnEvent::Fire);
    }

private:
    void Fire() {
        linked->SendRequired(msg::Trigger);
        Get<Animation>()->Play(clip::LinkedEventClip);
    }

    Ref<GameObject> linked;
};

}  // namespace

void RegisterRelays(ScriptRegistry& registry) { registry.Add<MessageRelay, FanOutRelay, AnimationOnEvent>(); }

}  // namespace cinder
