#include "game/enemies/marked_fighter.h"

#include <algorithm>

#include "game/combat/character_shadow.h"
#include "game/enemies/hit_effects.h"
#include "game/hero/hero_controller.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

constexpr float kGuardTime = 0.3f, kStaggerTime = 0.62f, kMarkAt = 0.9f;
constexpr float kThrowLift = 0.42f, kThrowFlight = 0.94f, kThrowLanding = 0.66f;
constexpr float kFloatGravity = 5.5f;
/// The hero's own blows strike nearly upright, smaller than any other spark.
constexpr float kTakedownSparkScale = 0.52f;
constexpr int kTakedownSparkTilt = 14;

}  // namespace

void MarkedFighter::Describe(ScriptType<MarkedFighter>& type) {
    type.Include<Fighter>();
    type.Field("guardChance", &MarkedFighter::guardChance);
    type.Field("mark", &MarkedFighter::mark);
    type.On(msg::EnemyGuardRoutine, &MarkedFighter::GuardRoutine);
    type.On(msg::EnemyStaggerRoutine, &MarkedFighter::StaggerRoutine);
    type.On(msg::SnapToGround, [](MarkedFighter& self) { self.body.SnapToGround(*self.Object()); });
    type.On(msg::SetUnguardable, [](MarkedFighter& self) { self.unguardable = true; });
}

void MarkedFighter::ResetMark() {
    HideMark();
    guarding = unguardable = false;
}

// The mark: a hit that takes it below nine tenths may leave it open to a finisher, once until the mark goes.

void MarkedFighter::ShowMark() {
    if (stage->grabOff) return;
    markShown = true;
    SetLayer(layer::kFinisher);
    if (!mark) return;
    mark->SetLocalScale(kOne);
    mark->Get<SpriteAnimator>()->Play(clip::FinisherMarkClip);
}

void MarkedFighter::SetMarkVisible(bool visible) const {
    if (mark) mark->SetLocalScale(visible ? kOne : Vector3{});
}

void MarkedFighter::HideMark() {
    markShown = false;
    if (Layer() == layer::kFinisher) SetLayer(layer::kTarget);
    if (mark) {
        mark->SetLocalScale({});
        mark->Get<SpriteAnimator>()->Stop();
    }
    markArmed = true;
}

void MarkedFighter::ShowDamage(int amount, Shown shown) {
    if (shown != Shown::Tick) {
        voice.Stop();
        tauntVoice.Stop();
    }
    Fighter::ShowDamage(amount, shown);
    if (shown != Shown::Tick) CheckMark();
}

void MarkedFighter::CheckMark() {
    if (static_cast<float>(hp) > kMarkAt * static_cast<float>(maxHp) || !markArmed) return;
    markArmed = false;
    if (Random::Value() > stage->upgradeBonusA) return;
    ShowMark();
    if (Random::Value() >= followUpChance || !TargetWithin(followUpReachX, followUpReachZ + 1e-6f)) return;
    // Found as each life begins, where a missing hero already fails; no later look-up could find one.
    if (hero && FacesAgainstHero()) hero->RestartFollowUpWindow();
}

// The guard, and the stagger that opens it.

bool MarkedFighter::Blocks(Hit hit, int) {
    guardTriedWhileHeld = false;
    if (unguardable || (hit != Hit::Light && hit != Hit::Air)) return false;
    if (!guarding) {
        if (Random::Value() >= guardChance || !body.grounded || busy) return false;
        if (IsHeld()) return guardTriedWhileHeld = true, false;
    }
    RestartRoutine(msg::EnemyGuardRoutine);
    PlayHitSounds();
    return true;
}

Routine MarkedFighter::GuardRoutine() {
    guarding = true;
    stage->ExtendCombo();
    SpawnFor(0.4166667f, pool::StagePool, prefab::HitEffectPrefabC, Chest());
    StopAttacks();
    // Each guarded blow begins the block again, with its push back.
    bones->Stop(clip::EnemyClipGuard);
    bones->Play(clip::EnemyClipGuard);
    co_yield Seconds{kGuardTime};
    guarding = false;
}

