/*
 * Runs a stage clock, turns its reading and the stage's counters into five score rows, and brings
 * the rows in one after another over a raised overlay. ComputeScore fixes the values first; then
 * one of three routines runs CountUp and differs in the overlay's strength and in what follows.
 * Numbers move by messages: a tween sends this object one step at a time, and the handler
 * registered in Describe writes the text and the row's points. ShowTotal adds up those points, so
 * it has to come after the counts have finished.
 */
#include "game/stage/stage_result_panel.h"

#include "game/names/hud.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/stage/stage_interfaces.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/content/texts.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

struct RowRule {
    Message show, set;
    float countUpTime;
    int pointsPerUnit;
};
// Keeps the order of the Row enum and of scoreRows, since one index serves all three. Twelve kills
// at 100 show 1200 points; three hits at -200 show -600.
constexpr RowRule kRows[] = {
    {msg::ShowTimeBonusRow, msg::SetTimeBonusCount, 1, 1},   {msg::ShowKillRow, msg::SetKillCount, 0.5f, 100},
    {msg::ShowComboRow, msg::SetComboCount, 1, 50},          {msg::ShowRatingRow, msg::SetRatingCount, 1, 20},
    {msg::ShowPenaltyRow, msg::SetPenaltyCount, 0.5f, -200},
};

struct Badge {
    Message show;
    ClipName clip;
    float groupX;
};
// Shares its index with badgeAnimations. Entry 1 is the one that also counts up bonus points.
constexpr Badge kBadges[] = {
    {msg::ShowBadgeA, clip::ResultBadgeClipA, 0.0255792f},
    {msg::ShowBadgeB, clip::ResultBadgeClipB, 0.03469704f},
    {msg::ShowBadgeC, clip::ResultBadgeClipC, 0.02610492f},
    {msg::ShowBadgeD, clip::ResultBadgeClipD, 0.02610492f},
};
constexpr int kBonusBadge = 1;

constexpr float kParkedX = 100, kTimeRowX = -0.4969469f, kScoreRowX = 0.05014928f, kTotalRowX = -0.9479156f;
constexpr float kDimAlpha = 0.6f, kFadeTime = 0.8f;
constexpr int kFullTimeBonus = 5000, kLeastTimeBonus = 1000, kBonusLostPerSecond = 10;
constexpr int kNamedEntries = 34;

}  // namespace

void StageResultPanel::ScoreRow::Read(Reader& reader) {
    reader.Field("row", row);
    reader.Field("count", countText);
    reader.Field("points", pointsText);
}

void StageResultPanel::Describe(ScriptType<StageResultPanel>& type) {
    using Panel = StageResultPanel;
    type.Field("resultMode", &Panel::resultMode);
    type.Field("rowDelay", &Panel::rowDelay);
    type.Field("rowEase", &Panel::rowEase);
    type.Field("fadeInEase", &Panel::fadeInEase);
    type.Field("fadeOutEase", &Panel::fadeOutEase);
    type.Field("timeRow", &Panel::timeRow);
    type.Field("timeText", &Panel::timeText);
    type.Field("scoreRows", &Panel::scoreRows);
    type.Field("totalRow", &Panel::totalRow);
    type.Field("totalText", &Panel::totalText);
    type.Field("totalAnimation", &Panel::totalAnimation);
    type.Field("overlaySprite", &Panel::overlaySprite);
    type.Field("badgeGroup", &Panel::badgeGroup);
    type.Field("badgeAnimations", &Panel::badgeAnimations);
    type.Field("bonusPointsText", &Panel::bonusPointsText);
    type.Field("entrySprite", &Panel::entrySprite);
    type.Field("entryText", &Panel::entryText);

    type.On(msg::Awake, &Panel::Awake);
    type.On(msg::Start, &Panel::Start);
    type.On(msg::Update, &Panel::TickTimer);
    type.On(msg::ComputeScore, &Panel::ComputeScore);
    type.On(msg::PlayResult, &Panel::PlayResult);
    type.On(msg::PlayResultThenNextScene, &Panel::PlayResultThenNextScene);
    type.On(msg::PlayResultOpaque, &Panel::PlayResultOpaque);
    type.On(msg::DimOverlay, [](Panel& self) { self.RaiseOverlay(kDimAlpha); });
    type.On(msg::CoverOverlay, [](Panel& self) { self.RaiseOverlay(1); });
    type.On(msg::FadeOutOverlay, &Panel::FadeOutOverlay);
    type.On(msg::SetOverlayAlpha, [](Panel& self, float alpha) { self.overlaySprite->SetAlpha(alpha); });
    type.On(msg::ShowTimeRow, &Panel::ShowTimeRow);
    type.On(msg::ShowTotal, &Panel::ShowTotal);
    type.On(msg::SetBonusPoints, &Panel::SetBonusPoints);
    type.On(msg::ShowResultEntry, &Panel::ShowEntry);
    for (int i = 0; i < std::ssize(kRows); ++i) {
        // The index is captured by value, so each handler keeps its own row after the loop has
        // moved on.
        type.On(kRows[i].show, [i](Panel& self) { self.ShowRow(i); });
        type.On(kRows[i].set, [i](Panel& self, int count) { self.SetRowCount(i, count); });
    }
    for (int i = 0; i < std::ssize(kBadges); ++i) type.On(kBadges[i].show, [i](Panel& self) { self.ShowBadge(i); });
}

