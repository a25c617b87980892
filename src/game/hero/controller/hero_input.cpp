/*
 * Turns button, key and stick state into attack routines, timed against the attack that is
 * playing. A press is filtered first, then looked up in the window table for its direction: too
 * early, it sets a bit in `queued`; late enough, it starts the next routine at once. Each frame
 * under the player's control advances `comboTimer` and carries out queued presses whose time has
 * come. Timer and queue are reset together, since both are measured against the current attack.
 * The buttons must be found before they are polled or a cooldown is shown.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/input/directional_joystick.h"
#include "game/widgets/hud_interfaces.h"
#include "platform/engine/input.h"

namespace cinder {

struct HeroInput::Window {
    // One matching clip bit is enough for the row to apply.
    unsigned during;
    // Seconds on `comboTimer`: after this a press acts at once, before it the press is queued.
    float closesAt;
    // Settles a press at exactly `closesAt`: queued if true, ignored if false.
    bool queuesAtClose;
    unsigned queue;
    Message next;
};

namespace {

// One bit for each kind, so presses of different kinds can wait side by side in `queued`.
enum Queue : unsigned { kPlain = 1, kUpward = 2, kDownward = 4 };

// A tap 0.1 s into step one is queued and let out at 0.19 by `kReleases`; a tap at 0.18 is past
// 0.17 and starts ComboStepRoutine02 at once.
constexpr HeroInput::Window kTapWindows[] = {
    {doing::kStepOne, 0.17f, true, kPlain, msg::ComboStepRoutine02},
    {doing::kStepTwo, 0.2f, true, kPlain, msg::ComboStepRoutine03},
    {doing::kStepThree, 0.2f, true, kPlain, msg::ComboStepRoutine04},
    {doing::kHeavy, 0.42f, false, kPlain, msg::ComboStepRoutine08},
};
constexpr HeroInput::Window kUpWindows[] = {
    {doing::kStepOne, 0.17f, true, kUpward, msg::ComboStepRoutine05},
    {doing::kStepTwo, 0.2f, false, kUpward, msg::ComboStepRoutine05},
    {doing::kStepThree, 0.2f, true, kUpward, msg::ComboStepRoutine05},
    {doing::kStepFour, 0.38f, false, kUpward, msg::ComboStepRoutine05},
    {doing::kHeavy | doing::kStabs, 0.48f, false, kUpward, msg::ComboStepRoutine05},
    {doing::kDiveLanding, 0.1f, false, kUpward, msg::ComboStepRoutine05},
};
// In the first three steps a downward press counts as a plain tap and carries the chain on; the
// rows after them branch downward.
constexpr HeroInput::Window kDownWindows[] = {
    kTapWindows[0],
    kTapWindows[1],
    kTapWindows[2],
    {doing::kHeavy, 0.42f, false, kDownward, msg::ComboStepRoutine08},
    {doing::kStepFour, 0.38f, false, kDownward, msg::ComboStepRoutine08},
    {doing::kDiveLanding, 0.1f, false, kDownward, msg::ComboStepRoutine09},
};
constexpr float kStepFourWindow = 0.38f;

/// When a queued press is carried out.
struct Release {
    Queue queue;
    unsigned during;
    float at;
    Message next;
    bool canLaunch = false;  ///< Holding up turns it into the launcher.
    bool past = false;       ///< Only once `at` has gone by, not at it.
    bool airOnly = false;    ///< On the ground only an open follow-up window carries it out.
};
constexpr Release kReleases[] = {
    {kPlain, doing::kStepOne, 0.19f, msg::ComboStepRoutine02, true},
    {kPlain, doing::kStepTwo, 0.2f, msg::ComboStepRoutine03, true},
    {kPlain, doing::kStepThree, 0.2f, msg::ComboStepRoutine04, true},
    {kPlain, doing::kHeavy, 0.42f, msg::ComboStepRoutine08, true, true},
    {kPlain, doing::kDiveLanding, 0.1f, msg::ComboStepRoutine09, false, true},
    {kPlain, doing::kStepFour, kStepFourWindow, msg::HeroDiveRoutine, false, false, true},
    {kUpward, doing::kStepOne, 0.19f, msg::ComboStepRoutine05},
    {kUpward, doing::kStepTwo | doing::kStepThree, 0.2f, msg::ComboStepRoutine05},
    {kUpward, doing::kStepFour, kStepFourWindow, msg::ComboStepRoutine05},
    {kUpward, doing::kStabs | doing::kHeavy, 0.48f, msg::ComboStepRoutine05},
    {kUpward, doing::kDiveLanding, 0.1f, msg::ComboStepRoutine05},
    {kDownward, doing::kHeavy, 0.42f, msg::ComboStepRoutine08, false, true},
    {kDownward, doing::kStepFour, kStepFourWindow, msg::ComboStepRoutine08},
    {kDownward, doing::kDiveLanding, 0.1f, msg::ComboStepRoutine09},
};

struct JumpWindow {
    unsigned during;
    float opensAt;
};
// An attack with no row here holds no jump back.
constexpr JumpWindow kJumpWindows[] = {
    {doing::kStepOne, 0.15f},
    {doing::kStepTwo | doing::kStepThree | doing::kStabs, 0.22f},
    {doing::kStepFour | doing::kHeavy, 0.42f},
    {doing::kLauncher, 0.3f},
    {doing::kSkill, 0.26f},
};

// Degrees to either side of straight up or down, so each cone is 65 wide.
constexpr float kStickCone = 32.5f;

}  // namespace

void HeroInput::FindButtons() {
    attackButton = Require(tag::ActionButtonTagA)->Get<HeroButton>();
    dodgeButton = Require(tag::ActionButtonTagB)->Get<CooldownButton>();
    skillButton = Require(tag::ActionButtonTagC)->Get<HeroButton>();
}

void HeroInput::Cheats() {
    constexpr int kExperiencePerFrame = 200;
    if (Input::GetKeyDown(key::FillGaugeKey)) parts.gauge.Fill();
    if (Input::GetKey(key::ExperienceKey)) parts.stats.AddExperience(kExperiencePerFrame);
}

void HeroInput::PollButtons() {
    constexpr float kReleaseInterval = 0.2f;
    const std::pair<Key, Ref<HeroButton>> shortcuts[] = {
        {key::SkillKey, dodgeButton.As<HeroButton>()}, {key::AttackKey, attackButton}, {key::ActionKeyC, skillButton}};
    const bool live = hero.joystick->stickEnabled;
    for (const auto& [shortcut, button] : shortcuts) {
        if (live && Input::GetKeyDown(shortcut)) button->Press();
        // Also during a pause: a plainly wrong result mended, a key let go there would count as held after it.
        if (Input::GetKeyUp(shortcut)) button->Release();
    }
    // The timer stands still while the controls are live; while they are dead, the release repeats
    // about every 0.2 s.
    if (!live && (buttonReleaseTimer += Time::Delta()) >= kReleaseInterval) {
        // A button that was held when the controls were hidden hears no release.
        for (const auto& shortcut : shortcuts) shortcut.second->Release();
        buttonReleaseTimer = 0;
    }
    if (hero.holdA) hero.holdTimeA += Time::Delta();
    if (hero.holdB) hero.holdTimeB += Time::Delta();
}

// The timer moves first, so a queued press whose time falls in this frame goes out before a
// locomotion clip is chosen. Inside a partner or in the skill form the combo clock stands still.
void HeroInput::TakeControl() {
    if (InPartner()) {
        if (!parts.link.IsPartnerBusy()) parts.motor.UpdateFacing();
    } else if (!hero.skillFormActive) {
        comboTimer += Time::Delta();
        parts.spin.HoldCheck();
        ComboAdvance();
        parts.motor.SelectLocomotionClip();
        if (!IsHeld()) parts.motor.UpdateFacing();
    }
}

void HeroInput::ShowCooldown(float seconds) { dodgeButton->StartCooldown(seconds); }

void HeroInput::RestartCombo(bool keepsUpward) {
    // Plain and upward queued together are 3; keeping upward, 3 & 2 leaves 2.
    queued &= keepsUpward ? unsigned{kUpward} : 0u;
    comboTimer = 0;
}

bool HeroInput::HasQueuedUpward() const { return queued & kUpward; }

// Step one at 0.1 s is under 0.15 and blocks the jump; at 0.15 it no longer does. If several rows
// match, one that is still too young is enough.
bool HeroInput::IsTooEarlyToJump() const {
    for (const JumpWindow& window : kJumpWindows)
        if (Doing(window.during) && comboTimer < window.opensAt) return true;
    return false;
}

// Angle 0 is straight up. A centred stick is neither up nor down, whatever its angle says. The
// range is half open: -32.5 counts as up, 32.5 does not.
bool HeroInput::StickIsUp() const {
    const DirectionalJoystick& stick = *hero.joystick;
    return (stick.dirX != 0 || stick.dirY != 0) && stick.angle >= -kStickCone && stick.angle < kStickCone;
}

// Straight down lies where the angle wraps from 180 to -180, so the cone is two ranges: 150 and
// -150 are both down.
bool HeroInput::StickIsDown() const {
    const DirectionalJoystick& stick = *hero.joystick;
    return (stick.dirX != 0 || stick.dirY != 0) && (stick.angle >= 180 - kStickCone || stick.angle < kStickCone - 180);
}

// A press that `Mash` takes goes no further. In the air the direction is ignored. On the ground up
// is tested before down, and the keyboard needs both the axis and that direction's attack key.
void HeroInput::AttackPress() {
    if (parts.holds.Mash()) return;
    const float keys = Input::GetAxis(key::VerticalAxis);
    if (!hero.grounded)
        TapAction();
    else if (StickIsUp() || (keys > 0 && Input::GetKey(key::UpAttackKey)))
        UpAttack();
    else if (StickIsDown() || (keys < 0 && Input::GetKey(key::DownAttackKey)))
        DownAttack();
    else
        TapAction();
}

// The clips are stopped only once the press is accepted, so a refused press leaves the figure as
// it was. One tap can pass through here twice, by way of `UpAttack` or `DownAttack`.
bool HeroInput::BeginPress() {
    // Taps come from the touch layer too: else a held hero strikes out of the hold, a hidden one from a partner
    // (a plainly wrong result).
    if (IsHeld() || InPartner() || hero.skillFormActive) return false;
    if (hero.actionLock || IsPlaying(clip::BlockingClipA) || IsCommitted()) return false;
    StopClip(clip::DashClip);
    StopClip(clip::FallClip);
    return true;
}

// From rest the routine starts without any timing. During an attack the first row that fits
// settles the press; if none fits, as in a flinch alone, the press is dropped.
void HeroInput::Dispatch(std::span<const Window> windows, Message fromRest) {
    if (!Doing(doing::kAction)) return Go(fromRest);
    // Zero means that no controlled frame has passed since the attack began; such a press is
    // dropped, not queued.
    if (comboTimer <= 0) return;
    for (const Window& window : windows) {
        if (!Doing(window.during)) continue;
        if (comboTimer > window.closesAt)
            Go(window.next);
        else if (comboTimer < window.closesAt || window.queuesAtClose)
            queued |= window.queue;
        return;
    }
}

void HeroInput::TapAction() {
    if (IsPlayingAny({clip::SkillRecoverClip, clip::GetUpClip}) || !BeginPress()) return;
    // Attack clips share one layer, so one plays at a time: a chain's end never needs the windows run as well.
    if (!Doing(doing::kStepFour | doing::kDiveLanding)) return Dispatch(kTapWindows, msg::ComboStepRoutine01);
    if (comboTimer <= 0) return;

    // The end of a chain.
    if (!hero.grounded && Doing(doing::kStepFour)) {
        // A tap at 0.2 s waits for the `airOnly` release at 0.38; one at 0.5 s dives at once.
        if (comboTimer < kStepFourWindow)
            queued |= kPlain;
        else if (comboTimer > kStepFourWindow)
            hero.StartRoutine(msg::HeroDiveRoutine);
    } else if (hero.followUpWindow && hero.grounded) {
        FollowUp();
    } else if (CoinFlip()) {
        // The called method looks up its own window, so a tap 0.2 s into step four is queued
        // downward or upward until 0.38.
        DownAttack();
    } else {
        UpAttack();
    }
}

void HeroInput::UpAttack() {
    if (BeginPress()) Dispatch(kUpWindows, msg::ComboStepRoutine05);
}

void HeroInput::DownAttack() {
    if (BeginPress()) Dispatch(kDownWindows, msg::ComboStepRoutine07);
}

// An open follow-up window on the ground overrides whichever step was asked for.
void HeroInput::Go(Message step) {
    if (hero.followUpWindow && hero.grounded)
        FollowUp();
    else
        hero.StartRoutine(step);
}

// Carrying a press out does not clear its bit here; `RestartCombo` and `ClearQueue` do that.
void HeroInput::ComboAdvance() {
    // Each queue is carried out on its own, in this order, against the state the one before left.
    for (const Queue queue : {kPlain, kUpward, kDownward}) {
        for (const Release& release : kReleases) {
            const bool reached = release.past ? comboTimer > release.at : comboTimer >= release.at;
            if (release.queue != queue || !(queued & queue) || !Doing(release.during) || !reached) continue;
            // Up is read at the release, not at the press: a plain tap queued at 0.1 s becomes the
            // launcher if up is held at 0.19.
            const bool launch = release.canLaunch && hero.grounded && (StickIsUp() || Input::GetKey(key::UpAttackKey));
            if (!release.airOnly || !hero.grounded || hero.followUpWindow)
                Go(launch ? msg::ComboStepRoutine05 : release.next);
            // One row for each queue and frame. A press that `airOnly` holds back stays queued for
            // a later frame.
            break;
        }
    }
}

// `Go` comes here only on the ground, so from there the dive is reached only while the hero is
// getting up.
void HeroInput::FollowUp() {
    if (InPartner() || hero.skillFormActive || parts.holds.Mash() || hero.captured) return;
    if (hero.grounded && !IsPlaying(clip::GetUpClip))
        parts.dodge.TrySkill();
    else
        hero.StartRoutine(msg::HeroDiveRoutine);
}

void HeroInput::SkillPress() {
    if (parts.holds.Mash() || IsHeld() || hero.skillFormActive || hero.actionLock || IsCommitted() ||
        IsPlayingAny({clip::BlockingClipA, clip::GetUpClip}))
        return;
    // The air wheel, spin, flurry, skills and flinch are left out, so on the ground a press during
    // one of them alone does nothing; a dive can be cut only once it lands.
    constexpr unsigned kCanBeCut = doing::kStepOne | doing::kStepTwo | doing::kStepThree | doing::kStepFour |
                                   doing::kHeavy | doing::kStabs | doing::kLauncher | doing::kDiveLanding;
    if (!hero.grounded)
        hero.StartRoutine(msg::AirSkillSequence);
    else if (!Doing(doing::kAction))
        hero.StartRoutine(msg::GroundSkillSequence);
    else if (Doing(kCanBeCut) || IsPlaying(clip::SkillRecoverClip))  // once, however many of these overlap
        hero.StartRoutine(msg::SkillPressSequence);
}

// Narrower than `SkillPress`: only step two and the heavy attack can be cut, and being in the air
// makes no difference.
void HeroInput::SkillPressB() {
    if (hero.actionLock || IsCommitted() || IsPlaying(clip::BlockingClipA)) return;
    if (!Doing(doing::kAction))
        hero.StartRoutine(msg::GroundSkillSequence);
    else if (Doing(doing::kStepTwo | doing::kHeavy))
        hero.StartRoutine(msg::SkillPressSequence);
}

}  // namespace cinder
