/*
 * Runs a boss fixed at the back of its arena, from its entrance to its fall, and the sparks it
 * throws. Update counts action timers down and starts one action at a time; each action is a
 * coroutine that paces body and side clips, while shorter coroutines started beside it deal the
 * blows on their own clocks. The flags attacking, summoning and inSpecial keep the actions apart,
 * and active gates the whole fight. UpdateEffects runs after Update regardless of active, drives
 * sway and glow, and polls hit points to begin the defeat sequence. A spark flies by itself once
 * spawned, but the boss keeps references so that its fall can put them out.
 */
#include <array>

#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/enemies/defeat_timeline.h"
#include "game/enemies/enemy.h"
#include "game/hero/hero_controller.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/names/menus.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/physics.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr int kBossNumber = 10;
// While the body plays one of these, the action timers do not run. The idle clip and the two side
// poses are left out on purpose: an arm held out after a far strike must not stop the next action
// from coming due.
constexpr ClipName kBusyClips[] = {
    clip::Boss10ClipLeftWindUp,          clip::Boss10ClipLeftWindUpFromPose, clip::Boss10ClipLeftStrikeNear,
    clip::Boss10ClipLeftStrikeFar,       clip::Boss10ClipFromLeftPose,       clip::Boss10ClipRightWindUp,
    clip::Boss10ClipRightWindUpFromPose, clip::Boss10ClipRightStrikeNear,    clip::Boss10ClipRightStrikeFar,
    clip::Boss10ClipFromRightPose,       ClipName{msg::Boss10CentreAttack},  clip::Boss10ClipSummon,
    clip::Boss10ClipLeftSweep,           clip::Boss10ClipRightSweep,         clip::Boss10ClipLeftSweepFromPose,
    clip::Boss10ClipRightSweepFromPose,  clip::Boss10ClipSpecialRaise,       clip::Boss10ClipSpecialRoar};
// The actions started by message, listed so that DefeatRoutine can stop them by name.
constexpr Message kActions[] = {msg::Boss10LeftAttack, msg::Boss10RightAttack, msg::Boss10CentreAttack,
                                msg::Boss10Summon, msg::Boss10SpecialAttack};
/// The slam's thud bears its attack's name.
constexpr SoundId kImpactSound{msg::Boss10CentreAttack};

// kDeadZone is the distance in x beyond which the hero counts as far to one side. Inside it,
// ChooseAttack picks the side blow when its draw is below kCentreChance, so the centre slam gets
// the remaining 0.3.
constexpr float kFade = 0.3f, kDeadZone = 0.35f, kCentreChance = 0.7f;
/// Where a fist lands, from the boss's own place, and where its blow is felt, from there.
constexpr Vector3 kStrikeDrop{0, -0.1064f, -0.04978f}, kHitRise{0, 0.3045766f, -0.21222f};
constexpr float kWaveScale = 1.6f, kWaveTime = 0.6f;
// Offsets in x from the boss's place, negative to its left. The near pair serves both the single
// near strike and the blows with both fists; kSweepStart is given its sign by the side that
// sweeps.
constexpr float kNearLeft = -0.2745f, kNearRight = 0.256f, kSweepStart = 0.486f;
constexpr float kPoundLeft = -0.59f, kPoundRight = 0.57f;
constexpr int kHeavyLeast = 8, kHeavyPast = 15, kLightLeast = 8, kLightPast = 10;
// A summon may begin with fewer than six of the group alive, and then fills it up to ten.
constexpr int kMinionCap = 10, kSummonBelow = 6;
constexpr float kMinionSpread = 0.3f;
// Degrees about the z axis, where 0 points along +x and 90 straight up, so the sparks fan out over
// the upper half.
constexpr int kSparks = 5, kSparkAngleLeast = 30, kSparkAnglePast = 150;
constexpr float kSwayTilt = 35, kSwayRate = 30;
constexpr int kSwayLeast = -20, kSwayPast = 20;
// The glow fades out at 0.8 of alpha a second, 1.25 seconds from full; kGlowTime runs from the
// start of the fade-in to the start of the fade-out.
constexpr float kGlowOutRate = 0.8f, kGlowTime = 3;
// A place in the world, not an offset from where the boss stood.
constexpr float kFallenX = -5;
constexpr int kWhiteOut = 3;
constexpr float kBurstSpread = 0.2f;

