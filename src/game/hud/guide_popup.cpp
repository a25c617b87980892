/*
 * Walks the player through numbered pages while the game is slowed or stopped, taking the content
 * of each page from `GuideStepAt`. `ShowStep` lays out a page, `stepTimer` gives time to read it,
 * then `waitingForInput` lets the attack key call `Advance`, which sends the page's messages and
 * shows the next one. A page that ends a chapter brings up the end card instead, and the card
 * leads to `FinishChapter` or `ReplayChapter`. Timers, fades and clips all share `realDelta`,
 * which `Update` measures from the time that `LateUpdate` stored.
 */
#include "game/hud/guide_popup.h"

#include "game/hud/guide_steps.h"
#include "game/hud/windows.h"
#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "game/widgets/localized_text.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

// `kCardDelay` serves two timers: the one before the end card and the one before a replay.
constexpr float kReadingTime = 1, kCardDelay = 0.3f;
// Alpha gained per real second: the prompt takes half a second to fill, the highlight a third.
constexpr float kPromptFadeRate = 2, kHighlightFadeRate = 3;
constexpr int kChapterEndClip = 19, kReplayClip = 20;
// Indexed by chapter less one; its length is also the highest chapter that `HasChapter` accepts.
constexpr std::array kChapterDoneMessages{msg::GuideDoneMessage, msg::GuideDoneMessage2, msg::GuideDoneMessage3};

// The first three are world depths, used with `SetPosition`; `kPoseDepth` is a local one, used
// with `SetLocalPosition`.
constexpr float kRingDepth = -1.6998f, kArrowDepth = -1.9518f, kMarkerDepth = -1.9218f, kPoseDepth = -0.5f;
constexpr Vector3 kMarkerOffset{0.023f, -0.018f}, kTabletMarkerOffset{0.0172f, -0.0112f};
constexpr float kAwayX = -7, kCardShownX = 0.048f, kCardAwayX = -20;

/// The controls a page may point at, in the order the guide finds them as it opens.
struct HudTarget {
    Tag tag;
    ObjectName name;  ///< Where there is no tag.
};
// The order here is the order of `targets`, which `Target` relies on to turn a match in this table
// into an object. Each entry has either a tag or a name, and the count must match the size of
// `targets`.
constexpr std::array<HudTarget, 9> kHudTargets{{{tag::HudControlsTag, {}},
                                                {tag::ActionButtonTagA, {}},
                                                {{}, object::GuideTargetNameA},
                                                {tag::ActionButtonTagB, {}},
                                                {tag::ActionButtonTagC, {}},
                                                {{}, object::GuideTargetNameB},
                                                {tag::GaugeIconTagA, {}},
                                                {{}, object::GuideTargetNameC},
                                                {{}, object::GuideTargetNameD}}};

// Stops at full: a rise past it would look the same.
void FadeIn(Sprite& sprite, float rate, float delta) { sprite.SetAlpha(MoveTowards(sprite.color.a, 1, rate * delta)); }

/// Every clip the guide moves on by real time, by player; its players keep scaled time of their own.
constexpr std::array kPageClips{clip::PageOpenClip, clip::PageTurnClip};
constexpr std::array kFigureClips{clip::IdleClip, clip::GuideFigureClip};
constexpr std::array kIconClips{clip::IconClipA, clip::IconClipB};
// Must reach the highest guide clip in use, or that clip would get no real time from
// `AdvanceClips`; step 32 plays clip 25.
constexpr int kGuideClipCount = 25;

// Adds the time to each named state whether or not it is the one playing, so the caller need not
// know which clip is current.
void MoveOn(ClipPlayer& player, std::span<const ClipName> names, float seconds) {
    for (ClipName name : names) player.State(name).time += seconds;
}

}  // namespace

// An idle timer ignores the time it is given. With a limit of 0.3 and steps of 0.125, the sums are
// 0.125, 0.25 and 0.375, so the third call returns true. The reset then clears the sum along with
// the flag, and the next `Start` counts from zero.
bool ActionEffectAnimator::Timer::Elapsed(float seconds, float delta) {
    if (!running) return false;
    time += delta;
    if (time < seconds) return false;
    *this = {};
    return true;
}

