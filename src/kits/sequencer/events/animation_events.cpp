// Events that play object clips on the object's Animation, or set values on its animator.

#include "kits/sequencer/events/sequence_event.h"
#include "platform/content/catalog.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator.h"

namespace cinder {
namespace {

/// The clip events work the object-clip player alone: a bone figure's player is not theirs.
class ObjectClipEvent : public SequenceEventBase {
public:
    static void Describe(ScriptType<ObjectClipEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("clip", &ObjectClipEvent::clip);
    }

    void Stop() override {
        if (const auto player = Target<Animation>()) player->StopAll();
    }

protected:
    Ref<Animation> Player() const { return NeededTarget<Animation>("Animation"); }
    bool HasClip() const { return Check(static_cast<bool>(clip), "no clip is set", LogLevel::Info); }

    /// A new player finds the shared clips by itself.
    Animation& PlayerOrNew() const {
        const Ref<GameObject> affected = AffectedObject();
        if (const auto player = affected->Get<Animation>()) return *player;
        Check(false, Concat("the clip ", clip, " needed an Animation on ", affected->GetName(), ", so one was added"),
              LogLevel::Error);
        return *affected->Add<Animation>();
    }
    /// A shared clip that the player does not hold is made its own, and said so.
    void HoldOwn(ClipName name) const {
        const auto animation = Target<Animation>();
        if (animation && !Check(animation->HoldsClip(name), Concat("added the clip ", name), LogLevel::Error))
            animation->AddClip(name, name);
    }
    std::optional<float> ClipLength() const {
        if (const auto player = Target<Animation>(); player && clip && player->HasClip(clip))
            return player->Length(clip);
        if (const Node* shared = Catalog::Of("clips").Find(clip.Text())) return Reader(*shared).As<ObjectClip>().length;
        return {};
    }

    ClipName clip;
};

/// Poses the clip from the sequence's own time, so it can be scrubbed.
class PlayAnimationEvent : public ObjectClipEvent {
public:
    static void Describe(ScriptType<PlayAnimationEvent>& type) {
        type.Include<ObjectClipEvent>();
        type.Property(
            "wrap", [](PlayAnimationEvent& self) { return self.wrapMode.value_or(WrapMode::Once); },
            [](PlayAnimationEvent& self, WrapMode mode) { self.wrapMode = mode; });
        type.Field("speed", &PlayAnimationEvent::speed);
    }

    void SetUp() final {
        if (const auto length = ClipLength(); length && wrapMode != WrapMode::Loop) duration = *length / speed;
    }
    void Fire() final {
        const auto player = HasClip() ? Player() : nullptr;
        if (!player) return;
        Begin(*player);
        if (player->HasClip(clip)) Configure(player->State(clip));
    }
    void Process(float time) override {
        if (clip) PoseAt(time).enabled = false;
    }

protected:
    /// The player's wrap mode is set for all its clips, as the clip starts.
    void Begin(Animation& player) const {
        player.SetWrapMode(wrapMode);
        CrossFades() ? player.CrossFade(clip) : player.Play(clip);
    }
    virtual bool CrossFades() const { return false; }
    virtual void Configure(ClipState& state) const { state.speed = speed; }
    ClipState& PoseAt(float time) const {
        Animation& player = PlayerOrNew();
        HoldOwn(clip);
        if (!player.IsPlaying(clip)) Begin(player);
        ClipState& state = player.State(clip);
        Configure(state);
        state.time = speed * time;
        state.enabled = true;
        player.Sample();
        return state;
    }

private:
    std::optional<WrapMode> wrapMode;  ///< Unset, each clip of the player keeps its own.
    float speed = 1;
};

/// The same on a layer of its own, which keeps playing between the samples.
class PlayAdvancedAnimationEvent final : public PlayAnimationEvent {
public:
    static void Describe(ScriptType<PlayAdvancedAnimationEvent>& type) {
        using Self = PlayAdvancedAnimationEvent;
        type.Include<PlayAnimationEvent>();
        type.Field("additive", &Self::additive);
        type.Field("weight", &Self::weight);
        type.Field("layer", &Self::layer);
        type.Field("crossFade", &Self::crossFade);
    }

    void Process(float time) override { PoseAt(time); }
    void Undo() override { Stop(); }

private:
    bool CrossFades() const override { return crossFade; }
    void Configure(ClipState& state) const override {
        PlayAnimationEvent::Configure(state);
        state.weight = weight;
        state.additive = additive;
        state.layer = layer;
    }

    bool additive = false, crossFade = false;
    float weight = 1;
    int layer = 1;
};

/// Loops `clip`, and from `blendTime` on fades to `nextClip`.
class BlendAnimationEvent final : public ObjectClipEvent {
public:
    static void Describe(ScriptType<BlendAnimationEvent>& type) {
        type.Include<ObjectClipEvent>();
        type.Field("nextClip", &BlendAnimationEvent::nextClip);
        type.Field("blendTime", &BlendAnimationEvent::blendTime);
    }

