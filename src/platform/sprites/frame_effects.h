#pragma once

#include <cstdint>

#include "platform/engine/camera.h"
#include "platform/engine/service.h"

namespace cinder {

/// What applies to the whole picture: `Shared<FrameEffects>()`.
class FrameEffects final : public Service {
public:
    /// The frame is drawn twice, each time with one set of cameras beside the enabled ones, and the two are blended.
    struct Dissolve {
        std::vector<Ref<Camera>> outgoing, incoming;
        float progress = 0;
    };

    /// Lasts for this step.
    void Show(Dissolve value);
    /// Null if there is none in this step.
    const Dissolve* CurrentDissolve() const;
    void EndScene() override { ambientLight = kWhite; }

    /// Multiplies what perspective cameras see: the world, but not the HUD.
    Color ambientLight = kWhite;

private:
    Dissolve dissolve;
    std::int64_t dissolveStep = -1;
};

}  // namespace cinder
