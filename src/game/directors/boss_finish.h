#pragma once

#include "game/stage/device_class.h"
#include "platform/engine/script.h"

namespace cinder {

class Animation;
class HeroController;
class Reader;
class Renderer;

/// The boss's health panel comes into view in its place for the screen, and leaves upwards.
void ShowBossPanel(GameObject& panel, DeviceClass device);
void HideBossPanel(GameObject& panel);

/// The slow-motion flash of a boss's last blow. In content, a map of its parts.
class BossFinish {
public:
    /// Whether the HUD hurries out meanwhile.
    enum class Hud { HurriesOut, Stays };

    void Read(Reader& reader);
    Routine FinishRoutine(Ref<HeroController> player, DeviceClass device, Hud hud = Hud::HurriesOut) const;

private:
    Routine Flash(Color color) const;

    Ref<GameObject> hiddenObject, shownObject, partA, partB, flashFrame;
    Ref<GameObject> hiddenObjectB;  ///< Optional: a second object out of the way meanwhile,
    Ref<Renderer> hiddenRenderer;   ///< and a drawing.
    Ref<Animation> animation;
    Ref<Renderer> flash;
};

}  // namespace cinder
