/*
 * Runs the title scene from the splash to the start press as timed routines. Awake settles the
 * device class, hides the layers except the glow and fits a tablet; msg::Start runs the splash,
 * which hands over to the intro, and the intro sets startReady as the prompt appears. From then on
 * a press can save the next scene's name, fade the prompts and load the loading scene. The fades
 * are tweens on this one object that set a layer's alpha by message, so StopTweens ends them
 * together, and each step must leave time for the fades before it.
 */
#include "game/menus/save_notice.h"
#include "game/names/menus.h"
#include "game/stage/device_class.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "kits/save/save_error.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/sprites/text_mesh.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr float kLogoX = 0.06f, kTabletLogoLow = -0.491f, kTabletLogoHigh = 0.06f, kTabletScale = 0.66f;
constexpr float kSubPromptAlpha = 0.43f, kGlowAlpha = 0.11f;
constexpr float kTabletRefusedScale = 0.0025f;  // narrower, under the raised prompt

/// The first scene: a splash, the title's entrance, and the wait for the player to start.
class TitleScreen final : public Script {
public:
    static void Describe(ScriptType<TitleScreen>& type);

private:
    using Layer = std::vector<Ref<Renderer>>;
    /// What fades together: its content field, and the message by which a tween sets its alpha.
    struct Fade {
        const char* field;
        Layer TitleScreen::*layer;
        Message setter;
    };
    // The array gets its size at its definition, so code that ranges over it, as Describe and
    // Awake do, must stand below that.
    static const Fade kFades[];

    void UseWideDefault() { defaultDeviceClass = DeviceClass::PhoneWide; }
    void UseNotchDefault() { defaultDeviceClass = DeviceClass::PhoneNotch; }
    void UseTabletDefault() { defaultDeviceClass = DeviceClass::Tablet; }
    void Awake();
    void FitTablet();
    Routine SplashRoutine();
    void PlaySplashSprite() { StartRoutine(SplashSpriteRoutine()); }
    Routine SplashSpriteRoutine();
    void PlayIntro() { StartRoutine(IntroRoutine()); }
    Routine IntroRoutine();
    Routine StartPressedRoutine();
    bool SaveNextScene();
    void PlayPressFeedback();
    // The tween reports its value by sending the setter to this object, so a setter needs a
    // handler in Describe. The one easeType shapes them all, the rise of the tablet's logo
    // included.
    void Run(Message setter, float from, float to, float time, TweenLoop loop = TweenLoop::None) {
        Tween::TweenValue(Object(), from, to, setter, {.time = time, .ease = easeType, .loop = loop});
    }
    void StopTweens() { Tween::StopTweens(Object()); }
    static void SetAlpha(const Layer& layer, float alpha) {
        for (const Ref<Renderer>& part : layer) part->SetAlpha(alpha);
    }

    // 0, 1 and 2 make Awake overwrite defaultDeviceClass; another value leaves that field as the
    // scene set it.
    int screenMode = 0;
    DeviceClass deviceClass = DeviceClass::Unknown;
    DeviceClass defaultDeviceClass = DeviceClass::Unknown;  ///< For a device the table does not list.
    // prompt and subPrompt must not be empty: a start press reads the alpha of their first
    // renderer, and the tablet layout moves the first of prompt.
    Layer splash, flash, vista, logo, emblem, lanterns, glow, tagline, prompt, subPrompt;
    Ref<GameObject> backdropTransform, logoTransform, anchorTransform, tabletScaledTransform, titleGroup,
        transitionTarget;
    Ref<Animation> splashAnimation, introAnimationA, introAnimationB, introAnimationC;
    Ref<SpriteAnimator> splashSpriteAnimator;
    Ref<BoneAnimation> pressFigure;
    Ref<Renderer> pressRenderer;
    Ref<SaveNotice> saveNotice;
    Ref<GameObject> refusedPanel;
    Ref<TextMesh> refusedWords, refusedHint;
    Ease easeType = Ease::Linear;
    float splashFadeTime = 0, splashHoldTime = 0, splashSpriteDelay = 0;
    // flashHoldTime is spent after the flash has faded to 0, not at its peak.
    float flashPeakAlpha = 1, flashRiseTime = 0, flashFallTime = 0, flashHoldTime = 0;
    float fadeTimeA = 0, fadeTimeB = 0, fadeTimeC = 0, promptFadeTime = 0, titleClipSpeed = 1;
    float transitionValue = 0, loadDelay = 0;

    // startReady holds from the prompt's entrance to the first press that is let through.
    // refusalShown is set once and not cleared, so a reported refusal stops only one press.
    bool startReady = false, refusalShown = false;
};

