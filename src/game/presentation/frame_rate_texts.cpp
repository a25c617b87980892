#include <cmath>

#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Shows how many steps the last second of game time had.
class FrameCounterText final : public Script {
public:
    static void Describe(ScriptType<FrameCounterText>& type) { type.On(msg::Update, &FrameCounterText::Update); }

private:
    void Update() {
        ++frameCount;
        secondTimer += Time::Delta();
        if (secondTimer <= 1) return;
        Get<TextMesh>()->SetText(Concat(frameCount));
        frameCount = 0;
        secondTimer -= 1;
    }

    int frameCount = 0;
    float secondTimer = 0;
};

/// Shows the mean frame rate of each interval.
class FpsDisplay final : public Script {
public:
    static void Describe(ScriptType<FpsDisplay>& type) {
        type.Field("updateInterval", &FpsDisplay::updateInterval);
        type.On(msg::Start, &FpsDisplay::Start);
        type.On(msg::Update, &FpsDisplay::Update);
    }

private:
    void Start() {
        text = Get<TextMesh>();
        timeLeft = updateInterval;
        if (text) return;
        Log::Info("FpsDisplay needs a TextMesh");
        SetEnabled(false);
    }

    void Update() {
        // A paused step has no length to divide by.
        if (Time::Delta() <= 0 || Time::Scale() <= 0) return;
        timeLeft -= Time::Delta();
        accumulated += Time::Scale() / Time::Delta();
        ++frames;
        if (timeLeft > 0) return;
        text->SetText(Concat("FPS ", std::lround(accumulated / static_cast<float>(frames))));
        timeLeft = updateInterval;
        accumulated = 0;
        frames = 0;
    }

    Ref<TextMesh> text;
    float updateInterval = 0.5f, timeLeft = 0, accumulated = 0;
    int frames = 0;
};

}  // namespace

void RegisterFrameRateTexts(ScriptRegistry& registry) { registry.Add<FrameCounterText, FpsDisplay>(); }

}  // namespace cinder
