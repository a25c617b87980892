#include "game/hero/experience_counter.h"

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
    if (SaveApi::Exists(save::heroLevel)) return;
    const auto half = [](int points) { return (points + 1) / kPointsPerLevel; };
    int statSpent = 0, skillSpent = 0;
    for (const SaveKey key : save::kStatLevels) statSpent += SaveApi::LoadOr(key, 0);
    for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
        for (int bought = 0; bought < Clamp(SaveApi::LoadOr(save::UpgradeLevel(upgrade), 0), 0, 3); ++bought)
            skillSpent += TripleTable::Terms(upgrade).costs[bought];
    const int statPoints = SaveApi::LoadOr(save::statPoints, kStartingPoints);
    const int skillPoints = SaveApi::LoadOr(save::skillPoints, kStartingPoints);
    int level = std::max(half(statSpent + statPoints), half(skillSpent + skillPoints));
    if (SaveApi::Exists(save::heroExpTotal)) {
        int left = SaveApi::Load<int>(save::heroExpTotal);
        for (level = 1; level < kTopLevel && left >= ExpToLeave(level);) left -= ExpToLeave(level++);
        // What was bought was earned.
        level = std::max({level, half(statSpent), half(skillSpent)});
    }
    level = Clamp(level, 1, kTopLevel);
    if (level == 1 && statPoints + statSpent == kStartingPoints && skillPoints + skillSpent == kStartingPoints) return;
    SaveApi::SaveTogether([&] {
        SaveApi::Save(save::heroLevel, level);
        SaveApi::Save(save::statPoints, std::max(0, kPointsPerLevel * level - statSpent));
        SaveApi::Save(save::skillPoints, std::max(0, kPointsPerLevel * level - skillSpent));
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
