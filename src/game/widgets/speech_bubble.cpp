// The speech bubble: a text in a box that fits it, and a tail towards the speaker.
#include <algorithm>

#include "game/names/widgets.h"
#include "game/widgets/localized_text.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Shows a line of the hints table, and sizes the box behind it a step later.
class LocalizedMultilineText final : public LocalizedText {
public:
    static void Describe(ScriptType<LocalizedMultilineText>& type) {
        type.Include<LocalizedText>();
        type.Field("background", &LocalizedMultilineText::background);
        type.Field("textNumber", &LocalizedMultilineText::textNumber);
        type.On(msg::Start, [](LocalizedMultilineText& self) { self.ApplyLanguage(); });
        type.On(msg::ShowText, &LocalizedMultilineText::ShowText);
    }

private:
    static constexpr float kCenteredX = -0.043f, kFlushLeftX = -1.094f;
    static constexpr float kEnglishWidthFactor = 62.5f, kSpanishWidthFactor = 67, kPadding = 15, kOneLineHeight = 47;
    static constexpr Vector2 kTwoLineBox{247.69f, 66.4f}, kThreeLineBox{247.69f, 85.9f};

    // If the table has no such line, `currentText` keeps the previous text and that is laid out
    // again, though `textNumber` already holds the new number.
    Routine ShowText(int number) {
        textNumber = number;
        if (const std::string* text = GlobalSettings::FindText("hints", number)) currentText = *text;
        Mesh()->SetText(currentText);
        // The position and the anchor change together: a single line is centred on its x, while
        // several lines start from a left edge further out. Changing one without the other would
        // shift the text in its box.
        Object()->SetLocalX(LineCount() == 1 ? kCenteredX : kFlushLeftX);
        Mesh()->anchor = LineCount() == 1 ? TextAnchor::LowerCenter : TextAnchor::LowerLeft;
        // The rest runs a frame later and reads `currentText` afresh, so if another call has
        // replaced it meanwhile, the box is sized for the newer text.
        co_yield kNextFrame;

        // Only the box for one line follows the measured width: a width of 2 gives 2 * 62.5 + 15 =
        // 140 in English and 2 * 67 + 15 = 149 in Spanish.
        const float factor = IsSpanish() ? kSpanishWidthFactor : kEnglishWidthFactor;
        const Vector2 boxes[] = {
            {Mesh()->MeasureString(currentText).x * factor + kPadding, kOneLineHeight}, kTwoLineBox, kThreeLineBox};
        // The line count picks the box, one line taking index 0. A text of four lines or more has
        // no entry, and the background keeps the size it had.
        if (LineCount() <= std::ssize(boxes)) background->SetDimensions(boxes[LineCount() - 1]);
    }
    // Counts line breaks, so an empty text is one line and a break at the very end adds another.
    int LineCount() const { return 1 + static_cast<int>(std::ranges::count(currentText, '\n')); }

    Ref<SlicedSprite> background;
    std::string currentText;
    int textNumber = -1;  ///< The number last asked for, shown or not.
};

/// Passes the hint's number on to the text, and shows the tail on the side that the director asks for.
class UnscaledTimeAnimator final : public Script {
public:
    using Self = UnscaledTimeAnimator;

    static void Describe(ScriptType<Self>& type) {
        type.Field("animation", &Self::animation);
        type.Field("valueTarget", &Self::valueTarget);
        type.Field("rendererA", &Self::rendererA);
        type.Field("rendererB", &Self::rendererB);
        type.Field("markA", &Self::markA);
        type.Field("markB", &Self::markB);
        type.Field("realDelta", &Self::realDelta);
        type.Field("lastRealTime", &Self::lastRealTime);
        // While the game is slowed or paused, the real length of the last step, for other scripts.
        type.On(msg::Update, [](Self& self) {
            // Must read `lastRealTime` before `LateUpdate` overwrites it: if that stored 10.00 and
            // the clock now says 10.02, the step was 0.02 seconds. At full speed neither value
            // changes.
            if (Time::Scale() < 1) self.realDelta = Time::Real() - self.lastRealTime;
        });
        type.On(msg::LateUpdate, [](Self& self) {
            if (Time::Scale() < 1) self.lastRealTime = Time::Real();
        });
        // Started as a routine because `ShowText` waits a frame halfway. The message also reaches
        // it through a reference to the base class, which keeps the derived type out of this
        // script.
        type.On(msg::SpawnParamMessage,
                [](Self& self, int hint) { self.valueTarget->StartRoutine(msg::ShowText, hint); });
        // The `Select` messages play the side's clip as well as setting the tail; the `ShowTail`
        // ones further down change the tail without touching the animation.
        type.On(msg::SpawnParamMessageB, [](Self& self) { self.Select(Side::A, kSmall); });
        type.On(msg::SpawnParamMessageC, [](Self& self) { self.Select(Side::B, kSmall); });
        type.On(msg::SpawnParamMessageD, [](Self& self) { self.Select(Side::A, kLarge); });
        type.On(msg::SelectLargeB, [](Self& self) { self.Select(Side::B, kLarge); });
        type.On(msg::ShowSmallTailA, [](Self& self) { self.ShowTail(Side::A, kSmall); });
        type.On(msg::ShowSmallTailB, [](Self& self) { self.ShowTail(Side::B, kSmall); });
        type.On(msg::ShowLargeTailA, [](Self& self) { self.ShowTail(Side::A, kLarge); });
        type.On(msg::ShowLargeTailB, [](Self& self) { self.ShowTail(Side::B, kLarge); });
    }

private:
    enum class Side { A, B };
    static constexpr float kSmall = 0.6143938f, kLarge = 1.146861f;

    void Select(Side side, float markScale) {
        animation->Play(side == Side::A ? clip::SwitchClipA : clip::SwitchClipB);
        ShowTail(side, markScale);
    }
    // Turns one renderer on and the other off, so the two tails are not shown together. Only the
    // chosen side's mark is rescaled, and the other keeps its last width until its side is chosen.
    void ShowTail(Side side, float markScale) {
        rendererA->SetEnabled(side == Side::A);
        rendererB->SetEnabled(side == Side::B);
        (side == Side::A ? markA : markB)->SetScaleX(markScale);
    }

    Ref<Animation> animation;
    Ref<LocalizedText> valueTarget;
    Ref<Renderer> rendererA, rendererB;
    Ref<GameObject> markA, markB;
    float realDelta = 0, lastRealTime = 0;
};

}  // namespace

void RegisterSpeechBubble(ScriptRegistry& registry) { registry.Add<LocalizedMultilineText, UnscaledTimeAnimator>(); }

}  // namespace cinder