void MarkedFighter::ReactOnFeet() { RestartRoutine(msg::EnemyStaggerRoutine); }

void MarkedFighter::BeginLaunch(const Launch& launch, int amount) {
    // A launch breaks its block at once, as it does a flinch.
    bones->Stop(clip::EnemyClipGuard);
    Fighter::BeginLaunch(launch, amount);
}

void MarkedFighter::EnterStun() { Voice(Random::Value() >= 0.5f ? voices->defeat : voices->hurt); }

Routine MarkedFighter::StaggerRoutine() {
    unguardable = true;
    Flinch();
    co_yield Seconds{kStaggerTime};
    unguardable = false;
}

void MarkedFighter::PlayHitSounds() {
    if (guarding) return Voice(voices->guard);
    if (Random::Value() > 0.75f && hp >= 0) Voice(voices->hurt);
    AudioController::Play(Random::Value() <= 0.7f ? sound::EnemySoundHitA : voices->hitB);
    AudioController::Play(sound::EnemySoundHitC);
}

float MarkedFighter::RootMotionShare() const {
    if (Layer() != layer::kDead) return Fighter::RootMotionShare();
    return bones->IsPlaying(clip::FinisherClipHoldA) ? 1.2f : 0;
}

void MarkedFighter::Voice(SoundId voice) const { AudioController::Play(voice); }

Routine MarkedFighter::SlashVolleyRoutine(PrefabName arc) {
    for (int slash = 0; slash < 4; ++slash) {
        if (slash > 0) co_yield Seconds{0.22f};
        // Turned edge-on, it faces neither way and throws nothing.
        if (model->LocalScale().x == 0) continue;
        const float side = Facing();
        const auto roll = static_cast<float>(side > 0 ? Random::Range(-37, -70) : Random::Range(37, 70));
        if (const auto fan =
                SpawnAttachedFor(0.53f, arc, Object(), {0.015f * side, 0.09f, 0.03f}, Quaternion::Euler(35, 0, roll)))
            fan->SetScaleX(side);
    }
}

// The finisher. The hero's routine runs on this fighter, so that it ends with the fighter's life.

void MarkedFighter::TakedownStart() {
    if (Layer() == layer::kDead || IsBroken()) return;
    // Every kind, the signalman too, comes to rest with its clips and its shock stopped: a shock left to run out
    // would launch it out of the hero's hands.
    ResetActions();
    DropPlans();
    stage->AddComboHits();
    HideMark();
    SetLayer(layer::kDead);
    voice.Stop();
    tauntVoice.Stop();
    std::array<bool, 5>& shown = stage->sharedFlags;
    if (std::all_of(shown.begin() + 1, shown.end(), [](bool b) { return b; }))
        std::fill(shown.begin() + 1, shown.end(), false);
    int pick = Random::Range(1, HeroController::kFinisherCount + 1);
    while (shown[pick]) pick = Random::Range(1, HeroController::kFinisherCount + 1);
    shown[pick] = true;
    constexpr int kLast = HeroController::kFinisherCount;
    StartRoutine(hero->Finisher(pick == kLast && skipsLastFinisher ? kLast - 1 : pick, Object()));
    bones->Play(pick == 2 ? clip::FinisherClipHoldA : clip::FinisherClipHoldB);
    Voice(voices->hurt);
}

void MarkedFighter::HideBarAndClearHp() {
    bar.Hide();
    hp = 0;
}

void MarkedFighter::HitReaction() {
    DropPlans();
    stage->AddComboHits();
    // A pummel's blow is taken as a jab on its feet: the signalman's knocks it back.
    ReactOnFeet();
    AudioController::Play(sound::EnemySoundHitC);
    if (Random::Value() > 0.7f) Voice(voices->hurt);
    if (Random::Value() > 0.6f) SpawnSpark(Position());
    SpawnHitEffects(Chest());
}

