#pragma once

#include <vector>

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
    /// Without a `player`, as on a ride or in the hall of hours, nobody is halted.
    Routine FinishRoutine(Ref<HeroController> player, DeviceClass device, Hud hud = Hud::HurriesOut) const;

private:
    Routine Flash(Color color) const;

    std::vector<Ref<GameObject>> hiddenObjects;  ///< Out of the way meanwhile, in their order,
    Ref<Renderer> hiddenRenderer;                ///< and, optionally, a drawing.
    Ref<GameObject> shownObject, partA, partB, flashFrame;
    Ref<Animation> animation;
    Ref<Renderer> flash;
};

}  // namespace cinder
