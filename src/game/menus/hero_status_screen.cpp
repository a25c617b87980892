/*
 * Lets the player spend stat points and choose a hero, holding both as pending until the panel
 * closes. Load reads the save into the rows, and button presses then change only the copies in
 * memory, with Refresh redrawing from them. ConfirmOnClose commits what is pending and saves it;
 * if the save fails, everything is read back from disk. ResetPoints is the exception and saves at
 * once. The info area beside this shows one page set at a time, for a stat, a hero or neither.
 */
#include "game/menus/hero_status_screen.h"

#include <algorithm>

#include "game/menus/hero_buttons.h"
#include "game/menus/panel_texts.h"
#include "game/menus/screen_flow_controller.h"
#include "game/names/hud.h"
#include "game/names/panels.h"
#include "game/names/scene_objects.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

// Indexed like the rows, and the rows by HeroStat, so all three must keep one order.
constexpr const auto& kLevelKeys = save::kStatLevels;
// The offset is for display only: a stat at level 3 is shown as 8, while the save and the limit
// use 3.
constexpr int kMaxLevel = save::kTopStatLevel, kValueAtLevelZero = 5;
constexpr Color kPendingColor{0, 0.945f, 1, 1}, kConfirmedColor{1, 0.894f, 0, 1};
/// Above any hero's maximum, so that the next stage starts at full health.
constexpr int kRefill = 100, kRefillPerLevel = 15;

// A hero has three pages: name, story and gift.
constexpr int kNamePage = 100, kStoryPage = 200, kGiftPage = 300;
/// The one hero number with no pages: a slot of his shows nothing.
constexpr int kHeroWithoutPages = 3;
constexpr Vector2 kDefaultTextAt{-0.7516032f, -0.7265987f}, kStatTextAt{-0.5762815f, -0.7265987f},
    kLuckTextAt{-0.5762815f, -0.6791058f}, kHeroTextAt{-0.515f, -0.705f};
constexpr float kStatIconScale = 1.03f, kPortraitScale = 0.88f;
/// The gift moves up a line where the story is short.
float GiftY(int hero) { return hero == 1 || hero == 6 || hero == 7 || hero == 11 ? -0.826f : -0.911f; }

constexpr int kHeroSparks = 10;
constexpr Vector3 kSparkOffset{0, 0, -0.1f};
constexpr float kFrameFadeSeconds = 0.1f;

}  // namespace

void HeroStatusScreen::Row::Read(Reader& reader) {
    reader.Field("valueText", valueText);
    reader.Field("plus", plus);
    reader.Field("minus", minus);
    reader.Field("animation", animation);
}

void HeroStatusScreen::Describe(ScriptType<HeroStatusScreen>& type) {
    type.Field("rows", &HeroStatusScreen::rows);
    type.Field("points", &HeroStatusScreen::pointsDisplay);
    type.Field("slotGrid", &HeroStatusScreen::slotGrid);
    type.Field("resetBurstPoint", &HeroStatusScreen::resetBurstPoint);
    type.Field("frame", &HeroStatusScreen::frame);
    type.Field("cursor", &HeroStatusScreen::cursor);
    type.Field("newMarker", &HeroStatusScreen::newMarker);
    type.Field("infoText", &HeroStatusScreen::infoText);
    type.Field("infoTextB", &HeroStatusScreen::infoTextB);
    type.Field("infoTextC", &HeroStatusScreen::infoTextC);
    type.Field("infoAnchor", &HeroStatusScreen::infoAnchor);
    type.Field("infoAnchorC", &HeroStatusScreen::infoAnchorC);
    type.Field("infoIcon", &HeroStatusScreen::infoIcon);
    type.On(msg::Awake, &HeroStatusScreen::Load);
    type.On(msg::Start, &HeroStatusScreen::Setup);
    type.On(msg::HeroStatusRefreshMessage, &HeroStatusScreen::ShowDefaultInfo);
    type.On(msg::SetFrameAlpha, [](HeroStatusScreen& self, float alpha) { self.frame->SetAlpha(alpha); });
}

void HeroStatusScreen::Load() {
    flow = Require(tag::StageStateTag)->Get<ScreenFlowController>();
    ReadStats();
    // Needs the rows just read, because the refill depends on the health level.
    RefillHealth();
    confirmedHero = selectedHero = SaveApi::LoadOr(save::selectedHero, 0);
}

void HeroStatusScreen::ReadStats() {
    heroLevel = SaveApi::LoadOr(save::heroLevel, 1);
    statPoints = SaveApi::LoadOr(save::statPoints, kPointsPerLevel);
    // The floor is the level last confirmed. Setting both alike means that nothing is pending
    // after a read.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].floor = rows[i].level = SaveApi::LoadOr(kLevelKeys[i], 0);
}

