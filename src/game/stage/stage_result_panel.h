#pragma once

#include <array>
#include <string>

#include "platform/engine/script.h"
#include "platform/tween/tween.h"

namespace cinder {

class Animation;
class HealthGauge;
class Reader;
class Sprite;
class StageState;
class TextMesh;

/// Times a boss stage and counts up its score. Call `ComputeScore`, then start one of `msg::PlayResult`,
/// `PlayResultThenNextScene` and `PlayResultOpaque` by name.
class StageResultPanel final : public Script {
public:
    static void Describe(ScriptType<StageResultPanel>& type);

    /// Takes the snapshot that the rows will show.
    void ComputeScore();

    /// Which kind of end the stage had; a boss sets 3 as its defeat begins. Nothing here reads it yet.
    int resultMode = 0;

private:
    struct ScoreRow {
        void Read(Reader& reader);

        Ref<GameObject> row;
        Ref<TextMesh> countText, pointsText;
        int value = 0, points = 0;
    };
    enum Row { kTimeBonus, kKills, kBestCombo, kRating, kPenalty };

    void Awake();
    void Start();
    void TickTimer();
    Routine CountUp(float overlayAlpha);
    Routine PlayResult();
    Routine PlayResultThenNextScene();
    Routine PlayResultOpaque();
    void RaiseOverlay(float alpha);
    Routine FadeOutOverlay();
    void ShowTimeRow();
    void ShowRow(int index);
    void SetRowCount(int index, int count);
    void ShowTotal();
    void ShowBadge(int index);
    void SetBonusPoints(int points);
    void ShowEntry(int index);

    float rowDelay = 0;
    Ease rowEase{}, fadeInEase{}, fadeOutEase{};
    Ref<GameObject> timeRow, totalRow, badgeGroup;
    Ref<TextMesh> timeText, totalText, bonusPointsText, entryText;
    std::array<ScoreRow, 5> scoreRows;
    Ref<Animation> totalAnimation;
    std::array<Ref<Animation>, 4> badgeAnimations;
    Ref<Sprite> overlaySprite, entrySprite;
    Ref<StageState> stageState;
    Ref<Animation> ownAnimation;
    Ref<HealthGauge> heroHealth;

    float timerAccumulator = 0;
    int timerMinutes = 0, bonusPoints = 0;
};

}  // namespace cinder
