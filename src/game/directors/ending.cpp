/*
 * Plays the ending as one long timed scene, then waits for a button. IntroRoutine hands the stage
 * from the hero to F and starts EventSequenceRoutine, which cues animations, sounds, camera and
 * washes and at last starts EndingRoutine for the closing words. Where something has to change
 * gradually, a routine sets a flag or enables an object and Update does the work frame by frame.
 * Awake has to find the camera rig and both washes first, since the later code uses them without a
 * test. StageClear leaves by the inherited FinalClearRoutine, the other exits by ClearRoutineB.
 */
#include "game/directors/prelude.h"
#include "game/directors/ride_director.h"
#include "game/hero/partners/partner_f.h"
#include "game/hud/options_panel.h"
#include "game/names/battle.h"
#include "game/names/menus.h"
#include "game/names/messages.h"
#include "game/names/partners.h"
#include "game/names/scene_objects.h"
#include "game/names/widgets.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// No markers: the ending has no walls to move. The camera and its rig and washes come first once F is seated.
constexpr WakeLookup kEndingWakeSeated[] = {tag::CameraTag,       tag::ShakeRigTag,    tag::MainCameraTag,
                                            tag::OptionsPanelTag, tag::HudControlsTag, tag::UiAnimationTag};
// The number, hero entry, seat and tile spacing repeat the values in closing_stage.cpp; changing
// them in one place alone makes the two rides differ. With no arena, the seated lookups can do
// without wall markers.
constexpr StageFacts kFacts{.number = 42,
                            .heroEntry = {-100, 100, -0.2959051f},
                            .savesProgress = false,
                            .hasArena = false,
                            .wake = kRideWakeFirst};
constexpr RideFacts kRide{.seat = {-0.728f, 0, 0.05882895f}, .tileSpacing = 5.35f, .wakeSeated = kEndingWakeSeated};

constexpr int kAward = 44, kFigureClip = 4;
constexpr Vector3 kTabletScale{0.2f, 0.2f, 0.2f};
constexpr float kWashRate = 1.15f, kFadeRate = 2;
constexpr float kFarView = -30, kRevealView = -5;
constexpr float kTransitionMode = 0.3f, kTransitionValue = 0.568f;

/// A wash of colour over the whole view, shown while it is enabled; `amount` 1 is its full strength.
class ScreenWash final : public Script {
public:
    static void Describe(ScriptType<ScreenWash>& type) {
        type.Field("cover", &ScreenWash::cover);
        type.Field("amount", &ScreenWash::amount);
        // Taken before Update first writes the alpha. Read any later, it could pick up a value
        // already scaled down, and the wash would never regain its full strength.
        type.On(msg::Awake, [](ScreenWash& self) { self.fullAlpha = self.cover->color.a; });
        // The cover follows the script's own state, so callers show or hide a wash by enabling or
        // disabling the script alone.
        type.On(msg::OnEnable, [](ScreenWash& self) { self.cover->SetEnabled(true); });
        type.On(msg::OnDisable, [](ScreenWash& self) { self.cover->SetEnabled(false); });
        // The amount scales the cover's own alpha: a cover set to 0.8 with an amount of 0.5 shows
        // at 0.4. The clamp lets callers overshoot 1 without harm.
        type.On(msg::Update, [](ScreenWash& self) { self.cover->color.a = self.fullAlpha * Clamp01(self.amount); });
    }

    float amount = 1;

private:
    Ref<Renderer> cover;
    float fullAlpha = 1;
};

/// The ending: F flies on into the sunrise over the sea of cloud, the lamps of the sky road go out behind her and
/// the tale's last words come up. Nothing here can be lost; a button leaves.
class EventStageDirector final : public RideDirector {
public:
    using Self = EventStageDirector;

    EventStageDirector() : RideDirector(kFacts, kRide) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<RideDirector>();
        type.Field("introCueTarget", &Self::introCueTarget);
        type.Field("sceneAnimationA", &Self::sceneAnimationA);
        type.Field("introAnimation", &Self::introAnimation);
        type.Field("sceneAnimationB", &Self::sceneAnimationB);
        type.Field("eventFigure", &Self::eventFigure);
        type.Field("sceneAnimationC", &Self::sceneAnimationC);
        type.Field("revealRenderer", &Self::revealRenderer);
        type.Field("sceneAnimationD", &Self::sceneAnimationD);
        type.Field("tabletScaled", &Self::tabletScaled);
        type.Field("endTextA", &Self::endTextA);
        type.Field("endTextB", &Self::endTextB);
        type.Field("textFadeSpeed", &Self::textFadeSpeed);
        type.Field("finalCueTarget", &Self::finalCueTarget);
        type.Field("fadeBehaviour", &Self::fadeBehaviour);
        type.Field("fadeSprite", &Self::fadeSprite);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::StageClear, &Self::FinalClearRoutine);
        type.On(msg::StageClearB, &Self::ClearRoutineB);
        // The prompt to the map, dismissed.
        type.On(msg::PulseDismissMessage, &Self::ClearRoutineB);
        // Nothing here sends these; they stay for the scene's own objects.
        type.On(msg::FollowTargetA, &Self::FollowRideTarget);
        type.On(msg::StartCameraRelease, &Self::CameraReleaseRoutine);
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
        // An ending cannot be lost, so it has no failure to answer.
        type.Forget(msg::StageFail);
    }

