/*
 * Flies a partner who stands in for the hero, and copies her money and health back to him. The
 * frame update sets speed, roll and the looping clip; the later update then turns the stick into a
 * step for a lead point and lets the body glide after it. A blow comes as two messages, the damage
 * and then the point it came from, and the second opens a short window in which both are refused.
 * The routines and the frame code share the flags `hurtLock`, `down`, `pushed` and
 * `periodicEnabled`, so a routine has to set them before it first waits.
 */
#include "game/hero/partners/partner_f.h"

#include "game/combat/effects.h"
#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/hero/purse.h"
#include "game/names/combat.h"
#include "game/names/ground.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/names/partners.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_layout.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr float kModelScale = 0.000897f;
constexpr float kWalkSpeed = 0.5f, kDiagonalSpeed = 0.48f, kDepthFactor = 1.5f;
constexpr float kRollRate = 5, kRoll = 8;
constexpr float kHurtTime = 0.3f, kDownWait = 1.5f, kKnockBack = 0.12f, kKnockBackGuard = 0.3f;
constexpr float kHitStopWindow = 0.12f;
constexpr int kMostRecord = HeroState::kMostMoney;
constexpr int kDownLayer = 14;
constexpr Vector3 kHitFlashPoint{-0.0008997321f, 2.865494f, 0.1492181f};

}  // namespace

void PartnerControllerF::Describe(ScriptType<PartnerControllerF>& type) {
    using Self = PartnerControllerF;
    type.Field("speedFactor", &Self::speedFactor);
    type.Field("periodInterval", &Self::periodInterval);
    type.Field("clipEffectPrefabA", &Self::clipEffectPrefabA);
    type.Field("clipEffectPrefabB", &Self::clipEffectPrefabB);
    type.Field("clipEffectPrefabC", &Self::clipEffectPrefabC);
    type.Field("clipEffectPrefabD", &Self::clipEffectPrefabD);
    type.On(msg::Awake, &Self::Awake);
    type.On(msg::Start, &Self::Start);
    type.On(msg::Update, &Self::Update);
    // Moving after `Update` means that `Move` uses the speed and tilt worked out in the same
    // frame. Freezing stops the movement alone: the bursts, the periodic effect and the loop clip
    // run on.
    type.On(msg::AfterUpdate, [](Self& self) {
        if (!self.frozen) self.Move();
    });

    // What she rides into strikes her as any enemy would be struck: a blow, then the point it came from.
    for (Message blow :
         {msg::HazardDamageMessage, msg::DamageMessage, msg::HeroDamageMessageA, msg::HeroDamageMessageB,
          msg::HeroDamageMessageC, msg::HeroDamageMessageD, msg::HeroDamageMessageE, msg::HeroDamageMessageF})
        type.On(blow, &Self::TakeHit);
    // Both messages start the same routine. If they arrive together, `knockbackReady` ends the
    // second at once, so she is not pushed twice.
    for (Message knock : {msg::KnockBackRoutine, msg::HitPointMessage}) type.On(knock, &Self::KnockBackRoutine);
    type.On(msg::AddRecord, &Self::AddRecord);
    type.On(msg::HealMessage, &Self::Heal);
    type.On(msg::HealMessageB, &Self::HealQuiet);

    PartnerSteering::DescribeWalks(type);
    type.On(msg::SuspendControl, [](Self& self) { self.frozen = true; });
    type.On(msg::ResumeControl, [](Self& self) {
        // The lead point comes to the body first, so that nothing jumps.
        self.leadPoint->SetPosition(self.Position());
        self.frozen = false;
    });
    type.On(msg::SetBodyLocalPosition, [](Self& self, Vector3 place) { self.leadPoint->SetLocalPosition(place); });

    type.On(msg::PlayStartClips, &Self::SwitchToLoopB);
    type.On(msg::SetLoopSpeedFast, [](Self& self) { self.figure->State(clip::clipLoopA).speed = 80; });
    type.On(msg::SetLoopSpeedSlow, [](Self& self) { self.figure->State(clip::clipLoopA).speed = 40; });
    type.On(msg::PushFlash, &Self::PushFlash);
    type.On(msg::PeriodicEffectRoutine, &Self::PeriodicEffectRoutine);
    type.On(msg::HitStopRoutine, [](Self& self) {
        return self.screen.HitStop(&self, self.cameraController, kHitStopWindow, sound::sfxHitStopA, {});
    });
    type.On(msg::BoostRoutine, [](Self& self) { return self.screen.Open(self.cameraController, sound::sfxHitStopA); });
    type.On(msg::EndBoost, [](Self& self) { self.screen.Close(self, *self.cameraController); });
    type.On(msg::ShowEffectClip, [](const Self& self) { self.screen.ShowStill(); });
    type.On(msg::FreezeEffectClip, [](const Self& self) { self.screen.Hold(); });

    type.On(msg::NormalFormRoutine, [](Self& self) { return self.forms.NormalFormRoutine(); });
    type.On(msg::AltFormRoutine, [](Self& self) { return self.forms.AltFormRoutine(); });
    type.On(msg::DelayedAltForm, [](Self& self) { return self.forms.DelayedAltForm(); });
    type.On(msg::ActionRoutine, [](Self& self) { return self.forms.ActionRoutine(); });
    // Builds a handler for one clip effect. The prefab goes in as a pointer to member and is read
    // from `self` when the message arrives, so a value that the scene put in the field counts. The
    // rest is captured by copy, because the handler outlives `Describe`.
    const auto hook = [](PrefabName Self::*effect, Vector3 offset, bool mirrored, float seconds) {
        return [=](Self& self) {
            SpawnHookEffect(*self.Object(), self.model->LocalScale().x, self.*effect, offset, mirrored, seconds);
        };
    };
    type.On(msg::SpawnClipEffectA, hook(&Self::clipEffectPrefabA, {-0.02f, 0.15f, 0.07f}, true, 1));
    type.On(msg::SpawnEffectA, hook(&Self::clipEffectPrefabD, {0.085f, 0.15f, 0.07f}, true, 1));
    type.On(msg::SpawnEffectB, hook(&Self::clipEffectPrefabB, {0.085f, 0.15f, 0.07f}, false, 1));
    type.On(msg::SpawnClipEffectC, hook(&Self::clipEffectPrefabC, {-0.03f, 0.11f, 0.07f}, true, 1.3f));
    // These show a number and a flinch but take no health; that goes through `TakeHit`.
    for (const bool fromBehind : {false, true})
        type.On(fromBehind ? msg::HurtBack : msg::HurtFront, [fromBehind](Self& self, float amount) {
            self.ShowDamageNumber(amount);
            Flinch(*self.figure, *self.model, fromBehind);
        });
    type.On(msg::LockControls, [](Self& self) { self.lockComponent->skipSideLimits = true; });
    type.On(msg::UnlockControls, [](Self& self) { self.lockComponent->skipSideLimits = false; });
}

