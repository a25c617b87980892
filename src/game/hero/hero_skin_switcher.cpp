/*
 * Keeps a character's model, the saved choice and the costume on offer in step. Starting applies
 * the saved costume; after that, a nonzero pendingCostume makes the prompt appear and lets a swap
 * through. Both ways of swapping run the same trade, which drops the worn costume as a pickup,
 * then wears and saves the new one. Wearing a costume also records it as unlocked for the hero and
 * partner B, and a new unlock leads to the award check.
 */
#include "game/hero/hero_skin_switcher.h"

#include "game/hero/controller/hero_parts.h"
#include "game/hero/costume_look.h"
#include "game/hero/hero_controller.h"
#include "game/names/skills.h"
#include "game/stage/stage_state.h"
#include "game/widgets/global_settings.h"
#include "game/widgets/hud_interfaces.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr int kCollectorCount = 10, kCollectorAward = 15, kAllCostumesAward = 16;

}  // namespace

void HeroSkinSwitcher::Describe(ScriptType<HeroSkinSwitcher>& type) {
    type.Order(1);  // the hero must be set up before it takes the costume's stats
    type.Field("wearer", &HeroSkinSwitcher::wearer);
    type.On(msg::Awake, &HeroSkinSwitcher::Awake);
    type.On(msg::Start, &HeroSkinSwitcher::Start);
    type.On(msg::Update, &HeroSkinSwitcher::Update);
    // Changes the look without touching selectedCostume or the saved choice.
    type.On(msg::PartnerCostumeMessage, &HeroSkinSwitcher::ApplyCostume);
    // Lets go of its model, prompt, hero, offer and panel; no script sends it.
    type.On(msg::ClearRefs, [](HeroSkinSwitcher& self) {
        self.boneAnimator = {};
        self.swapPrompt = self.offerSource = {};
        self.hero = {};
        self.shopPanel = {};
    });
}

void HeroSkinSwitcher::Awake() {
    boneAnimator = FindChild(object::ModelChild)->Get<BoneAnimation>();
    shopPanel = Require(tag::InfoPanelTag)->Get<ShopPanel>();
    // Partner B shows no prompt, and may wake once the hero has hidden it.
    if (wearer != Wearer::PartnerB) swapPrompt = Require(tag::CostumeButtonTag);
}

// The hero must be found before the costume goes on, since ApplyCostume uses it for the hero and
// for partner B, who borrows the tagged player's. With nothing saved yet, costume 1 is stored and
// worn.
void HeroSkinSwitcher::Start() {
    hero = wearer == Wearer::PartnerB ? FindWithTag<HeroController>(tag::PlayerTag) : Get<HeroController>();
    RequirePrefab(pool::ItemPool, prefab::ItemPickupPrefab);  // a scene short of it stops here, not at a swap
    if (!SaveApi::Exists(save::selectedCostume)) SaveApi::Save(save::selectedCostume, 1);
    selectedCostume = SaveApi::LoadOr(save::selectedCostume, 1);
    ApplyCostume(selectedCostume);
}

void HeroSkinSwitcher::Update() {
    if (wearer == Wearer::PartnerB || !swapPrompt) return;  // without a prompt, waking said so once
    const bool offered = pendingCostume != 0;
    // The prompt is switched just when its state differs from the offer, not on each frame.
    if (swapPrompt->IsActiveSelf() != offered) swapPrompt->SetActiveRecursively(offered);
}

void HeroSkinSwitcher::SwapCostume() {
    if (pendingCostume == 0) return;
    Trade();
    // Sent after the trade, when selectedCostume already holds the new costume.
    offerSource->Send(msg::OfferTakenMessage);
    shopPanel->Close();
    hero->ReportCostume();
}

void HeroSkinSwitcher::SwapCostumeAndClose() {
    if (pendingCostume == 0) return;
    // Trade overwrites selectedCostume, so the old number is kept for a purchase that fails.
    // Wearing 2 with 5 on offer, a refusal puts 2 back on and leaves the offer standing.
    const int worn = selectedCostume;
    if (!shopPanel->BuyWith([this] { Trade(); })) {
        selectedCostume = worn;
        ApplyCostume(worn);
        return;
    }
    shopPanel->Close();
    hero->ReportCostume();
    // Ends the offer, so the next Update hides the prompt.
    pendingCostume = 0;
}

// The order matters: the pickup must be given selectedCostume while it still names the old
// costume. Wearing 2 and taking 5, the pickup carries 2, then 5 is worn and saved, and
// selectedCostume becomes 5 last.
void HeroSkinSwitcher::Trade() {
    AudioController::Play(sound::CostumeSwapSound);
    if (!hero->weaponDrawn) StartRoutine(hero->Parts().figure.ShowOffWeapon());  // its own: the hero's stops spare it
    Pool(pool::ItemPool).Spawn(prefab::ItemPickupPrefab, Position())->Send(msg::ItemTypeMessage, selectedCostume);
    SaveApi::SaveTogether([this] {
        // Inside the batch because wearing a costume for the first time saves its unlock, which
        // then goes out with the new choice.
        ApplyCostume(pendingCostume);
        SaveApi::Save(save::selectedCostume, pendingCostume);
    });
    selectedCostume = pendingCostume;
}

// What gets dressed depends on the wearer. The drawn weapon is for all of them, the sheathed one
// for all but the extra model, and the stats for the hero alone. Wearers other than the hero and
// partner B return before the unlock and the last line, which reads the hero.
void HeroSkinSwitcher::ApplyCostume(int costume) {
    if (wearer == Wearer::Hero) hero->ApplyCostumeStats(costume);
    if (wearer != Wearer::ExtraModel) DressSheathedWeapon(*boneAnimator, costume);
    DressDrawnWeapon(*boneAnimator, costume);
    if (wearer != Wearer::Hero && wearer != Wearer::PartnerB) return;
    MarkCostumeUnlocked(costume);
    boneAnimator->SetBoneVisible(hero->weaponDrawn ? object::WeaponBoneB : object::DrawnBoneB, KeepsSheath(costume));
}

// The unlock is saved before the awards are checked, because the check counts saved unlocks and
// must include this one. A costume already unlocked skips the count altogether.
void HeroSkinSwitcher::MarkCostumeUnlocked(int costume) const {
    if (SaveApi::LoadOr(save::CostumeUnlock(costume), 0) == 1) return;
    SaveApi::Save(save::CostumeUnlock(costume), 1);
    CheckCostumeAwards();
}

// Costumes are numbered from 1 up to and including the total. The tenth unlock and each later one
// call AwardOnce for the collector's award; the award for the full set is looked up first, which
// also keeps the log line from repeating.
void HeroSkinSwitcher::CheckCostumeAwards() const {
    int unlocked = 0;
    for (int costume = 1; costume <= GlobalSettings::kCostumeCount; ++costume)
        if (SaveApi::LoadOr(save::CostumeUnlock(costume), 0) != 0) ++unlocked;
    if (unlocked >= kCollectorCount) hero->stageState->AwardOnce(kCollectorAward);
    if (unlocked == GlobalSettings::kCostumeCount && !StageState::HasAward(kAllCostumesAward)) {
        Log::Info("every costume is unlocked");
        hero->stageState->AwardOnce(kAllCostumesAward);
    }
}

}  // namespace cinder
