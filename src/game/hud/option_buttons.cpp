/*
 * Turns presses on the options panel, the guide and the healing shortcut into calls on the objects
 * that own the state. IsLive decides whether a button answers, mostly from the page flags of
 * OptionsPanel, and Act then calls the panel, which holds the counts and the selection. The panel
 * in turn calls SetCount, ShowSelected or ShowHighlight on the buttons, so those looks follow its
 * state and not the press itself.
 */
#include "game/hud/option_buttons.h"

#include <utility>

#include "game/hud/guide_popup.h"
#include "game/hud/options_panel.h"
#include "game/hud/windows.h"
#include "game/names/hud.h"
#include "game/names/keys.h"
#include "game/names/save_keys.h"
#include "game/names/widgets.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// The first three specials' descriptions follow the items' in the panel's tables; the badges' are pages 4 to 6.
constexpr int kSpecialPageOffset = 6, kTierSpecials = 3, kSpecials = 6;
constexpr float kShadowAlpha = 0.35f, kEmptyIconAlpha = 0.3f;
constexpr Color kLockedColor{0, 0, 0, 0.5f};

/// Closes the options panel.
class ColorFeedbackButtonB final : public Button {
public:
    ColorFeedbackButtonB() : Button({.shade = kDeepShade, .keys = {key::PauseKey}}) {}
    static void Describe(ScriptType<ColorFeedbackButtonB>& type) { type.Include<Button>(); }

private:
    bool IsLive() const override { return OptionsPanel::Find()->mainPageActive; }
    void Act() override {
        const Ref<OptionsPanel> panel = OptionsPanel::Find();
        panel->SelectNone();
        panel->Close();
        panel->PlaySelectSound();
    }
};

/// Turns to the options panel's second page.
class PanelFlagButton final : public Button {
public:
    PanelFlagButton() : Button({.shade = kDeepShade}) {}
    static void Describe(ScriptType<PanelFlagButton>& type) { type.Include<Button>(); }

private:
    bool IsLive() const override { return OptionsPanel::Find()->mainPageActive; }
    void Act() override {
        const Ref<OptionsPanel> panel = OptionsPanel::Find();
        panel->SelectNone();
        // This clears mainPageActive, so the buttons that test it go dead until the page is turned
        // back.
        panel->ShowSecondPage();
        panel->PlayClickSound();
    }
};

/// Turns back from the second page, at a touch or at Esc.
class EventButton final : public Button {
public:
    EventButton() : Button({.trigger = Trigger::Press}) {}
    static void Describe(ScriptType<EventButton>& type) {
        type.Include<Button>();
        type.On(msg::Update, &EventButton::PollEscape);
    }

private:
    bool IsLive() const override { return OptionsPanel::Find()->secondPageShown; }
    void Act() override {
        const Ref<OptionsPanel> panel = OptionsPanel::Find();
        panel->HideSecondPage();
        panel->PlayClickSound();
    }

    // Esc acts as it is let go: the resume button, live again on the first page, must not take the same press.
    void PollEscape() {
        // Noting IsLive at the press means that an Esc pressed on the first page and let go on the
        // second turns nothing back.
        if (Input::GetKeyDown(key::PauseKey)) escapeTaken = IsLive();
        // The exchange stands before the last IsLive so that each release clears the flag, even if
        // a touch turned the page back while Esc was held.
        if (Input::GetKeyUp(key::PauseKey) && std::exchange(escapeTaken, false) && IsLive()) Act();
    }

    bool escapeTaken = false;
};

/// Turns the guide's page.
class ActionButton final : public Button {
public:
    ActionButton() : Button({.trigger = Trigger::Press}) {}
    static void Describe(ScriptType<ActionButton>& type) {
        type.Include<Button>();
        type.Field("target", &ActionButton::target);
    }

private:
    bool IsLive() const override { return target->waitingForInput; }
    void Act() override {
        target->Advance();
        AudioController::Play(sound::ClickSound);
    }

    Ref<ActionEffectAnimator> target;
};

}  // namespace

void ItemCountLabel::Read(Reader& reader) {
    reader.Field("text", text);
    reader.Field("shadow", shadow);
}

void ItemCountLabel::SetNumber(int count) const {
    text->SetText(Concat(count));
    if (shadow) shadow->SetText(Concat(count));
}

void ItemCountLabel::SetShown(bool shown) const {
    text->color.a = shown ? 1 : 0;
    if (shadow) shadow->color.a = shown ? kShadowAlpha : 0;
}

void RealtimeCounterPanel::Describe(ScriptType<RealtimeCounterPanel>& type) {
    type.Include<Button>();
    type.Field("label", &RealtimeCounterPanel::label);
    type.Field("animation", &RealtimeCounterPanel::animation);
    type.Field("itemType", &RealtimeCounterPanel::itemType);
    type.On(msg::Update, &RealtimeCounterPanel::AdvanceOnRealTime);
    // Update measures from this stamp, which the previous frame's LateUpdate left, so the two
    // handlers must stay a pair.
    type.On(msg::LateUpdate, [](RealtimeCounterPanel& self) { self.lastRealtime = Time::Real(); });
    type.On(msg::DisableSlot, [](RealtimeCounterPanel& self) { self.SetUsable(false); });
}

void RealtimeCounterPanel::SetCount(int count) {
    label.SetNumber(count);
    SetUsable(count > 0);
}

void RealtimeCounterPanel::SetUsable(bool usable) {
    active = usable;
    label.SetShown(active);
    for (const Ref<Renderer>& icon : tint) icon->color.a = active ? 1 : kEmptyIconAlpha;
}