/// One side of the giant: its arm's clips, its side part and its strikes.
struct Side {
    float sign;  ///< -1 on its left.
    // pose is the arm left out after a far strike. The FromPose clips start from there, so the arm
    // need not return to idle first.
    ClipName pose, windUp, windUpFromPose, strikeNear, strikeFar, sweep, sweepFromPose;
    // The other arm's pose, and the clip that brings that arm back before this one winds up.
    ClipName oppositePose, fromOppositePose;
    // Where a strike lands in x from the boss's place, with the sign already in the number.
    float nearDx, farDx;
};
// The values follow the order of Side's fields. Nearly all of them are ClipName, so the compiler
// would accept two swapped clips without a word.
constexpr Side kLeftArm{-1,
                        clip::Boss10ClipLeftPose,
                        clip::Boss10ClipLeftWindUp,
                        clip::Boss10ClipLeftWindUpFromPose,
                        clip::Boss10ClipLeftStrikeNear,
                        clip::Boss10ClipLeftStrikeFar,
                        clip::Boss10ClipLeftSweep,
                        clip::Boss10ClipLeftSweepFromPose,
                        clip::Boss10ClipRightPose,
                        clip::Boss10ClipFromRightPose,
                        kNearLeft,
                        -0.4657f};
constexpr Side kRightArm{1,
                         clip::Boss10ClipRightPose,
                         clip::Boss10ClipRightWindUp,
                         clip::Boss10ClipRightWindUpFromPose,
                         clip::Boss10ClipRightStrikeNear,
                         clip::Boss10ClipRightStrikeFar,
                         clip::Boss10ClipRightSweep,
                         clip::Boss10ClipRightSweepFromPose,
                         clip::Boss10ClipLeftPose,
                         clip::Boss10ClipFromLeftPose,
                         kNearRight,
                         0.441f};

/// The Bell Colossus: a clockwork giant sunk to its waist at the back of its arena, that never leaves its place. It
/// brings a fist down on whichever side the hero stands, sweeps the floor, pounds up mire hands and hurls sparks;
/// only its two fists can be struck, each by a hero who stands on its side or faces it.
class Boss10 final : public Enemy, public HealthOwner {
public:
    Boss10() : Enemy(kLook) {}

    static void Describe(ScriptType<Boss10>& type) {
        using Self = Boss10;
        type.Include<Enemy>();
        type.Field("swayPart", &Self::swayPart);
        type.Field("leftHitPart", &Self::leftHitPart);
        type.Field("rightHitPart", &Self::rightHitPart);
        type.Field("leftSide", &Self::leftSide);
        type.Field("rightSide", &Self::rightSide);
        type.Field("glowRenderers", &Self::glowRenderers);
        type.Field("glowAnimations", &Self::glowAnimations);
        type.Field("glowColour", &Self::glowColour);
        type.Field("emitPoint", &Self::emitPoint);
        type.Field("attackInterval", &Self::attackInterval);
        // The accessor returns a reference, so that what is written through it reaches the member
        // and not a copy.
        type.Field(
            "attackIntervals", [](Self & self) -> auto& { return self.attackIntervals; });
        type.Field("summonInterval", &Self::summonInterval);
        type.Field("specialInterval", &Self::specialInterval);
        type.Field("soundInterval", &Self::soundInterval);
        type.Field("hitRadius", &Self::hitRadius);
        type.Field("hitLayers", &Self::hitLayers);
        type.Field("strikeStep", &Self::strikeStep);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::UpdateEffects);
        // The stage's signal at the start of the fight.
        type.On(msg::StageButtonHighlightMessage, &Self::Entrance);
        type.On(msg::Boss10ChooseAttack, &Self::ChooseAttack);
        // Two coroutines serve four messages: SideAttack takes the arm, SlamAction takes whether
        // to summon. Each lambda has to return the routine, or the coroutine would be dropped as
        // soon as it was made.
        type.On(msg::Boss10LeftAttack, [](Self& self) { return self.SideAttack(kLeftArm); });
        type.On(msg::Boss10RightAttack, [](Self& self) { return self.SideAttack(kRightArm); });
        type.On(msg::Boss10CentreAttack, [](Self& self) { return self.SlamAction(false); });
        type.On(msg::Boss10Summon, [](Self& self) { return self.SlamAction(true); });
        type.On(msg::Boss10SpecialAttack, &Self::SpecialAttack);
    }

    // Only lowers the number, which may pass below zero. The fall is begun later by UpdateEffects,
    // so several blows in one frame still lead to a single defeat.
    void LoseHealth(int amount) override { hp -= amount; }
    /// Any blow holds the delayed bar, whether it fights yet or has fallen.
    void RestartHurtRoutine() override { bar.NoteHit(); }