void PartnerControllerF::Awake() {
    screen.Find();
    record = SaveApi::LoadOr(save::heroRecordValue, 0);
    stageState = StageState::Find();
    health = Get<PlayerHealth>();
    model = FindChild(object::ModelChild);
    leadPoint = Require(object::RunnerLeadPoint);
    lockComponent = Get<StageLayout>();
    // The form changer works on the same figure, so it is handed over here for the form messages
    // to find.
    figure = forms.figure = model->Get<BoneAnimation>();
    purse = Require(tag::RecordDisplayTag);
    // No preload: each pool fills itself to its prefabs' own counts as the scene starts.
}

void PartnerControllerF::Start() {
    cameraController = CameraController::Find();
    steering.SetUp();
    screen.SetUp();
    for (PrefabName effect : {prefab::HeroDamageNumberPrefab, prefab::HeroHitFxPrefab, prefab::DustPuffPrefab,
                              prefab::HazardNumberPrefab, prefab::HealPopupPrefab, prefab::HurtFlashPrefab})
        RequirePrefab(pool::StagePool, effect);
    // An empty field means no effect, so it is not looked up as a prefab.
    for (PrefabName effect : {clipEffectPrefabA, clipEffectPrefabB, clipEffectPrefabC, clipEffectPrefabD})
        if (effect) RequirePrefab(pool::StagePool, effect);
    for (PrefabName effect : {prefab::PopPrefab, prefab::PeriodicEffectPrefab}) RequirePrefab(pool::EffectPool, effect);
    // Its loop is drawn for the speeds that the stages set; it starts at the slower.
    figure->State(clip::clipLoopA).speed = 40;
}

// The tilt is read from `step`, which `Move` wrote in the frame before, so the roll trails the
// stick by a frame. While `hurtLock` is set no loop is played, or it would take over from the hurt
// or fall clip.
void PartnerControllerF::Update() {
    PopBursts();
    PeriodicStep();
    screen.Follow(*cameraController);
    speed = (PartnerSteering::Diagonal() ? kDiagonalSpeed : kWalkSpeed) * speedFactor;
    tilt = step.z > 0 ? kRoll : step.z < 0 ? -kRoll : 0;
    if (!hurtLock) figure->Play(loopB ? clip::clipLoopB : clip::clipLoopA);
}