private:
    void Awake() {
        RideDirector::Awake();
        cameraRigAnimation = Require(tag::ShakeRigTag)->Get<Animation>();
        const Ref<GameObject> mainCamera = Require(tag::MainCameraTag);
        const auto washes = mainCamera->GetAll<ScreenWash>();
        // The two washes are told apart only by their order on the main camera, which must carry
        // at least two. Swapping them there would swap their parts in the sequence, and only the
        // first is faded in by Update.
        screenEffectA = washes.at(0);
        screenEffectB = washes.at(1);
    }

    Routine IntroRoutine() {
        // F's moves are asked of her controller itself: a cast without one stops the scene at the first of them.
        partner->Send(msg::SuspendControl);
        OptionsPanel::Find()->hasPartnerF = true;
        if (stageState->deviceClass == DeviceClass::Tablet) tabletScaled->SetLocalScale(kTabletScale);
        PlayMusic(sound::EventMusic);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        PlayUiClipB();
        co_yield Seconds{0.1f};
        TakeOverFromHero();
        // Control, suspended at the top of the routine, returns only after TakeOverFromHero, so F
        // is not steered before the ride is hers.
        partner->Send(msg::ResumeControl);
        sceneAnimationA->Play(clip::SceneClipE);
        co_yield Seconds{2};
        PlayUiClipA();
        co_yield Seconds{0.2f};
        introCueTarget->Send(msg::IntroCueMessage);
        SendGroupCues();
        co_yield Seconds{5};
        StartRoutine(EventSequenceRoutine());
    }

    // The waits add up to about 41.2 s, with the award at about 37.2 s. Each wait counts from the
    // cue before it, so lengthening one delays everything after it; sounds and clips that belong
    // together have no wait between them.
    Routine EventSequenceRoutine() {
        introAnimation->Play(clip::IntroPropClip);
        AudioController::Play(sound::EventSoundA);
        co_yield Seconds{0.4f};
        cameraRigAnimation->Play(clip::RigClipA);
        co_yield Seconds{3.1f};
        partner->Send(msg::SpawnEffectB);
        co_yield Seconds{2.3f};
        AudioController::Play(sound::EventSoundB);
        co_yield Seconds{0.45f};
        cameraRigAnimation->Play(clip::RigClipA);
        co_yield Seconds{3.51f};
        introAnimation->Object()->SetActiveRecursively(false);
        co_yield Seconds{1.9f};
        sceneAnimationB->Play(clip::SceneClipA);
        cameraRigAnimation->Play(clip::RigClipB);
        AudioController::Play(sound::EventSoundC);
        co_yield Seconds{4};
        partner->Send(msg::SpawnEffectA);
        co_yield Seconds{1.5f};
        sceneAnimationA->Play(clip::SceneClipD);
        co_yield Seconds{1};
        partner->Send(msg::SetLoopSpeedFast);
        sceneAnimationB->Play(clip::SceneClipB);
        CueRideB();
        loopSound = AudioController::Play(sound::EventLoopSound);
        co_yield Seconds{8};
        cameraRigAnimation->Play(clip::RigClipB);
        AudioController::Play(sound::EventSoundD);
        co_yield Seconds{2.6f};
        partner->Send(msg::SpawnEffectA);
        co_yield Seconds{0.4f};
        sceneAnimationB->Play(clip::SceneClipC);
        eventFigure->Stop(clip::FigureClipA);
        eventFigure->Play(clip::FigureClipB);
        AudioController::Play(sound::EventSoundE);
        co_yield Seconds{0.25f};
        // Her boost runs as her own rather than the scene's: nothing stops either in its 0.05 s.
        partner->Send(msg::BoostRoutine);
        co_yield Seconds{0.23f};
        // The camera stops following: from here it stands where it is put.
        cameraController->SetEnabled(false);
        cameraController->Object()->SetX(kFarView);
        cameraRigAnimation->Stop(clip::RigClipB);
        partner->Send(msg::EndBoost);
        AudioController::StopAmbience(0);
        // The loop has been playing for about 11.5 s by now (8 + 2.6 + 0.4 + 0.25 + 0.23). This is
        // the one place in the class that stops it.
        if (loopSound) loopSound.Stop();
        AudioController::Play(sound::EventSoundF);
        co_yield Seconds{1.7f};
        stageState->PlayFigureClip(kFigureClip);
        cameraController->Object()->SetX(kRevealView);
        partner->Send(msg::ShowEffectClip);
        sceneAnimationC->Play(clip::SceneClipF);
        cameraRigAnimation->Play(clip::RigClipC);
        screenEffectB->SetEnabled(true);
        AudioController::Play(sound::EventSoundG);
        AudioController::Play(sound::EventSoundH);
        co_yield Seconds{3.5f};
        stageState->PlayFigureClip(kFigureClip);
        cameraRigAnimation->Stop(clip::RigClipC);
        // Takes over from the second wash with no wait between the two calls, so the view is not
        // left bare for a frame. From here Update raises this wash's amount.
        screenEffectA->SetEnabled(true);
        screenEffectB->SetEnabled(false);
        partner->Send(msg::FreezeEffectClip);
        AudioController::Play(sound::EventSoundI);
        co_yield Seconds{1.2f};
        revealRenderer->SetEnabled(true);
        sceneAnimationD->Play(clip::SceneClipG);
        AudioController::Play(sound::EventSoundJ);
        co_yield Seconds{0.2f};
        cameraController->Shake();
        co_yield Seconds{1};
        AwardOnce();
        co_yield Seconds{4};
        StartRoutine(EndingRoutine());
    }

    void AwardOnce() const {
        // Existence is asked first, so a missing key is never loaded. A stored value other than 1
        // counts as not yet awarded.
        if (SaveApi::Exists(save::AwardOnceKey(kAward)) && SaveApi::Load<int>(save::AwardOnceKey(kAward)) == 1) return;
        // Saved before the award is shown, so that a later viewing of the ending returns above and
        // shows nothing.
        SaveOrLog(save::AwardOnceKey(kAward), 1);
        stageState->ShowAward(kAward);
    }

    Routine EndingRoutine() {
        // Both settings reach the exit object before FadeOut is called, so the fade does not begin
        // ahead of them.
        sceneExitTarget->Send(msg::TransitionModeMessage, kTransitionMode);
        sceneExitTarget->Send(msg::TransitionValueMessage, kTransitionValue);
        FadeOut();
        co_yield Seconds{2.4f};
        for (const Ref<TextMesh>& text : {endTextA, endTextB}) text->SetEnabled(true);
        // From here Update raises the alpha of both texts. At the default speed of 0.5, text that
        // starts at 0 is fully opaque after 2 s, well within the 4 s before the button is
        // highlighted.
        textFadeOn = true;
        co_yield Seconds{4};
        finalCueTarget->Send(msg::StageButtonHighlightMessage);
    }

    void Update() {
        LeapfrogTiles();
        // Starting from 0, the amount takes about 0.87 s to reach 1. The last step may pass it, as
        // in 0.99 + 0.02 = 1.01, after which the test stops the climb and ScreenWash clamps the
        // excess.
        if (screenEffectA->IsEnabled() && screenEffectA->amount < 1) screenEffectA->amount += Time::Delta() * kWashRate;
        if (textFadeOn)
            for (const Ref<TextMesh>& text : {endTextA, endTextB}) text->color.a += Time::Delta() * textFadeSpeed;
        // At 2 a second the sprite covers the view in 0.5 s, exactly the first wait in
        // ClearRoutineB; a slower rate would let the pool be emptied in plain sight.
        if (fadeSpriteOn) fadeSprite->color.a += Time::Delta() * kFadeRate;
    }

    /// Leaves as the clear does, but under a fade of its own.
    Routine ClearRoutineB() {
        ended = true;
        // Cleared before the sprite is enabled, so the fade begins from nothing whatever alpha the
        // sprite was given in the scene.
        fadeSprite->color.a = 0;
        fadeSprite->SetEnabled(true);
        fadeBehaviour->SetEnabled(true);
        fadeSpriteOn = true;
        // Saved before the first wait, so progress does not depend on the fade running to its end.
        SaveFinalClear(nextScene);
        co_yield Seconds{0.5f};
        // Spawned objects go back to their pool while the screen is covered and before the scene
        // that holds this director is replaced.
        Pool(pool::StagePool).DespawnAll();
        co_yield Seconds{0.1f};
        Scenes::Load(scene::LoadingScene);
    }

    Ref<GameObject> introCueTarget, tabletScaled, finalCueTarget;
    Ref<Animation> sceneAnimationA, introAnimation, sceneAnimationB, sceneAnimationC, sceneAnimationD;
    Ref<Animation> cameraRigAnimation;
    Ref<BoneAnimation> eventFigure;
    Ref<Renderer> revealRenderer, fadeSprite;
    Ref<TextMesh> endTextA, endTextB;
    Ref<ScreenWash> screenEffectA, screenEffectB, fadeBehaviour;
    AudioObject loopSound;
    // Only a default: it is a described field, so a scene can set its own speed, and a much lower
    // one would leave the words still faint when the button is highlighted.
    float textFadeSpeed = 0.5f;
    bool textFadeOn = false, fadeSpriteOn = false;
};

}  // namespace

void RegisterEnding(ScriptRegistry& registry) { registry.Add<EventStageDirector, ScreenWash>(); }

}  // namespace cinder
