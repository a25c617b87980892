// The buttons under the player's right thumb.
#include <optional>

#include "game/hero/player_energy.h"
#include "game/hud/hud_button.h"
#include "game/hud/options_panel.h"
#include "game/input/directional_joystick.h"
#include "game/names/hero.h"
#include "game/names/hud.h"
#include "game/names/keys.h"
#include "game/stage/stage_state.h"
#include "game/widgets/hud_interfaces.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

using PadButton = HudButton<HeroButton>;
using PlainButton = HudButton<Button>;

/// The hero presses these three from the keyboard itself, and releases them while the controls are hidden.
constexpr Button::Style kPadStyle{
    .trigger = Button::Trigger::Press, .shade = Button::kLightShade, .alwaysRestores = true};

void EndChargeHold(HeroController& hero) {
    if (!hero.holdB) return;
    hero.StartRoutine(msg::SkillReleaseSequence);
    hero.holdB = false;
    hero.holdTimeB = 0;
}

/// The attack button: it goes to whoever the player controls.
class ColorFeedbackButtonA final : public PadButton, public AttackButton {
public:
    using Self = ColorFeedbackButtonA;

    ColorFeedbackButtonA() : PadButton(kPadStyle) {}
    static void Describe(ScriptType<Self>& type) {
        type.Include<PadButton>();
        type.On(msg::FindPartnerE, [](Self& self) { self.partnerE = Require(tag::PartnerETag)->Get<Partner>(); });
        type.On(msg::FindPartnerF, [](Self& self) { self.partnerF = Require(tag::PartnerFTag)->Get<Partner>(); });
        type.On(msg::FindPartnerG, &Self::FindPartnerG);
    }

    bool HasPartnerF() const override { return !!partnerF; }
    void FindPartnerG() override { partnerG = Require(tag::PartnerGTag)->Get<Partner>(); }

    void Release() override {
        Button::Release();
        if (partnerF) {
            partnerF->periodicEnabled = false;
        } else if (!partnerG) {
            hero->holdA = false;
            hero->holdTimeA = 0;
            hero->SkillRelease();
        }
    }

private:
    void Act() override {
        if (partnerF) {
            partnerF->periodicEnabled = true;
        } else if (partnerG) {
            // The cart's shot runs on the cart: the button is never switched off while the cart is driven.
            partnerG->AttackPressed();
        } else if (Ridden()) {
            Ridden()->AttackPressed();
        } else if (partnerE) {
            partnerE->AttackPressed();
        } else {
            hero->holdA = true;
            hero->AttackPress();
        }
    }

    Ref<Partner> partnerE, partnerF, partnerG;
};

/// The dodge button, whose light fills up again during the cool-down.
class TweenButton final : public PadButton, public CooldownButton {
public:
    TweenButton() : PadButton(kPadStyle) {}
    static void Describe(ScriptType<TweenButton>& type) {
        type.Include<PadButton>();
        type.Field("glowRenderer", &TweenButton::glowRenderer);
        type.On(msg::Start, [](TweenButton& self) {
            self.FindHero();
            self.ShowGlow();
        });
        // The light follows the value only below its end, so the last value short of it stays shown.
        type.On(msg::Update, [](TweenButton& self) {
            self.PollKey();
            if (self.glow < kGlowEnd) self.ShowGlow();
        });
        type.On(msg::SetGlow, [](TweenButton& self, float glow) { self.glow = glow; });
    }

    void StartCooldown(float seconds) override {
        Tween::TweenValue(Object(), 0.f, kGlowEnd, msg::SetGlow, {.time = seconds});
    }

private:
    static constexpr float kGlowEnd = 1.2f;

    void ShowGlow() { glowRenderer->fill = Clamp01(glow / kGlowEnd); }

    void Act() override {
        if (Ridden()) return Ridden()->SkillPressed();
        // The press that shakes off a grab also dodges.
        if (hero->grabbed) hero->FollowUp();
        if (!hero->grabbed) hero->FollowUp();
    }