// Throws away what is in memory in favour of the save, then redraws, so that the panel shows what
// was really kept.
void HeroStatusScreen::ReadSaved() {
    ReadStats();
    confirmedHero = selectedHero = SaveApi::LoadOr(save::selectedHero, 0);
    MoveCursor();
    Refresh();
}

void HeroStatusScreen::Setup() {
    RequirePrefab(pool::EffectPool, prefab::MenuSparkPrefab);
    // Hidden until the first touch moves it onto its slot, so no slot places it as it wakes.
    frame->SetAlpha(0);
    MoveCursor();
    // Reaches the slots' new flags, which they set in Awake, so this belongs in Start and not in
    // Load.
    Refresh();
}

bool HeroStatusScreen::CanRaise(const Row& row) const { return statPoints >= 1 && row.level < kMaxLevel; }

// Takes a step of 1 or -1. A raise costs a point and a lowering returns it: from level 2 with 3
// points, a raise gives level 3 with 2 points. Only pending levels can be lowered; confirmed ones
// come back through ResetPoints alone. On false nothing has changed.
bool HeroStatusScreen::Change(HeroStat stat, int step) {
    Row& row = rows[static_cast<int>(stat)];
    if (!(step > 0 ? CanRaise(row) : row.IsPending())) return false;
    row.level += step;
    statPoints -= step;
    row.animation->Replay(clip::StatPopClip);
    Refresh();
    return true;
}

void HeroStatusScreen::Refresh() {
    for (const Row& row : rows) {
        row.valueText->SetText(Concat(row.level + kValueAtLevelZero));
        row.valueText->color = row.IsPending() ? kPendingColor : kConfirmedColor;
        row.minus->SetEnabled(row.IsPending());
        // One row's change alters the points for all of them, so every plus is judged again:
        // spending the last point hides them all.
        row.plus->SetEnabled(CanRaise(row));
    }
    pointsDisplay.Show(statPoints);
    UpdateNewMarker();
}

bool HeroStatusScreen::ConfirmOnClose() {
    // Worked out before Confirm, which clears the pending state. The caller learns whether there
    // was something to confirm, not whether it was saved.
    const bool changed = selectedHero != confirmedHero || std::ranges::any_of(rows, &Row::IsPending);
    if (changed) Confirm();
    HideSelectionFrame();
    // Needed even when nothing was confirmed, since looking at a new hero clears that slot's flag
    // without telling this screen.
    UpdateNewMarker();
    return changed;
}

void HeroStatusScreen::Confirm() {
    // Kept in a local because confirmedHero is overwritten next, and the save further down still
    // has to know.
    const bool heroChanged = confirmedHero != selectedHero;
    if (heroChanged) {
        confirmedHero = selectedHero;
        // Empty if no slot holds the hero; then there are no sparks, but the choice still stands.
        if (const Ref<HeroSlotButton> slot = MoveCursor())
            for (int i = 0; i < kHeroSparks; ++i)
                Pool(pool::EffectPool).Spawn(prefab::MenuSparkPrefab, slot->Position() + kSparkOffset);
    }
    for (Row& row : rows) {
        if (!row.IsPending()) continue;
        row.animation->Play(clip::StatPopClip);
        flow->Burst(row.valueText->Object());
        // Comes last in the loop body, as it ends the row's pending state. Refresh below then
        // paints the value in the confirmed colour and hides the minus.
        row.floor = row.level;
    }
    Refresh();
    const bool saved = flow->SaveOrTell([&] {
        if (heroChanged) SaveApi::Save(save::selectedHero, selectedHero);
        SaveStats();
    });
    // A failure reported as success mended: stats and a hero the disk refused would look kept and be gone next launch.
    if (!saved) ReadSaved();
}

void HeroStatusScreen::ResetPoints() {
    // Gives back the full allowance instead of adding up the levels: at 3 points a level, a hero
    // level of 4 would give 12.
    statPoints = kPointsPerLevel * heroLevel;
    for (Row& row : rows) {
        // The floor drops as well, so confirmed levels are given up too and no row is left
        // pending.
        row.level = row.floor = 0;
        row.animation->Play(clip::StatPopClip);
    }
    Refresh();
    SaveStats();
    flow->Burst(resetBurstPoint);
}

void HeroStatusScreen::SaveStats() const {
    // Points and levels are saved as one group because they only make sense together: levels
    // without their cost would hand out free points.
    SaveApi::SaveTogether([this] {
        SaveApi::Save(save::statPoints, statPoints);
        for (std::size_t i = 0; i < rows.size(); ++i) SaveApi::Save(kLevelKeys[i], rows[i].level);
        RefillHealth();
    });
}

