#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Camera;
class Renderer;
class StageState;

/// Notices, the guide and the award banner, and the camera that they share. Part of `StageState`.
class StagePopups {
public:
    explicit StagePopups(StageState& stage) : stage(stage) {}

    void Setup();
    void ResetCameras();
    void UsePopupCameras();
    void EnableAllCameras();

    Routine NoticeRoutine(int number);
    /// Presents a recruited hero after `delay` seconds, then counts the collection.
    Routine CollectionRoutine(int entry, float delay);
    /// Stops time and opens a notice that has yet to be told what to show.
    void OpenPopup();
    void ClosePopup();

    void OpenTutorialPage(int page);
    void ShowFirstTutorialOnce();
    void CloseTutorial();
    /// Removes the guide but leaves time stopped and the controls hidden.
    void DismissTutorial();

    void ShowAward(int award);
    Routine AwardNoticeRoutine(int award);

    bool popupOpen = false;  ///< A notice is on its way or open.

private:
    Ref<GameObject> Open(PrefabName prefab, Vector3 position, float scale, float tabletScale) const;
    void StopGame();
    void ResumeGame(bool showControls);
    void SetHudCameras(bool on);
    void TakePopupCamera();
    void ReleasePopupCamera();

    StageState& stage;
    Ref<Camera> hudCamera, overlayCamera, popupCamera;
    Ref<Renderer> popupBackdrop;
    Ref<GameObject> popupInstance, tutorialInstance, awardBannerInstance;
    bool awardShowing = false;
    bool returnsControls = true;  ///< The open notice found the controls out, and gives them back.
};

}  // namespace cinder