private:
    static constexpr HitLook kLook{.rollsCritical = false};

    void Awake() {
        Enemy::Awake();
        // The two markers give the range in z within which SpawnMinions places its spawns.
        back = Require(object::BackLimitMarker);
        front = Require(object::FrontLimitMarker);
    }

    void Start() {
        hero = Require(tag::PlayerTag);
        heroController = hero->Get<HeroController>();
        for (const PrefabName each : {prefab::FlashEffectPrefab, prefab::GroundFxPrefab})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::UnitPool, prefab::EnemyUnitG);
        for (const PrefabName each : {prefab::ExplosionPrefab, prefab::Boss10PrefabSpark})
            RequirePrefab(pool::EffectPool, each);
        // The glow stays switched off until GlowPulse enables it.
        for (const Ref<Renderer>& glow : glowRenderers) {
            glow->color = glowColour;
            glow->SetEnabled(false);
        }
        maxHp = hp;
        ScaleHitPoints(SavedLevelStats::LevelMultiplier(SaveApi::LoadOr(save::savedLevelA, 0),
                                                        SaveApi::LoadOr(save::savedLevelB, 0), 1));
    }

    // The per-frame steps.

    void Update() {
        // Stands before the test of active, so the health bar keeps up before the fight opens and
        // after the boss has fallen.
        bar.Update(hp, maxHp);
        if (!active) return;
        if (!bones->IsPlayingAny(kBusyClips)) RunActionTimers();
        OpenFacingHitPart();
        // The first hum waits for the interval set through the field; after that, each gap is
        // drawn anew between 0.6 and 1 second.
        if (Elapsed(soundTimer, soundInterval)) {
            AudioController::Play(sound::Boss10SoundHum);
            soundInterval = Random::Range(0.6f, 1.0f);
        }
    }

    /// Each family's start sets its flag at once, so at most one of them starts in a step.
    void RunActionTimers() {
        // Elapsed comes last in each of these tests, so a timer is left untouched while its guards
        // fail: the attack timer does not move during a summon or a special attack.
        if (!summoning && !inSpecial && Elapsed(attackTimer, attackInterval)) {
            attackInterval = attackIntervals.Draw();
            StartRoutine(msg::Boss10ChooseAttack);
        }
        // Covers both an attack already under way and one that the lines above have just started.
        if (attacking) return;
        if (!inSpecial && stage->groupB.aliveCount < kSummonBelow && Elapsed(summonTimer, summonInterval))
            StartRoutine(msg::Boss10Summon);
        // summoning is tested here because the line before may have started a summon in this same
        // step.
        if (!attacking && !summoning && Elapsed(specialTimer, specialInterval)) StartRoutine(msg::Boss10SpecialAttack);
    }

    /// Only the fist that the hero can reach takes blows: the one on his side, or the one he faces from between.
    void OpenFacingHitPart() const {
        // At or beyond a fist, position decides; between the fists, the sign of the model's x
        // scale does, with zero or less opening the left. While the hero's specialActive is set,
        // both are open. With fists at -0.3 and 0.3, a hero at -0.5 opens the left whichever way
        // he faces, while one at 0 must turn.
        const float x = hero->Position().x;
        const bool both = heroController->specialActive;
        const bool left = x <= leftHitPart->Position().x    ? true
                          : x >= rightHitPart->Position().x ? false
                                                            : heroController->Model()->LocalScale().x <= 0;
        const auto open = [](const Ref<GameObject>& part, bool hittable) {
            // The layer is what makes a fist hittable or not; it is written only on a change,
            // since this runs every active frame.
            const int layer = hittable ? layer::kTarget : layer::kDead;
            if (part->Layer() != layer) part->SetLayer(layer);
        };
        open(leftHitPart, both || left);
        open(rightHitPart, both || !left);
    }

    // Does not look at active, so the sway runs before the entrance and a glow can finish fading
    // after the fall.
    void UpdateEffects() {
        const float dt = Time::Delta();
        if (Elapsed(swayTimer, swayInterval)) {
            swayInterval = Random::Range(0.3f, 0.8f);
            swayAngle = static_cast<float>(Random::Range(kSwayLeast, kSwayPast));
        }
        // The factor covers a share of the remaining turn: at 60 frames a second it is 30/60, half
        // of what is left each frame, and at 30 frames it reaches 1 and the part lands on its
        // target at once.
        swayPart->SetRotation(Slerp(swayPart->Rotation(), Quaternion::Euler(kSwayTilt, 0, swayAngle), dt * kSwayRate));
        if (glowFading) FadeGlow(dt);
        // defeated makes this happen once, since hp stays at or below zero from here on. A boss
        // beaten during its entrance is caught too, because active is not asked.
        if (hp <= 0 && !defeated) {
            StartRoutine(DefeatRoutine());
            defeated = true;
            active = alive = false;
        }
    }

    // Moves the alpha one step per frame until it reaches its end, then clears glowFading. A
    // finished fade-in hands over to the looping check above by playing the glow clip; a finished
    // fade-out switches the renderers off.
    void FadeGlow(float dt) {
        for (const Ref<Animation>& animation : glowAnimations)
            if (animation->IsPlaying(clip::Boss10ClipGlow)) animation->Stop(clip::Boss10ClipGlow);
        if (glowFadingIn) {
            if (glowColour.a < 1) glowColour.a += dt;
        } else if (glowColour.a > 0) {
            glowColour.a -= kGlowOutRate * dt;
        }
        for (const Ref<Renderer>& glow : glowRenderers) glow->color = glowColour;
        if (glowFadingIn && glowColour.a >= 1) {
            glowFading = false;
            for (const Ref<Animation>& animation : glowAnimations) animation->Play(clip::Boss10ClipGlow);
        } else if (!glowFadingIn && glowColour.a <= 0) {
            glowFading = false;
            for (const Ref<Renderer>& glow : glowRenderers) glow->SetEnabled(false);
        }
    }

    // Only sets the direction and the end points; FadeGlow does the work. Alpha climbs for about 1
    // second, the glow clip has the next 2, and the fade-out takes about 1.25 more.
    Routine GlowPulse() {
        glowColour.a = 0;
        glowFadingIn = glowFading = true;
        for (const Ref<Renderer>& glow : glowRenderers) glow->SetEnabled(true);
        co_yield Seconds{kGlowTime};
        // The fade-in adds whole frame steps and can end a little above 1, so the fade-out is
        // started from exactly 1.
        glowColour.a = 1;
        glowFadingIn = false;
        glowFading = true;
    }

    // Its clips.

    void PlayBody(ClipName clip) const { bones->Play(clip); }
    void FadeBody(ClipName clip) const { bones->CrossFade(clip, kFade); }
    bool Plays(ClipName clip) const { return bones->IsPlaying(clip); }
    const Ref<Animation>& SidePart(float sign) const { return sign < 0 ? leftSide : rightSide; }
    void PlaySides(ClipName clip) const {
        leftSide->Play(clip);
        rightSide->Play(clip);
    }

    // The fight.

    Routine Entrance() {
        co_yield Seconds{0.7f};
        FadeBody(clip::BossClipAppear);
        rightSide->Play(clip::Boss10SideEntrance);
        leftSide->Play(clip::Boss10SideEntrance);
        AudioController::Play(sound::Boss10SoundEntrance);
        co_yield Seconds{0.23f};
        stage->Send(msg::EntranceCueMessage);
        co_yield Seconds{1.83f};
        PlayBody(clip::BossClipIdle);
        // Mends a plainly wrong result: struck down before it rose, it would otherwise fight on beaten.
        active = !defeated;
    }

    // Picks by the hero's place in x, a hero exactly level counting as on the right. With the boss
    // at 0, a hero at 0.5 always draws the right arm; one at 0.2 draws it about 70 times in 100
    // and the centre slam otherwise.
    void ChooseAttack() {
        const float hx = hero->Position().x, bx = Position().x;
        const float side = hx >= bx ? 1.f : -1.f;
        const Message toSide = side > 0 ? msg::Boss10RightAttack : msg::Boss10LeftAttack;
        const bool far = side > 0 ? hx >= bx + kDeadZone : hx <= bx - kDeadZone;
        StartRoutine(far || Random::Value() < kCentreChance ? toSide : msg::Boss10CentreAttack);
    }

    // Half the time a sweep, otherwise a single strike. The arm is settled at the start, but
    // whether the strike is near or far is decided only after the wind-up. attacking must be set
    // before the first wait, because RunActionTimers reads it straight after starting the routine.
    Routine SideAttack(Side side) {
        const float r = Random::Value();
        attacking = true;
        const Ref<Animation>& own = SidePart(side.sign);
        if (r >= 0.5f) {
            const bool fromPose = Plays(side.pose);
            FadeBody(fromPose ? side.sweepFromPose : side.sweep);
            own->Play(fromPose ? clip::Boss10SideWindUpFromPose : clip::Boss10SideWindUp);
            // Runs beside this routine on its own clock: its blows fall at 1.24, 1.30 and 1.36
            // seconds, around the strike clip at 1.27. The step has the opposite sign to the
            // start, so a positive strikeStep leads inwards.
            StartRoutine(SweepRoutine(side.sign * kSweepStart, -side.sign * strikeStep));
            AudioController::Play(sound::Boss10SoundWindUp);
            co_yield Seconds{1.27f};
            own->Play(clip::Boss10SideStrike);
            AudioController::Play(sound::Boss10SoundStrike);
            co_yield Seconds{1.13f};
            PlayBody(clip::BossClipIdle);
            attacking = false;
            co_return;
        }

        // Three ways into the wind-up: this arm already out goes straight on, the other arm out is
        // first brought back for 0.85 seconds, and from anywhere else the body fades in.
        if (Plays(side.pose)) {
            FadeBody(side.windUpFromPose);
            own->Play(clip::Boss10SideWindUpFromPose);
        } else {
            if (Plays(side.oppositePose)) {
                FadeBody(side.fromOppositePose);
                SidePart(-side.sign)->Play(clip::Boss10SideReturn);
                AudioController::Play(sound::Boss10SoundReturn);
                co_yield Seconds{0.85f};
                PlayBody(side.windUp);
            } else {
                FadeBody(side.windUp);
            }
            own->Play(clip::Boss10SideWindUp);
        }
        AudioController::Play(sound::Boss10SoundWindUp);
        co_yield kNextFrame;
        co_yield Seconds{Plays(side.fromOppositePose) ? 2.02f : 1.17f};

        // The hero's place is read afresh, since he has had the wind-up to move. For the left arm
        // with the boss at 0, a hero at -0.5 gets the far strike at -0.4657; one at -0.1, or one
        // who has crossed to 0.3, gets the near strike at -0.2745.
        const float hx = hero->Position().x, bx = Position().x;
        const bool far = side.sign < 0 ? hx <= bx - kDeadZone : hx >= bx + kDeadZone;
        PlayBody(far ? side.strikeFar : side.strikeNear);
        own->Play(far ? clip::Boss10SideFarStrike : clip::Boss10SideStrike);
        StartRoutine(StrikeRoutine(far ? side.farDx : side.nearDx));
        AudioController::Play(sound::Boss10SoundStrike);
        co_yield Seconds{0.83f};
        // A far blow leaves the arm out, and the next action starts from there.
        PlayBody(far ? side.pose : clip::BossClipIdle);
        attacking = false;
    }

    /// From a side pose, the arm comes back first.
    Routine ReturnFromPose() {
        // With neither pose playing, sign is 0 and the routine ends without a wait, so callers can
        // yield to it whatever the body is doing.
        const float sign = Plays(clip::Boss10ClipRightPose) ? 1.f : Plays(clip::Boss10ClipLeftPose) ? -1.f : 0.f;
        if (sign == 0) co_return;
        FadeBody(sign > 0 ? clip::Boss10ClipFromRightPose : clip::Boss10ClipFromLeftPose);
        SidePart(sign)->Play(clip::Boss10SideReturn);
        AudioController::Play(sound::Boss10SoundReturn);
        co_yield Seconds{0.83f};
    }

    /// Both fists come down: in the middle, or to pound the mire hands up.
    Routine SlamAction(bool summon) {
        // A reference to the member itself, so the last line clears the same flag that was set
        // here, whichever of the two it is.
        bool& flag = summon ? summoning : attacking;
        flag = true;
        const ClipName action = summon ? clip::Boss10ClipSummon : ClipName{msg::Boss10CentreAttack};
        const bool inPose = Plays(clip::Boss10ClipRightPose) || Plays(clip::Boss10ClipLeftPose);
        if (inPose) {
            co_yield ReturnFromPose();
            PlayBody(action);
        } else {
            FadeBody(action);
        }
        PlaySides(clip::Boss10SideWindUp);
        // Started together with the wind-up; its blow falls at 1.2 seconds, just after the strike
        // clip begins at 1.17. A summon strikes with both fists exactly as the centre slam does.
        StartRoutine(SlamRoutine(summon));
        AudioController::Play(sound::Boss10SoundWindUp);
        co_yield Seconds{1.17f};
        if (summon) StartRoutine(SpawnMinions());
        PlaySides(clip::Boss10SideStrike);
        AudioController::Play(sound::Boss10SoundStrike);
        co_yield Seconds{1.26f};
        PlayBody(clip::BossClipIdle);
        flag = false;
    }

    /// It rears up, pounds the floor with each fist, roars with its lamps aglow and hurls sparks, then brings both
    /// fists down.
    Routine SpecialAttack() {
        // Counted from the raise, the pounds fall at 0.60 and 1.20 seconds, the glow and sparks
        // start at 2.10, and both fists land at 5.46. Coming back from a side pose adds 0.83 in
        // front.
        inSpecial = true;
        co_yield ReturnFromPose();
        PlayBody(clip::Boss10ClipSpecialRaise);
        leftSide->Play(clip::Boss10SideWindUp);
        AudioController::Play(sound::Boss10SoundWindUp);
        co_yield Seconds{0.55f};
        leftSide->Play(clip::Boss10SidePound);
        co_yield Seconds{0.05f};
        Pound(kPoundLeft);
        rightSide->Play(clip::Boss10SideWindUp);
        co_yield Seconds{0.55f};
        rightSide->Play(clip::Boss10SidePound);
        co_yield Seconds{0.05f};
        Pound(kPoundRight);
        co_yield Seconds{0.03f};
        PlayBody(clip::Boss10ClipSpecialRoar);
        AudioController::Play(sound::Boss10SoundReturn);
        co_yield Seconds{0.87f};
        camera->ShakeClipE();
        StartRoutine(GlowPulse());
        StartRoutine(EmitSparks());
        AudioController::Play(sound::Boss10VoiceB);
        co_yield Seconds{2.4f};
        PlaySides(clip::Boss10SideLift);
        AudioController::Play(sound::Boss10SoundWindUp);
        co_yield Seconds{0.96f};
        AudioController::Play(sound::Boss10SoundStrike);
        BothFists();
        PlaySides(clip::Boss10SideStrike);
        co_yield Seconds{1.17f};
        PlayBody(clip::BossClipIdle);
        inSpecial = false;
    }

    // For show only: wave, sound and shake, with no call to Hit. In the special attack the fists
    // hurt only when BothFists is called.
    void Pound(float dx) const {
        SpawnWave(dx);
        AudioController::Play(sound::Boss10SoundPound);
        camera->Shake();
    }

    // The blows.

    Vector3 StrikePoint(float dx) const { return Position() + kStrikeDrop + kRight * dx; }

    void SpawnWave(float dx) const {
        // The spawn may yield nothing, so the scale is set only on a wave that exists.
        if (const auto wave = SpawnFor(kWaveTime, pool::StagePool, prefab::FlashEffectPrefab, StrikePoint(dx)))
            wave->SetLocalScale(kOne * kWaveScale);
    }

    /// Both fists at once: one shake, two heavy blows, one thud.
    void BothFists() const {
        camera->Shake();
        for (const float dx : {kNearLeft, kNearRight}) {
            // Drop and rise add up, so the left sphere is centred at (-0.2745, 0.1982, -0.2620)
            // from the boss, above the point where the wave appears.
            Hit(StrikePoint(dx) + kHitRise, kHeavyLeast, kHeavyPast);
            SpawnWave(dx);
        }
        AudioController::Play(kImpactSound);
    }

    Routine StrikeRoutine(float dx) {
        PlayVoice();
        co_yield Seconds{0.03f};
        camera->Shake();
        Hit(StrikePoint(dx) + kHitRise, kHeavyLeast, kHeavyPast);
        SpawnWave(dx);
        AudioController::Play(kImpactSound);
    }

    // Holds the blow back to match SlamAction's clips. The two kinds differ here only in the
    // voice: a summon has a fixed one, the slam a random one.
    Routine SlamRoutine(bool summon) {
        co_yield Seconds{1.2f};
        if (summon)
            AudioController::Play(sound::Boss10VoiceB);
        else
            PlayVoice();
        BothFists();
    }

    /// Three light blows that run along the floor from the outside in.
    Routine SweepRoutine(float start, float step) {
        // With strikeStep at 0.2, the left arm strikes at -0.486, -0.286 and -0.086 from the boss.
        // The waits fall between blows only, none after the last.
        co_yield Seconds{1.24f};
        PlayVoice();
        camera->Shake();
        float dx = start;
        for (int blow = 0; blow < 3; ++blow) {
            if (blow > 0) dx += step;
            Hit(StrikePoint(dx) + kHitRise, kLightLeast, kLightPast);
            SpawnWave(dx);
            if (blow < 2) co_yield Seconds{0.06f};
        }
    }

    /// Each one struck takes its own damage, from the side on which the hero stands.
    void Hit(Vector3 point, int least, int past) const {
        // A hero to the left of the point, or level with it, is struck from the right: with the
        // blow at 1.2 and the hero at 1, message E is sent.
        const bool fromRight = hero->Position().x <= point.x;
        for (const Ref<Collider>& struck : Physics::OverlapSphere(point, hitRadius, hitLayers))
            struck->Send(fromRight ? msg::HeroDamageMessageE : msg::HeroDamageMessageF, Random::Range(least, past));
    }

    /// Up to ten mire hands in all, one a step, about its middle.
    Routine SpawnMinions() {
        // Counted once, before the first spawn, so deaths while the group rises are not made up.
        // With 4 alive, 6 are spawned over six frames; with ten or more, the loop does not run.
        const int count = kMinionCap - stage->groupB.aliveCount;
        for (int minion = 0; minion < count; ++minion) {
            co_yield kNextFrame;
            const Vector3 place{Position().x + Random::Range(-kMinionSpread, kMinionSpread), kGroundY,
                                Random::Range(back->Position().z, front->Position().z)};
            Pool(pool::UnitPool).Spawn(prefab::EnemyUnitG, place);
        }
    }

    Routine EmitSparks() {
        for (int spark = 0; spark < kSparks; ++spark) {
            if (spark > 0) co_yield kNextFrame;
            const float angle = static_cast<float>(Random::Range(kSparkAngleLeast, kSparkAnglePast));
            // Kept so that DefeatRoutine can dismiss the sparks still in flight. The next volley
            // overwrites the references of the last.
            sparks[spark] =
                Pool(pool::EffectPool)
                    .Spawn(prefab::Boss10PrefabSpark, emitPoint->Position(), Quaternion::Euler(kTiltDegrees, 0, angle));
        }
    }

    void PlayVoice() const {
        // The second voice is heard about three times in ten.
        AudioController::Play(Random::Value() > 0.7f ? sound::Boss10VoiceB : sound::Boss10VoiceA);
    }

    // Its fall.

    void DefeatBurst() const { DefeatBlast(Position(), *camera, kBurstSpread, true); }

    void Convulse() const {
        DefeatBurst();
        bones->Replay(clip::BossClipDefeatA);
    }

    Routine DefeatRoutine() {
        for (const Message cue : {msg::BossDefeatMessageA, msg::StageCueMessageF, msg::Boss10DefeatCueMessage,
                                  msg::StageCueMessageA, msg::HideControlsMessage})
            stage->Send(cue);
        // The same layer that closes a fist to blows; the boss gets it too, just below.
        hero->SetLayer(layer::kDead);
        // An action stopped below never reaches the line that clears its own flag, so all are
        // cleared here.
        active = summoning = inSpecial = attacking = false;
        SetLayer(layer::kDead);
        StopRoutines(kActions);
        bones->StopAll();
        // A slot is empty if no spark was ever thrown from it, and a spark that has already landed
        // is back in its pool, so both are tested before sending.
        for (const Ref<GameObject>& spark : sparks)
            if (spark && spark->IsActive()) spark->Send(msg::DismissMessage);
        stage->Send(msg::StageCueMessageB);
        AudioController::Play(sound::BossSoundDefeat);
        StartRoutine(FirstDefeatAward(stage, kBossNumber));
        // The award started above runs alongside while this routine waits for the convulsions to
        // end. The voice sounds on beat 1 and on multiples of 4.
        co_yield ConvulseRoutine(stage, [this](int beat) {
            Convulse();
            if (beat % 4 == 0 || beat == 1) AudioController::Play(sound::Boss10VoiceA);
        });

        stage->Send(msg::StageCueMessageC);
        stage->PlayFigureClip(kWhiteOut);
        for (const Message cue : {msg::StageCueMessageH, msg::StageCueMessageI, msg::Boss10FinalCueMessage})
            stage->Send(cue);
        DefeatBurst();
        // The burst just before still appears at the old place; the three convulsions that follow
        // read the new position. The end cue comes 2.6 seconds after the move (0.2 + 0.2 + 0.2 +
        // 2.0).
        SetPosition(Position().WithX(kFallenX));
        AudioController::Play(sound::Boss10VoiceB);
        co_yield Seconds{0.2f};
        for (int burst = 0; burst < 3; ++burst) {
            Convulse();
            co_yield Seconds{burst < 2 ? 0.2f : 2.0f};
        }
        stage->Send(msg::DefeatEndCueMessage);
    }

    Ref<GameObject> hero, back, front;
    Ref<HeroController> heroController;
    Ref<GameObject> swayPart, leftHitPart, rightHitPart;
    Ref<Animation> leftSide, rightSide;
    std::vector<Ref<Renderer>> glowRenderers;
    std::vector<Ref<Animation>> glowAnimations;
    Color glowColour;  ///< Its alpha is the glow's.
    Ref<GameObject> emitPoint;
    // The latest volley, one slot per spark.
    std::array<Ref<GameObject>, kSparks> sparks;

    float swayTimer = 0, swayInterval = 0, swayAngle = 0;
    bool active = false, defeated = false;
    // attackInterval serves for the first attack only and is then redrawn from attackIntervals;
    // the summon and special intervals stay as set.
    float attackTimer = 0, attackInterval = 0, summonTimer = 0, specialTimer = 0;
    FloatRange attackIntervals;
    float summonInterval = 0, specialInterval = 0;
    bool attacking = false, summoning = false, inSpecial = false;
    float soundTimer = 0, soundInterval = 0;
    // glowFading says whether a fade is running, glowFadingIn which way it goes.
    bool glowFadingIn = false, glowFading = false;
    float hitRadius = 0.1f;
    LayerMask hitLayers = kAllLayers;
    // The distance between the blows of a sweep, without a side; SideAttack adds the sign.
    float strikeStep = 0;
};