void HeroStatusScreen::RefillHealth() const {
    // Level 4, for example, saves 100 + 15 * 4 = 160. The row's current level is used, so it must
    // be final by now.
    SaveApi::Save(save::savedHealth, kRefill + kRefillPerLevel * rows[static_cast<int>(HeroStat::Health)].level);
}

void HeroStatusScreen::ShowDefaultInfo() {
    infoIcon->SetAlpha(0);
    ShowInfoPage(0, kDefaultTextAt);
}

void HeroStatusScreen::ShowStatInfo(HeroStat stat) {
    // Page 0 is the default text, so the stats begin at 1.
    const int page = static_cast<int>(stat) + 1;
    // A second touch on the same stat leaves its text running instead of starting it again.
    if (infoText->shownKey == page) return;
    ShowIcon(sprite::StatIconSprite.Numbered(page), kStatIconScale);
    ShowInfoPage(page, stat == HeroStat::Luck ? kLuckTextAt : kStatTextAt);
}

void HeroStatusScreen::ShowHeroInfo(int hero) {
    // Hero 5 uses pages 105, 205 and 305. The first of them is the key compared here, and it
    // cannot clash with the stat pages, which lie below 100.
    if (hero == kHeroWithoutPages || infoText->shownKey == kNamePage + hero) return;
    ShowIcon(sprite::HeroIcon.Numbered(hero), kPortraitScale);
    ShowInfoPage(kNamePage + hero, kHeroTextAt);
    infoAnchorC->SetLocalY(GiftY(hero));
    infoTextB->Restart(kStoryPage + hero);
    infoTextC->Restart(kGiftPage + hero);
}

void HeroStatusScreen::ShowInfoPage(int page, Vector2 textAt) {
    // Page numbers from 100 up belong to heroes; for the rest, the story and gift texts are
    // switched off, or the last hero's would stay beside a stat.
    PlaceInfo(textAt, page >= kNamePage);
    infoText->Restart(page);
}

void HeroStatusScreen::PlaceInfo(Vector2 textAt, bool ofHero) {
    infoAnchor->SetLocalX(textAt.x);
    infoAnchor->SetLocalY(textAt.y);
    for (const auto& heroOnly : {infoTextB, infoTextC}) heroOnly->Get<TextMesh>()->SetEnabled(ofHero);
}

void HeroStatusScreen::ShowIcon(SpriteName icon, float scale) {
    infoIcon->SetSprite(icon);
    // Also restores the alpha that ShowDefaultInfo set to 0.
    infoIcon->color = kWhite;
    infoIcon->SetLocalScale(kOne * scale);
}

void HeroStatusScreen::Choose(int hero) {
    // Touching the chosen hero again does not replay the frame's entrance, unless closing the
    // panel has hidden it.
    if (selectedHero != hero || frameHidden) {
        // Set before the frame moves, because MoveOntoSelected looks for the slot by this number.
        // It remains pending until the panel closes.
        selectedHero = hero;
        frameHidden = false;
        MoveOntoSelected(frame->Object());
        frame->Get<Animation>()->Replay(clip::FrameShowClip);
    }
    frame->SetAlpha(1);
    ShowHeroInfo(hero);
}

std::vector<Ref<HeroSlotButton>> HeroStatusScreen::Slots() const {
    std::vector<Ref<HeroSlotButton>> slots;
    for (GameObject* child : slotGrid->Children()) slots.push_back(child->Get<HeroSlotButton>());
    return slots;
}

Ref<HeroSlotButton> HeroStatusScreen::MoveOntoSelected(Ref<GameObject> marker) const {
    for (const Ref<HeroSlotButton>& slot : Slots()) {
        if (slot->hero != selectedHero) continue;
        // Keeps the marker's own z, so its drawing depth does not change with the slot.
        marker->SetPosition(slot->Position().WithZ(marker->Position().z));
        return slot;
    }
    return {};
}

Ref<HeroSlotButton> HeroStatusScreen::MoveCursor() {
    cursor->Replay(clip::CursorClip);
    return MoveOntoSelected(cursor->Object());
}

void HeroStatusScreen::HideSelectionFrame() {
    // Set ahead of the early return, so that the next Choose places the frame anew even if it was
    // already transparent.
    frameHidden = true;
    if (frame->color.a <= 0) return;
    frame->Get<Animation>()->Replay(clip::FrameHideClip);
    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), 1.f, 0.f, msg::SetFrameAlpha, {.time = kFrameFadeSeconds});
}

void HeroStatusScreen::UpdateNewMarker() {
    // The marker is optional; without one there is nothing to update.
    if (!newMarker) return;
    const bool anyNew = std::ranges::any_of(Slots(), [](const Ref<HeroSlotButton>& slot) { return slot->IsNew(); });
    newMarker->Object()->SetActive(anyNew);
    if (anyNew) newMarker->Play(clip::NewMarkerClip);
}

}  // namespace cinder
