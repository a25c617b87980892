/*
 * Counts taps from the attack key and the touch screen until the challenge is done, and sends the
 * stage messages on the way. Both kinds of input end in RegisterTap, and the tap that completes
 * the count starts FinishRoutine. Start must run before Update, as it finds the stage and the
 * joystick that Update uses.
 */
#include "game/input/tap_handler.h"

#include <algorithm>
#include <cmath>

#include "game/input/directional_joystick.h"
#include "game/names/hud.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr Rect kTouchArea{0, 0, 3000, 3000};
// In ascending order, as RegisterTap's binary search needs.
constexpr int kProgressTaps[] = {4, 8, 11, 14, 17, 20, 23, 25, 27, 29, 31, 33, 35}, kTapsToFinish = 37;
constexpr float kPromptAfter = 0.5f, kFinishSeconds = 1.7f;

}  // namespace

void TapHandler::Describe(ScriptType<TapHandler>& type) {
    type.Field("armed", &TapHandler::armed);
    type.Field("prompt", &TapHandler::prompt);
    type.Field("hitInterval", &TapHandler::hitInterval);
    type.On(msg::Start, &TapHandler::Start);
    type.On(msg::Update, &TapHandler::Update);
}

void TapHandler::Start() {
    stageObject = Require(tag::StageStateTag);
    joystick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>();
}

bool TapHandler::IsCounting() const { return armed && !joystick->stickEnabled; }

void TapHandler::Update() {
    if (!IsCounting()) return;
    idleTime += Time::Delta();
    sinceHit += Time::Delta();
    // Sent again in each counting step until the prompt is active.
    if (idleTime >= kPromptAfter && !prompt->IsActive()) stageObject->Send(msg::ShowTapPromptMessage);
    if (Input::GetKeyDown(key::AttackKey)) RegisterTap();
    for (const Touch& touch : Input::Touches())
        if (kTouchArea.Contains(touch.position)) Track(touch);
    // The lift of a finger outside the area never reaches Track, so an empty screen resets the
    // flags too.
    if (Input::Touches().empty()) Release();
}

void TapHandler::Track(const Touch& touch) {
    fingerId = touch.fingerId;
    if (awaitingFirst) {
        startPosition = touch.position;
        awaitingFirst = false;
    }
    const Vector2 drag = touch.position - startPosition;
    dragDistance = drag.Length();
    dragAngle = std::atan2(drag.x, drag.y) * kDegreesPerRadian;
    if (touch.phase != TouchPhase::Ended) return;
    // A tap that finished the challenge earlier in the step has disarmed it: this release only resets.
    if (IsCounting()) RegisterTap();
    startPosition = {};
    Release();
}

void TapHandler::Release() { touchReleasedA = touchReleasedB = awaitingFirst = true; }

void TapHandler::RegisterTap() {
    if (prompt->IsActive()) stageObject->Send(msg::HideTapPromptMessage);
    idleTime = 0;
    ++tapCount;
    // The interval thins out the hit messages, not the count: with 0.2 s, taps 0.15 s apart all
    // count, but only every second one hits.
    if (sinceHit >= hitInterval) {
        sinceHit = 0;
        stageObject->Send(msg::TapHitMessage);
    }
    if (std::ranges::binary_search(kProgressTaps, tapCount)) stageObject->Send(msg::TapProgressMessage);
    if (tapCount >= kTapsToFinish) StartRoutine(FinishRoutine());
}

Routine TapHandler::FinishRoutine() {
    stageObject->Send(msg::TapCompleteMessage);
    // Disarmed before the wait, so that taps during those 1.7 s no longer count.
    armed = false;
    stageObject->Send(msg::HideTapPromptMessage);
    co_yield Seconds{kFinishSeconds};
    stageObject->Send(msg::TapSequenceEndMessage);
}

}  // namespace cinder
