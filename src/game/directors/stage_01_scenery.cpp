/*
 * Carries out the cues that stage 1's cut-scenes send to its props and bystanders. Most methods
 * act at once by switching objects on or off, playing a clip or spawning a short-lived effect; the
 * routines string such steps together with waits. The walkers are split in two: their routines set
 * a speed, and MoveWalkers, called on every update of the stage, turns it into movement.
 */
#include "game/directors/stage_01_scenery.h"

#include "game/combat/effects.h"
#include "game/directors/prelude.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

// The two speeds are distances per second, as MoveWalkers multiplies them by the frame time.
// Walker A creeps 0.012 * 2.8, about 0.034, and then runs 0.35 * 3 = 1.05.
constexpr float kCreepSpeed = 0.012f, kRunSpeed = 0.35f, kTabletSignalScale = 0.721f;

}  // namespace

void Stage01Scenery::Read(Reader& reader) {
    reader.Field("panelObject", panelObject);
    reader.Field("groupObjects", groupObjects);
    reader.Field("hideObjectA", hideObjectA);
    reader.Field("hideObjectB", hideObjectB);
    reader.Field("parkedObject", parkedObject);
    reader.Field("swapOutObject", swapOutObject);
    reader.Field("swapInObject", swapInObject);
    reader.Field("animatedObject", animatedObject);
    reader.Field("hostEntranceFigure", hostEntranceFigure);
    reader.Field("haltFigure", haltFigure);
    reader.Field("guideFigure", guideFigure);
    reader.Field("hostFigureA", hostFigureA);
    reader.Field("hostFigureB", hostFigureB);
    reader.Field("actorFigure", actorFigure);
    reader.Field("walkerA", walkerA);
    reader.Field("walkerB", walkerB);
}

// speed is not read from content, so a walker stands still until its routine starts.
void Stage01Scenery::Walker::Read(Reader& reader) {
    reader.Field("figure", figure);
    reader.Field("mover", mover);
}

void Stage01Scenery::Walker::Enter(ClipName gait, float walkingSpeed) {
    figure->Object()->SetActiveRecursively(true);
    Go(gait, walkingSpeed);
}

void Stage01Scenery::Walker::Go(ClipName gait, float walkingSpeed) {
    figure->Play(gait);
    speed = walkingSpeed;
}

// speed goes to 0 first, so MoveWalkers passes this walker over from now on. The object is
// destroyed, not just hidden, so a walker's routine is good for one run in a scene.
void Stage01Scenery::Walker::Leave() {
    speed = 0;
    figure->Object()->SetActiveRecursively(false);
    figure->Object()->Destroy();
}

void Stage01Scenery::MoveWalkers() const {
    for (const Walker* walker : {&walkerA, &walkerB})
        if (walker->speed != 0) walker->mover->Translate(kLeft * walker->speed * Time::Delta());
}

Routine Stage01Scenery::WalkerRoutineA() {
    walkerA.Enter(clip::MoveClipA, kCreepSpeed);
    co_yield Seconds{2.8f};
    walkerA.Go(clip::MoveClipB, kRunSpeed);
    co_yield Seconds{3};
    walkerA.Leave();
}

Routine Stage01Scenery::WalkerRoutineB() {
    walkerB.Enter(clip::MoveClipB, kRunSpeed);
    co_yield Seconds{7};
    walkerB.Leave();
}

void Stage01Scenery::SwitchGroup(bool on) const {
    for (const Ref<GameObject>& member : groupObjects) member->SetActiveRecursively(on);
}

void Stage01Scenery::ShowAnimatedObject() const {
    animatedObject->Object()->SetActiveRecursively(true);
    animatedObject->Play(clip::PanelAnimClip);
}

void Stage01Scenery::HideAnimatedObject() const { animatedObject->Object()->SetActiveRecursively(false); }
void Stage01Scenery::Halt() const { haltFigure->StopAll(); }

// Goes through SpawnSparkle and PlayHostClip4, which are cues in their own right, so a change to
// either shows here as well.
void Stage01Scenery::SwapObjects() const {
    swapOutObject->SetActiveRecursively(false);
    swapInObject->SetActive(true);
    SpawnSparkle();
    PlayHostClip4();
}

void Stage01Scenery::SpawnSparkle() const {
    SpawnFor(2, pool::EffectPool, prefab::SparkleEffectPrefab, {1.324177f, 0.8915076f, 0.2158941f});
}

void Stage01Scenery::SpawnBurst() const {
    SpawnFor(0.43f, pool::EffectPool, prefab::BurstEffectPrefab, {1.574333f, 0.648f, -0.643f}, kTilt);
    AudioController::Play(sound::StageBurstSound);
}

void Stage01Scenery::PlayHostClip1() const {
    hostFigureA->Play(clip::HostClip1);
    hostFigureB->Play(clip::HostClip1);
}

// The scale and position set on hostFigureB stay after the clip. PlayHostClip3 plays on the same
// figure without restoring them, so it starts from this state.
void Stage01Scenery::PlayHostClip2() const {
    hostFigureA->Play(clip::HostClip2A);
    hostFigureB->Play(clip::HostClip2B);
    hostFigureB->Object()->SetScaleX(0.001058027f);
    hostFigureB->Object()->SetLocalX(1.4f);
}

void Stage01Scenery::PlayHostClip3() const { hostFigureB->Play(clip::HostClip3); }
void Stage01Scenery::PlayHostClip4() const { hostFigureA->Play(clip::HostClip4); }

// The sounds fall at 0, 1.7 and 2.6 seconds. The banner is spawned for 4.2, so it outlasts this
// routine by 1.6 seconds and needs no removal here.
Routine Stage01Scenery::SignalRoutine() const {
    AudioController::Play(sound::SignalSoundA);
    const Ref<GameObject> banner = SpawnFor(4.2f, pool::EffectPool, prefab::SignalEffectPrefab, {0, 2.902758f, 0});
    if (StageState::Find()->deviceClass == DeviceClass::Tablet) banner->SetLocalScale(kOne * kTabletSignalScale);
    co_yield Seconds{1.7f};
    AudioController::Play(sound::SignalSoundB);
    co_yield Seconds{0.9f};
    AudioController::Play(sound::SignalSoundC);
}

// The figure is visible for three seconds and then hidden, not destroyed, so the entrance can be
// cued again.
Routine Stage01Scenery::HostEntranceRoutine() const {
    hostEntranceFigure->Object()->SetActiveRecursively(true);
    hostEntranceFigure->Play(clip::HostEntranceClip);
    AudioController::Play(sound::HostEntranceSoundA);
    co_yield Seconds{1};
    AudioController::Play(sound::HostEntranceSoundB);
    co_yield Seconds{2};
    hostEntranceFigure->Object()->SetActiveRecursively(false);
}

Routine Stage01Scenery::GuideRoutine() const {
    guideFigure->Play(clip::GuideClipA);
    co_yield Seconds{3.47f};
    guideFigure->Play(clip::GuideClipB);
}

// Nothing here hides the actor again: it stays on the scene with its second clip after the routine
// ends.
Routine Stage01Scenery::ActorRoutine() const {
    actorFigure->Object()->SetActiveRecursively(true);
    actorFigure->Play(clip::ActorClipA);
    co_yield Seconds{2.55f};
    actorFigure->Play(clip::ActorClipB);
}

}  // namespace cinder