void StageResultPanel::Awake() {
    stageState = StageState::Find();
    ownAnimation = Get<Animation>();
}

void StageResultPanel::Start() {
    heroHealth = Require(tag::PlayerTag)->Get<HealthGauge>();
    timeRow->SetLocalX(kParkedX);
    for (const ScoreRow& score : scoreRows) score.row->SetLocalX(kParkedX);
    totalRow->SetLocalX(kParkedX);
}

void StageResultPanel::TickTimer() {
    timerAccumulator += Time::Delta();
    // Keeps the accumulator below 60, so it holds the seconds part by itself and ComputeScore can
    // print it beside the minutes.
    if (timerAccumulator < 60) return;
    ++timerMinutes;
    timerAccumulator = 0;
}

void StageResultPanel::ComputeScore() {
    const int seconds = static_cast<int>(timerAccumulator);
    timeText->SetText(Concat(timerMinutes, seconds <= 9 ? ":0" : ":", seconds));

    // At 2:05 the bonus is 5000 - 10 * 125 = 3750; from 400 seconds on it stays at 1000.
    const int timeBonus = Max(kFullTimeBonus - kBonusLostPerSecond * (timerMinutes * 60 + seconds), kLeastTimeBonus);
    const int bestCombo = stageState->combo.bestCombo;
    scoreRows[kTimeBonus].value = timeBonus;
    scoreRows[kKills].value =
        stageState->groupA.killedCount + stageState->groupB.killedCount + stageState->groupC.killedCount;
    scoreRows[kBestCombo].value = bestCombo;
    const float health = heroHealth->BarValue();
    // A best combo of 10, a time bonus of 3750 and a bar value of 0.5 give 17 + 75 + 150 = 242,
    // which the row then multiplies by 20.
    scoreRows[kRating].value =
        static_cast<int>(static_cast<float>(bestCombo) * 1.7f + static_cast<float>(timeBonus) * 0.02f + health * 300);
    scoreRows[kPenalty].value = stageState->hitsTaken;
}

Routine StageResultPanel::CountUp(float overlayAlpha) {
    RaiseOverlay(overlayAlpha);
    co_yield Seconds{1};
    ShowTimeRow();
    for (int index = 0; index < std::ssize(kRows); ++index) {
        co_yield Seconds{rowDelay};
        ShowRow(index);
    }
    // Gives the penalty row, the last to start, time for its half-second count, because ShowTotal
    // adds what the rows have reached by then.
    co_yield Seconds{1};
    ShowTotal();
    co_yield Seconds{1.2f};
    ownAnimation->Play(clip::ResultFinishClip);
}

