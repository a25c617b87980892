/*
 * Plays the three special moves that a full gauge allows. TrySpecial starts the chosen one, and
 * each opens with Freeze, which slows time and raises the immunity flags, followed by Thaw. Move A
 * then runs a chain of GreatStrike blows described by Strike tables, B starts a long power-up with
 * an aura, and C hides the figure behind a storm. Each move must itself lower specialActive, then
 * grabImmune 0.2 seconds later, and reopen the action gate that Freeze closed.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_skill_effects.h"

namespace cinder {

// One blow of move A as data for GreatStrike. The tables below fill it by position, so a field put
// in anywhere but at the end shifts every value after it.
struct HeroSpecials::Strike {
    int figureClip;  ///< The flash over the HUD; 0 for none.
    bool swingsCamera;
    float slashAhead;  ///< 0 for no slash.
    float burstSize;
    float height, radiusFactor, extraRadius;
    Message damage;
    bool shakes;
    bool hurtsFromAir = true;  ///< If not, it only keeps the hero hovering at what it touches.
    bool shakeClipAfterSound = false;
    bool opensStreaks = false;  ///< Starts the four quick streaks right after its ground wave.
    bool burstsLast = false;    ///< Its burst comes after the dust and the echo of a grounded blow.
};

namespace {

enum FigureFlash { kNoFlash = 0, kFreezeFlash = 5, kFastFlash = 6, kMediumFlash = 7, kSlowFlash = 8 };

// The final false is hurtsFromAir: off the ground this blow deals no damage and only makes him
// hover if it touches something.
constexpr HeroSpecials::Strike kOpeningStrike{kNoFlash, true, 0, 0.26f, 0.08f, 2, 0, msg::DamageMessage, true, false};
constexpr HeroSpecials::Strike kLeapingStrike{kFastFlash,         true, 0.2f, 0.26f, 0.12f, 2, 0.04f,
                                              msg::DamageMessage, false};
// The first row leaves the camera alone, opens the four streaks and bursts late. The third is the
// only one with a slash and the added clip shake.
constexpr HeroSpecials::Strike kClosingStrikes[] = {
    {kMediumFlash, false, 0, 0.24f, 0.12f, 2, 0, msg::DamageMessage, true, true, false, true, true},
    {kMediumFlash, true, 0, 0.24f, 0.12f, 2, 0, msg::DamageMessageB, true},
    {kMediumFlash, true, 0.18689f, 0.24f, 0.12f, 2, 0, msg::DamageMessageB, true, true, true},
};
constexpr SoundId kVoices[] = {sound::SpecialVoiceA, sound::SpecialVoiceB, sound::SpecialVoiceC};
constexpr float kSlashHeight = 0.0708234f;

constexpr float kFreezeTimeScale = 0.11f, kFreezeRealSeconds = 1.42f;
constexpr float kPowerUpSeconds = 55, kAuraHeight = 0.2583f;
constexpr HeroEffect kStorm{.prefab = prefab::HeroPrefabSpecialForm,
                            .offset = {0.00933319f, 0.1335234f, 0.0822843f},
                            .scaleX = 1,
                            .tilted = false};

}  // namespace

void HeroSpecials::Describe(PartType<HeroSpecials> type) {
    type.On(msg::SpecialLoopSequence, &HeroSpecials::PowerUp);
    type.On(msg::SpecialStepRoutine02, &HeroSpecials::LeapingStrike);
    type.On(msg::SpecialStepRoutine03, &HeroSpecials::ClosingStrikes);
}

// Every refusal comes before the gauge is reset, so a press that starts nothing costs nothing.
void HeroSpecials::TrySpecial() {
    if (!parts.gauge.IsReady() || !hero.grounded || hero.actionLock || InPartner() || hero.skillFormActive ||
        hero.grabbed || hero.captured || hero.specialActive || hero.skillImmune || IsPlaying(clip::GetUpClip))
        return;
    parts.ledger.BeginSpecial();
    parts.gauge.Reset();
    if (Chosen(SpecialMove::A)) hero.StartRoutine(SpecialRoutineA());
    if (Chosen(SpecialMove::B)) hero.StartRoutine(SpecialRoutineB());
    if (Chosen(SpecialMove::C)) hero.StartRoutine(SpecialRoutineC());
}

Routine HeroSpecials::Freeze(PrefabName effect, float delay) {
    AudioController::Play(sound::HeroSoundSpecialStart);
    // Worked out once for the whole move. GreatStrike copies it into sweepDamage before each blow,
    // so a change of stats midway does not alter the later ones.
    hero.specialStrikeDamage = parts.stats.StrengthBonus() + hero.hitRelayDamage;
    // From here on IsImmune holds, so guarded blows are ignored while unguarded ones still land.
    // specialActive also keeps TrySpecial from starting a second move.
    hero.grabImmune = hero.specialActive = true;
    closing = false;
    hero.CloseActionGate();
    parts.slowMotion.CancelFlash();
    parts.stopper.CancelActions();
    parts.slowMotion.Dim();
    co_yield Seconds{delay};

    hero.stageState->PlayFigureClip(kFreezeFlash);
    parts.figure.ShowDrawnLook();
    hero.StartRoutine(msg::SkillAuraSequence);
    Play(clip::FlashClip);
    parts.slowMotion.Enter(kFreezeTimeScale);
    View().StrongShake();
    View().PlayEffectClipB();
    // Kept in a field because Thaw, called later by the move, has to give it back to the pool.
    freezeEffect = parts.fx.Spawn({effect, {0, 0.05f, 0}});
    freezeEffect->SetLocalScale(kOne * 0.0006f);
    // The wait is counted in slowed time: 0.11 * 1.42 is about 0.156 game seconds, which the
    // player sees as 1.42 real ones.
    co_yield Seconds{kFreezeTimeScale * kFreezeRealSeconds};
}

// Undoes the slow motion, the clip, the shake and the effect of Freeze, but not its dimming, which
// lasts until the move lifts it.
void HeroSpecials::Thaw() {
    parts.slowMotion.Leave();
    StopClip(clip::FlashClip);
    View().StopShake();
    ReturnToPool(freezeEffect);
}

void HeroSpecials::Undim() {
    // If slow motion is on again by now, the dimming is left to it.
    if (!parts.slowMotion.IsOn()) parts.slowMotion.Undim();
}

Routine HeroSpecials::SpecialRoutineA() {
    co_yield Freeze(prefab::HeroPrefabSpecialA, 0);
    hero.stageState->PlayFigureClip(kFastFlash);
    Thaw();
    AudioController::Play(sound::HeroSoundSpecialA);
    parts.figure.CancelPutAway();
    parts.figure.Draw();
    GreatStrike(kOpeningStrike, [this] {
        Play(clip::StepTwoStrikeClip);
        hero.StartRoutine(CrossSlashes());
    });
    // Counted from the opening blow, the leap starts at 0.17 seconds and strikes at 0.47, and the
    // closing strikes begin at 0.67.
    co_yield Seconds{0.17f};
    hero.StartRoutine(msg::SpecialStepRoutine02);
    co_yield Seconds{0.5f};
    hero.StartRoutine(msg::SpecialStepRoutine03);
}

void HeroSpecials::Pose(ClipName pose) {
    parts.figure.CancelPutAway();
    parts.figure.Draw();
    Play(pose);
}

void HeroSpecials::GreatStrike(const Strike& strike, const std::function<void()>& atItsClip) {
    hero.sweepDamage = hero.specialStrikeDamage;
    if (strike.figureClip != kNoFlash) hero.stageState->PlayFigureClip(strike.figureClip);
    View().Shake();
    hero.StartRoutine(hero.skillEffects->GroundWaveRoutineB());
    if (strike.opensStreaks) hero.StartRoutine(FourStreaks());
    if (strike.swingsCamera && hero.FacesRight())
        View().PlayEffectClipD();
    else if (strike.swingsCamera)
        View().PlayEffectClipC();
    if (strike.slashAhead > 0)
        Streak(prefab::HeroPrefabSpecialSlash, {strike.slashAhead, kSlashHeight, 0}, 35, kOne * 1.1f);

    if (!strike.burstsLast) Burst(strike.burstSize);
    // The caller's clip starts after an early burst and before the sounds. The closing strikes
    // pass no callback, hence the test.
    if (atItsClip) atItsClip();
    AudioController::Play(sound::SwingSound);
    if (strike.shakeClipAfterSound) View().ShakeClipC();
    // The 3 is the length of kVoices and has to change with it.
    AudioController::Play(kVoices[Random::Range(0, 3)]);
    parts.striker.GroundExtras();
    if (strike.burstsLast) Burst(strike.burstSize);

    HeroCast cast = parts.striker.Blade(strike.height);
    // A blade radius of 0.1 with factor 2 and 0.04 extra would give 0.24.
    cast.radius = cast.radius * strike.radiusFactor + strike.extraRadius;
    cast.distance *= 1.5f;
    const HeroBlow blow{.amount = hero.sweepDamage, .onGround = strike.damage, .shakes = strike.shakes, .burns = true};
    if (hero.grounded || strike.hurtsFromAir)
        parts.striker.Strike(cast, blow);
    else if (parts.striker.Touches(cast))
        parts.jumps.Hover();
    parts.figure.KeepWeaponOut();
}

void HeroSpecials::Burst(float size) {
    const Ref<GameObject> burst = parts.fx.Spawn({prefab::HeroPrefabSpecialBurst, {0.15f, 0.128f, 0.08f}});
    // The x scale runs against Facing, the opposite of Streak, so the two cannot share one scale.
    burst->SetLocalScale(Vector3{-Facing(), 1, 1} * size);
    burst->Send(hero.FacesRight() ? msg::FlipMessageB : msg::FlipMessageA);
}

void HeroSpecials::Streak(PrefabName prefab, Vector3 offset, float roll, Vector3 scale) {
    parts.fx.Spawn({.prefab = prefab, .offset = offset, .roll = roll})->SetLocalScale(scale.WithX(scale.x * Facing()));
}

// Runs as a routine of its own so that the second slash can follow 0.05 seconds later without
// holding up the blow.
Routine HeroSpecials::CrossSlashes() {
    constexpr Vector3 kScale{0.6f, 1.2f, 1.2f};
    Streak(prefab::HeroPrefabSpecialCross, {0, 0.03f, 0}, -83, kScale);
    co_yield Seconds{0.05f};
    Streak(prefab::HeroPrefabSpecialCross, {0.324f, 0.089f, 0.078f}, 83, kScale);
}

Routine HeroSpecials::LeapingStrike() {
    Play(clip::AirStrikeClip);
    co_yield Seconds{0.3f};
    hero.skillEffects->CountUseA();
    GreatStrike(kLeapingStrike, [this] {
        SetSpeed(clip::LandingStrikeClip, 0.6f);
        Play(clip::LandingStrikeClip);
        SendFacingMessageA();
    });
    // Reopens the gate for the whole of move A, as ClosingStrikes does not. This step must
    // therefore get past its 0.3-second wait before it is stopped.
    hero.OpenActionGate();
    co_yield Seconds{0.4f};
    Play(clip::StandClip);
}

Routine HeroSpecials::ClosingStrikes() {
    // The leap would play StandClip at 0.87 seconds, over the launcher pose started here at 0.67,
    // so it is cut first.
    hero.StopRoutine(msg::SpecialStepRoutine02);
    StopClip(clip::LandingStrikeClip);
    Pose(clip::LauncherClip);
    co_yield Seconds{0.24f};
    GreatStrike(kClosingStrikes[0]);
    co_yield Seconds{0.09f};
    Pose(clip::StepFiveClipB);
    co_yield Seconds{0.12f};
    GreatStrike(kClosingStrikes[1]);
    co_yield Seconds{0.42f};
    GreatStrike(kClosingStrikes[2]);
    co_yield Seconds{0.01f};
    // Raised before the follow sequence starts, and held for 0.19 + 0.22 + 0.2 = 0.61 seconds,
    // until the immunity ends with it.
    closing = true;
    hero.StartRoutine(msg::SpecialFollowSequenceA);
    co_yield Seconds{0.19f};
    co_yield Seconds{0.22f};
    Undim();
    hero.specialActive = false;
    Play(clip::StandClip);
    co_yield Seconds{0.2f};
    hero.grabImmune = closing = false;
}

// The streaks come at 0, 0.04, 0.08 and 0.12 seconds, each turned further round the hero, with the
// slash last.
Routine HeroSpecials::FourStreaks() {
    constexpr float kBeat = 0.04f;
    Streak(prefab::HeroPrefabSpecialCross, {0.189f, 0.01f, -0.02f}, 0, kOne);
    co_yield Seconds{kBeat};
    Streak(prefab::HeroPrefabSpecialCross, {0.222f, 0.196f, 0.082f}, 90, kOne);
    co_yield Seconds{kBeat};
    Streak(prefab::HeroPrefabSpecialCross, {-0.038f, 0.258f, 0.1066f}, 180, kOne);
    co_yield Seconds{kBeat};
    Streak(prefab::HeroPrefabSpecialSlash, {0.25689f, kSlashHeight, 0}, 35, kOne);
}

Routine HeroSpecials::SpecialRoutineB() {
    co_yield Freeze(prefab::HeroPrefabSpecialB, 0.01f);
    hero.stageState->PlayFigureClip(kSlowFlash);
    co_yield Seconds{kFreezeTimeScale * 0.05f};
    Thaw();
    hero.StartRoutine(View().PulseRoutine());
    View().SpawnCameraEffect();
    AudioController::Play(sound::HeroSoundSpecialB);
    EndPowerUp();  // one still running gives way: its aura, no longer held, would stay on the hero for good
    // A routine of its own, so the power-up outlasts the cast and can be stopped by name without
    // touching this one.
    hero.StartRoutine(msg::SpecialLoopSequence);
    Play(clip::CastClip);
    co_yield Seconds{Length(clip::CastClip)};
    Play(clip::StandClip);
    hero.OpenActionGate();
}

Routine HeroSpecials::PowerUp() {
    hero.specialActive = false;
    // poweredUp stands for the whole effect, poweringUp only for the first 0.2 seconds, while the
    // immunity from Freeze is still on.
    poweredUp = poweringUp = true;
    parts.slowMotion.Undim();
    co_yield Seconds{0.15f};
    hero.skillEffects->SkillB();
    aura = Instantiate(prefab::HeroResourceAura, hero.Position().WithY(kAuraHeight));
    auraHum = AudioController::Play(sound::SpecialLoopSound);
    co_yield Seconds{0.05f};
    hero.grabImmune = poweringUp = false;
    hero.skillEffects->CountUseB();
    // The two waits above have used up 0.15 + 0.05 seconds, so 54.8 remain of the 55.
    co_yield Seconds{kPowerUpSeconds - 0.2f};
    EndPowerUp();
}

void HeroSpecials::EndPowerUp() {
    hero.StopRoutine(msg::SpecialLoopSequence);
    // Cut short before it lifts the special's immunity, the hero would stay out of harm's reach for good.
    if (poweringUp) hero.grabImmune = false;
    poweredUp = poweringUp = false;
    SilencePowerUp();
    // There is no aura if the power-up was stopped in its first 0.15 seconds, or if move B found
    // none running. In that case no end message is sent and no end sound plays.
    if (!aura) return;
    aura->Send(msg::SpecialEffectEndMessage);
    // Forgotten once told to end, so a second call stops at the test above.
    aura = {};
    AudioController::Play(sound::SpecialEffectEndSound);
}

// Catches a power-up whose routine was stopped by name from elsewhere: EndPowerUp did not run
// then, and the aura and its hum would go on.
void HeroSpecials::SettleStoppedPowerUp() {
    if (poweredUp && !hero.IsRunning(msg::SpecialLoopSequence)) EndPowerUp();
}

Routine HeroSpecials::SpecialRoutineC() {
    co_yield Freeze(prefab::HeroPrefabSpecialA, 0.01f);
    hero.stageState->PlayFigureClip(kSlowFlash);
    Thaw();
    hero.StartRoutine(View().PulseRoutine());
    parts.motor.FaceInput();
    parts.input.comboTimer = 0;
    hero.specialTickOn = hero.noLunge = true;
    Play(clip::SpinClip);
    AudioController::Play(sound::HeroSoundSpecialC);
    hero.StartRoutine(hero.skillEffects->BurnFieldRoutine());
    // He stays hidden for 1 + 1.8 + 0.2 = 3 seconds. Nothing else in this routine shows him again,
    // so it has to reach the matching call below.
    parts.figure.SetRendered(false);
    const Ref<GameObject> storm = parts.fx.Spawn(kStorm);
    co_yield Seconds{1};
    hero.skillEffects->CountUseC();
    co_yield Seconds{1.8f};
    // The ticking stops 0.2 seconds before the storm is taken away and the figure returns.
    hero.specialTickOn = false;
    co_yield Seconds{0.2f};

    Undim();
    ReturnToPool(storm);
    parts.figure.SetRendered(true);
    Play(clip::SkillRecoverClip);
    co_yield Seconds{Length(clip::SkillRecoverClip)};
    Play(clip::StandClip);
    // Immunity outlasts the special by 0.2 seconds through grabImmune, and only then does the gate
    // open.
    hero.specialActive = hero.noLunge = false;
    co_yield Seconds{0.2f};
    hero.grabImmune = false;
    hero.OpenActionGate();
}

}  // namespace cinder
