#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/text_mesh.h"

// Small scripts that scenes hang on a text or a sprite.
namespace cinder {
namespace {

/// The sign that tells the player to move on. It hides again when its clip ends.
class GoSign final : public Script {
public:
    static void Describe(ScriptType<GoSign>& type) {
        type.Field("parts", &GoSign::parts);
        type.Field("leader", &GoSign::leader);
        type.On(msg::GoSignMessage, [](GoSign& self) { (self.leader ? *self.leader : self).Show(); });
    }

private:
    void Show() {
        StopAllRoutines();
        StartRoutine(ShowRoutine());
    }

    Routine ShowRoutine() {
        const Ref<Animation> animation = Get<Animation>();
        ShowParts(true);
        animation->Replay(clip::GoSignClip);
        while (animation->IsPlaying(clip::GoSignClip)) co_yield kNextFrame;
        ShowParts(false);
    }

    void ShowParts(bool shown) const {
        for (Ref<Renderer> part : parts) part->SetEnabled(shown);
    }

    std::vector<Ref<Renderer>> parts;
    Ref<GoSign> leader;  ///< Plays in this one's place.
};

class SpriteClipPlayer final : public Script {
public:
    static void Describe(ScriptType<SpriteClipPlayer>& type) {
        type.Field("clipName", &SpriteClipPlayer::clipName);
        type.On(msg::Awake, [](SpriteClipPlayer& self) { self.spriteAnimator = self.Get<SpriteAnimator>(); });
        type.On(msg::PlayClip, [](SpriteClipPlayer& self) { self.spriteAnimator->Play(self.clipName); });
    }

private:
    ClipName clipName;
    Ref<SpriteAnimator> spriteAnimator;
};

/// Shows a number on request, snapping to the last pose of its clip.
class NumberDisplay final : public Script {
public:
    static void Describe(ScriptType<NumberDisplay>& type) {
        type.On(msg::Awake, &NumberDisplay::Awake);
        type.On(msg::ShowValue, &NumberDisplay::ShowValue);
        type.On(msg::HideValue, [](NumberDisplay& self) { self.valueText->SetEnabled(false); });
    }

private:
    static constexpr float kSnapSpeed = 111111.11f;

    void Awake() {
        valueAnimation = Get<Animation>();
        valueText = Get<TextMesh>();
        valueAnimation->State(clip::ValueClip).speed = kSnapSpeed;
    }
    void ShowValue(int value) {
        valueText->SetEnabled(true);
        valueText->SetText(Concat(value));
        valueAnimation->Replay(clip::ValueClip);
    }

    Ref<Animation> valueAnimation;
    Ref<TextMesh> valueText;  ///< Also what shows and hides the number.
};

/// Shows the hero's saved level.
class SavedPointsText final : public Script {
public:
    static void Describe(ScriptType<SavedPointsText>& type) {
        type.On(msg::Start, [](SavedPointsText& self) {
            self.Get<TextMesh>()->SetText(Concat(SaveApi::LoadOr(save::heroLevel, 1)));
        });
    }
};

/// Slides sideways for ever, jumping from one marker to the other.
class ScrollingBackground final : public Script {
public:
    static void Describe(ScriptType<ScrollingBackground>& type) {
        type.Field("leftMarker", &ScrollingBackground::leftMarker);
        type.Field("rightMarker", &ScrollingBackground::rightMarker);
        type.Field("scrollSpeed", &ScrollingBackground::scrollSpeed);
        type.On(msg::Update, &ScrollingBackground::Update);
    }

private:
    void Update() {
        Translate(kRight * scrollSpeed * Time::Delta());
        const float left = leftMarker->Position().x, right = rightMarker->Position().x;
        if (Position().x < left) Object()->SetX(right);
        if (Position().x > right) Object()->SetX(left);
    }

    Ref<GameObject> leftMarker, rightMarker;
    float scrollSpeed = 0;
};

/// Swings a sprite's opacity between two bounds.
class SpriteBlinker final : public Script {
public:
    static void Describe(ScriptType<SpriteBlinker>& type) {
        type.Field("isRising", &SpriteBlinker::isRising);
        type.Field("blinkSpeed", &SpriteBlinker::blinkSpeed);
        type.Field("maxAlpha", &SpriteBlinker::maxAlpha);
        type.Field("minAlpha", &SpriteBlinker::minAlpha);
        type.On(msg::Awake, [](SpriteBlinker& self) { self.renderer = self.Get<Renderer>(); });
        type.On(msg::Update, &SpriteBlinker::Update);
    }

private:
    void Update() {
        float& alpha = renderer->color.a;
        alpha += (isRising ? blinkSpeed : -blinkSpeed) * Time::Delta();
        if (isRising ? alpha <= maxAlpha : alpha >= minAlpha) return;
        alpha = isRising ? maxAlpha : minAlpha;
        isRising = !isRising;
    }

    bool isRising = false;
    float blinkSpeed = 0, maxAlpha = 1, minAlpha = 0;
    Ref<Renderer> renderer;  ///< Kept, since looking it up each step reads the object's list of scripts.
};

/// Finds the stage state as it wakes, and so fails in a scene without one; nothing reads what it found.
class TaggedObjectLookup final : public Script {
public:
    static void Describe(ScriptType<TaggedObjectLookup>& type) {
        type.On(msg::Awake, [](TaggedObjectLookup& self) { self.stageState = StageState::Find(); });
    }

private:
    Ref<StageState> stageState;
};

/// Swaps its sprite's picture for one of two, if a preference asks for it.
class PrefsTextureSelector final : public Script {
public:
    static void Describe(ScriptType<PrefsTextureSelector>& type) {
        type.Field("choices", &PrefsTextureSelector::choices);
        type.On(msg::Start, &PrefsTextureSelector::Start);
    }

private:
    void Start() {
        const int choice = Preferences::GetInt(save::textureChoicePref.Text());
        if (choice >= 1 && choice <= std::ssize(choices)) Get<Sprite>()->SetSprite(choices[choice - 1]);
    }

    std::array<SpriteName, 2> choices;
};

}  // namespace

void RegisterSceneUtilities(ScriptRegistry& registry) {
    registry.Add<GoSign, SpriteClipPlayer, NumberDisplay, SavedPointsText, ScrollingBackground, SpriteBlinker,
                 TaggedObjectLookup, PrefsTextureSelector>();
}

}  // namespace cinder
