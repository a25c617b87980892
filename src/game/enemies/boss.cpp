/*
 * Holds what bosses share: taking damage, walking, ramming, leaping, appearing and falling.
 * Describe routes the damage messages into TakeDamage with a Hit that says whether the blow may be
 * critical, counts for the combo and sounds; traits switch the differences between bosses. Update
 * refreshes the bar, starts the defeat where that is its task and calls Act while the boss is
 * active. The movement helpers work together through pace: AimBesideHero sets a direction,
 * AnimateWalk picks clip and speed from it, and Step turns it into a displacement.
 */
#include "game/enemies/boss.h"

#include "game/combat/effects.h"
#include "game/enemies/defeat_timeline.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_result_panel.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kDefeatClips[] = {clip::BossClipDefeatA, clip::BossClipDefeatB, clip::BossClipDefeatC};
constexpr float kSpacing = 0.27f, kStandNear = 0.1f, kStandFar = 0.28f, kStandDepth = 0.02f, kGaitFade = 0.1f;

}  // namespace

void Boss::Describe(ScriptType<Boss>& type) {
    type.Include<Enemy>();
    type.Field("extraRenderers", &Boss::extraRenderers);
    type.On(msg::Awake, &Boss::Awake);
    type.On(msg::Start, &Boss::Start);
    type.On(msg::Update, &Boss::Update);
    type.On(msg::BeginBattle, [](Boss& self) { self.active = true; });
    type.On(msg::PlayBossIdleClip, [](Boss& self) { self.bones->Play(clip::BossClipIdle); });

    const auto receive = [&type](Message message, Hit hit) {
        type.On(message, [hit](Boss& self, int amount) { self.TakeDamage(hit, amount); });
    };
    for (const Message blow : {msg::DamageMessage, msg::DamageMessageB}) receive(blow, {});
    // As for the fighters: C is the hero's blow from the air, D a body thrown at the boss.
    type.On(msg::DamageMessageC, [](Boss& self, int amount) {
        const bool plain = self.traits.airHitsPlain;
        self.TakeDamage({.mayBeCritical = !plain, .sounds = !plain}, amount);
    });
    for (const Message tick : {msg::TakeTickDamage, msg::StunHitMessage, msg::DamageMessageE})
        receive(tick, {.mayBeCritical = false, .sounds = false});
    for (const Message burst : {msg::BurstDamageMessage, msg::AreaDamageMessage, msg::ThrowGrabMessage})
        type.On(burst, [](Boss& self, int amount) {
            self.TakeDamage({.mayBeCritical = false, .sounds = self.traits.plainHitsSound}, amount);
        });
    type.On(msg::DamageMessageD, [](Boss& self, int amount) {
        self.TakeDamage({.combo = self.traits.bodyHitsCombo, .sounds = self.traits.soundsOnBodyHits}, amount);
    });
    for (const Message jolt : {msg::HitSideAMessage, msg::HitSideBMessage, msg::ShockwaveDamageMessage})
        type.On(jolt, &Boss::Flinch);
    // Their senders insist on a receiver.
    for (const Message notice : {msg::CounterMessage, msg::FirstHitMessage}) type.On(notice, [](Boss&) {});

    for (const Message ticks : {msg::SpecialHitMessage, msg::HitParamMessage})
        type.On(ticks, [](Boss& self, float seconds) {
            if (self.traits.takesStatuses) self.status.StartTickStatus(seconds);
        });
    type.On(msg::RelayStrikeMessage, [](Boss& self, float seconds) {
        if (self.traits.takesStatuses) self.status.StartOverlayStatus(seconds);
    });
}

void Boss::Awake() {
    Enemy::Awake();
    // Unless its traits say otherwise, a missing panel is missed only at the hand-over of a defeat.
    resultPanel = traits.wakesWithResultPanel ? Require<StageResultPanel>(tag::ResultPanelTag)
                                              : FindWithTag<StageResultPanel>(tag::ResultPanelTag);
    if (traits.hiddenTillItAppears) SetVisible(false);
}