const TitleScreen::Fade TitleScreen::kFades[] = {{"splash", &TitleScreen::splash, msg::SetSplashAlpha},
                                                 {"flash", &TitleScreen::flash, msg::SetTitleFlashAlpha},
                                                 {"vista", &TitleScreen::vista, msg::SetVistaAlpha},
                                                 {"logo", &TitleScreen::logo, msg::SetLogoAlpha},
                                                 {"emblem", &TitleScreen::emblem, msg::SetEmblemAlpha},
                                                 {"lanterns", &TitleScreen::lanterns, msg::SetLanternsAlpha},
                                                 {"glow", &TitleScreen::glow, msg::SetTitleGlowAlpha},
                                                 {"tagline", &TitleScreen::tagline, msg::SetTaglineAlpha},
                                                 {"prompt", &TitleScreen::prompt, msg::SetPromptAlpha},
                                                 {"subPrompt", &TitleScreen::subPrompt, msg::SetSubPromptAlpha}};

void TitleScreen::Describe(ScriptType<TitleScreen>& type) {
    for (const Fade& fade : kFades) {
        type.Field(fade.field, fade.layer);
        type.On(fade.setter, [layer = fade.layer](TitleScreen& self, float alpha) { SetAlpha(self.*layer, alpha); });
    }
    type.Field("screenMode", &TitleScreen::screenMode);
    type.Field("defaultDeviceClass", &TitleScreen::defaultDeviceClass);
    type.Field("backdropTransform", &TitleScreen::backdropTransform);
    type.Field("logoTransform", &TitleScreen::logoTransform);
    type.Field("anchorTransform", &TitleScreen::anchorTransform);
    type.Field("tabletScaledTransform", &TitleScreen::tabletScaledTransform);
    type.Field("titleGroup", &TitleScreen::titleGroup);
    type.Field("transitionTarget", &TitleScreen::transitionTarget);
    type.Field("splashAnimation", &TitleScreen::splashAnimation);
    type.Field("introAnimationA", &TitleScreen::introAnimationA);
    type.Field("introAnimationB", &TitleScreen::introAnimationB);
    type.Field("introAnimationC", &TitleScreen::introAnimationC);
    type.Field("splashSpriteAnimator", &TitleScreen::splashSpriteAnimator);
    type.Field("pressFigure", &TitleScreen::pressFigure);
    type.Field("pressRenderer", &TitleScreen::pressRenderer);
    type.Field("saveNotice", &TitleScreen::saveNotice);
    type.Field("refusedPanel", &TitleScreen::refusedPanel);
    type.Field("refusedWords", &TitleScreen::refusedWords);
    type.Field("refusedHint", &TitleScreen::refusedHint);
    type.Field("easeType", &TitleScreen::easeType);
    type.Field("splashFadeTime", &TitleScreen::splashFadeTime);
    type.Field("splashHoldTime", &TitleScreen::splashHoldTime);
    type.Field("splashSpriteDelay", &TitleScreen::splashSpriteDelay);
    type.Field("flashPeakAlpha", &TitleScreen::flashPeakAlpha);
    type.Field("flashRiseTime", &TitleScreen::flashRiseTime);
    type.Field("flashFallTime", &TitleScreen::flashFallTime);
    type.Field("flashHoldTime", &TitleScreen::flashHoldTime);
    type.Field("fadeTimeA", &TitleScreen::fadeTimeA);
    type.Field("fadeTimeB", &TitleScreen::fadeTimeB);
    type.Field("fadeTimeC", &TitleScreen::fadeTimeC);
    type.Field("promptFadeTime", &TitleScreen::promptFadeTime);
    type.Field("titleClipSpeed", &TitleScreen::titleClipSpeed);
    type.Field("transitionValue", &TitleScreen::transitionValue);
    type.Field("loadDelay", &TitleScreen::loadDelay);
    type.On(msg::Awake, &TitleScreen::Awake);
    type.On(msg::Start, &TitleScreen::SplashRoutine);
    type.On(msg::StartPressed, &TitleScreen::StartPressedRoutine);
    type.On(msg::UseWideDefault, &TitleScreen::UseWideDefault);
    type.On(msg::UseNotchDefault, &TitleScreen::UseNotchDefault);
    type.On(msg::UseTabletDefault, &TitleScreen::UseTabletDefault);
    type.On(msg::PlaySplashSprite, &TitleScreen::PlaySplashSprite);
    type.On(msg::PlayIntro, &TitleScreen::PlayIntro);
    type.On(msg::PlayPressFeedback, &TitleScreen::PlayPressFeedback);
    type.On(msg::SetLogoHeight, [](TitleScreen& self, float y) {
        self.logoTransform->SetLocalPosition({kLogoX, y, 0});
    });
}

