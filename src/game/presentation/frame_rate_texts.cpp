#include <cmath>

#include "platform/engine/prelude.h"
#include "platform/sprites/gui.h"
#include "platform/sprites/gui_text.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr std::string_view kFpsPrefix = "FPS ";

/// Counts the steps of each second of game time.
struct FrameCounter {
    /// Says whether this step completed a second.
    bool Step() {
        ++frames;
        elapsed += Time::Delta();
        if (elapsed <= 1) return false;
        framesPerSecond = frames;
        frames = 0;
        elapsed -= 1;
        return true;
    }

    int frames = 0, framesPerSecond = 0;
    float elapsed = 0;
};

/// Shows the last second's count in its object's text.
class FrameCounterText final : public Script {
public:
    static void Describe(ScriptType<FrameCounterText>& type) { type.On(msg::Update, &FrameCounterText::Update); }

private:
    void Update() {
        counter.Step();
        if (counter.framesPerSecond == shownValue) return;
        shownValue = counter.framesPerSecond;
        Get<TextMesh>()->SetText(Concat(shownValue));
    }

    FrameCounter counter;
    int shownValue = 0;
};

/// Shows the last second's count in the top left corner of the screen.
class FrameRateDisplay final : public Script {
public:
    static void Describe(ScriptType<FrameRateDisplay>& type) {
        type.On(msg::Update, &FrameRateDisplay::counter, &FrameCounter::Step);
        type.On(msg::OnGUI, &FrameRateDisplay::OnGUI);
    }

private:
    static constexpr Rect kArea{0, 0, 150, 100};

    void OnGUI() const { Gui::Label(kArea, Concat(kFpsPrefix, counter.framesPerSecond)); }

    FrameCounter counter;
};

/// Shows the mean frame rate of each interval in its object's `GUIText`.
class MeanFrameRate final : public Script {
public:
    static void Describe(ScriptType<MeanFrameRate>& type) {
        type.Field("updateInterval", &MeanFrameRate::updateInterval);
        type.On(msg::Start, &MeanFrameRate::Start);
        type.On(msg::Update, &MeanFrameRate::Update);
    }

private:
    void Start() {
        text = Get<GUIText>();
        timeLeft = updateInterval;
        if (text) return;
        Log::Info(ClassName(), " needs a text on its object");
        SetEnabled(false);
    }

    void Update() {
        // A paused step has no length to divide by: the mean would show NaN once the game goes on (a plainly wrong
        // result).
        if (Time::Delta() <= 0 || Time::Scale() <= 0) return;
        timeLeft -= Time::Delta();
        accumulated += Time::Scale() / Time::Delta();
        ++frames;
        if (timeLeft > 0) return;
        text->SetText(Concat(kFpsPrefix, std::lround(accumulated / static_cast<float>(frames))));
        timeLeft = updateInterval;
        accumulated = 0;
        frames = 0;
    }

    Ref<GUIText> text;
    float updateInterval = 0.5f, timeLeft = 0, accumulated = 0;
    int frames = 0;
};

}  // namespace

void RegisterFrameRateTexts(ScriptRegistry& registry) {
    registry.Add<FrameCounterText, FrameRateDisplay>();
    registry.AddAs<MeanFrameRate>("FpsDisplay");
    registry.AddAs<MeanFrameRate>("FrameRateText");
}

}  // namespace cinder
