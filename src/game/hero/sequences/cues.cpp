/*
 * Answers messages with the hero's acted moments: poses, sounds, marks over the figure and short
 * scenes. Describe binds them all; plain clip and sound cues come from tables, while scenes are
 * routines that play a clip, wait out its length and go on. SetUp has to run before the cues for
 * the mode prop and the aux display, which use the objects it finds. Several scenes leave a flag
 * or a pose behind on purpose, and another cue ends it.
 */
#include "game/hero/controller/hero_parts.h"

namespace cinder {
namespace {

struct ClipCue {
    // kReplay stops the clip before playing it, so that one already running starts again from the
    // top.
    enum Action { kPlay, kReplay, kPlayAlone, kStop };
    Message cue;
    Action action;
    ClipName clip;
};
// PlayerCueMessage stops SkillClipC, the pose in which VictoryPose leaves the hero.
constexpr ClipCue kClipCues[] = {
    {msg::PlayHurtBackClip, ClipCue::kPlay, clip::HurtBackClip},
    {msg::PlayDashClip, ClipCue::kReplay, clip::DashClip},
    {msg::PlayRecoverClip, ClipCue::kReplay, clip::RecoverClipB},
    {msg::PlayGrabbedClip, ClipCue::kPlayAlone, clip::GrabbedClip},
    {msg::PlayClipD, ClipCue::kPlay, clip::StageClipD},
    {msg::StopClipD, ClipCue::kStop, clip::StageClipD},
    {msg::StopClipE, ClipCue::kStop, clip::StageClipE},
    {msg::PlayClipJ, ClipCue::kPlayAlone, clip::AirWheelClip},
    {msg::PlayerCueMessage, ClipCue::kStop, clip::SkillClipC},
    {msg::StopClipJ, ClipCue::kStop, clip::AirWheelClip},
};

struct SoundCue {
    Message cue;
    SoundId sound;
};
constexpr SoundCue kSoundCues[] = {
    {msg::PlaySoundA, sound::SkillASoundA}, {msg::PlaySoundB, sound::HeroSoundB}, {msg::PlaySoundC, sound::FormSound}};

// Fills in what the three marks have in common, so that each names only its prefab, place, life
// and scaleX.
constexpr HeroEffect Mark(PrefabName prefab, Vector3 offset, float life, float scaleX) {
    return {.prefab = prefab, .offset = offset, .life = life, .scaleX = scaleX, .tilted = false, .follows = true};
}
constexpr HeroEffect kAlarm = Mark(prefab::SequencePrefabA, {-0.02f, 0.15f, 0.07f}, 1, 1);
constexpr HeroEffect kQuestion = Mark(prefab::SequencePrefabB, {0.07f, 0.15f, 0.07f}, 1.5f, 0);
constexpr HeroEffect kSweat = Mark(prefab::SequencePrefabC, {-0.03f, 0.11f, 0.07f}, 1.3f, 1);

}  // namespace

void HeroCues::Describe(PartType<HeroCues> type) {
    DescribeClips(type);
    for (const SoundCue& row : kSoundCues) type.On(row.cue, [id = row.sound](HeroCues&) { AudioController::Play(id); });
    type.On(msg::SpawnSequenceFxA, [](HeroCues& self) { self.PutUpMark(kAlarm); });
    // PutUpMark gives null for an edge-on figure, so the mark is enlarged only if there is one.
    type.On(msg::SpawnSequenceFxB, [](HeroCues& self) {
        if (const Ref<GameObject> mark = self.PutUpMark(kQuestion)) mark->SetLocalScale(kOne * 1.29f);
    });
    type.On(msg::SpawnSequenceFxC, [](HeroCues& self) { self.PutUpMark(kSweat); });
    type.On(msg::ShowAux, [](HeroCues& self) { self.SetAuxShown(true); });
    type.On(msg::HideAux, [](HeroCues& self) { self.SetAuxShown(false); });
    // The two flags always move in opposite directions. The loop variable is captured by value,
    // since it is gone by the time a message arrives.
    for (bool dusty : {true, false})
        type.On(dusty ? msg::ModelShownNoStrike : msg::ModelHiddenStrike, [dusty](HeroCues& self) {
            self.hero.modelVisible = dusty;
            self.hero.strikeMessageOn = !dusty;
        });

    // Aboard a boat in an opening: out of sight until put ashore.
    for (bool aboard : {true, false})
        type.On(aboard ? msg::IntroHeroMessageA : msg::IntroHeroMessageB, [aboard](HeroCues& self) {
            self.hero.modelVisible = !aboard;
            self.parts.figure.SetShown(!aboard);
        });
    type.On(msg::ActionRoutine01, &HeroCues::SlashArcs);
    type.On(msg::ActionRoutine07, &HeroCues::IdleCut);
    type.On(msg::ActionRoutine08, &HeroCues::Rise);
    // The first form leaves the mode prop alone and plays a sound in its place; the other two take
    // the prop and differ only in the delay before it reaches the hand.
    type.On(msg::ActionRoutine14, [](HeroCues& self) { return self.ReachUp(false, 0); });
    type.On(msg::ActionRoutine15, [](HeroCues& self) { return self.ReachUp(true, 0.01f); });
    type.On(msg::ActionRoutine16, [](HeroCues& self) { return self.ReachUp(true, 0.1f); });
    type.On(msg::ActionRoutine33, &HeroCues::ShowWeaponSoon);
    type.On(msg::ActionRoutine42, &HeroCues::SkidAndFreeze);
    type.On(msg::HeroVictoryMessage, &HeroCues::VictoryPose);
    type.On(msg::ActionRoutine44, &HeroCues::SeizeNearest);
}

void HeroCues::DescribeClips(PartType<HeroCues>& type) {
    for (const ClipCue& cue : kClipCues)
        type.On(cue.cue, [row = &cue](HeroCues& self) {
            // A kStop row ends here: neither branch below plays anything for it.
            if (row->action == ClipCue::kReplay || row->action == ClipCue::kStop) self.StopClip(row->clip);
            if (row->action == ClipCue::kPlayAlone)
                self.PlayAlone(row->clip);
            else if (row->action != ClipCue::kStop)
                self.Play(row->clip);
        });
    type.On(msg::PlayClipE, &HeroCues::Ride);
    type.On(msg::PlayClipPair, [](HeroCues& self) { self.PlayClipPair(2); });
    // Lifts the vertical freeze that SkidAndFreeze leaves on.
    type.On(msg::ResumeClipJ, [](HeroCues& self) {
        self.hero.verticalFrozen = false;
        self.parts.figure.ShowDrawnLook();
        self.PlayAlone(clip::AirWheelClip);
    });
}

void HeroCues::SetUp() {
    modeProp = Find(object::ModePropObjectName);
    // Searched for under the model, so the hero's modelTransform must be set by now.
    propAnchor = hero.modelTransform->FindChild(object::PropAnchorName);
    auxDisplay = hero.Get<AuxDisplay>();
}

void HeroCues::SetAuxShown(bool shown) {
    auxShown = shown;
    auxDisplay->state = shown ? 1 : 0;
}

// A figure turned edge-on faces neither way, so it gets no mark on either side.
Ref<GameObject> HeroCues::PutUpMark(const HeroEffect& mark) const {
    return hero.modelTransform->LocalScale().x == 0 ? nullptr : parts.fx.Spawn(mark);
}

void HeroCues::Ride() {
    // Comes before the flags are cleared, because a routine still running could set them again.
    hero.StopAllRoutines();
    // The stopped routines leave their flags and their effect behind; kept, they would leave the hero unable to act
    // after the ride (a plainly wrong result).
    parts.spin.DropEffect();
    parts.motor.ignoreGround = parts.motor.hovering = hero.tapLock = hero.dashBlock = false;
    PlayAlone(clip::StageClipE);
}

void HeroCues::PlayClipPair(float secondSpeed) {
    Play(clip::PairClipA);
    // The second clip waits for the first, and the speed is set on its queued state alone, so the
    // first keeps its own pace.
    ClipState& second = parts.figure.Animator().PlayQueued(clip::PairClipB);
    second.speed = secondSpeed;
}

void HeroCues::EndCombo() {
    parts.input.RestartCombo();
    // The same routines that step one stops when it opens; a step one already under way is left to
    // finish.
    parts.stopper.Stop(stop::kDodge | (stop::kCombo & ~stop::kStep1) | stop::kPutAway);
}

Routine HeroCues::VictoryPose() {
    EndCombo();
    TellStage(msg::SheatheMessage);
    Play(clip::SkillClipB);
    co_yield Seconds{Length(clip::SkillClipB)};
    parts.figure.Draw();
    // Must follow Draw, which would otherwise have the last word on the flag.
    hero.weaponDrawn = false;  // so that resting does not put it away
    Play(clip::SkillClipC);
    AudioController::Play(sound::SwingSound);
}

// Runs in two clips: the reach, waited out in full, and then the hold, during which the prop is
// taken. Nothing here returns to the standing pose; DropModeProp stops the hold.
Routine HeroCues::ReachUp(bool takesProp, float delay) {
    EndCombo();
    parts.figure.ShowSheathedLook();
    if (takesProp) TellStage(msg::SheatheMessage);
    Play(clip::SheatheClip);
    co_yield Seconds{Length(clip::SheatheClip)};
    if (!takesProp) AudioController::Play(sound::WeaponPropSound);
    Play(clip::SheatheClipB);
    AudioController::Play(sound::SwingSound);
    if (takesProp) {
        parts.figure.Animator().SetBoneVisible(object::WeaponPropName, true);
        co_yield Seconds{delay};
        // The parent is set first, because the position, angles and scale below are all relative
        // to the anchor. The place depends on which way the hero faces, the angle and scale do
        // not.
        modeProp->SetParent(propAnchor);
        modeProp->SetLocalPosition(hero.FacesRight() ? Vector3{15.4f, 38.6f, 11.5f} : Vector3{3.2f, 37.4f, 11.5f});
        modeProp->SetLocalEulerAngles({0, 0, 8.67f});
        modeProp->SetLocalScale(kOne * 95.098f);
    }
    hero.weaponDrawn = false;
    parts.figure.CloseSwordHand();
    parts.figure.KeepWeaponOut();
}

// The hold clip is stopped even when there is no prop. The prop is taken off its parent before it
// is moved, so that -10 is a place in the stage and not beside the hand; it is kept, not
// destroyed, and can be taken again.
void HeroCues::DropModeProp() {
    constexpr float kOutOfSight = -10;
    StopClip(clip::SheatheClipB);
    if (!modeProp) return;
    modeProp->SetParent({});
    modeProp->SetX(kOutOfSight);
}

Routine HeroCues::SlashArcs() {
    for (int i = 0; i < 4; ++i) {
        // Waits before each arc but the first, so arcs come at 0, 0.22, 0.44 and 0.66 s and the
        // routine ends with the last.
        if (i > 0) co_yield Seconds{0.22f};
        const float roll = static_cast<float>(Random::Range(-37, -70));
        parts.fx.Spawn({prefab::SlashFxPrefab, {-0.005f, 0.11f, 0.07f}, 0.53f, 1, true, roll, true});
    }
}

// Plays step one's wind-up and strike clips for show: it neither opens a combo nor calls the
// striker, so it deals no damage.
Routine HeroCues::IdleCut() {
    Play(clip::ClipName02);
    co_yield Seconds{Length(clip::ClipName02)};
    Play(clip::StepOneStrikeClip);
    AudioController::Play(sound::SwingSound);
}

Routine HeroCues::Rise() {
    // Ends the pose that PlayGrabbedClip began.
    StopClip(clip::GrabbedClip);
    Play(clip::RiseClip);
    co_yield Seconds{Length(clip::RiseClip)};
    Play(clip::StandClip);
}

Routine HeroCues::ShowWeaponSoon() {
    co_yield Seconds{0.1f};
    parts.figure.ShowDrawnLook();
}

Routine HeroCues::SkidAndFreeze() {
    PlayAlone(clip::SkillRecoverClip);
    // Stays on after the routine ends; of the cues here, ResumeClipJ is the one that clears it.
    hero.verticalFrozen = true;
    co_yield Seconds{Length(clip::SkillRecoverClip)};
    Play(clip::StandClip);
}

// Grabs the closest target within 0.06, or falls back on step one of the combo. In the air the
// search is skipped, so the fallback is certain there.
Routine HeroCues::SeizeNearest() {
    constexpr float kReach = 0.06f;
    constexpr int kGrip = 8;
    auto distance = [this](Ref<GameObject> other) { return Distance(other->Position(), hero.Position()); };
    Ref<GameObject> nearest;
    if (hero.grounded)
        // Only what the blade can strike: with every layer the hero would find and seize himself first (a plainly
        // wrong result).
        for (Ref<GameObject> near : parts.striker.Around(kReach))
            if (!nearest || distance(near) < distance(nearest)) nearest = near;
    if (!nearest) {
        hero.StartRoutine(msg::ComboStepRoutine01);
        co_return;
    }
    nearest->Send(msg::ThrowGrabMessage, kGrip);
    // The hero sits on the dead layer for the 0.22 s of the grab and goes back to his own once the
    // swing sounds.
    hero.SetLayer(layer::kDead);
    PlayClipPair(2.3f);
    co_yield Seconds{0.22f};
    AudioController::Play(sound::SwingSound);
    hero.SetLayer(layer::kHero);
}

}  // namespace cinder
