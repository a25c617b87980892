#pragma once

#include "platform/engine/script.h"

namespace cinder {

/// Numbered as content and tables count them: `QuadOut` is 1 and `Linear` 21.
enum class Ease {
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    Linear,
    Spring,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

/// Maps progress in [0, 1] to eased progress.
float Eased(Ease ease, float t);

enum class TweenLoop { None, Loop, PingPong };

struct TweenOptions {
    float time = 1;
    float speed = 0;  ///< Above 0, the time is the distance divided by this.
    float delay = 0;
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::None;
    bool local = false;  ///< For `MoveTo`.
    bool ignoreTimeScale = false;
    Message onComplete{};  ///< Sent to the target.
};

/// Tweens end exactly on their end value, and stop when their target is switched off.
namespace Tween {
/// Sends `onUpdate` to the target once a step, with a number, vector, colour or rectangle between the two.
void TweenValue(Ref<GameObject> target, Value from, Value to, Message onUpdate, const TweenOptions& options);
/// Each of these replaces a running tween of its own kind.
void MoveTo(Ref<GameObject> target, Vector3 position, const TweenOptions& options);
void ScaleTo(Ref<GameObject> target, Vector3 scale, const TweenOptions& options);
void StopTweens(Ref<GameObject> target);
}  // namespace Tween

}  // namespace cinder
