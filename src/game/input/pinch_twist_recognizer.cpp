#include <cmath>

#include "game/input/gesture_hub.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// A finger whose way lies at least this close to the line through both fingers, as a cosine, pinches.
constexpr float kPinchCosine = 0.7f;

enum class Smoothing { None, Mean, Weighted };
constexpr const char* EnumNames(Smoothing) { return "None Mean Weighted"; }

/// Recognises two fingers that move against each other: along the line through them a pinch, across it a twist.
class PinchTwistRecognizer final : public Script {
public:
    static void Describe(ScriptType<PinchTwistRecognizer>& type) {
        type.Field("smoothingWindow", &PinchTwistRecognizer::smoothingWindow);
        type.Field("smoothingMode", &PinchTwistRecognizer::smoothingMode);
        type.On(msg::Update, &PinchTwistRecognizer::Update);
    }

private:
    void Update() {
        const std::span<const Touch> touches = Input::Touches();
        if (touches.size() != 2) {
            waiting = true;
            samples.clear();
            return;
        }
        const Vector2 p0 = touches[0].position, p1 = touches[1].position;
        if (waiting) {
            waiting = false;
            start0 = p0;
            start1 = p1;
            lastAngle = GestureHub::AngleOf(p0 - p1);
        }
        const bool bothMoved = touches[0].phase == TouchPhase::Moved && touches[1].phase == TouchPhase::Moved;
        if (bothMoved && Dot(p0 - last0, p1 - last1) < 0) {
            if (FollowsStartAxis(p0 - start0) || FollowsStartAxis(p1 - start1))
                Gestures().Pinch.Raise({Distance(last0, last1) - Distance(p0, p1), p0, p1});
            else
                Twist(p0, p1);
        }
        last0 = p0;
        last1 = p1;
    }

    bool FollowsStartAxis(Vector2 way) const {
        return Dot(way.Normalized(), (start0 - start1).Normalized()) >= kPinchCosine;
    }

    void Twist(Vector2 p0, Vector2 p1) {
        const float angle = GestureHub::AngleOf(p0 - p1);
        float delta = DeltaAngle(angle, lastAngle);
        if (smoothingMode != Smoothing::None) {
            if (delta != 0 && !std::isnan(delta)) AddTwistSample(delta);
            delta = SmoothedTwist();
        }
        Gestures().Twist.Raise({delta, p0, p1});
        lastAngle = angle;
    }

    // A window of 0 or less would write a sample into an empty list: a crash.
    int Window() const { return Max(smoothingWindow, 1); }

    void AddTwistSample(float delta) {
        if (std::ssize(samples) < Window()) {
            sampleIndex = samples.size();
            samples.push_back(delta);
        } else {
            samples[sampleIndex] = delta;
            sampleIndex = (sampleIndex + 1) % samples.size();
        }
    }

    // The weights run 1, 2, ... from `sampleIndex` round the ring, over the sum for a full window.
    float SmoothedTwist() const {
        if (samples.empty()) return 0;
        const bool weighted = smoothingMode == Smoothing::Weighted;
        float sum = 0;
        for (std::size_t k = 0; k < samples.size(); ++k)
            sum += samples[(sampleIndex + k) % samples.size()] * (weighted ? static_cast<float>(k + 1) : 1);
        return sum / static_cast<float>(weighted ? Window() * (Window() + 1) / 2 : std::ssize(samples));
    }

    int smoothingWindow = 5;
    Smoothing smoothingMode = Smoothing::None;

    bool waiting = true;
    Vector2 start0, start1, last0, last1;
    float lastAngle = 0;
    std::vector<float> samples;
    std::size_t sampleIndex = 0;
};

}  // namespace

void RegisterPinchTwistRecognizer(ScriptRegistry& registry) { registry.Add<PinchTwistRecognizer>(); }

}  // namespace cinder
