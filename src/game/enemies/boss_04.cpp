/*
 * Runs the boss Boss04 as a script whose attacks are coroutines started by message. Act walks him
 * toward a spot beside the hero, starts an attack whose Readiness has ripened when the hero is
 * within its range, and then advances the clocks that ripen the next ones. The busy flag ties the
 * two halves together: while it is set, Act neither walks, turns nor picks an attack, and the
 * running routine has him to itself. A frenzy, on a clock of its own, swaps his gait and repeats a
 * series of slams. Defeat stops the attack routines before it plays its own sequence.
 */
#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/enemies/hit_effects.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/names/stages.h"
#include "game/stage/camera_controller.h"
#include "game/stage/hints.h"
#include "game/stage/stage_result_panel.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

// Handed to Boss through kTraits. This class reads busy but never sets it; Act calls RefreshBusy
// to bring it up to date.
constexpr ClipName kBusyClips[] = {clip::Boss04ClipSweep, clip::Boss04ClipStomp,   clip::Boss04ClipThrow,
                                   clip::Boss04ClipShot,  clip::Boss04ClipRecover, clip::Boss04ClipSlam,
                                   clip::BossClipRoar,    clip::BossClipAppear};
constexpr BossTraits kTraits{.number = 4, .busyClips = kBusyClips};
// DefeatRoutine stops these by message. An attack left out of the list would run on after he is
// beaten.
constexpr Message kAttacks[] = {msg::Boss04SweepRoutine, msg::Boss04StompRoutine, msg::Boss04VolleyRoutine,
                                msg::Boss04FrenzyRoutine, msg::Boss04SlamRoutine};

// What changes between calm and frenzy, swapped as a whole by CurrentGait. The frenzied pace is
// about 2.6 times the calm one (0.34 against 0.13), while the walk clip runs barely faster.
struct Gait {
    ClipName idle, walk, hurt;
    float speed, clipSpeed;
};
constexpr Gait kCalm{clip::BossClipIdle, clip::BossClipWalk, clip::BossClipHurt, 0.13f, 1.1f};
constexpr Gait kFrenzied{clip::Boss04ClipFrenzyIdle, clip::Boss04ClipFrenzyWalk, clip::Boss04ClipFrenzyHurt, 0.34f,
                         1.2f};

constexpr Strike kSweep{.radius = 0.15f, .distance = 0.6f, .height = 0, .rise = 0.1f, .heavy = true};
// The spacing must stay within the 0.1 to 0.28 band in which MoveAndChoose lets him stand; beyond
// 0.28 he would aim for a spot where he may not stop.
constexpr float kSpacing = 0.27f, kGaitFade = 0.1f;
constexpr float kAnchorLeft = -0.0367863f, kAnchorRight = 0.0931159f, kAnchorAway = 5;
constexpr int kShots = 8, kSlamSeries = 5, kSlamsInSeries = 3, kWhiteOut = 3;
constexpr Hint kLastWordsRight{52, {0.1116613f, 0.1413576f, 0.0595912f}, msg::SpawnParamMessageC, 3};
constexpr Hint kLastWordsLeft{52, {-0.1528411f, 0.1413576f, 0.0595912f}, msg::SpawnParamMessageB, 3};

/// The Keeper of the toll gate. He sweeps with the barrier, stomps, fires coins down the lane, and now and then boils
/// over into a frenzy of slams. After the last two he has to be wound up again.
class Boss04 final : public Boss {
public:
    Boss04() : Boss(kTraits) { attackPower = 8; }

