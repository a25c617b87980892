#include "game/enemies/enemy.h"
#include "game/hero/hero_controller.h"
#include "game/hero/player_health.h"
#include "game/names/names.h"
#include "game/names/enemies.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "playtest/bot.h"
#include "playtest/commands.h"

namespace cinder {
namespace {

constexpr int kMostDeaths = 8, kFirstMenuStage = 4, kPointsPerLevel = 2;
constexpr SceneName kArena{"Arena"};

/// The points of each level, spent on strength and health once the menu has been reached.
void WriteSave(int stage, Player player) {
    const int level = player.level > 0 ? player.level : stage;
    if (stage > 1) SaveApi::Save(save::stageProgress, stage);
    SaveApi::Save(save::selectedHero, player.hero);
    SaveApi::Save(save::heroLevel, level);
    if (stage < kFirstMenuStage) return;
    SaveApi::Save(save::savedLevelA, level);
    SaveApi::Save(save::savedHealthLevel, level * (kPointsPerLevel - 1));
    SaveApi::Save(save::statPoints, 0);
}

Outcome Fail(Outcome outcome, std::string_view why) {
    Log::Warning(why);
    return outcome;
}

}  // namespace

Outcome PlayUntil(Playthrough& game, Bot& bot, const std::function<bool()>& done) {
    while (!done()) {
        if (bot.Deaths() > kMostDeaths) return Fail(Outcome::Failed, "the hero died too often");
        if (const std::string obstacle = bot.Obstacle(); !obstacle.empty()) return Fail(Outcome::Stuck, obstacle);
        bot.Act();
        game.Step();
    }
    return Outcome::Cleared;
}

Outcome PlayStage(Playthrough& game, int stage, Player player) {
    WriteSave(stage, player);
    game.Load(SceneName::From(Concat(stage)));
    Bot bot;
    const Outcome outcome = PlayUntil(game, bot, [] { return Scenes::Current() == scene::LoadingScene; });
    game.Report("deaths", bot.Deaths());
    game.Report("level", SaveApi::LoadOr(save::heroLevel, 1));
    if (outcome != Outcome::Cleared) return outcome;
    if (SaveApi::LoadOr(save::stageProgress, 0) != stage + 1)
        return Fail(Outcome::Failed, "the progress was not saved");
    const SceneName following = SceneName::From(Concat(stage + 1));
    const std::string next = SaveApi::LoadOr(save::nextSceneKey, std::string());
    if (next != (Scenes::Exists(following) && stage + 1 != kFirstMenuStage ? following : scene::MenuScene).Text())
        return Fail(Outcome::Failed, Concat("the stage leads to '", next, "'"));
    return outcome;
}

Outcome PlayDuel(Playthrough& game, PrefabName enemy, Player player) {
    constexpr int kLives = 3, kDuelStage = 10, kStepsToBeHurt = 60 * kStepsPerSecond;
    WriteSave(kDuelStage, player);
    game.Load(kArena);
    game.Step();
    const Ref<StageState> stage = StageState::Find();
    const Ref<HeroController> hero = FindWithTag<HeroController>(tag::PlayerTag);
    Bot bot;
    bot.walksOn = false;
    for (int life = 1; life <= kLives; ++life) {
        const Vector3 place{hero->Position().x + (hero->Position().x > 0 ? -0.5f : 0.5f), kGroundY, -0.3f};
        const Ref<GameObject> rival = Pool(pool::UnitPool).Spawn(enemy, place);
        // A kind that another enemy releases comes without stats, and wakes only when it is hit.
        if (rival->Send(msg::ApplyStageStats)) rival->Send(msg::DamageMessage, 1);
        const int hits = stage->hitsTaken;
        for (int step = 0; stage->hitsTaken == hits; ++step) {
            if (step > kStepsToBeHurt) return Fail(Outcome::Stuck, Concat("life ", life, ": it never hurts the hero"));
            game.Step();
        }
        const Outcome outcome = PlayUntil(game, bot, [rival] { return !rival || !rival->IsActive(); });
        if (outcome != Outcome::Cleared) return outcome;
        if (!stage) return Fail(Outcome::Failed, "the hero lost");

        int kills = 0;
        for (const EnemyGroup* group : {&stage->groupA, &stage->groupB, &stage->groupC}) {
            kills += group->killedCount;
            if (group->aliveCount != 0) return Fail(Outcome::Failed, "it is still counted alive");
            for (int slot = 0; slot < group->slots.Size(); ++slot)
                if (group->slots[slot]) return Fail(Outcome::Failed, "it still holds a slot");
        }
        if (kills != life) return Fail(Outcome::Failed, Concat(kills, " kills were counted in ", life, " lives"));
    }
    return Outcome::Cleared;
}

}  // namespace cinder
