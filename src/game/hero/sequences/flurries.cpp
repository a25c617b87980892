/*
 * Runs quick series of slashes in which only some of the beats do damage. The air, ground and
 * finisher flurries share `Begin`, which lifts the hero into the flurry, and `Slashes`, which
 * steps through a table of beats in the look of a `Style`. `FinisherFlurry` goes through its own
 * ending as well, with `ClosingBurst` and `Skid`, and finally lifts the immunity that the finisher
 * had set. The ground flurry hands over to the landing sequence instead.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_skill_effects.h"
#include "game/hero/player_energy.h"

namespace cinder {

struct HeroFlurries::Style {
    PrefabName slashes[3], burst;
    Message glow, strongGlow;
    Message flash;
    SoundId cry;
    // Replaces the wait of the last beat but one in a ground flurry.
    float lastGroundWait;
};

struct HeroFlurries::Beat {
    // Index into both `Style::slashes` and `kSlashLives`, so it must stay within 0 to 2.
    int slash;
    bool strikes;
    // Pause after the beat; at 0 the next beat comes in the same frame.
    float wait;
};

namespace {

constexpr float kShort = 0.0195f, kLong = 0.039f;

constexpr HeroFlurries::Style kFirstStyle{
    {prefab::HeroPrefabSkillA1, prefab::HeroPrefabSkillA2, prefab::HeroPrefabSkillA3},
    prefab::HeroPrefabSkillA4,
    msg::GroundFxMessage,
    msg::GroundFxMessageB,
    msg::SkillStartMessage,
    sound::AirSkillSound,
    kLong};
constexpr HeroFlurries::Style kThirdStyle{
    {prefab::HeroPrefabSkillC1, prefab::HeroPrefabSkillC2, prefab::HeroPrefabSkillC3},
    prefab::HeroPrefabSkillC4,
    msg::SpecialCFxMessage,
    msg::SpecialCFxMessage,
    msg::DamageShownMessage,
    sound::HeroSoundAirSkillC,
    0.015f};

// Three of the eight beats strike. In the first style the waits come to 0.156 s, in the third to
// 0.132 s because of its shorter `lastGroundWait`.
constexpr HeroFlurries::Beat kGroundBeats[] = {
    {0, true, kShort},  {2, false, kShort}, {1, false, kLong}, {2, true, 0},
    {0, false, kShort}, {2, false, kShort}, {1, true, kLong},  {2, false, 0},
};
constexpr HeroFlurries::Beat kAirBeats[] = {
    {0, true, kShort}, {2, false, kShort}, {1, true, kLong},  {2, true, 0},       {0, true, kShort}, {2, false, kShort},
    {1, true, kLong},  {2, true, 0},       {0, true, kShort}, {2, false, kShort}, {1, true, kLong},  {2, true, 0},
};

constexpr Vector3 kSlashOffset{0.06f, 0.1f, 0};
constexpr float kSlashLives[] = {0.55f, 0.6f, 0.7f};
constexpr float kPlungeGravity = 110;

}  // namespace

void HeroFlurries::Describe(PartType<HeroFlurries> type) {
    type.On(msg::AirFollowSequenceA, [](HeroFlurries& self) { return self.AirFlurry(&kFirstStyle); });
    type.On(msg::AirFollowSequenceB, [](HeroFlurries& self) { return self.AirFlurry(&kThirdStyle); });
    type.On(msg::ChargeFollowSequence, &HeroFlurries::GroundFlurry);
}

// Compares addresses, so callers must pass the style tables themselves and never a copy.
bool HeroFlurries::IsFeint(const Style& style) const { return &style == &kThirdStyle && hero.releasePending; }

void HeroFlurries::Begin(const Style& style) {
    Play(clip::AirSkillClip);
    parts.motor.verticalSpeed = 0;
    hero.grounded = false;
    hero.SendRequired(style.flash);
    AudioController::Play(style.cry);
}

// Asks `IsFeint` again at each striking beat, so a change of `releasePending` midway counts for
// the rest.
Routine HeroFlurries::Slashes(const Style* style, std::span<const Beat> beats, Message glow, float lastWait) {
    for (const Beat& beat : beats) {
        parts.fx.Spawn({style->slashes[beat.slash], kSlashOffset, kSlashLives[beat.slash], 1, false});
        parts.fx.Glow(kSlashOffset, glow);
        if (beat.strikes && !IsFeint(*style)) {
            parts.spin.SweepBothSides(msg::DamageMessageB);
            parts.striker.BackSweep(msg::DamageMessageB);
        }
        // `end()[-2]` is the last beat but one, so a table needs at least two beats. The last one
        // has a wait of 0, which makes this the final pause of the flurry.
        if (beat.wait > 0) co_yield Seconds{&beat == &beats.end()[-2] ? lastWait : beat.wait};
    }
}

Routine HeroFlurries::AirFlurry(const Style* style) {
    if (!IsFeint(*style)) hero.energy->SpendA();
    parts.figure.DrawAfresh();
    parts.motor.airSkillActive = true;
    // `Begin` stops the vertical movement, and this gravity then pulls him down from rest.
    parts.motor.gravity = kPlungeGravity;
    Begin(*style);
    co_yield Slashes(style, kAirBeats, style->strongGlow, kLong);
}

Routine HeroFlurries::GroundFlurry() {
    // With neither move chosen it leaves before anything is interrupted or spent.
    if (!Chosen(SpecialMove::A) && !Chosen(SpecialMove::C)) co_return;
    const Style* style = Chosen(SpecialMove::A) ? &kFirstStyle : &kThirdStyle;
    parts.stopper.Interrupt(stop::kOnAirMove);
    parts.figure.ShowDrawnLook();
    // Before the `IsFeint` test below, which reads the flag: set later, the feint would cost
    // energy.
    if (style == &kThirdStyle && hero.holdB) hero.releasePending = true;
    if (!IsFeint(*style)) hero.energy->SpendA();
    Begin(*style);
    co_yield Slashes(style, kGroundBeats, style->glow, style->lastGroundWait);
    parts.motor.airSkillActive = true;
    hero.StartRoutine(msg::LandingSequence);
}

// The flurry at the end of `LiftAndSlam`. It spends no energy, unlike the other two.
Routine HeroFlurries::FinisherFlurry() {
    constexpr float kChargeSpeed = 0.7f;
    parts.stopper.Interrupt(stop::kOnAirMove);
    parts.figure.ShowDrawnLook();
    SetSpeed(clip::ChargeClip, kChargeSpeed);
    Play(hero.grounded ? clip::ChargeClip : clip::AirChargeClip);
    // A clip slowed to 0.7 lasts longer by the same factor: 0.7 s of clip takes 1 s.
    co_yield Seconds{Length(clip::ChargeClip) / kChargeSpeed};

    parts.motor.airSkillActive = true;
    Begin(kFirstStyle);
    co_yield Slashes(&kFirstStyle, kGroundBeats, kFirstStyle.glow, kLong);

    parts.stats.ComputeHeroStats();
    ClosingBurst(SpecialMove::A);
    hero.skillEffects->GroundBurst();
    Skid(clip::SkillRecoverClip);
    parts.skills.EndChannel();
    parts.stopper.Stop(stop::kOnLanding);
    parts.motor.DropAirState();
    co_yield Seconds{Length(clip::SkillRecoverClip)};
    Play(clip::StandClip);
    // `LiftAndSlam` ends without this call, so a flurry stopped before here would leave the hero
    // immune.
    parts.finishers.EndImmunity();
}

// Any move other than A gets the third style.
void HeroFlurries::ClosingBurst(SpecialMove special) {
    const Style& style = special == SpecialMove::A ? kFirstStyle : kThirdStyle;
    parts.fx.Spawn({style.burst, kSlashOffset, 0.6f, 1});
    parts.fx.Glow(kSlashOffset, style.strongGlow);
}

void HeroFlurries::Skid(ClipName pose) {
    SendFacingMessageB();
    parts.motor.airSkillActive = false;
    parts.figure.ClearClipFlag(doing::kFlurry);
    // Takes away the speed of the dash, so that the pose plays on the spot.
    hero.moveVector.x = 0;
    Play(pose);
    if (!InPartner()) SendFacingMessageA();
}

}  // namespace cinder
