#pragma once

#include "game/stage/device_class.h"
#include "platform/engine/script.h"

namespace cinder {

class Animation;
class HeroController;
class Reader;
class Renderer;

/// The slow-motion flash of a boss's last blow. In content, a map of its parts.
class BossFinish {
public:
    void Read(Reader& reader);
    Routine FinishRoutine(Ref<HeroController> player, DeviceClass device) const;

private:
    Routine Flash(Color color) const;

    Ref<GameObject> hiddenObject, shownObject, partA, partB, flashFrame;
    Ref<Animation> animation;
    Ref<Renderer> flash;
};

}  // namespace cinder