// Neither the frame rate nor the orientation is set here: the engine always steps at 60 a second, in landscape.
void TitleScreen::Awake() {
    constexpr int kNoChoice = -1;
    if (screenMode == 2) UseTabletDefault();
    if (screenMode == 1) UseNotchDefault();
    if (screenMode == 0) UseWideDefault();
    deviceClass = ClassifyDevice(Device::Generation(), kNoChoice);
    // The fallback replaces only an Unknown result. FitTablet below and the logo's rise in the
    // intro both go by the class settled here.
    if (deviceClass == DeviceClass::Unknown) deviceClass = defaultDeviceClass;
    if (GlobalSettings::staticFlag) Instantiate(prefab::CommonOverlayPrefab);
    // The glow is left as the scene has it, until the intro begins.
    for (const Fade& fade : kFades)
        if (fade.layer != &TitleScreen::glow) SetAlpha(this->*fade.layer, 0);
    titleGroup->SetActive(false);
    refusedPanel->SetActive(false);
    // Both wait out of sight for their clips.
    backdropTransform->SetPosition({0, 8.7836132f, 30});
    backdropTransform->SetLocalScale(kOne * 3);
    anchorTransform->SetLocalPosition({0, -2.364656f, 1.068f});
    if (deviceClass == DeviceClass::Tablet) FitTablet();
}

void TitleScreen::FitTablet() {
    tabletScaledTransform->SetLocalScale(kOne * kTabletScale);
    logoTransform->SetLocalScale(kOne * 0.785f);
    // The logo waits low until the intro lifts it to kTabletLogoHigh. That tween starts from the
    // same kTabletLogoLow, so the logo does not jump.
    logoTransform->SetLocalPosition({kLogoX, kTabletLogoLow, 0});
    prompt.front()->SetLocalScale(kOne * kTabletScale);
    prompt.front()->SetPosition({0, -0.26f, 5.87f});
    refusedPanel->SetPosition({0, -0.56f, 5.5f});
    refusedPanel->SetLocalScale(kOne * kTabletRefusedScale);
}

Routine TitleScreen::SplashRoutine() {
    Run(msg::SetSplashAlpha, 0, 1, splashFadeTime);
    splashAnimation->Play(clip::TitleSplashClip);
    PlaySplashSprite();
    // The hold counts from the start of the fade-in: with a fade of 0.5 and a hold of 2, the
    // splash stands at full alpha for 1.5 seconds. A hold shorter than the fade would leave two
    // tweens setting the same alpha.
    co_yield Seconds{splashHoldTime};
    Run(msg::SetSplashAlpha, 1, 0, splashFadeTime);
    // The fade-out has this second and the intro's first half second, 1.5 in all, before the
    // intro's first StopTweens would cut it short.
    co_yield Seconds{1};
    PlayIntro();
}

Routine TitleScreen::SplashSpriteRoutine() {
    co_yield Seconds{splashSpriteDelay};
    splashSpriteAnimator->Get<Renderer>()->SetEnabled(true);
    splashSpriteAnimator->Play(clip::SplashSpriteClip);
    // A fixed time, not read from the clip: the sprite is hidden then even if its clip still
    // plays.
    co_yield Seconds{0.458f};
    splashSpriteAnimator->Get<Renderer>()->SetEnabled(false);
}

Routine TitleScreen::IntroRoutine() {
    SetAlpha(glow, 0);
    co_yield Seconds{0.5f};
    StopTweens();
    Run(msg::SetTitleFlashAlpha, 0, flashPeakAlpha, flashRiseTime);
    Run(msg::SetVistaAlpha, 0, 1, flashRiseTime);
    AudioController::Play(sound::TitleFlashSound);
    co_yield Seconds{flashRiseTime};

    StopTweens();
    Run(msg::SetTitleFlashAlpha, flashPeakAlpha, 0, flashFallTime);
    co_yield Seconds{flashFallTime + flashHoldTime};

    // The next StopTweens comes 0.3 + 0.1 + 0.16 + 0.8 = 1.36 seconds later, which is the room for
    // fadeTimeA and fadeTimeB. The lanterns start 0.4 later and have 0.96, though they share
    // promptFadeTime with the prompt.
    StopTweens();
    Run(msg::SetLogoAlpha, 0, 1, fadeTimeA);
    Run(msg::SetEmblemAlpha, 0, 1, fadeTimeB);
    introAnimationA->Play(clip::TitleClipA);
    AudioController::Play(sound::TitleEmblemSound);
    co_yield Seconds{0.3f};
    // Still rising when the title group appears 0.1 seconds on; it can finish, as the next
    // StopTweens is 1.06 away.
    if (deviceClass == DeviceClass::Tablet) Run(msg::SetLogoHeight, kTabletLogoLow, kTabletLogoHigh, 0.26f);
    co_yield Seconds{0.1f};

    titleGroup->SetActive(true);
    introAnimationB->State(clip::TitleClipB).speed = titleClipSpeed;
    introAnimationB->Play(clip::TitleClipB);
    Run(msg::SetLanternsAlpha, 0, 1, promptFadeTime);
    co_yield Seconds{0.16f};

    Get<Animation>()->Play(clip::TitleShakeClip);
    Run(msg::SetTitleGlowAlpha, 0, kGlowAlpha, 0.3f);
    AudioController::PlayMusic(sound::TitleMusic);
    co_yield Seconds{0.8f};

    StopTweens();
    Run(msg::SetTaglineAlpha, 0, 1, fadeTimeC);
    introAnimationC->Play(clip::TitleClipC);
    co_yield Seconds{0.54f};
    Get<Animation>()->Play(clip::TitleShakeClip);
    AudioController::Play(sound::TitleReadySound);
    co_yield Seconds{1};

    startReady = true;
    Run(msg::SetPromptAlpha, 0, 1, promptFadeTime);
    Run(msg::SetSubPromptAlpha, 0, kSubPromptAlpha, promptFadeTime);
    // The fade-in has to end before the pulse starts from full alpha, or both would set the same
    // layer.
    co_yield Seconds{promptFadeTime};
    Run(msg::SetPromptAlpha, 1, 0.3f, promptFadeTime, TweenLoop::PingPong);
    // 0.13 is about 0.3 of kSubPromptAlpha (0.43 * 0.3 = 0.129), so both prompts dim in the same
    // proportion and in step.
    Run(msg::SetSubPromptAlpha, kSubPromptAlpha, 0.13f, promptFadeTime, TweenLoop::PingPong);
}

