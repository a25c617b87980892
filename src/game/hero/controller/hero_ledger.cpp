#include "game/hero/controller/hero_parts.h"
#include "game/hero/purse.h"
#include "game/widgets/hud_interfaces.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr int kMostMoney = HeroState::kMostMoney;

struct Goal {
    int award, count;
};
constexpr Goal kSavingsGoals[] = {{29, 5000}, {30, 15000}};
constexpr Goal kSpendingGoal{17, 10000}, kFinisherGoal{22, 10}, kSpecialKillGoal{25, 4};
constexpr int kPartnerBAward = 2, kPartnerCAward = 8, kPartnerKillGoal = 30;

}  // namespace

void HeroLedger::Describe(PartType<HeroLedger> type) { type.On(msg::AddRecord, &HeroLedger::AddRecord); }

void HeroLedger::Load() {
    hero.heroRecordValue = SaveApi::LoadOr(save::heroRecordValue, 0);
    hero.gauge = SaveApi::LoadOr(save::heroGauge, 0.f);
    spentTotal = SaveApi::LoadOr(save::heroSpentTotal, 0);
    counterA = SaveApi::LoadOr(save::heroCounterA, 0);
    counterB = SaveApi::LoadOr(save::heroCounterB, 0);
}

// The panel holds its own offer and costume buttons and closes them as it starts, so the hero asks for the panel alone.
void HeroLedger::SetUp() {
    purse = Require(tag::RecordDisplayTag);
    shop = Require<ShopPanel>(tag::InfoPanelTag);
    ShowPurse();
}

void HeroLedger::Save() {
    SaveApi::SaveTogether([this] {
        SaveApi::Save(save::heroRecordValue, hero.heroRecordValue);
        SaveApi::Save(save::heroSpentTotal, spentTotal);
        SaveApi::Save(save::heroCounterA, counterA);
        SaveApi::Save(save::heroCounterB, counterB);
        SaveApi::Save(save::heroGauge, hero.gauge);
    });
}

bool HeroLedger::Award(int number) {
    if (StageState::HasAward(number)) return false;
    hero.stageState->AwardOnce(number);
    return true;
}

void HeroLedger::AddRecord(int amount) {
    AudioController::Play(sound::RecordSound);
    parts.link.Flash(msg::SkillStartMessage);
    parts.fx.Popup(prefab::RecordPopupPrefab, Concat('+', amount));
    if (hero.heroRecordValue < kMostMoney) BumpPurse();

    hero.EarnMoney(amount);  // capped before the awards save it, so that no save holds more than a purse can
    for (const Goal& goal : kSavingsGoals)
        if (hero.heroRecordValue >= goal.count && Award(goal.award))
            SaveApi::Save(save::heroRecordValue, hero.heroRecordValue);
    ShowPurse();
    shop->RefreshOffer();
}

bool HeroLedger::BuyWith(int price, const std::function<void()>& ware) {
    // Coins picked up since the last save are kept: only the payment is undone.
    const int purseBefore = hero.heroRecordValue, spentBefore = spentTotal;
    try {
        SaveApi::SaveTogether([&] {
            SpendRecord(price);
            ware();
        });
        return true;
    } catch (const std::exception& error) {
        Log::Error(error.what());
        hero.heroRecordValue = purseBefore;
        spentTotal = spentBefore;
        ShowPurse();
        shop->RefreshOffer();
        return false;
    }
}

void HeroLedger::SpendRecord(int amount) {
    hero.heroRecordValue -= amount;
    spentTotal += amount;
    // Paid on disk at once, in one group with what was bought: saved only at the scene's end, a game killed mid-stage
    // would keep the ware and lose its price, corrupting the save.
    SaveApi::SaveTogether([this] {
        if (spentTotal >= kSpendingGoal.count) Award(kSpendingGoal.award);
        SaveApi::Save(save::heroSpentTotal, spentTotal);
        SaveApi::Save(save::heroRecordValue, hero.heroRecordValue);
    });
    BumpPurse();
    ShowPurse();
}

void HeroLedger::BumpPurse() { cinder::BumpPurse(*purse); }

void HeroLedger::ShowPurse() { cinder::ShowPurse(*purse, hero.heroRecordValue); }

void HeroLedger::CountBossKill() {
    if (hero.inPartnerB)
        CountPartnerKill(counterA, save::heroCounterA, kPartnerBAward);
    else if (hero.inPartnerC)
        CountPartnerKill(counterB, save::heroCounterB, kPartnerCAward);
    if (hero.specialActive && ++specialKillCount >= kSpecialKillGoal.count) Award(kSpecialKillGoal.award);
}

void HeroLedger::CountPartnerKill(int& count, SaveKey key, int award) {
    if (StageState::HasAward(award)) return;
    if (++count >= kPartnerKillGoal && Award(award)) SaveApi::Save(key, count);
}

void HeroLedger::CountFinisher() {
    if (++finisherCount >= kFinisherGoal.count) Award(kFinisherGoal.award);
}

}  // namespace cinder
