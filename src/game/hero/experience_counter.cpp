#include "game/hero/experience_counter.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/combat/effects.h"
#include "game/names/hero_routines.h"
#include "game/names/save_keys.h"
#include "game/names/skills.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr int kPointsPerLevel = 2, kStartingPoints = 2;
constexpr int kVeteranLevel = 20, kVeteranAward = 31, kTopLevelAward = 32;
/// The shop opens the last three upgrades with the story's tiers, the others with the hero's level.
constexpr int kTopUpgradeLevel = 3, kFirstTierUpgrade = 13;

constexpr auto kExpTable = [] {
    constexpr int kLastRise = 30;
    std::array<int, ExperienceCounter::kTopLevel + 1> table{0, 200, 380, 550};
    for (int level = 4; level <= ExperienceCounter::kTopLevel; ++level)
        table[level] = table[level - 1] + (level <= kLastRise ? 30 + 2 * (level - 1) : 0);
    return table;
}();

/// A value to save at launch, unless the save holds it already.
struct Mended {
    SaveKey key;
    int value, fallback;
};

/// One kind of points and what they bought: the stat levels, or the upgrades. Where a save adds up, the points spent
/// and the points free together are all that the hero's level has earned.
class Ledger {
public:
    struct Item {
        SaveKey key;
        int top;
        const UpgradeTerms* terms;  ///< The price and the hero level asked for each level; none for a stat's 1 point.
        bool byHeroLevel;           ///< Else the story's tiers open it.
        int level = 0;

        int Price(int bought) const { return terms ? terms->costs[bought] : 1; }
        int Spent() const {
            int spent = 0;
            for (int bought = 0; bought < level; ++bought) spent += Price(bought);
            return spent;
        }
    };

    Ledger(SaveKey freeKey, std::vector<Item> items) : freeKey(freeKey), items(std::move(items)) {
        free = SaveApi::LoadOr(freeKey, kStartingPoints);
        whole = free >= 0 && free <= kPointsPerLevel * ExperienceCounter::kTopLevel;
        for (Item& item : this->items) {
            const int saved = SaveApi::LoadOr(item.key, 0);
            whole = whole && saved >= 0 && saved <= item.top;
            item.level = Clamp(saved, 0, item.top);
        }
        whole = whole && Earned() <= kPointsPerLevel * ExperienceCounter::kTopLevel;
    }

    int Spent() const {
        int spent = 0;
        for (const Item& item : items) spent += item.Spent();
        return spent;
    }
    int Earned() const { return Spent() + Clamp(free, 0, kPointsPerLevel * ExperienceCounter::kTopLevel); }

    /// What the level allows: no level bought before the hero could buy it, and no more points spent than he has
    /// earned, the highest levels going first. Where every level bought is one this hero can have, they stand and the
    /// free points are what is left; else the free points are believed where the level allows them.
    std::vector<Mended> BoundTo(int heroLevel) {
        const int earned = kPointsPerLevel * heroLevel;
        bool possible = whole;
        for (Item& item : items)
            while (item.byHeroLevel && item.level > 0 && item.terms->heroLevels[item.level - 1] > heroLevel) {
                --item.level;
                possible = false;
            }
        const int allowed = earned - (!possible && free >= 0 && free <= earned ? free : 0);
        for (int spent = Spent(); spent > allowed;) {
            Item& highest = *std::ranges::max_element(items, {}, &Item::level);
            while (spent > allowed && highest.level > 0) spent -= highest.Price(--highest.level);
        }
        std::vector<Mended> mended = {{freeKey, earned - Spent(), kStartingPoints}};
        for (const Item& item : items) mended.push_back({item.key, item.level, 0});
        return mended;
    }

    bool whole = true;  ///< Every value of it one that a hero can have.

private:
    SaveKey freeKey;
    std::vector<Item> items;
    int free = 0;
};

}  // namespace

