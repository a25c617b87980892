#include "game/menus/hero_buttons.h"

#include "game/menus/hero_status_screen.h"
#include "game/names/hud.h"
#include "game/names/panels.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr Color kSilhouette{0, 0, 0, 0.5f};
/// The keys that set the hint flags, flag 0 first. The digit 3 sets none.
constexpr std::array<Key, save::kHintFlagCount> kHintKeys{
    key::Digit1Key, key::Digit2Key, key::Digit4Key, key::Digit5Key, key::Digit6Key, key::Digit7Key,
    key::Digit8Key, key::Digit9Key, key::Digit0Key, key::DebugKeyA, key::DebugKeyB};

Ref<HeroStatusScreen> HeroStatus() { return FindAll<HeroStatusScreen>().at(0); }

/// A hero's flag, written as 0 the first time a slot looks for it.
int LoadOrCreate(SaveKey flag) {
    if (!SaveApi::Exists(flag)) SaveApi::Save(flag, 0);
    return SaveApi::LoadOr(flag, 0);
}

/// Explains its stat and, if it can, changes it. The screen hides a plus or minus that can do nothing.
class StatButton final : public MenuControl {
public:
    explicit StatButton(int step) : step(step) {}
    static void Describe(ScriptType<StatButton>& type) {
        type.Include<MenuControl>();
        type.Field("stat", &StatButton::stat);
    }

private:
    bool IsLive() const override { return controller->IsOpen(MenuPanel::HeroStatus); }
    // One that the screen hides stays as it is under a touch, which still explains its stat.
    bool Shown() const { return step == 0 || Get<Renderer>()->IsEnabled(); }
    void OnPress() override {
        if (Shown()) MenuControl::OnPress();
    }
    void OnRelease() override {
        if (Shown()) MenuControl::OnRelease();
    }
    void Act() override {
        HeroStatus()->ShowStatInfo(stat);
        if (step != 0 && HeroStatus()->Change(stat, step)) AudioController::Play(sound::MenuClickSound);
    }

    int step;
    HeroStat stat = HeroStat::Strength;
};

constexpr int kRaise = 1, kLower = -1, kOnlyExplain = 0;

}  // namespace

void HeroSlotButton::Describe(ScriptType<HeroSlotButton>& type) {
    type.Include<MenuControl>();
    type.Field("hero", &HeroSlotButton::hero);
    type.Field("portrait", &HeroSlotButton::portrait);
    type.Field("lockRenderer", &HeroSlotButton::lockRenderer);
    type.Field("badge", &HeroSlotButton::badge);
    type.On(msg::Awake, &HeroSlotButton::Awake);
    type.On(msg::Update, &HeroSlotButton::DebugKeys);
}

void HeroSlotButton::Awake() {
    MenuControl::Awake();
    const bool seen = LoadOrCreate(save::heroSeenFlag.Numbered(hero)) == 1;
    const bool recruited = hero != 0 && LoadOrCreate(save::HeroUnlockFlag(hero)) == 1;
    selectable = recruited || hero == 0;
    isNew = recruited && !seen;

    portrait->SetSprite(sprite::HeroIcon.Numbered(hero));
    portrait->color = selectable ? kWhite : kSilhouette;
    lockRenderer->SetEnabled(!selectable);
    badge->Object()->SetActive(isNew);
    if (isNew) badge->Play(clip::NewHeroClip);
}

// A slot whose face is hidden takes no touch.
bool HeroSlotButton::IsLive() const {
    return controller->IsOpen(MenuPanel::HeroStatus) && Get<Renderer>()->IsEnabled();
}

void HeroSlotButton::Act() {
    if (!selectable) return;
    AudioController::Play(sound::MenuClickSound);
    if (isNew) SaveApi::Save(save::heroSeenFlag.Numbered(hero), 1);
    isNew = false;
    badge->Object()->SetActive(false);
    HeroStatus()->Choose(hero);
}

// Every slot runs it, so one press saves its flag once a slot.
void HeroSlotButton::DebugKeys() {
    for (int flag = 0; flag < save::kHintFlagCount; ++flag)
        if (Input::GetKeyDown(kHintKeys[flag])) SaveApi::Save(save::HintFlag(flag), 1);
}

void RegisterHeroButtons(ScriptRegistry& registry) {
    registry.Add<HeroSlotButton>();
    registry.Add<StatButton, kRaise>("MenuButtonD");
    registry.Add<StatButton, kLower>("MenuButtonE");
    registry.Add<StatButton, kOnlyExplain>("StatInfoButton");
}

}  // namespace cinder
