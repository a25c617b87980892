/*
 * Runs the main menu's map buttons, its chapter lanterns and the pictures that fade with them. A
 * press is remembered in `pressed`, and the click calls `Act` only if that flag still stands and
 * the control is live. A fade message starts a tween, whose steps come back to the same object as
 * alpha messages. The lanterns use no tween: `Show` starts a rise that `Update` carries on frame
 * by frame.
 */
#include "game/menus/map_buttons.h"

#include <utility>

#include "game/names/menus.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/text_mesh.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

// The first is alpha gained a second, so a lantern rises from 0 to 1 in 0.2 s; the second is what
// a shadow reaches while its button's own parts reach 1.
constexpr float kChapterFadeRate = 5, kShadowAlpha = 0.26f;

/// One of the five buttons that open a panel.
class MenuTweenButton final : public MapControl {
public:
    static void Describe(ScriptType<MenuTweenButton>& type) {
        type.Include<MenuControl>();
        type.Field("messageName", &MenuTweenButton::messageName);
        type.Field("shadow", &MenuTweenButton::shadow);
        type.Field("fadeTime", &MenuTweenButton::fadeTime);
        type.On(msg::FadeMenuPartIn, [](MenuTweenButton& self) { self.Fade(0, 1); });
        type.On(msg::FadeMenuPartOut, [](MenuTweenButton& self) { self.Fade(1, 0); });
        type.On(msg::SetMenuPartAlpha, &MenuTweenButton::SetAlpha);
        type.On(msg::SetShadowAlpha, [](MenuTweenButton& self, float alpha) {
            if (self.shadow) self.shadow->SetAlpha(alpha);
        });
    }

private:
    void Act() override {
        controller->Send(messageName);
        AudioController::Play(sound::MenuOpenSound);
    }
    void Fade(float from, float to) {
        // An earlier fade that still ran would go on writing alpha against the new one, so it is
        // stopped before the two tweens start.
        Tween::StopTweens(Object());
        Tween::TweenValue(Object(), from, to, msg::SetMenuPartAlpha, {.time = fadeTime});
        Tween::TweenValue(Object(), from * kShadowAlpha, to * kShadowAlpha, msg::SetShadowAlpha, {.time = fadeTime});
    }
    void SetAlpha(float alpha) {
        for (const Ref<Renderer>& part : tint) part->SetAlpha(alpha);
    }

    Message messageName;
    Ref<Renderer> shadow;
    float fadeTime = 0.19f;
};

/// Lets the main menu's clips fade its buttons one by one: each message carries a button's index.
class MenuRelay final : public Script {
public:
    static void Describe(ScriptType<MenuRelay>& type) {
        type.Field("buttons", &MenuRelay::buttons);
        // `way` is captured by value because the handlers outlive the loop. Indices count from 0,
        // and `at` throws on one past the list.
        for (const Message way : {msg::FadeMenuPartIn, msg::FadeMenuPartOut})
            type.On(way, [way](MenuRelay& self, int index) { self.buttons.at(index)->Receive(way); });
    }

private:
    std::vector<Ref<MenuTweenButton>> buttons;
};

/// Keeps its object's picture hidden until it is asked to fade in.
class TweenBlinker final : public Script {
public:
    static void Describe(ScriptType<TweenBlinker>& type) {
        type.Field("peakAlpha", &TweenBlinker::peakAlpha);
        type.Field("fadeTime", &TweenBlinker::fadeTime);
        type.Field("easeType", &TweenBlinker::easeType);
        type.On(msg::Start, &TweenBlinker::Hide);
        type.On(msg::FadeMenuPartIn, [](TweenBlinker& self) { self.Fade(0, self.peakAlpha); });
        type.On(msg::FadeMenuPartOut, &TweenBlinker::FadeOut);
        type.On(msg::SetMenuPartAlpha, [](TweenBlinker& self, float alpha) { self.Get<Renderer>()->SetAlpha(alpha); });
    }

private:
    void Hide() {
        Get<Renderer>()->SetAlpha(0);
        Get<Renderer>()->SetEnabled(false);
    }
    void Fade(float from, float to) {
        Get<Renderer>()->SetEnabled(true);
        Get<Renderer>()->SetAlpha(from);
        Tween::TweenValue(Object(), from, to, msg::SetMenuPartAlpha, {.time = fadeTime, .ease = easeType});
    }
    Routine FadeOut() {
        Fade(peakAlpha, 0);
        // Waits 0.1 s beyond the fade, 0.3 s in all by default, so that the tween's last alpha
        // step is over before the renderer is disabled.
        co_yield Seconds{fadeTime + 0.1f};
        Hide();
    }