    void SetUp() override {
        if (IsInstant()) duration = kDefaultDuration;
    }
    void Fire() override {
        const auto player = Player();
        if (!player) return;
        player->SetWrapMode(WrapMode::Loop);
        player->Play(clip);
    }
    void Process(float time) override {
        Animation& player = PlayerOrNew();
        for (const ClipName name : {clip, nextClip}) HoldOwn(name);
        player.CrossFade(time < blendTime ? clip : nextClip);
    }

private:
    static constexpr float kDefaultDuration = 2;

    ClipName nextClip;
    float blendTime = 1;
};

/// Fades a clip in over whatever plays, and lets it run at its own pace.
class BlendAnimationNoScrubEvent final : public ObjectClipEvent {
public:
    static void Describe(ScriptType<BlendAnimationNoScrubEvent>& type) { type.Include<ObjectClipEvent>(); }

    void SetUp() override {
        if (IsInstant()) duration = ClipLength().value_or(duration);
    }
    void Fire() override {
        const auto player = Player();
        if (!player) return;
        player->State(clip).wrapMode = WrapMode::Once;
        player->State(clip).layer = 1;
    }
    void Process(float /*time*/) override { Target<Animation>()->CrossFade(clip); }
};

/// Before any fire, an undo writes the type's zero: false, 0.
template <class T>
class AnimatorEvent : public SettingEvent<T> {
protected:
    explicit AnimatorEvent(T initial) : SettingEvent<T>(initial, T{}) {}

    bool CanSet() const override {
        return static_cast<bool>(this->template NeededTarget<Animator>("animator", LogLevel::Warning));
    }
    /// Silent: an animator gone since the fire is no fault of the undo.
    bool CanRestore() const override { return static_cast<bool>(this->template Target<Animator>()); }
    bool RepeatsUndo() const override { return true; }
    Animator& GetAnimator() const { return *this->template Target<Animator>(); }
};

/// Given a duration, it holds the parameter for that long.
template <class T>
class ParameterEvent final : public AnimatorEvent<T> {
public:
    ParameterEvent() : AnimatorEvent<T>(static_cast<T>(std::is_same_v<T, bool>)) {}

    static void Describe(ScriptType<ParameterEvent>& type) {
        type.template Include<SettingEvent<T>>();
        type.Field("parameter", &ParameterEvent::parameter);
    }

    // While it holds, a scrub back gives back the value it last found, mostly its own.
    void Process(float /*time*/) override { this->FireSavingAgain(); }

private:
    bool CanSet() const override {
        return AnimatorEvent<T>::CanSet() && this->Check(!parameter.empty(), "no parameter is named");
    }
    bool CanRestore() const override { return AnimatorEvent<T>::CanRestore() && !parameter.empty(); }
    T Current() const override { return this->GetAnimator().Parameter(parameter).template As<T>(); }
    void Set(T newValue) const override { this->GetAnimator().Parameter(parameter) = newValue; }

    std::string parameter;
};

class SetAnimatorLayerWeightEvent final : public AnimatorEvent<float> {
public:
    SetAnimatorLayerWeightEvent() : AnimatorEvent(1) {}

    static void Describe(ScriptType<SetAnimatorLayerWeightEvent>& type) {
        type.Include<SettingEvent>();
        type.Field("layer", &SetAnimatorLayerWeightEvent::layer);
    }

private:
    bool CanSet() const override {
        return AnimatorEvent::CanSet() && Check(layer >= 0, Concat("there is no layer ", layer));
    }
    bool CanRestore() const override { return AnimatorEvent::CanRestore() && layer >= 0; }
    float Current() const override { return GetAnimator().LayerWeight(layer); }
    void Set(float weight) const override { GetAnimator().LayerWeight(layer) = weight; }

    int layer = -1;
};

template <class T, T Animator::*member>
class AnimatorFieldEvent final : public AnimatorEvent<T> {
public:
    AnimatorFieldEvent() : AnimatorEvent<T>(1) {}

    static void Describe(ScriptType<AnimatorFieldEvent>& type) { type.template Include<SettingEvent<T>>(); }

private:
    T Current() const override { return this->GetAnimator().*member; }
    void Set(T newValue) const override { this->GetAnimator().*member = newValue; }
};

}  // namespace

void RegisterAnimationEvents(ScriptRegistry& registry) {
    registry.Add<PlayAnimationEvent, PlayAdvancedAnimationEvent, BlendAnimationEvent, BlendAnimationNoScrubEvent,
                 SetAnimatorLayerWeightEvent>();
    registry.AddAs<ParameterEvent<bool>>("SetAnimatorBoolEvent");
    registry.AddAs<ParameterEvent<float>>("SetAnimatorFloatEvent");
    registry.AddAs<ParameterEvent<int>>("SetAnimatorIntegerEvent");
    registry.AddAs<AnimatorFieldEvent<float, &Animator::speed>>("SetAnimatorSpeedEvent");
    registry.AddAs<AnimatorFieldEvent<bool, &Animator::applyRootMotion>>("ToggleApplyRootMotionEvent");
    registry.AddAs<AnimatorFieldEvent<bool, &Animator::stabilizeFeet>>("ToggleStabilizeFeetEvent");
}

}  // namespace cinder