void ExperienceCounter::Describe(ScriptType<ExperienceCounter>& type) {
    type.Field("maxLevel", &ExperienceCounter::maxLevel);
    type.Field("saveInterval", &ExperienceCounter::saveInterval);
    type.On(msg::Awake, &ExperienceCounter::Awake);
    type.On(msg::Start, &ExperienceCounter::Start);
    type.On(msg::Update, &ExperienceCounter::Update);
    type.On(msg::LevelUpRoutine, &ExperienceCounter::LevelUpRoutine);
}

int ExperienceCounter::ExpToLeave(int level) { return kExpTable[Clamp(level, 1, kTopLevel)]; }

void ExperienceCounter::SaveExperience() const {
    SaveApi::SaveTogether([this] {
        SaveApi::Save(save::heroExp, exp);
        SaveApi::Save(save::heroExpTotal, expTotal);
    });
}

void ExperienceCounter::MendSavedLevel() {
    const bool levelSaved = SaveApi::Exists(save::heroLevel);
    const int savedLevel = SaveApi::LoadOr(save::heroLevel, 1);
    const auto half = [](int points) { return (points + 1) / kPointsPerLevel; };

    std::vector<Ledger::Item> statItems, skillItems;
    for (const SaveKey key : save::kStatLevels) statItems.push_back({key, save::kTopStatLevel, nullptr, false});
    for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
        skillItems.push_back(
            {save::UpgradeLevel(upgrade), kTopUpgradeLevel, &TripleTable::Terms(upgrade), upgrade < kFirstTierUpgrade});
    Ledger stats(save::statPoints, std::move(statItems)), skills(save::skillPoints, std::move(skillItems));

    const bool hasTotal = SaveApi::Exists(save::heroExpTotal), hasExp = SaveApi::Exists(save::heroExp);
    const int64_t total = SaveApi::LoadOr(save::heroExpTotal, 0), savedExp = SaveApi::LoadOr(save::heroExp, 0);
    const auto earnedBelow = [](int level) {
        int64_t earned = 0;
        for (int below = 1; below < level; ++below) earned += ExpToLeave(below);
        return earned;
    };
    // The experience inside a level may reach past it by one level-up that waits for its frame.
    const auto fits = [&](int level, int64_t exp) {
        return exp >= 0 && exp < ExpToLeave(level) + (level < kTopLevel ? ExpToLeave(level + 1) : 0);
    };
    int byExp = 1;
    for (int64_t left = total; byExp < kTopLevel && left >= ExpToLeave(byExp);) left -= ExpToLeave(byExp++);
    std::optional<int> expLevel;  // The level that the two experience files agree on.
    for (int level = 1; level <= kTopLevel && hasTotal && hasExp; ++level)
        if (total - earnedBelow(level) == savedExp && fits(level, savedExp)) expLevel = level;

    // The other witnesses of the level: the experience (where its two files disagree, its total), and each kind of
    // points that holds only values a hero can have. Where two of them agree and none bears out a saved level, the
    // level is the damaged value; else a level that reads whole is the hero's.
    std::vector<int> others;
    if (expLevel || (hasTotal && total >= 0)) others.push_back(expLevel.value_or(byExp));
    for (const Ledger* ledger : {&stats, &skills})
        if (ledger->whole) others.push_back(half(ledger->Earned()));
    std::optional<int> agreed;
    for (std::size_t a = 0; a < others.size(); ++a)
        for (std::size_t b = a + 1; b < others.size() && !agreed; ++b)
            if (others[a] == others[b]) agreed = others[a];

    // A level lost, or one that no hero can have, is believed from each witness as far as the others allow: the
    // experience where its two files agree, else the points where stat and skill agree, else the highest, never below
    // what was bought. Points holding a value that no hero can have witness nothing.
    int level = savedLevel;
    const bool levelWhole = levelSaved && level >= 1 && level <= kTopLevel;
    if (levelWhole && agreed && std::ranges::find(others, level) == others.end()) {
        level = *agreed;
    } else if (!levelWhole) {
        std::vector<const Ledger*> witnesses;
        for (const Ledger* ledger : {&stats, &skills})
            if (ledger->whole) witnesses.push_back(ledger);
        if (witnesses.empty()) witnesses = {&stats, &skills};
        if (expLevel) {
            level = *expLevel;
        } else if (witnesses.size() == 2 && half(stats.Earned()) == half(skills.Earned())) {
            level = half(stats.Earned());
        } else {
            level = hasTotal && !hasExp ? byExp : 1;
            for (const Ledger* ledger : witnesses) level = std::max(level, half(ledger->Earned()));
            for (const Ledger* ledger : witnesses) level = std::max(level, half(ledger->Spent()));  // Bought: earned.
        }
        level = Clamp(level, 1, kTopLevel);
    }
    std::vector<Mended> mended = stats.BoundTo(level);
    std::ranges::move(skills.BoundTo(level), std::back_inserter(mended));

    // The experience lies inside the level, but for a level-up that waits for its frame, saved beside the experience
    // before it. Where the two files disagree, each that fits the level is believed, the greater first.
    const int64_t earned = earnedBelow(level);
    const auto inLevel = [&](int64_t exp) { return exp >= 0 && exp < ExpToLeave(level); };
    const bool agree = hasExp && hasTotal && total == earned + savedExp && fits(level, savedExp);
    int64_t exp = savedExp;
    if (!agree) {
        std::optional<int64_t> believed;
        if (hasTotal && inLevel(total - earned)) believed = total - earned;
        if (hasExp && inLevel(savedExp)) believed = std::max(believed.value_or(0), savedExp);
        exp = believed.value_or(Clamp<int64_t>(hasExp ? exp : total - earned, 0, ExpToLeave(level) - 1));
    }
    if (hasTotal || hasExp) {
        mended.push_back({save::heroExp, static_cast<int>(exp), 0});
        mended.push_back({save::heroExpTotal, static_cast<int>(earned + exp), 0});
    }
    mended.push_back({save::heroLevel, level, 1});
    std::erase_if(mended, [](const Mended& item) { return SaveApi::LoadOr(item.key, item.fallback) == item.value; });
    if (mended.empty()) return;
    SaveApi::SaveTogether([&] {
        for (const Mended& item : mended) SaveApi::Save(item.key, item.value);
    });
    Log::Warning("The hero's saved growth did not add up; he is now level ", level,
                 ", with the points that go with it");
}