void Boss::Start() {
    hero = Require(tag::PlayerTag);
    leftWall = Find(object::LeftWallMarker);
    rightWall = Find(object::RightWallMarker);
    maxHp = hp;
    if (traits.turnsAtStart) TurnToHero();
}

void Boss::Update() {
    bar.Update(hp, maxHp);
    // Bosses without fallsAtTheBlow fall here, at the first update that finds no hit points left;
    // for the others TakeDamage claims the defeat. ClaimDefeat stands last, so it is asked only
    // once the hit points are gone.
    if (!traits.fallsAtTheBlow && hp <= 0 && ClaimDefeat()) StartRoutine(DefeatRoutine());
    if (active) Act();
}

void Boss::TurnToHero() {
    if (const float side = ToHero().x; side != 0) Face(side);
}

void Boss::TurnFromAway() {
    // A negative product means that the boss heads away from the hero; with the hero level in x,
    // or no heading, it is 0 and nothing turns.
    if (const float side = ToHero().x; side * Heading() < 0) Face(side);
}

void Boss::AnimateWalk(float walkSpeed) {
    if (pace.direction.x == 0 && pace.direction.z == 0) {
        bones->CrossFade(clip::BossClipIdle, kGaitFade);
    } else {
        bones->CrossFade(clip::BossClipWalk, kGaitFade);
        pace.speed = walkSpeed;
    }
    // The walk clip runs backwards when the boss moves against its facing: moving right (1) while
    // facing left (-1) gives a speed of -1.
    if (pace.direction.x != 0 && model->LocalScale().x != 0)
        bones->State(clip::BossClipWalk).speed = Sign(pace.direction.x) * Facing();
}

// Within 0.1 to 0.28 beside the hero and 0.02 in depth the boss stands still; otherwise it aims
// for a point 0.27 short of him on its own side. A hero 0.5 to the right gives an x of 0.23, one
// only 0.05 to the right gives -0.22, so the boss backs off. With no gap in x the last direction
// stays.
void Boss::AimBesideHero() {
    const Vector3 gap = ToHero();
    const float dx = Abs(gap.x), dz = Abs(gap.z);
    if (dx >= kStandNear && dx <= kStandFar && dz <= kStandDepth)
        pace.direction = {};
    else if (gap.x != 0)
        pace.direction = {gap.x - Sign(gap.x) * kSpacing, 0, gap.z};
}

// Replaces the direction by this step's displacement, even when busy keeps the boss in place. Only
// x and z are scaled by pace.speed; y is the aim's plus the drift. At speed 0.5 straight to the
// right, with no drift, a step of 0.02 seconds gives 0.01.
void Boss::Step(bool evenWhileBusy) {
    const Vector3 aim = pace.direction.Normalized();
    pace.direction = (aim * pace.speed).WithY(aim.y + pace.drift) * Time::Delta();
    if (evenWhileBusy || !busy) Translate(pace.direction);
}

void Boss::TurnPastWall(float beyond) {
    const float heading = Heading();
    if (heading == 0) return;
    const bool runningLeft = heading < 0;
    Face(runningLeft ? 1.f : -1.f);
    // With the left wall at -1 and beyond at 0.5, a boss heading left is set at -1.5, now facing
    // right and level with the hero in depth.
    const float x = runningLeft ? LeftWall() - beyond : RightWall() + beyond;
    SetPosition(Position().WithX(x).WithZ(hero->Position().z));
}