void ActionEffectAnimator::Describe(ScriptType<ActionEffectAnimator>& type) {
    using Guide = ActionEffectAnimator;
    type.Field("pageAnimation", &Guide::pageAnimation);
    type.Field("pageText", &Guide::pageText);
    type.Field("figure", &Guide::figure);
    type.Field("continuePrompt", &Guide::continuePrompt);
    type.Field("pointerA", &Guide::pointerA);
    type.Field("pointerB", &Guide::pointerB);
    type.Field("highlight", &Guide::highlight);
    type.Field("marker", &Guide::marker);
    type.Field("alphaSource", &Guide::alphaSource);
    type.Field("alphaSprite", &Guide::alphaSprite);
    type.Field("iconPanel", &Guide::iconPanel);
    type.Field("icon", &Guide::icon);
    type.Field("iconAnimation", &Guide::iconAnimation);
    type.Field("endCard", &Guide::endCard);
    type.Field("endCardAnimation", &Guide::endCardAnimation);
    type.Field("ambientAnimationA", &Guide::ambientAnimationA);
    type.Field("ambientAnimationB", &Guide::ambientAnimationB);
    type.Field("ambientAnimationC", &Guide::ambientAnimationC);
    type.Field("chapter", &Guide::chapter);
    type.Field("endCardShown", &Guide::endCardShown);
    type.On(msg::Awake, &Guide::Awake);
    type.On(msg::Update, &Guide::Update);
    type.On(msg::LateUpdate, &Guide::LateUpdate);
    type.On(msg::TutorialPageMessage, &Guide::BeginSection);
    type.On(msg::ShowGuideStep, &Guide::ShowStep);
    type.On(msg::FinishChapter, &Guide::FinishChapter);
    type.On(msg::ReplayChapter, &Guide::ReplayChapter);
}

void ActionEffectAnimator::Awake() {
    stageState = StageState::Find();
    for (std::size_t i = 0; i < kHudTargets.size(); ++i)
        targets[i] = kHudTargets[i].tag ? Require(kHudTargets[i].tag) : Require(kHudTargets[i].name);
    guideAnimation = Get<Animation>();
}

// A pointer with a tag is matched by tag, otherwise by name. A page that points at a new control
// needs that control in `kHudTargets` too, or showing the page throws.
Ref<GameObject> ActionEffectAnimator::Target(const GuidePointer& pointer) const {
    for (std::size_t i = 0; i < kHudTargets.size(); ++i)
        if (pointer.tag ? kHudTargets[i].tag == pointer.tag : kHudTargets[i].name == pointer.name) return targets[i];
    throw Error("the guide points only at the controls it found as it opened");
}

// Does nothing at full speed. The timers run before the prompt is handled, so a reading time that
// ends in this update also starts the prompt's fade and lets the key count at once.
void ActionEffectAnimator::Update() {
    if (Time::Scale() >= 1) return;
    realDelta = Time::Real() - lastRealtime;
    AdvanceClips();
    RunTimers();
    // The x scale of `alphaSource` is read as an opacity, so whatever scales that object fades
    // `alphaSprite`.
    alphaSprite->SetAlpha(alphaSource->LocalScale().x);
    if (waitingForInput) {
        FadeIn(*continuePrompt, kPromptFadeRate, realDelta);
        if (Input::GetKeyDown(key::AttackKey)) Advance();
    }
    FadeIn(*highlight, kHighlightFadeRate, realDelta);
}

// Stored after `Update` has used the old value; storing it earlier would make `realDelta` come out
// near zero.
void ActionEffectAnimator::LateUpdate() {
    if (Time::Scale() < 1) lastRealtime = Time::Real();
}

void ActionEffectAnimator::AdvanceClips() {
    for (int number = 1; number <= kGuideClipCount; ++number)
        guideAnimation->State(clip::GuideClip.Numbered(number, 2)).time += realDelta;
    MoveOn(*pageAnimation, kPageClips, realDelta);
    endCardAnimation->State(clip::EndCardClip).time += realDelta;
    MoveOn(*figure, kFigureClips, realDelta);
    ambientAnimationA->State(clip::AmbientClipA).time += realDelta;
    ambientAnimationB->State(clip::AmbientClipB).time += realDelta;
    ambientAnimationC->State(clip::AmbientClipC).time += realDelta;
    MoveOn(*iconAnimation, kIconClips, realDelta);
}

// The order of the checks matters. A chapter's last page starts `endCardTimer` just above its own
// check, so that timer counts the current step too, while a replay restarts `stepTimer` after its
// check, so reading time starts with the next update.
void ActionEffectAnimator::RunTimers() {
    if (stepTimer.Elapsed(kReadingTime, realDelta)) {
        // No input is awaited on such a page: the end card takes the place of the prompt.
        if (GuideStepAt(step).endsChapter) {
            PlayGuideClip(kChapterEndClip);
            endCardTimer.Start();
        } else {
            waitingForInput = true;
        }
    }
    if (endCardTimer.Elapsed(kCardDelay, realDelta)) {
        PlayAfresh(*endCardAnimation, clip::EndCardClip);
        endCard->SetLocalX(kCardShownX);
        endCardShown = true;
    }
    if (replayTimer.Elapsed(kCardDelay, realDelta) && HasChapter()) BeginSection(chapter);
}

void ActionEffectAnimator::BeginSection(int section) { ShowStep(FirstGuideStep(section)); }

