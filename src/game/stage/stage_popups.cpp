#include "game/stage/stage_popups.h"

#include "game/input/directional_joystick.h"
#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr Vector3 kNoticePosition{0.002f, 3.031f, -1.624f};
constexpr Vector3 kGuidePosition{0, 2.864057f, -1.521875f};
constexpr Vector3 kAwardPosition{0.042f, 3.398f, -1.26f};
constexpr float kNoticeScale = 0.317f, kNoticeTabletScale = 0.236f, kTabletScale = 0.7474f;

constexpr float kNoticeDelay = 1, kCollectionCheckDelay = 0.3f, kAwardTime = 5;
/// The notice that each of the six routines shows.
constexpr std::array kNoticeOfRoutine{1, 2, 3, 5, 4, 6};
constexpr int kSpecialMoveRoutine = 3;

void Remove(Ref<GameObject> instance) {
    if (instance) instance->Destroy();
}

bool ControlsOut() {
    const Ref<DirectionalJoystick> stick = FindWithTag<DirectionalJoystick>(tag::HudControlsTag);
    return !stick || stick->stickEnabled;
}

}  // namespace

void StagePopups::Setup() {
    hudCamera = Require(tag::UiAnimationTag)->Get<Camera>();
    popupCamera = Require(tag::PopupCameraTag)->Get<Camera>();
    popupBackdrop = popupCamera->FindChild(object::PopupBackdropName)->Get<Renderer>();
    overlayCamera = Require(tag::OverlayCameraTag)->Get<Camera>();
}

void StagePopups::ResetCameras() {
    hudCamera->SetEnabled(true);
    popupCamera->SetEnabled(false);
    popupBackdrop->SetEnabled(false);
}

void StagePopups::UsePopupCameras() {
    SetHudCameras(false);
    TakePopupCamera();
}

void StagePopups::EnableAllCameras() {
    SetHudCameras(true);
    TakePopupCamera();
}

Routine StagePopups::NoticeRoutine(int number) {
    const int notice = kNoticeOfRoutine.at(number - 1);
    popupOpen = true;
    co_yield Seconds{kNoticeDelay};
    OpenPopup();
    popupInstance->Send(msg::InfoPageMessage, notice);
    if (number == kSpecialMoveRoutine) stage.hero->Send(msg::HeroTutorialMessage);
}

Routine StagePopups::CollectionRoutine(int entry, float delay) {
    popupOpen = true;
    co_yield Seconds{delay};
    OpenPopup();
    popupInstance->Send(msg::CollectibleMessage, entry);
    // Time stands still until the notice has been confirmed, which saves the entry.
    co_yield Seconds{kCollectionCheckDelay};
    stage.CheckCollection();
}

void StagePopups::OpenPopup() {
    // A notice that comes while the stage keeps the controls away (a cut-scene, a hold broken by taps) must not
    // hand them out as it closes, or the stage stalls (a plainly wrong result): such a hold counts taps only while
    // the controls are hidden.
    // One over another keeps what the first found.
    if (!popupInstance) returnsControls = ControlsOut();
    StopGame();
    SetHudCameras(false);
    popupInstance = Open(prefab::PopupPrefabA, kNoticePosition, kNoticeScale, kNoticeTabletScale);
}

void StagePopups::ClosePopup() {
    ResumeGame(returnsControls);
    popupOpen = false;
    Remove(popupInstance);
}

void StagePopups::OpenTutorialPage(int page) {
    StopGame();
    tutorialInstance = Open(prefab::PopupPrefabB, kGuidePosition, 1, kTabletScale);
    tutorialInstance->Send(msg::TutorialPageMessage, page);
}

void StagePopups::ShowFirstTutorialOnce() {
    if (SaveApi::LoadOr(save::popupOnceFlag, 0) != 0) {
        stage.Send(msg::ShowControlsMessage);
        return;
    }
    OpenTutorialPage(1);
    SaveApi::Save(save::popupOnceFlag, 1);
}

void StagePopups::CloseTutorial() {
    ResumeGame(true);
    Remove(tutorialInstance);
}

void StagePopups::DismissTutorial() {
    ReleasePopupCamera();
    Remove(tutorialInstance);
}

void StagePopups::ShowAward(int award) {
    Remove(awardBannerInstance);
    stage.RestartRoutine(msg::AwardNoticeRoutine, award);
}

Routine StagePopups::AwardNoticeRoutine(int award) {
    awardShowing = true;
    popupCamera->SetEnabled(true);
    awardBannerInstance = Open(prefab::AwardBannerPrefab, kAwardPosition, 1, kTabletScale);
    awardBannerInstance->Send(msg::AwardIdMessage, award);
    co_yield Seconds{kAwardTime};
    awardShowing = false;
    // A pop-up that opened in this very step still needs the camera, or nobody could close it and the stage would
    // stand still for good (a plainly wrong result).
    popupCamera->SetEnabled(popupBackdrop->IsEnabled());
    Remove(awardBannerInstance);
}

Ref<GameObject> StagePopups::Open(PrefabName prefab, Vector3 position, float scale, float tabletScale) const {
    const Ref<GameObject> instance = Instantiate(prefab, position);
    instance->SetLocalScale(kOne * (stage.deviceClass == DeviceClass::Tablet ? tabletScale : scale));
    return instance;
}

void StagePopups::StopGame() {
    stage.Send(msg::HideControlsMessage);
    Time::SetScale(0);
    TakePopupCamera();
}

void StagePopups::ResumeGame(bool showControls) {
    Time::SetScale(1);
    ReleasePopupCamera();
    SetHudCameras(true);
    if (showControls) stage.Send(msg::ShowControlsMessage);
}

void StagePopups::SetHudCameras(bool on) {
    hudCamera->SetEnabled(on);
    overlayCamera->SetEnabled(on);
}

void StagePopups::TakePopupCamera() {
    popupCamera->SetEnabled(true);
    popupBackdrop->SetEnabled(true);
}

void StagePopups::ReleasePopupCamera() {
    popupCamera->SetEnabled(awardShowing);
    popupBackdrop->SetEnabled(false);
}

}  // namespace cinder