Routine TitleScreen::StartPressedRoutine() {
    constexpr float kPromptFadeOut = 0.3f;
    // A failure reported as success mended: a start whose save the disk refused would go on as if it were kept. The
    // title first says why, and the next press goes on; a press waits too while the launch's notice is up.
    if (!startReady || saveNotice->Holds() || !SaveNextScene()) co_return;
    // Cleared only once SaveNextScene has agreed, so that after a refusal the next press can try
    // again, and before the wait below, so that a second press during loadDelay returns at once.
    // SaveNextScene stands last in the test because it writes the save and may open the refusal
    // panel.
    startReady = false;
    refusedPanel->SetActive(false);
    // Ends the pulse, which would otherwise go on setting the alpha against the fade-out.
    StopTweens();
    // A press can fall anywhere in the pulse, between 1 and 0.3, so the fade starts from the alpha
    // as it stands.
    Run(msg::SetPromptAlpha, prompt.front()->color.a, 0, kPromptFadeOut);
    Run(msg::SetSubPromptAlpha, subPrompt.front()->color.a, 0, kPromptFadeOut);

    PlayPressFeedback();
    transitionTarget->Send(msg::TransitionModeMessage, transitionValue);
    transitionTarget->Send(msg::SceneExitMessage);
    co_yield Seconds{loadDelay};
    // The destination is not passed on here: SaveNextScene has left its name under
    // save::nextSceneKey.
    Scenes::Load(scene::LoadingScene);
}

void TitleScreen::PlayPressFeedback() {
    if (!pressRenderer->IsEnabled()) pressRenderer->SetEnabled(true);
    pressFigure->Play(clip::PressFigureClip, PlayMode::StopAll);
    AudioController::Play(sound::TitleStartSound);
}

/// False, with the cause on screen, when the disk refuses the save: the title stays as it was, and the next press
/// goes on, in memory if the disk still refuses.
bool TitleScreen::SaveNextScene() {
    // A missing progress counts as 1 and leads to the first stage; from 2 on, the start leads to
    // the menu.
    const bool begun = SaveApi::LoadOr(save::stageProgress, 1) >= 2;
    int error = 0;
    try {
        SaveApi::Save(save::nextSceneKey, (begun ? scene::MenuScene : scene::FirstStageScene).Text());
        const SaveApi::SaveFolderReport& report = SaveApi::SaveFolderState();
        // Save may return without throwing while the folder's report still lists refusals, so both
        // are checked.
        if (report.refused.empty() || refusalShown) return true;
        refusalShown = true;
        error = report.refusedError;
    } catch (const SaveException& failure) {
        // Kept nowhere, so each press tries again.
        Log::Warning(failure.what());
        // For a SaveException of another kind the cast gives null, and the texts are chosen for
        // error 0.
        const auto* io = dynamic_cast<const SaveIoException*>(&failure);
        error = io ? io->code : 0;
    }
    refusedWords->SetText(SaveRefusalText(1, error));
    refusedHint->SetText(SaveRefusalText(2, error));
    refusedPanel->SetActive(true);
    AudioController::Play(sound::ConfirmSound);
    return false;
}

}  // namespace

void RegisterTitleScreen(ScriptRegistry& registry) { registry.Add<TitleScreen>(); }

}  // namespace cinder