void Boss::RamAhead(float side, Message targetBlow, bool countsTargets) const {
    // side is meant as 1 or -1, as it scales offset and direction alike. The sweep starts 0.2
    // behind the boss, so it covers the boss's own place and ends about 0.1 ahead of it, plus the
    // sphere's radius of 0.11.
    const Vector3 origin = Position() + Vector3{-0.2f * side, 0.15f, -0.02f};
    const Message sideMessage = side > 0 ? msg::HitSideBMessage : msg::HitSideAMessage;
    for (const RaycastHit& hit : Physics::SphereCastAll(origin, 0.11f, {side, 0.3f, 0}, 0.32f, attackMask)) {
        const Collider& victim = *hit.collider;
        if (victim.Layer() == layer::kHero) {
            victim.Send(side > 0 ? msg::HeroDamageMessageD : msg::HeroDamageMessageC, attackPower);
        } else if (victim.Layer() == layer::kAlly) {
            victim.Send(sideMessage);
            victim.Send(side > 0 ? msg::DamageMessageB : msg::DamageMessage, attackPower);
        } else if (victim.Layer() == layer::kTarget) {
            victim.Send(sideMessage);
            victim.Send(targetBlow, attackPower / 2);
            if (!countsTargets) continue;
        } else {
            continue;
        }
        victim.Send(msg::HitCountMessage, 1);
    }
}

void Boss::TakeOff(float flight) {
    // Place and pace are fixed at take-off: 2 units away with a flight of 0.5 seconds gives a
    // speed of 4, and a hero who moves meanwhile is not followed. flight must not be 0.
    leapTarget = hero->Position();
    leapSpeed = (leapTarget - Position()).Length() / flight;
    SetLayer(layer::kDead);
    SetUntouchable(true);
    if (status.Running()) status.Clear();
    leaping = true;
}

Vector3 Boss::FlightStep() {
    if (!leaping) return {};
    const Vector3 aim = (leapTarget - Position()).WithY(0).Normalized();
    const Vector3 step = Vector3{aim.x * leapSpeed, 0, aim.z * leapSpeed} * Time::Delta();
    Translate(step);
    return step;
}

Routine Boss::SettleRoutine(Vector3 crackOffset, float settle, bool edgeOnLeft) {
    const bool flipped = Random::Range(1, 3) != 1;
    SpawnCrack(crackOffset, flipped, edgeOnLeft);
    co_yield Seconds{0.1f};
    SpawnCrack(crackOffset, flipped, edgeOnLeft);
    co_yield Seconds{settle};
    SetLayer(layer::kTarget);
    SetUntouchable(false);
}

void Boss::SpawnCrack(Vector3 offset, bool flipped, bool edgeOnLeft) const {
    const Vector3 place = Position() + offset.WithX(offset.x * (edgeOnLeft ? Facing() : FacingOrRight()));
    if (const auto crack = SpawnFor(0.6f, pool::StagePool, prefab::LandingImpact, place))
        crack->SetLocalScale(kOne.WithX(flipped ? -1.f : 1.f) * 1.4f);
}

// A snapshot: Step and Flinch read busy, not the clips, so it has to be refreshed before them.
void Boss::RefreshBusy() { busy = bones->IsPlayingAny(traits.busyClips); }

void Boss::UpdateStatus() {
    // Sent as a message, a tick is handled as Describe set it up for blows of that kind: never
    // critical and without hit sounds.
    if (const int tick = status.DueTick(*stage, hp)) Receive(msg::TakeTickDamage, tick);
    if (status.Running()) status.Update(Position(), look.status);
}

void Boss::SetVisible(bool visible) const {
    model->Get<Renderer>()->SetEnabled(visible);
    for (const Ref<Renderer>& renderer : extraRenderers) renderer->SetEnabled(visible);
}

Routine Boss::AppearRoutine(Message roarCue) {
    SetVisible(true);
    bones->Play(clip::BossClipAppear);
    co_yield Seconds{1};
    bones->Play(clip::BossClipRoar);
    if (roarCue) stage->Send(roarCue);
    co_yield Seconds{1.46f};
    // Mends a plainly wrong result: struck down as it rose, it would otherwise fight on beaten.
    active = !defeatStarted;
}