    float peakAlpha = 1, fadeTime = 0.2f;
    Ease easeType = Ease::Linear;
};

}  // namespace

// A press stays until a click on the map uses it, or a drag of the map takes it back.
void MapControl::OnPress() {
    if (IsLive()) pressed = true;
    MenuControl::OnPress();
}

// Clears the press before acting, so one press gives at most one action. A click whose press was
// taken back by `CancelPress` does nothing.
void MapControl::OnClick() {
    if (pressed && IsLive()) {
        pressed = false;
        Act();
    }
}

void MapControl::CancelPress() {
    // The flag is dropped even when the control is not live, but the colour is reset only when it
    // is: `ShowPressed` also writes alpha 1, which could uncover a lantern part that `Hide` has
    // set to 0.
    if (std::exchange(pressed, false) && IsLive()) ShowPressed(false);
}

void ChapterButton::Describe(ScriptType<ChapterButton>& type) {
    type.Include<MenuControl>();
    type.Field("chapter", &ChapterButton::chapter);
    type.Field("markKey", &ChapterButton::markKey);
    type.Field("lantern", &ChapterButton::lantern);
    type.Field("halo", &ChapterButton::halo);
    type.Field("number", &ChapterButton::number);
    type.Field("title", &ChapterButton::title);
    type.Field("faces", &ChapterButton::faces);
    type.On(msg::Start, &ChapterButton::Start);
    type.On(msg::Update, &ChapterButton::Update);
    type.On(msg::ButtonLockMessage, &ChapterButton::Hide);
    type.On(msg::StageButtonHighlightMessage, &ChapterButton::Show);
    // Only a chapter's lantern sounds as it shows; a trial's stays silent.
    type.On(msg::PlayChapterSound, [](ChapterButton& self) {
        if (!self.markKey.empty()) AudioController::Play(sound::ChapterButtonSound);
    });
}

Ref<ChapterButton> ChapterButton::Find(int chapter) { return Find(chapter, FindAll<ChapterButton>()); }

Ref<ChapterButton> ChapterButton::Find(int chapter, std::span<const Ref<ChapterButton>> buttons) {
    for (const Ref<ChapterButton>& button : buttons)
        if (button->chapter == chapter) return button;
    return {};
}

void ChapterButton::Start() {
    MenuControl::Start();
    // An empty key means a trial and is not looked up. For a chapter only the key's existence
    // counts, not the value saved under it.
    const bool trial = markKey.empty(), marked = !trial && SaveApi::Exists(SaveKey::From(markKey));
    const ClipName flicker = trial ? clip::ChapterIdleClip : marked ? clip::ChapterClipMarked : clip::ChapterClipPlain;
    halo->Get<SpriteAnimator>()->PlayFrom(flicker, Random::Range(1, 8));
    lantern->SetSprite(trial    ? sprite::ChapterIdleSprite
                       : marked ? sprite::ChapterSpriteMarked
                                : sprite::ChapterSpritePlain);
    number->SetText(trial ? "" : Concat(chapter));
    title->SetText(GlobalSettings::Text("chapters", chapter));
}

// Each face rises on its own, unclamped, until all have reached 1.
void ChapterButton::Update() {
    if (!fading) return;
    bool opaque = true;
    for (const Ref<Renderer>& face : faces) {
        // At 50 frames a second each step adds 0.1. A face that starts higher goes past 1 while it
        // waits for the others; an empty list ends the fade in its first frame.
        face->SetAlpha(face->color.a + kChapterFadeRate * Time::Delta());
        opaque = opaque && face->color.a >= 1;
    }
    if (opaque) fading = false;
}

// Reached from `MapControl::OnClick`, which has just checked that the lantern is shown and the
// main menu idle.
void ChapterButton::Act() {
    Require(tag::MainCameraTag)->Send(msg::CameraMoveToMessage, Position());
    controller->Send(msg::OpenStageSelect, chapter);
    SaveApi::Save(save::cameraOptionFlag, chapter);
}

void ChapterButton::Hide() {
    shown = false;
    for (const Ref<Renderer>& face : faces) face->SetAlpha(0);
}

// `shown` turns true at once, so the lantern can take touches while its faces are still rising
// from the 0 that `Hide` left.
void ChapterButton::Show() {
    Get<Animation>()->Replay(clip::ChapterShowClip);
    shown = true;
    fading = true;
}

void RegisterMapButtons(ScriptRegistry& registry) {
    registry.Add<MenuTweenButton, MenuRelay, TweenBlinker, ChapterButton>();
}

}  // namespace cinder