    Ref<Sprite> glowRenderer;
    float glow = 1.05f;
};

/// The charged-skill button: held to charge, let go to fire.
class HudPressTintButton final : public PadButton {
public:
    HudPressTintButton() : PadButton(kPadStyle) {}
    static void Describe(ScriptType<HudPressTintButton>& type) { type.Include<PadButton>(); }

    void Release() override {
        Button::Release();
        EndChargeHold(*hero);
    }

private:
    void Act() override {
        if (Ridden()) return Ridden()->SpecialPressed();
        hero->holdB = true;
        hero->SkillPress();
    }
};

/// A charged-skill button that dims, and refuses, while the hero lacks the energy.
class HudPressScaleButton final : public PlainButton {
public:
    using Self = HudPressScaleButton;

    HudPressScaleButton() : PlainButton({.trigger = Trigger::Press, .pressedScale = kShrunk}) {}
    static void Describe(ScriptType<Self>& type) {
        type.Include<PlainButton>();
        type.On(msg::Awake, [](Self& self) {
            self.TakeOwnLook();
            self.iconSprite = self.visual->Get<Sprite>();
        });
        type.On(msg::Start, [](Self& self) {
            self.FindHero();
            self.stageState = StageState::Find();
            self.energy = self.hero->energy;
        });
        type.On(msg::Update, &Self::ShowAvailability);
    }

    void Release() override {
        if (!PlainButton::IsLive()) return;
        ShowPressed(false);
        EndChargeHold(*hero);
    }

private:
    static constexpr float kDimAlpha = 0.3f;

    /// What would be left after the selected skill; nothing while none is selected.
    std::optional<float> SpareEnergy() const {
        switch (stageState->selectedSpecial) {
            case SpecialMove::A: return energy->energy - energy->costA;
            case SpecialMove::B: return energy->energy - energy->costC;
            case SpecialMove::C: return energy->energy - energy->costD;
            default: return {};
        }
    }
    void ShowAvailability() {
        const auto spare = SpareEnergy();
        if (!spare) return;
        float& alpha = iconSprite->color.a;
        // Only ever towards the level, so an icon faded further by someone else stays faded.
        if (*spare >= 0 && alpha < 1) alpha = 1;
        if (*spare < 0 && alpha > kDimAlpha) alpha = kDimAlpha;
    }
    bool IsLive() const override { return PlainButton::IsLive() && SpareEnergy().value_or(0) > 0; }
    void Act() override {
        hero->holdB = true;
        hero->SkillPressB();
    }

    Ref<StageState> stageState;
    Ref<PlayerEnergy> energy;
    Ref<Sprite> iconSprite;
};

/// The jump button, which also leaves a partner.
class HudDashButton final : public PadButton {
public:
    using Self = HudDashButton;

    HudDashButton() : PadButton({.trigger = Trigger::Press, .shade = kLightShade, .keys = {key::DashButtonKey}}) {}
    static void Describe(ScriptType<Self>& type) {
        type.Include<PadButton>();
        type.On(msg::FindReceiverA, [](Self& self) { self.receiverA = Require(tag::PartnerDTag)->Get<Partner>(); });
        type.On(msg::FindReceiverB, [](Self& self) { self.receiverB = Require(tag::PartnerETag)->Get<Partner>(); });
    }

private:
    void Act() override {
        if (receiverA)
            receiverA->ExitPressed();
        else if (Ridden())
            Ridden()->ExitPressed();
        else if (receiverB)
            receiverB->ExitPressed();
        else
            // The hero's own sequence, so it outlives the button: cut short with it, the dash would leave the hero
            // never landing again, a plainly wrong result.
            hero->StartDash();
    }

    Ref<Partner> receiverA, receiverB;
};

