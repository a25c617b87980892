#pragma once

#include <array>

#include "platform/engine/script.h"

namespace cinder {

class Animation;
class BoneAnimation;
class LocalizedPagedText;
class Sprite;
class StageState;
struct GuidePointer;
struct GuideStep;

/// The guide: a chain of pages over the stopped game, each of which may point at a control. It runs on real time.
class ActionEffectAnimator final : public Script {
public:
    static void Describe(ScriptType<ActionEffectAnimator>& type);

    void Advance();
    /// The end card's two choices.
    void FinishChapter();
    void ReplayChapter();
    int Step() const { return step; }

    bool waitingForInput = false;
    bool endCardShown = false;

private:
    /// Counts the real time it is given from `Start`; `Elapsed` is true once.
    struct Timer {
        void Start() { running = true; }
        bool Elapsed(float seconds, float delta);

        bool running = false;
        float time = 0;
    };

    void Awake();
    void Update();
    void LateUpdate();
    void AdvanceClips();
    void RunTimers();
    void BeginSection(int section);
    void ShowStep(int number);
    Ref<GameObject> Target(const GuidePointer& pointer) const;
    void PlacePointer(const GuideStep& row);
    void PointAt(Vector3 target, const GuideStep& row);
    void ShowIcon(const GuideStep& row);
    void PlayGuideClip(int number);
    void HideEndCard();
    bool HasChapter() const;

    Ref<StageState> stageState;
    Ref<Animation> guideAnimation, pageAnimation, endCardAnimation, iconAnimation, ambientAnimationA, ambientAnimationB,
        ambientAnimationC;
    Ref<BoneAnimation> figure;
    Ref<LocalizedPagedText> pageText;
    Ref<Sprite> continuePrompt, highlight, icon, alphaSprite;
    Ref<GameObject> pointerA, pointerB, marker, endCard, iconPanel, alphaSource;
    std::array<Ref<GameObject>, 9> targets;  ///< The controls a page may point at.
    Timer stepTimer, endCardTimer, replayTimer;
    /// Real seconds since the last slowed step; it starts from launch, so a first slowed step spans all of it.
    float realDelta = 0, lastRealtime = 0;
    int step = 0, chapter = 0;
};

}  // namespace cinder