Routine StageResultPanel::PlayResult() {
    co_yield CountUp(kDimAlpha);
    // Started beside this routine instead of being awaited, so the done message goes out while the
    // overlay still fades.
    StartRoutine(FadeOutOverlay());
    stageState->SendRequired(msg::ResultDoneMessage);
}

Routine StageResultPanel::PlayResultThenNextScene() {
    co_yield CountUp(kDimAlpha);
    co_yield Seconds{1.3f};
    stageState->SendRequired(msg::StageClear);
}

Routine StageResultPanel::PlayResultOpaque() {
    co_yield CountUp(1);
    stageState->SendRequired(msg::ResultDoneMessage);
}

void StageResultPanel::RaiseOverlay(float alpha) {
    overlaySprite->SetEnabled(true);
    // The tween reaches the sprite through the SetOverlayAlpha message and starts at 0, whatever
    // alpha the overlay had.
    Tween::TweenValue(Object(), 0, alpha, msg::SetOverlayAlpha, {.time = kFadeTime, .ease = fadeInEase});
}

Routine StageResultPanel::FadeOutOverlay() {
    // Starts from the dimmed level, so it fits an overlay raised to kDimAlpha. The one-second wait
    // outlasts the 0.8-second fade, so the sprite is not cut off while still visible.
    Tween::TweenValue(Object(), kDimAlpha, 0, msg::SetOverlayAlpha, {.time = kFadeTime, .ease = fadeOutEase});
    co_yield Seconds{1};
    overlaySprite->SetEnabled(false);
}

void StageResultPanel::ShowTimeRow() {
    timeRow->SetLocalX(kTimeRowX);
    AudioController::Play(sound::ResultTimeSound);
}

void StageResultPanel::ShowRow(int index) {
    const ScoreRow& score = scoreRows[index];
    score.row->SetLocalX(kScoreRowX);
    score.countText->SetEnabled(true);
    score.pointsText->SetEnabled(true);
    Tween::TweenValue(Object(), 0, score.value, kRows[index].set, {.time = kRows[index].countUpTime, .ease = rowEase});
}

void StageResultPanel::SetRowCount(int index, int count) {
    ScoreRow& score = scoreRows[index];
    // Runs for each step of the tween, so points follows the number on screen and the tick sounds
    // with every step.
    score.points = count * kRows[index].pointsPerUnit;
    score.countText->SetText(Concat(count));
    score.pointsText->SetText(Concat(score.points));
    AudioController::Play(sound::ResultTickSound);
}

void StageResultPanel::ShowTotal() {
    int total = 0;
    for (const ScoreRow& score : scoreRows) total += score.points;
    // Hits can outweigh the rest: 1000 for time, 400 for rating and ten hits at -200 come to -600,
    // shown as 0.
    totalText->SetText(Concat(Max(total, 0)));
    totalRow->SetLocalX(kTotalRowX);
    totalText->SetEnabled(true);
    totalAnimation->Play(clip::ResultTotalClip);
    AudioController::Play(sound::ResultTotalSound);
}

void StageResultPanel::ShowBadge(int index) {
    badgeAnimations[index]->Play(kBadges[index].clip);
    badgeGroup->SetLocalX(kBadges[index].groupX);
    // Counts up to the amount that SetBonusPoints was given before. The same handler then takes
    // the steps, so bonusPoints follows the display.
    if (index == kBonusBadge)
        Tween::TweenValue(Object(), 0, bonusPoints, msg::SetBonusPoints, {.time = kFadeTime, .ease = rowEase});
}

void StageResultPanel::SetBonusPoints(int points) {
    bonusPoints = points;
    bonusPointsText->SetText(Concat("+", points));
}

void StageResultPanel::ShowEntry(int index) {
    entrySprite->SetSprite(sprite::Costume.Numbered(index));
    // An index outside 1 to 34 changes the sprite but keeps the text that was there. Inside that
    // range the costumes text must exist, as the result is dereferenced at once.
    if (index >= 1 && index <= kNamedEntries) entryText->SetText(*Texts::Find("costumes", index, 0));
}

}  // namespace cinder
