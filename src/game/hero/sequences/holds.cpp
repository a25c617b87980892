/*
 * Handles the two ways the hero can be held. A grab shows a prompt and lasts until enough taps
 * free him through `BreakFree`, or `KnockLoose` ends it at once; a snare holds him in a captured
 * pose until `ReleaseCaught`. The state of a grab is spread over two flags: `grabbed` alone means
 * the prompt is still to come, both mean that taps count, and `grabMashOn` alone means that he is
 * breaking free. The close-up at the end also serves the finishers.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/names/combat.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr float kShakeOffRadius = 0.2f, kZoomBeat = 0.12f;
/// As long as a snare item's hold clip runs.
constexpr float kItemHoldTime = 1.8f;
constexpr Vector3 kPromptPosition{1.765f, 1.863f, -0.249f};
/// On a tablet, within its mount.
constexpr Vector3 kTabletPromptPosition{14.5f, 1.43f, 0.14f};
constexpr float kTabletPromptScale = 0.0019f;

}  // namespace

void HeroHolds::Describe(PartType<HeroHolds> type) {
    using Object = Ref<GameObject>;
    type.Field("mashLimit", &HeroHolds::mashLimit);
    // Both messages start the same grab; the second also turns the hero to his holder and brings
    // the prompt after 0.01 s instead of 0.1 s.
    type.OnValue<Object>(msg::GrabHeroMessage, [](HeroHolds& self, Object by) { return self.Grabbed(by, false); });
    type.OnValue<Object>(msg::ActionRoutine40, [](HeroHolds& self, Object by) { return self.Grabbed(by, true); });
    type.On(msg::HeroBreakFreeRoutine, &HeroHolds::BreakFree);
    type.On(msg::ItemTouchMessage, &HeroHolds::GetCaught);
    type.On(msg::ActionRoutine03, &HeroHolds::Hang);
    type.On(msg::ReleaseCaught, &HeroHolds::ReleaseCaught);
}

bool HeroHolds::CanBeHeld() const { return !hero.IsMidAction() && !parts.hurt.IsImmune() && !IsHeld(); }

// Clears away what the hero was doing before the pose, so that no reaction, air movement or drawn
// weapon carries on into the hold.
void HeroHolds::Seize(ClipName pose) {
    parts.hurt.BreakOff();
    parts.motor.DropAirState();
    parts.figure.Sheathe();
    PlayAlone(pose);
}

Routine HeroHolds::Grabbed(Ref<GameObject> holder, bool facesHolder) {
    if (!CanBeHeld() || parts.hurt.IsReeling()) co_return;
    Seize(clip::GrabbedClip);
    AudioController::Play(sound::HeroSoundStruggle);
    hero.grabbed = true;
    grabber = holder;
    // The shared timer stands at zero for the whole grab, and `LetGo` sets it running again.
    hero.stageState->sharedTimerRunning = false;
    hero.stageState->sharedTimer = 0;
    parts.motor.verticalSpeed = 0;
    hero.Object()->SetY(kGroundY);
    BeginCloseUp();
    co_yield Seconds{facesHolder ? 0.01f : 0.1f};

    // A blow may have ended the grab meanwhile: a prompt now would leave a free hero unable to attack (a plainly
    // wrong result).
    if (!hero.grabbed || hero.grabMashOn) co_return;
    if (holder) holder->Send(msg::HoldStartMessage);
    // A holder at exactly the same x counts as being to the right.
    if (holder && facesHolder) parts.motor.Face(holder->Position().x >= hero.Position().x ? 1 : -1);
    ShowPrompt();
    // Only from here on do taps count, and only now can `BreakFree` start.
    hero.grabMashOn = true;
}

void HeroHolds::ShowPrompt() {
    // The prefab is checked once, at the first grab.
    if (!promptFound) {
        RequirePrefab(pool::EffectPool, prefab::HeroPrefabMashPrompt);
        promptFound = true;
    }
    prompt = Pool(pool::EffectPool).Spawn(prefab::HeroPrefabMashPrompt, kPromptPosition);
    if (hero.stageState->deviceClass != DeviceClass::Tablet) return;
    if (!promptMount) promptMount = Require(object::MashPromptMount);
    // Parent first: the scale and position set next are local to the mount.
    prompt->SetParent(promptMount);
    prompt->SetLocalScale(kOne * kTabletPromptScale);
    prompt->SetLocalPosition(kTabletPromptPosition);
}

// Returns true for any tap during a grab, even one that comes before the prompt and is not
// counted. With a limit of 5, the fifth counted tap frees him.
bool HeroHolds::Mash() {
    if (!hero.grabbed) return false;
    if (hero.grabMashOn && ++mashCount >= mashLimit) hero.EscapeGrab();
    return true;
}

// Ends the hold itself but leaves `grabMashOn`, the count and the grabber to `ForgetGrab`, because
// an escape is still under way while the rise clip plays.
void HeroHolds::LetGo() {
    hero.stageState->sharedTimerRunning = true;
    hero.grabbed = false;
    if (grabber) grabber->Send(msg::HeroEscapeMessage);
    ReturnToPool(prompt);
    // The pool may hand the object out again, so the reference must not be kept.
    prompt = {};
    StopClip(clip::GrabbedClip);
    EndCloseUp();
}

void HeroHolds::ForgetGrab() {
    hero.grabMashOn = false;
    mashCount = 0;
    grabber = {};
}

Routine HeroHolds::BreakFree() {
    if (!hero.grabbed || !hero.grabMashOn) co_return;
    LetGo();
    // The shake-off reaches whatever is within 0.2, not just the holder.
    for (Ref<GameObject> near : parts.striker.Around(kShakeOffRadius)) near->Send(msg::HeroEscapeMessage);
    View().Shake();
    SendFacingMessageB();
    Play(clip::RiseClip);
    AudioController::Play(sound::HeroSoundStruggle);
    co_yield Seconds{Length(clip::RiseClip)};
    Play(clip::StandClip);
    // Only after the clip: until then the set flag tells `CutEscapeShort` that there is an escape
    // to stop.
    ForgetGrab();
}

void HeroHolds::KnockLoose() {
    if (!hero.grabbed && !hero.grabMashOn) return;
    LetGo();
    // Works only because `LetGo` has just cleared `grabbed`. If the prompt had not come yet it
    // returns early, which is why `ForgetGrab` follows here too.
    CutEscapeShort();
    ForgetGrab();
}

// Does nothing during the grab itself, so a dodge, which calls this, cannot wipe the tap count of
// a hold that is still on.
void HeroHolds::CutEscapeShort() {
    if (hero.grabbed || !hero.grabMashOn) return;
    hero.StopRoutine(msg::HeroBreakFreeRoutine);
    ForgetGrab();
}

void HeroHolds::Capture(Ref<GameObject> snare) {
    Seize(clip::CapturedClip);
    AudioController::PlayWithVolume(sound::HeldSound, 0.6f);
    hero.captured = true;
    hero.SetLayer(layer::kDead);
    if (snare) snare->Send(msg::CatchMessage);
}

Routine HeroHolds::GetCaught(Ref<GameObject> snare) {
    if (!CanBeHeld() || parts.hurt.IsReeling()) co_return;
    Capture(snare);
    // An enemy that catches him lets him go itself; an item he takes, he finishes.
    if (!snare || !snare->GetByClassName("AnimatedPropB")) co_return;
    co_yield Seconds{kItemHoldTime};
    // He may have been released during the wait, and a second release could change a layer set
    // since then.
    if (hero.captured) ReleaseCaught();
    if (snare && snare->IsActive()) snare->Send(msg::Finish);
}

// Unlike `GetCaught`, this also takes a reeling hero, and it sets no time for his release.
Routine HeroHolds::Hang(Ref<GameObject> snare) {
    if (!CanBeHeld()) co_return;
    Capture(snare);
    co_yield Seconds{0.25f};
    // Let go within the quarter second, he would otherwise walk free in the caught loop for good (a plainly wrong
    // result).
    if (hero.captured) Play(clip::CapturedLoopClip);
}

void HeroHolds::ReleaseCaught() {
    hero.captured = false;
    // The fallen stay out of reach: on the hero's layer they would be struck and felled again, a plainly wrong result.
    if (!IsFallen()) hero.SetLayer(layer::kHero);
    // Either clip may be playing, depending on how and how long he was held.
    StopClip(clip::CapturedClip);
    StopClip(clip::CapturedLoopClip);
}

void HeroHolds::BeginCloseUp() {
    grabHolding = true;
    View().WidenZoomMax();
}

void HeroHolds::EndCloseUp() {
    grabHolding = false;
    View().ResetZoomMax();
}

// Time adds up only during a close-up, and each kick restarts it from 0 without carrying the
// excess. With frames of 0.05 s the kick comes at every third, so 0.15 s apart instead of 0.12 s.
void HeroHolds::PulseZoom() {
    if (!grabHolding || (grabKickTimer += Time::Delta()) < kZoomBeat) return;
    grabKickTimer = 0;
    View().KickZoom10();
}

}  // namespace cinder
