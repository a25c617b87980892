#pragma once

#include "platform/engine/handlers.h"

namespace cinder {

class BoneAnimation;
class BoneNumberDisplay;
class Camera;
class MiniGameController;

/// Shows a fraction by posing its figure's fill clip.
class BoneGauge final : public Script {
public:
    static void Describe(ScriptType<BoneGauge>& type);

    void SetFraction(float fraction);
    void ResetGauge();

private:
    Ref<BoneAnimation> animator;
};

/// Beside a panel's figure: says when a clip reaches its end trigger.
class BonePanel final : public Script {
public:
    static void Describe(ScriptType<BonePanel>& type);

    void Show(ClipName clip);
    void Hide() { Object()->SetActive(false); }

    Handlers<> ended;
};

/// The mini-game's gauge, counters and three panels.
class MiniGameHud final : public Script {
public:
    static void Describe(ScriptType<MiniGameHud>& type);

    void ShowGameOver();
    void ShowPowerUpBanner();
    void ResetHud();
    bool TitleDismissed() const { return titleDismissed; }
    void SetTitleDismissed(bool dismissed) { titleDismissed = dismissed; }

    Ref<Camera> hudCamera;
    Ref<BoneGauge> healthGauge;
    Ref<BoneNumberDisplay> scoreDisplay, killsDisplay;

private:
    void Start();

    Ref<MiniGameController> game;
    Ref<BonePanel> titlePanel, gameOverPanel, powerUpBanner;
    bool titleDismissed = false;
};

}  // namespace cinder