// The hero's sweeps pass over a body on the dead layer, so a finisher's blows that would fling it fling it here.
void MarkedFighter::FlyOff(bool sparks) {
    DropPlans();
    stage->AddComboHits();
    StopRoutine(msg::EnemyStaggerRoutine);
    StopRoutine(msg::EnemyKnockBackRoutine);
    if (flungByFinisher) {
        // The beating and the pose it was held in end with the blow that flings it.
        bones->Stop(clip::FinisherClipStrike);
        bones->Stop(clip::FinisherClipPoseB);
        Relaunch(launches().finished);
    } else
        StepLastFlight();
    if (sparks && Random::Value() > 0.6f) SpawnSpark(Position());
}

void MarkedFighter::KnockUpReaction() {
    body.floating = false;
    FlyOff();
    for (const SoundId sound : {sound::EnemySoundHitA, sound::EnemySoundHitC}) AudioController::Play(sound);
    Voice(voices->hurt);
    SpawnHitEffects(Chest());
}

void MarkedFighter::FloatReaction() {
    body.grounded = false;
    // Tossed up, not struck: no spark.
    FlyOff(false);
    body.floating = true;
    body.gravity = kFloatGravity;
}

void MarkedFighter::FinalBlowReaction() {
    body.floating = false;
    FlyOff();
    SpawnHitEffects(Chest());
    HideMark();
    Break();
    // Its slot and token go now, with no defeat notice: held to its despawn, the token would die with it and leave
    // the rest of its group never picked to attack.
    if (alive) {
        Unregister();
        PassToken();
    }
    for (const SoundId sound : {sound::EnemySoundHitA, sound::EnemySoundHitC}) AudioController::Play(sound);
    if (Random::Value() > finishScattersAbove) {
        SpawnDefeatObjects(Position());
        return;
    }
    Voice(voices->finishedCry ? voices->finishedCry : voices->defeat);
    Voice(voices->finalBlow);
    DropHead();
}

void MarkedFighter::TakedownHit() {
    bones->Stop(clip::FinisherClipHoldA);
    bones->Play(clip::FinisherClipHit);
    SpawnHitEffects(Chest());
}

void MarkedFighter::TakedownSpark() const {
    const Vector3 offset{Facing() > 0 ? 0.005f : -0.005f, 0.038f, 0.0167f};
    SpawnHitSpark(Position() + offset, kTakedownSparkScale, kTakedownSparkTilt);
}

Routine MarkedFighter::TakedownStrikeRoutine() {
    bones->Stop(clip::FinisherClipHit);
    bones->Play(clip::FinisherClipStrike);
    SpawnHitEffects(Chest());
    TakedownSpark();
    co_yield Seconds{0.1f};
    TakedownSpark();
    co_yield Seconds{0.1f};
    SpawnHitEffects(Chest());
    co_yield Seconds{0.1f};
    TakedownSpark();
    co_yield Seconds{0.1f};
    TakedownSpark();
}

void MarkedFighter::TakedownPose(Pose pose) {
    if (pose == PoseB) bones->Stop(clip::FinisherClipHoldB);
    bones->Stop(clip::FinisherClipPoseA);
    bones->Stop(clip::FinisherClipPoseB);
    bones->Play(pose == PoseA ? clip::FinisherClipPoseA : clip::FinisherClipPoseB);
}

Routine MarkedFighter::TakedownThrowRoutine() {
    bones->Stop(clip::FinisherClipHoldB);
    bones->Play(clip::FinisherClipThrow);
    co_yield Seconds{kThrowLift};
    SpawnHitEffects(Chest());
    co_yield Seconds{kThrowFlight};
    // High over the hero's head, it casts no shadow.
    const Ref<CharacterShadowA> shadow = Get<CharacterShadowA>();
    shadow->SetShadowVisible(false);
    co_yield Seconds{kThrowLanding};
    shadow->SetShadowVisible(true);
}

}  // namespace cinder