void ExperienceCounter::Awake() {
    level = SaveApi::LoadOr(save::heroLevel, 1);
    expTotal = SaveApi::LoadOr(save::heroExpTotal, 0);
    exp = SaveApi::LoadOr(save::heroExp, 0);
    award31Given = StageState::HasAward(kVeteranAward);
    award32Given = StageState::HasAward(kTopLevelAward);
    stageState = StageState::Find();
    levelText = Require(object::LevelTextObject)->Get<TextMesh>();
    levelText->SetText(Concat(level));
}

void ExperienceCounter::Start() {
    expBar = Require(tag::ExpBarTag)->Get<Sprite>();
    ShowExperience();
    // Here, so that a scene short of one stops as the hero starts and not at his first level-up.
    for (PrefabName effect : {prefab::LevelAuraPrefabA, prefab::LevelAuraPrefabB, prefab::LevelAuraPrefabC,
                              prefab::GroundFxPrefab, prefab::LevelUpBurstPrefab, prefab::LevelSparklePrefab})
        RequirePrefab(pool::StagePool, effect);
    if (level >= kTopLevel) Award(award32Given, kTopLevelAward);
}

void ExperienceCounter::Update() {
    if (auraOn) {
        EmitAura();
        auraValueA -= 0.3f * Time::Delta();
        auraValueB -= 0.15f * Time::Delta();
        auraValueC -= 0.3f * Time::Delta();
    }
    if (sparkleOn) EmitSparkle();
    if (level < maxLevel) {
        ShowExperience();
        saveTimer += Time::Delta();
        if (saveTimer >= saveInterval) {
            saveTimer = 0;
            SaveExperience();
        }
        if (exp >= ExpToLeave(level)) LevelUp();
    }
    if (level == maxLevel) exp = 0;
}

