/*
 * Plays the moment in which a stage figure wakes, opens and lets an enemy out, and dresses the
 * figures that stand in cut-scenes. FigureReleaseRoutine takes its clips, its side message and its
 * last-of-fight flag from one row of a table, then times them against the spawn and the sounds.
 * StageFigure itself keeps just two lists of bone names; its methods act on a BoneAnimation found
 * among the object's children.
 */
#include "game/directors/stage_figure.h"

#include <array>

#include "game/directors/prelude.h"

namespace cinder {
namespace {

struct ReleaseCue {
    ClipName wake, release;
    Message side;  ///< Which way the one inside comes out.
    bool last;     ///< The last figure of its fight.
};
constexpr std::array<ReleaseCue, 6> kReleaseCues{{
    {clip::FigureWakeClipA, clip::FigureReleaseClipA, msg::HitSideBMessage, false},
    {clip::FigureWakeClipB, clip::FigureReleaseClipB, msg::HitSideAMessage, true},
    {clip::FigureWakeClipA, clip::FigureReleaseClipA, msg::HitSideBMessage, true},
    {clip::FigureWakeClipB, clip::FigureReleaseClipB, msg::HitSideAMessage, false},
    {clip::FigureWakeClipA, clip::FigureReleaseClipA, msg::HitSideBMessage, true},
    {clip::FigureWakeClipB, clip::FigureReleaseClipB, msg::HitSideAMessage, true},
}};
constexpr float kReleaseHeight = 0.4329335f;

}  // namespace

// Held by reference across the waits, lastReleased and the lastSpawned slot must outlive the
// routine, which takes 3.4 seconds (1.16 + 2.24) and a frame.
Routine FigureReleaseRoutine(int figureIndex, Ref<BoneAnimation> figure, PrefabName enemy, bool& lastReleased,
                             std::function<void()> stirred, Ref<GameObject>* lastSpawned) {
    // figureIndex counts from 0, so index 1 is figure 2, a last one; at() throws std::out_of_range
    // beyond 5.
    const ReleaseCue& cue = kReleaseCues.at(figureIndex);
    figure->Play(cue.wake);
    co_yield Seconds{1.16f};
    AudioController::Play(sound::FigureWakeSound);
    if (stirred) stirred();
    co_yield Seconds{2.24f};
    figure->Play(cue.release);
    const Vector3 at = figure->Object()->Position();
    const Ref<GameObject> released = Pool(pool::UnitPool).Spawn(enemy, {at.x, kReleaseHeight, at.z});
    if (lastSpawned) *lastSpawned = released;
    AudioController::Play(sound::FigureReleaseSound);
    co_yield kNextFrame;
    const Ref<GameObject> receiver = lastSpawned ? *lastSpawned : released;
    receiver->Send(cue.side);
    receiver->Send(msg::FigureReleaseMessage);
    if (cue.last) lastReleased = true;
}

void StageFigure::Describe(ScriptType<StageFigure>& type) {
    type.Field("firstBones", &StageFigure::firstBones);
    type.Field("secondBones", &StageFigure::secondBones);
}

void StageFigure::Place() {
    SetPosition({-10, 10, 10});
    Object()->SetActiveRecursively(true);
    Send(msg::SpawnedMessage);
}

void StageFigure::Dress(const std::vector<ObjectName>& bones, SpriteName art, int count) const {
    // A count above the length of the list makes at() throw; 0 changes nothing.
    for (int i = 0; i < count; ++i) Object()->GetInChildren<BoneAnimation>()->SwapArt(bones.at(i), art);
}

void StageFigure::Reset() const {
    const Ref<BoneAnimation> bones = Object()->GetInChildren<BoneAnimation>();
    bones->ResetAllArt();
    bones->Play(clip::IdleClip, PlayMode::StopAll);
}

}  // namespace cinder