    static void Describe(ScriptType<Boss04>& type) {
        type.Include<Boss>();
        type.Field("sideAnchor", &Boss04::sideAnchor);
        type.Field("stepMarker", &Boss04::stepMarker);
        type.Field("stepAnimation", &Boss04::stepAnimation);
        type.Field("verticalDrift", &Boss04::verticalDrift);
        type.Field("slamMask", &Boss04::slamMask);
        type.Field("slamRadius", &Boss04::slamRadius);
        // The hero must be found before FollowWithAnchor, which asks on which side of him the hero
        // is.
        type.On(msg::Start, [](Boss04& self) {
            self.hero = Require(tag::PlayerTag);
            self.RequirePrefabs();
            self.Start();
            self.FollowWithAnchor();
        });
        type.On(msg::AppearRoutine, [](Boss04& self) { return self.AppearRoutine(msg::BossAppearedMessage); });
        type.On(msg::PlayRoarClip, [](Boss04& self) { self.bones->Play(clip::BossClipRoar); });
        type.On(msg::PlayAppearClip, [](Boss04& self) { self.bones->Play(clip::BossClipAppear); });
        // The attacks are bound to messages because StartRoutine and StopRoutine refer to them
        // that way. A new attack needs a binding here and a place in kAttacks.
        type.On(msg::Boss04SweepRoutine, &Boss04::SweepRoutine);
        type.On(msg::Boss04StompRoutine, &Boss04::StompRoutine);
        type.On(msg::Boss04VolleyRoutine, &Boss04::VolleyRoutine);
        type.On(msg::Boss04FrenzyRoutine, &Boss04::FrenzyRoutine);
        type.On(msg::Boss04SlamRoutine, &Boss04::SlamRoutine);
    }

private:
    /// All that he spawns, so that a scene short of one stops him as he starts.
    void RequirePrefabs() const {
        for (const PrefabName each :
             {prefab::DamageNumberPrefab, look.hitRays, prefab::HitEffectPrefabB, prefab::HitSparkPrefab,
              prefab::GroundFxPrefab, prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB,
              prefab::FlashEffectPrefab, prefab::Boss04PrefabTrail, prefab::HintPrefab})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each : {prefab::Boss04PrefabShot, prefab::ExplosionPrefab})
            RequirePrefab(pool::EffectPool, each);
    }

    // AnimateWalk comes before MoveAndChoose and so shows the step taken last time; it also sets
    // the walkSpeed that the coming step uses.
    void Act() override {
        if (!busy) {
            AnimateWalk();
            TurnToHero();
            if (!frenzy) FollowWithAnchor();
        }
        CheckFootstep();
        if (!busy) MoveAndChoose();
        RunAttackTimers();
        if (frenzy) Steam();
        RefreshBusy();
        UpdateStatus();
    }

    const Gait& CurrentGait() const { return frenzy ? kFrenzied : kCalm; }

    // Writes only when the hero and the anchor are on opposite sides, that is, when the product is
    // negative. With the hero at -0.3 and the anchor at 0.093 it moves to kAnchorLeft; with the
    // hero exactly level, nothing changes.
    void FollowWithAnchor() const {
        const float side = ToHero().x;
        if (side * sideAnchor->LocalPosition().x < 0) sideAnchor->SetLocalX(side < 0 ? kAnchorLeft : kAnchorRight);
    }

    void AnimateWalk() {
        const Gait& gait = CurrentGait();
        if (moveDirection.x == 0 && moveDirection.z == 0) return bones->CrossFade(gait.idle, kGaitFade);
        bones->CrossFade(gait.walk, kGaitFade);
        walkSpeed = gait.speed;
        // A step against his facing makes the speed negative, so the walk clip runs backwards as
        // he backs away. A step purely in depth leaves the clip's speed as it was.
        if (moveDirection.x != 0) bones->State(gait.walk).speed = gait.clipSpeed * Sign(moveDirection.x) * Facing();
    }

    /// The walk clips hold the marker's x scale at 2 while a foot is planted, and at 0 while it passes.
    void CheckFootstep() {
        if (!bones->IsPlaying(kCalm.walk) && !bones->IsPlaying(kFrenzied.walk)) return;
        // Waits in turn for 0 and for 2, so a foot held down over many frames sounds once. The
        // first match, at 0, only arms it; the next, at 2, plays the step.
        if (stepMarker->LocalScale().x != (stepArmed ? 2.f : 0.f)) return;
        stepArmed = !stepArmed;
        if (stepArmed) return;
        stepAnimation->Replay(clip::Boss04ClipStep);
        AudioController::Play(sound::Boss04SoundStep);
        AudioController::Play(sound::Boss04SoundEffort);
    }

    void MoveAndChoose() {
        const Vector3 gap = ToHero();
        const float dx = Abs(gap.x), dz = Abs(gap.z);
        // He stands still in this band. Otherwise he heads for a point kSpacing short of the hero:
        // at a gap of 0.5 he goes 0.23 forward, and at 0.05 he backs off by 0.22. A gap of exactly
        // 0 keeps the last direction.
        if (dx >= 0.1f && dx <= 0.28f && dz <= 0.04f)
            moveDirection = {};
        else if (dx > 0)
            moveDirection = {gap.x - Sign(gap.x) * kSpacing, 0, gap.z};

        // Several attacks may be ready at once, so the order matters: the stomp stops a sweep just
        // started, and the volley stops both. The last one started wins.
        if (dx > 0 && hero->Layer() == layer::kHero) {
            const bool close = dx <= 0.3f && dz < 0.05f;
            if (close && sweep.ready) StartRoutine(msg::Boss04SweepRoutine);
            if (close && stomp.ready) StartRoutine(msg::Boss04StompRoutine);
            if (dx <= 0.6f && dz < 0.06f && volley.ready) StartRoutine(msg::Boss04VolleyRoutine);
        }

        const Vector3 aim = moveDirection.Normalized();
        // Normalizing keeps a diagonal step no faster than a straight one. The drift is added
        // after the scaling, so walkSpeed does not affect it.
        moveDirection = (aim * walkSpeed).WithY(aim.y + verticalDrift) * Time::Delta();
        Translate(moveDirection);
    }

    void RunAttackTimers() {
        const float dt = Time::Delta();
        // One ready attack holds all four clocks, the frenzy's included, until it is used or
        // cleared. The intervals therefore count only idle time, not time since the last attack.
        if (!sweep.ready && !stomp.ready && !volley.ready && !busy && !frenzy && hp >= 1)
            for (float* timer : {&sweep.timer, &stomp.timer, &volley.timer, &frenzyTimer}) *timer += dt;
        if (!frenzy) {
            if (sweep.ready || stomp.ready) readyExpiryTimer += dt;
            // Sweep and stomp share one waiting clock. Once it reaches 1 s, a ready one is given
            // up, which lets the clocks above run again.
            for (Readiness* blow : {&sweep, &stomp}) {
                if (blow->ready && readyExpiryTimer >= 1) blow->Clear();
                if (!busy && blow->Ripen()) blow->interval = Random::Range(0.5f, 1.5f);
            }
            // A draw from a range of one: the next volley is always 3 s off.
            if (!busy && volley.Ripen()) volley.interval = static_cast<float>(Random::Range(3, 4));
        }
        // The first frenzy comes after 8 s of counted time, later ones after 5, 6 or 7 s, since
        // the upper bound is left out. The timer is zeroed at once so that the same wait cannot
        // start a second frenzy.
        if (frenzyTimer < frenzyInterval || busy) return;
        StartRoutine(msg::Boss04FrenzyRoutine);
        frenzyTimer = 0;
        frenzyInterval = static_cast<float>(Random::Range(5, 8));
    }

    /// The red pulse and the jets of steam of the frenzy.
    void Steam() {
        if (Elapsed(frenzyPulseTimer, 0.4f)) Send(msg::FlashRed);
        if (!Elapsed(trailTimer, 0.2f)) return;
        const bool right = Facing() > 0;
        const auto angle = static_cast<float>(right ? Random::Range(-47, 20) : Random::Range(-20, 47));
        SpawnAttachedFor(0.53f, prefab::Boss04PrefabTrail, Object(), {right ? 0.048f : -0.026f, 0.065f, 0.114f},
                         Quaternion::Euler(kTiltDegrees, 0, angle))
            ->SetScaleX(Facing());
    }

    // The shared opening of sweep and stomp. Readiness is cleared as the blow begins, not as it
    // lands, so MoveAndChoose cannot start it again during the swing.
    void BeginBlow(Readiness& blow, ClipName swing) {
        blow.Clear();
        readyExpiryTimer = 0;
        bones->Play(swing, PlayMode::StopAll);
        AudioController::Play(sound::Boss04SoundEffort);
    }

    Routine SweepRoutine() {
        BeginBlow(sweep, clip::Boss04ClipSweep);
        co_yield Seconds{0.44f};
        AudioController::Play(sound::Boss04SoundImpact);
        camera->ShakeClipB();
        Sweep(kSweep, Facing());
    }

    Routine StompRoutine() {
        StopRoutine(msg::Boss04SweepRoutine);
        BeginBlow(stomp, clip::Boss04ClipStomp);
        co_yield Seconds{0.46f};
        ShakeGround(msg::HeroDamageMessageE, msg::HeroDamageMessageF);
    }

    // Hits what slamMask lets through within slamRadius of the model. The message tells from which
    // side the blow comes: a hero to his left is struck from the right.
    void ShakeGround(Message fromRight, Message fromLeft) {
        AudioController::Play(sound::Boss04SoundImpact);
        AudioController::Play(sound::Boss04SoundSlam);
        camera->Shake();
        StartRoutine(GroundDustRoutine());
        for (const Ref<Collider>& hit : Physics::OverlapSphere(model->Position(), slamRadius, slamMask))
            hit->Send(ToHero().x < 0 ? fromRight : fromLeft, attackPower);
    }

    Routine GroundDustRoutine() const {
        // Drawn once, so both puffs are flipped alike. The first rises behind him, the second 0.05
        // s later in front.
        const Vector3 scale = kOne.WithX(RandomSign()) * 1.75f;
        const auto puff = [this, scale](float side) {
            const Vector3 offset{0.029f * side * Facing(), -0.136f, 0.051f};
            SpawnFor(0.6f, pool::StagePool, prefab::FlashEffectPrefab, Position() + offset)->SetLocalScale(scale);
        };
        puff(-1);
        co_yield Seconds{0.05f};
        puff(1);
    }

    // Takes about 8.8 s: 1.3 s of roar, 0.84 s around the first shot, seven further shots at 0.6 s
    // each, and 2.5 s of recovery.
    Routine VolleyRoutine() {
        StopRoutine(msg::Boss04SweepRoutine);
        StopRoutine(msg::Boss04StompRoutine);
        sweep.ready = stomp.ready = false;
        readyExpiryTimer = volley.timer = 0;
        co_yield RoarRoutine();
        bones->Play(clip::Boss04ClipThrow, PlayMode::StopAll);
        co_yield Seconds{0.4f};
        FireShot();
        co_yield Seconds{0.44f};
        for (int shot = 1; shot < kShots; ++shot) {
            bones->Replay(clip::Boss04ClipShot);
            // Act does not turn him while he is busy, so the volley must follow the hero itself
            // between shots.
            TurnToHero();
            FollowWithAnchor();
            co_yield Seconds{0.29f};
            FireShot();
            co_yield Seconds{0.31f};
        }
        co_yield RecoverRoutine();
        // Left set until now, it keeps the clocks in RunAttackTimers still for the whole volley.
        volley.ready = false;
    }

    void FireShot() const {
        AudioController::Play(sound::Boss04SoundBurst);
        Pool(pool::EffectPool)
            .Spawn(prefab::Boss04PrefabShot, Position() + Vector3{0.15f * Facing(), 0.15f, 0})
            ->Send(Facing() > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
    }

    Routine FrenzyRoutine() {
        frenzy = true;
        // Drops a volley that ripened just as the frenzy fell due.
        volley.Clear();
        sideAnchor->SetLocalX(kAnchorAway);
        co_yield RoarRoutine();
        for (int series = 0; series < kSlamSeries; ++series) {
            co_yield Seconds{1};
            StartRoutine(msg::Boss04SlamRoutine);
            // A series of three slams lasts about 1.55 s (three waits of 0.33 s and two of 0.28
            // s), so this wait outlasts it by some 0.7 s. Shortening it below that would let two
            // series overlap.
            co_yield Seconds{2.24f};
        }
        frenzy = false;
        co_yield RecoverRoutine();
    }

    Routine SlamRoutine() {
        for (int slam = 0; slam < kSlamsInSeries; ++slam) {
            if (slam > 0) co_yield Seconds{0.28f};
            bones->Replay(clip::Boss04ClipSlam);
            AudioController::Play(sound::Boss04SoundEffort);
            co_yield Seconds{0.33f};
            ShakeGround(msg::HeroDamageMessageC, msg::HeroDamageMessageD);
        }
    }

    Routine RoarRoutine() const {
        bones->Play(clip::BossClipRoar);
        AudioController::Play(sound::Boss04SoundRoar);
        co_yield Seconds{1.3f};
        bones->Stop(clip::BossClipRoar);
    }

    Routine RecoverRoutine() {
        bones->Play(clip::Boss04ClipRecover);
        // Kept so that DefeatRoutine can silence it; stopping the routine alone would not stop the
        // sound.
        loopSound = AudioController::Play(sound::Boss04SoundRecover);
        co_yield Seconds{2.5f};
        bones->Play(clip::Boss04ClipRecoverEnd);
    }

    // A blow during an attack leaves the attack's clip running.
    void Flinch() override {
        if (!busy) bones->Replay(CurrentGait().hurt);
    }

    void PlayHitSounds() override {
        AudioController::Play(sound::EnemySoundHitA);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void DefeatShudder() override {
        bones->Play(PickDefeatClip());
        AudioController::Play(sound::Boss04SoundBurst);
    }

    Routine DefeatRoutine() override {
        StopRoutines(kAttacks);
        // A frenzy cut off by StopRoutines never reaches the line that ends it, so the flag is
        // cleared here.
        frenzy = false;
        loopSound.Stop();
        resultPanel->resultMode = 3;
        BeginDefeat();
        ShowHint((ToHero().x >= 0 ? kLastWordsRight : kLastWordsLeft).From(Position()));
        co_yield ConvulseRoutine();

        stage->Send(msg::BossDefeatMessageF);
        stage->PlayFigureClip(kWhiteOut);
        stage->Send(msg::BossDefeatMessageG);
        DefeatBlast();
        // Hidden, not removed, because this routine still has to send the closing messages and
        // start the result panel.
        SetVisible(false);
        sideAnchor->SetPosition(kOne * 100);
        AudioController::Play(sound::BossSoundVanish);
        co_yield AftershockRoutine();
        co_yield Seconds{1};
        stage->Send(msg::BossDefeatMessageH);
        co_yield Seconds{1};
        hero->Send(msg::HeroVictoryMessage);
        co_yield Seconds{1.5f};
        resultPanel->StartRoutine(msg::PlayResult);
    }

    Ref<GameObject> sideAnchor;  ///< The light that his lamp throws on the ground.
    Ref<GameObject> stepMarker;
    Ref<Animation> stepAnimation;
    float verticalDrift = 0, slamRadius = 0;
    LayerMask slamMask = LayerMask::Of(layer::kHero);

    Vector3 moveDirection;  ///< The last step.
    /// His calm pace from the start. Mends a plainly wrong result: at none, only a step already taken would set it,
    /// so he would never walk.
    float walkSpeed = kCalm.speed;
    bool stepArmed = false;
    // The first waits in seconds; RunAttackTimers draws a new interval whenever one ripens.
    Readiness sweep{1}, stomp{1}, volley{5};
    float readyExpiryTimer = 0;  ///< How long a sweep or stomp has waited; only an attack resets it.
    bool frenzy = false;
    float frenzyTimer = 0, frenzyInterval = 8, frenzyPulseTimer = 0, trailTimer = 0;
    AudioObject loopSound;
};

}  // namespace

// The class is local to this file, so this is how the rest of the program gets at it.
void RegisterBoss04(ScriptRegistry& registry) { registry.Add<Boss04>(); }

}  // namespace cinder