/// A spark that the Colossus hurls: it arcs out along its own tilt, and where it comes down the floor flares and
/// burns whoever stands there. Told to go, it goes out at once.
class Boss10Spark final : public Script {
public:
    static void Describe(ScriptType<Boss10Spark>& type) {
        using Self = Boss10Spark;
        type.Field("speed", &Self::speed);
        type.Field("gravity", &Self::gravity);
        type.Field("drift", &Self::drift);
        type.On(msg::SpawnedMessage, &Self::Launch);
        type.On(msg::Update, &Self::Fly);
        type.On(msg::DismissMessage, [](Self& self) { ReturnToPool(self.Object()); });
    }

private:
    // The spark's direction comes from the rotation it was spawned with, so that must be set
    // before the spawn message arrives. The depth part is dropped and the rest brought back to
    // unit length, so the tilt costs no speed; depth then gets its own drawn speed.
    void Launch() {
        const Vector3 along = Rotation() * kRight;
        velocity = Vector3{along.x, along.y, 0}.Normalized() * speed;
        velocity.z = drift.Draw();
        AudioController::Play(sound::Boss10SoundSpark);
    }

    // Gravity is applied before the move. With the default speed 1 and gravity 2, a spark thrown
    // straight up climbs for about 0.5 seconds to some 0.25 above its start, and is level with it
    // again after about 1 second.
    void Fly() {
        velocity.y -= gravity * Time::Delta();
        SetPosition(Position() + velocity * Time::Delta());
        if (Position().y > kGroundY) return;
        ReturnToPool(Object());
        // The last step usually ends below the floor, so the splash takes the spark's x and z but
        // the ground's height.
        if (const auto splash =
                Pool(pool::StagePool).Spawn(prefab::Boss10PrefabSplash, Position().WithY(kGroundY), kTilt))
            splash->Send(msg::SpawnSetupMessage);
    }

    float speed = 1, gravity = 2;
    FloatRange drift;  ///< Its speed in depth.
    Vector3 velocity;
};

}  // namespace

// Both classes sit in an unnamed namespace, so the rest of the program reaches them through this
// function; a new script in this namespace has to be added here as well.
void RegisterBoss10(ScriptRegistry& registry) {
    registry.Add<Boss10>();
    registry.Add<Boss10Spark>();
}

}  // namespace cinder