/// The special gauge, pressed when it is full. It also pours the `liquid` up to the `level` that the hero sets.
class SpecialMoveButton final : public PlainButton {
public:
    SpecialMoveButton() : PlainButton({.trigger = Trigger::Press, .keys = {key::SpecialKey}}) {}
    static void Describe(ScriptType<SpecialMoveButton>& type) {
        type.Include<PlainButton>();
        type.Field("level", &SpecialMoveButton::level);
        type.Field("liquid", &SpecialMoveButton::liquid);
        type.On(msg::LateUpdate, &SpecialMoveButton::Pour);
    }

private:
    static constexpr float kFullLevel = 0.7f;

    void Act() override { hero->TrySpecial(); }
    void Pour() { liquid->fill = Clamp01(level->LocalPosition().y / kFullLevel); }

    Ref<GameObject> level;
    Ref<Sprite> liquid;
};

/// Switches to the next special move. Its `caption` comes and goes with it.
class PressScaleButton final : public Button, public SpecialSwitch {
public:
    PressScaleButton()
        : Button({.trigger = Trigger::Press, .pressedScale = kShrunk, .plainKeys = true, .keys = {key::SwitchKey}}) {}
    static void Describe(ScriptType<PressScaleButton>& type) {
        type.Include<Button>();
        type.Field(
            "active", [](PressScaleButton & self) -> auto& { return self.active; });
        type.Field(
            "locked", [](PressScaleButton & self) -> auto& { return self.locked; });
        type.Field("caption", &PressScaleButton::caption);
        // Taken as it starts, so that a scene without a stage state fails there.
        type.On(msg::Start, [](PressScaleButton& self) { self.stageState = StageState::Find(); });
        type.On(msg::LateUpdate, [](PressScaleButton& self) { self.caption->SetActive(self.active); });
    }

private:
    bool IsLive() const override { return active; }
    void Act() override { stageState->CycleSpecial(); }

    Ref<GameObject> caption;
    Ref<StageState> stageState;
};

/// Replays its icon's clip whenever the switch key goes down.
class KeyBoneAnimTrigger final : public Script {
public:
    static void Describe(ScriptType<KeyBoneAnimTrigger>& type) {
        type.On(msg::Start, [](KeyBoneAnimTrigger& self) { self.icon = self.Get<ClipPlayer>(); });
        type.On(msg::Update, &KeyBoneAnimTrigger::Update);
    }

private:
    void Update() {
        if (!Input::GetKeyDown(key::SwitchKey)) return;
        icon->Replay(clip::SwitchIconClip);
    }

    Ref<ClipPlayer> icon;  ///< Its own, as it was when it started.
};

/// The pause button.
class HudOptionsButton final : public PlainButton {
public:
    // The pause key too, so that the keyboard alone can reach the options.
    HudOptionsButton() : PlainButton({.restScale = kRestScale, .alwaysRestores = true, .keys = {key::PauseKey}}) {}
    static void Describe(ScriptType<HudOptionsButton>& type) {
        type.Include<PlainButton>();
        // Taken as it starts, so that a scene without a stage state fails there.
        type.On(msg::Start, [](HudOptionsButton& self) {
            self.FindHero();
            self.stageState = StageState::Find();
        });
    }

private:
    static constexpr float kRestScale = 1.218149f;

    bool IsLive() const override {
        return PlainButton::IsLive() && !stageState->popups.popupOpen && Time::Scale() == 1;
    }
    void Act() override {
        const Ref<OptionsPanel> panel = OptionsPanel::Find();
        panel->Open();
        panel->PlayClickSound();
    }

    Ref<StageState> stageState;
};

}  // namespace

void RegisterActionButtons(ScriptRegistry& registry) {
    registry.Add<ColorFeedbackButtonA, TweenButton, HudPressTintButton, HudPressScaleButton, HudDashButton,
                 SpecialMoveButton, PressScaleButton, KeyBoneAnimTrigger, HudOptionsButton>();
}

}  // namespace cinder