void PartnerControllerF::Move() {
    // Until a push the second call below replaces this result, so `clipMoveLock` has no hold on
    // her. After one, this call alone is left, and while that clip plays `step` keeps its last
    // value: she drifts on rather than stops.
    if (!figure->IsPlaying(clip::clipMoveLock)) step = SteeringStep();
    // She never touches the ground, so the steering of the air runs as well, and has the last word, until a push.
    if (!pushed) step = SteeringStep();
    leadPoint->Translate(step);
    FollowLead(*Object(), *leadPoint);
    // Closes a share of the remaining angle each frame. At 0.02 s a frame the share is 0.02 * 5 =
    // 0.1, so starting level towards a roll of 8 she first turns by about 0.8 degrees.
    model->SetRotation(Slerp(model->Rotation(), Quaternion::Euler(kTiltDegrees, 0, tilt), Time::Delta() * kRollRate));
}

Vector3 PartnerControllerF::SteeringStep() {
    float face = 0;
    const Vector3 direction = steering.Direction(*Object(), face);
    // Zero stands for no turn; handed to `Face` it would scale the model to no width.
    if (face != 0) Face(face);
    return Vector3{direction.x * speed, direction.y, direction.z * speed * kDepthFactor} * Time::Delta();
}

void PartnerControllerF::TakeHit(int amount) {
    // The flag is down for 0.3 s after a push. Damage must therefore come before its own push,
    // since the other way round the push would have the blow refused. Damage without a push opens
    // no window, so the next blow counts in full.
    if (!knockbackReady) return;
    Send(msg::DamageShownMessage);
    StartRoutine(HitRoutine(amount));
}

Routine PartnerControllerF::HitRoutine(int amount) {
    if (const float draw = Random::Value(); draw > 0 && draw < 0.5f)
        cameraController->ShakeClipB();
    else
        cameraController->ShakeClipC();
    ShowDamageNumber(static_cast<float>(amount));
    health->health -= amount;
    health->Refresh();
    // This flash has a fixed place, with no `Position()` added, unlike the number and the dust,
    // which appear at her.
    SpawnFor(0.2f, pool::StagePool, prefab::HurtFlashPrefab, kHitFlashPoint);
    AudioController::Play(sound::sfxHitTaken);
    // Health may end below zero: 3 less a blow of 5 leaves -2 and she is down.
    if (health->health < 1) {
        // Both flags go up before the wait. `hurtLock` keeps `Update` from playing a loop over the
        // fall, and `down` reaches a hurt routine that is still waiting: one begun 0.2 s ago wakes
        // in 0.1 s and keeps the lock.
        down = hurtLock = true;
        SetLayer(kDownLayer);
        stageState->Send(msg::HideControlsMessage);
        periodicEnabled = false;
        StartRoutine(msg::HitStopRoutine);
        stageState->Send(msg::CharacterDownStartMessage);
        figure->Stop(clip::clipHurt);
        figure->Play(clip::clipFall);
        co_yield Seconds{kDownWait};
        stageState->Send(msg::PlayerCharacterDownMessage);
        co_return;
    }
    figure->Replay(clip::clipHurt);
    hurtLock = true;
    co_yield Seconds{kHurtTime};
    // A plainly wrong result mended: a blow just before the last would free her from the fall, her loop over it.
    hurtLock = down;
}

// Hers ends in a puff of dust.
void PartnerControllerF::ShowDamageNumber(float amount) const {
    ShowPlayerDamage(*Object(), *model, amount);
    SpawnFor(0.16f, pool::StagePool, prefab::DustPuffPrefab, Position() + kUp * 0.08f);
}

Routine PartnerControllerF::KnockBackRoutine(Vector3 source) {
    if (!knockbackReady) co_return;
    const Vector3 body = Position();
    // The push moves the lead point, and the body glides after it in `Move`. Each axis is judged
    // alone: a body at x 1.0 struck from x 1.3 gets -0.12, and an axis on which the two are equal
    // gets nothing. Struck from a corner, the point goes 0.12 on both, about 0.17 in all.
    Vector3 lead = leadPoint->Position();
    if (body.x != source.x) lead.x += body.x < source.x ? -kKnockBack : kKnockBack;
    if (body.z != source.z) lead.z += body.z < source.z ? -kKnockBack : kKnockBack;
    leadPoint->SetPosition(lead);
    knockbackReady = false;
    co_yield Seconds{kKnockBackGuard};
    knockbackReady = true;
}

void PartnerControllerF::AddRecord(int amount) {
    // While hurt or down she gathers nothing, and the sound and number are left out too.
    if (hurtLock) return;
    AudioController::Play(sound::sfxNumberPop);
    Send(msg::DamageNoticeMessage);
    ShowNumber(prefab::HazardNumberPrefab, amount);
    // Tested before the sum, so a pickup that reaches the cap still bumps the purse and one made
    // at the cap does not. The sum is cut to the cap before it is shown, saved and copied.
    if (record < kMostRecord) BumpPurse(*purse);
    record = Min(record + amount, kMostRecord);
    ShowPurse(*purse, record);
    SaveApi::Save(save::heroRecordValue, record);
    KeepHeroInStep();
}

