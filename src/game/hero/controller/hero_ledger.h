#pragma once

#include <functional>

#include "game/hero/controller/hero_part.h"

namespace cinder {

class ShopPanel;

/// The hero's money, and the counts that lead to awards.
class HeroLedger : public HeroPart {
public:
    using HeroPart::HeroPart;
    static void Describe(PartType<HeroLedger> type);

    void Load();
    void SetUp();
    void Save();

    void SpendRecord(int amount);
    bool BuyWith(int price, const std::function<void()>& ware);
    void CountBossKill();
    void CountFinisher();
    void BeginSpecial() { specialKillCount = 0; }
    /// Gives the award unless this save has it already. Says whether it did.
    bool Award(int number);

private:
    void AddRecord(int amount);
    void CountPartnerKill(int& count, SaveKey key, int award);
    void BumpPurse();
    void ShowPurse();

    Ref<GameObject> purse;
    Ref<ShopPanel> shop;
    int spentTotal = 0;
    int counterA = 0, counterB = 0;  ///< Defeats from inside partner B, and C.
    int specialKillCount = 0, finisherCount = 0;
};

}  // namespace cinder