// Starts the reading time for the page that follows, since `ShowStep` does so itself only for a
// section's first page. If `next` is 0 the page stays, and the prompt returns after another
// `kReadingTime` unless something else changes the page.
void ActionEffectAnimator::Advance() {
    waitingForInput = false;
    continuePrompt->SetAlpha(0);
    stepTimer.Start();
    PlayAfresh(*figure, clip::GuideFigureClip);
    // A copy taken before the messages go out, so `next` is still this page's own even if a
    // receiver changes `step`.
    const GuideStep row = GuideStepAt(step);
    for (Message message : row.onAdvance)
        if (message) stageState->Send(message);
    if (row.next != 0) ShowStep(row.next);
}

void ActionEffectAnimator::ShowStep(int number) {
    step = number;
    // A section's first page waits for its reading however it is reached; later pages leave the wait as it stands.
    const bool opensSection = StartsGuideSection(number);
    if (opensSection) {
        stepTimer.Start();
        waitingForInput = false;
    }
    PlayAfresh(*pageAnimation, clip::PageTurnClip);
    if (opensSection) PlayAfresh(*figure, clip::GuideFigureClip);
    pageText->Restart(number);

    const GuideStep row = GuideStepAt(number);
    if (row.clip != 0) PlayGuideClip(row.clip);
    // A zero keeps the current chapter, so page 3 still belongs to the chapter that page 1 began.
    if (row.chapter != 0) chapter = row.chapter;
    if (row.iconPanel != GuideStep::Change::Keep)
        iconPanel->SetLocalX(row.iconPanel == GuideStep::Change::Show ? 0 : kAwayX);
    if (row.iconFirst) ShowIcon(row);
    PlacePointer(row);
    if (!row.iconFirst) ShowIcon(row);
    if (row.onShow) stageState->Send(row.onShow);
}

// `Keep` matches none of the kinds below and leaves the pointers where the last page put them. The
// marker can be hidden with any kind of pointer, but it is shown only through `PointAt`, so a page
// that shows it must also have an `AtTarget` pointer.
void ActionEffectAnimator::PlacePointer(const GuideStep& row) {
    const GuidePointer& pointer = row.pointer;
    if (pointer.kind == GuidePointer::Hide) pointerB->SetLocalX(kAwayX);
    if (pointer.kind == GuidePointer::AtPose) {
        // Cleared so that `Update` fades the highlight in again at the new place.
        highlight->SetAlpha(0);
        pointerB->SetLocalPosition({pointer.shift.x, pointer.shift.y, kPoseDepth});
        pointerB->SetEulerAngles({0, 0, pointer.angle});
    }
    if (pointer.kind == GuidePointer::AtTarget) PointAt(Target(pointer)->Position(), row);
    if (row.marker == GuideStep::Change::Hide) marker->SetLocalX(kAwayX);
}

// The shift moves `pointerA` alone, and only along x; `pointerB` sits exactly on the target. The
// target's own depth is replaced by the fixed ones.
void ActionEffectAnimator::PointAt(Vector3 target, const GuideStep& row) {
    pointerA->SetPosition({target.x + row.pointer.shift.x, target.y, kRingDepth});
    pointerB->SetPosition(target.WithZ(kArrowDepth));
    highlight->SetAlpha(0);
    pointerB->SetEulerAngles({0, 0, row.pointer.angle});
    if (row.marker != GuideStep::Change::Show) return;
    const bool tablet = stageState->deviceClass == DeviceClass::Tablet;
    marker->SetPosition((target + (tablet ? kTabletMarkerOffset : kMarkerOffset)).WithZ(kMarkerDepth));
}

// A page without an icon leaves the previous picture and its clip alone.
void ActionEffectAnimator::ShowIcon(const GuideStep& row) {
    if (!row.icon) return;
    icon->SetSprite(row.icon);
    PlayAfresh(*iconAnimation, row.iconClip);
}

void ActionEffectAnimator::PlayGuideClip(int number) {
    PlayAfresh(*guideAnimation, clip::GuideClip.Numbered(number, 2));
}

// Chapter 2 sends `GuideDoneMessage2`. A chapter outside 1 to 3 just hides the card, as there is
// no message to index.
void ActionEffectAnimator::FinishChapter() {
    HideEndCard();
    if (HasChapter()) stageState->Send(kChapterDoneMessages[chapter - 1]);
}

// The restart waits in `replayTimer`: `RunTimers` begins the section 0.3 seconds later. The
// chapter number can be passed as a section number because the first three sections are the
// chapters.
void ActionEffectAnimator::ReplayChapter() {
    HideEndCard();
    PlayGuideClip(kReplayClip);
    replayTimer.Start();
}

bool ActionEffectAnimator::HasChapter() const { return chapter >= 1 && chapter <= std::ssize(kChapterDoneMessages); }

void ActionEffectAnimator::HideEndCard() {
    endCardAnimation->StopAll();
    endCard->SetLocalX(kCardAwayX);
    endCardShown = false;
}

}  // namespace cinder