void PartnerControllerF::Heal(int amount) {
    AudioController::Play(sound::sfxNumberPop);
    Send(msg::HealNoticeMessage);
    ShowNumber(prefab::HealPopupPrefab, amount);
    health->StartHealEffect();
    health->health += amount;
    health->SaveHealth();
    KeepHeroInStep();
}

// Unlike `Heal`, this is refused during the hurt lock and starts no heal effect.
void PartnerControllerF::HealQuiet(int amount) {
    if (hurtLock) return;
    AudioController::Play(sound::sfxNumberPop);
    Send(msg::QuietHealNoticeMessage);
    ShowNumber(prefab::HealPopupPrefab, amount);
    health->health += amount;
    health->SaveHealth();
    KeepHeroInStep();
}

void PartnerControllerF::ShowNumber(PrefabName number, int amount) const {
    // The offset is turned with the model, so the number stays over her head while she rolls.
    const Quaternion tilt = model->Rotation();
    SpawnFor(0.7f, pool::StagePool, number, Position() + tilt * Vector3{0, 0.22f, -0.01f}, tilt)
        ->Get<TextMesh>()
        ->SetText(Concat(amount));
}

void PartnerControllerF::KeepHeroInStep() const {
    for (const Ref<HeroController>& hero : FindAll<HeroController>(true)) {
        hero->heroRecordValue = record;
        // The clamp is on his copy: if a heal has taken her to 12 of 10, he gets 10.
        hero->health->health = Clamp(health->health, 0, health->maxHealth);
    }
}

void PartnerControllerF::PopBursts() {
    // Two phases take turns. In the wait, once `burstWait` has run out, a size is drawn and the
    // pops begin on the next frame. In the burst, a pop comes whenever `popInterval` has passed,
    // and it draws the next gap.
    if (!bursting) {
        if (!Elapsed(burstTimer, burstWait)) return;
        popBurstSize = Random::Range(6, 15);
        bursting = true;
        burstWait = 1;
        return;
    }
    popTimer += Time::Delta();
    if (popTimer < popInterval) return;
    if (popCount < popBurstSize) {
        Pool(pool::EffectPool).Spawn(prefab::PopPrefab, Position() + Vector3{0.05f, 0.2f, -0.1f}, kTilt);
        popTimer = 0;
        ++popCount;
        popInterval = Random::Range(0.05f, 0.1f);
    } else {
        // The burst closes one gap after its last pop. `popTimer` is not reset, so it is still
        // past `popInterval` and the next burst opens without a gap of its own.
        bursting = false;
        popCount = 0;
    }
}

void PartnerControllerF::PeriodicStep() {
    if (!periodicEnabled) {
        // While off, the timer rests just short of the interval: with 0.19 it is held at 0.14, so
        // the first effect comes about 0.05 s after switching on.
        periodTimer = periodInterval - 0.05f;
        return;
    }
    // A restart drops a run that still waits to hide the bone; with an interval under 0.1 s it
    // would otherwise cut the new flash short.
    if (Elapsed(periodTimer, periodInterval)) RestartRoutine(msg::PeriodicEffectRoutine);
}

Routine PartnerControllerF::PeriodicEffectRoutine() {
    figure->Replay(clip::clipPeriodic);
    AudioController::Play(sound::sfxPeriodic);
    Pool(pool::EffectPool).Spawn(prefab::PeriodicEffectPrefab, Position() + Vector3{0.09f, 0.092f, 0}, kTilt);
    figure->SetBoneVisible(object::flashBone, true);
    co_yield Seconds{0.1f};
    figure->SetBoneVisible(object::flashBone, false);
}

// Unlike D's push, it does not move her: her steering has no push stage.
void PartnerControllerF::PushFlash() {
    // Nothing in this class lowers the flag again, so from the first push on `Move` obeys
    // `clipMoveLock`.
    pushed = true;
    SpawnPool& pool = Pool(pool::StagePool);
    pool.DespawnAfter(pool.SpawnUnder(prefab::HeroHitFxPrefab, Position() + kUp * 0.1f, {}, Object()), kHitRaysTime);
    figure->Play(clip::clipPushed);
}

void PartnerControllerF::SwitchToLoopB() {
    // `Update` picks the loop by this flag; stopping loop A without it would bring A back a frame
    // later.
    loopB = true;
    figure->Stop(clip::clipLoopA);
    figure->Play(clip::clipLoopB);
    figure->Play(clip::clipLoopBStart);
}

// The sign of the model's x scale is the one record of her facing: `Face` writes it and this reads
// it.
bool PartnerControllerF::FacesRight() const { return model->LocalScale().x > 0; }

void PartnerControllerF::Face(float side) const { model->SetScaleX(kModelScale * side); }

void RegisterPartnerF(ScriptRegistry& registry) { registry.Add<PartnerControllerF>(); }

}  // namespace cinder