// On top of the engine's own advance, so that the looks move while the panel holds the game still.
void RealtimeCounterPanel::AdvanceOnRealTime() {
    realDelta = Time::Real() - lastRealtime;
    animation->State(clip::ItemSelectedClip).time += realDelta;
    animation->State(clip::ItemIdleClip).time += realDelta;
}

void RealtimeCounterPanel::ShowSelected() { PlayAfresh(*animation, clip::ItemSelectedClip); }

void RealtimeCounterPanel::ShowUnselected() { PlayAfresh(*animation, clip::ItemIdleClip); }

bool RealtimeCounterPanel::IsLive() const { return active && OptionsPanel::Find()->mainPageActive; }

void RealtimeCounterPanel::Act() {
    const Ref<OptionsPanel> panel = OptionsPanel::Find();
    // Item types 0 to 4 give items 1 to 5; a slot set up outside that range does nothing when
    // pressed.
    const int item = itemType + 1;
    if (item < 1 || item > OptionsPanel::kItemCount) return;
    // The panel remembers the selection, so choosing another slot or a special in between makes
    // the next press here a first press again.
    if (panel->selectedItem != item) {
        panel->PlaySelectSound();
        panel->SelectItem(item);
        panel->ShowDetail();
        panel->ShowItemPage(item);
    } else if (item != OptionsPanel::kReviveItem) {
        // The count drops and is saved at once, while the queued effect waits until the panel has
        // finished closing. The revive item never gets here: a second press on it does nothing.
        panel->UseItem(item);
        panel->QueueItem(item);
        panel->SelectNone();
        panel->Close();
    }
}

void StageInfoScreen::Describe(ScriptType<StageInfoScreen>& type) {
    type.Include<Button>();
    type.Field("sprite", &StageInfoScreen::sprite);
    type.Field("highlight", &StageInfoScreen::highlight);
    type.Field("presetType", &StageInfoScreen::presetType);
    type.On(msg::Start, &StageInfoScreen::RefreshLock);
}

void StageInfoScreen::RefreshLock() {
    if (presetType < 0 || presetType >= kSpecials) return;
    // Types 0 to 2 open by tier: tier 2 unlocks types 0 and 1, since 2 > 1 but not 2 > 2. Types 3
    // to 5 need badge flags 1 to 3, for which the key's presence in the save is enough.
    active = presetType < kTierSpecials ? StageState::Find()->unlockTier > presetType
                                        : SaveApi::Exists(save::BadgeFlag(presetType - kTierSpecials + 1));
    sprite->color = active ? kWhite : kLockedColor;
}

bool StageInfoScreen::IsLive() const { return active && OptionsPanel::Find()->mainPageActive; }

void StageInfoScreen::Act() {
    const Ref<OptionsPanel> panel = OptionsPanel::Find();
    const int special = presetType + 1;
    if (special < 1 || special > kSpecials || panel->chosenSpecial == special) return;
    panel->PlaySpecialSound();
    // ChooseSpecial also drops any selected item, so the detail shown next belongs to the special
    // alone.
    panel->ChooseSpecial(special);
    panel->FlashSpecial();
    panel->ShowDetail();
    // Special 2 shows page 2 + 6 = 8, while special 5 shows page 5.
    panel->ShowItemPage(special <= kTierSpecials ? special + kSpecialPageOffset : special);
}

KeyTextButton::KeyTextButton() : Button({.trigger = Trigger::Press, .pressedScale = kShrunk, .keys = {key::ItemKey}}) {}

void KeyTextButton::Describe(ScriptType<KeyTextButton>& type) {
    type.Include<Button>();
    type.Field("label", &KeyTextButton::label);
    type.Field("sprites", &KeyTextButton::sprites);
    type.Field("flashAnimation", &KeyTextButton::flashAnimation);
    type.Field("hidden", &KeyTextButton::hidden);
}

void KeyTextButton::SetCount(int count) {
    // A hidden button stays unavailable at any count, and its label is left unwritten.
    available = !hidden && count > 0;
    if (!hidden) label.SetNumber(count);
    label.SetShown(available);
    for (const Ref<Renderer>& part : sprites) part->color.a = available ? 1 : 0;
    // The count can reach zero within this button's own Act, through UseItem, so the pressed look
    // is cleared here as the button goes dead.
    if (!available) ShowPressed(false);
}

void KeyTextButton::Flash() { flashAnimation->Replay(clip::ItemFlashClip); }

void KeyTextButton::Act() {
    // The fallen cannot drink, so they keep their tea: spent on them, whom no heal raises, it would be lost data.
    if (const auto player = FindWithTag<Character>(tag::PlayerTag); player && player->HitPoints() < 1) return;
    const Ref<OptionsPanel> panel = OptionsPanel::Find();
    // UseItem does not tell whether it took one, so HealNow relies on `available`, which SetCount
    // makes true only above zero. The heal comes at once, without the queue that the panel's slots
    // use.
    panel->UseItem(OptionsPanel::kHealItem);
    panel->HealNow();
}

// The classes in the unnamed namespace can be named only in this file, so they have to be
// registered here.
void RegisterOptionButtons(ScriptRegistry& registry) {
    registry.Add<RealtimeCounterPanel, StageInfoScreen, KeyTextButton, ColorFeedbackButtonB, PanelFlagButton,
                 EventButton, ActionButton>();
}

}  // namespace cinder