// A sprite that fills from empty to full; held at full while a level-up waits for its frame.
void ExperienceCounter::ShowExperience() {
    expBar->fill = Clamp01(static_cast<float>(exp) / static_cast<float>(ExpToLeave(level)));
}

void ExperienceCounter::LevelUp() {
    exp -= ExpToLeave(level++);
    RestartRoutine(msg::LevelUpRoutine);
    SaveApi::SaveTogether([this] {
        for (SaveKey points : {save::statPoints, save::skillPoints})
            SaveApi::Save(points, SaveApi::LoadOr(points, kStartingPoints) + kPointsPerLevel);
        SaveApi::Save(save::heroLevel, level);
        SaveExperience();
    });
    levelText->SetText(Concat(level));
    if (level >= kVeteranLevel) Award(award31Given, kVeteranAward);
    if (level == stageState->unlockLevel1)
        StartRoutine(stageState->PopupRoutine(1));
    else if (level == stageState->unlockLevel2)
        StartRoutine(stageState->PopupRoutine(2));
    else if (level == stageState->unlockLevel3)
        StartRoutine(stageState->PopupRoutine(3));
}

void ExperienceCounter::Award(bool& given, int award) {
    if (given) return;
    given = true;
    SaveApi::Save(save::AwardOnceKey(award), 1);
    stageState->ShowAward(award);
}

Routine ExperienceCounter::LevelUpRoutine() {
    auraValueA = 0.8f;
    auraValueB = 0.6f;
    auraValueC = 1;
    auraOn = sparkleOn = true;
    AudioController::Play(sound::LevelUpSound);
    SpawnPool& effects = Pool(pool::StagePool);
    const Vector3 overhead = Position() + Vector3{0, 0.222f, 0.1f};
    effects.DespawnAfter(effects.SpawnUnder(prefab::LevelUpBurstPrefab, overhead, kTilt, Object()), 2.6f);
    co_yield Seconds{2.2f};
    sparkleOn = false;
    co_yield Seconds{0.4f};
    auraOn = false;
}

void ExperienceCounter::EmitAura() {
    SpawnPool& effects = Pool(pool::StagePool);
    if (Elapsed(auraTimers[0], Random::Range(0.1f, 0.15f))) SpawnRay(prefab::LevelAuraPrefabB, Position(), auraValueC);
    if (Elapsed(auraTimers[1], Random::Range(0.1f, 0.15f))) {
        SpawnRay(prefab::LevelAuraPrefabA, Position(), auraValueA);
        SpawnRay(prefab::LevelAuraPrefabB, Position(), auraValueC);
    }
    if (Elapsed(auraTimers[2], Random::Range(0.1f, 0.15f))) SpawnRay(prefab::LevelAuraPrefabB, Position(), auraValueC);
    if (Elapsed(auraTimers[3], Random::Range(0.08f, 0.1f))) {
        const Vector3 offset{Random::Range(0.1f, -0.1f), Random::Range(0.14f, 0.2f), -0.05f};
        SpawnGlow(Position() + offset)->Send(msg::SetAlpha, auraValueB);
    }
    if (Elapsed(auraTimers[4], Random::Range(0.1f, 0.15f))) {
        const Vector3 offset{Random::Range(0.05f, -0.05f), 0, Random::Range(0.1f, -0.02f)};
        effects.Spawn(prefab::LevelAuraPrefabC, Position() + offset, kTilt)->Send(msg::SetAlpha, auraValueA);
    }
}

void ExperienceCounter::EmitSparkle() {
    if (!Elapsed(sparkleTimer, Random::Range(0.2f, 0.3f))) return;
    const Vector3 offset{Random::Range(-0.1f, 0.1f), Random::Range(0.216f, 0.265f), 0.08f};
    Pool(pool::StagePool).SpawnUnder(prefab::LevelSparklePrefab, Position() + offset, kTilt, Object());
}

}  // namespace cinder
