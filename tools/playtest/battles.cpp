/*
 * Plays a stage or another scene with the bot and judges the result by what the game saved.
 * PlayStage and PlayScene both write a starting save, load the scene, let PlayUntil run the bot,
 * then compare the progress and the next scene with what is expected. The save must be written
 * before the load, so that the scene starts from it.
 */
#include <optional>

#include "game/hero/experience_counter.h"
#include "game/names/names.h"
#include "game/names/skills.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "playtest/bot.h"
#include "playtest/commands.h"

namespace cinder {
namespace {

constexpr int kFirstMenuStage = 4, kPointsPerLevel = 2;

}  // namespace

void WriteSave(int stage, Player player) {
    // Past the top level, the stage number is no level a player could have.
    const int level = player.level > 0 ? player.level : Min(stage, ExperienceCounter::kTopLevel);
    SaveApi::SaveTogether([&] {
        if (stage > 1) SaveApi::Save(save::stageProgress, stage);
        SaveApi::Save(save::selectedHero, player.hero);
        SaveApi::Save(save::heroLevel, level);
        // A negative exp means that none was given, and both experience entries are left alone.
        if (player.exp >= 0) {
            int earned = 0;
            // The total also counts the levels already left: at level 3 with 10 exp it is
            // ExpToLeave(1) + ExpToLeave(2) + 10.
            for (int below = 1; below < level; ++below) earned += ExperienceCounter::ExpToLeave(below);
            SaveApi::Save(save::heroExp, player.exp);
            SaveApi::Save(save::heroExpTotal, earned + player.exp);
        }
        // Leaves only the lambda; the entries saved above still stand.
        if (stage < kFirstMenuStage) return;
        SaveApi::Save(save::savedLevelA, level);
        // The two saved levels use up every point: hero level 5 gives 5 and 5, which is 10 points
        // at 2 per level, with none left over.
        SaveApi::Save(save::savedHealthLevel, level * (kPointsPerLevel - 1));
        SaveApi::Save(save::statPoints, 0);
    });
}

Outcome Fail(Outcome outcome, std::string_view why) {
    Log::Warning(why);
    return outcome;
}

// Has no time limit of its own: a run that neither finishes nor loses ends when the bot reports an
// obstacle. With mostDeaths at 2, the third death fails the run.
Outcome PlayUntil(Playthrough& game, Bot& bot, int mostDeaths, const std::function<bool()>& done) {
    for (;;) {
        std::optional<Outcome> outcome;
        // Everything but the game's own step is the bot's: what it looks at, what it decides and what it checks.
        game.Play([&] {
            // Checked first, so reaching the goal wins even if the deaths have passed the limit by
            // then.
            if (done())
                outcome = Outcome::Cleared;
            else if (bot.Deaths() > mostDeaths)
                outcome = Fail(Outcome::Failed, "the hero died too often");
            else if (const std::string obstacle = bot.Obstacle(); !obstacle.empty())
                outcome = Fail(Outcome::Stuck, obstacle);
            else
                bot.Act();
        });
        if (outcome) {
            // The bot may still be steering or holding a finger down, which would carry over into
            // whatever runs next.
            bot.LetGo();
            return *outcome;
        }
        game.Step();
    }
}

Outcome PlayStage(Playthrough& game, int stage, Player player) {
    WriteSave(stage, player);
    game.Load(SceneName::From(Concat(stage)));
    Bot bot(player.novice, player.keys);
    const Outcome outcome =
        PlayUntil(game, bot, player.mostDeaths, [] { return Scenes::Current() == scene::LoadingScene; });
    game.Report("deaths", bot.Deaths());
    game.Report("level", SaveApi::LoadOr(save::heroLevel, 1));
    if (outcome != Outcome::Cleared) return outcome;
    // Reaching the loading scene is not enough: clearing stage 5 must also have saved progress 6.
    if (SaveApi::LoadOr(save::stageProgress, 0) != stage + 1)
        return Fail(Outcome::Failed, "the progress was not saved");
    const SceneName following = SceneName::From(Concat(stage + 1));
    const std::string next = SaveApi::LoadOr(save::nextSceneKey, std::string());
    // A chapter's last stage leads to one of the bonus stages, or to the map until they exist.
    const bool closesChapter = SaveApi::Exists(save::FirstClearFlag(stage));
    const bool toChapterEnd = next == scene::MenuScene.Text() || next == "ExtraA" || next == "ExtraB";
    // Stage 7 must lead to 8 if that scene exists and otherwise to the menu; only with its
    // first-clear flag saved may it lead to a bonus stage instead.
    if (next != (Scenes::Exists(following) ? following : scene::MenuScene).Text() && !(closesChapter && toChapterEnd))
        return Fail(Outcome::Failed, Concat("the stage leads to '", next, "'"));
    return outcome;
}

constexpr SceneName kClosingStage{"42"}, kEnding{"Ending"};

Outcome PlayScene(Playthrough& game, SceneName scene, int progress, Player player) {
    WriteSave(progress, player);
    game.Load(scene);
    Bot bot(player.novice, player.keys);
    // Any change of scene ends the run, so the check below tells a win, which goes to the loading
    // scene, from a loss.
    const Outcome outcome = PlayUntil(game, bot, player.mostDeaths, [scene] { return Scenes::Current() != scene; });
    game.Report("deaths", bot.Deaths());
    game.Report("level", SaveApi::LoadOr(save::heroLevel, 1));
    if (outcome != Outcome::Cleared) return outcome;
    if (Scenes::Current() != scene::LoadingScene)
        return Fail(Outcome::Failed, Concat("lost, on to ", Scenes::Current()));
    if (SaveApi::LoadOr(save::stageProgress, 0) != progress) return Fail(Outcome::Failed, "the progress changed");
    const std::string next = SaveApi::LoadOr(save::nextSceneKey, std::string());
    // The closing stage leads on to the ending once it exists; everything else off the road back to the map.
    const std::string_view expected =
        scene == kClosingStage && Scenes::Exists(kEnding) ? kEnding.Text() : scene::MenuScene.Text();
    if (next != expected) return Fail(Outcome::Failed, Concat("the scene leads to '", next, "'"));
    return outcome;
}

}  // namespace cinder
