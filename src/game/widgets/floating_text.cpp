/*
 * Runs a notice from one routine that waits between steps while tweens do the gradual changes. The
 * tweens send their values back to the script as messages, so the alpha and width handlers must
 * stay bound for anything to be seen. Waking puts the notice in its hidden, closed state, and the
 * routine then starts by itself or, with `manualStart`, when its message arrives. It works once,
 * since the object is gone at the end.
 */
#include "game/names/widgets.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

/// A notice with its own camera: it fades in while its plate widens, stays a while, fades out and destroys itself.
class FloatingText final : public Script {
public:
    using Self = FloatingText;

    static void Describe(ScriptType<Self>& type) {
        type.Field("manualStart", &Self::manualStart);
        type.Field("body", &Self::body);
        type.Field("text", &Self::text);
        type.Field("background", &Self::background);
        type.Field("animation", &Self::animation);
        type.Field("targetWidth", &Self::targetWidth);
        type.Field("widenTime", &Self::widenTime);
        type.Field("fadeInTime", &Self::fadeInTime);
        type.Field("fadeOutTime", &Self::fadeOutTime);
        type.Field("fadeEase", &Self::fadeEase);
        type.Field("widenEase", &Self::widenEase);
        type.Field("startDelay", &Self::startDelay);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        type.On(msg::ShowNoticeRoutine, &Self::ShowRoutine);
        type.On(msg::SetNoticeAlpha, &Self::SetAlpha);
        type.On(msg::SetNoticeWidth, &Self::SetWidth);
    }

private:
    static constexpr float kLoweredY = -3.3f, kClosedWidth = 67, kClipLead = 0.2f, kStaySeconds = 3;

    // Done even with `manualStart`, so a notice waiting for its message stays invisible.
    void Awake() {
        body->SetLocalY(kLoweredY);
        SetWidth(kClosedWidth);
        SetAlpha(0);
    }
    void Start() {
        if (!manualStart) StartRoutine(ShowRoutine());
    }
    Routine ShowRoutine() {
        co_yield Seconds{startDelay};
        // Clears tweens still running on this object, so that none competes with the two below
        // over alpha or width.
        Tween::StopTweens(Object());
        Tween::TweenValue(Object(), 0.f, 1.f, msg::SetNoticeAlpha, {.time = fadeInTime, .ease = fadeEase});
        // The plate starts from the width set on waking, so `targetWidth` must be above 67 for it
        // to widen.
        Tween::TweenValue(Object(), kClosedWidth, targetWidth, msg::SetNoticeWidth,
                          {.time = widenTime, .ease = widenEase});
        // The clip starts 0.2 s before the plate is fully open, which needs a `widenTime` of at
        // least that. With 0.5 the clip starts 0.3 s after the tweens and the fade-out at 3.3 s; a
        // fade-in still running by then would overlap it.
        co_yield Seconds{widenTime - kClipLead};
        animation->Play(clip::NoticeClip);
        co_yield Seconds{kStaySeconds};
        Tween::TweenValue(Object(), 1.f, 0.f, msg::SetNoticeAlpha, {.time = fadeOutTime, .ease = fadeEase});
        // The tween runs on its own, so the routine waits out its length before removing the
        // object; otherwise the fade would be cut off.
        co_yield Seconds{fadeOutTime};
        Get<Camera>()->SetEnabled(false);
        Object()->Destroy();
    }
    // One value drives both text and plate, so they fade together.
    void SetAlpha(float alpha) { text->color.a = background->color.a = alpha; }
    void SetWidth(float width) { background->width = width; }

    Ref<GameObject> body;
    Ref<Renderer> text;
    Ref<SlicedSprite> background;
    Ref<Animation> animation;
    float targetWidth = 0, widenTime = 0, fadeInTime = 0, fadeOutTime = 0, startDelay = 0;
    Ease fadeEase = Ease::Linear, widenEase = Ease::Linear;
    bool manualStart = false;
};

}  // namespace

void RegisterFloatingText(ScriptRegistry& registry) { registry.Add<FloatingText>(); }

}  // namespace cinder
