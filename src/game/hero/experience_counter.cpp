#include "game/hero/experience_counter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/combat/effects.h"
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

constexpr auto kExpTable = [] {
    constexpr int kLastRise = 30;
    std::array<int, ExperienceCounter::kTopLevel + 1> table{0, 200, 380, 550};
    for (int level = 4; level <= ExperienceCounter::kTopLevel; ++level)
        table[level] = table[level - 1] + (level <= kLastRise ? 30 + 2 * (level - 1) : 0);
    return table;
}();

}  // namespace

void ExperienceCounter::Describe(ScriptType<ExperienceCounter>& type) {
    type.Field("maxLevel", &ExperienceCounter::maxLevel);
    type.Field("saveInterval", &ExperienceCounter::saveInterval);
    type.On(msg::Awake, &ExperienceCounter::Awake);
    type.On(msg::Start, &ExperienceCounter::Start);
    type.On(msg::Update, &ExperienceCounter::Update);
}

int ExperienceCounter::ExpToLeave(int level) { return kExpTable[Clamp(level, 1, kTopLevel)]; }

void ExperienceCounter::SaveExperience() const {
    SaveApi::SaveTogether([this] {
        SaveApi::Save(save::heroExp, exp);
        SaveApi::Save(save::heroExpTotal, expTotal);
    });
}

void ExperienceCounter::MendSavedLevel() {
    const bool saved = SaveApi::Exists(save::heroLevel);
    if (const int level = SaveApi::LoadOr(save::heroLevel, 1); saved && level >= 1 && level <= kTopLevel) return;
    const auto half = [](int points) { return (points + 1) / kPointsPerLevel; };
    std::array<int, std::size(save::kStatLevels)> stats{};
    for (size_t stat = 0; stat < stats.size(); ++stat)
        stats[stat] = Clamp(SaveApi::LoadOr(save::kStatLevels[stat], 0), 0, kPointsPerLevel * kTopLevel);
    int statSpent = 0, skillSpent = 0;
    for (const int stat : stats) statSpent += stat;
    for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
        for (int bought = 0; bought < Clamp(SaveApi::LoadOr(save::UpgradeLevel(upgrade), 0), 0, 3); ++bought)
            skillSpent += TripleTable::Terms(upgrade).costs[bought];
    const int statPoints = std::max(0, SaveApi::LoadOr(save::statPoints, kStartingPoints));
    const int skillPoints = std::max(0, SaveApi::LoadOr(save::skillPoints, kStartingPoints));
    const int byStats = half(statSpent + statPoints), bySkills = half(skillSpent + skillPoints);

    // Each witness of the level is believed as far as the others allow: the experience where the two files of it
    // agree, else the points where stat and skill agree, else the highest, never below what was bought.
    const bool hasTotal = SaveApi::Exists(save::heroExpTotal), hasExp = SaveApi::Exists(save::heroExp);
    const int64_t total = SaveApi::LoadOr(save::heroExpTotal, 0);
    int byExp = 1;
    int64_t left = total;
    while (byExp < kTopLevel && left >= ExpToLeave(byExp)) left -= ExpToLeave(byExp++);
    const bool expAgrees = hasTotal && hasExp && total >= 0 && left == SaveApi::LoadOr(save::heroExp, 0);
    int level = 0;
    if (expAgrees) {
        level = byExp;
    } else if (byStats == bySkills) {
        level = byStats;
    } else {
        level = hasTotal && !hasExp ? byExp : std::max(byStats, bySkills);
        level = std::max({level, half(statSpent), half(skillSpent)});  // What was bought was earned.
    }
    level = Clamp(std::max(level, half(skillSpent)), 1, kTopLevel);

    // Stat levels beyond what the level allows are damaged: the free points left say how far, the highest first.
    const int statAllowed = kPointsPerLevel * level - std::min(statPoints, kPointsPerLevel * level);
    for (int over = statSpent - statAllowed; over > 0;) {
        int& highest = *std::ranges::max_element(stats);
        const int cut = std::min(over, highest);
        highest -= cut;
        over -= cut;
    }
    statSpent = 0;
    for (const int stat : stats) statSpent += stat;
    int earned = 0;
    for (int below = 1; below < level; ++below) earned += ExpToLeave(below);
    const int64_t found = hasExp ? SaveApi::LoadOr(save::heroExp, 0) : total - earned;
    const int exp = static_cast<int>(Clamp<int64_t>(found, 0, ExpToLeave(level) - 1));

    struct Mended {
        SaveKey key;
        int value, fallback;
    };
    std::vector<Mended> mended = {
        {save::statPoints, std::max(0, kPointsPerLevel * level - statSpent), kStartingPoints},
        {save::skillPoints, std::max(0, kPointsPerLevel * level - skillSpent), kStartingPoints},
    };
    for (size_t stat = 0; stat < stats.size(); ++stat) mended.push_back({save::kStatLevels[stat], stats[stat], 0});
    if (hasTotal || hasExp) {
        mended.push_back({save::heroExp, exp, 0});
        mended.push_back({save::heroExpTotal, earned + exp, 0});
    }
    std::erase_if(mended, [](const Mended& item) { return SaveApi::LoadOr(item.key, item.fallback) == item.value; });
    if (saved || level != 1) mended.push_back({save::heroLevel, level, 1});
    if (mended.empty()) return;
    SaveApi::SaveTogether([&] {
        for (const Mended& item : mended) SaveApi::Save(item.key, item.value);
    });
    Log::Warning("The hero's level was lost and is now ", level, ", with the points that go with it");
}

void ExperienceCounter::Awake() {
    level = SaveApi::LoadOr(save::heroLevel, 1);
    expTotal = SaveApi::LoadOr(save::heroExpTotal, 0);
    exp = SaveApi::LoadOr(save::heroExp, 0);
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
    if (level >= kTopLevel) stageState->AwardOnce(kTopLevelAward);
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
    StartRoutine(LevelUpRoutine());
    SaveApi::SaveTogether([this] {
        for (SaveKey points : {save::statPoints, save::skillPoints})
            SaveApi::Save(points, SaveApi::LoadOr(points, kStartingPoints) + kPointsPerLevel);
        SaveApi::Save(save::heroLevel, level);
        SaveExperience();
    });
    levelText->SetText(Concat(level));
    if (level >= kVeteranLevel) stageState->AwardOnce(kVeteranAward);
    if (level == stageState->unlockLevel1)
        StartRoutine(stageState->PopupRoutine(1));
    else if (level == stageState->unlockLevel2)
        StartRoutine(stageState->PopupRoutine(2));
    else if (level == stageState->unlockLevel3)
        StartRoutine(stageState->PopupRoutine(3));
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
