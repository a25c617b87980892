/*
 * Drives the hero's model: its clip settings, the flags that say what the playing clips amount to,
 * and the weapon's place in hand or scabbard. SetUp must come first, because the other methods use
 * the animator and child objects it finds. SheatheWhenRested counts the rest while the weapon is
 * out and starts PutAway, which ends in Sheathe; drawing the weapon restarts that count.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/costume_look.h"
#include "platform/bones/figure.h"

namespace cinder {
namespace {

constexpr float kFootDownHeight = 97;
constexpr float kReachScabbardSeconds = 0.25f;

struct ClipSetting {
    ClipName name;
    float value;
};
// Set outright rather than as factors of each clip's own speed, which our figures all leave at 1.
constexpr ClipSetting kClipSpeeds[] = {
    {clip::ChargeStartClip, HeroFigure::kChargeSpeed},
    {clip::ChargeClip, HeroFigure::kChargeSpeed},
    {clip::AirChargeClip, HeroFigure::kChargeSpeed},
    {clip::RunClip, 1.05f},
    {clip::StepFourGroundClip, 1.15f},
    {clip::StepFourClip, 1.15f},
    {clip::HurtFrontClip, 1.15f},
    {clip::HurtBackClip, 1.15f},
    {clip::FlashClip, 10},
};
constexpr ClipSetting kFrameRates[] = {
    {clip::ChargeWindupClip, 120}, {clip::SpinClip, 120},     {clip::StepTwoClip, 155},
    {clip::StepThreeClip, 270},    {clip::StepTwoClipC, 155}, {clip::AirStrikeClip, 160},
};

/// These raise no clip flag, so idle and run go on beneath them.
constexpr ClipName kOverlayClips[] = {clip::PutAwayClip,  clip::GetUpClip,        clip::GrabbedClip,
                                      clip::CapturedClip, clip::CapturedLoopClip, clip::PairClipA,
                                      clip::PairClipB,    clip::StageClipD,       clip::StageClipE};

// The list only refers to its clips. They last because the groups are braced straight into a
// static table.
struct ClipGroup {
    unsigned flag;
    std::initializer_list<ClipName> clips;
};
// Flags add up over all groups with a clip playing, and one clip may raise two: the landing strike
// counts as a dive and as its landing, so a test for the dive alone matches it too.
const ClipGroup kClipGroups[] = {
    {doing::kStepOne, {clip::ClipName02, clip::StepOneStrikeClip, clip::StepOneClipA, clip::StepOneClipB}},
    {doing::kStepTwo, {clip::StepTwoClip, clip::StepTwoStrikeClip, clip::StepTwoClipC, clip::StepTwoClipB}},
    {doing::kStepThree, {clip::StepThreeClip, clip::StepThreeStrikeClip, clip::StepThreeClipB}},
    {doing::kStepFour, {clip::StepFourGroundClip, clip::StepFourClip}},
    {doing::kHeavy, {clip::HeavyStrikeClip}},
    {doing::kStabs, {clip::StepEightClip, clip::StepEightStrikeClip}},
    {doing::kLauncher, {clip::LauncherClip, clip::StepFiveClipB}},
    {doing::kAirWheel, {clip::AirWheelClip}},
    {doing::kSpin,
     {clip::ChargeWindupClip, clip::ChargeHoldClip, clip::SpinClip, clip::SweepClipB, clip::SkillRecoverClip}},
    {doing::kDive, {clip::JumpStrikeClip, clip::AirStrikeClip}},
    {doing::kDive | doing::kDiveLanding, {clip::LandingStrikeClip}},
    {doing::kFlurry, {clip::AirSkillClip}},
    {doing::kSkill,
     {clip::ChargeStartClip,  clip::ChargeClip,      clip::CastClip,     clip::SkillClipA,   clip::AirChargeClip,
      clip::AirAttackClip,    clip::SheatheClip,     clip::SheatheClipB, clip::SkillClipB,   clip::SkillClipC,
      clip::RiseClip,         clip::GrabClip,        clip::MountClip,    clip::GrabHoldClip, clip::PummelClip,
      clip::MountStrikeClip,  clip::MountFinishClip, clip::LiftClipA,    clip::LiftClipB,    clip::LiftClipC,
      clip::OverheadThrowClip}},
    {doing::kFlinch, {clip::HurtFrontClip, clip::HurtBackClip}},
    {doing::kEvade, {clip::DodgeClip, clip::FlashClip}},
};

}  // namespace

void HeroFigure::Describe(PartType<HeroFigure> type) { type.On(msg::HeroPutAwayRoutine, &HeroFigure::PutAway); }

void HeroFigure::SetUp() {
    // The model is found first, since the lunge, the foot marker and the animator are all looked
    // up through it.
    hero.modelTransform = hero.FindChild(object::ModelChild);
    hero.modelTransform->SetLocalPosition({});
    lungeScale = hero.modelTransform->FindChild(object::LungeChildName);
    footMarker = hero.modelTransform->FindChild(object::FootChildName);
    animator = hero.modelTransform->Get<BoneAnimation>();

    for (const ClipSetting& setting : kClipSpeeds) SetSpeed(setting.name, setting.value);
    for (const ClipSetting& setting : kFrameRates) animator->State(setting.name).frameRate = setting.value;
    for (ClipName name : kOverlayClips) animator->State(name).layer = 1;
    ShowSheathedLook();
    OpenSwordHand();
}

void HeroFigure::SetRendered(bool rendered) { hero.modelTransform->Get<Figure>()->SetEnabled(rendered); }

void HeroFigure::SetShown(bool shown) {
    SetRendered(shown);
    hero.Send(shown ? msg::IntroWalkMessage : msg::ModelHiddenMessage);
}

void HeroFigure::RunningEffects() {
    // Every flag counts as busy here except the air wheel and the flinch.
    const bool busy = Doing(doing::kAnything & ~(doing::kAirWheel | doing::kFlinch)) || IsPlaying(clip::BlockingClipA);
    if (!hero.grounded || !IsPlaying(clip::RunClip) || busy || !hero.modelVisible || IsHeld()) return;

    // Counts only while the hero runs, so a run broken off halfway to a puff of dust resumes the
    // same wait.
    runFxTimer += Time::Delta();
    if (runFxTimer >= runFxInterval) {
        runFxTimer = 0;
        runFxInterval = Random::Range(0.19f, 0.25f);
        parts.fx.KickUpDust();
    }
    // A step sounds once, as the marker comes down: going from 98 to 97 plays it, and staying at
    // 90 does not. The last state is kept while the hero is not running.
    const bool wasUp = footUp;
    footUp = footMarker->LocalPosition().y > kFootDownHeight;
    if (wasUp && !footUp) AudioController::Play(sound::LandingSound);
}

void HeroFigure::UpdateClipFlags() {
    // The flags are rebuilt from nothing, so one removed by ClearClipFlag returns at the next call
    // if its clip still plays. A special or a skill's immunity counts as evading with no clip at
    // all.
    clipFlags = hero.specialActive || hero.skillImmune ? doing::kEvade : 0u;
    for (const ClipGroup& group : kClipGroups)
        if (IsPlayingAny(group.clips)) clipFlags |= group.flag;
}

void HeroFigure::StandOrFall(ClipName stand) { Play(hero.grounded ? stand : clip::FallClip); }

void HeroFigure::ShowBones(bool drawn) {
    animator->SetBoneVisible(object::DrawnBoneA, drawn);
    animator->SetBoneVisible(object::DrawnBoneC, drawn);
    animator->SetBoneVisible(object::WeaponBoneA, !drawn);
    animator->SetBoneVisible(object::WeaponBoneC, !drawn);
    // This pair is apart from the others because a costume that keeps its sheath never has either
    // of the two hidden here: once each look has been shown, both stay visible.
    animator->SetBoneVisible(drawn ? object::DrawnBoneB : object::WeaponBoneB, true);
    if (!KeepsSheath(hero.costume)) animator->SetBoneVisible(drawn ? object::WeaponBoneB : object::DrawnBoneB, false);
}

void HeroFigure::CloseSwordHand() { animator->SwapArt(object::SwordArmBone, {}); }

void HeroFigure::OpenSwordHand() { animator->SwapArt(object::SwordArmBone, sprite::HeroOpenHand); }

// Restarts the rest as well. Otherwise a weapon drawn again 4.9 seconds into a 5-second rest would
// be put away a moment later.
void HeroFigure::TakeOut() {
    ShowDrawnLook();
    hero.weaponDrawn = true;
    KeepWeaponOut();
}

// Nothing swaps the skill's bone art, so neither drawing nor the skills and combo steps put it back.
void HeroFigure::Draw() {
    TakeOut();
    CloseSwordHand();
}

void HeroFigure::DrawAfresh() {
    TakeOut();
    // TakeOut does not touch the delay, so without this line the endless wait set by ShowOffWeapon
    // would go on.
    sheatheDelay = kSheatheDelay;
}

void HeroFigure::Sheathe() {
    ShowSheathedLook();
    OpenSwordHand();
    hero.weaponDrawn = false;
    sheatheDelay = kSheatheDelay;
    sheatheTimer = 0;
}

void HeroFigure::CancelPutAway() {
    // Stopping the clip alone would not do: a routine still in its quarter-second wait would go on
    // to sheathe the weapon.
    hero.StopRoutine(msg::HeroPutAwayRoutine);
    StopClip(clip::PutAwayClip);
    KeepWeaponOut();
}

void HeroFigure::SheatheWhenRested() {
    if (!hero.weaponDrawn) return;
    // The count goes on while something below bars the put-away. If the hero is held from 4 to 7
    // seconds into a 5-second rest, it starts as soon as he is let go.
    sheatheTimer += Time::Delta();
    if (sheatheTimer < sheatheDelay || Doing(doing::kSpin) || hero.actionLock || IsHeld() ||
        IsPlayingAny({clip::DashClip, clip::FallClip, clip::BlockingClipA, clip::SkillEndClip}))
        return;
    hero.StartRoutine(msg::HeroPutAwayRoutine);
    // The weapon still counts as drawn until the routine reaches Sheathe, 0.25 seconds later.
    // Without this reset the routine would be started again on each step until then.
    sheatheTimer = 0;
}

Routine HeroFigure::PutAway() {
    Play(clip::PutAwayClip);
    // The bones change only after this wait, when the hand has reached the scabbard.
    co_yield Seconds{kReachScabbardSeconds};
    AudioController::Play(sound::SheatheSound);
    Sheathe();
}

Routine HeroFigure::ShowOffWeapon() {
    constexpr float kNever = 1e10f;
    // The put-away clip serves for drawing too: only what happens once the hand arrives differs.
    Play(clip::PutAwayClip);
    co_yield Seconds{kReachScabbardSeconds};
    TakeOut();
    // No rest gets this long, so the weapon stays out until Sheathe or DrawAfresh sets the delay
    // back to 5.
    sheatheDelay = kNever;
}

}  // namespace cinder
