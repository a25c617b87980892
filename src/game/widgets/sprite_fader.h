#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Renderer;

/// Fades its sprite in on demand. The one tagged `ScreenFlashTag` dims the stage behind a special move.
class SpriteFader final : public Script {
public:
    static void Describe(ScriptType<SpriteFader>& type);

    void FadeIn();
    void Hide();

    float fadeSpeed = 4;  ///< Alpha per second.

private:
    void Update();

    Ref<Renderer> sprite;  ///< Taken as it starts.
    bool fading = false;
};

}  // namespace cinder