void Boss::TakeDamage(Hit hit, int amount) {
    if (hit.combo) stage->AddComboHits();
    if (hit.mayBeCritical) {
        amount = RollDamage(amount);
    } else {
        ShowDamage(amount, Shown::Plain);
        Flinch();
    }
    const bool survives = LoseHitPoints(amount);
    if (!survives && alive) {
        if (traits.notifiesDefeat)
            NotifyDefeat();
        else
            alive = false;
    }
    if (!survives && traits.fallsAtTheBlow && !bones->IsPlayingAny(traits.steadyClips) && ClaimDefeat())
        StartRoutine(DefeatRoutine());
    if (hit.sounds) PlayHitSounds();
}

void Boss::Flinch() {
    if (traits.flinches && !busy) bones->Replay(clip::BossClipHurt);
}

void Boss::SetUntouchable(bool untouchable) {
    hero->SendRequired(untouchable ? msg::ToggleFlagOff : msg::ToggleFlagOn);
    heroUntouchable = untouchable;
}

void Boss::BeginDefeat(std::initializer_list<SoundId> ownSounds) {
    AudioController::Play(sound::BossSoundDefeat);
    for (const SoundId own : ownSounds) AudioController::Play(own);
    // Cuts the count to the list's length, as first() and subspan() need. Of three cues with
    // cuesBeforeScore at 1, one is sent before the score is computed and two after.
    const std::size_t early = std::min<std::size_t>(traits.cuesBeforeScore, traits.fallCues.size());
    for (const Message cue : traits.fallCues.first(early)) stage->Send(cue);
    if (!traits.countsScoreItself) resultPanel->ComputeScore();
    for (const Message cue : traits.fallCues.subspan(early)) stage->Send(cue);
    if (traits.stillsHero) hero->SetLayer(layer::kDead);
    SetLayer(layer::kDead);
    active = false;
    bones->StopAll();
    for (const Message cue : traits.stilledCues) stage->Send(cue);
    // With its fall, whatever blow brought it: a first win whose last blow starts no award would go unrecorded.
    StartRoutine(DeathAchievement());
    if (traits.tellsHeroSide) StartRoutine(HeroSideRoutine());
}

Routine Boss::DeathAchievement() const { return FirstDefeatAward(stage, traits.number); }

Routine Boss::HeroSideRoutine() const {
    // The side is judged after the wait, as both may have moved by then; the hero is told to face
    // the boss, and to face left when they are level.
    co_yield Seconds{2};
    hero->Send(ToHero().x >= 0 ? msg::FaceLeftMessage : msg::FaceRightMessage);
}

Routine Boss::ConvulseRoutine() {
    // The qualified name calls the free routine, not this method again. The callback keeps this,
    // so the boss must outlive the convulsions.
    return cinder::ConvulseRoutine(stage, [this](int) {
        DefeatBlast();
        DefeatShudder();
    });
}

void Boss::DefeatBlast() const {
    cinder::DefeatBlast(traits.blastsAtModel ? model->Position() : Position(), *camera, traits.blastSpread, false,
                        !traits.blastsSound);
}

void Boss::RequireHitAndBlastPrefabs() const {
    for (const PrefabName each : {prefab::DamageNumberPrefab, look.hitRays, prefab::HitEffectPrefabB,
                                  prefab::HitSparkPrefab, prefab::GroundFxPrefab})
        RequirePrefab(pool::StagePool, each);
    RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
}

Routine Boss::AftershockRoutine() const {
    // The wait comes first, so the blasts fall at 0.2, 0.4 and 0.6 seconds and none at once.
    for (int i = 0; i < 3; ++i) {
        co_yield Seconds{0.2f};
        DefeatBlast();
    }
}

ClipName Boss::PickDefeatClip() { return PickOne(kDefeatClips); }

}  // namespace cinder
