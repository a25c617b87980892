/*
 * Moves and scales objects and interpolates values over time. The `Tween` functions build a
 * `Motion` and hand it to the one `Tweens` script on the target, added when first needed. That
 * script advances its motions and sends the update and completion messages. Stopping only marks a
 * motion as over; `Animate` removes the marked ones after its loop, so callbacks may start or stop
 * tweens while it runs.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/engine/prelude.h"

namespace cinder {
namespace {

enum class Kind { Value, Move, Scale };

struct Motion {
    Kind kind;
    Value from, to;
    Message onUpdate;
    TweenOptions options;
    float elapsed = 0;
    bool begun = false, over = false;
};

/// Runs the tweens of its object; added by the first of them.
class Tweens final : public Script {
public:
    static void Describe(ScriptType<Tweens>& type) {
        type.On(msg::Animate, &Tweens::Animate);
        type.On(msg::OnDisable, &Tweens::StopAll);
    }

    void Add(const Motion& motion) {
        // Two moves or two scales would fight over one transform, so the older one ends where it
        // is, without its completion message. Value tweens run side by side.
        for (Motion& other : motions)
            if (other.kind == motion.kind && motion.kind != Kind::Value) other.over = true;
        motions.push_back(motion);
        Wake();
    }

    void StopAll() {
        for (Motion& motion : motions) motion.over = true;
    }

private:
    void Animate() {
        // By index and by copy: the callbacks start and stop tweens.
        for (std::size_t i = 0, count = motions.size(); i < count; ++i) {
            if (motions[i].over) continue;
            motions[i].elapsed += motions[i].options.ignoreTimeScale ? kStepSeconds : Time::Delta();
            if (motions[i].elapsed < motions[i].options.delay) continue;
            // Starting places are read only after the delay, so a move sets out from where the
            // object is by then.
            if (!std::exchange(motions[i].begun, true)) Begin(motions[i]);

            // Keeps the current ends, since `Wrap` may swap them and a callback may make the list
            // reallocate.
            const Motion motion = motions[i];
            const float running = motion.elapsed - motion.options.delay;
            // The margin absorbs rounding in the summed steps. A time of 0 ends at once and is
            // never divided by.
            const bool atEnd = running >= motion.options.time - 1e-5f;
            // Comes before the callbacks: run after them, it would clear the mark of a loop they
            // had stopped.
            if (atEnd) Wrap(motions[i]);
            Show(motion,
                 atEnd ? motion.to : Between(motion, Eased(motion.options.ease, running / motion.options.time)));
            // A looping tween sends this on every lap.
            if (atEnd && motion.options.onComplete) Send(motion.options.onComplete);
        }
        std::erase_if(motions, [](const Motion& motion) { return motion.over; });
        if (motions.empty()) Rest();
    }

    void Begin(Motion& motion) const {
        if (motion.kind == Kind::Move) motion.from = motion.options.local ? LocalPosition() : Position();
        if (motion.kind == Kind::Scale) motion.from = LocalScale();
        if (motion.options.speed <= 0) return;
        Vector3 span;
        float* axes[] = {&span.x, &span.y, &span.z};
        for (int i = 0; i < Min(3, motion.to.ChannelCount()); ++i)
            *axes[i] = motion.to.Channel(i) - motion.from.Channel(i);
        // From 0 to 10 at speed 5 this gives 2 seconds. Only the first three channels count
        // towards the distance.
        motion.options.time = span.Length() / motion.options.speed;
    }

    static void Wrap(Motion& motion) {
        motion.over = motion.options.loop == TweenLoop::None;
        // The delay applies again to every lap, while `begun` stays set, so the start is not read
        // afresh.
        motion.elapsed = 0;
        if (motion.options.loop == TweenLoop::PingPong) std::swap(motion.from, motion.to);
    }

    static Value Between(const Motion& motion, float t) {
        Value value = motion.from;
        for (int i = 0; i < value.ChannelCount(); ++i)
            value.SetChannel(i, value.Channel(i) + (motion.to.Channel(i) - value.Channel(i)) * t);
        return value;
    }

    void Show(const Motion& motion, const Value& value) const {
        if (motion.kind == Kind::Value)
            Send(motion.onUpdate, value);
        else if (motion.kind == Kind::Scale)
            SetLocalScale(value.As<Vector3>());
        else if (motion.options.local)
            SetLocalPosition(value.As<Vector3>());
        else
            SetPosition(value.As<Vector3>());
    }

    std::vector<Motion> motions;
};

void Start(Ref<GameObject> target, const Motion& motion) {
    if (!target->IsActive()) return;
    const Ref<Tweens> tweens = target->Get<Tweens>();
    (tweens ? tweens : target->Add<Tweens>())->Add(motion);
}

}  // namespace

void RegisterTweenScripts(ScriptRegistry& registry) { registry.Add<Tweens>(); }

void Tween::TweenValue(Ref<GameObject> target, Value from, Value to, Message onUpdate, const TweenOptions& options) {
    // Whole numbers become floats so that the steps between them are not rounded, and an int end
    // can pair with a float one.
    for (Value* end : {&from, &to})
        if (end->Type() == Value::Kind::Int) *end = end->As<float>();
    if (!onUpdate || from.Type() != to.Type() || from.ChannelCount() == 0 || from.Type() == Value::Kind::Bool)
        return Log::Error("a value tween on '", target->GetName(),
                          "' needs a message and two numeric ends of one kind");
    Start(target, {Kind::Value, from, to, onUpdate, options});
}

void Tween::MoveTo(Ref<GameObject> target, Vector3 position, const TweenOptions& options) {
    // The empty start is filled in by `Begin`.
    Start(target, {Kind::Move, {}, position, {}, options});
}

void Tween::ScaleTo(Ref<GameObject> target, Vector3 scale, const TweenOptions& options) {
    Start(target, {Kind::Scale, {}, scale, {}, options});
}

void Tween::StopTweens(Ref<GameObject> target) {
    if (const Ref<Tweens> tweens = target->Get<Tweens>()) tweens->StopAll();
}

}  // namespace cinder
