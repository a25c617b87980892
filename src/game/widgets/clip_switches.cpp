// Short fixed recipes of clips and renderers, which scenes call by name.
#include "game/names/widgets.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Plays one of two clips, after stopping the second on the tagged object.
class AnimationToggle final : public Script {
public:
    using Self = AnimationToggle;

    static void Describe(ScriptType<Self>& type) {
        // The tagged object has to exist by the time this one wakes. Its Animation is looked up
        // once here and kept for both play messages.
        type.On(msg::Awake, [](Self& self) { self.other = Require(tag::ToggleTargetTag)->Get<Animation>(); });
        // The speed is set on the first clip's state alone, so that clip runs at double rate and
        // the second keeps its own.
        type.On(msg::Start, [](Self& self) { self.Get<Animation>()->State(clip::ToggleClipA).speed = kFirstSpeed; });
        type.On(msg::PlayToggleA, [](Self& self) { self.Play(clip::ToggleClipA); });
        type.On(msg::PlayToggleB, [](Self& self) { self.Play(clip::ToggleClipB); });
    }

private:
    static constexpr float kFirstSpeed = 2;

    void Play(ClipName name) {
        // StopAll below reaches only this object's own Animation, so the second clip on the tagged
        // object needs a stop of its own, whichever clip is about to play.
        other->Stop(clip::ToggleClipB);
        Get<Animation>()->Play(name, PlayMode::StopAll);
    }

    Ref<Animation> other;
};

/// Reveals its renderers, with a clip and two cues.
class RendererFlasher final : public Script {
public:
    static void Describe(ScriptType<RendererFlasher>& type) {
        type.Field("renderers", &RendererFlasher::renderers);
        type.On(msg::ShowAllRenderers, &RendererFlasher::ShowAll);
        type.On(msg::FlasherRevealRoutine, &RendererFlasher::RevealRoutine);
    }

private:
    // Works apart from the routine below, which never enables a renderer: a scene that wants both
    // sends both messages. Nothing in this class hides them again.
    void ShowAll() {
        for (const Ref<Renderer>& renderer : renderers) renderer->SetEnabled(true);
    }
    // The waits run from cue to cue, not from the clip's end: cue B sounds at 0 s, cue A at 2.5 s
    // and cue B again at 2.83 s, however long the clip is.
    Routine RevealRoutine() {
        Get<Animation>()->Play(clip::FlasherClip);
        AudioController::Play(sound::FlasherCueB);
        co_yield Seconds{2.5f};
        AudioController::Play(sound::FlasherCueA);
        co_yield Seconds{0.33f};
        AudioController::Play(sound::FlasherCueB);
    }

    std::vector<Ref<Renderer>> renderers;
};

/// Switches among three looks, and shows and animates three companions.
class SpriteSwitcher final : public Script {
public:
    using Self = SpriteSwitcher;

    static void Describe(ScriptType<Self>& type) {
        type.Field("looks", &Self::looks);
        type.Field("objectA", &Self::objectA);
        type.Field("objectB", &Self::objectB);
        type.Field("objectC", &Self::objectC);
        type.On(msg::ShowSpriteA, &Self::ShowSpriteA);
        // The second and third looks leave the pair as it is; only the first look also hides it.
        type.On(msg::ShowSpriteB, [](Self& self) { self.ShowLook(1); });
        type.On(msg::ShowSpriteC, [](Self& self) { self.ShowLook(2); });
        type.On(msg::RevealPair, &Self::RevealPair);
        type.On(msg::HidePair, [](Self& self) { self.ShowPair(false); });
        type.On(msg::PlayThirdClip, [](Self& self) { self.objectC->Play(clip::ObjectCClip); });
        type.On(msg::RestartOwnClip, [](Self& self) { self.Get<Animation>()->Replay(clip::OwnClip); });
    }

private:
    // The index is not checked, so it must be 0 to 2, the size of `looks`.
    void ShowLook(int look) { Get<Sprite>()->SetSprite(looks[look]); }
    // Switches the renderers only. Clips already started on the two objects are not stopped by
    // hiding them.
    void ShowPair(bool shown) {
        objectA->SetEnabled(shown);
        objectB->SetEnabled(shown);
    }
    void ShowSpriteA() {
        ShowLook(0);
        ShowPair(false);
    }
    // The renderers come on before the clips start, so neither clip begins on a hidden object.
    void RevealPair() {
        ShowPair(true);
        objectA->Get<Animation>()->Play(clip::SwitcherPairClipA);
        objectB->Get<Animation>()->Play(clip::SwitcherPairClipB);
    }

    std::array<SpriteName, 3> looks;
    Ref<Renderer> objectA, objectB;
    Ref<Animation> objectC;
};

/// A mark that pops to its size, then collapses into a line.
class KeyScaleToggle final : public Script {
public:
    static void Describe(ScriptType<KeyScaleToggle>& type) {
        type.Field("shrinkRate", &KeyScaleToggle::shrinkRate);
        type.On(msg::Update, &KeyScaleToggle::Update);
        type.On(msg::ShowMark, &KeyScaleToggle::Show);
    }

private:
    static constexpr float kPoppedScale = 0.09744026f;

    void Show() { SetLocalScale({kPoppedScale, kPoppedScale, LocalScale().z}); }
    void Update() {
        // The key is read before the height, so a mark popped by it already loses its first slice
        // in the same frame.
        if (Input::GetKeyDown(key::Digit1Key)) Show();
        const float height = LocalScale().y;
        // Only the height shrinks while the width stays at its popped size, which leaves the line.
        // With a `shrinkRate` of 0.5 the height of about 0.097 is gone in roughly 0.19 s; with 0
        // the mark keeps its size. Once the height is no longer positive it is pinned to 0.
        Object()->SetScaleY(height > 0 ? height - shrinkRate * Time::Delta() : 0);
    }

    float shrinkRate = 0;
};

}  // namespace

void RegisterClipSwitches(ScriptRegistry& registry) {
    registry.Add<AnimationToggle, RendererFlasher, SpriteSwitcher, KeyScaleToggle>();
}

}  // namespace cinder
