#pragma once

#include <array>

#include "game/directors/stage_director.h"

namespace cinder {

/// A fight between two walls that close around an anchor.
struct ArenaSection {
    /// What the end of a section does.
    enum class End { Nothing, Cleared, ClearedFinal, Exit };

    ObjectName anchor;
    Span reach;
    Wave wave;
    float commonShare;  ///< The chance of the stage's common enemy over its rare one.
    End end;
    SoundId startSound{};
    Wave alongside{0, 0};  ///< A second wave on the same spawn turns; its quota 0 leaves it out.
    NarrowWalls narrowWalls = NarrowWalls::On3x2;
    bool closedByItsStage = false;  ///< The stage closes its walls; running, it only spawns and leaves the view alone.
};

inline constexpr Span kUsualReach{0.519717f, 1.044381f};

/// A stage that is a row of sections.
struct ArenaStage {
    StageFacts facts;
    ArenaLayouts opening, cleared, clearedFinal;
    std::span<const ArenaSection> sections;  ///< A, B, C and perhaps D, which starts only while B and C rest.
    float outroX;
    float notchCameraShift = kNotchOutset;  ///< How far a notched screen's camera moves in at the opening.
    bool holdsViewWhileFighting = true;     ///< A running section stops a widening each step, not only as it closes.
};

/// Runs an `ArenaStage`. A plain stage is that table and an intro.
class ArenaDirector : public StageDirector {
public:
    /// Adds the enemies, the camera targets, `Update`, and the cues that all such stages answer.
    static void Describe(ScriptType<ArenaDirector>& type);

protected:
    enum Section { kSectionA, kSectionB, kSectionC, kSectionD };

    struct SectionState {
        bool active = false, setupPending = true;
    };

    explicit ArenaDirector(const ArenaStage& stage) : StageDirector(stage.facts), stage(stage) {}

    void Awake();
    /// The sections' anchors, after the wake's list has found the rig; a stage's own look-ups come after them.
    void FindBeforeHero() override;
    /// Sets the opening limits and walls, and moves a notched screen's camera in to match.
    void OpenArena();
    /// The whole step: widening, the sections in turn, the exit.
    void Update();
    /// `Update` short of the camera's widening: the four sections, then the exit.
    void RunSections();
    /// Starts a section when the hero walks past its anchor.
    void Trigger(Section section);
    /// Sections A and B alone, each starting only while the other rests.
    void RunSectionsAB();
    /// Sections A to C as a chain: A and B each only while the other two rest, C only while B rests.
    void RunSectionsABC();
    /// One step of a section, if it is running.
    void RunSection(Section section);
    /// Closes a section's walls around the hero, as its first step does unless that was done before.
    void CloseWalls(Section section);
    const GameObject& Anchor(Section section) const { return *anchors[section]; }
    /// Looks up both enemies and the stage object as the stage begins, so that a scene short of one stops there.
    void RequireStagePrefabs() const;
    void Spawn(float commonShare) const;
    /// At the far wall, the common enemy or by chance the rare one.
    Ref<GameObject> Spawn(float commonShare, PrefabName common, PrefabName rare) const;
    /// A section's regular spawn; by default the common enemy or the rare one, by the section's share.
    virtual void SpawnFor(const ArenaSection& plan) { Spawn(plan.commonShare); }
    /// The second wave's spawn, on the same turn, after the first's.
    virtual void SpawnAlongside(const ArenaSection& plan) { Spawn(plan.commonShare); }
    /// Lights the way on and opens the walls.
    virtual void SectionCleared(const ArenaLayouts& layouts);
    /// Runs as a section's walls close around the hero.
    virtual void OnSectionClosed(Section) {}
    /// A running section's frame of spawning: the one clock runs, and a turn that comes brings what has room.
    virtual void SpawnTurn(Section section, const ArenaSection& plan);
    /// While true, a running section neither spawns nor ends; its spawn turns still pass.
    virtual bool HeldBack(Section) const { return false; }
    /// Whether a running section has been won; by default once both its waves are beaten.
    virtual bool Beaten(Section section) const;

    const ArenaStage& stage;
    std::array<SectionState, 4> sections;
    PrefabName enemyPrefabA, enemyPrefabB;  ///< The common and the rare.
    Ref<GameObject> cameraTargetA, cameraTargetB;

    static constexpr float kTargetFollowSpeed = 4;
    /// Between the walls, as they closed around the running section. Kept as a number rather than on a marker
    /// object: nothing but the spawns reads it.
    float middleX = 0;
    /// Kept for the scenes; the director does not read them. A section's clear lowers the first, a cue raises the
    /// second.
    std::array<bool, 2> holdFlags{};
    /// For a stage whose scenes may raise the second hold flag: answers `SetHoldFlag`. Others do not.
    template <class T>
    static void DescribeHoldCue(ScriptType<T>& type) {
        type.On(msg::SetHoldFlag, [](T& self) { self.holdFlags[1] = true; });
    }

private:
    std::array<Ref<GameObject>, 4> anchors;
};

}  // namespace cinder
